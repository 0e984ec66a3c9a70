#pragma once

class PluginRegistry;
class FakeSettingsStore;
class FakeFileSaver;
class FakeDeviceInfo;

// The fakes registered by registerFakePlugins (owned by the registry).
struct FakePlugins {
    FakeSettingsStore* settings = nullptr;
    FakeFileSaver* fileSaver = nullptr;
    FakeDeviceInfo* deviceInfo = nullptr;
};

FakePlugins registerFakePlugins(PluginRegistry& registry);
