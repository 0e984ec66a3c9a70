#pragma once

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

class AppContainer;
class QWidget;

// The entries other screens use to book and to show appointments.

// Starts a new booking: `start` is the start of a chosen free slot (none: the
// next five-minute mark). `onSaved` runs once the appointment was created.
void startBookingSheet(QWidget* context, AppContainer& container, std::optional<QDateTime> start,
                       std::function<void()> onSaved = {});

// Opens one appointment's details (its state actions, edit and invoice).
// `onClosed` runs when they close, with true when the appointment changed.
void openAppointmentDetails(QWidget* context, AppContainer& container, const QString& appointmentId,
                            std::function<void(bool changed)> onClosed = {});
