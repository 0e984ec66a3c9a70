#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QToolButton;

// The page numbers that get a button: 1, the pages from page - 2 to
// page + 2 inside the list, and the last page; ascending, each once.
QList<int> pagerPageNumbers(int page, int pages);

// The pager of the full-screen lists: a white bar with a previous button,
// one button per number of pagerPageNumbers ("..." between two that are not
// consecutive), a next button and, under them, a summary line that the list
// gives ("صفحه ۵ از ۱۰ — ۹۸ فاکتور"). Every button, the current page's too,
// asks for its page; the list decides what to load.
class NumberedPager : public QWidget {
    Q_OBJECT
public:
    explicit NumberedPager(QWidget* parent = nullptr);

    void setPages(int page, int pages, const QString& summary);
    int page() const { return m_page; }
    int pages() const { return m_pages; }

    QToolButton* previousButton() const { return m_previous; }
    QToolButton* nextButton() const { return m_next; }
    // The number buttons in order; their text is the number in Persian digits.
    const QList<QToolButton*>& numberButtons() const { return m_numbers; }
    // What the row reads, in order: the numbers in Latin digits and "...".
    QStringList shownItems() const { return m_items; }
    QLabel* summaryLabel() const { return m_summary; }

Q_SIGNALS:
    void pageRequested(int page);

protected:
    void changeEvent(QEvent* event) override;

private:
    void updateArrows();

    int m_page = 1;
    int m_pages = 1;
    QToolButton* m_previous;
    QToolButton* m_next;
    QHBoxLayout* m_numbersRow;
    QList<QToolButton*> m_numbers;
    QList<QWidget*> m_rowItems;   // the number buttons and the "..." labels
    QStringList m_items;
    QLabel* m_summary;
};
