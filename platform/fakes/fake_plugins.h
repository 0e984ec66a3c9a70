/*
 * Gives a caller typed access to the fakes it has put into a registry, so it can set their answers
 * and read their records. The fakes are only declared here; code that uses a member must include
 * that fake's own header.
 */
#pragma once

class PluginRegistry;
class FakeSettingsStore;
class FakeFileSaver;
class FakeImagePicker;
class FakeDeviceInfo;
class FakeSecureStorage;
class FakeConnectivity;
class FakeUrlLauncher;
class FakeLocalNotifications;
class FakePrinting;

// The fakes registered by registerFakePlugins (owned by the registry).
struct FakePlugins {
    FakeSettingsStore* settings = nullptr;
    FakeFileSaver* fileSaver = nullptr;
    FakeImagePicker* imagePicker = nullptr;
    FakeDeviceInfo* deviceInfo = nullptr;
    FakeSecureStorage* secureStorage = nullptr;
    FakeConnectivity* connectivity = nullptr;
    FakeUrlLauncher* urlLauncher = nullptr;
    FakeLocalNotifications* notifications = nullptr;
    FakePrinting* printing = nullptr;
};

FakePlugins registerFakePlugins(PluginRegistry& registry);
