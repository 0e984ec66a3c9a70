/*
 * Keeps a frameless dialog against the bottom edge of a window. The constructor makes the parent's
 * top-level window its own parent and filters that window's events; showEvent() places the sheet,
 * and a resize of the window places it again. The geometry comes from anchorWindow(), which may
 * lie further down when sheets are stacked, while the event filter watches the direct parent.
 */
#include "widgets/common/bottom_sheet.h"

#include "widgets/theme/theme.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScreen>

BottomSheet::BottomSheet(QWidget* parent, int maxWidth, qreal maxHeightShare)
    : QDialog(parent ? parent->window() : nullptr, Qt::Dialog | Qt::FramelessWindowHint),
      m_maxWidth(maxWidth), m_maxHeightShare(maxHeightShare)
{
    setModal(true);
    setObjectName(QStringLiteral("bottomSheet"));
    setAttribute(Qt::WA_StyledBackground);
    if (QWidget* window = parentWidget())
        window->installEventFilter(this);
}

QWidget* BottomSheet::anchorWindow(QWidget* parent)
{
    QWidget* window = parent;
    while (qobject_cast<BottomSheet*>(window) && window->parentWidget())
        window = window->parentWidget()->window();
    return window;
}

void BottomSheet::place()
{
    QWidget* window = anchorWindow(parentWidget());
    const QRect area = window ? QRect(window->mapToGlobal(QPoint(0, 0)), window->size())
                              : (screen() ? screen()->availableGeometry() : QRect(0, 0, 1024, 700));
    const int width = std::min(m_maxWidth, area.width());
    const int maxHeight = std::max(120, int(area.height() * m_maxHeightShare));
    setMinimumHeight(std::min(minimumHeight(), maxHeight));
    setMaximumHeight(maxHeight);
    setFixedWidth(width);
    const int wanted = std::max(sizeHint().height(), minimumHeight());
    // std::clamp needs a low bound no greater than the high one, hence the inner min: with a cap
    // of 120 both bounds become 120.
    const int height = std::clamp(wanted, std::min(160, maxHeight), maxHeight);
    resize(width, height);
    // QRect::bottom() is top + height - 1, so the added 1 makes the sheet's lower edge flush with
    // the window's.
    move(area.left() + (area.width() - width) / 2, area.bottom() + 1 - height);
}

void BottomSheet::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    place();
}

bool BottomSheet::eventFilter(QObject* watched, QEvent* event)
{
    // A click on the window beneath (outside the sheet) dismisses the sheet.
    if (watched == parentWidget() && isVisible() && event->type() == QEvent::MouseButtonPress)
        reject();
    else if (watched == parentWidget() && isVisible() && event->type() == QEvent::Resize)
        place();
    return QDialog::eventFilter(watched, event);
}
