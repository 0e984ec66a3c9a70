/*
 * Builds one fake for each service in FakePlugins, puts them in the registry under the names the
 * application looks up, and returns the typed pointers. Code under test then reaches the fakes
 * through PluginRegistry::get(), while the test scripts and inspects the same objects through the
 * returned struct. The struct holds plain pointers, so it must not be used after the registry is
 * gone.
 */
#include "platform/fakes/fake_plugins.h"

#include "platform/fakes/fake_connectivity.h"
#include "platform/fakes/fake_device_info.h"
#include "platform/fakes/fake_file_saver.h"
#include "platform/fakes/fake_image_picker.h"
#include "platform/fakes/fake_local_notifications.h"
#include "platform/fakes/fake_printing.h"
#include "platform/fakes/fake_secure_storage.h"
#include "platform/fakes/fake_settings_store.h"
#include "platform/fakes/fake_url_launcher.h"
#include "platform/plugin_registry.h"

FakePlugins registerFakePlugins(PluginRegistry& registry)
{
    FakePlugins fakes;
    fakes.settings = new FakeSettingsStore;
    fakes.fileSaver = new FakeFileSaver;
    fakes.imagePicker = new FakeImagePicker;
    fakes.deviceInfo = new FakeDeviceInfo;
    fakes.secureStorage = new FakeSecureStorage;
    fakes.connectivity = new FakeConnectivity;
    fakes.urlLauncher = new FakeUrlLauncher;
    fakes.notifications = new FakeLocalNotifications;
    fakes.printing = new FakePrinting;
    // registerPlugin() makes the registry the parent, which is what frees the fakes. A second call
    // on the same registry schedules the earlier set for deletion, so pointers returned before it
    // must be dropped.
    registry.registerPlugin(QString::fromLatin1(PluginName::settingsStore), fakes.settings);
    registry.registerPlugin(QString::fromLatin1(PluginName::fileSaver), fakes.fileSaver);
    registry.registerPlugin(QString::fromLatin1(PluginName::imagePicker), fakes.imagePicker);
    registry.registerPlugin(QString::fromLatin1(PluginName::deviceInfo), fakes.deviceInfo);
    registry.registerPlugin(QString::fromLatin1(PluginName::secureStorage), fakes.secureStorage);
    registry.registerPlugin(QString::fromLatin1(PluginName::connectivity), fakes.connectivity);
    registry.registerPlugin(QString::fromLatin1(PluginName::urlLauncher), fakes.urlLauncher);
    registry.registerPlugin(QString::fromLatin1(PluginName::localNotifications), fakes.notifications);
    registry.registerPlugin(QString::fromLatin1(PluginName::printing), fakes.printing);
    return fakes;
}
