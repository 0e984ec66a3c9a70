#pragma once

class FeatureRegistry;

// Registers every feature of the application with the shell: one line a
// feature. Called once, before the application starts.
void registerFeatures(FeatureRegistry& registry);
