/*
 * Turns plain lists of chips and cards into a scrolling column of card widgets, with a sort bar
 * above it and a placeholder when there are no cards. The setContent template reduces typed rows
 * to those lists and calls render, which discards the previous widgets and builds new ones through
 * buildSortBar and buildCard. m_cards and m_cardActions are filled side by side, so one index
 * finds a card and its actions; cardOf supplies that index to the key and context menu handlers,
 * which pass it to openCardMenu. A chip click only emits sortRequested, so the order on screen
 * changes when new content is rendered. Colours come from one style sheet that selects by dynamic
 * properties, so property values and selectors must agree.
 */
#include "resources/data_list.h"

#include "resources/row_action_menu.h"
#include "resources/side_scroll_strip.h"

#include "widgets/feedback/feedback.h"
#include "widgets/theme/theme.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

namespace {

constexpr int kCardPadding = 16;
constexpr int kCardSpacing = 12;
// Room under the last card, so that the page's floating add button never covers it.
constexpr int kSpaceUnderCards = 88;
constexpr int kActionIconSize = 18;

QString rgba(const QColor& color, qreal alpha)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(alpha, 0, 'f', 2);
}

// The icon drawn in one colour (its shape kept), as action buttons show it.
QIcon tintedIcon(const QIcon& icon, const QColor& color)
{
    // There is nothing to paint on without an icon; the empty result leaves the button with its
    // label alone.
    if (icon.isNull())
        return {};
    // Twice the shown size is asked for (36 for 18) and the pixmap is then marked with ratio 2,
    // which keeps the icon sharp on dense screens.
    QPixmap pixmap = icon.pixmap(QSize(kActionIconSize, kActionIconSize) * 2);
    pixmap.setDevicePixelRatio(2);
    QPainter painter(&pixmap);
    // SourceIn keeps the alpha already in the pixmap and replaces only its colour, so the fill
    // below takes the icon's shape.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    // The painter works in logical units after the ratio was set, so this rectangle is larger than
    // the picture and the surplus is clipped.
    painter.fillRect(QRect(QPoint(0, 0), pixmap.size()), color);
    painter.end();
    return QIcon(pixmap);
}

// An arrow for the chip of the current sort: up while ascending.
QIcon arrowIcon(bool up, const QColor& color)
{
    constexpr int size = 36; // drawn at twice the shown size
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The down arrow is the up arrow turned half round about the centre: the tip at (18, 7.2)
    // lands on (18, 28.8).
    if (!up) {
        painter.translate(size / 2.0, size / 2.0);
        painter.rotate(180);
        painter.translate(-size / 2.0, -size / 2.0);
    }
    QPainterPath path;
    path.moveTo(size * 0.5, size * 0.8);
    path.lineTo(size * 0.5, size * 0.2);
    path.moveTo(size * 0.25, size * 0.45);
    path.lineTo(size * 0.5, size * 0.2);
    path.lineTo(size * 0.75, size * 0.45);
    painter.drawPath(path);
    painter.end();
    // The ratio is set after painting, so the coordinates above are plain pixels; set earlier, the
    // painter would scale them by two and most of the arrow would be cut off.
    pixmap.setDevicePixelRatio(2);
    return QIcon(pixmap);
}

// The picture over the empty text: an empty tray.
QPixmap emptyPicture(const QColor& color)
{
    constexpr int size = 128; // drawn at twice the shown size
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    QPainterPath tray;
    tray.moveTo(20, 70);
    tray.lineTo(34, 28);
    tray.lineTo(94, 28);
    tray.lineTo(108, 70);
    tray.lineTo(108, 100);
    tray.quadTo(108, 106, 102, 106);
    tray.lineTo(26, 106);
    tray.quadTo(20, 106, 20, 100);
    tray.closeSubpath();
    painter.drawPath(tray);
    // The inner lip starts and ends on the tray's corners at (20, 70) and (108, 70) and dips to 82
    // between them. It stays an open path, so no line is drawn straight across at 70.
    QPainterPath notch;
    notch.moveTo(20, 70);
    notch.lineTo(46, 70);
    notch.lineTo(52, 82);
    notch.lineTo(76, 82);
    notch.lineTo(82, 70);
    notch.lineTo(108, 70);
    painter.drawPath(notch);
    painter.end();
    pixmap.setDevicePixelRatio(2);
    return pixmap;
}

