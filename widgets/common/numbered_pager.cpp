/*
 * Shows a row of page buttons and reports clicks without changing the page itself. A click emits a
 * request; the owner loads that page and calls setPages, which stores the position and rebuilds
 * the number buttons from the list that pagerPageNumbers works out. The arrows live as long as the
 * widget and read the stored position when clicked, while a number button carries its own number.
 */
#include "widgets/common/numbered_pager.h"

#include "core/util/digits.h"
#include "widgets/theme/theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kPrevious = QStringLiteral("صفحه قبل");
const QString kNext = QStringLiteral("صفحه بعد");
const QString kPageWord = QStringLiteral("صفحه ");
const QString kGap = QStringLiteral("...");

QToolButton* arrowButton(const QString& name, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setAccessibleName(name);
    button->setToolTip(name);
    button->setAutoRaise(true);
    button->setFixedSize(32, 32);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

} // namespace

// Page 5 of 10 gives 1, 3, 4, 5, 6, 7, 10, and page 1 of 1 gives just 1. The order matters:
// setPages finds the gaps by comparing neighbours.
QList<int> pagerPageNumbers(int page, int pages)
{
    QList<int> numbers{1};
    for (int n = page - 2; n <= page + 2; ++n) {
        // The first and last pages are added apart from this loop, so both are left out here, as
        // is anything beyond them: page 1 of 10 keeps 2 and 3.
        if (n > 1 && n < pages)
            numbers.append(n);
    }
    if (pages > 1)
        numbers.append(pages);
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}

NumberedPager::NumberedPager(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("numberedPager"));
    setAttribute(Qt::WA_StyledBackground);
    const auto& c = Theme::colors();
    setStyleSheet(QStringLiteral(R"(
QWidget#numberedPager { background: white; border-top: 1px solid #E0E0E0; }
QToolButton[pageNumber="true"] { background: #EEEEEE; color: black; border: none; border-radius: 6px;
  font-size: 13px; min-width: 32px; max-width: 32px; min-height: 32px; max-height: 32px; }
QToolButton[pageNumber="true"]:hover { background: #E0E0E0; }
QToolButton[pageNumber="true"][current="true"] { background: %1; color: %2; font-weight: 700; }
QToolButton[pageNumber="true"]:focus, QToolButton#pagerPrevious:focus, QToolButton#pagerNext:focus
  { border: 2px solid %3; }
QLabel#pagerSummary { color: #616161; font-size: 12px; }
QLabel#pagerGap { color: #757575; }
)")
                      .arg(c.primary.name(), c.onPrimary.name(), c.onSurface.name()));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 6, 8, 6);
    column->setSpacing(4);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setFixedHeight(44);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: white; }"));
    auto* strip = new QWidget(scroll);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    // This stretch and its twin at the other end centre the row; when the row is wider than the
    // view they shrink to nothing and it scrolls sideways.
    row->addStretch(1);
    m_previous = arrowButton(kPrevious, strip);
    m_previous->setObjectName(QStringLiteral("pagerPrevious"));
    row->addWidget(m_previous);
    // The numbers have a layout of their own, so setPages can rebuild them without moving the
    // arrows.
    m_numbersRow = new QHBoxLayout;
    m_numbersRow->setSpacing(6);
    row->addLayout(m_numbersRow);
    m_next = arrowButton(kNext, strip);
    m_next->setObjectName(QStringLiteral("pagerNext"));
    row->addWidget(m_next);
    row->addStretch(1);
    scroll->setWidget(strip);
    column->addWidget(scroll);
    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("pagerSummary"));
    m_summary->setTextFormat(Qt::PlainText);
    m_summary->setAlignment(Qt::AlignCenter);
    column->addWidget(m_summary);

    connect(m_previous, &QToolButton::clicked, this, [this] {
        if (m_page >= 2)
            Q_EMIT pageRequested(m_page - 1);
    });
    connect(m_next, &QToolButton::clicked, this, [this] {
        if (m_page < m_pages)
            Q_EMIT pageRequested(m_page + 1);
    });
    // Both calls use the arrows and the second also the summary label, so they follow the creation
    // of all of these. Until the owner sets pages, the bar shows button 1 with both arrows
    // disabled.
    updateArrows();
    setPages(1, 1, QString());
}

// The values are stored as given, without clamping. An empty list passed as page 1 of 0 still
// shows button 1, with both arrows disabled.
void NumberedPager::setPages(int page, int pages, const QString& summary)
{
    m_page = page;
    m_pages = pages;
    m_summary->setText(summary);
    m_summary->setAccessibleName(summary);
    // The old row goes after the current event: the click that asked for
    // this page may still be running in one of its buttons.
    for (QWidget* item : std::as_const(m_rowItems)) {
        m_numbersRow->removeWidget(item);
        // Deletion waits for the event loop, so without hiding them the old items could show
        // through the new row.
        item->hide();
        item->deleteLater();
    }
    m_rowItems.clear();
    m_numbers.clear();
    m_items.clear();
    // Zero means that no number has been placed yet, which keeps a gap from appearing before the
    // first.
    int last = 0;
    for (const int number : pagerPageNumbers(page, pages)) {
        // For 1, 3, 4, 5, 6, 7, 10 a gap goes before 3 and before 10. One skipped page is enough
        // for a gap.
        if (last && number != last + 1) {
            auto* gap = new QLabel(kGap, this);
            gap->setObjectName(QStringLiteral("pagerGap"));
            m_numbersRow->addWidget(gap);
            m_rowItems.append(gap);
            m_items.append(kGap);
        }
        last = number;
        const QString digits = persianDigits(QString::number(number));
        auto* button = new QToolButton(this);
        button->setText(digits);
        // The style sheet picks its rules by these two properties. They are set while the button
        // is new, before it is first styled; changing them on a shown button would need a fresh
        // polish.
        button->setProperty("pageNumber", true);
        button->setProperty("current", number == page);
        button->setAccessibleName(kPageWord + digits);
        button->setCursor(Qt::PointingHandCursor);
        button->setFocusPolicy(Qt::StrongFocus);
        // The number is captured by value, and the connection ends when the button is deleted.
        connect(button, &QToolButton::clicked, this, [this, number] { Q_EMIT pageRequested(number); });
        m_numbersRow->addWidget(button);
        m_rowItems.append(button);
        m_numbers.append(button);
        m_items.append(QString::number(number));
    }
    m_previous->setEnabled(page >= 2);
    m_next->setEnabled(page < pages);
}

void NumberedPager::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange)
        updateArrows();
}

// The constructor calls this once for the initial direction; later changes arrive through
// changeEvent.
void NumberedPager::updateArrows()
{
    // The arrows point the way of reading: previous towards the line's start.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    m_previous->setText(rtl ? QStringLiteral("›") : QStringLiteral("‹"));
    m_next->setText(rtl ? QStringLiteral("‹") : QStringLiteral("›"));
}
