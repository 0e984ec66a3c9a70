#pragma once

#include <QDateTime>

class QJsonValue;

// Reads a date-time that the server sent: an ISO-8601 text, or an object whose
// non-null member "$date" holds such a text. A text with a zone ("Z" or an
// offset) gives that instant (in UTC); one without gives local time; a date
// alone gives its local midnight. Anything else, and a text that does not read
// as a date-time, gives the current time.
QDateTime parseServerDate(const QJsonValue& value);
