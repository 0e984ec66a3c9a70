#pragma once

#include "core/state/provider.h"

#include <QString>

#include <functional>
#include <memory>

class QWidget;

// How barcode fields get their camera scan button. The feature that owns
// the scanner sets `make` at start-up to build its scan button;
// the button calls `onCode` once with each code it scans. Until one is set,
// barcode fields are plain text inputs.
struct BarcodeScanButtonFactory {
    std::function<QWidget*(QWidget* parent, std::function<void(const QString& code)> onCode)> make;
};

inline const Provider<BarcodeScanButtonFactory> barcodeScanButtonFactoryProvider{
    [](AppContainer&) { return std::make_shared<BarcodeScanButtonFactory>(); }};
