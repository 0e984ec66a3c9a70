/*
 * Applies one interface language to the whole process: default locale, Qt's own translator, layout
 * direction and the application's text table. The requested code is first resolved to one of three
 * languages, and a repeat of the current one does nothing. The text table comes last, so screens
 * that redraw on its signal find the locale and direction already in place.
 */
#include "core/i18n/locale_controller.h"

#include "core/i18n/app_localizations.h"

#include <QDebug>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <exception>

namespace {
QLocale localeFor(const QString& code)
{
    if (code == QLatin1String("fa"))
        return QLocale(QLocale::Persian, QLocale::Iran);
    if (code == QLatin1String("ar"))
        return QLocale(QLocale::Arabic, QLocale::SaudiArabia);
    return QLocale(QLocale::English, QLocale::UnitedStates);
}
} // namespace

LocaleController::LocaleController(LocalizationsNotifier* localizations, QObject* parent)
    : QObject(parent), m_localizations(localizations)
{
}

LocaleController::~LocaleController()
{
    if (m_qtTranslator)
        QCoreApplication::removeTranslator(m_qtTranslator.get());
}

QString LocaleController::resolve(const std::optional<QString>& code)
{
    if (code && (*code == QLatin1String("fa") || *code == QLatin1String("ar") || *code == QLatin1String("en")))
        return *code;
    // The system language counts only when there is no code at all; an unknown code such as "de"
    // goes straight to "fa".
    if (!code) {
        const QLocale system = QLocale::system();
        if (AppLocalizations::isSupported(system))
            return AppLocalizations::languageCode(system);
    }
    return QStringLiteral("fa");
}

void LocaleController::apply(const std::optional<QString>& code)
{
    const QString language = resolve(code);
    if (language == m_current)
        return;
    m_current = language;
    const QLocale locale = localeFor(language);
    QLocale::setDefault(locale);

    if (m_qtTranslator) {
        QCoreApplication::removeTranslator(m_qtTranslator.get());
        m_qtTranslator.reset();
    }
    // Qt's built-in texts are already English, so no translator is needed.
    if (language != QLatin1String("en")) {
        auto translator = std::make_unique<QTranslator>();
        if (translator->load(QStringLiteral("qtbase_") + language, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            QCoreApplication::installTranslator(translator.get());
            m_qtTranslator = std::move(translator);
        }
    }
    QGuiApplication::setLayoutDirection(language == QLatin1String("en") ? Qt::LeftToRight : Qt::RightToLeft);

    if (m_localizations) {
        try {
            m_localizations->setCurrent(AppLocalizations::loadTranslations(locale));
        } catch (const std::exception& e) {
            qWarning() << "[LocaleController] apply failed:" << e.what();
            // With an empty table each look-up returns its key, and the signal still makes screens
            // drop the previous language's texts.
            m_localizations->setCurrent(AppLocalizations(locale, {}));
        }
    }
}
