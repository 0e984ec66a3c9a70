#pragma once

#include "shell/workspace/placeholder_page.h"
#include "tools/standin/standin_http.h"
#include "tools/standin/standin_server.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QStringList>
#include <QtTest>

namespace WorkspaceTest {

inline const QString kProfile = QStringLiteral("/user/profile");

inline QJsonObject ownerUser()
{
    return {{QStringLiteral("_id"), QStringLiteral("owner-1")}, {QStringLiteral("is_staff"), false}};
}

inline QJsonObject staffUser(const QStringList& permissions)
{
    return {{QStringLiteral("_id"), QStringLiteral("staff-1")},
            {QStringLiteral("is_staff"), true},
            {QStringLiteral("permissions"), QJsonArray::fromStringList(permissions)}};
}

// The next profile requests get `user`: a few answers, not one, since a
// profile request of the test before (its app is gone, but a loaded machine
// may deliver what it had sent) can reach the server after this and take the
// first. Earlier scripts go first, so that none of theirs is left over.
inline void scriptProfile(StandinServer& server, const QJsonObject& user)
{
    server.clearScripts();
    server.scriptNext(kProfile, 4,
                      StandinReply::json({{QStringLiteral("success"), true}, {QStringLiteral("user"), user}}));
}

// The title a page shows: a stand-in's title, else its class name.
inline QString pageTitle(const QWidget* page)
{
    if (!page)
        return {};
    if (const auto* placeholder = qobject_cast<const PlaceholderPage*>(page))
        return placeholder->title();
    if (const auto* label = qobject_cast<const QLabel*>(page))
        return label->text();
    return QString::fromLatin1(page->metaObject()->className());
}

inline void click(QWidget* widget)
{
    QVERIFY(widget);
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

inline void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace WorkspaceTest
