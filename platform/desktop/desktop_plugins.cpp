#include "platform/desktop/desktop_plugins.h"

#include "platform/desktop/cups_printing.h"
#include "platform/camera/camera_barcode_scanner.h"
#include "platform/desktop/desktop_notifications.h"
#include "platform/desktop/dialog_file_saver.h"
#include "platform/desktop/ini_settings_store.h"
#include "platform/desktop/keychain_secure_storage.h"
#include "platform/desktop/desktop_url_launcher.h"
#include "platform/desktop/network_connectivity.h"
#include "platform/desktop/system_device_info.h"
#include "platform/plugin_registry.h"

#include <QDir>
#include <QStandardPaths>

QString userDataFolder(const VersionBlock& version)
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString folder = base + u'/' + version.companyName + u'/' + version.productName;
    QDir().mkpath(folder);
    return folder;
}

void registerDesktopPlugins(PluginRegistry& registry, const VersionBlock& version)
{
    const QString data = userDataFolder(version);
    registry.registerPlugin(QString::fromLatin1(PluginName::settingsStore),
                            new IniSettingsStore(data + QStringLiteral("/settings.ini")));
    registry.registerPlugin(QString::fromLatin1(PluginName::fileSaver), new DialogFileSaver);
    registry.registerPlugin(QString::fromLatin1(PluginName::deviceInfo), new SystemDeviceInfo(version));
    registry.registerPlugin(QString::fromLatin1(PluginName::secureStorage),
                            new KeychainSecureStorage(version.companyName + u'/' + version.productName));
    registry.registerPlugin(QString::fromLatin1(PluginName::connectivity), new NetworkConnectivity);
    registry.registerPlugin(QString::fromLatin1(PluginName::urlLauncher), new DesktopUrlLauncher);
    registry.registerPlugin(QString::fromLatin1(PluginName::printing), new CupsPrinting);
    registry.registerPlugin(QString::fromLatin1(PluginName::barcodeScanner), new CameraBarcodeScanner);
    registry.registerPlugin(QString::fromLatin1(PluginName::localNotifications),
                            new DesktopLocalNotifications(data + QStringLiteral("/reminders.json"),
                                                          new SystemNotificationClock,
                                                          new DBusNotificationPresenter));
}
