#pragma once

#include "appointments/appointment_record.h"
#include "appointments/service_record.h"
#include "resources/resource_definition.h"
#include "widgets/common/bottom_sheet.h"
#include "widgets/common/dialog_await.h"

#include <QDateTime>
#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class AppContainer;
class BusyButton;
class QButtonGroup;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QVBoxLayout;

// The quick booking: choose a service, a day and a time and, where allowed,
// the staff member and the customer. One form, shown as a workspace dialog
// or as a sheet of the full-screen pages; it creates (POST "/appointment")
// or moves and changes (PUT "/appointment/<id>") an appointment and, on
// success, refreshes every appointment list.

// What the form ended with; closing it any other way gives none.
enum class QuickBookingResult { saved, moreOptions };
QString toString(QuickBookingResult result);

enum class BookingPresentation { dialog, sheet };

// Return presses only `submit` (none: no button): the other buttons of the
// window (chips, close) never take it over, also while the submit is busy.
void keepReturnForSubmit(QDialog* window, QPushButton* submit);
// The head of a form window: the title and, in a dialog, a close button
// (closes with no result); a sheet centres the title.
QHBoxLayout* makeFormHead(QDialog* window, const QString& title, bool closeButton);
// That close button ("✕", "بستن" to a screen reader).
QPushButton* makeCloseButton(QDialog* window);
// A form's scrolling area (no frame, no sideways scrolling), as tall as the form.
QScrollArea* makeFormScroll(QWidget* content, QWidget* parent);
// Opens a form window and completes with its result() once it has closed
// (none when it was closed any other way or destroyed); deletes it after.
template <typename Window, typename Result>
QCoro::Task<std::optional<Result>> awaitWindowResult(Window* window)
{
    QPointer<Window> guard(window);
    window->open();
    co_await dialogFinished(window);
    std::optional<Result> result = guard ? guard->result() : std::nullopt;
    if (guard)
        guard->deleteLater();
    co_return result;
}
// A form's scrolling area asks for the form's whole height, up to `most`
// (a sheet is laid out for what its content asks).
void fitScrollToContent(QScrollArea* scroll, QWidget* content, int most = 560);

// The proposed start of a new booking: `now` without seconds, moved up to
// the next five-minute mark (10:00 stays, 10:01 is 10:05, 23:58 is 00:00).
QDateTime defaultBookingStart(const QDateTime& now = QDateTime::currentDateTime());


// The choice lists of the form. None when the request failed (the form then
// keeps the appointment's staff as it is); an empty list when there is none.
QCoro::Task<std::optional<FieldOptions>> loadBookingStaff(AppContainer& container);
QCoro::Task<std::optional<FieldOptions>> loadBookingCustomers(AppContainer& container);

// The form itself, the content of QuickAppointmentDialog and QuickAppointmentSheet.
class QuickBookingForm : public QWidget {
    Q_OBJECT
public:
    QuickBookingForm(AppContainer& container, BookingPresentation presentation, QList<ServiceOption> services,
                     std::optional<AppointmentRecord> existing, std::optional<QDateTime> start,
                     QWidget* parent = nullptr);

    bool isEdit() const { return m_existing.has_value(); }
    std::optional<ServiceOption> chosenService() const { return m_service; }
    std::optional<QString> staffId() const { return m_staffId; }
    std::optional<QString> customerId() const { return m_customerId; }
    QDateTime start() const;
    // The end shown on the "از ... تا ..." line.
    QDateTime end() const;
    int durationMinutes() const;
    bool staffLoaded() const { return m_staffLoaded; }
    bool customersLoaded() const { return m_customersLoaded; }
    bool isSaving() const { return m_saving; }
    QString errorText() const;

    // The controls (tests and screenshots).
    QList<QPushButton*> serviceChips() const { return m_serviceChips; }
    QPushButton* todayChip() const { return m_today; }
    QPushButton* tomorrowChip() const { return m_tomorrow; }
    QPushButton* otherDayChip() const { return m_otherDay; }
    QSpinBox* hourBox() const { return m_hour; }
    QSpinBox* minuteBox() const { return m_minute; }
    QPushButton* nowButton() const { return m_now; }
    QLabel* rangeLine() const { return m_range; }
    QComboBox* staffBox() const { return m_staffBox; }
    QLabel* noStaffNotice() const { return m_noStaff; }
    QLineEdit* customerField() const { return m_customerField; }
    BusyButton* submitButton() const { return m_submit; }
    QPushButton* moreOptionsButton() const { return m_more; }

