#pragma once

#include <QHeaderView>

// The titles of a DataGridTable: a soft band with centred titles. A click on
// the title of a sortable column asks for sorting by its field; the arrow
// shows the last order asked for (the same column again flips it, another
// column starts ascending). Sortable titles that are not sorted show a faint
// two-way arrow.
class DataGridHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit DataGridHeader(QWidget* parent = nullptr);

    int sortedSection() const { return m_sortedSection; }
    bool ascending() const { return m_ascending; }
    // The width a section needs to show its whole title (and its arrow).
    int titleWidth(int logicalIndex) const;

Q_SIGNALS:
    void sortRequested(const QString& field);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool isSortable(int logicalIndex) const;
    void onSectionClicked(int logicalIndex);

    int m_sortedSection = -1;
    bool m_ascending = true;
};
