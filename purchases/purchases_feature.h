#pragma once

class FeatureRegistry;

// The purchase invoices: the workspace panel of its side-menu group.
void registerPurchasesFeature(FeatureRegistry& registry);
