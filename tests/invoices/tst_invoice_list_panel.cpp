// The workspace tab "فاکتورها" against the stand-in: what each filter, the
// search and the pager send (the Jalali month across Esfand 29 and 30), the
// page's sort, the search field over a searched shared list, the actions a
// user gets by permission, the cancel's confirmation, the view dialog and
// the editor in place of the list.
#include "core/async/detached.h"
#include "core/session/current_user.h"
#include "core/state/app_container.h"
#include "invoices/invoice_editor_panel.h"
#include "invoices/invoice_list_panel.h"
#include "invoices/invoice_view_dialog.h"
#include "invoices/invoice_texts.h"
#include "money/money_form_kit.h"
#include "resources/data_grid_table.h"
#include "resources/date_range_filter_bar.h"
#include "resources/list_pager.h"
#include "sales/invoices_notifier.h"
#include "tests/resources/engine_test_support.h"
#include "tests/support/screen_harness.h"
#include "tests/support/test_input.h"
#include "tests/support/test_main.h"
#include "tools/standin/standin_resources.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QHeaderView>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

namespace T = InvoiceTexts;
using Query = QList<std::pair<QString, QString>>;

namespace {

class PanelHarness : public StandinScreenHarness {
public:
    explicit PanelHarness(const QString& phone = StandinAuth::ownerPhone)
        : StandinScreenHarness(QSize(1024, 700), phone)
    {
    }

    InvoicesNotifier& notifier() { return container().read(InvoicesProvider); }
    int listRequests() { return standin().requestCount(QStringLiteral("/invoice")); }
    Query sent() { return lastListQuery(QStringLiteral("/invoice")); }
    Query sentFilters() { return sent().mid(3); }

    // A panel in the window, its first page in.
    InvoiceListPanel* show()
    {
        // Permissions first, so that the panel starts with the real user.
        auto& user = container().read(currentUserProvider);
        for (int i = 0; i < 300 && !user.state().hasData(); ++i)
            QTest::qWait(10);
        auto* panel = new InvoiceListPanel(container());
        navigator()->push(panel);
        waitIdle(panel);
        return panel;
    }

    bool waitIdle(InvoiceListPanel* panel)
    {
        QTest::qWait(1);
        for (int i = 0; i < 500; ++i) {
            if (!notifier().state().loading && panel->shown() != InvoiceListPanel::Shown::loading)
                return true;
            QTest::qWait(10);
        }
        return false;
    }
};

} // namespace

class InvoiceListPanelTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The first page, then each filter control as the user picks it, and
    // what the shared list sends for it.
    void filtersSendWhatTheyShow()
    {
        PanelHarness h;
        auto* panel = h.show();
        QCOMPARE(h.sent(), (Query{{"search", ""}, {"page", "1"}, {"limit", "10"}}));
        QCOMPARE(panel->shown(), InvoiceListPanel::Shown::grid);
        QCOMPARE(panel->grid()->rowCount(), 10);
        QVERIFY(panel->pager()->isVisible());
        QCOMPARE(panel->pager()->text(), QStringLiteral("صفحه ۱ از ۲۰ — ۲۰۰ فاکتور"));

        QVERIFY(EngineTest::chooseOption(panel->paymentStatusFilter()->box(), QStringLiteral("تسویه شده")));
        QVERIFY(h.waitIdle(panel));
        QCOMPARE(h.sent(), (Query{{"search", ""}, {"page", "1"}, {"limit", "10"}, {"payment_status", "paid"}}));
        for (const SalesInvoice& invoice : panel->shownRows())
            QCOMPARE(invoice.paymentStatus, QStringLiteral("paid"));

        // Esfand of a leap year ends on the 30th, of a common year on the 29th.
        h.notifier().setToday([] { return QDate(2025, 1, 15); });   // 1403/10/26
        QVERIFY(EngineTest::chooseOption(panel->monthFilter()->box(), QStringLiteral("اسفند")));
        QVERIFY(h.waitIdle(panel));
        QCOMPARE(h.sentFilters(), (Query{{"payment_status", "paid"}, {"from_date", "2025-02-19"}, {"to_date", "2025-03-20"}}));
        QCOMPARE(panel->dateRangeBar()->from(), QStringLiteral("2025-02-19"));
        h.notifier().setToday([] { return QDate(2025, 6, 1); });    // 1404/03/11
        QVERIFY(EngineTest::chooseOption(panel->monthFilter()->box(), T::all));
        QVERIFY(h.waitIdle(panel));
        QCOMPARE(h.sentFilters(), (Query{{"payment_status", "paid"}}));
        QVERIFY(EngineTest::chooseOption(panel->monthFilter()->box(), QStringLiteral("اسفند")));
        QVERIFY(h.waitIdle(panel));
        QCOMPARE(h.sentFilters(), (Query{{"payment_status", "paid"}, {"from_date", "2026-02-20"}, {"to_date", "2026-03-20"}}));

        // A preset replaces the dates; the month stays chosen.
        QVERIFY(EngineTest::chooseOption(panel->dateRangeFilter()->box(), QStringLiteral("این ماه")));
        QVERIFY(h.waitIdle(panel));
        QCOMPARE(h.sentFilters(), (Query{{"payment_status", "paid"}, {"date_range", "this_month"}}));
        QCOMPARE(panel->monthFilter()->box()->currentText(), QStringLiteral("اسفند"));
        QVERIFY(!panel->dateRangeBar()->from());

        QVERIFY(EngineTest::chooseOption(panel->shippingStatusFilter()->box(), QStringLiteral("ارسال‌شده")));
        QVERIFY(h.waitIdle(panel));
        QCOMPARE(h.sentFilters(),
                 (Query{{"payment_status", "paid"}, {"date_range", "this_month"}, {"shipping_status", "shipped"}}));
        QVERIFY(EngineTest::chooseOption(panel->paymentStatusFilter()->box(), T::all));
        QVERIFY(h.waitIdle(panel));
        QCOMPARE(h.sentFilters(), (Query{{"date_range", "this_month"}, {"shipping_status", "shipped"}}));
    }

    // Typing sends nothing; Enter or the search icon loads page 1 with the text.
    void searchSendsOnEnter()
    {
        PanelHarness h;
        auto* panel = h.show();
        panel->pager()->nextButton()->click();
        QVERIFY(h.waitIdle(panel));
        QCOMPARE(h.notifier().state().page, 2);
        const int before = h.listRequests();
        panel->searchField()->setFocus();
        TestInput::typeText(panel->searchField(), QStringLiteral("علی"));
        QTest::qWait(50);
        QCOMPARE(h.listRequests(), before);
        QTest::keyClick(panel->searchField(), Qt::Key_Return);
        QVERIFY(h.waitIdle(panel));
        QCOMPARE(h.sent().mid(0, 2), (Query{{"search", "علی"}, {"page", "1"}}));
        panel->searchField()->clear();
        EngineTest::click(panel->searchButton());
        QVERIFY(h.waitIdle(panel));
        QCOMPARE(h.sent().mid(0, 2), (Query{{"search", ""}, {"page", "1"}}));
    }

    // A new tab over a list searched before shows that search in its field.
    void searchFieldShowsTheSharedSearch()
    {
        PanelHarness h;
        h.notifier().setSearch(QStringLiteral("رضا"));
        auto* panel = h.show();
        QCOMPARE(panel->searchField()->text(), QStringLiteral("رضا"));
        QCOMPARE(h.sent().first(), (std::pair<QString, QString>{"search", "رضا"}));
    }

    // The header sorts the shown page (nothing is sent), and the sort stays
    // over a page change; the pager ends at both sides.
    void sortsThePageAndPages()
    {
        PanelHarness h;
        auto* panel = h.show();
        QVERIFY(!panel->pager()->previousButton()->isEnabled());
        const int before = h.listRequests();
        Q_EMIT panel->grid()->sortRequested(QStringLiteral("total"));
        Q_EMIT panel->grid()->sortRequested(QStringLiteral("total"));
        QCOMPARE(h.listRequests(), before);
        const auto descending = [](const QList<SalesInvoice>& rows) {
            for (qsizetype i = 1; i < rows.size(); ++i) {
                if (rows.at(i - 1).total < rows.at(i).total)
                    return false;
            }
            return true;
        };
        QVERIFY(descending(panel->shownRows()));
        QVERIFY(!descending(h.notifier().state().items) || h.notifier().state().items == panel->shownRows());

        panel->pager()->nextButton()->click();
        QVERIFY(h.waitIdle(panel));
        QCOMPARE(h.sent().at(1), (std::pair<QString, QString>{"page", "2"}));
        QVERIFY(descending(panel->shownRows()));
        QCOMPARE(panel->sort().column, QStringLiteral("total"));
        QVERIFY(panel->pager()->previousButton()->isEnabled());

        runDetached(InvoiceListController(h.container()).refresh(20), "test");
        QVERIFY(h.waitIdle(panel));
        QVERIFY(!panel->pager()->nextButton()->isEnabled());

        // One page only: no pager.
        h.notifier().setSearch(panel->shownRows().first().invoiceNumber);
        QVERIFY(h.waitIdle(panel));
        QCOMPARE(h.notifier().state().pages, 1);
        QVERIFY(!panel->pager()->isVisible());
    }

    // An owner gets every action and can pay into the seeded accounts; the
    // demo staff member (only "invoice.browse" and "invoice.add") gets view
    // and receipt, the add button, and asks for no account list.
    void actionsByPermission()
    {
        {
            PanelHarness h;
            auto* panel = h.show();
            QCOMPARE(panel->offeredActions().size(), 6);
            QTRY_VERIFY(panel->canPay());
            QVERIFY(panel->addButton()->isVisible());
        }
        {
            PanelHarness h(StandinAuth::staffPhone);
            auto* panel = h.show();
            QCOMPARE(panel->offeredActions(), (QList<InvoiceAction>{InvoiceAction::view, InvoiceAction::receipt}));
            QVERIFY(!panel->canPay());
            QVERIFY(panel->addButton()->isVisible());
            QVERIFY(!panel->issuerFilter()->isVisible());
            QCOMPARE(h.standin().requestCount(QStringLiteral("/bank")), 0);
            QCOMPARE(h.standin().requestCount(QStringLiteral("/cashregister")), 0);
            QCOMPARE(h.standin().requestCount(QStringLiteral("/staff")), 0);
        }
    }

    // An owner gets the issuer filter and column once the staff list is in:
    // the grid takes the new column; choosing the staff member sends
    // "created_by"; the owner's own invoices read "خودم".
    void issuerAfterTheStaffList()
    {
        PanelHarness h;
        h.standin().delayNext(QStringLiteral("/staff"), 1, std::chrono::milliseconds(2500));
        auto* panel = h.show();
        auto* view = panel->grid()->findChild<QTableView*>();
        QVERIFY(view);
        QVERIFY(!panel->issuerShown());
        QCOMPARE(view->model()->columnCount(), 6);   // five and the actions
        const int actionsWidth = view->horizontalHeader()->sectionSize(5);
        QVERIFY(actionsWidth > 100);
        QTRY_VERIFY(panel->issuerShown());
        QVERIFY(panel->issuerFilter()->isVisible());
        QCOMPARE(view->model()->columnCount(), 7);
        // The actions column, now the seventh, keeps the width of its buttons.
        QCOMPARE(view->horizontalHeader()->sectionSize(6), actionsWidth);
        QCOMPARE(view->model()->headerData(5, Qt::Horizontal).toString(), T::issuer);
        QCOMPARE(panel->issuerFilter()->box()->itemText(1), T::myself);
        QVERIFY(panel->issuerFilter()->box()->count() >= 3);
        const QString staffId = panel->issuerFilter()->box()->itemData(2).toString();
        QVERIFY(EngineTest::chooseOption(panel->issuerFilter()->box(), panel->issuerFilter()->box()->itemText(2)));
        QVERIFY(h.waitIdle(panel));
        QCOMPARE(h.sentFilters(), (Query{{"created_by", staffId}}));
        QVERIFY(!panel->shownRows().isEmpty());
        QVERIFY(std::all_of(panel->shownRows().cbegin(), panel->shownRows().cend(),
                            [&staffId](const SalesInvoice& i) { return i.createdById == staffId; }));
        const QString name = view->model()->index(0, 5).data().toString();
        QVERIFY2(name.contains(panel->issuerFilter()->box()->itemText(2).remove(T::inactiveSuffix)), qPrintable(name));
        QVERIFY(EngineTest::chooseOption(panel->issuerFilter()->box(), T::myself));
        QVERIFY(h.waitIdle(panel));
        QVERIFY(view->model()->index(0, 5).data().toString().contains(T::myself));
    }

    // "انصراف" sends nothing; "لغو فاکتور" cancels and the row shows it.
    void cancelAsksFirst()
    {
        PanelHarness h;
        auto* panel = h.show();
        SalesInvoice open;
        for (const SalesInvoice& i : panel->shownRows()) {
            if (i.paymentStatus == QLatin1String("pending") && i.paidAmount == Decimal()) {
                open = i;
                break;
            }
        }
        QVERIFY(!open.id.isEmpty());
        const QString path = QStringLiteral("/invoice/") + open.id + QStringLiteral("/cancel");
        for (const bool yes : {false, true}) {
            runDetached(panel->cancelInvoice(open), "test");
            QDialog* confirm = EngineTest::findDialog<QDialog>();
            QVERIFY(confirm);
            QCOMPARE(confirm->objectName(), QStringLiteral("resourceConfirmDialog"));
            EngineTest::click(confirm->findChild<QPushButton*>(yes ? QStringLiteral("confirmYes") : QStringLiteral("confirmNo")));
            QTest::qWait(50);
            QTRY_COMPARE(h.standin().requestCount(path), yes ? 1 : 0);
        }
        QVERIFY(h.waitIdle(panel));
        QTRY_VERIFY(std::any_of(panel->shownRows().cbegin(), panel->shownRows().cend(), [&open](const SalesInvoice& i) {
            return i.id == open.id && i.paymentStatus == QLatin1String("canceled");
        }));
    }

    // A row's double-click opens the view of the invoice fetched afresh.
    // "افزودن فاکتور" shows the editor in place of the list, and "بازگشت به
    // لیست" the list.
    void viewDialogAndEditor()
    {
        PanelHarness h;
        auto* panel = h.show();
        const SalesInvoice first = panel->shownRows().first();
        const int fetches = h.standin().requestCount(QStringLiteral("/invoice/") + first.id);
        Q_EMIT panel->grid()->rowDoubleClicked(0);
        InvoiceViewDialog* view = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((view = EngineTest::findDialog<InvoiceViewDialog>()), 15000);
        QCOMPARE(view->invoice().id, first.id);
        QCOMPARE(h.standin().requestCount(QStringLiteral("/invoice/") + first.id), fetches + 1);
        view->reject();
        QTRY_VERIFY(!view->isVisible());
        h.saveShot(QStringLiteral("invoice_list_panel"));
        EngineTest::click(panel->addButton());
        QVERIFY(panel->editor());
        QVERIFY(panel->editor()->isVisible());
        QVERIFY(!panel->grid()->isVisible());
        EngineTest::click(panel->editor()->backButton());
        QVERIFY(!panel->editor());
        QVERIFY(panel->grid()->isVisible());
    }
};

ZORVEL_TEST_MAIN(InvoiceListPanelTest)
#include "tst_invoice_list_panel.moc"
