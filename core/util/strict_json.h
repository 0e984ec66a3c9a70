#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// Strict reading of the catalogue's JSON records: a key present with the
// wrong kind fails the read of the whole answer (JsonFormatError), a null
// value counts as absent. `what` names the record in the error ("gadget").
namespace StrictJson {

QString requiredText(const QJsonObject& object, const char* key, const char* what);
std::optional<QString> optionalText(const QJsonObject& object, const char* key, const char* what);
// A JSON number as it came (Qt keeps every JSON number as a double).
std::optional<double> optionalNumber(const QJsonObject& object, const char* key, const char* what);
double requiredNumber(const QJsonObject& object, const char* key, const char* what);
std::optional<bool> optionalFlag(const QJsonObject& object, const char* key, const char* what);

} // namespace StrictJson
