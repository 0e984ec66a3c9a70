#pragma once

class AppContainer;

// After a sale is saved (or may have been): the customers' balances and the
// products' stock are fetched again wherever they are shown.
void refreshAfterSale(AppContainer& container);
