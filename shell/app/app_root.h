#pragma once

#include "widgets/nav/route_table.h"

#include <QWidget>

class LocaleController;
class Navigator;
class SnackHost;

// The root of everything the user sees: the page stack (starting at "/"), the
// snack bars, and the interface language applied live to all of it.
// Said once, at the start after the settings file could not be read.
inline const QString kSettingsSetAsideText = QStringLiteral(
    "فایل تنظیمات خوانده نشد؛ برنامه با تنظیمات پیش‌فرض باز شد و فایل قبلی با نام settings.ini.bad کنار گذاشته شد.");

class AppRoot : public QWidget {
    Q_OBJECT
public:
    static constexpr char title[] = "ZorvelApp";
    static const QStringList& supportedLocales();   // "fa", "ar", "en"

    explicit AppRoot(QWidget* parent = nullptr);
    ~AppRoot() override;

    Navigator* navigator() const { return m_navigator; }
    SnackHost* snackHost() const { return m_snacks; }
    QString currentLanguage() const;

private:
    RouteTable m_routes;
    LocaleController* m_locale;
    Navigator* m_navigator;
    SnackHost* m_snacks;
};
