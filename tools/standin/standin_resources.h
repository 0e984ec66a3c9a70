#pragma once

#include "tools/standin/standin_server.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

// How one generic collection behaves; every member is optional.
struct StandinCollectionOptions {
    // Fields that "search" matches (case-insensitive, Persian and Arabic digits
    // read as Latin ones); empty = every text and number field.
    QStringList searchFields;
    // The permission prefix of the ".add", ".update", ".delete" and ".export"
    // keys a staff account needs; "" = derived from the path like the client
    // does ("/appointment/services" → "service", else the first segment).
    QString permissionPrefix;
    // Called before a create (existing == nullptr) or an update (existing =
    // the stored record); may fix up `record` (derive fields) or refuse with a
    // reply (422 with "errors", 400 with "message"...).
    std::function<std::optional<StandinReply>(QJsonObject& record, const QJsonObject* existing)> beforeSave;
    // Called before a delete; may refuse with a reply.
    std::function<std::optional<StandinReply>(const QJsonObject& record)> beforeDelete;
    // Export columns: (header, field) in order; empty = every field of the
    // first record (in its key order).
    QList<std::pair<QString, QString>> exportColumns;
    // The date field that "from_date" / "to_date" bound; "" = "created_at".
    QString dateField;
};

// One REST collection of JSON records under a path, kept in memory in
// creation order. Every record has "_id" (text). All methods are thread-safe
// (they take the server's mutex).
class StandinCollection {
public:
    StandinCollection(QString path, StandinCollectionOptions options, std::recursive_mutex& mutex);

    const QString& path() const { return m_path; }
    StandinCollectionOptions options() const;
    void setOptions(StandinCollectionOptions options);
    // The permission prefix in effect (the option, or the one derived from the path).
    QString permissionPrefix() const;

    // Adds records as they are; those without "_id" get a new one, those
    // without "created_at" / "updated_at" get the present time. A record whose
    // "_id" is already held replaces it.
    StandinCollection& seed(QList<QJsonObject> records);
    // Adds one record with a new "_id" and fresh timestamps (any "_id" given
    // is replaced); gives the stored record.
    QJsonObject insert(QJsonObject record);
    QList<QJsonObject> records() const;
    qsizetype size() const;
    std::optional<QJsonObject> find(const QString& id) const;
    // Replaces the record with the same "_id" as it stands; false when none.
    bool replace(const QJsonObject& record);
    bool remove(const QString& id);
    void clear();

    // A new record id: 24 hex digits like the real server's.
    static QString newId();

    // The records a list or export with these query parameters selects, sorted
    // (no paging): "search", "sort"/"order", "from_date"/"to_date" and an
    // equality filter (">0"/"<0" on numbers) for any parameter that names a
    // field of some record; others are ignored.
    QList<QJsonObject> select(const QList<std::pair<QString, QString>>& query) const;

private:
    QString m_path;
    StandinCollectionOptions m_options;
    std::recursive_mutex& m_mutex;
    QList<QJsonObject> m_records;
};

// Generic REST answers for every path under "/api/v1" that no registered route
// takes: list (GET path, paged with "meta"), create (POST path), update (PUT
// path/id), delete (DELETE path/id), row actions (POST/PUT/PATCH path/id/...:
// the JSON body is merged in; PUT /expense/id/cancel cancels), export (GET
// path/export?format=csv|excel). A path that is no declared collection and
// no record of one is 404, like any unknown id: a mistyped path in the
// client fails its tests. A number in a saved body that the client cannot
// hold (not finite, or 10^15 or more in size) is refused with 422.
// A module declares (seeds and tunes) each collection it serves:
//   server.resources().collection("/brand", options).seed({...});
class StandinResources : public StandinModule {
public:
    StandinResources();
    ~StandinResources() override;

    void install(StandinServer& server) override;

    // The collection at `path` ("/brand"), created empty when missing. The
    // second form also sets its options.
    StandinCollection& collection(const QString& path);
    StandinCollection& collection(const QString& path, StandinCollectionOptions options);
    bool hasCollection(const QString& path) const;
    // True when `apiPath` is a collection or lies under a record of one (what
    // the generic answers serve even where a route takes another method).
    bool holds(const QString& apiPath) const;

    // Answers a request that no route matched (the server calls it).
    StandinReply handle(const StandinRequest& request);

private:
    StandinReply list(StandinCollection& collection, const StandinRequest& request);
    StandinReply create(StandinCollection& collection, const StandinRequest& request);
    StandinReply update(StandinCollection& collection, const QString& id, const StandinRequest& request);
    StandinReply saveChanged(StandinCollection& collection, const QString& id, const QJsonObject& existing,
                             QJsonObject record);
    StandinReply remove(StandinCollection& collection, const QString& id);
    StandinReply rowAction(StandinCollection& collection, const QString& id, const QString& action,
                           const StandinRequest& request);
    StandinReply exportList(StandinCollection& collection, const StandinRequest& request);

    StandinServer* m_server = nullptr;
    std::map<QString, std::unique_ptr<StandinCollection>> m_collections;
};
