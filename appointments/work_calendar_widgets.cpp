/*
 * Draws the work calendar and turns clicks into signals or dialog results. The month grid and the
 * day panel are filled through their show() methods, and the filter through setHidden(); they
 * report a chosen day, event or kind by signal and leave it to their owner to load data and call
 * them again. The two sheets build their content once in the constructor and keep the user's
 * choice in a member, to be read after the dialog closes. Tiles and day cells paint themselves,
 * taking their colour from the event's kind.
 */
#include "appointments/work_calendar_widgets.h"

#include "appointments/work_calendar_texts.h"
#include "calendar/reminder_kinds.h"
#include "core/util/digits.h"
#include "widgets/common/icon_button.h"
#include "widgets/theme/theme.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QColor kindColour(const QString& type)
{
    // fromRgba keeps the alpha stored in the value; constructing a QColor straight from a QRgb
    // would make it opaque.
    return QColor::fromRgba(reminderKindOf(type).colour);
}

// `rect` placed in `outer` for the widget's direction (rects are laid out left to right).
QRect tileVisualRect(const QWidget* w, const QRect& rect)
{
    // Mirrors within the whole widget. In a tile 320 wide, a badge at x 12 with width 30 stays
    // there left to right and moves to x 278 right to left, again 12 pixels from the starting
    // edge.
    return QStyle::visualRect(w->layoutDirection(), w->rect(), rect);
}

// Changes a copy of the label's own font, so family and size stay as they were. The parent owns
// the label.
QLabel* calendarBoldLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

} // namespace

// ---------------------------------------------------------------- tile

CalendarEventTile::CalendarEventTile(const CalendarEvent& event, bool withDate, QWidget* parent)
    : QAbstractButton(parent), m_event(event), m_subtitle(eventSubtitle(event, withDate)),
      m_status(calendarStatusLabel(event))
{
    // The subtitle and status were worked out once in the initialisers, so a tile stays tied to
    // its event; a changed event needs a new tile.
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The tile paints its words itself and sets no button text, so a screen reader depends on this
    // name. Empty parts are left out to avoid a dangling separator.
    QStringList spoken{reminderKindOf(event.type).label, event.title};
    if (!m_subtitle.isEmpty())
        spoken.append(m_subtitle);
    if (!m_status.isEmpty())
        spoken.append(m_status);
    setAccessibleName(spoken.join(WorkCalendarTexts::separator));
    // Painting may cut the title to fit; the tooltip still gives it in full.
    setToolTip(event.title);
}

QSize CalendarEventTile::sizeHint() const
{
    const QFontMetrics fm(font());
    // The vertical policy is Fixed, so this height is what the layout uses. With a font 20 pixels
    // high it is 44 for a title alone and 64 with a subtitle. The width is just a preference.
    return {320, 16 + fm.height() * (m_subtitle.isEmpty() ? 1 : 2) + 8};
}

