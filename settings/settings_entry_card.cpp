/*
 * A button painted by hand: labels in a row layout carry the icon, the texts and the chevron,
 * while paintEvent draws the rounded background and border beneath them. The full subtitle stays
 * in a member; a resize measures it at the new width and puts a cut copy into the label when
 * needed. Selection and layout direction both lead to updateChevron, which draws the arrow pixmap
 * again.
 */
#include "settings/settings_entry_card.h"

#include "widgets/common/card_shadow.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QVBoxLayout>

namespace {

// Must stay at least 1, since clampedSubtitle indexes the line at kSubtitleLines - 1.
constexpr int kSubtitleLines = 4;

} // namespace

SettingsEntryCard::SettingsEntryCard(SettingsGlyph glyph, const QColor& color, const QString& title,
                                     const QString& subtitle, Look look, QWidget* parent)
    : QAbstractButton(parent), m_look(look), m_titleText(title), m_subtitleText(subtitle),
      m_title(new QLabel(title, this)), m_subtitle(new QLabel(subtitle, this)), m_chevron(new QLabel(this))
{
    setObjectName(QStringLiteral("settingsEntry"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(title);
    setAccessibleDescription(subtitle);
    // paintEvent does not draw text(); the visible title is the label, and this keeps the button's
    // own text equal to it.
    setText(title);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Asks for a repaint when the pointer enters or leaves, which the underMouse() test in
    // paintEvent relies on.
    setAttribute(Qt::WA_Hover);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(12);
    auto* icon = new QLabel(this);
    icon->setPixmap(settingsGlyphTile(glyph, color, 40, 20));
    icon->setFixedSize(40, 40);
    row->addWidget(icon, 0, Qt::AlignTop);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    for (QLabel* label : {m_title, m_subtitle}) {
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        // Clicks and hovering pass through the labels to the button beneath.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    QFont titleFont = m_title->font();
    titleFont.setPointSizeF(look.titlePoints);
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    QFont subtitleFont = m_subtitle->font();
    subtitleFont.setPointSizeF(9);
    m_subtitle->setFont(subtitleFont);
    Theme::setLook(m_subtitle, QStringLiteral("dim"));
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    row->addLayout(texts, 1);
    // This 18 and the icon's 40 are repeated in resizeEvent's width sum; change them together.
    m_chevron->setFixedSize(18, 18);
    row->addWidget(m_chevron, 0, Qt::AlignVCenter);
    for (QLabel* label : {icon, m_chevron})
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    updateChevron();
    applyPaintedShadow(this, {QColor(0, 0, 0, 13), QPoint(0, 4), 10, look.radius});
}

void SettingsEntryCard::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    updateChevron();
    update();
}

QSize SettingsEntryCard::sizeHint() const
{
    return layout() ? layout()->sizeHint() : QAbstractButton::sizeHint();
}

QSize SettingsEntryCard::minimumSizeHint() const
{
    return layout() ? layout()->minimumSize() : QAbstractButton::minimumSizeHint();
}

void SettingsEntryCard::updateChevron()
{
    // Blue needs both flags: a card that is not selectable keeps a grey chevron even after
    // setSelected(true).
    const QColor color = m_look.selectable && m_selected ? SettingsColor::selected : SettingsColor::grey;
    // The chevron points toward the reading direction's end.
    m_chevron->setPixmap(settingsGlyph(SettingsGlyph::Chevron, color, 18, layoutDirection() == Qt::LeftToRight));
}

QString SettingsEntryCard::clampedSubtitle(int width) const
{
    // The subtitle in at most four lines, broken where they break at this
    // width; the fourth ends with "…" when more would follow.
    if (width <= 8)
        return m_subtitleText;
    const qreal lineWidth = width - 4;   // a little room for the label's own wrapping
    QTextLayout layout(m_subtitleText, m_subtitle->font());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QList<std::pair<int, int>> lines;   // start, length
    // createLine returns an invalid line once the text is used up, which ends the loop.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(lineWidth);
        lines.append({line.textStart(), line.textLength()});
    }
    layout.endLayout();
    // The text goes back untouched, so that resizeEvent can tell an uncut subtitle by comparing.
    if (lines.size() <= kSubtitleLines)
        return m_subtitleText;
    QStringList shown;
    // With six measured lines, the first three are copied as they broke; all the text from the
    // fourth line's start then goes to elidedText, which cuts it to one line.
    for (int i = 0; i < kSubtitleLines - 1; ++i)
        shown << m_subtitleText.mid(lines[i].first, lines[i].second).trimmed();
    const QFontMetrics metrics(m_subtitle->font());
    shown << metrics.elidedText(m_subtitleText.mid(lines[kSubtitleLines - 1].first), Qt::ElideRight, int(lineWidth));
    return shown.join(u'\n');
}

void SettingsEntryCard::resizeEvent(QResizeEvent* event)
{
    QAbstractButton::resizeEvent(event);
    // The subtitle's width follows from the card's: the margins, the icon,
    // the chevron and the spaces between them.
    const QMargins margins = layout()->contentsMargins();
    // A card 300 wide leaves 300 - 14 - 14 - 40 - 18 - 2 * 12 = 190 for the texts.
    const int textWidth = width() - margins.left() - margins.right() - 40 - 18 - 2 * layout()->spacing();
    const QString shown = clampedSubtitle(textWidth);
    // A new label text makes the layout run again, so an unchanged result stops here.
    if (shown == m_subtitle->text())
        return;
    // A cut subtitle carries its own line breaks: the label's own wrapping
    // measures a little differently and could make a fifth line.
    m_subtitle->setWordWrap(shown == m_subtitleText);
    m_subtitle->setText(shown);
}

void SettingsEntryCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Inset by half of the 1.5 pen, so the whole stroke stays inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
    QColor border = Qt::transparent;
    // Selection wins over focus: a selected card looks the same with or without the keyboard
    // focus.
    if (m_look.selectable && m_selected)
        border = SettingsColor::selected;
    else if (hasFocus())
        border = Theme::colors().primary;
    p.setPen(border.alpha() ? QPen(border, 1.5) : QPen(Qt::NoPen));
    p.setBrush(underMouse() || isDown() ? QColor(0xFA, 0xFA, 0xFA) : QColor(Qt::white));
    p.drawRoundedRect(box, m_look.radius, m_look.radius);
}

void SettingsEntryCard::keyPressEvent(QKeyEvent* event)
{
    // Enter is turned into a click here; the other keys, Space among them, are left to the base
    // class.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void SettingsEntryCard::changeEvent(QEvent* event)
{
    // The chevron is a finished pixmap and does not mirror itself when the direction changes.
    if (event->type() == QEvent::LayoutDirectionChange)
        updateChevron();
    QAbstractButton::changeEvent(event);
}
