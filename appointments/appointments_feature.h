#pragma once

class FeatureRegistry;

// Appointments: the workspace tab "نوبت ها" (the appointments list with its
// services page).
void registerAppointmentsFeature(FeatureRegistry& registry);
