#pragma once

#include "appointments/appointment_record.h"
#include "resources/resource_panel.h"

class AppContainer;
class QAbstractButton;

// The appointments list of the workspace: the engine's panel of
// appointments (columns, search, the six state filters, the full create and
// edit form and the state actions) over the shared page provider, with the
// "خدمات" toolbar button that pushes the services page. Its add button runs
// the quick booking dialog; a double-clicked row opens the details dialog.
class AppointmentsPanel : public ResourcePanel<AppointmentRecord> {
public:
    explicit AppointmentsPanel(QWidget* parent = nullptr);
    explicit AppointmentsPanel(AppContainer& container, QWidget* parent = nullptr);

    QAbstractButton* servicesButton() const;
};
