#pragma once

#include <QString>

// Route names of the sign-in pages and of the pages they open.
namespace SigninRoutes {
inline const QString phone = QStringLiteral("/phone");                 // registration, routed presentation
// The argument of "/phone" that opens registration in its first-start
// presentation (after the language choice, and from the start-up gate).
inline const QString firstStartArgument = QStringLiteral("first-start");
inline const QString verify = QStringLiteral("/verify");               // argument: the phone number
inline const QString verifyLoginOtp = QStringLiteral("/verifyloginOtp"); // argument: the phone number
inline const QString loginOtp = QStringLiteral("/loginOtp");
inline const QString loginWithPassword = QStringLiteral("/loginwithpassword");
inline const QString dashboard = QStringLiteral("/dashboard");
inline const QString completeProfile = QStringLiteral("/complete-profile");
} // namespace SigninRoutes