// Lays its items out in rows like a text, each row spread evenly over the
// full width: equal space before, between and after the items.
class EvenWrapLayout : public QLayout {
public:
    // Margins are zero because arrange doesn't take them into account; a margin set here would
    // have no effect on the items.
    explicit EvenWrapLayout(QWidget* parent, int spacing)
        : QLayout(parent)
        , m_spacing(spacing)
    {
        setContentsMargins(0, 0, 0, 0);
    }
    // The layout owns its items, and takeAt returns null once the list is empty, which ends the
    // loop. The widgets behind the items belong to their parent widget and aren't deleted here.
    ~EvenWrapLayout() override
    {
        while (QLayoutItem* item = takeAt(0))
            delete item;
    }
    void addItem(QLayoutItem* item) override { m_items.append(item); }
    int count() const override { return int(m_items.size()); }
    // An index out of range gives null, as QLayout expects when it walks the items until there are
    // no more.
    QLayoutItem* itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem* takeAt(int index) override
    {
        return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
    }
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    // Runs the same row breaking as setGeometry without moving an item, so the height promised for
    // a width is the height later used.
    int heightForWidth(int width) const override { return arrange(QRect(0, 0, width, 0), false); }
    // The widest and the tallest item set the minimum, so the layout can shrink to one item per
    // row; the height those rows then need is reported by heightForWidth.
    QSize minimumSize() const override
    {
        QSize size;
        for (QLayoutItem* item : m_items)
            size = size.expandedTo(item->minimumSize());
        return size;
    }
    // The hint puts all items on one row and counts a spacing after each, the last included:
    // widths 60 and 80 with spacing 8 give 156.
    QSize sizeHint() const override
    {
        int width = 0;
        int height = 0;
        for (QLayoutItem* item : m_items) {
            width += item->sizeHint().width() + m_spacing;
            height = std::max(height, item->sizeHint().height());
        }
        return {width, height};
    }
    void setGeometry(const QRect& rect) override
    {
        QLayout::setGeometry(rect);
        arrange(rect, true);
    }

private:
    // Fills rows greedily, places each row's items when `apply` is set, and returns the height of
    // all rows. With width 300, spacing 8 and items 90, 100 and 120 wide, the first two use 198
    // and the third would reach 326, so it starts a second row. The first row's gap is (300 - 190)
    // / 3 = 36, putting its items at 36 and 162.
    int arrange(const QRect& rect, bool apply) const
    {
        int y = rect.y();
        int total = 0;
        qsizetype start = 0;
        while (start < m_items.size()) {
            // As many items as fit on this row (at least one).
            int used = 0;
            int rowHeight = 0;
            qsizetype end = start;
            while (end < m_items.size()) {
                const QSize hint = m_items.at(end)->sizeHint();
                const int next = used + (end > start ? m_spacing : 0) + hint.width();
                // The first item of a row is accepted even when it is too wide; otherwise `start`
                // would not advance and the outer loop would not end.
                if (end > start && next > rect.width())
                    break;
                used = next;
                rowHeight = std::max(rowHeight, hint.height());
                ++end;
            }
            if (apply) {
                int widths = 0;
                for (qsizetype i = start; i < end; ++i)
                    widths += m_items.at(i)->sizeHint().width();
                const int n = int(end - start);
                // The spacing only decides where rows break; the gap shown comes from the leftover
                // width and can be smaller. Items of 90 and 100 in a width of 200 fit as 198 and
                // share the remaining 10 as gaps of 3. The floor of zero covers a lone item wider
                // than the row.
                const int gap = std::max(0, (rect.width() - widths) / (n + 1));
                int x = gap;
                for (qsizetype i = start; i < end; ++i) {
                    const QSize hint = m_items.at(i)->sizeHint();
                    const int width = std::min(hint.width(), rect.width());
                    // x counts from the row's leading edge, not from rect.x(), and a lower item is
                    // centred in the height of the tallest one.
                    QRect cell(x, y + (rowHeight - hint.height()) / 2, width, hint.height());
                    // The first item sits at the leading edge's side.
                    cell = QStyle::visualRect(parentWidget() ? parentWidget()->layoutDirection() : Qt::LeftToRight,
                                              QRect(0, 0, rect.width(), 1), cell);
                    // The mirroring works in a strip starting at 0, so the layout's own offset is
                    // added afterwards. In a right-to-left row of 300, a cell at 36 that is 90
                    // wide moves to 300 - 36 - 90 = 174.
                    cell.translate(rect.x(), 0);
                    m_items.at(i)->setGeometry(cell);
                    x += width + gap;
                }
            }
            // Spacing is counted only before rows after the first, so two rows of 32 with spacing
            // 8 give 72 with no empty strip at the bottom.
            total += rowHeight + (start > 0 ? m_spacing : 0);
            y += rowHeight + m_spacing;
            start = end;
        }
        return total;
    }

