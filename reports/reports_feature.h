#pragma once

class FeatureRegistry;

// Reports: the page "/reports", the workspace panel "گزارشات" and the
// owner's dashboard panel "داشبورد".
void registerReportsFeature(FeatureRegistry& registry);