// Positions are computed as if the layout ran left to right, and tileVisualRect mirrors each
// rectangle just before drawing. Code added here has to do the same or it lands on the wrong side
// in a right-to-left page.
void CalendarEventTile::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_event.done)
        p.setOpacity(0.55);
    const QColor colour = kindColour(m_event.type);
    // Two pixels are left free above and below, so stacked tiles show a gap even beyond the
    // layout's spacing.
    const QRect r = rect().adjusted(0, 2, 0, -2);
    QPainterPath card;
    card.addRoundedRect(r, 10, 10);
    p.fillPath(card, Theme::withAlpha(colour, 26));
    // No brush has been set yet, so drawPath strokes the outline without painting over the card's
    // tint. This has to stay before the badge sets its brush.
    if (hasFocus()) {
        p.setPen(QPen(Theme::colors().primary, 1.5));
        p.drawPath(card);
    }
    p.fillRect(tileVisualRect(this, QRect(r.left(), r.top() + 6, 4, r.height() - 12)), colour);

    const int badge = 30;
    const QRect badgeRect = tileVisualRect(this, QRect(r.left() + 12, r.center().y() - badge / 2, badge, badge));
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(badgeRect);
    p.setPen(Qt::white);
    QFont glyph = font();
    glyph.setBold(true);
    p.setFont(glyph);
    p.drawText(badgeRect, Qt::AlignCenter, reminderKindOf(m_event.type).label.left(1));

    // The status pill at the end.
    int textRight = r.right() - 10;
    // The pill is measured before the title because it decides where the text must stop. On a tile
    // 320 wide, a pill of 60 starts at x 251 and the text ends at 243, leaving 8 pixels between
    // them; without a status the text runs almost to the edge.
    if (!m_status.isEmpty()) {
        QFont small = font();
        small.setPointSizeF(small.pointSizeF() * 0.85);
        const QFontMetrics fm(small);
        const int w = fm.horizontalAdvance(m_status) + 16;
        const QRect pill = tileVisualRect(this, QRect(r.right() - 8 - w, r.center().y() - fm.height() / 2 - 3, w,
                                              fm.height() + 6));
        p.setPen(Qt::NoPen);
        p.setBrush(Theme::withAlpha(colour, 40));
        p.drawRoundedRect(pill, 8, 8);
        p.setPen(colour.darker(130));
        p.setFont(small);
        p.drawText(pill, Qt::AlignCenter, m_status);
        textRight = r.right() - 16 - w;
    }

    const int textLeft = r.left() + 12 + badge + 10;
    QFont titleFont = font();
    titleFont.setBold(true);
    titleFont.setStrikeOut(m_event.done);
    const QFontMetrics tm(titleFont);
    // The floor of 20 keeps the width positive when a narrow tile or a long status leaves no room,
    // so the elided text still has a usable rectangle.
    const int width = std::max(20, textRight - textLeft);
    // A lone title is centred on the card; with a subtitle it moves up to make room for the second
    // line, which is placed relative to this same value.
    const int top = m_subtitle.isEmpty() ? r.center().y() - tm.height() / 2 : r.top() + 7;
    p.setFont(titleFont);
    p.setPen(Theme::colors().onSurface);
    const Qt::Alignment align = Qt::AlignVCenter | Qt::AlignLeading | Qt::AlignAbsolute;
    const Qt::Alignment start = layoutDirection() == Qt::RightToLeft ? (Qt::AlignRight | Qt::AlignVCenter) : align;
    p.drawText(tileVisualRect(this, QRect(textLeft, top, width, tm.height())), int(start),
               tm.elidedText(m_event.title, Qt::ElideRight, width));
    if (!m_subtitle.isEmpty()) {
        QFont small = font();
        small.setPointSizeF(small.pointSizeF() * 0.9);
        const QFontMetrics sm(small);
        p.setFont(small);
        p.setPen(Theme::colors().outline);
        p.drawText(tileVisualRect(this, QRect(textLeft, top + tm.height() + 2, width, sm.height())), int(start),
                   sm.elidedText(m_subtitle, Qt::ElideRight, width));
    }
}

// ---------------------------------------------------------------- day cell

MonthDayCell::MonthDayCell(QWidget* parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumSize(36, 40);
}

// Refills an existing cell for another day. Each derived value is overwritten, so nothing of the
// previous month remains when the grid reuses the widget.
void MonthDayCell::setCell(const MonthCell& cell, const QList<CalendarEvent>& events)
{
    m_cell = cell;
    m_dots = dotKinds(events);
    const int open = openCount(events);
    // A single open event gets no number, since its dot already tells as much: 1 becomes 0, while
    // 3 stays 3. Zero means that the corner is left empty.
    m_open = open > 1 ? open : 0;
    m_hasEvents = !events.isEmpty();
    // Day 0 or less marks a blank place before or after the month. It is disabled and taken out of
    // the tab order, so it can be neither clicked nor focused.
    setEnabled(cell.day > 0);
    setFocusPolicy(cell.day > 0 ? Qt::StrongFocus : Qt::NoFocus);
    setText(cell.day > 0 ? persianDigits(QString::number(cell.day)) : QString());
    QString spoken = cell.day > 0 ? dayTitle(cell.date) : QString();
    // Speaks the size of the whole list, while the corner number comes from openCount, so the two
    // can differ.
    if (!events.isEmpty())
        spoken += WorkCalendarTexts::separator + persianDigits(QString::number(events.size())) + QStringLiteral(" کار");
    setAccessibleName(spoken);
    // The base class knows nothing of the dots, the selection or the corner number, so a change in
    // them alone would not trigger a repaint.
    update();
}

