#pragma once

#include <QDialog>

// A modal sheet anchored to the bottom of its window: at most `maxWidth`
// logical pixels wide and `maxHeightShare` of the window's height, rounded
// at its top corners. Escape or a click on the dimmed window outside it
// dismisses it (rejected); what it closes with is its caller's business.
class BottomSheet : public QDialog {
    Q_OBJECT
public:
    explicit BottomSheet(QWidget* parent, int maxWidth = 600, qreal maxHeightShare = 0.8);

    // Lays the sheet against the bottom of its window for its content's height.
    void place();

    // The window a sheet opened from `widget` stands in: a sheet opened from
    // another sheet stands in the window beneath both.
    static QWidget* anchorWindow(QWidget* widget);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int m_maxWidth;
    qreal m_maxHeightShare;
};
