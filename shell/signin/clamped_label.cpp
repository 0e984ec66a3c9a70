/*
 * Lays the full text out at the current width and hands the label only the part that fits the line
 * limit. The full text is kept apart, so each resize starts from it and a wider label can show
 * more again.
 */
#include "shell/signin/clamped_label.h"

#include <QTextLayout>

ClampedLabel::ClampedLabel(int maxLines, QWidget* parent) : QLabel(parent), m_maxLines(maxLines)
{
    setWordWrap(true);
    // Ignoring the width hint lets the layout make the label narrower than its text.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void ClampedLabel::setFullText(const QString& text)
{
    m_full = text;
    relayout();
}

void ClampedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    relayout();
}

void ClampedLabel::relayout()
{
    const int width = contentsRect().width();
    if (width <= 0) {
        setText(m_full);
        return;
    }
    QTextLayout layout(m_full, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTextDirection(layoutDirection());
    layout.setTextOption(option);
    layout.beginLayout();
    QString shown;
    int lines = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (++lines == m_maxLines) {
            // Takes everything from this line on, not just the line, so the ellipsis appears only
            // if text is really left over.
            const QString rest = m_full.mid(line.textStart());
            shown += fontMetrics().elidedText(rest, Qt::ElideRight, width);
            break;
        }
        shown += m_full.mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    if (lines < m_maxLines)
        shown = m_full;
    // Setting the text can trigger another layout pass and resize, so unchanged text is not set
    // again.
    if (text() != shown)
        setText(shown);
}
