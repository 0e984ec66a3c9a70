#pragma once

#include <chrono>

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

using StandinHeaders = QList<std::pair<QByteArray, QByteArray>>;

// A request as a route handler sees it.
struct StandinRequest {
    QByteArray method;
    QString path;                                  // full path, without the query
    QString apiPath;                               // the path after "/api/v1" (or the full path outside it)
    QByteArray target;                             // path and query exactly as received
    QList<std::pair<QString, QString>> query;      // decoded, in order
    StandinHeaders headers;
    QByteArray body;
    QList<std::pair<QString, QString>> formFields; // multipart text fields, in order
    QStringList captures;                          // the route pattern's groups

    QByteArray header(QByteArrayView name) const;
    bool hasHeader(QByteArrayView name) const;
    std::optional<QString> queryValue(const QString& name) const;
    std::optional<QString> formField(const QString& name) const;
    // The body as a JSON object (empty when it is not one).
    QJsonObject json() const;
    // The token of "Authorization: Bearer <token>", or "".
    QString bearerToken() const;
};

// An answer to a request.
struct StandinReply {
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json; charset=utf-8";
    StandinHeaders headers;

    static StandinReply json(int status, const QJsonValue& body);
    static StandinReply json(const QJsonObject& body) { return json(200, body); }
    // {"success": false, "message": message} (and "code" when given).
    static StandinReply failure(int status, const QString& message, const QString& code = {});
    static StandinReply raw(int status, QByteArray body, QByteArray contentType = "text/plain; charset=utf-8");
};

// What the server received, for tests to inspect.
struct StandinRecord {
    QByteArray method;
    QString apiPath;
    QByteArray target;
    StandinHeaders headers;
    QByteArray body;
    QList<std::pair<QString, QString>> formFields;
    std::chrono::steady_clock::time_point received;   // when the request had been read

    QByteArray header(QByteArrayView name) const;
    bool hasHeader(QByteArrayView name) const;
    QJsonObject json() const;
};
