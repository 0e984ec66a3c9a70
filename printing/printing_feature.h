#pragma once

class FeatureRegistry;

// Printed documents, store information and the receipt printer. They add no
// page of their own: the screens that print call them.
void registerPrintingFeature(FeatureRegistry& registry);
