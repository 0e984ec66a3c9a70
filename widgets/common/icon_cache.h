#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

#include <functional>

// Icons are drawn once per (name, colour, size) and kept for the life of the
// process: drawing them anew on every list opened cost time and filled Qt's
// pixmap cache with copies. `key` names the drawing with everything it
// depends on; `make` draws it the first time. For the GUI thread only.
QIcon iconOnce(const QString& key, const std::function<QIcon()>& make);
QPixmap pixmapOnce(const QString& key, const std::function<QPixmap()>& make);
