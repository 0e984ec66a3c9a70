#pragma once

#include "platform/platform_export.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

// Names under which the host registers the platform services.
namespace PluginName {
inline constexpr char settingsStore[] = "settings_store";
inline constexpr char fileSaver[] = "file_saver";
inline constexpr char imagePicker[] = "image_picker";
inline constexpr char deviceInfo[] = "device_info";
inline constexpr char connectivity[] = "connectivity";
inline constexpr char secureStorage[] = "secure_storage";
inline constexpr char urlLauncher[] = "url_launcher";
inline constexpr char fileSelector[] = "file_selector";
inline constexpr char printing[] = "printing";
inline constexpr char share[] = "share";
inline constexpr char localNotifications[] = "local_notifications";
inline constexpr char barcodeScanner[] = "barcode_scanner";
} // namespace PluginName

// The plug-ins of one process, by name. The registry owns what is registered.
class ZORVEL_PLATFORM_EXPORT PluginRegistry : public QObject {
    Q_OBJECT
public:
    explicit PluginRegistry(QObject* parent = nullptr);

    // Takes ownership; a second registration under the same name replaces the first.
    void registerPlugin(const QString& name, QObject* plugin);
    QObject* plugin(const QString& name) const;

    template <typename T>
    T* get(const QString& name) const { return qobject_cast<T*>(plugin(name)); }

private:
    QHash<QString, QPointer<QObject>> m_plugins;
};
