#pragma once

class FeatureRegistry;

// The settings: the workspace's settings tab (the hub) and the page "/settings".
void registerSettingsFeature(FeatureRegistry& registry);
