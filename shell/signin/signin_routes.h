#pragma once

#include "shell/app/app_slots.h"

#include <QString>

// Route names of the sign-in pages and of the pages they open.
namespace SigninRoutes {
inline const QString phone = QString(RouteName::Phone);                 // registration, routed presentation
// The argument of "/phone" that opens registration in its first-start
// presentation (after the language choice, and from the start-up gate).
inline const QString firstStartArgument = QStringLiteral("first-start");
inline const QString verify = QString(RouteName::Verify);               // argument: the phone number
inline const QString verifyLoginOtp = QString(RouteName::VerifyLoginOtp); // argument: the phone number
inline const QString loginOtp = QString(RouteName::LoginOtp);
inline const QString loginWithPassword = QString(RouteName::LoginWithPassword);
inline const QString dashboard = QString(RouteName::Dashboard);
inline const QString completeProfile = QString(RouteName::CompleteProfile);
} // namespace SigninRoutes
