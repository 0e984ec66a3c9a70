/*
 * Keeps two process-wide callbacks, a bar maker and a tap handler, and calls whichever is
 * installed at that moment.
 */
#include "widgets/common/main_menu_bar.h"

#include <QPointer>
#include <QWidget>

namespace MainMenuBar {
namespace {
Factory& factory()
{
    static Factory maker;
    return maker;
}
Navigation& navigation()
{
    static Navigation navigate;
    return navigate;
}
} // namespace

void setFactory(Factory maker)
{
    factory() = std::move(maker);
}

QWidget* make(TapCallback onTap, QWidget* parent)
{
    const Factory& maker = factory();
    return maker ? maker(std::move(onTap), parent) : nullptr;
}

void setNavigation(Navigation navigate)
{
    navigation() = std::move(navigate);
}

TapCallback navigationFor(QWidget* screen)
{
    // The guarded pointer makes a tap after the screen's deletion do nothing; navigation installed
    // later still applies.
    return [screen = QPointer<QWidget>(screen)](int position) {
        if (screen && navigation())
            navigation()(screen, position);
    };
}

} // namespace MainMenuBar
