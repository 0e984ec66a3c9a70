#pragma once

#include "platform/platform_export.h"

#include <QByteArray>
#include <QString>

// Files of the per-user data folder that hold personal data (customers'
// names, amounts, the shop's details): readable by their owner only, and
// never written through a symbolic link.

// Makes `path` (and its parents) and leaves it to its owner alone (0700).
ZORVEL_PLATFORM_EXPORT bool makePrivateFolder(const QString& path);

// Writes `bytes` to a new temporary file (0600) beside `path` and renames it
// into place: a symbolic link at `path` is replaced, never followed, and a
// failure leaves the old file whole. `error` (when given) says why not.
ZORVEL_PLATFORM_EXPORT bool writePrivateFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// Leaves an existing file to its owner alone (0600); a link is not touched.
ZORVEL_PLATFORM_EXPORT void makeFilePrivate(const QString& path);
