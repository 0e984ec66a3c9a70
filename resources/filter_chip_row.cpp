/*
 * Shows filters as wrapping chips and boxes over a FilterControls object that holds the values. A
 * chip never selects itself: its click goes to tapToggle, the value map changes, valuesChanged
 * calls refresh, and setSelected then starts the animation. The animation moves m_progress between
 * 0 and 1, and paintEvent blends colours, ring and check mark from that one number. Typed filters
 * get their boxes from buildTypedBox and follow valuesChanged on their own.
 */
#include "resources/filter_chip_row.h"

#include "widgets/theme/theme.h"
#include "resources/filter_controls.h"
#include "resources/flow_layout.h"

#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace {

constexpr int kChipHeight = 42;
constexpr int kChipPadding = 12;
constexpr int kChipIcon = 18;
constexpr int kChipGap = 6;

// Blends channel by channel, alpha included: t = 0 gives `from`, t = 1 gives `to`, and a channel
// going from 0.2 to 0.6 is 0.4 at t = 0.5.
QColor mix(const QColor& from, const QColor& to, qreal t)
{
    return QColor::fromRgbF(from.redF() + (to.redF() - from.redF()) * t,
                            from.greenF() + (to.greenF() - from.greenF()) * t,
                            from.blueF() + (to.blueF() - from.blueF()) * t,
                            from.alphaF() + (to.alphaF() - from.alphaF()) * t);
}

} // namespace

// ---------------------------------------------------------------- FilterToggleChip

FilterToggleChip::FilterToggleChip(const QString& label, QWidget* parent)
    : QAbstractButton(parent)
    , m_animation(new QVariantAnimation(this))
{
    setText(label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_animation->setDuration(kAnimationMs);
    // This curve stays within 0 to 1. One that overshoots would hand mix and setAlphaF values
    // outside their range.
    m_animation->setEasingCurve(QEasingCurve::InOutQuad);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_progress = value.toReal();
        update();
    });
}

void FilterToggleChip::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    const qreal target = selected ? 1.0 : 0.0;
    m_animation->stop();
    // A hidden chip jumps straight to its end state, so the values set while the row is being
    // built do not play as an animation when it first appears.
    if (!isVisible()) {
        m_progress = target;
        update();
        return;
    }
    // Starting from the current progress avoids a jump when the chip is switched back midway:
    // deselected at 0.4, it runs from 0.4 to 0, still over the full duration.
    m_animation->setStartValue(m_progress);
    m_animation->setEndValue(target);
    m_animation->start();
}

void FilterToggleChip::changeEvent(QEvent* event)
{
    // The style sheet's font arrives after construction: measure again.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        updateGeometry();
    QAbstractButton::changeEvent(event);
}

QSize FilterToggleChip::sizeHint() const
{
    // The sum must match the positions in paintEvent: 12 + 18 + 6 before the text and 12 + 4 after
    // it, so a text 40 wide gives a chip 92 wide.
    const int textWidth = fontMetrics().horizontalAdvance(text());
    return {kChipPadding + kChipIcon + kChipGap + textWidth + kChipPadding + 4, kChipHeight};
}

void FilterToggleChip::paintEvent(QPaintEvent*)
{
    const auto& c = Theme::colors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal t = m_progress;
    const QRectF pill = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = 12;

    QColor fill = mix(QColor(Qt::white), c.secondaryContainer, t);
    // Hover and press darken the already blended fill, so they show on plain and selected chips
    // alike.
    if (underMouse() || isDown())
        fill = mix(fill, c.onSurface, isDown() ? 0.12 : 0.06);
    // At t = 1 the border has the colour of the selected fill and melts into it; keyboard focus
    // still outlines the chip.
    const QColor border = hasFocus() ? c.primary : mix(c.outlineVariant, c.secondaryContainer, t);
    painter.setPen(QPen(border, 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(pill, radius, radius);

    // The leading icon: an empty circle, turning into a check mark.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const qreal iconX = rtl ? width() - kChipPadding - kChipIcon : kChipPadding;
    const QRectF icon(iconX, (height() - kChipIcon) / 2.0, kChipIcon, kChipIcon);
    // Ring and tick fade across each other: at t = 0.5 both are drawn at half opacity, and at
    // either end just one remains.
    if (t < 1) {
        QColor ring = c.onSurfaceVariant;
        ring.setAlphaF(float(1 - t));
        painter.setPen(QPen(ring, 1.6));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(icon.adjusted(2, 2, -2, -2));
    }
    if (t > 0) {
        QColor tick = c.onPrimaryContainer;
        tick.setAlphaF(float(t));
        QPainterPath path;
        path.moveTo(icon.left() + icon.width() * 0.18, icon.top() + icon.height() * 0.52);
        path.lineTo(icon.left() + icon.width() * 0.42, icon.top() + icon.height() * 0.75);
        path.lineTo(icon.left() + icon.width() * 0.84, icon.top() + icon.height() * 0.28);
        painter.setPen(QPen(tick, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(path);
    }

    painter.setPen(mix(c.onSurfaceVariant, c.onPrimaryContainer, t));
    const qreal textStart = kChipPadding + kChipIcon + kChipGap;
    // In a chip 92 wide, left to right puts the text from x = 36 on. Right to left ends it at x =
    // 56, leaving the gap of 6 before the icon, which starts at 62.
    const QRectF textRect = rtl ? QRectF(0, 0, width() - textStart, height())
                                : QRectF(textStart, 0, width() - textStart, height());
    painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft), text());
}

// ---------------------------------------------------------------- FilterChipRow

FilterChipRow::FilterChipRow(QList<FilterSpec> filters, std::function<void(const QueryParameters&)> onChanged,
                             QWidget* parent)
    : QWidget(parent)
    , m_controls(new FilterControls(std::move(filters), std::move(onChanged), this))
{
    auto* flow = new FlowLayout(this, 8, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const FilterSpec& filter : m_controls->filters()) {
        QWidget* item = nullptr;
        if (!filter.type) {
            auto* chip = new FilterToggleChip(filter.label, this);
            connect(chip, &FilterToggleChip::clicked, m_controls, [this, filter] { m_controls->tapToggle(filter); });
            item = chip;
        } else {
            item = m_controls->buildTypedBox(filter, this);
        }
        // Null entries are kept so that positions match the filter list, which control() and
        // refresh() index by.
        m_items.append(item);
        if (item)
            flow->addWidget(item);
    }
    connect(m_controls, &FilterControls::valuesChanged, this, &FilterChipRow::refresh);
    refresh();
}

void FilterChipRow::setPauseInterval(std::chrono::milliseconds pause)
{
    m_controls->setPauseInterval(pause);
}

const QueryParameters& FilterChipRow::values() const
{
    return m_controls->values();
}

QWidget* FilterChipRow::control(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

void FilterChipRow::refresh()
{
    const QList<FilterSpec>& filters = m_controls->filters();
    for (int i = 0; i < filters.size(); ++i) {
        // The cast skips both typed boxes and null entries, leaving the toggles.
        if (auto* chip = qobject_cast<FilterToggleChip*>(m_items.at(i)))
            chip->setSelected(m_controls->isActive(filters.at(i)));
    }
}
