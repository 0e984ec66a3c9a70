/*
 * Builds the widgets that surround settings content and returns them without a parent, so the
 * caller has to place them. A full page is a frame around the same scrolling wrapper.
 */
#include "settings/settings_page_frame.h"

#include "widgets/common/page_app_bar.h"
#include "widgets/theme/theme.h"

#include "settings/settings_icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

QLabel* settingsGreyLabel(const QString& text, qreal points)
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPointSizeF(points);
    label->setFont(font);
    Theme::setLook(label, QStringLiteral("dim"));
    return label;
}

QWidget* scrollingPage(QWidget* content, int maxWidth, int margin)
{
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("settingsScroll"));
    // Lets inner follow the viewport's width, so content wraps instead of running out of reach
    // while the horizontal bar is off.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setAccessibleName(content->accessibleName());
    auto* inner = new QWidget;
    Theme::setLook(inner, QStringLiteral("clear"));
    auto* row = new QHBoxLayout(inner);
    row->setContentsMargins(margin, margin, margin, margin);
    if (maxWidth > 0) {
        content->setMaximumWidth(maxWidth);
        row->addStretch(1);
        // The large stretch gives content nearly all the width until its maximum stops it. In a
        // viewport 900 wide with margin 16 and maximum 700, 868 are available and 84 remain on
        // each side.
        row->addWidget(content, 100, Qt::AlignTop);
        row->addStretch(1);
    } else {
        row->addWidget(content, 1, Qt::AlignTop);
    }
    // The scroll area takes ownership of inner, whose layout must already be in place.
    scroll->setWidget(inner);
    Theme::setLook(scroll->viewport(), QStringLiteral("clear"));
    return scroll;
}

QWidget* settingsFullPage(const QString& title, QWidget* body)
{
    auto* page = new PageFrame(title, scrollingPage(body, 700, 16));
    page->setObjectName(QStringLiteral("settingsFullPage"));
    page->setAccessibleName(title);
    Theme::setLook(page, QStringLiteral("page"));
    return page;
}