    void chooseService(int index);
    void setDate(const QDate& day);
    void setTime(const QTime& time);
    // The submit action; a press while a save runs does nothing.
    QCoro::Task<void> save();

Q_SIGNALS:
    void finished(QuickBookingResult result);
    // Rows were shown or hidden (the sheet takes the new height).
    void contentChanged();

private:
    void buildServiceRow(QVBoxLayout* column);
    void buildWhenRow(QVBoxLayout* column);
    void refresh();
    void refreshStaff();
    void onCustomerText(const QString& text);
    QJsonObject requestBody() const;
    QCoro::Task<void> loadChoices();

    AppContainer* m_container;
    BookingPresentation m_presentation;
    QList<ServiceOption> m_services;
    std::optional<AppointmentRecord> m_existing;
    std::optional<ServiceOption> m_service;
    std::optional<QString> m_customerId;
    std::optional<QString> m_staffId;
    // The user picked a staff member (or a service change cleared the pick):
    // only then does a change of an appointment send "assigned_staff_id".
    bool m_staffTouched = false;
    QDate m_date;
    QTime m_clock;
    bool m_isStaffUser = true;
    bool m_staffLoaded = false;
    bool m_customersLoaded = false;
    FieldOptions m_staffChoices;
    FieldOptions m_customerChoices;

    QList<QPushButton*> m_serviceChips;
    QPushButton* m_today = nullptr;
    QPushButton* m_tomorrow = nullptr;
    QPushButton* m_otherDay = nullptr;
    QSpinBox* m_hour = nullptr;
    QSpinBox* m_minute = nullptr;
    QPushButton* m_now = nullptr;
    QLabel* m_range = nullptr;
    QWidget* m_staffRow = nullptr;
    QComboBox* m_staffBox = nullptr;
    QLabel* m_noStaff = nullptr;
    QWidget* m_customerRow = nullptr;
    QLineEdit* m_customerField = nullptr;
    QLabel* m_error = nullptr;
    BusyButton* m_submit = nullptr;
    QPushButton* m_more = nullptr;
    bool m_saving = false;
};

// The workspace dialog of the form (at most 520 wide, scrolling).
class QuickAppointmentDialog : public QDialog {
    Q_OBJECT
public:
    QuickAppointmentDialog(AppContainer& container, QList<ServiceOption> services,
                           std::optional<AppointmentRecord> existing, QWidget* parent = nullptr);
    QuickBookingForm* form() const { return m_form; }
    std::optional<QuickBookingResult> result() const { return m_result; }

private:
    QuickBookingForm* m_form;
    std::optional<QuickBookingResult> m_result;
};

// The sheet of the form on the full-screen pages.
class QuickAppointmentSheet : public BottomSheet {
    Q_OBJECT
public:
    QuickAppointmentSheet(AppContainer& container, QList<ServiceOption> services, std::optional<QDateTime> start,
                          std::optional<AppointmentRecord> existing, QWidget* parent = nullptr);
    QuickBookingForm* form() const { return m_form; }
    std::optional<QuickBookingResult> result() const { return m_result; }

private:
    QuickBookingForm* m_form;
    std::optional<QuickBookingResult> m_result;
};

QCoro::Task<std::optional<QuickBookingResult>> showQuickAppointmentDialog(QWidget* context, AppContainer& container,
                                                                          QList<ServiceOption> services,
                                                                          std::optional<AppointmentRecord> existing = {});
QCoro::Task<std::optional<QuickBookingResult>> showQuickAppointmentSheet(QWidget* context, AppContainer& container,
                                                                         QList<ServiceOption> services,
                                                                         std::optional<QDateTime> start = {},
                                                                         std::optional<AppointmentRecord> existing = {});

// "اول یک خدمت اضافه کنید": true for "افزودن خدمت", false for "بعداً",
// none when dismissed.
class NoServicesDialog : public QDialog {
    Q_OBJECT
public:
    explicit NoServicesDialog(QWidget* parent = nullptr);
};
QCoro::Task<std::optional<bool>> showNoServicesDialog(QWidget* context);

// The create flows: the active services, then the form (or, without a
// service, the way to the services list). `moreOptions` opens the caller's
// full create form; `onSaved` runs after a booking was made.
void startBookingDialog(QWidget* context, AppContainer& container, std::function<void()> moreOptions,
                        std::function<void()> onSaved = {});
void startBookingFlow(QWidget* context, AppContainer& container, BookingPresentation presentation,
                      std::optional<QDateTime> start, std::function<void()> moreOptions,
                      std::function<void()> onSaved);
