#pragma once

#include "core/state/notifier.h"
#include "core/state/provider.h"

#include <QHash>
#include <QLocale>
#include <QString>

class QWidget;

// The translation table of one interface language, read from
// assets/languages/<code>.json (one flat object of key to text).
class AppLocalizations {
public:
    // Throws std::runtime_error when the file is missing, unreadable, not JSON or not an object.
    static AppLocalizations loadTranslations(const QLocale& locale);
    // The table of one file's contents; throws std::runtime_error when it is not a JSON object.
    static AppLocalizations fromJson(const QLocale& locale, const QByteArray& json);
    // Every key the sign-in and profile screens read.
    static const QStringList& screenKeys();
    // Languages with a table: "fa", "ar" and "en", whatever the country.
    static bool isSupported(const QLocale& locale);
    static QString languageCode(const QLocale& locale);

    AppLocalizations() = default;
    AppLocalizations(QLocale locale, QHash<QString, QString> table);

    const QLocale& locale() const { return m_locale; }
    // The table's text for the key, else the key itself.
    QString translate(const QString& key) const;
    QString translate(const char* key) const { return translate(QString::fromUtf8(key)); }

private:
    QLocale m_locale;
    QHash<QString, QString> m_table;
};

// The table of the current interface language; screens re-render on `changed`.
class LocalizationsNotifier : public Notifier {
    Q_OBJECT
public:
    using Notifier::Notifier;
    const AppLocalizations& current() const { return m_current; }
    void setCurrent(AppLocalizations table);

private:
    AppLocalizations m_current;
};

inline const Provider<LocalizationsNotifier> localizationsProvider{
    [](AppContainer&) { return makeShared<LocalizationsNotifier>(); }};

// The table that the screens of the current interface language read.
const AppLocalizations& translationsOf(const QWidget* screen);
