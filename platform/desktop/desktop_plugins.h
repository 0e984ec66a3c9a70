#pragma once

#include "platform/platform_export.h"
#include "platform/version_block.h"

class PluginRegistry;

// Registers the desktop implementation of every platform service, in a fixed
// order. The per-user data folder is named after the version block.
ZORVEL_PLATFORM_EXPORT void registerDesktopPlugins(PluginRegistry& registry, const VersionBlock& version);

// "<data>/<CompanyName>/<ProductName>", created when missing.
ZORVEL_PLATFORM_EXPORT QString userDataFolder(const VersionBlock& version);
