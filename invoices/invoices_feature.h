#pragma once

class FeatureRegistry;

// Every sales invoice screen. So far the workspace tab "فاکتورها" (the list
// with its payment dialog); its view and editor actions open a card that says
// they are not ready yet.
void registerInvoicesFeature(FeatureRegistry& registry);
