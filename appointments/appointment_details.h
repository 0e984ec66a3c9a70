#pragma once

#include "appointments/appointment_booking.h"
#include "appointments/appointment_record.h"
#include "resources/resource_definition.h"

#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class AppContainer;
class QPushButton;
struct CurrentUser;
struct StaffRecord;

// One appointment's details: what, when, for whom, by whom, at what price,
// in which state and with which invoice, and the buttons that move it on
// (the list's state actions), change it (the quick form), issue its invoice
// or open the invoice already issued. A workspace dialog or a sheet of the
// full-screen pages; every change closes them and refreshes the lists.

// An invoice is linked and not cancelled (no payment state counts as live).
bool hasLiveInvoice(const AppointmentRecord& record);
// No live invoice, and the appointment is approved or completed.
bool canIssueInvoice(const AppointmentRecord& record);
// The label of the invoice's payment state; none for a missing or unknown one.
std::optional<QString> appointmentInvoiceStatusLabel(const AppointmentRecord& record);
// Who booked it, shown only to an owner looking at someone else's booking:
// the listed staff member's name, else the booking's own creator name, else
// "کارمند"; none in every other case.
std::optional<QString> appointmentCreatorName(const AppointmentRecord& record, const CurrentUser& viewer,
                                              const QList<StaffRecord>& staff);
// The commission percent as the staff row shows it: no decimals in the
// dialog; one decimal in the sheet unless it is whole.
QString commissionText(double percent, BookingPresentation presentation);
// The text lines of the details in their order (icon name, text).
QList<std::pair<QString, QString>> appointmentDetailRows(const AppointmentRecord& record, const CurrentUser& viewer,
                                                         const QList<StaffRecord>& staff,
                                                         BookingPresentation presentation);
// The list's state actions this viewer is offered for the record, in order.
QList<RowAction<AppointmentRecord>> appointmentOfferedActions(const AppointmentRecord& record,
                                                              const CurrentUser& viewer);

// What closed the details, for the step that follows.
enum class DetailsStep { none, changed, edit, issueInvoice, viewInvoice };

// The content of AppointmentDetailsDialog and AppointmentDetailsSheet.
class AppointmentDetailsView : public QWidget {
    Q_OBJECT
public:
    AppointmentDetailsView(AppContainer& container, AppointmentRecord record, BookingPresentation presentation,
                           QPointer<QWidget> opener, QWidget* parent = nullptr);

    const AppointmentRecord& record() const { return m_record; }
    DetailsStep step() const { return m_step; }
    // The buttons in their order (tests).
    QList<QPushButton*> buttons() const { return m_buttons; }
    QPushButton* buttonLabelled(const QString& label) const;
    QStringList rowTexts() const;

Q_SIGNALS:
    // The details should close; step() says what follows.
    void closeRequested();

private:
    QCoro::Task<void> runAction(RowAction<AppointmentRecord> action);
    void finish(DetailsStep step);

    AppContainer* m_container;
    AppointmentRecord m_record;
    BookingPresentation m_presentation;
    QPointer<QWidget> m_opener;
    DetailsStep m_step = DetailsStep::none;
    QList<QPushButton*> m_buttons;
    QStringList m_rows;
};

class AppointmentDetailsDialog : public QDialog {
    Q_OBJECT
public:
    AppointmentDetailsDialog(AppContainer& container, const AppointmentRecord& record, QPointer<QWidget> opener,
                             QWidget* parent = nullptr);
    AppointmentDetailsView* view() const { return m_view; }

private:
    AppointmentDetailsView* m_view;
};

class AppointmentDetailsSheet : public BottomSheet {
    Q_OBJECT
public:
    AppointmentDetailsSheet(AppContainer& container, const AppointmentRecord& record, QPointer<QWidget> opener,
                            QWidget* parent = nullptr);
    AppointmentDetailsView* view() const { return m_view; }

private:
    AppointmentDetailsView* m_view;
};

// Shows the details over `opener` and runs what they lead to (the edit, the
// invoice issued and opened, the invoice opened). `onClosed` runs once it
// has all ended, with true when the appointment or its invoice changed.
void showAppointmentDetails(QWidget* opener, AppContainer& container, const AppointmentRecord& record,
                            BookingPresentation presentation, std::function<void(bool changed)> onClosed = {});
