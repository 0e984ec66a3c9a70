/*
 * Keeps icons and pixmaps in two static hashes and runs the maker only for a missing key; entries
 * are never dropped, so a key must name everything that changes the picture.
 */
#include "widgets/common/icon_cache.h"

#include <QHash>

namespace {
template <typename Value>
Value madeOnce(QHash<QString, Value>& kept, const QString& key, const std::function<Value()>& make)
{
    auto found = kept.constFind(key);
    if (found != kept.constEnd())
        return *found;
    return *kept.insert(key, make());
}
} // namespace

QIcon iconOnce(const QString& key, const std::function<QIcon()>& make)
{
    static QHash<QString, QIcon> kept;
    return madeOnce(kept, key, make);
}

QPixmap pixmapOnce(const QString& key, const std::function<QPixmap()>& make)
{
    static QHash<QString, QPixmap> kept;
    return madeOnce(kept, key, make);
}
