/*
 * Sets up a busy button for signing out, with separately coloured icons for its normal and
 * disabled states; the owner handles the click and switches the busy state.
 */
#include "shell/profile/logout_button.h"

#include "shell/profile/profile_texts.h"
#include "widgets/common/glyphs.h"
#include "widgets/theme/theme.h"

LogoutButton::LogoutButton(QWidget* parent) : BusyButton(ProfileScreenTexts::logout, Look::Outlined, parent)
{
    setObjectName(QStringLiteral("logoutButton"));
    setIconSize(QSize(20, 20));
    const auto& c = Theme::colors();
    QIcon icon;
    icon.addPixmap(glyphPixmap(Glyph::Logout, 20, c.error), QIcon::Normal);
    icon.addPixmap(glyphPixmap(Glyph::Logout, 20, c.outline), QIcon::Disabled);
    setIdleIcon(icon);
    setBusyLabel(ProfileScreenTexts::loggingOut);
}
