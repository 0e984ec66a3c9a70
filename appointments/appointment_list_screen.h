#pragma once

#include "appointments/appointment_record.h"
#include "resources/resource_list_screen.h"

class AppContainer;
class QAbstractButton;

// The appointments list as a full-screen page of the engine (cards, 10 to a
// page, the bottom menu): its add button runs the quick booking as a sheet
// (its "گزینه‌های بیشتر" opens the engine's full create form), and the app
// bar's "خدمات" (for users who may add services) pushes the services page.
// With `openAddOnStart` the full create form opens as soon as the list shows.
class AppointmentListScreen : public ResourceListScreen<AppointmentRecord> {
public:
    explicit AppointmentListScreen(bool openAddOnStart = false, QWidget* parent = nullptr);
    AppointmentListScreen(AppContainer& container, bool openAddOnStart, QWidget* parent = nullptr);

    QAbstractButton* servicesButton() const;
};
