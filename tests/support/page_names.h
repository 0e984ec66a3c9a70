#pragma once

#include "shell/workspace/placeholder_page.h"

#include <QString>
#include <QWidget>

// How a test names the page it sees: a stand-in by "stand-in: <title>", any
// other page by its class.
inline QString pageName(const QWidget* page)
{
    if (!page)
        return {};
    if (const auto* standIn = qobject_cast<const PlaceholderPage*>(page))
        return QStringLiteral("stand-in: ") + standIn->title();
    return QString::fromLatin1(page->metaObject()->className());
}
