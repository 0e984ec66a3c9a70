/*
 * Paints the header and item rows of a side menu group, and stacks them in a tile that fades the
 * item in and out. setState passes the open and narrow flags to the header and derives from them
 * whether the item shows; showItems then sets the end state at once or animates the opacity
 * towards it. Clicks only leave the tile as signals: it does not open or close itself, so the
 * receiver has to answer with setState. Positions are computed for left to right and mirrored when
 * painting.
 */
#include "shell/workspace/menu_group_tile.h"

#include "widgets/theme/theme.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// `rect` given as in a left-to-right layout, placed for the widget's direction.
QRect visual(const QWidget* widget, const QRect& rect)
{
    // In a right-to-left widget 200 wide, a 22 wide box at x = 22 lands at 200 - 22 - 22 = 156;
    // left to right it stays at 22.
    return QStyle::visualRect(widget->layoutDirection(), widget->rect(), rect);
}

} // namespace

MenuGroupHeader::MenuGroupHeader(LineIcon icon, const QString& label, QWidget* parent)
    : QAbstractButton(parent), m_icon(icon)
{
    setText(label);
    setObjectName(QStringLiteral("menuGroupHeader"));
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(label);
    setToolTip(label);
    // Ignored makes the layout disregard the hint's width, so a long label cannot widen the menu;
    // paintEvent shortens it instead.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setFixedHeight(44);
}

void MenuGroupHeader::setOpen(bool open)
{
    // The flag only affects painting, as the height is fixed, so a repaint is enough and an
    // unchanged value costs nothing.
    if (open != m_open) {
        m_open = open;
        update();
    }
}

void MenuGroupHeader::setNarrow(bool narrow)
{
    if (narrow != m_narrow) {
        m_narrow = narrow;
        update();
    }
}

QSize MenuGroupHeader::sizeHint() const
{
    return {200, 44};
}

void MenuGroupHeader::paintEvent(QPaintEvent*)
{
    const auto& c = Theme::colors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect area = rect().adjusted(10, 3, -10, -3);
    // A narrow menu does not show the group's item, so an open group is not highlighted there
    // either.
    const bool active = m_open && !m_narrow;
    if (isDown())
        painter.setBrush(Theme::withAlpha(c.primary, 40));
    else if (underMouse())
        painter.setBrush(Theme::withAlpha(c.primary, 22));
    else if (active)
        painter.setBrush(Theme::withAlpha(c.primaryContainer, 110));
    else
        painter.setBrush(Qt::NoBrush);
    // The keyboard focus shows as a ring.
    painter.setPen(hasFocus() ? QPen(c.primary, 2) : QPen(Qt::NoPen));
    // With neither brush nor pen set this draws nothing, which leaves an idle row transparent.
    painter.drawRoundedRect(area, 12, 12);

    const QColor iconColor = active || underMouse() ? c.primary : c.onSurfaceVariant;
    if (m_narrow) {
        // Centred, so it needs no mirroring. The label and chevron are skipped; the tooltip still
        // gives the label.
        const QRectF box((width() - 24) / 2.0, (height() - 24) / 2.0, 24, 24);
        paintLineIcon(painter, box, m_icon, {iconColor});
        return;
    }
    const QRect iconRect = visual(this, QRect(area.left() + 12, (height() - 22) / 2, 22, 22));
    paintLineIcon(painter, iconRect, m_icon, {iconColor});

    const QRect chevronRect = visual(this, QRect(area.right() - 12 - 16, (height() - 16) / 2, 16, 16));
    LineIconStyle chevron{Theme::withAlpha(c.onSurfaceVariant, 200)};
    chevron.strokeWidth = 2.0;
    paintLineIcon(painter, chevronRect, m_open ? LineIcon::ChevronUp : LineIcon::ChevronDown, chevron);

    // At width 200, area spans x = 10 to 189: the icon takes 22 to 43, the text 56 to 155 and the
    // chevron 161 to 176. The subtracted widths keep the text clear of the chevron, so change
    // these numbers together.
    const QRect textRect = visual(this, QRect(area.left() + 12 + 22 + 12, 0, area.width() - 12 - 22 - 12 - 16 - 18,
                                              height()));
    QFont font = painter.font();
    font.setPointSizeF(10.5);
    font.setWeight(active ? QFont::DemiBold : QFont::Medium);
    painter.setFont(font);
    painter.setPen(active ? c.primary : c.onSurface);
    const QString shown = painter.fontMetrics().elidedText(text(), Qt::ElideRight, textRect.width());
    // The side is already chosen from the layout direction; AlignAbsolute stops Qt from swapping
    // left and right a second time.
    painter.drawText(textRect, Qt::AlignVCenter | (layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft)
                                   | Qt::AlignAbsolute, shown);
}

void MenuGroupHeader::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    update();
}

void MenuGroupHeader::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    update();
}

MenuItemRow::MenuItemRow(const QString& label, QWidget* parent) : QAbstractButton(parent)
{
    setText(label);
    setObjectName(QStringLiteral("menuItemRow"));
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(label);
    setToolTip(label);   // the label may be cut short in a narrow menu
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setFixedHeight(38);
}

QSize MenuItemRow::sizeHint() const
{
    return {200, 38};
}

