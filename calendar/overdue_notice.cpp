#include "calendar/overdue_notice.h"

#include "calendar/calendar_events_client.h"
#include "core/state/app_container.h"

OverdueNotice::OverdueNotice(AppContainer& container, QWidget* parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("overdueNotice"));
    setWordWrap(true);
    setStyleSheet(QStringLiteral("color: #B71C1C; font-size: 11px;"));
    auto* overdue = &container.read(overdueEventsProvider);
    watch(overdue, this, [this, overdue] {
        const bool failed = overdue->state().hasError();
        setText(failed ? kOverdueFailedNotice : QString());
        setAccessibleName(text());
        setToolTip(failed ? overdue->state().errorMessage() : QString());
        setVisible(failed);
    });
}
