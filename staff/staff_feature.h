#pragma once

class FeatureRegistry;

// Staff: the page "/staff" and the workspace tab "کارمندان".
void registerStaffFeature(FeatureRegistry& registry);
