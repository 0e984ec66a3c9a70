/*
 * Paints the frame, label and state colours around one form input and lays out what sits inside
 * it. Setters such as setError store a flag and ask for a repaint; paintEvent then derives the
 * look from those flags, the hover flag and the current focus. The label's height feeds labelBand,
 * which the margins, the minimum height and the painting share, so all of them must keep using
 * that one value. In clickable mode mouse and keys both end in clicked().
 */
#include "resources/field_box.h"

#include "widgets/theme/theme.h"
#include "resources/thin_progress_bar.h"
#include "resources/engine_icons.h"
#include "resources/engine_texts.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QToolButton>

namespace {
constexpr int kRadius = 12;
constexpr int kSidePadding = 12;
constexpr int kMinHeight = 46;

QFont labelFont(const QFont& base)
{
    QFont font = base;
    font.setPointSizeF(base.pointSizeF() * 0.85);
    return font;
}
} // namespace

FieldBox::FieldBox(QWidget* parent)
    : QFrame(parent)
    , m_layout(new QHBoxLayout(this))
    , m_endIcon(new QLabel(this))
    , m_help(new QToolButton(this))
    , m_progress(new ThinProgressBar(this))
{
    setAttribute(Qt::WA_Hover);
    setFrameShape(QFrame::NoFrame);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The inputs inside draw no frame of their own: the box is their frame
    // (the theme's "FieldBox" rules).

    m_layout->setSpacing(6);
    m_endIcon->hide();
    m_help->setIcon(engineIcon(QStringLiteral("help"), Theme::colors().onSurfaceVariant));
    m_help->setIconSize(QSize(20, 20));
    m_help->setCursor(Qt::PointingHandCursor);
    m_help->setToolTip(EngineTexts::helpTitle);
    m_help->setAccessibleName(EngineTexts::helpTitle);
    m_help->setFocusPolicy(Qt::TabFocus);
    m_help->hide();
    connect(m_help, &QToolButton::clicked, this, &FieldBox::helpRequested);
    m_progress->hide();
    m_layout->addWidget(m_progress, 1, Qt::AlignVCenter);
    m_layout->addWidget(m_endIcon, 0, Qt::AlignVCenter);
    m_layout->addWidget(m_help, 0, Qt::AlignVCenter);
    updateMargins();

    // Focus moving between child widgets does not repaint the box, so it listens to the whole
    // application and updates when focus enters, leaves or moves within it. Either pointer is null
    // when focus comes from or goes to no widget.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        const auto inside = [this](QWidget* w) { return w && (w == this || isAncestorOf(w)); };
        if (inside(old) || inside(now))
            update();
    });
}

void FieldBox::setContent(QWidget* content)
{
    if (m_content)
        m_content->deleteLater();
    m_content = content;
    if (content) {
        // Index 0 puts the content ahead of the progress line, the icon and the help button.
        // Content set while the box is busy stays hidden until setBusy(false).
        m_layout->insertWidget(0, content, 1);
        content->setVisible(!m_busy);
        alignContentToStart();
    }
}

void FieldBox::alignContentToStart()
{
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // AlignAbsolute stops Qt from mirroring the flag again: without it AlignRight in a
    // right-to-left layout would land on the left.
    const Qt::Alignment start = Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft);
    if (auto* line = qobject_cast<QLineEdit*>(m_content.data())) {
        line->setAlignment(start | Qt::AlignVCenter);
    } else if (auto* label = qobject_cast<QLabel*>(m_content.data())) {
        label->setAlignment(start | Qt::AlignVCenter);
    } else if (auto* area = qobject_cast<QPlainTextEdit*>(m_content.data())) {
        QTextOption option = area->document()->defaultTextOption();
        // A fixed direction keeps a paragraph from taking its direction, and with it its side,
        // from its own first letters.
        option.setTextDirection(layoutDirection());
        option.setAlignment(start);
        area->document()->setDefaultTextOption(option);
    }
}

void FieldBox::setFloatingLabel(const QString& label)
{
    m_label = label;
    updateMargins();
    update();
}

void FieldBox::setHelpVisible(bool visible)
{
    m_help->setVisible(visible);
}

void FieldBox::setEndIcon(const QIcon& icon)
{
    m_endIcon->setPixmap(icon.pixmap(20, 20));
    m_endIcon->setVisible(!icon.isNull());
}

void FieldBox::setError(bool error)
{
    if (m_error == error)
        return;
    m_error = error;
    update();
}

