#pragma once

#include "platform/url_launcher.h"

#include <QList>
#include <QString>
#include <QUrl>

// The ways to reach the vendor's support team, in the order the support page
// shows them. The support phone number and the messengers' link hosts are
// values of the build (shell/support/CMakeLists.txt).
enum class SupportChannel { WhatsApp, Telegram, Bale, Phone };

struct SupportContact {
    SupportChannel channel;
    QString title;
    QString subtitle;
    QUrl link;
    UrlLauncher::Mode mode;
};

namespace SupportTexts {
inline const QString pageTitle = QStringLiteral("پشتیبانی");
inline const QString heading = QStringLiteral("چطور می‌تونیم کمکتون کنیم؟");
inline const QString intro = QStringLiteral("برای ارتباط با پشتیبانی، یکی از روش‌های زیر را انتخاب کنید");
inline const QString closing = QStringLiteral("پشتیبانی زورول همیشه کنار شماست");
} // namespace SupportTexts

// The support number: national form (0 and ten digits) and international form
// ("98" and the same ten digits).
QString supportPhoneNational();
QString supportPhoneInternational();

QList<SupportContact> supportContacts();
