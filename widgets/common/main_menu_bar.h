#pragma once

#include <functional>

class QWidget;

// The main menu at the foot of full-screen pages (the shell's bottom bar).
// The engine and the features ask for one here and so need not know the
// shell: the shell installs the maker and the default navigation when the
// application starts. Without a maker a page shows no bar.
namespace MainMenuBar {

// Told the position of the item tapped among the items shown.
using TapCallback = std::function<void(int position)>;
using Factory = std::function<QWidget*(TapCallback onTap, QWidget* parent)>;

// What a tap on a page's bar does by default: open the item's page from `screen`.
using Navigation = std::function<void(QWidget* screen, int position)>;

// Replaces the maker (an empty one removes it).
void setFactory(Factory factory);
// A new bar under `parent` whose taps go to `onTap`, or null without a maker.
QWidget* make(TapCallback onTap, QWidget* parent);

// Replaces the default navigation (an empty one removes it).
void setNavigation(Navigation navigation);
// The default tap handler of `screen`'s bar: the installed navigation from
// `screen`, while `screen` exists; nothing without one.
TapCallback navigationFor(QWidget* screen);

} // namespace MainMenuBar
