#pragma once

#include <QJsonValue>
#include <QtGlobal>

// Reads any JSON value as a whole number, for answers whose numbers arrive in
// whatever form the server wrote them (the dashboard and the reports). Unlike
// the strict readers of json_number.h it never refuses a value:
// - null, undefined, a boolean, a list or an object give 0;
// - a number gives itself, a fraction rounded half away from zero (2.5 -> 3,
//   -2.5 -> -3);
// - a text is read as a whole number ("7"), else as a decimal number rounded
//   as above ("1200.6" -> 1201); an unreadable text ("x") gives 0.
// A value beyond the 64-bit range (1e300, NaN) gives 0 as well: it cannot be
// an amount of this program.
qint64 toIntLenient(const QJsonValue& value);
