/*
 * Builds the small controls of an invoice card and cuts their text to the space they get.
 * TileInfoRow keeps the full text and hands it to elidedLines on each resize, so its label is
 * always derived from the kept text and the current width.
 */
#include "invoices/invoice_tile_controls.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QTextLayout>

TileActionButton::TileActionButton(const QIcon& icon, const QString& label, const QColor& color,
                                   std::function<void()> onTap, QWidget* parent)
    : QToolButton(parent)
{
    setIcon(icon);
    setIconSize(QSize(18, 18));
    setText(label);
    setAccessibleName(label);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setAutoRaise(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setStyleSheet(QStringLiteral("QToolButton { color: %1; font-size: 12px; padding: 2px 8px; border: none;"
                                 " border-radius: 6px; }"
                                 " QToolButton:hover { background: rgba(%2, %3, %4, 20); }"
                                 " QToolButton:focus { border: 1px solid %1; }")
                      .arg(color.name())
                      .arg(color.red())
                      .arg(color.green())
                      .arg(color.blue()));
    // An empty `onTap` is allowed and the press then does nothing; calling an empty std::function
    // would throw.
    connect(this, &QToolButton::clicked, this, [onTap = std::move(onTap)] {
        if (onTap)
            onTap();
    });
}

QString elidedLines(const QString& text, const QFont& font, int width, int lines)
{
    // With no width or no lines to fill there is nothing to measure against, so the text comes
    // back uncut.
    if (width <= 0 || lines <= 0)
        return text;
    const QFontMetrics metrics(font);
    QTextLayout layout(text, font);
    layout.beginLayout();
    QStringList shown;
    int start = 0;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        // With `lines` = 2 the first pass stores one wrapped line; the second finds size 1 and
        // elides all the text from `start`, so no third line is laid out.
        if (shown.size() == lines - 1) {
            // The last line allowed takes the rest, cut to fit.
            shown.append(metrics.elidedText(text.mid(start), Qt::ElideRight, width));
            start = int(text.size());
            break;
        }
        shown.append(text.mid(line.textStart(), line.textLength()).trimmed());
        start = line.textStart() + line.textLength();
    }
    layout.endLayout();
    return shown.join(QLatin1Char('\n'));
}

TileInfoRow::TileInfoRow(const QIcon& icon, const QString& text, QWidget* parent)
    : QWidget(parent)
    , m_text(text)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    auto* iconLabel = new QLabel(this);
    iconLabel->setPixmap(icon.pixmap(16, 16));
    iconLabel->setFixedSize(16, 16);
    row->addWidget(iconLabel, 0, Qt::AlignTop);
    m_label = new QLabel(text, this);
    m_label->setTextFormat(Qt::PlainText);
    m_label->setStyleSheet(QStringLiteral("QLabel { color: #424242; font-size: 14px; }"));
    m_label->setAccessibleName(text);
    m_label->setToolTip(text);
    // Ignored keeps a long text from setting the row's width; the label takes what the layout
    // gives and the text is cut to that.
    m_label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(m_label, 1);
}

void TileInfoRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    elide();
}

// Cuts from m_text, not from what the label shows, so a row that grows wider gets back words cut
// earlier.
void TileInfoRow::elide()
{
    m_label->setText(elidedLines(m_text, m_label->font(), m_label->width(), 2));
}
