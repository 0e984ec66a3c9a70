/*
 * Draws one day as a scrollable column of hours with appointment blocks, and turns clicks and keys
 * into requests to open an appointment or book a slot. TimelineCanvas derives the hour range, the
 * blocks and the present-time line from the list it is given; painting, hit testing and the
 * keyboard all read that shared state, so it must be rebuilt together. DayTimeline puts the canvas
 * in a scroll area, chooses the opening position, keeps the keyboard cursor in view and passes the
 * canvas's signals on.
 */
#include "appointments/day_timeline.h"

#include "appointments/appointments_texts.h"
#include "appointments/timeline_block_paint.h"
#include "core/util/date_format.h"
#include "core/util/digits.h"

#include <QAccessible>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace G = TimelineGeometry;
namespace T = AppointmentTexts;

namespace {

const QColor kHourLine(0xE0, 0xE0, 0xE0);
const QColor kLabel(0x75, 0x75, 0x75);
const QColor kTitle(0, 0, 0, 222);     // black at 87 %
const QColor kSubtitle(0x42, 0x42, 0x42);
const QColor kNow(0xE5, 0x39, 0x35);

// Sizes are in pixels because the blocks and rows they must fit are laid out in pixels too; a
// point size would vary with the screen's resolution.
QFont sizedFont(const QFont& base, int pixelSize, bool bold)
{
    QFont font = base;
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

} // namespace

TimelineCanvas::TimelineCanvas(QDate day, QWidget* parent)
    : QWidget(parent)
    , m_day(day)
    , m_now([] { return QDateTime::currentDateTime(); })
{
    setObjectName(QStringLiteral("dayTimelineCanvas"));
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, move events arrive only while a button is held, and mouseMoveEvent could
    // not change the pointer on hover.
    setMouseTracking(true);
    // Qt no longer clears the background before painting, so paintEvent has to fill the exposed
    // area itself or old pixels would remain.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleName(T::timelineName);
    setAccessibleDescription(T::timelineHelp);
    setMinimumHeight(static_cast<int>(std::ceil(timelineContentHeight(m_range))));
}

// The function must be callable, since it is called at once and again in setAppointments. The
// line's height is stored here, so a repaint alone does not move it.
void TimelineCanvas::setClock(std::function<QDateTime()> now)
{
    m_now = std::move(now);
    m_nowY = nowLineY(m_day, m_range, m_now());
    update();
}

void TimelineCanvas::setAppointments(const QList<AppointmentRecord>& appointments)
{
    // Read before the range changes: a slot number counts from the range's first hour, so the same
    // number would mean another time afterwards.
    const QDateTime cursorTime = slotStart(m_day, m_range, m_cursor);
    m_appointments = appointments;
    // The range comes first, because the blocks and the present-time line are both measured from
    // it.
    m_range = visibleHourRange(m_day, m_appointments);
    m_blocks = layoutTimelineBlocks(m_day, m_appointments, m_range);
    m_nowY = nowLineY(m_day, m_range, m_now());
    // The cursor keeps its time when the range grows or shrinks.
    const int minutes = cursorTime.date() == m_day ? cursorTime.time().msecsSinceStartOfDay() / 60000 : 24 * 60;
    // With 30-minute slots, a cursor at 10:00 in a range from 9 is slot 2; if the range now starts
    // at 7, (600 - 420) / 30 gives slot 6, still 10:00. A start outside this day counts as 1440
    // minutes, not as midnight's 0. The clamp needs at least one slot.
    m_cursor = std::clamp((minutes - m_range.first * 60) / G::slotMinutes, 0, slotCount(m_range) - 1);
    // The scroll area resizes the canvas to its viewport, and this minimum is what makes it scroll
    // instead of squeezing the hours together.
    setMinimumHeight(static_cast<int>(std::ceil(timelineContentHeight(m_range))));
    updateGeometry();
    update();
}

QSize TimelineCanvas::sizeHint() const
{
    return {360, static_cast<int>(std::ceil(timelineContentHeight(m_range)))};
}

// Out-of-range slots are pulled to the nearest end, so callers may pass m_cursor - 1 at slot 0. An
// unchanged slot returns early, without a repaint or a signal.
void TimelineCanvas::setCursorSlot(int slot)
{
    slot = std::clamp(slot, 0, slotCount(m_range) - 1);
    if (slot == m_cursor)
        return;
    m_cursor = slot;
    update();
    describeCursor();
    Q_EMIT cursorMoved(slot);
}

// Turns a distance from the reading start into a left edge. At width 400, offset 50 and extent 100
// give 50 left to right, and 400 - 50 - 100 = 250 right to left.
double TimelineCanvas::xFromStart(double offset, double extent) const
{
    return layoutDirection() == Qt::RightToLeft ? width() - offset - extent : offset;
}

// Shared by painting and blockAt, so a click hits what is drawn. The horizontal part uses the
// present width, so resizing needs no new layout.
QRectF TimelineCanvas::blockRect(const TimelineBlock& block) const
{
    const BlockSpan span = blockSpan(block, width());
    return {xFromStart(span.offset, span.extent), block.top, span.extent, block.height};
}

int TimelineCanvas::blockAt(QPointF point) const
{
    // The last drawn lies on top.
    for (auto it = m_blocks.crbegin(); it != m_blocks.crend(); ++it)
        if (blockRect(*it).contains(point))
            return it->index;
    return -1;
}

// Finds the topmost block that overlaps the cursor's slot at any width. Touching edges do not
// count: for a slot from 100 to 130, a block from 70 to 100 leaves it free, while one ending at
// 101 takes it.
int TimelineCanvas::appointmentAtCursor() const
{
    const double from = timelineY(m_cursor * G::slotMinutes);
    const double to = timelineY((m_cursor + 1) * G::slotMinutes);
    for (auto it = m_blocks.crbegin(); it != m_blocks.crend(); ++it)
        if (it->top < to && it->top + it->height > from)
            return it->index;
    return -1;
}

// Wider than a click: a block covering part of the slot is opened, whereas a click beside that
// block in the same slot asks for a booking.
void TimelineCanvas::activateCursor()
{
    const int index = appointmentAtCursor();
    if (index >= 0)
        Q_EMIT appointmentActivated(m_appointments[index]);
    else
        Q_EMIT createRequested(slotStart(m_day, m_range, m_cursor));
}

// The slots are painted, not widgets, so the current one is put into the canvas's own accessible
// name, with the service title if it is taken.
void TimelineCanvas::describeCursor()
{
    const QString clock = formatClock(slotStart(m_day, m_range, m_cursor));
    const int index = appointmentAtCursor();
    const QString text = index < 0 ? T::freeSlot.arg(clock) : T::takenSlot.arg(clock, m_appointments[index].serviceTitle);
    setAccessibleName(T::timelineName + QStringLiteral(": ") + text);
    if (hasFocus()) {
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

// Later layers cover earlier ones: hour lines, then the cursor, the blocks, and last the
// present-time line, which stays visible across a block.
void TimelineCanvas::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(event->rect(), Qt::white);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const double w = width();

    // Hour rows.
    const QFont labelFont = sizedFont(font(), 12, false);
    painter.setFont(labelFont);
    // The last hour is included so that the range gets its closing line: 8 to 20 draws 13 lines.
    for (int hour = m_range.first; hour <= m_range.last; ++hour) {
        const double y = (hour - m_range.first) * G::hourHeight + G::topInset;
        // A label reaches 8 pixels above and below its line, so a line just outside the exposed
        // area may still have a label to redraw.
        if (y + 10 < event->rect().top() || y - 10 > event->rect().bottom())
            continue;
        painter.setPen(QPen(kHourLine, 1));
        // With a label column of 50 and a width of 400, the line runs from 50 to 400 left to
        // right, and from 0 to 350 right to left.
        painter.drawLine(QPointF(xFromStart(G::labelColumn, w - G::labelColumn), y),
                         QPointF(xFromStart(G::labelColumn, w - G::labelColumn) + w - G::labelColumn, y));
        painter.setPen(kLabel);
        painter.drawText(QRectF(xFromStart(0, G::labelColumn), y - 8, G::labelColumn, 16), Qt::AlignCenter,
                         persianDigits(twoDigits(hour) + QStringLiteral(":00")));
    }

    // The slot cursor, shown while the timeline has the keyboard.
    if (hasFocus()) {
        const double top = timelineY(m_cursor * G::slotMinutes);
        const QRectF slot(xFromStart(G::labelColumn, w - G::labelColumn), top, w - G::labelColumn,
                          G::hourHeight * G::slotMinutes / 60.0);
        painter.fillRect(slot, QColor(0x00, 0x6B, 0x57, 28));
        painter.setPen(QPen(QColor(0x00, 0x6B, 0x57), 1.5));
        // The inset is half the pen's width, which keeps the outline inside the slot.
        painter.drawRect(slot.adjusted(0.75, 0.75, -0.75, -0.75));
    }

    // Blocks.
    const QFont titleFont = sizedFont(font(), 13, true);
    QFont struckFont = titleFont;
    struckFont.setStrikeOut(true);
    const QFont subFont = sizedFont(font(), 12, false);
    // Strike-out does not change letter widths, so titleMetrics also serves struckFont.
    const QFontMetricsF titleMetrics(titleFont);
    const QFontMetricsF subMetrics(subFont);
    const Qt::Alignment startAlign = Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft);
    for (const TimelineBlock& block : m_blocks) {
        const QRectF rect = blockRect(block);
        if (!rect.intersects(event->rect()) || rect.width() <= 0)
            continue;
        // block.index points into m_appointments, so the blocks must come from the list now held.
        const AppointmentRecord& appointment = m_appointments[block.index];
        const bool inactive = isInactiveStatus(appointment);
        const QColor color = appointmentStatusColor(appointment.status);
        // Saving and restoring confines the opacity to this block; otherwise an inactive one would
        // fade what is drawn after it.
        painter.save();
        painter.setOpacity(inactive ? 0.6 : 1.0);
        QColor tint = color;
        tint.setAlphaF(0.14f);
        // The bar along the start edge follows the block's rounded corners.
        const QRect pixels(QPoint(qRound(rect.left()), qRound(rect.top())),
                           QPoint(qRound(rect.right()) - 1, qRound(rect.bottom()) - 1));
        // The corners of a QRect are both inclusive, hence the - 1 above: edges at 10 and 50 give
        // pixels 10 to 49. Rounding edges instead of sizes lets blocks that share an edge meet
        // without a gap.
        paintTimelineBlockBody(painter, pixels, 10, tint, color, 4, rtl);
        const QRectF text = rect.adjusted(8, 4, -8, -4);
        const QString clock = persianDigits(formatClock(appointment.startAt));
        if (block.twoLines) {
            QString second = clock + T::until + persianDigits(formatClock(appointment.endAt));
            // A missing name and an empty one are treated alike, so no separator is left hanging
            // at the end.
            if (appointment.customerName && !appointment.customerName->isEmpty())
                second += T::dot + *appointment.customerName;
            const double lines = titleMetrics.height() + subMetrics.height();
            // Centres the two lines: 34 pixels of text in a box of 40 start 3 pixels down. Text
            // taller than the box starts at its top, so the title is not pushed out above.
            const double top = text.top() + std::max((text.height() - lines) / 2, 0.0);
            painter.setFont(inactive ? struckFont : titleFont);
            painter.setPen(kTitle);
            painter.drawText(QRectF(text.left(), top, text.width(), titleMetrics.height()), startAlign,
                             titleMetrics.elidedText(appointment.serviceTitle, Qt::ElideRight, text.width()));
            painter.setFont(subFont);
            painter.setPen(kSubtitle);
            painter.drawText(QRectF(text.left(), top + titleMetrics.height(), text.width(), subMetrics.height()),
                             startAlign, subMetrics.elidedText(second, Qt::ElideRight, text.width()));
        } else {
            painter.setFont(inactive ? struckFont : titleFont);
            painter.setPen(kTitle);
            painter.drawText(text, startAlign,
                             titleMetrics.elidedText(appointment.serviceTitle + T::dot + clock, Qt::ElideRight,
                                                     text.width()));
        }
        painter.restore();
    }

    // The present time, on today.
    if (m_nowY) {
        painter.setPen(QPen(kNow, 1.5));
        const double start = xFromStart(G::nowLineStart, w - G::nowLineStart);
        painter.drawLine(QPointF(start, *m_nowY), QPointF(start + w - G::nowLineStart, *m_nowY));
        painter.setPen(Qt::NoPen);
        painter.setBrush(kNow);
        // A centre is a point without an extent, so it is mirrored directly: at width 400 and a
        // start of 50 it lies at 350, the reading start of the line.
        const double dotCentre = rtl ? w - G::nowLineStart : G::nowLineStart;
        painter.drawEllipse(QPointF(dotCentre, *m_nowY), 4, 4);
    }
}

void TimelineCanvas::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QPointF point = event->position();
    if (const std::optional<int> slot = slotAtY(point.y(), m_range)) {
        // Set directly, not through setCursorSlot, so cursorMoved is not emitted and the view does
        // not scroll under the pointer. It happens before the block test, so the keyboard
        // continues from the clicked slot in either case.
        m_cursor = *slot;
        update();
    }
    const int index = blockAt(point);
    if (index >= 0) {
        Q_EMIT appointmentActivated(m_appointments[index]);
        return;
    }
    // Only the height matters here, so a press on the hour labels also asks for a booking; a press
    // outside the hours does nothing.
    if (const std::optional<int> slot = slotAtY(point.y(), m_range))
        Q_EMIT createRequested(slotStart(m_day, m_range, *slot));
}