void MenuItemRow::paintEvent(QPaintEvent*)
{
    const auto& c = Theme::colors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect area = rect().adjusted(10, 2, -10, -2);
    if (isDown() || underMouse()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Theme::withAlpha(c.primary, isDown() ? 40 : 22));
        painter.drawRoundedRect(area, 10, 10);
    }
    // Drawn as a separate outline so that the focus ring shows with or without the hover
    // background.
    if (hasFocus()) {
        painter.setPen(QPen(c.primary, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(area, 10, 10);
    }
    // A guide line under the header's icon, then a dot before the label.
    const int guideX = area.left() + 12 + 11;
    // guideX is 10 + 12 + 11 = 33, the middle of the header's icon, which spans 22 to 43. The line
    // uses the full height of the row, not that of area, so it is not cut short by the margins.
    const QRect guide = visual(this, QRect(guideX, 0, 1, height()));
    painter.fillRect(guide, Theme::withAlpha(c.outlineVariant, 200));
    // The dot starts at 10 + 46 = 56, the same x as the header's label, so both rows line up.
    const QRect dotRect = visual(this, QRect(area.left() + 12 + 22 + 12, (height() - 6) / 2, 6, 6));
    painter.setPen(Qt::NoPen);
    painter.setBrush(underMouse() ? c.primary : Theme::withAlpha(c.onSurfaceVariant, 150));
    painter.drawEllipse(dotRect);

    const int textStart = area.left() + 12 + 22 + 12 + 6 + 10;
    // At width 200 the text starts at 72 and is 189 - 72 - 8 = 109 wide, which leaves room before
    // the rounded edge.
    const QRect textRect = visual(this, QRect(textStart, 0, area.right() - textStart - 8, height()));
    QFont font = painter.font();
    font.setPointSizeF(10);
    painter.setFont(font);
    painter.setPen(underMouse() ? c.primary : c.onSurfaceVariant);
    const QString shown = painter.fontMetrics().elidedText(text(), Qt::ElideRight, textRect.width());
    painter.drawText(textRect, Qt::AlignVCenter | (layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft)
                                   | Qt::AlignAbsolute, shown);
}

void MenuItemRow::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    update();
}

void MenuItemRow::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    update();
}

// Members are initialised in the order of their declaration, so m_items must stay declared before
// m_item and m_fade, which take it as parent.
MenuGroupTile::MenuGroupTile(LineIcon icon, const QString& label, const QString& itemLabel, QWidget* parent)
    : QWidget(parent), m_header(new MenuGroupHeader(icon, label, this)), m_items(new QWidget(this)),
      m_item(new MenuItemRow(itemLabel, m_items)), m_fade(new QGraphicsOpacityEffect(m_items))
{
    setObjectName(QStringLiteral("menuGroupTile"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_header);
    auto* itemsLayout = new QVBoxLayout(m_items);
    itemsLayout->setContentsMargins(0, 0, 0, 2);
    itemsLayout->setSpacing(0);
    itemsLayout->addWidget(m_item);
    layout->addWidget(m_items);
    m_fade->setOpacity(0.0);
    m_items->setGraphicsEffect(m_fade);
    // Hidden and at opacity 0, which matches the initial m_itemsShown of false; showItems relies
    // on that match when it returns early.
    m_items->hide();

    m_fadeAnimation.setDuration(fadeDurationMs);
    m_fadeAnimation.setEasingCurve(QEasingCurve::InOutQuad);
    connect(&m_fadeAnimation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { m_fade->setOpacity(value.toReal()); });
    // The same animation serves both directions, so only a finished fade-out hides the container.
    // Until then the item keeps its space in the layout.
    connect(&m_fadeAnimation, &QVariantAnimation::finished, this, [this] {
        if (!m_itemsShown)
            m_items->hide();
    });
    connect(m_header, &QAbstractButton::clicked, this, &MenuGroupTile::headerTapped);
    connect(m_item, &QAbstractButton::clicked, this, &MenuGroupTile::itemTapped);
}

void MenuGroupTile::setState(bool open, bool narrow, bool animate)
{
    m_header->setOpen(open);
    m_header->setNarrow(narrow);
    // Narrowing the menu hides the item of an open group; widening it again brings the item back,
    // as the open flag is separate.
    showItems(open && !narrow, animate);
}

void MenuGroupTile::showItems(bool shown, bool animate)
{
    // Asking again for the state already being faded to does not restart the fade.
    if (shown == m_itemsShown)
        return;
    m_itemsShown = shown;
    m_fadeAnimation.stop();
    // Must be visible before fading in, or the animation would run unseen.
    if (shown)
        m_items->show();
    // The animation was stopped above; otherwise its next step would overwrite the opacity set
    // here.
    if (!animate) {
        m_fade->setOpacity(shown ? 1.0 : 0.0);
        m_items->setVisible(shown);
        return;
    }
    // Continues from the present opacity: closing at 0.4 fades from 0.4 to 0, still over the full
    // duration.
    m_fadeAnimation.setStartValue(m_fade->opacity());
    m_fadeAnimation.setEndValue(shown ? 1.0 : 0.0);
    m_fadeAnimation.start();
}
