#pragma once

class FeatureRegistry;

// Cheques: the page "/checkbank" and the workspace panel "چک ها".
void registerChequesFeature(FeatureRegistry& registry);
