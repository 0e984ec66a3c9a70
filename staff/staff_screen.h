#pragma once

#include "money/money_form_kit.h"
#include "staff/staff_record.h"

#include <QPointer>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <utility>

class AppContainer;
class QHBoxLayout;
class QLabel;
class QStackedLayout;
class QVBoxLayout;
class StaffNotifier;

// A word-wrapped plain label with one of the style sheet's looks (none when empty).
QLabel* staffLabel(const QString& text, const QString& look, QWidget* parent);
// The column of a staff dialog, `width` wide with the frame's margins.
QVBoxLayout* staffDialogColumn(MoneyDialogFrame* dialog, int width);
// The filled submit button and the "انصراف" text button, in one row at the
// end of `column`.
std::pair<MoneySubmitButton*, QPushButton*> addStaffDialogButtons(QVBoxLayout* column, const QString& submitText);

// A message in the middle of the free space, with an optional filled button
// below it.
class MessageView : public QWidget {
    Q_OBJECT
public:
    MessageView(const QString& message, const QString& buttonText = {}, std::function<void()> action = {},
                QWidget* parent = nullptr);
    QString message() const;
    QPushButton* button() const { return m_button; }

private:
    QLabel* m_message;
    QPushButton* m_button = nullptr;
};

// The staff list: loads anew each time it is created, shows the count
// against the limit of two, the add button (disabled at the limit, with the
// capacity notice), and one card per member with a switch that activates or
// deactivates after a confirmation.
class StaffListScreen : public QWidget {
    Q_OBJECT
public:
    explicit StaffListScreen(QWidget* parent = nullptr);
    StaffListScreen(AppContainer& container, QWidget* parent = nullptr);

    QPushButton* addButton() const { return m_add; }
    QLabel* caption() const { return m_caption; }
    QLabel* capacityNotice() const { return m_notice; }
    // The cards of the members, in list order.
    QList<QWidget*> cards() const { return m_cards; }
    // Opens the add dialog (the add button's action).
    void openAddDialog();

private:
    void render();
    QWidget* makeCard(const StaffRecord& record);
    static QCoro::Task<void> changeActive(QPointer<StaffListScreen> self, StaffRecord record, bool active);

    AppContainer& m_container;
    std::shared_ptr<StaffNotifier> m_notifier;
    QStackedLayout* m_stack;
    QWidget* m_loading;
    QWidget* m_errorHolder;
    QWidget* m_content;
    QWidget* m_scroll;
    QLabel* m_caption;
    QPushButton* m_add;
    QLabel* m_notice;
    QVBoxLayout* m_rows;
    QList<QWidget*> m_cards;
    MessageView* m_error = nullptr;
    MessageView* m_empty = nullptr;
};

// The add dialog: phone (required, 10 to 15 digits), name and last name
// (optional). While the request runs both buttons are disabled; a refusal
// shows as a snack bar and keeps what was typed.
class StaffAddDialog : public MoneyDialogFrame {
    Q_OBJECT
public:
    StaffAddDialog(AppContainer& container, std::shared_ptr<StaffNotifier> notifier, QWidget* parent = nullptr);

    MoneyField* phone() const { return m_phone; }
    MoneyField* name() const { return m_name; }
    MoneyField* lastname() const { return m_lastname; }
    QPushButton* cancelButton() const { return m_cancel; }
    MoneySubmitButton* submitButton() const { return m_submit; }
    bool isBusy() const { return m_busy; }
    void submit();

public Q_SLOTS:
    void reject() override;

private:
    void setBusy(bool busy);
    static QCoro::Task<void> send(QPointer<StaffAddDialog> self, QString phone, QString name, QString lastname);

    AppContainer& m_container;
    std::shared_ptr<StaffNotifier> m_notifier;
    MoneyField* m_phone;
    MoneyField* m_name;
    MoneyField* m_lastname;
    QPushButton* m_cancel;
    MoneySubmitButton* m_submit;
    bool m_busy = false;
};

// The page "/staff" and the workspace tab "کارمندان": with "staff.manage"
// the staff list and the action that opens the earnings page; without it a
// notice that the user has no access.
class StaffScreen : public QWidget {
    Q_OBJECT
public:
    explicit StaffScreen(QWidget* parent = nullptr);
    StaffScreen(AppContainer& container, QWidget* parent = nullptr);

    // The earnings action of the title bar, or null without the permission.
    QAbstractButton* earningsAction() const { return m_earnings; }
    StaffListScreen* list() const { return m_list; }
    MessageView* noAccess() const { return m_noAccess; }

private:
    void render(bool allowed);

    AppContainer& m_container;
    QVBoxLayout* m_layout;
    QHBoxLayout* m_barRow;
    QAbstractButton* m_earnings = nullptr;
    StaffListScreen* m_list = nullptr;
    MessageView* m_noAccess = nullptr;
    std::optional<bool> m_allowed;
};
