#pragma once

class FeatureRegistry;

// Customers, bank accounts and cash boxes: their pages, the account histories
// and the three workspace panels.
void registerMoneyFeature(FeatureRegistry& registry);
