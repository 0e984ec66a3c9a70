#pragma once

#include <QLatin1String>
#include <QString>

struct CurrentUser;

// How the desktop reaches a route's page, given with the route's
// registration (FeatureRegistry::setRoute). A page that takes no record is
// offered by "رفتن به صفحه" under its title to the users its access lets in;
// a page of one record is reached from the rows of another page (the record
// is the row's), and is not offered by itself.
struct RouteDoor {
    enum class Access {
        anyone,       // every signed-in user
        owner,        // the owner only (a user not marked staff)
        permission,   // the holders of `permission` (and the owner)
    };

    QString title;                 // the page's Persian title
    Access access = Access::anyone;
    QString permission;            // for Access::permission
    QLatin1String recordFrom{};    // a page of one record: the route whose rows open it

    static RouteDoor forAnyone(const QString& title) { return {title, Access::anyone, {}, {}}; }
    static RouteDoor forOwner(const QString& title) { return {title, Access::owner, {}, {}}; }
    static RouteDoor forPermission(const QString& title, const QString& key)
    {
        return {title, Access::permission, key, {}};
    }
    // A page of one record, opened from the rows of the page of `route`.
    static RouteDoor ofRecordFrom(QLatin1String route) { return {{}, Access::anyone, {}, route}; }

    bool takesRecord() const { return !recordFrom.isEmpty(); }
    // Whether `user` may open the page (a page of one record: as its own access says).
    bool opensFor(const CurrentUser& user) const;
};