void MonthDayCell::paintEvent(QPaintEvent*)
{
    if (m_cell.day <= 0)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const auto& colors = Theme::colors();
    const QRectF r = QRectF(rect()).adjusted(2, 2, -2, -2);
    QColor background = m_hasEvents ? QColor(0xE4, 0xE7, 0xE6) : QColor(0xF3, 0xF5, 0xF4);
    if (m_cell.selected)
        background = colors.primary;
    p.setPen(Qt::NoPen);
    p.setBrush(background);
    p.drawRoundedRect(r, 8, 8);
    // The ring is inset by half of its 1.5 pen, which keeps the stroke within the background's
    // edge. It is skipped on a selected day, where the same primary colour would not show.
    if (m_cell.today && !m_cell.selected) {
        p.setPen(QPen(colors.primary, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r.adjusted(0.75, 0.75, -0.75, -0.75), 8, 8);
    }
    // Drawn further in than the today ring and in another colour, so both can be seen on one cell.
    if (hasFocus()) {
        p.setPen(QPen(colors.onSurface, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r.adjusted(2, 2, -2, -2), 6, 6);
    }
    QFont f = font();
    f.setBold(m_cell.selected || m_cell.today);
    p.setFont(f);
    p.setPen(m_cell.selected ? colors.onPrimary : (m_cell.friday ? colors.error : colors.onSurface));
    // The number takes the upper 60 percent and the dots start at 68 percent. In a cell 49 high
    // the number area ends at y 31 and the dots span about 32.6 to 38.6.
    const QRectF numberRect(r.left(), r.top() + 2, r.width(), r.height() * 0.6);
    p.drawText(numberRect, Qt::AlignCenter, persianDigits(QString::number(m_cell.day)));

    const qreal dot = 6;
    const qreal gap = 3;
    // Width of the row of dots, with gaps just between them: three dots take 3 * 6 + 2 * 3 = 24,
    // so the row starts 12 left of the centre. The max stops an empty list from giving a negative
    // gap.
    const qreal total = m_dots.size() * dot + std::max<qsizetype>(0, m_dots.size() - 1) * gap;
    qreal x = r.center().x() - total / 2;
    const qreal y = r.top() + r.height() * 0.68;
    for (const QString& kind : m_dots) {
        const QColor colour = kindColour(kind);
        // On the selected background a filled dot could blend in, so it gets a light centre and
        // keeps its kind's colour as the outline.
        if (m_cell.selected) {
            p.setPen(QPen(colour, 1.2));
            p.setBrush(colors.onPrimary);
        } else {
            p.setPen(Qt::NoPen);
            p.setBrush(colour);
        }
        p.drawEllipse(QRectF(x, y, dot, dot));
        x += dot + gap;
    }
    if (m_open > 0) {
        QFont small = font();
        small.setPointSizeF(small.pointSizeF() * 0.7);
        p.setFont(small);
        p.setPen(m_cell.selected ? colors.onPrimary : colors.outline);
        p.drawText(r.adjusted(4, 2, -4, -2), int(Qt::AlignTop | Qt::AlignTrailing), persianDigits(QString::number(m_open)));
    }
}

// ---------------------------------------------------------------- month grid

MonthGrid::MonthGrid(QWidget* parent) : QWidget(parent)
{
    setAccessibleName(WorkCalendarTexts::monthGrid);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    auto* head = new QHBoxLayout;
    const auto arrow = [this](const QString& label, QStyle::StandardPixmap icon) {
        auto* button = new QToolButton(this);
        button->setIcon(style()->standardIcon(icon));
        labelIconButton(button, label);
        return button;
    };
    // In a right-to-left page "previous" sits at the start (right) with an arrow pointing right.
    m_previous = arrow(WorkCalendarTexts::previousMonth, QStyle::SP_ArrowForward);
    // The mirror of the button above: "next" sits towards the left in a right-to-left page, so its
    // arrow points left.
    m_next = arrow(WorkCalendarTexts::nextMonth, QStyle::SP_ArrowBack);
    m_title = calendarBoldLabel(QString(), this);
    m_title->setAlignment(Qt::AlignCenter);
    m_today = new QToolButton(this);
    m_today->setText(WorkCalendarTexts::today);
    m_today->setAccessibleName(WorkCalendarTexts::today);
    head->addWidget(m_previous);
    head->addWidget(m_title, 1);
    head->addWidget(m_next);
    head->addWidget(m_today);
    layout->addLayout(head);

    auto* grid = new QGridLayout;
    grid->setSpacing(4);
    for (int c = 0; c < 7; ++c) {
        QLabel* letter = calendarBoldLabel(WorkCalendarTexts::weekdayLetters.at(c), this);
        letter->setAlignment(Qt::AlignCenter);
        if (c == 6)
            Theme::setLook(letter, QStringLiteral("error"));
        grid->addWidget(letter, 0, c);
    }
    // Six weeks are needed: a 31-day month that starts on a Friday has 6 blanks before it and
    // fills 37 places, more than five rows hold. Row 0 has the letters, so index 16 goes to row 3,
    // column 2. The cells are made once and refilled by show().
    for (int i = 0; i < 42; ++i) {
        auto* cell = new MonthDayCell(this);
        // The date is read at the time of the click, not when connecting, so one connection stays
        // right after the cell is given another month.
        connect(cell, &QAbstractButton::clicked, this, [this, cell] {
            if (cell->cell().date.isValid())
                Q_EMIT daySelected(cell->cell().date);
        });
        grid->addWidget(cell, 1 + i / 7, i % 7);
        m_cells.append(cell);
    }
    layout->addLayout(grid, 1);
    // The buttons are just passed on as signals. The grid keeps its month until the owner calls
    // show() with a new one.
    connect(m_previous, &QToolButton::clicked, this, &MonthGrid::previousMonth);
    connect(m_next, &QToolButton::clicked, this, &MonthGrid::nextMonth);
    connect(m_today, &QToolButton::clicked, this, &MonthGrid::todayPressed);
}

// Hides QWidget::show(), so a caller with a MonthGrid pointer cannot call show() without
// arguments; setVisible(true) still works.
void MonthGrid::show(const JalaliDate& month, const QDate& selectedDay, const QDate& today,
                     const QHash<QDate, QList<CalendarEvent>>& byDay)
{
    m_title->setText(monthTitle(month.year, month.month));
    const QList<MonthCell> cells = monthCells(month.year, month.month, selectedDay, today);
    for (int i = 0; i < m_cells.size(); ++i) {
        // value() gives a default cell if the list is shorter than the widgets, so the index
        // cannot run out of range.
        const MonthCell& cell = cells.value(i);
        m_cells[i]->setCell(cell, cell.date.isValid() ? byDay.value(cell.date) : QList<CalendarEvent>());
    }
    // "Today" is hidden only when pressing it would change nothing: its month is shown and its day
    // is selected. With another day of the same month selected it stays visible.
    const JalaliDate now = gregorianToJalali(today);
    const bool atToday = now.year == month.year && now.month == month.month && selectedDay == today;
    m_today->setVisible(!atToday);
}

// Searches the month now shown and returns null for a day outside it, so callers must check. The
// pointer stays valid across months, but the cell may then stand for another day.
MonthDayCell* MonthGrid::cellOf(const QDate& day) const
{
    for (MonthDayCell* cell : m_cells) {
        if (cell->cell().date == day)
            return cell;
    }
    return nullptr;
}

// ---------------------------------------------------------------- day list

DayEventsPanel::DayEventsPanel(QWidget* parent) : QWidget(parent)
{
    setAccessibleName(WorkCalendarTexts::dayList);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    m_title = calendarBoldLabel(QString(), this);
    layout->addWidget(m_title);
    m_empty = new QLabel(WorkCalendarTexts::noEvents, this);
    m_empty->setAlignment(Qt::AlignCenter);
    Theme::setLook(m_empty, QStringLiteral("muted"));
    layout->addWidget(m_empty);
    // A layout of its own for the tiles, so clearing it and counting its items leaves the title
    // and the empty message alone.
    m_list = new QVBoxLayout;
    m_list->setSpacing(6);
    layout->addLayout(m_list);
    layout->addStretch(1);
}

void DayEventsPanel::show(const QDate& day, const QList<CalendarEvent>& events)
{
    m_title->setText(dayTitle(day));
    m_title->setAccessibleName(m_title->text());
    // Must run before the layout is emptied, because tiles() finds them through it. Deletion is
    // deferred since this may be called from a tile's own click signal, and hiding keeps the old
    // tiles from showing until then.
    for (CalendarEventTile* tile : tiles()) {
        tile->hide();
        tile->deleteLater();
    }
    // takeAt hands over the layout item, which has to be deleted here. Deleting it does not delete
    // the tile, which deleteLater handles.
    while (m_list->count() > 0)
        delete m_list->takeAt(0);
    const QList<CalendarEvent> sorted = sortDayEvents(events);
    m_empty->setVisible(sorted.isEmpty());
    for (const CalendarEvent& event : sorted) {
        auto* tile = new CalendarEventTile(event, false, this);
        // The lambda holds its own copy of the event, since the sorted list is gone by the time of
        // a click.
        connect(tile, &QAbstractButton::clicked, this, [this, event] { Q_EMIT eventTapped(event); });
        m_list->addWidget(tile);
    }
}

// Reads the layout rather than the child widgets, because tiles replaced by show() remain children
// until their deferred deletion runs.
QList<CalendarEventTile*> DayEventsPanel::tiles() const
{
    QList<CalendarEventTile*> result;
    for (int i = 0; i < m_list->count(); ++i) {
        if (auto* tile = qobject_cast<CalendarEventTile*>(m_list->itemAt(i)->widget()))
            result.append(tile);
    }
    return result;
}

// ---------------------------------------------------------------- kind filter

EventKindFilter::EventKindFilter(QWidget* parent) : QWidget(parent)
{
    setAccessibleName(WorkCalendarTexts::kindFilter);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    for (const ReminderKind& kind : reminderKinds()) {
        auto* chip = new QToolButton(this);
        chip->setText(kind.label);
        chip->setAccessibleName(kind.label);
        chip->setCheckable(true);
        chip->setChecked(true);
        chip->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        const QString key = kind.key;
        // A click has already flipped the chip's check mark when this is emitted. Its colours
        // change only when the owner answers with setHidden().
        connect(chip, &QToolButton::clicked, this, [this, key] { Q_EMIT kindToggled(key); });
        layout->addWidget(chip);
        m_chips.insert(kind.key, chip);
    }
    layout->addStretch(1);
    // Gives the new chips their first icon and border, with nothing hidden.
    setHidden(QSet<QString>());
}

// Brings the chips in line with the full set of hidden kinds; a kind missing from the set is
// turned on. setChecked does not emit clicked, so no kindToggled comes back from here. The name
// hides QWidget::setHidden(bool).
void EventKindFilter::setHidden(const QSet<QString>& hiddenKinds)
{
    for (auto it = m_chips.begin(); it != m_chips.end(); ++it) {
        const bool on = !hiddenKinds.contains(it.key());
        const QColor colour = on ? kindColour(it.key()) : QColor(0x9E, 0x9E, 0x9E);
        QPixmap dot(12, 12);
        dot.fill(Qt::transparent);
        QPainter p(&dot);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawEllipse(QRectF(1, 1, 10, 10));
        // The painter has to let go of the pixmap before it is copied into an icon.
        p.end();
        it.value()->setIcon(QIcon(dot));
        it.value()->setChecked(on);
        it.value()->setStyleSheet(QStringLiteral("QToolButton { border: 1px solid %1; border-radius: 12px; "
                                                 "padding: 3px 10px; background: white; }")
                                      .arg((on ? colour : QColor(0xDD, 0xDD, 0xDD)).name()));
    }
}

// ---------------------------------------------------------------- sheets

CalendarEventDetailsSheet::CalendarEventDetailsSheet(const CalendarEvent& event, QWidget* parent)
    : BottomSheet(parent, 600, 1.0)
{
    setAccessibleName(event.title);
    const QColor colour = kindColour(event.type);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    auto* head = new QHBoxLayout;
    auto* badge = new QLabel(reminderKindOf(event.type).label.left(1), this);
    badge->setFixedSize(40, 40);
    badge->setAlignment(Qt::AlignCenter);
    // A radius of 20 on the fixed 40 by 40 label makes it a circle.
    badge->setStyleSheet(QStringLiteral("background: %1; color: white; border-radius: 20px; font-weight: bold;")
                             .arg(colour.name()));
    head->addWidget(badge);
    auto* names = new QVBoxLayout;
    auto* kind = new QLabel(reminderKindOf(event.type).label, this);
    kind->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
    names->addWidget(kind);
    QLabel* title = calendarBoldLabel(event.title, this);
    title->setWordWrap(true);
    names->addWidget(title);
    head->addLayout(names, 1);
    layout->addLayout(head);

    auto* rows = new QGridLayout;
    rows->setColumnMinimumWidth(0, 100);
    rows->setColumnStretch(1, 1);
    int row = 0;
    for (const auto& [label, value] : eventDetailRows(event)) {
        auto* name = new QLabel(label, this);
        Theme::setLook(name, QStringLiteral("muted"));
        auto* text = new QLabel(value, this);
        text->setWordWrap(true);
        // Lets the user select a value, such as a tracking code, and copy it.
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        text->setAccessibleName(label + QStringLiteral(": ") + value);
        // Dates and codes read left to right; they still line up at the start.
        text->setAlignment(Qt::AlignVCenter | Qt::AlignAbsolute
                           | (layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft));
        rows->addWidget(name, row, 0);
        rows->addWidget(text, row, 1);
        ++row;
    }
    layout->addLayout(rows);
    // Without a reference there is no invoice to open, so the button is not made and
    // invoiceButton() returns null.
    if (eventOpensInvoice(event) && !event.refId.isEmpty()) {
        m_invoice = new QPushButton(WorkCalendarTexts::openInvoice, this);
        m_invoice->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
        m_invoice->setAccessibleName(WorkCalendarTexts::openInvoice);
        m_invoice->setDefault(true);
        connect(m_invoice, &QPushButton::clicked, this, [this] {
            // Set before accept(), so code that runs as the dialog finishes already sees it.
            // Closing the sheet another way leaves it false.
            m_invoiceRequested = true;
            accept();
        });
        layout->addWidget(m_invoice);
    }
    auto* close = new QPushButton(WorkCalendarTexts::close, this);
    close->setAccessibleName(WorkCalendarTexts::close);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(close);
}

EventListSheet::EventListSheet(const QString& title, const QList<CalendarEvent>& events, QWidget* parent)
    : BottomSheet(parent, 600, 0.6)
{
    setAccessibleName(title);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addWidget(calendarBoldLabel(title, this));
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* list = new QWidget(scroll);
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    for (const CalendarEvent& event : events) {
        // These events can fall on different days, so the subtitle is asked to include the date,
        // unlike in the day panel.
        auto* tile = new CalendarEventTile(event, true, list);
        connect(tile, &QAbstractButton::clicked, this, [this, event] {
            // Stored before accept() for whoever reads chosen() once the dialog ends; after Close
            // it is still empty.
            m_chosen = event;
            accept();
        });
        rows->addWidget(tile);
    }
    rows->addStretch(1);
    scroll->setWidget(list);
    // The list takes the spare height and scrolls inside it, so the Close button stays in view
    // below a long list.
    layout->addWidget(scroll, 1);
    auto* close = new QPushButton(WorkCalendarTexts::close, this);
    close->setAccessibleName(WorkCalendarTexts::close);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(close);
}

QList<CalendarEventTile*> EventListSheet::tiles() const
{
    // The search is recursive, which it must be: the tiles sit inside the scroll area's content
    // widget, not directly under the sheet.
    return findChildren<CalendarEventTile*>();
}
