#pragma once

#include <QAbstractButton>
#include <QWidget>

#include <functional>

class QHBoxLayout;
class QLabel;
class QScrollArea;
class QToolButton;

// One tab of the strip: its title and a small close icon. The selected tab
// is underlined and its title accented.
class StripTab : public QAbstractButton {
    Q_OBJECT
public:
    StripTab(const QString& title, bool selected, QWidget* parent = nullptr);

    bool isSelected() const { return m_selected; }
    QToolButton* closeButton() const { return m_close; }
    QString title() const { return text(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void updateCloseIcon();

    bool m_selected;
    QLabel* m_label;
    QToolButton* m_close;
};

// The workspace's row of open tabs, in list order from the start side; it
// scrolls sideways when the tabs do not fit. A tap on a tab's close icon
// reports a close (the tab is not selected first); a tap anywhere else on a
// tab reports a selection.
class TabStrip : public QWidget {
    Q_OBJECT
public:
    using IndexCallback = std::function<void(int position)>;

    TabStrip(IndexCallback onSelect, IndexCallback onClose, QWidget* parent = nullptr);

    void setTabs(const QStringList& titles, int selected);
    // Places `widget` after the tabs, outside their scrolling row.
    void setEndWidget(QWidget* widget);

    int count() const { return static_cast<int>(m_tabs.size()); }
    int selectedIndex() const { return m_selected; }
    QStringList titles() const;
    StripTab* tabAt(int position) const;

private:
    IndexCallback m_onSelect;
    IndexCallback m_onClose;
    QScrollArea* m_scroll;
    QWidget* m_row;
    QHBoxLayout* m_rowLayout;
    QList<StripTab*> m_tabs;
    int m_selected = -1;
};
