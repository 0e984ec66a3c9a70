/*
 * Builds a frameless row that scrolls sideways, in two steps: the constructor creates the area and
 * the row, and finish hands the filled strip to the area and ties a widget's height to it.
 */
#include "resources/side_scroll_strip.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>

SideScrollStrip::SideScrollStrip(QWidget* parent, const QMargins& margins)
    : area(new QScrollArea(parent))
{
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->viewport()->setAutoFillBackground(false);
    strip = new QWidget(area);
    strip->setAutoFillBackground(false);
    row = new QHBoxLayout(strip);
    row->setContentsMargins(margins);
    row->setSpacing(8);
}

void SideScrollStrip::finish(QWidget* sized)
{
    row->addStretch(1);
    area->setWidget(strip);
    // The pointers are captured by value, so the later signal doesn't depend on this struct. A 40
    // px strip with a 12 px bar gives 52, or 40 when nothing needs scrolling.
    const auto fitHeight = [scroll = area, content = strip, sized] {
        const int bar = scroll->horizontalScrollBar()->maximum() > 0
                      ? scroll->horizontalScrollBar()->sizeHint().height()
                      : 0;
        sized->setFixedHeight(content->sizeHint().height() + bar);
    };
    QObject::connect(area->horizontalScrollBar(), &QScrollBar::rangeChanged, sized, fitHeight);
    fitHeight();
}
