#pragma once

#include "core/state/app_container.h"
#include "platform/fakes/fake_plugins.h"
#include "platform/plugin_registry.h"

#include <memory>

// A container over fake platform services, for tests of providers and screens.
struct TestApp {
    TestApp();
    ~TestApp();

    PluginRegistry registry;
    FakePlugins fakes;              // the fakes registered in `registry`
    std::unique_ptr<AppContainer> container;
};
