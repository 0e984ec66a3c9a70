/*
 * Gives route handlers and tests one way to read a request's or a record's headers and JSON body,
 * and builds the replies. Lookups scan small ordered lists, so the first entry wins when a name is
 * repeated. Requests and records share the two helpers at the top.
 */
#include "tools/standin/standin_http.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// Header names compare without regard to case, as HTTP requires. The pointer leads into `headers`
// and holds only while that list is unchanged.
const std::pair<QByteArray, QByteArray>* find(const StandinHeaders& headers, QByteArrayView name)
{
    for (const auto& header : headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0)
            return &header;
    }
    return nullptr;
}

// Broken JSON and a top-level array both come back as an empty object, so a caller that must tell
// them apart has to parse the body itself.
QJsonObject objectOf(const QByteArray& body)
{
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    return doc.isObject() ? doc.object() : QJsonObject();
}

} // namespace

QByteArray StandinRequest::header(QByteArrayView name) const
{
    const auto* header = find(headers, name);
    // A missing header and an empty one look alike here; hasHeader tells them apart.
    return header ? header->second : QByteArray();
}

bool StandinRequest::hasHeader(QByteArrayView name) const
{
    return find(headers, name) != nullptr;
}

std::optional<QString> StandinRequest::queryValue(const QString& name) const
{
    for (const auto& [key, value] : query) {
        if (key == name)
            return value;
    }
    return std::nullopt;
}

std::optional<QString> StandinRequest::formField(const QString& name) const
{
    for (const auto& [key, value] : formFields) {
        if (key == name)
            return value;
    }
    return std::nullopt;
}

QJsonObject StandinRequest::json() const
{
    return objectOf(body);
}

QString StandinRequest::bearerToken() const
{
    const QByteArray value = header("Authorization");
    // The scheme is matched with this exact case, and 7 is the length of "Bearer " with its space.
    return value.startsWith("Bearer ") ? QString::fromUtf8(value.mid(7)) : QString();
}

StandinReply StandinReply::json(int status, const QJsonValue& body)
{
    StandinReply reply;
    reply.status = status;
    // A value that is neither an array nor an object, such as a text, is sent as {}.
    if (body.isArray())
        reply.body = QJsonDocument(body.toArray()).toJson(QJsonDocument::Compact);
    else
        reply.body = QJsonDocument(body.toObject()).toJson(QJsonDocument::Compact);
    return reply;
}

StandinReply StandinReply::failure(int status, const QString& message, const QString& code)
{
    QJsonObject body{{QStringLiteral("success"), false}, {QStringLiteral("message"), message}};
    if (!code.isEmpty())
        body.insert(QStringLiteral("code"), code);
    return json(status, body);
}

StandinReply StandinReply::raw(int status, QByteArray body, QByteArray contentType)
{
    StandinReply reply;
    reply.status = status;
    reply.body = std::move(body);
    reply.contentType = std::move(contentType);
    return reply;
}

QByteArray StandinRecord::header(QByteArrayView name) const
{
    const auto* found = find(headers, name);
    return found ? found->second : QByteArray();
}

bool StandinRecord::hasHeader(QByteArrayView name) const
{
    return find(headers, name) != nullptr;
}

QJsonObject StandinRecord::json() const
{
    return objectOf(body);
}
