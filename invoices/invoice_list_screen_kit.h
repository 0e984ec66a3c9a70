#pragma once

#include "core/util/list_query.h"
#include "invoices/invoice_list_logic.h"
#include "sales/invoice_repository.h"
#include "sales/sales_invoice.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class DateRangeFilterBar;
class MoneyChoice;
class NumberedPager;
class PageAppBar;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedLayout;
class QTimer;
class QToolButton;
class QVBoxLayout;
class QWidget;

// The pieces that the invoice lists share: the workspace tab's filter
// helpers, and the parts of the full-screen sales and purchase lists (search
// box, folding filter card, list area, floating button, pushed pages).

// ---------------------------------------------------------------- filters

// The value of `key` in the list's filters, or none.
std::optional<QString> filterValue(const InvoiceFilters& filters, const char* key);
// A drop-down's value as a filter value: "" ("همه") is none.
std::optional<QString> choiceValue(const QString& value);
// Fills a filter drop-down and shows `value` ("همه" for "" or a value no option has).
void showFilter(MoneyChoice* choice, const QList<FilterOption>& options, const std::optional<QString>& value);
// The account lists that tell whether anything can be paid: page 1, limit
// 10, no search, no sort, no filters (the payment dialog's own).
ListQuery payAccountsQuery();

// ---------------------------------------------------------------- full-screen lists

// The full-screen lists' look; `bodyName` is the object name of the grey body.
QString invoiceListScreenStyleSheet(const QString& bodyName);

// "صفحه ۵ از ۱۰ — ۹۸ فاکتور": the numbered pager's summary.
QString invoicePagerSummary(int page, int pages, int total);

// The app bar's reload button "بارگذاری دوباره" (the desktop's pull to refresh).
QToolButton* makeListReloadButton(QWidget* bar);
// F5 on `screen` (or any of its children) runs `reload`.
void onRefreshKey(QWidget* screen, std::function<void()> reload);

// The search field: an icon at its start, `hint`, and a clear button at its
// end (hidden until the field holds text).
struct ListSearchBox {
    QFrame* box = nullptr;
    QLineEdit* field = nullptr;
    QToolButton* clear = nullptr;
};
ListSearchBox makeListSearchBox(QWidget* parent, const QString& hint);
// The search that applies itself: each edit shows or hides the clear button
// and (re)starts `debounce`, which calls `search` with the field's text when
// it fires; Return searches at once; the clear button stops the timer,
// empties the field and searches "" at once.
void wireDebouncedSearch(const ListSearchBox& search, QTimer* debounce, QObject* context,
                         std::function<void(const QString&)> onSearch);

// The folding filter card: a toggle "فیلترها" with a count badge, then the
// body (closed at first) whose column takes the filter controls, 10 apart.
struct ListFilterCard {
    QFrame* card = nullptr;
    QToolButton* toggle = nullptr;
    QLabel* badge = nullptr;
    QWidget* body = nullptr;
    QVBoxLayout* rows = nullptr;
};
ListFilterCard makeListFilterCard(QWidget* parent);
// The badge shows `count` in Persian digits, hidden at 0.
void showFilterCount(QLabel* badge, int count);

// The filters the sales and purchase pages share: "وضعیت پرداخت" and "ماه"
// side by side, "بازه زمانی", then the custom range.
struct PeriodFilters {
    MoneyChoice* paymentStatus = nullptr;
    MoneyChoice* month = nullptr;
    MoneyChoice* dateRange = nullptr;
    DateRangeFilterBar* rangeBar = nullptr;
};
// What the controls change in the list's state (the list's own notifier).
struct PeriodFilterActions {
    std::function<void(const QString& key, const std::optional<QString>& value)> setFilter;
    std::function<void(std::optional<int> month)> setMonth;
    std::function<void(const std::optional<QString>& from, const std::optional<QString>& to)> setDateRange;
};
PeriodFilters addPeriodFilters(const ListFilterCard& card, QObject* context, PeriodFilterActions actions);
// The controls show what the state holds.
void showPeriodFilters(const PeriodFilters& controls, const InvoiceFilters& filters, std::optional<int> month);

// The list area: progress, error with "تلاش مجدد", the empty text, or the
// column of cards (88 free under the last one, room for the floating button).
struct ListArea {
    enum Page { loadingPage = 0, errorPage = 1, emptyPage = 2, listPage = 3 };
    QWidget* holder = nullptr;
    QStackedLayout* stack = nullptr;
    QLabel* error = nullptr;
    QPushButton* retry = nullptr;
    QLabel* empty = nullptr;
    QLabel* emptyIcon = nullptr;
    QVBoxLayout* tiles = nullptr;   // cards go before its last two items
};
ListArea makeListArea(QWidget* parent, const QString& loadingName);
// The empty page's text and icon: `noMatch` with a search icon when the list
// is narrowed by a search or a counted filter, else `none`.
void showEmptyList(const ListArea& area, bool narrowed, const QString& noMatch, const QString& none);

// The wide floating button "+ `label`" over a full-screen list.
QPushButton* makeFloatingAddButton(QWidget* parent, const QString& label);
// Places it over the list area's end corner.
void placeFloatingButton(QPushButton* button, QWidget* areaHolder);

// The whole page of a full-screen invoice list, top to bottom: the app bar
// (title, reload, the "خروجی" menu), the search box, the filter card, the
// list area, the numbered pager (hidden) and the floating add button over
// the list. What each part does is the list's own.
struct ListScreenParts {
    QString title;
    QString bodyName;      // object name of the grey body
    QString searchHint;
    QString loadingName;   // the progress ring's accessible name
    QString addLabel;
    int searchDelayMs = 500;
    std::function<QWidget*()> filterCard;
    std::function<void(const QString& format)> onExport;
    std::function<void(const QString& text)> onSearch;
    std::function<void()> onReload;   // the reload button, "تلاش مجدد" and F5
    std::function<void(int page)> onPage;
    std::function<void()> onAdd;
};
struct ListScreenFrame {
    PageAppBar* bar = nullptr;
    QToolButton* reload = nullptr;
    QToolButton* exportButton = nullptr;
    ListSearchBox search;
    QTimer* searchDebounce = nullptr;
    ListArea area;
    NumberedPager* pager = nullptr;
    QPushButton* add = nullptr;
};
ListScreenFrame buildListScreenFrame(QWidget* screen, const ListScreenParts& parts);

// Pushes `page` on the Navigator over `screen`; `onTrue` runs when it closes
// with true. Without a Navigator the page is dropped.
void pushListPage(QWidget* screen, QWidget* page, std::function<void()> onTrue);

// The connectivity check of the full-screen lists: when online and `self`
// is still shown, runs and awaits `action`; offline, the no-internet notice
// runs it once the connection is back.
QCoro::Task<void> runOnceConnected(QPointer<QWidget> self, std::function<QCoro::Task<void>()> action);
