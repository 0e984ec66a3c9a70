/*
 * Builds the list of support contacts from values fixed at build time. The phone number is held
 * once, in national form; the international form is derived from it and becomes the path of the
 * messenger links, while the phone entry dials the national form.
 */
#include "shell/support/support_contacts.h"

// Values of the build; see shell/support/CMakeLists.txt.
#ifndef ZORVEL_SUPPORT_PHONE
#error "ZORVEL_SUPPORT_PHONE is set by shell/support/CMakeLists.txt"
#endif

namespace {

QString buildValue(const char* value)
{
    return QString::fromLatin1(value);
}

// Adds the leading slash itself, so callers pass the bare path. QUrl treats a URL that has a host
// and a path without that slash as invalid.
QUrl webLink(const char* host, const QString& path)
{
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(buildValue(host));
    url.setPath(u'/' + path);
    return url;
}

} // namespace

QString supportPhoneNational()
{
    return buildValue(ZORVEL_SUPPORT_PHONE);
}

// Drops the first character and puts 98 in front: 01234567890 becomes 981234567890. This relies on
// the leading 0; a number stored without it would lose a real digit.
QString supportPhoneInternational()
{
    return QStringLiteral("98") + supportPhoneNational().mid(1);
}

QList<SupportContact> supportContacts()
{
    // Telegram's path has a plus before the number, while the other two messengers get the bare
    // digits.
    const QString international = supportPhoneInternational();
    return {
        {SupportChannel::WhatsApp, QStringLiteral("ارتباط از طریق واتساپ"), QStringLiteral("پاسخ‌دهی سریع در ساعات کاری"),
         webLink(ZORVEL_WHATSAPP_HOST, international), UrlLauncher::Mode::ExternalApplication},
        {SupportChannel::Telegram, QStringLiteral("ارتباط از طریق تلگرام"),
         QStringLiteral("پاسخ‌گویی در کوتاه‌ترین زمان"), webLink(ZORVEL_TELEGRAM_HOST, u'+' + international),
         UrlLauncher::Mode::ExternalApplication},
        {SupportChannel::Bale, QStringLiteral("ارتباط از طریق بله"),
         QStringLiteral("مناسب زمانی که اینترنت بین‌الملل قطع است"), webLink(ZORVEL_BALE_HOST, international),
         UrlLauncher::Mode::ExternalApplication},
        {SupportChannel::Phone, QStringLiteral("تماس تلفنی"), QStringLiteral("برای مواقع ضروری و فوری"),
         QUrl(QStringLiteral("tel:") + supportPhoneNational()), UrlLauncher::Mode::PlatformDefault},
    };
}
