/*
 * Turns an offer into the JSON body of the update check. The offer is settled when the object is
 * built, from the environment if none is passed, and install() registers a handler that reads it
 * for each request. The body is built by a static function with no state, so it can also be had
 * without a server.
 */
#include "tools/standin/standin_app_version.h"

#include <QJsonArray>

StandinAppVersion::StandinAppVersion(Offer offer) : m_offer(offer)
{
}

StandinAppVersion::Offer StandinAppVersion::offerFromEnvironment()
{
    // Trimming and lowering the case let " Forced " count as "forced".
    const QByteArray choice = qgetenv("ZORVEL_STANDIN_UPDATE").trimmed().toLower();
    if (choice == "none")
        return Offer::UpToDate;
    if (choice == "forced")
        return Offer::ForcedUpdate;
    // An unset variable or an unknown word ends here too.
    return Offer::OptionalUpdate;
}

QJsonObject StandinAppVersion::answer(Offer offer)
{
    if (offer == Offer::UpToDate) {
        // This body has a version and build of its own instead of latestVersion and latestBuild,
        // and carries no download fields.
        return {{QStringLiteral("success"), true},
                {QStringLiteral("has_update"), false},
                {QStringLiteral("latest_version"), QStringLiteral("2.2.6")},
                {QStringLiteral("latest_build"), 1}};
    }
    const bool forced = offer == Offer::ForcedUpdate;
    const QStringList changes{QStringLiteral("گزارش سود و زیان ماهانه با نمودار"),
                              QStringLiteral("جست‌وجوی سریع‌تر کالا با بارکد"),
                              QStringLiteral("یادآوری سررسید چک‌ها یک روز زودتر"),
                              QStringLiteral("رفع خطای چاپ فاکتور روی کاغذ ۸۰ میلی‌متری")};
    // One bullet line per change. A forced update adds a sentence after a blank line; without it,
    // trimmed() below removes the last line break.
    QString description;
    for (const QString& change : changes)
        description += QStringLiteral("• ") + change + u'\n';
    if (forced)
        description += QStringLiteral("\nاین نسخه یک مشکل امنیتی در ورود را برطرف می‌کند.");
    return {{QStringLiteral("success"), true},
            {QStringLiteral("has_update"), true},
            {QStringLiteral("latest_version"), latestVersion},
            {QStringLiteral("latest_build"), latestBuild},
            {QStringLiteral("force_update"), forced},
            {QStringLiteral("is_critical"), forced},
            {QStringLiteral("title"), QString(QStringLiteral("زورول ") + latestVersion)},
            {QStringLiteral("description"), description.trimmed()},
            {QStringLiteral("changes"), QJsonArray::fromStringList(changes)},
            {QStringLiteral("download_url"),
             QStringLiteral("https://download.zorvel.app/windows/zorvel-setup-%1.exe").arg(latestVersion)},
            {QStringLiteral("file_type"), QStringLiteral("exe")},
            {QStringLiteral("file_size_mb"), 48.6},
            {QStringLiteral("released_at"), QStringLiteral("2026-12-10T09:30:00Z")}};
}

void StandinAppVersion::install(StandinServer& server)
{
    // The handler captures this, so the module must live as long as the server can call the route.
    server.route("GET", QStringLiteral("/appversion/version"), [this](const StandinRequest& request) {
        // A request without a platform compares as an empty string and so gets the "no update"
        // answer.
        if (request.queryValue(QStringLiteral("platform")).value_or(QString()) != platform)
            return StandinReply::json(answer(Offer::UpToDate));
        return StandinReply::json(answer(m_offer));
    });
}
