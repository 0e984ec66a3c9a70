#pragma once

class FeatureRegistry;

// Products, brands and categories: their pages and the products panel.
void registerProductsFeature(FeatureRegistry& registry);