    QList<QLayoutItem*> m_items;
    int m_spacing;
};

// Builds the whole sheet anew, because setStyleSheet replaces what was there. `ownActionColours`
// holds colour names to add to those of the tones.
QString listStyleSheet(const QStringList& ownActionColours)
{
    const auto& c = Theme::colors();
    QString css = QStringLiteral(
                      "QLabel[role=\"cardTitle\"] { color: %1; }"
                      "QLabel[role=\"cardValue\"] { color: %2; font-weight: 600; }"
                      "QLabel[role=\"empty\"] { color: %1; font-size: 12pt; }"
                      "QLabel[role=\"sortLabel\"] { color: %1; }"
                      "QFrame[role=\"divider\"] { background: %3; border: none; max-height: 1px; min-height: 1px; }"
                      "QPushButton[role=\"sortChip\"] { background: white; color: %2; border: 1px solid %3;"
                      "  border-radius: 8px; padding: 5px 12px; font-weight: 500; min-height: 20px; }"
                      "QPushButton[role=\"sortChip\"]:hover { background: %4; }"
                      "QPushButton[role=\"sortChip\"][selected=\"true\"] { background: %5; color: %6;"
                      "  border: 1px solid %5; font-weight: 600; }")
                      .arg(c.onSurfaceVariant.name(), c.onSurface.name(), c.outlineVariant.name(),
                           c.surfaceContainer.name(), c.secondaryContainer.name(), c.onPrimaryContainer.name());
    // One rule per button colour; every tone maps to one of these.
    QList<QColor> colours;
    for (const ActionTone tone : {ActionTone::edit, ActionTone::danger, ActionTone::view, ActionTone::pay,
                                  ActionTone::back, ActionTone::neutral}) {
        colours.append(cardActionColor(tone));
    }
    for (const QString& own : ownActionColours)
        colours.append(QColor(own));
    // The selector uses colour.name(), the same text buildCard puts in the "actionColor" property.
    // Two tones sharing a colour repeat the same rule, which changes nothing.
    for (const QColor& colour : colours) {
        const QString selector = QStringLiteral("QPushButton[actionColor=\"%1\"]").arg(colour.name());
        css += QStringLiteral("%1 { background: %2; color: %3; border: none; border-radius: 10px;"
                              " padding: 6px 14px; font-weight: 600; min-height: 20px; }"
                              "%1:hover { background: %4; }"
                              "%1:pressed { background: %5; }")
                   .arg(selector, rgba(colour, 0.10), colour.name(), rgba(colour, 0.18), rgba(colour, 0.26));
    }
    return css;
}

} // namespace