void FieldBox::setBusy(bool busy)
{
    m_busy = busy;
    m_progress->setVisible(busy);
    if (m_content)
        m_content->setVisible(!busy);
}

void FieldBox::setClickable(bool clickable)
{
    m_clickable = clickable;
    setFocusPolicy(clickable ? Qt::StrongFocus : Qt::NoFocus);
    setCursor(clickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

QSize FieldBox::minimumSizeHint() const
{
    QSize size = QFrame::minimumSizeHint();
    return {size.width(), qMax(size.height(), kMinHeight + labelBand())};
}

int FieldBox::labelBand() const
{
    // Half the label's height, because the label is centred on the outline and the box has to
    // start that far down. A label 16 pixels high gives a band of 8.
    return m_label.isEmpty() ? 0 : QFontMetrics(labelFont(font())).height() / 2;
}

void FieldBox::updateMargins()
{
    const int band = labelBand();
    // The band is added to the top margin and to the minimum height alike, so a label moves the
    // outline down without eating into the 46 pixels below it.
    m_layout->setContentsMargins(kSidePadding, band + 8, kSidePadding - 4, 8);
    setMinimumHeight(kMinHeight + band);
    updateGeometry();
}

bool FieldBox::focusInside() const
{
    const QWidget* focused = QApplication::focusWidget();
    return focused && (focused == this || isAncestorOf(focused));
}

void FieldBox::paintEvent(QPaintEvent*)
{
    const auto& c = Theme::colors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool focused = focusInside();
    const int band = labelBand();

    QColor border = c.outlineVariant;
    qreal penWidth = 1.0;
    // An error outranks focus and hover and shows even on a disabled box; focus then just thickens
    // the pen from 1.5 to 2.
    if (m_error) {
        border = c.error;
        penWidth = focused ? 2.0 : 1.5;
    } else if (focused && isEnabled()) {
        border = c.primary;
        penWidth = 2.0;
    } else if (m_hovered && isEnabled()) {
        border = c.outline;
    }
    // The inset of 1 keeps the widest pen, 2 pixels centred on the edge, inside the widget.
    const QRectF box = QRectF(rect()).adjusted(1, band + 1, -1, -1);
    painter.setPen(QPen(border, penWidth));
    painter.setBrush(isEnabled() ? QColor(Qt::white) : c.surface);
    painter.drawRoundedRect(box, kRadius, kRadius);

    if (!m_label.isEmpty()) {
        const QFont font = labelFont(this->font());
        const QFontMetrics metrics(font);
        const int textWidth = metrics.horizontalAdvance(m_label);
        const int gap = 4;
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        const int x = rtl ? int(box.right()) - kSidePadding - textWidth : int(box.left()) + kSidePadding;
        // With a label 16 pixels high the band is 8 and the outline's top edge lies at y = 9. A
        // 2-pixel pen covers 8 to 10 there, and the patch drawn below, 11 high, hides it.
        const QRect textRect(x, 0, textWidth, metrics.height());
        painter.setPen(Qt::NoPen);
        painter.setBrush(isEnabled() ? QColor(Qt::white) : c.surface);
        // Break the outline behind the label.
        painter.drawRect(QRect(x - gap, 0, textWidth + 2 * gap, band + 3));
        painter.setFont(font);
        painter.setPen(m_error ? c.error : (focused && isEnabled() ? c.primary : c.onSurfaceVariant));
        painter.drawText(textRect, Qt::AlignCenter, m_label);
    }
}

void FieldBox::mouseReleaseEvent(QMouseEvent* event)
{
    // Qt sends the release to the widget that was pressed, so the position test drops a press that
    // was dragged off the box.
    if (m_clickable && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        setFocus(Qt::MouseFocusReason);
        Q_EMIT clicked();
        return;
    }
    QFrame::mouseReleaseEvent(event);
}

void FieldBox::keyPressEvent(QKeyEvent* event)
{
    if (m_clickable && (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        Q_EMIT clicked();
        return;
    }
    QFrame::keyPressEvent(event);
}

void FieldBox::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QFrame::enterEvent(event);
}

void FieldBox::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QFrame::leaveEvent(event);
}

void FieldBox::changeEvent(QEvent* event)
{
    // The band is measured from the font, so the margins and minimum height go stale when it
    // changes.
    if (event->type() == QEvent::FontChange)
        updateMargins();
    if (event->type() == QEvent::LayoutDirectionChange)
        alignContentToStart();
    QFrame::changeEvent(event);
}
