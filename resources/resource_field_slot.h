#pragma once

#include "resources/resource_definition.h"

#include <QWidget>

#include <optional>

class FieldBox;
class JalaliDateTimeField;
class QComboBox;
class QCompleter;
class QGraphicsOpacityEffect;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QStandardItemModel;
class QToolButton;
class ResourceForm;
class ToggleSwitch;
enum class FormPresentation;

// One field of a ResourceForm: its label (page), its input by field type,
// its message line. It draws what the form's state holds and reports the
// user's changes to the form; the form owns the values.
class ResourceFieldSlot : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPanelBoxWidth = 320;

    // Where the option list of a select or search select stands.
    enum class Options {
        none,         // not a field with options
        loading,      // its load is pending: an empty box with a progress line
        failed,       // its load failed: an empty box
        emptyMessage, // a required select with nothing to choose: an empty box and the message
        hidden,       // nothing to choose: the field is not shown
        ready,        // a dropdown (or suggestions) over `shownOptions`
    };

    ResourceFieldSlot(ResourceForm* form, const FieldSpec& field);

    const FieldSpec& field() const { return m_field; }

    // Draws the form's state: whether the field is shown, dimmed or locked,
    // its option list and its value.
    void render();
    // Whether validation looks at this field now: shown, not a toggle, a
    // select with its dropdown, a search select with its options.
    bool takesPartInValidation() const;
    // Validates the value the input shows and shows the message (none clears it).
    std::optional<QString> validate();
    // The message shown under the input, if any.
    std::optional<QString> message() const { return m_message; }
    // Hides the message: the user changed the value it was about.
    void clearMessage() { showMessage(std::nullopt); }

    bool isShown() const { return m_shown; }
    bool isDimmed() const { return m_dimmed; }
    bool isLocked() const { return m_locked; }
    Options options() const { return m_options; }
    const FieldOptions& shownOptions() const { return m_shownOptions; }

    // What the user sees and uses (null where the type has none).
    QLabel* label() const { return m_label; }
    QToolButton* helpButton() const;
    FieldBox* box() const { return m_box; }
    QLineEdit* lineEdit() const { return m_line; }
    QPlainTextEdit* textArea() const { return m_area; }
    QComboBox* comboBox() const { return m_combo; }
    ToggleSwitch* toggleSwitch() const { return m_switch; }
    QLabel* toggleTitle() const { return m_toggleTitle; }
    JalaliDateTimeField* dateTimeField() const { return m_dateTime; }
    QLabel* dateText() const { return m_dateText; }
    QCompleter* completer() const { return m_completer; }
    QWidget* scanButton() const { return m_scan; }
    QLabel* errorLabel() const { return m_errorLabel; }
    QLabel* noteLabel() const { return m_note; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Builds the input of the field's type.
    void buildFieldInput();
    QWidget* buildLabelRow();
    QLineEdit* buildLineEdit();
    void buildText();
    void buildNumber();
    void buildTextArea();
    void buildSelect();
    void buildDate();
    void buildDateTime();
    void buildToggle();
    void buildSearchSelect();
    void buildBarcode();
    // Gives every input of the field its caption as its accessible name.
    void nameInputs();

    void renderSelect(const FormValues& values);
    void renderSearchSelect();
    void renderValue();
    void showMessage(const std::optional<QString>& message);
    void setOptions(Options state);
    void fillCombo(const FieldOptions& options);
    void fillSuggestions(const FieldOptions& options);
    void showAllSuggestions();
    QString labelOf(const QString& value) const;
    // Shows `text` in the line input without reporting it as a change.
    void setLineText(const QString& text);
    QString decoratedLabel() const;

    ResourceForm* m_form;
    FieldSpec m_field;
    FormPresentation m_presentation;

    QWidget* m_body = nullptr;
    QGraphicsOpacityEffect* m_dim = nullptr;
    QLabel* m_label = nullptr;
    QToolButton* m_labelHelp = nullptr;
    FieldBox* m_box = nullptr;
    QLineEdit* m_line = nullptr;
    QPlainTextEdit* m_area = nullptr;
    QComboBox* m_combo = nullptr;
    ToggleSwitch* m_switch = nullptr;
    QLabel* m_toggleTitle = nullptr;
    JalaliDateTimeField* m_dateTime = nullptr;
    QLabel* m_dateText = nullptr;
    QCompleter* m_completer = nullptr;
    QStandardItemModel* m_suggestions = nullptr;
    QWidget* m_scan = nullptr;
    QLabel* m_errorLabel = nullptr;
    QLabel* m_note = nullptr;

    bool m_shown = true;
    bool m_dimmed = false;
    bool m_locked = false;
    bool m_settingText = false;
    Options m_options = Options::none;
    FieldOptions m_shownOptions;
    // The search select's value its text was last set from.
    std::optional<QString> m_reflectedValue;
    std::optional<QString> m_message;
};
