#pragma once

class FeatureRegistry;

// Printing, settings kept on this computer and reminders: the reminder
// service's one-time set-up at start.
void registerPrintingFeature(FeatureRegistry& registry);
