#pragma once

#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <optional>

// The download address of the update check's answer as a link to hand to the
// link opener: only a web link (https or http) with a host. The address comes
// from the server, so anything else ("file:", a program's own scheme) is not
// opened.
std::optional<QUrl> downloadLink(const QString& downloadUrl);

// Asks the link opener whether it can open the download address and, if so,
// opens it in an external application. True when it was opened. Never throws.
QCoro::Task<bool> openDownloadLink(QString downloadUrl);
