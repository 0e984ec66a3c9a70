#pragma once

class FeatureRegistry;

// Sales invoices. So far the data layer only (records, repository, the
// shared list state); the invoice pages and the workspace tab register here
// when they are built, and until then the shell shows its stand-in pages.
void registerSalesFeature(FeatureRegistry& registry);
