#pragma once

#include "platform/url_launcher.h"

#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

class QWidget;

namespace LinkTexts {
inline const QString notInstalled = QStringLiteral("برنامهٔ مورد نظر روی این دستگاه نصب نیست");
inline const QString openFailed = QStringLiteral("باز کردن این لینک ممکن نشد");
} // namespace LinkTexts

// Hands `link` to the platform's link opener. When the opener reports that
// nothing opened it, or the attempt fails, a plain snack bar says so, unless
// `screen` has been closed meanwhile (`failureText`, when given, in place of
// the usual texts). Never throws.
QCoro::Task<void> openExternalLink(QWidget* screen, QUrl link,
                                   UrlLauncher::Mode mode = UrlLauncher::Mode::ExternalApplication,
                                   QString failureText = {});
