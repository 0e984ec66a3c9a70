/*
 * Lets other screens book an appointment or look at one by its id, both in the sheet presentation.
 * Booking goes straight to startBookingFlow(), with a callback that can push the appointments
 * list. Looking at one first fetches the record in a detached coroutine, then hands it to
 * showAppointmentDetails() together with onClosed; when the fetch ends early, onClosed is called
 * here with false.
 */
#include "appointments/appointment_entry.h"

#include "appointments/appointment_booking.h"
#include "appointments/appointment_details.h"
#include "appointments/appointment_list_screen.h"
#include "appointments/booking_texts.h"
#include "core/async/detached.h"
#include "core/net/api_client.h"
#include "core/state/app_container.h"
#include "resources/resource_operations.h"
#include "widgets/feedback/feedback.h"
#include "widgets/nav/navigator.h"

#include <QPointer>

void startBookingSheet(QWidget* context, AppContainer& container, std::optional<QDateTime> start,
                       std::function<void()> onSaved)
{
    // "گزینه‌های بیشتر" leads to the appointments list with its full create form.
    QPointer<QWidget> where(context);
    // Captured as a plain pointer, so the container has to outlive the booking flow; the calling
    // widget may go first, and the callback then does nothing.
    AppContainer* app = &container;
    auto moreOptions = [where, app] {
        if (!where)
            return;
        if (Navigator* navigator = Navigator::of(where))
            navigator->push(new AppointmentListScreen(*app, true));
    };
    startBookingFlow(context, container, BookingPresentation::sheet, start, std::move(moreOptions),
                     std::move(onSaved));
}

namespace {

// Takes everything by value: the coroutine goes on after openAppointmentDetails() has returned,
// when references to the caller's arguments could dangle.
QCoro::Task<void> fetchAndShowDetails(QPointer<QWidget> context, QPointer<AppContainer> container, QString id,
                                      std::function<void(bool)> onClosed)
{
    std::optional<AppointmentRecord> record;
    QString failure;
    try {
        const ApiResponse response = co_await container->read(apiClientProvider)
                                         .get(QStringLiteral("/appointment/") + recordPathSegment(id));
        record = AppointmentRecord::fromJson(response.object().value(QLatin1String("data")).toObject());
    } catch (...) {
        failure = serverErrorMessage(std::current_exception(), BookingTexts::loadFailed);
    }
    // Tested before the failure too, because the snack needs the widget just as the details do.
    if (!context || !container) {
        if (onClosed)
            onClosed(false);
        co_return;
    }
    if (!record) {
        showColoredSnack(context, failure, errorSnackColor);
        if (onClosed)
            onClosed(false);
        co_return;
    }
    showAppointmentDetails(context, *container, *record, BookingPresentation::sheet, std::move(onClosed));
}

} // namespace

void openAppointmentDetails(QWidget* context, AppContainer& container, const QString& appointmentId,
                            std::function<void(bool)> onClosed)
{
    runDetached(fetchAndShowDetails(QPointer<QWidget>(context), QPointer<AppContainer>(&container), appointmentId,
                                    std::move(onClosed)),
                "[AppointmentDetails] open");
}
