/*
 * Configures a BusyButton as a form's save button, which is disabled while busy; only the compact
 * style gets an idle icon and a label to show beside the ring.
 */
#include "resources/save_button.h"

#include "resources/engine_icons.h"
#include "resources/engine_texts.h"
#include "widgets/common/shortcut_keys.h"
#include "widgets/theme/theme.h"

SaveButton::SaveButton(Style style, QWidget* parent) : BusyButton(EngineTexts::save, Look::Tonal, parent)
{
    setMinimumHeight(42);
    setIconSize(QSize(20, 20));
    setDisabledWhileBusy(true);
    // The button the "save the open form" shortcut presses.
    setProperty(saveActionProperty, true);
    if (style == Style::Compact) {
        setIdleIcon(engineIcon(QStringLiteral("save"), Theme::colors().onPrimary));
        setBusyLabel(EngineTexts::save);
    }
}
