/*
 * Sets up the engine's list screen for appointments from the shared resource definition, the
 * shared page provider and a set of options. The add handler receives the engine's own create
 * dialog as a callback and hands it to the booking flow, so both ways of creating start from one
 * button. The services button follows the permissions notifier for its visibility and pushes a new
 * services page on the navigator it finds from itself.
 */
#include "appointments/appointment_list_screen.h"

#include "appointments/appointment_booking.h"
#include "appointments/appointment_providers.h"
#include "appointments/appointments_resource.h"
#include "appointments/appointments_texts.h"
#include "appointments/services_pages.h"
#include "core/session/current_user.h"
#include "core/state/app_container.h"
#include "resources/engine_icons.h"
#include "widgets/nav/navigator.h"
#include "widgets/theme/theme.h"

#include <QPointer>
#include <QToolButton>

namespace {

const QString kListServicesButton = QStringLiteral("appointmentListServicesButton");

// "خدمات" in the app bar, shown while the user may add services.
QWidget* makeListServicesButton(AppContainer* container, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(kListServicesButton);
    button->setText(AppointmentTexts::servicesTitle);
    button->setAccessibleName(AppointmentTexts::servicesTitle);
    button->setToolTip(AppointmentTexts::servicesTitle);
    button->setIcon(tintedSvgIcon(QStringLiteral(":/appointments/icons/services.svg"), Theme::colors().primary));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    auto& permissions = container->read(currentPermissionsProvider);
    // The first call below covers the present permissions, since the signal only tells of later
    // changes. The button is the receiver of the connection, so nothing calls this once the button
    // is gone.
    const auto follow = [button, &permissions] {
        button->setVisible(hasPermission(permissions.state(), QStringLiteral("service.add")));
    };
    follow();
    QObject::connect(&permissions, &Notifier::changed, button, follow);
    QObject::connect(button, &QToolButton::clicked, button, [container, button] {
        // Looked up at the click, not at construction, when the button may not yet sit inside a
        // navigator. Without one the click does nothing.
        if (Navigator* navigator = Navigator::of(button))
            navigator->push(new ServicesScreen(*container, false));
    });
    return button;
}

} // namespace

AppointmentListScreen::AppointmentListScreen(bool openAddOnStart, QWidget* parent)
    : AppointmentListScreen(AppContainer::instance(), openAddOnStart, parent)
{
}

AppointmentListScreen::AppointmentListScreen(AppContainer& container, bool openAddOnStart, QWidget* parent)
    : ResourceListScreen<AppointmentRecord>(
          container, appointmentsResource(), appointmentsPageProvider,
          ResourceScreenOptions<AppointmentRecord>{
              .onAdd =
                  [](QWidget* context, AppContainer& app, std::function<void()> openCreateDialog) {
                      startBookingFlow(context, app, BookingPresentation::sheet, std::nullopt,
                                       std::move(openCreateDialog), {});
                  },
              .openAddOnStart = openAddOnStart,
              .showMainMenu = true,
              .appBarActions = {[container = &container](QWidget* bar) { return makeListServicesButton(container, bar); }}},
          parent)
{
    setObjectName(QStringLiteral("appointmentListScreen"));
}

QAbstractButton* AppointmentListScreen::servicesButton() const
{
    // Found by the object name set in makeListServicesButton. A button hidden for lack of
    // permission is still returned; null means that no such child exists.
    return findChild<QAbstractButton*>(kListServicesButton);
}
