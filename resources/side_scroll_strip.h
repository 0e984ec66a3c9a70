#pragma once

#include <QMargins>

class QHBoxLayout;
class QScrollArea;
class QWidget;

// A row of controls that scrolls sideways when it is wider than its place
// (the filter bar, the card list's sort chips). Fill `row`, then finish().
struct SideScrollStrip {
    QScrollArea* area = nullptr;
    QWidget* strip = nullptr;
    QHBoxLayout* row = nullptr;

    SideScrollStrip(QWidget* parent, const QMargins& margins);
    // Closes the row and keeps `sized` (the area or a widget holding it) as
    // tall as the row, plus the scroll bar while the row is wider than the area.
    void finish(QWidget* sized);
};
