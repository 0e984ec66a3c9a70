#pragma once

#include "core/async/shared_task.h"
#include "resources/resource_definition.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QBoxLayout;
class QLayout;
class ResourceFieldSlot;
class SaveButton;

// The two presentations of the form: the dialog of the full-screen page (one
// column, label rows above the inputs, validation while editing) and the
// dialog of the workspace panel (boxes 320 wide in rows, floating labels).
enum class FormPresentation { page, panel };

// Hands the server's field messages to the form: field key -> message text,
// or a list whose first element is the message.
using SetErrors = std::function<void(const QJsonObject& errors)>;
// Sends the form's values. On success it closes the dialog itself; when the
// server names field errors it calls setErrors and completes normally; what it
// throws the form reports.
using FormSubmit = std::function<QCoro::Task<void>(FormValues values, SetErrors setErrors)>;

// The ordinary text of a JSON value: a text as it is, a whole number without
// a fraction ("12"), any other number in its shortest form ("12.5"), a
// boolean as "true"/"false", null and undefined as "", a list or map as JSON.
QString jsonValueText(const QJsonValue& value);
// The starting text of a field from its value in the record: the default
// value (or "") when there is none; a number of a number field grouped
// ("1,234,567", rounded to a whole number) when the field is grouped, else
// its ordinary text; anything else its ordinary text.
QString formatInitialFieldValue(const FieldSpec& field, const QJsonValue& value);
// The text of a number field as it is checked and sent: Persian and
// Arabic-Indic digits become Latin ones, the Persian decimal mark "٫" a ".",
// and the grouping marks ("," and "٬") go. Other characters stay.
QString plainNumberText(QStringView shown);

// The create and edit form of a resource: one input per field of the
// definition, the values the user enters, the definition's conditions and
// option lists, validation, the server's field messages and the hand-over of
// the values to the submit callback. The dialogs around it are
// ResourceFormDialog (page) and ResourcePanelFormDialog (panel).
//
// State: every field holds a text (`fieldText`); a select also holds its
// chosen value or none (`selectValue`). Widgets are built once and
// re-rendered from that state ("rebuild") after a choice, a switch, a picked
// date, a scanned code, a change of a field that has onChanged, a change of
// the saving state and new server messages.
class ResourceForm : public QWidget {
    Q_OBJECT
public:
    ResourceForm(FormPresentation presentation, QList<FieldSpec> fields, const QJsonObject& initialValues, FormRow row,
                 FormSubmit onSubmit, QWidget* parent = nullptr);
    ~ResourceForm() override;

    FormPresentation presentation() const { return m_presentation; }
    const QList<FieldSpec>& fields() const { return m_fields; }
    const FormRow& row() const { return m_row; }
    const FieldSpec* field(const QString& key) const;

    // ---- state
    QString fieldText(const QString& key) const { return m_fieldTexts.value(key); }
    FormValue selectValue(const QString& key) const { return m_selectValues.value(key); }
    const QHash<QString, QString>& serverErrors() const { return m_serverErrors; }
    bool isSaving() const { return m_saving; }

    // Every field's text (grouping commas included; a number in Latin digits
    // with "." as its decimal mark), a select's chosen value in place of its text.
    FormValues currentFormValues() const;
    // The values handed to the submit callback: a select's chosen value (or
    // none), a number's plainNumberText, every other text
    // exactly as it stands. Hidden fields are included.
    FormValues collectValues() const;

    // The one load of a field's option list for the life of the form; started
    // on the first call, never repeated (not even after a failure).
    SharedTask<FieldOptions> loadFieldOptions(const FieldSpec& field);
    // Clears the choice of every dependent select whose list no longer holds it.
    void clearStaleDependentSelects();

    // ---- validation and submission
    // A message for `value` of `field`, or none: the server's message for the
    // field, then the required check, then crossValidator (final when present)
    // or validator on the trimmed text.
    std::optional<QString> validateResourceField(const FieldSpec& field, const FormValue& value) const;
    // Validates every field that is shown and shows the messages; true when there is none.
    bool validateShownFields();
    // Stores the server's field messages (replacing the previous ones) and shows them.
    void setErrors(const QJsonObject& errors);
    // What the save button runs.
    QCoro::Task<void> submitResourceForm();

    // ---- inputs
    // Picks the day of a jalaliDate field on the Jalali calendar.
    QCoro::Task<void> pickFieldDate(QString key);
    void showFieldHelp(const QString& helpText);

    ResourceFieldSlot* slot(const QString& key) const;
    SaveButton* saveButton() const { return m_save; }

    // ---- changes the user makes through the inputs (called by the field slots)
    void textEdited(const QString& key, const QString& text);
    // Returns the text the number input shows (regrouped when grouped).
    QString numberEdited(const QString& key, const QString& typed);
    void barcodeEdited(const QString& key, const QString& text);
    void barcodeScanned(const QString& key, const QString& code);
    void optionChosen(const QString& key, const QString& value);
    void toggled(const QString& key, bool on);
    void searchTyped(const QString& key, const QString& value);
    void suggestionPicked(const QString& key, const QString& value);
    void dateTimeChanged(const QString& key, const QString& text);

Q_SIGNALS:
    // After every re-render of the whole form.
    void rebuilt();
    // After anything that may change the form's height: a re-render of the
    // form or of one field (a finished option load). Dialogs fit to it.
    void contentChanged();

private:
    void initFormControllers(const QJsonObject& initialValues);
    void buildLayout();
    // Re-renders every field and the save button; in the page presentation,
    // once the user has changed a field, validates every shown field too.
    void rebuild();
    // After the user changed field `key`: its error goes (the page form then
    // checks every shown field again).
    void afterUserChange(const QString& key);
    // Calls the field's onChanged with the current values and takes over what it changed.
    void callOnChanged(const FieldSpec& field, const QString& value);
    bool applyValueChanges(const FormValues& before, const FormValues& after);
    void setFieldValue(const FieldSpec& field, const FormValue& value);

    FormPresentation m_presentation;
    QList<FieldSpec> m_fields;
    FormRow m_row;
    FormSubmit m_onSubmit;

    QHash<QString, QString> m_fieldTexts;
    QHash<QString, FormValue> m_selectValues;
    QHash<QString, QString> m_serverErrors;
    QHash<QString, SharedTask<FieldOptions>> m_optionLoads;
    bool m_saving = false;
    bool m_touched = false;
    bool m_startingLoad = false;

    QList<ResourceFieldSlot*> m_slots;
    SaveButton* m_save = nullptr;
};
