#pragma once

#include "appointments/service_record.h"
#include "resources/resource_list_screen.h"
#include "resources/resource_panel.h"

#include <QWidget>

class AppContainer;

// The services list on the desktop: the engine's panel of services in a
// page of its own ("خدمات", pushed with the app bar). The row action
// "کارمندان و درصد" opens the staff shares dialog. With `openAddOnStart` the
// create form opens as soon as the list shows.
class ServicesPage : public QWidget {
    Q_OBJECT
public:
    explicit ServicesPage(bool openAddOnStart = false, QWidget* parent = nullptr);
    ServicesPage(AppContainer& container, bool openAddOnStart, QWidget* parent = nullptr);

    ResourcePanel<ServiceRecord>* panel() const { return m_panel; }

private:
    ResourcePanel<ServiceRecord>* m_panel;
};

// The services list as a full-screen page of the engine (cards), with the
// same staff shares dialog.
class ServicesScreen : public ResourceListScreen<ServiceRecord> {
public:
    explicit ServicesScreen(bool openAddOnStart = false, QWidget* parent = nullptr);
    ServicesScreen(AppContainer& container, bool openAddOnStart, QWidget* parent = nullptr);
};

// The pushed page of the desktop services list: the app bar "خدمات" over ServicesPage.
QWidget* makeServicesPageFrame(AppContainer& container, bool openAddOnStart);
