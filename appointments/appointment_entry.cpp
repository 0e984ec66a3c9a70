#include "appointments/appointment_entry.h"

#include "widgets/feedback/snack_host.h"

// Booking and details are not built yet: both say so.
namespace {
void sayNotReady(QWidget* context)
{
    if (SnackHost* host = SnackHost::of(context))
        host->show({QStringLiteral("این بخش هنوز آماده نیست"), std::nullopt, {}, {}});
}
} // namespace

void startBookingSheet(QWidget* context, AppContainer&, std::optional<QDateTime>, std::function<void()>)
{
    sayNotReady(context);
}

void openAppointmentDetails(QWidget* context, AppContainer&, const QString&, std::function<void(bool)> onClosed)
{
    sayNotReady(context);
    if (onClosed)
        onClosed(false);
}
