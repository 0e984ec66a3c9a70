#pragma once

class FeatureRegistry;

// Sales invoices: the data layer only (records, repository, the shared list
// state). It registers no page: every sales invoice screen lives in
// invoices/, which registers them.
void registerSalesFeature(FeatureRegistry& registry);
