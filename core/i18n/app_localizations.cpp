/*
 * Turns a JSON object of interface texts, read from the embedded Qt resources, into a hash and
 * answers look-ups from it. The locale is reduced to a short code that picks the file, and the
 * notifier holds the table in use, which widgets reach through the application container. Loading
 * throws on a missing or malformed file, whereas a look-up falls back to its key.
 */
#include "core/i18n/app_localizations.h"

#include "core/state/app_container.h"
#include "core/util/json_number.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <stdexcept>

AppLocalizations::AppLocalizations(QLocale locale, QHash<QString, QString> table)
    : m_locale(std::move(locale)), m_table(std::move(table))
{
}

QString AppLocalizations::languageCode(const QLocale& locale)
{
    switch (locale.language()) {
    case QLocale::Persian: return QStringLiteral("fa");
    case QLocale::Arabic: return QStringLiteral("ar");
    case QLocale::English: return QStringLiteral("en");
    // The name has the form language_COUNTRY, so German in Germany, "de_DE", gives "de".
    // isSupported() returns false for such a language.
    default: return locale.name().section(u'_', 0, 0);
    }
}

bool AppLocalizations::isSupported(const QLocale& locale)
{
    const auto language = locale.language();
    return language == QLocale::Persian || language == QLocale::Arabic || language == QLocale::English;
}

AppLocalizations AppLocalizations::loadTranslations(const QLocale& locale)
{
    const QString path = QStringLiteral(":/assets/languages/") + languageCode(locale) + QStringLiteral(".json");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("translation file missing: " + path.toStdString());
    return fromJson(locale, file.readAll());
}

const QStringList& AppLocalizations::screenKeys()
{
    static const QStringList keys{
        // registration, code and login screens
        "app_title", "app_subtitle", "register_subtitle", "phone_hint", "send_button", "login_link",
        "privacy_notice", "invalid_phone", "enter_verification_code", "confirm", "change_phone", "verify_success",
        "login_with_password_link", "login_title", "login_subtitle", "phone_label", "password_label",
        "password_hint", "login_button", "no_account", "register", "invalid_password",
        // business profile and profile screens
        "business_name", "job", "refer_code", "save", "skip", "min_length_3", "profile", "save_changes"};
    return keys;
}

AppLocalizations AppLocalizations::fromJson(const QLocale& locale, const QByteArray& json)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    // Valid JSON with an array at the top is refused too, since the table is indexed by member
    // names.
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        throw std::runtime_error("translation file is not a JSON object");
    QHash<QString, QString> table;
    const QJsonObject object = doc.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QJsonValue value = it.value();
        // Values that are not texts are converted rather than rejected: true becomes "true" and a
        // nested object becomes its compact JSON. A null leaves the text empty but is still
        // inserted, so translate() then returns empty text and not the key.
        QString text;
        if (value.isString())
            text = value.toString();
        else if (value.isBool())
            text = value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
        else if (value.isDouble())
            text = JsonNumber::text(value.toDouble());
        else if (!value.isNull())
            text = QString::fromUtf8(QJsonDocument(value.isArray() ? QJsonDocument(value.toArray())
                                                                   : QJsonDocument(value.toObject()))
                                         .toJson(QJsonDocument::Compact));
        table.insert(it.key(), text);
    }
    return AppLocalizations(locale, std::move(table));
}

QString AppLocalizations::translate(const QString& key) const
{
    return m_table.value(key, key);
}

void LocalizationsNotifier::setCurrent(AppLocalizations table)
{
    // The table is replaced before the signal, so a directly connected slot that calls current()
    // already reads the new texts.
    m_current = std::move(table);
    Q_EMIT changed();
}

const AppLocalizations& translationsOf(const QWidget*)
{
    // The widget plays no part, as one table serves the whole application. The reference leads to
    // the notifier's own member, whose contents change with the next setCurrent().
    return AppContainer::instance().read(localizationsProvider).current();
}