void TimelineCanvas::mouseMoveEvent(QMouseEvent* event)
{
    const bool over = blockAt(event->position()) >= 0 || slotAtY(event->position().y(), m_range).has_value();
    setCursor(over ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TimelineCanvas::keyPressEvent(QKeyEvent* event)
{
    // Page Up and Page Down move by one hour: with 30-minute slots that is 60 / 30 = 2 slots.
    const int perHour = 60 / G::slotMinutes;
    switch (event->key()) {
    case Qt::Key_Up:
        setCursorSlot(m_cursor - 1);
        break;
    case Qt::Key_Down:
        setCursorSlot(m_cursor + 1);
        break;
    case Qt::Key_PageUp:
        setCursorSlot(m_cursor - perHour);
        break;
    case Qt::Key_PageDown:
        setCursorSlot(m_cursor + perHour);
        break;
    case Qt::Key_Home:
        setCursorSlot(0);
        break;
    case Qt::Key_End:
        setCursorSlot(slotCount(m_range) - 1);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        activateCursor();
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    // Accepted even when the cursor is already at an end, so the key does not travel on to the
    // parent; other keys return earlier and go to the base class.
    event->accept();
}

void TimelineCanvas::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    describeCursor();
    update();
}

// The cursor is painted only with focus, so losing it needs a repaint.
void TimelineCanvas::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}

DayTimeline::DayTimeline(QDate day, const QList<AppointmentRecord>& appointments, QWidget* parent,
                         std::function<QDateTime()> now)
    : QScrollArea(parent)
    , m_canvas(new TimelineCanvas(day))
{
    setObjectName(QStringLiteral("dayTimeline"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::NoFocus);
    // An empty function must not replace the canvas's default clock, because the canvas calls its
    // clock without checking it.
    if (now)
        m_canvas->setClock(now);
    m_canvas->setAppointments(appointments);
    setWidget(m_canvas);
    // The area itself takes no focus; asking it for focus hands the keyboard to the canvas.
    setFocusProxy(m_canvas);

    // As a child of the viewport, not of the canvas, the hint stays in place while the hours
    // scroll.
    m_hint = new QLabel(viewport());
    m_hint->setObjectName(QStringLiteral("dayTimelineHint"));
    m_hint->setAlignment(Qt::AlignCenter);
    m_hint->setWordWrap(true);
    // Lets presses through to the slot beneath the hint.
    m_hint->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_hint->setStyleSheet(QStringLiteral("color: #757575; background: transparent;"));
    m_hint->hide();

    // The opening position follows what was at hand when the day was chosen.
    const QDateTime moment = now ? now() : QDateTime::currentDateTime();
    const double offset = initialScrollOffset(day, appointments, m_canvas->hourRange(), moment);
    // Start the cursor at the first slot in view.
    m_canvas->setCursorSlot(std::max(slotAtY(offset + G::topInset + 1, m_canvas->hourRange()).value_or(0), 0));
    m_initialOffset = static_cast<int>(std::lround(offset));
    verticalScrollBar()->setValue(m_initialOffset);
    // The scroll range is known only once the area is laid out.
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, [this](int, int max) {
        // A scroll bar cuts a value to its present maximum, so an offset of 480 is lost while the
        // maximum is 0. It is applied once, when the maximum reaches it; later range changes leave
        // the user's position alone.
        if (!m_initialPlaced && max >= m_initialOffset) {
            verticalScrollBar()->setValue(m_initialOffset);
            m_initialPlaced = true;
        }
    });

    connect(m_canvas, &TimelineCanvas::createRequested, this, &DayTimeline::createRequested);
    connect(m_canvas, &TimelineCanvas::appointmentActivated, this, &DayTimeline::appointmentActivated);
    // Connected after the opening cursor is set, so that first move does not scroll away from the
    // opening offset.
    connect(m_canvas, &TimelineCanvas::cursorMoved, this, [this](int slot) {
        const int top = static_cast<int>(timelineY(slot * G::slotMinutes));
        // Keeps some space around the slot's upper part: with an hour height of 64, the point lies
        // 8 below the slot's top and the margin is 16, so top - 8 to top + 24 comes into view.
        ensureVisible(0, top + static_cast<int>(G::hourHeight / 8), 0, static_cast<int>(G::hourHeight / 4));
    });
}

// Does not apply the opening offset again, so fresh data does not send the user back to the
// starting hour.
void DayTimeline::setAppointments(const QList<AppointmentRecord>& appointments)
{
    m_canvas->setAppointments(appointments);
}

// An empty text hides the hint. Placing comes after the text is set, because the wrapped height
// depends on it.
void DayTimeline::setHint(const QString& text)
{
    m_hint->setText(text);
    m_hint->setVisible(!text.isEmpty());
    placeHint();
}

void DayTimeline::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    placeHint();
}

void DayTimeline::placeHint()
{
    const int margin = 24;
    const int width = std::max(viewport()->width() - 2 * margin, 0);
    // The label's wrapped height follows from its width: a viewport of 400 leaves 352. If no
    // height is reported, 24 is used.
    m_hint->setGeometry(margin, 16, width, m_hint->heightForWidth(width) > 0 ? m_hint->heightForWidth(width) : 24);
    // The canvas is a sibling in the viewport and would otherwise be able to cover the hint.
    m_hint->raise();
}