// The members are initialised in the order the class declares them, so m_emptyState has to stay
// declared before m_emptyLabel, which takes it as parent.
DataList::DataList(QWidget* parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
    , m_emptyState(new QWidget(this))
    , m_emptyLabel(new QLabel(DataListTexts::empty, m_emptyState))
    , m_scroll(new QScrollArea(this))
{
    // No own colours are known yet, so this sheet covers the tones only; buildCard sets it again
    // when it meets a new colour.
    setStyleSheet(listStyleSheet(m_ownActionColours));
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(8);

    auto* emptyLayout = new QVBoxLayout(m_emptyState);
    emptyLayout->addStretch(1);
    auto* picture = new QLabel(m_emptyState);
    picture->setPixmap(emptyPicture(Theme::colors().outline));
    picture->setAlignment(Qt::AlignCenter);
    emptyLayout->addWidget(picture);
    m_emptyLabel->setProperty("role", QStringLiteral("empty"));
    m_emptyLabel->setAlignment(Qt::AlignCenter);
    emptyLayout->addWidget(m_emptyLabel);
    emptyLayout->addStretch(1);
    // The empty state and the scroll area both get stretch 1, but render shows one and hides the
    // other, so whichever is visible has all the room below the sort bar.
    m_layout->addWidget(m_emptyState, 1);

    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->viewport()->setAutoFillBackground(false);
    // The cards follow the viewport's width. With the horizontal bar off there is no way to scroll
    // sideways, which is why long values wrap.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->hide();
    m_layout->addWidget(m_scroll, 1);
}

int DataList::cardCount() const
{
    return int(m_cards.size());
}

QWidget* DataList::card(int index) const
{
    return m_cards.value(index);
}

QList<QPushButton*> DataList::sortChips() const
{
    return m_sortChips;
}

// Replaces everything on screen: old widgets and the lists pointing at them go first, then either
// the empty state or new cards appear. The lists must be cleared here because the old widgets live
// on until the event loop deletes them.
void DataList::render(const QList<SortChip>& chips, const QList<Card>& cards, const std::optional<QString>& sortKey,
                      bool ascending)
{
    // The old content may be what is being tapped right now: hide it and let
    // the event loop delete it.
    if (m_sortBar) {
        m_layout->removeWidget(m_sortBar);
        m_sortBar->hide();
        m_sortBar->deleteLater();
        m_sortBar = nullptr;
    }
    m_sortChips.clear();
    // takeWidget hands ownership back to the list, so the old host must be deleted here; it
    // returns null when no cards were shown before.
    if (QWidget* old = m_scroll->takeWidget()) {
        old->hide();
        old->deleteLater();
    }
    m_cardsHost = nullptr;
    m_cards.clear();
    m_cardActions.clear();
    // An open menu belongs to a card that is going away, and its entries would still run the old
    // row's actions.
    if (m_rowMenu)
        m_rowMenu->close();

    // The sort bar isn't built for an empty list either, so sortBar() is null and sortChips() is
    // empty after this return.
    if (cards.isEmpty()) {
        m_scroll->hide();
        m_emptyState->show();
        return;
    }
    m_emptyState->hide();

    if (!chips.isEmpty()) {
        m_sortBar = buildSortBar(chips, sortKey, ascending);
        m_layout->insertWidget(0, m_sortBar);
        m_sortBar->show();
    }

    m_cardsHost = new QWidget(this);
    m_cardsHost->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(m_cardsHost);
    column->setContentsMargins(12, 6, 12, kSpaceUnderCards);
    column->setSpacing(kCardSpacing);
    for (const Card& content : cards) {
        QWidget* widget = buildCard(content, m_cardsHost);
        m_cards.append(widget);
        // Must be appended in step with m_cards, even when the card has no actions, or the menus
        // would show another card's actions.
        m_cardActions.append(content.actions);
        column->addWidget(widget);
    }
    // The stretch takes the spare height, so a few cards stay at the top at their own height.
    column->addStretch(1);
    // The host is handed over once its layout is filled; the scroll area then owns it until the
    // next render takes it back.
    m_scroll->setWidget(m_cardsHost);
    m_scroll->show();
    // buildCard leaves the value labels without text, and this call fills them in; without it
    // every value line would be blank.
    applyTextDirection();
}

void DataList::applyTextDirection()
{
    // A leading mark makes a value such as "0912..." or "−۳۸۰٬۰۰۰ تومان" a
    // paragraph of the list's direction: it sits at the line's end and reads
    // in the right order.
    const QString mark = layoutDirection() == Qt::RightToLeft ? QStringLiteral("\u200F") : QStringLiteral("\u200E");
    if (!m_cardsHost)
        return;
    // The text is rebuilt from the "cellText" property rather than from what the label shows, so
    // repeated calls don't pile up marks and a changed direction replaces the old one.
    for (QLabel* label : m_cardsHost->findChildren<QLabel*>()) {
        if (label->property("role").toString() == QLatin1String("cardValue"))
            label->setText(mark + label->property("cellText").toString());
    }
}

QMenu* DataList::rowMenu() const
{
    return m_rowMenu.data();
}

// The scroll area is hidden while there are no cards, so the list itself takes the focus then.
// Keys the scroll area doesn't use travel up to keyPressEvent here.
void DataList::takeFocus()
{
    if (m_scroll->isVisible())
        m_scroll->setFocus(Qt::OtherFocusReason);
    else
        setFocus(Qt::OtherFocusReason);
}

int DataList::cardOf(const QWidget* widget) const
{
    for (qsizetype index = 0; index < m_cards.size(); ++index) {
        // isAncestorOf is false for the card itself, hence the separate comparison. A null widget,
        // as when nothing has the focus, ends in -1.
        if (widget && (m_cards.at(index) == widget || m_cards.at(index)->isAncestorOf(widget)))
            return int(index);
    }
    return -1;
}

void DataList::openCardMenu(int index, const QPoint& globalPos)
{
    // Closed before m_rowMenu is overwritten, since the list keeps no other pointer to the earlier
    // menu.
    if (m_rowMenu)
        m_rowMenu->close();
    QList<RowActionMenu::Item> items;
    for (const Action& action : m_cardActions.value(index))
        items.append({action.label, action.icon, action.tap});
    QMenu* menu = RowActionMenu::make(items, this);
    if (!menu)
        return;
    m_rowMenu = menu;
    RowActionMenu::popup(menu, globalPos);
}

void DataList::keyPressEvent(QKeyEvent* event)
{
    if (!RowActionMenu::isMenuKey(event)) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Focus on the scroll area or outside the cards counts as the first card. Without cards the
    // index stays -1 and the key is accepted with no menu.
    int index = cardOf(QApplication::focusWidget());
    if (index < 0 && !m_cards.isEmpty())
        index = 0;
    if (index >= 0) {
        QWidget* card = m_cards.at(index);
        // Scrolling comes first because it moves the card; a position mapped before it would put
        // the menu where the card used to be.
        m_scroll->ensureWidgetVisible(card);
        openCardMenu(index, card->mapToGlobal(card->rect().center()));
    }
    event->accept();
}

// A mouse click picks the card under the pointer and opens the menu there. Any other reason picks
// the focused card, or else the first, and uses the card's centre.
void DataList::contextMenuEvent(QContextMenuEvent* event)
{
    QPoint at = event->globalPos();
    int index = -1;
    if (event->reason() == QContextMenuEvent::Mouse) {
        index = cardOf(QApplication::widgetAt(event->globalPos()));
    } else {
        index = cardOf(QApplication::focusWidget());
        if (index < 0 && !m_cards.isEmpty())
            index = 0;
        if (index >= 0)
            at = m_cards.at(index)->mapToGlobal(m_cards.at(index)->rect().center());
    }
    // A click between cards, or on a card without actions, is ignored so that a parent widget can
    // handle it.
    if (index < 0 || m_cardActions.value(index).isEmpty()) {
        event->ignore();
        return;
    }
    openCardMenu(index, at);
    event->accept();
}

void DataList::changeEvent(QEvent* event)
{
    // The direction marks are part of the label texts, so a new layout direction needs the texts
    // written again.
    if (event->type() == QEvent::LayoutDirectionChange)
        applyTextDirection();
    QWidget::changeEvent(event);
}

// Appends each chip to m_sortChips, which render has to clear beforehand. Without a sort key no
// chip is selected.
QWidget* DataList::buildSortBar(const QList<SortChip>& chips, const std::optional<QString>& sortKey, bool ascending)
{
    SideScrollStrip bar(this, QMargins(12, 4, 12, 4));
    bar.area->setObjectName(QStringLiteral("sortBar"));
    QWidget* strip = bar.strip;
    QHBoxLayout* row = bar.row;
    auto* label = new QLabel(DataListTexts::sortBy, strip);
    label->setProperty("role", QStringLiteral("sortLabel"));
    row->addWidget(label);
    const QColor arrowColour = Theme::colors().onPrimaryContainer;
    for (const SortChip& chip : chips) {
        auto* button = new QPushButton(chip.title, strip);
        button->setProperty("role", QStringLiteral("sortChip"));
        const bool selected = sortKey && *sortKey == chip.key;
        button->setProperty("selected", selected);
        // The style sheet has no rule for "arrow"; the property records the direction as "up",
        // "down" or empty text, beside the icon that shows it.
        button->setProperty("arrow", selected ? (ascending ? QStringLiteral("up") : QStringLiteral("down")) : QString());
        if (selected) {
            button->setIcon(arrowIcon(ascending, arrowColour));
            button->setIconSize(QSize(18, 18));
        }
        button->setCursor(Qt::PointingHandCursor);
        // The key is copied into the handler because the chip list doesn't outlive the render that
        // built this button.
        connect(button, &QPushButton::clicked, this, [this, key = chip.key] { Q_EMIT sortRequested(key); });
        row->addWidget(button);
        m_sortChips.append(button);
    }
    bar.finish(bar.area);
    return bar.area;
}

// Adds the lines from top to bottom, then a divider and buttons if there are actions. The card is
// returned before its value labels have their text.
QWidget* DataList::buildCard(const Card& content, QWidget* parent)
{
    auto* card = new QFrame(parent);
    applyCardDecoration(card);
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(kCardPadding, kCardPadding - 4, kCardPadding, kCardPadding - 4);
    layout->setSpacing(6);

    for (const Line& line : content.lines) {
        if (line.build) {
            QWidget* built = line.build(card);
            // A builder may return null for a row; that line is then left out altogether, title
            // included.
            if (!built)
                continue;
            // Whatever parent the builder chose, the card becomes the owner, so the widget goes
            // away with it.
            built->setParent(card);
            layout->addWidget(built, 0, Qt::AlignLeading | Qt::AlignVCenter);
            continue;
        }
        auto* row = new QHBoxLayout;
        row->setSpacing(12);
        auto* title = new QLabel(line.title, card);
        title->setTextFormat(Qt::PlainText);
        title->setProperty("role", QStringLiteral("cardTitle"));
        auto* value = new QLabel(card);
        // A record's text is shown as it stands, never as markup.
        value->setTextFormat(Qt::PlainText);
        value->setProperty("role", QStringLiteral("cardValue"));
        // Keeps the text without a direction mark; applyTextDirection reads it to fill the label.
        value->setProperty("cellText", line.text);
        value->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
        value->setWordWrap(true);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        row->addWidget(title, 0, Qt::AlignTop);
        row->addWidget(value, 1);
        layout->addLayout(row);
    }

    if (content.actions.isEmpty())
        return card;
    auto* divider = new QFrame(card);
    divider->setProperty("role", QStringLiteral("divider"));
    divider->setObjectName(QStringLiteral("actionsDivider"));
    layout->addSpacing(4);
    layout->addWidget(divider);
    auto* buttons = new QWidget(card);
    buttons->setObjectName(QStringLiteral("actions"));
    auto* wrap = new EvenWrapLayout(buttons, 8);
    for (const Action& action : content.actions) {
        const QColor colour = cardActionColor(action.tone, action.color);
        // Setting the sheet restyles the whole list, so it happens only for a colour name not met
        // before. The names are kept across renders, so a later page with the same colour needs no
        // new sheet.
        if (action.color && !m_ownActionColours.contains(colour.name())) {
            // An action's own colour gets its rule beside the tones'.
            m_ownActionColours.append(colour.name());
            setStyleSheet(listStyleSheet(m_ownActionColours));
        }
        auto* button = new QPushButton(tintedIcon(action.icon, colour), action.label, buttons);
        button->setProperty("actionColor", colour.name());
        button->setIconSize(QSize(kActionIconSize, kActionIconSize));
        button->setCursor(Qt::PointingHandCursor);
        // The connection holds its own copy of the tap, so it stays valid after `content` is gone.
        // An empty std::function must not be connected, since calling it would throw.
        if (action.tap)
            connect(button, &QPushButton::clicked, this, action.tap);
        wrap->addWidget(button);
    }
    layout->addWidget(buttons);
    return card;
}
