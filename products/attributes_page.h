#pragma once

#include "products/card_list_page.h"

#include "products/attribute_record.h"

#include <QDialog>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <optional>

class AppContainer;
class BusyButton;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
class ProgressRing;

// A chip of a value or a state: rounded, tinted; with a delete mark when `onRemove` is given.
QWidget* makeChip(const QString& text, QWidget* parent, std::function<void()> onRemove = {},
                  const QString& removeName = {});

// The create and edit dialog of an attribute: its name and its list of values
// (typed one or more at a time, separated by "," or "،"). Closes with
// Accepted after the save succeeded, Rejected on "انصراف".
class AttributeDialog : public QDialog {
    Q_OBJECT
public:
    AttributeDialog(AppContainer& container, std::optional<AttributeRecord> attribute, QWidget* parent = nullptr);

    QLineEdit* nameEdit() const { return m_name; }
    QLineEdit* valueEdit() const { return m_value; }
    QToolButton* addButton() const { return m_add; }
    QStringList values() const { return m_values; }
    QLabel* errorLine() const { return m_error; }
    QLabel* usedNote() const { return m_note; }
    BusyButton* saveButton() const { return m_save; }
    QPushButton* cancelButton() const { return m_cancel; }
    // Removes a value as its chip's delete mark does.
    void removeValue(const QString& value);

    // What "+" and Enter in the value field do.
    void addTypedValues();
    QCoro::Task<void> save();

private:
    void renderChips();

    AppContainer& m_container;
    std::optional<AttributeRecord> m_attribute;
    QStringList m_values;
    QLineEdit* m_name;
    QLineEdit* m_value;
    QToolButton* m_add;
    QWidget* m_chips;
    QLabel* m_note = nullptr;
    QLabel* m_error;
    QPushButton* m_cancel;
    BusyButton* m_save;
    bool m_busy = false;
};

// Shows the dialog and, when it saved, fetches the attributes again.
QCoro::Task<void> openAttributeDialog(QWidget* context, AppContainer& container,
                                      std::optional<AttributeRecord> attribute = std::nullopt);
// The list actions; each reports with a plain snack bar while `context` is shown.
QCoro::Task<void> toggleAttributeStatus(QWidget* context, AppContainer& container, AttributeRecord attribute);
QCoro::Task<void> deleteAttribute(QWidget* context, AppContainer& container, AttributeRecord attribute);

// The business's attributes: one card per attribute with its values and a
// menu (edit, activate or deactivate, delete), and the button "ویژگی جدید".
// It fetches the list anew each time it is opened.
class ProductAttributesPage : public QWidget {
    Q_OBJECT
public:
    explicit ProductAttributesPage(AppContainer& container, QWidget* parent = nullptr);

    using Area = CardListPage::Area;
    Area area() const { return m_page->area(); }
    QPushButton* newButton() const { return m_page->newButton(); }
    QPushButton* retryButton() const { return m_page->retryButton(); }
    QLabel* errorText() const { return m_page->errorText(); }
    // The cards shown, in order (each named after its attribute's id).
    QList<QWidget*> cards() const;
    // The menu button of the attribute's card.
    QToolButton* menuButton(const QString& attributeId) const;

private:
    void render(const AsyncValue<QList<AttributeRecord>>& state);
    QWidget* makeCard(const AttributeRecord& attribute);

    AppContainer& m_container;
    CardListPage* m_page;
};
