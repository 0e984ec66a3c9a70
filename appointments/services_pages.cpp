/*
 * Hosts the services list in two forms, a panel inside a plain widget and a full-screen page, both
 * built on the same resource definition and list provider. Each passes openStaffCommissionEditor
 * to the engine as afterAction, which is how the staff shares row action gets its dialog, since
 * that action's own handler does nothing.
 */
#include "appointments/services_pages.h"

#include "appointments/appointments_texts.h"
#include "appointments/services_resource.h"
#include "appointments/staff_commission_dialog.h"
#include "core/state/app_container.h"
#include "widgets/common/page_app_bar.h"

#include <QVBoxLayout>

ServicesPage::ServicesPage(bool openAddOnStart, QWidget* parent)
    : ServicesPage(AppContainer::instance(), openAddOnStart, parent)
{
}

ServicesPage::ServicesPage(AppContainer& container, bool openAddOnStart, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("servicesPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    // The panel is a child of this page, so the pointer in m_panel needs no delete of its own.
    m_panel = new ResourcePanel<ServiceRecord>(
        container, servicesResource(), servicesListProvider,
        ResourcePanelOptions<ServiceRecord>{.afterAction = openStaffCommissionEditor, .openAddOnStart = openAddOnStart},
        this);
    layout->addWidget(m_panel);
}

ServicesScreen::ServicesScreen(bool openAddOnStart, QWidget* parent)
    : ServicesScreen(AppContainer::instance(), openAddOnStart, parent)
{
}

ServicesScreen::ServicesScreen(AppContainer& container, bool openAddOnStart, QWidget* parent)
    : ResourceListScreen<ServiceRecord>(
          container, servicesResource(), servicesListProvider,
          ResourceScreenOptions<ServiceRecord>{.afterAction = openStaffCommissionEditor,
                                               .openAddOnStart = openAddOnStart,
                                               .showMainMenu = false},
          parent)
{
}

// The frame is created without a parent, so the caller has to take ownership of it.
QWidget* makeServicesPageFrame(AppContainer& container, bool openAddOnStart)
{
    return new PageFrame(AppointmentTexts::servicesTitle, new ServicesPage(container, openAddOnStart));
}
