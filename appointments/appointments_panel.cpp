/*
 * Sets up the engine's workspace panel for appointments over the same resource definition and page
 * provider as the full-screen list. Its options send the add button to the booking dialog, with
 * the engine's create dialog passed along as a callback, open the details for a tapped row and
 * place a services button in the toolbar.
 */
#include "appointments/appointments_panel.h"

#include "appointments/appointment_booking.h"
#include "appointments/appointment_details.h"
#include "appointments/appointment_providers.h"
#include "appointments/appointments_resource.h"
#include "appointments/appointments_texts.h"
#include "appointments/services_pages.h"
#include "core/state/app_container.h"
#include "resources/engine_icons.h"
#include "resources/list_bar_buttons.h"
#include "widgets/nav/navigator.h"
#include "widgets/theme/theme.h"

#include <QPushButton>

namespace {

const QString kServicesButton = QStringLiteral("appointmentsServicesButton");

QWidget* makeServicesButton(AppContainer* container, QWidget* parent)
{
    QPushButton* button = makeToolbarButton(
        tintedSvgIcon(QStringLiteral(":/appointments/icons/services.svg"), Theme::colors().primary),
        AppointmentTexts::servicesTitle, parent);
    button->setObjectName(kServicesButton);
    button->setAccessibleName(AppointmentTexts::servicesTitle);
    // The lambda holds a plain container pointer, so the container has to outlive the button. The
    // navigator is looked up at each click, and without one nothing happens.
    QObject::connect(button, &QPushButton::clicked, button, [container, button] {
        if (Navigator* navigator = Navigator::of(button))
            navigator->push(makeServicesPageFrame(*container, false));
    });
    return button;
}

} // namespace

AppointmentsPanel::AppointmentsPanel(QWidget* parent) : AppointmentsPanel(AppContainer::instance(), parent) {}

AppointmentsPanel::AppointmentsPanel(AppContainer& container, QWidget* parent)
    : ResourcePanel<AppointmentRecord>(
          container, appointmentsResource(), appointmentsPageProvider,
          ResourcePanelOptions<AppointmentRecord>{
              .onAdd =
                  [](QWidget* context, AppContainer& app, std::function<void()> openCreateDialog) {
                      startBookingDialog(context, app, std::move(openCreateDialog));
                  },
              .toolbarExtras = {[container = &container](QWidget* list) { return makeServicesButton(container, list); }},
              .onRowTap =
                  [](QWidget* context, AppContainer& app, const AppointmentRecord& row) {
                      // Opens the details in their dialog presentation, from the row as the list
                      // holds it.
                      showAppointmentDetails(context, app, row, BookingPresentation::dialog);
                  }},
          parent)
{
}

QAbstractButton* AppointmentsPanel::servicesButton() const
{
    // Depends on the object name set in makeServicesButton; null when no such child exists.
    return findChild<QAbstractButton*>(kServicesButton);
}
