#include "widgets/common/main_menu_bar.h"

#include <QWidget>

namespace MainMenuBar {
namespace {
Factory& factory()
{
    static Factory maker;
    return maker;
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

} // namespace MainMenuBar
