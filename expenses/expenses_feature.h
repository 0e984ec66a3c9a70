#pragma once

class FeatureRegistry;

// Expenses: the page "/expense" and the workspace panel "خرج ها".
void registerExpensesFeature(FeatureRegistry& registry);
