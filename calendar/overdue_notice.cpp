/*
 * Shows a fixed line while the overdue state holds an error and is hidden otherwise. One callback
 * sets text, accessible name, tooltip and visibility from that state, so they change together.
 */
#include "calendar/overdue_notice.h"

#include "calendar/calendar_events_client.h"
#include "core/state/app_container.h"
#include "widgets/theme/theme.h"

OverdueNotice::OverdueNotice(AppContainer& container, QWidget* parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("overdueNotice"));
    setWordWrap(true);
    Theme::setLook(this, QStringLiteral("alertNote"));
    auto* overdue = &container.read(overdueEventsProvider);
    watch(overdue, this, [this, overdue] {
        const bool failed = overdue->state().hasError();
        setText(failed ? kOverdueFailedNotice : QString());
        setAccessibleName(text());
        setToolTip(failed ? overdue->state().errorMessage() : QString());
        setVisible(failed);
    });
}
