// The page "/purchase-invoices" against the stand-in (80 seeded purchases):
// every page reached with the numbered pager, one search 500 ms after the
// last keystroke (none after the page closed), the search and amount fields
// showing what the shared list is filtered by, the filter badge's count,
// amount bounds sent as typed, the two empty texts, delete offered and
// refused, the pay flag from the bank accounts and cash boxes, a page change
// held back offline until the connection returns, the pages a
// card opens, and the export suggesting its file name and sending only the
// format.
#include "core/state/app_container.h"
#include "core/util/digits.h"
#include "invoices/invoice_page_texts.h"
#include "money/money_form_kit.h"
#include "platform/desktop/dialog_file_saver.h"
#include "platform/fakes/fake_connectivity.h"
#include "tests/support/chosen_path_saver.h"
#include "platform/plugin_registry.h"
#include "purchases/purchase_invoice_list_screen.h"
#include "purchases/purchase_invoice_tile.h"
#include "purchases/purchase_invoices_notifier.h"
#include "purchases/purchase_pages.h"
#include "purchases/purchase_texts.h"
#include "resources/date_range_filter_bar.h"
#include "tests/resources/engine_test_support.h"
#include "tests/support/screen_harness.h"
#include "tests/support/test_input.h"
#include "tests/support/test_main.h"
#include "tools/standin/standin_resources.h"
#include "widgets/common/numbered_pager.h"
#include "widgets/common/page_app_bar.h"
#include "widgets/feedback/feedback.h"
#include "widgets/net/no_internet_dialog.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUrlQuery>
#include <QtTest>

namespace PT = InvoicePageTexts;
namespace LT = PurchaseListTexts;
using Query = QList<std::pair<QString, QString>>;

namespace {

const QString kPath = QStringLiteral("/purchaseinvoice");

class ListHarness : public StandinScreenHarness {
public:
    ListHarness() : StandinScreenHarness(QSize(1024, 700)) {}

    PurchaseInvoicesNotifier& notifier() { return container().read(PurchaseInvoicesProvider); }
    StandinCollection& collection(const QString& path) { return standin().resources().collection(path); }
    int listRequests() { return standin().requestCount(kPath); }
    Query sent() { return lastListQuery(kPath); }
    std::optional<QString> sentValue(const QString& name)
    {
        for (const auto& [key, value] : sent()) {
            if (key == name)
                return value;
        }
        return std::nullopt;
    }

    // Some list request carried `name` = `value`.
    bool anyListSent(const QString& name, const QString& value)
    {
        for (const StandinRecord& r : standin().requests(kPath)) {
            const qsizetype mark = r.target.indexOf('?');
            if (r.method == "GET" && mark >= 0
                && QUrlQuery(QString::fromUtf8(r.target.mid(mark + 1))).queryItemValue(name, QUrl::FullyDecoded) == value)
                return true;
        }
        return false;
    }

    PurchaseInvoiceListScreen* show()
    {
        // A page under the list, as the workspace is under it in the program.
        if (navigator()->depth() == 0)
            navigator()->push(standInPage(QStringLiteral("/")));
        auto* screen = new PurchaseInvoiceListScreen(container());
        navigator()->push(screen);
        waitIdle(screen);
        return screen;
    }

    bool waitIdle(PurchaseInvoiceListScreen* screen)
    {
        QTest::qWait(1);
        for (int i = 0; i < 1000; ++i) {
            if (!notifier().state().loading && screen->shown() != PurchaseInvoiceListScreen::Shown::loading)
                return true;
            QTest::qWait(10);
        }
        return false;
    }
};

QToolButton* pageButton(NumberedPager* pager, int page)
{
    for (QToolButton* button : pager->numberButtons()) {
        if (button->text() == persianDigits(QString::number(page)))
            return button;
    }
    return nullptr;
}

QStringList numbersOf(const QList<PurchaseInvoiceTile*>& tiles)
{
    QStringList numbers;
    for (const PurchaseInvoiceTile* tile : tiles)
        numbers << tile->invoice().purchaseInvoiceNumber;
    return numbers;
}

} // namespace

class PurchaseListScreenTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The first 10 purchases as cards, then the pager reaches the last page
    // (a purchase the first page never shows) and comes back.
    void pagerReachesEveryPage()
    {
        ListHarness h;
        auto* screen = h.show();
        QCOMPARE(h.sent(), (Query{{"search", ""}, {"page", "1"}, {"limit", "10"}}));
        QCOMPARE(screen->shown(), PurchaseInvoiceListScreen::Shown::list);
        QCOMPARE(screen->tiles().size(), 10);
        QCOMPARE(screen->tiles().first()->invoice(), h.notifier().state().items.first());
        QVERIFY(screen->pager()->isVisible());
        QCOMPARE(screen->pager()->shownItems(), (QStringList{"1", "2", "3", "...", "8"}));
        QCOMPARE(screen->pager()->summaryLabel()->text(), QStringLiteral("صفحه ۱ از ۸ — ۸۰ فاکتور"));
        QVERIFY(screen->addButton()->isVisible());
        QCOMPARE(screen->appBar()->title(), LT::title);
        QTRY_VERIFY(screen->canPay());
        QTest::qWait(200);
        h.saveShot(QStringLiteral("purchase_invoice_list_screen"));
        const QStringList firstPage = numbersOf(screen->tiles());

        EngineTest::click(pageButton(screen->pager(), 8));
        QTRY_COMPARE(h.sentValue("page"), QStringLiteral("8"));
        QTRY_COMPARE(h.notifier().state().page, 8);
        QVERIFY(h.waitIdle(screen));
        QCOMPARE(screen->tiles().size(), 10);
        for (const QString& number : numbersOf(screen->tiles()))
            QVERIFY(!firstPage.contains(number));
        QVERIFY(!screen->pager()->nextButton()->isEnabled());
        EngineTest::click(screen->pager()->previousButton());
        QTRY_COMPARE(h.sentValue("page"), QStringLiteral("7"));
        QTRY_COMPARE(h.notifier().state().page, 7);
        QVERIFY(h.waitIdle(screen));
        QCOMPARE(screen->pager()->shownItems(), (QStringList{"1", "...", "5", "6", "7", "8"}));
    }

    // Offline, a page change shows the no-internet notice and sends nothing;
    // it goes once the connection is back. A filter change is not held back.
    void pageChangeWaitsForTheConnection()
    {
        ListHarness h;
        auto* screen = h.show();
        const int before = h.listRequests();
        h.net().app.fakes.connectivity->setOffline();
        EngineTest::click(pageButton(screen->pager(), 2));
        QPointer<NoInternetDialog> notice = EngineTest::findDialog<NoInternetDialog>();
        QVERIFY(notice);
        QTest::qWait(100);
        QCOMPARE(h.listRequests(), before);
        h.net().app.fakes.connectivity->setOnline();
        QTRY_COMPARE(h.notifier().state().page, 2);
        QCOMPARE(h.sentValue("page"), QStringLiteral("2"));
        QTRY_VERIFY(!notice);
    }

    // "12" then "3" send one search, for "123", after the pause; the clear
    // button searches "" at once; a page closed before the time sends none.
    void searchIsDebounced()
    {
        ListHarness h;
        auto* screen = h.show();
        const int before = h.listRequests();
        screen->searchField()->setFocus();
        TestInput::typeText(screen->searchField(), QStringLiteral("12"));
        QVERIFY(screen->searchPending());
        QVERIFY(screen->clearButton()->isVisible());
        TestInput::typeText(screen->searchField(), QStringLiteral("3"));
        QVERIFY(screen->searchPending());
        QCOMPARE(h.listRequests(), before);
        QTRY_COMPARE(h.listRequests(), before + 1);
        QCOMPARE(h.sent().mid(0, 2), (Query{{"search", "123"}, {"page", "1"}}));
        QTest::qWait(PurchaseInvoiceListScreen::searchDelayMs + 200);
        QCOMPARE(h.listRequests(), before + 1);
        QVERIFY(h.waitIdle(screen));

        EngineTest::click(screen->clearButton());
        QTRY_COMPARE(h.listRequests(), before + 2);
        QCOMPARE(h.sent().mid(0, 2), (Query{{"search", ""}, {"page", "1"}}));
        QVERIFY(screen->searchField()->text().isEmpty());
        QVERIFY(!screen->clearButton()->isVisible());
        QVERIFY(h.waitIdle(screen));
        // The pager came back under the cards; the floating "new" button
        // moved up with the list's end and stays clear of it.
        QTRY_VERIFY(screen->pager()->isVisible());
        QTRY_VERIFY(screen->addButton()->geometry().bottom()
                    < screen->pager()->mapTo(screen, QPoint(0, 0)).y());

        TestInput::typeText(screen->searchField(), QStringLiteral("رضا"));
        QVERIFY(h.navigator()->pop());
        QTest::qWait(PurchaseInvoiceListScreen::searchDelayMs + 300);
        QCOMPARE(h.listRequests(), before + 2);
    }

    // Opened over a list searched and bounded earlier, the fields show that
    // search and bound (they are what the list is filtered by).
    void fieldsShowTheSharedFilters()
    {
        ListHarness h;
        h.notifier().setSearch(QStringLiteral("هیچ‌کس-نیست"));
        h.notifier().setFilter(QStringLiteral("min_total"), QStringLiteral("5000"));
        QTRY_VERIFY(!h.notifier().state().loading);
        const int before = h.listRequests();
        auto* screen = h.show();
        QTest::qWait(100);
        QCOMPARE(h.listRequests(), before + 1);   // the page's own first load only
        QCOMPARE(screen->searchField()->text(), QStringLiteral("هیچ‌کس-نیست"));
        QVERIFY(screen->clearButton()->isVisible());
        QCOMPARE(screen->minTotalField()->text(), QStringLiteral("5000"));
        QVERIFY(screen->maxTotalField()->text().isEmpty());
        QCOMPARE(h.sentValue("search"), QStringLiteral("هیچ‌کس-نیست"));
        QCOMPARE(screen->shown(), PurchaseInvoiceListScreen::Shown::empty);
        QCOMPARE(screen->emptyLabel()->text(), PT::noMatch);
        QVERIFY(!screen->pager()->isVisible());
    }

    // The badge counts payment status, preset, month and non-empty amounts,
    // not a custom range alone; amounts go to the server as typed.
    void filterCountAndAmounts()
    {
        ListHarness h;
        auto* screen = h.show();
        QVERIFY(!screen->filterBody()->isVisible());
        EngineTest::click(screen->filterToggle());
        QVERIFY(screen->filterBody()->isVisible());
        QVERIFY(EngineTest::chooseOption(screen->paymentStatusFilter()->box(), QStringLiteral("در انتظار")));
        QVERIFY(EngineTest::chooseOption(screen->dateRangeFilter()->box(), QStringLiteral("این ماه")));
        QVERIFY(h.waitIdle(screen));
        QCOMPARE(screen->filterBadge()->text(), QStringLiteral("۲"));

        screen->minTotalField()->setFocus();
        TestInput::typeText(screen->minTotalField(), QStringLiteral("۱۰٬۰۰۰"));
        QVERIFY(h.waitIdle(screen));
        // One request a keystroke, in any order on the wire: one carries the whole text.
        QTRY_VERIFY(h.anyListSent("min_total", QStringLiteral("۱۰٬۰۰۰")));
        QCOMPARE(screen->filterBadge()->text(), QStringLiteral("۳"));
        h.saveShot(QStringLiteral("purchase_invoice_list_filters"));
        screen->minTotalField()->clear();
        QVERIFY(h.waitIdle(screen));
        QTRY_VERIFY(!h.sentValue("min_total"));
        QCOMPARE(screen->filterBadge()->text(), QStringLiteral("۲"));

        // A bound the stand-in applies: every card within it.
        TestInput::typeText(screen->maxTotalField(), QStringLiteral("50000000"));
        QVERIFY(h.waitIdle(screen));
        QTRY_VERIFY(h.anyListSent("max_total", QStringLiteral("50000000")));
        QVERIFY(h.waitIdle(screen));
        for (const PurchaseInvoiceTile* tile : screen->tiles())
            QVERIFY(tile->invoice().total <= Decimal::fromInteger(50000000));

        PurchaseInvoiceListController(h.container()).setFilter(QStringLiteral("payment_status"), std::nullopt);
        PurchaseInvoiceListController(h.container()).setFilter(QStringLiteral("date_range"), std::nullopt);
        screen->maxTotalField()->clear();
        h.notifier().setDateRange(QStringLiteral("2026-01-01"), QStringLiteral("2026-01-31"));
        QVERIFY(h.waitIdle(screen));
        QVERIFY(!screen->filterBadge()->isVisible());
    }

    // No purchases: "هیچ فاکتور خریدی ثبت نشده است"; with a counted filter
    // or a search: nothing matched.
    void emptyTexts()
    {
        ListHarness h;
        h.collection(kPath).clear();
        auto* screen = h.show();
        QCOMPARE(screen->shown(), PurchaseInvoiceListScreen::Shown::empty);
        QCOMPARE(screen->emptyLabel()->text(), LT::noPurchases);
        h.saveShot(QStringLiteral("purchase_invoice_list_empty"));
        PurchaseInvoiceListController(h.container()).setFilter(QStringLiteral("payment_status"), QStringLiteral("paid"));
        QVERIFY(h.waitIdle(screen));
        QCOMPARE(screen->emptyLabel()->text(), PT::noMatch);
        PurchaseInvoiceListController(h.container()).setFilter(QStringLiteral("payment_status"), std::nullopt);
        QVERIFY(h.waitIdle(screen));
        QCOMPARE(screen->emptyLabel()->text(), LT::noPurchases);
        TestInput::typeText(screen->searchField(), QStringLiteral("x"));
        QTRY_COMPARE(h.sentValue("search"), QStringLiteral("x"));
        QVERIFY(h.waitIdle(screen));
        QCOMPARE(screen->emptyLabel()->text(), PT::noMatch);
    }

    // Delete only on an open purchase with nothing paid; a refusal says so
    // in red and the list shows the error until "تلاش مجدد"; an accepted
    // delete takes the card away.
    void deleteOfferedRefusedAndDone()
    {
        ListHarness h;
        auto* screen = h.show();
        PurchaseInvoiceTile* deletable = nullptr;
        for (PurchaseInvoiceTile* tile : screen->tiles()) {
            QCOMPARE(bool(tile->actionButton(PT::remove)), purchaseDeleteOffered(tile->invoice()));
            if (!deletable && tile->actionButton(PT::remove))
                deletable = tile;
        }
        QVERIFY(deletable);
        const QString id = deletable->invoice().id;
        h.standin().failNext(kPath + QLatin1Char('/') + id, 1, 400, QJsonObject{{"message", "فاکتور قفل است"}});
        h.takeSnacks();
        EngineTest::click(deletable->actionButton(PT::remove));
        QDialog* confirm = EngineTest::findDialog<QDialog>();
        QVERIFY(confirm);
        EngineTest::click(confirm->findChild<QPushButton*>(QStringLiteral("confirmYes")));
        QTRY_VERIFY(h.snacks()->isShowing());
        const QList<ScreenHarness::Snack> snacks = h.takeSnacks();
        QCOMPARE(snacks.first().text, LT::deleteFailed + QStringLiteral(": فاکتور قفل است"));
        QCOMPARE(snacks.first().color, errorSnackColor);
        QTRY_COMPARE(screen->shown(), PurchaseInvoiceListScreen::Shown::error);
        EngineTest::click(screen->retryButton());
        QTRY_COMPARE(screen->shown(), PurchaseInvoiceListScreen::Shown::list);

        PurchaseInvoiceTile* again = nullptr;
        for (PurchaseInvoiceTile* tile : screen->tiles()) {
            if (tile->invoice().id == id)
                again = tile;
        }
        QVERIFY(again);
        EngineTest::click(again->actionButton(PT::remove));
        confirm = EngineTest::findDialog<QDialog>();
        QVERIFY(confirm);
        EngineTest::click(confirm->findChild<QPushButton*>(QStringLiteral("confirmYes")));
        QTRY_VERIFY(!h.collection(kPath).find(id));
        QTRY_VERIFY(std::none_of(screen->tiles().cbegin(), screen->tiles().cend(),
                                 [&id](const PurchaseInvoiceTile* t) { return t->invoice().id == id; }));
    }

    // Pay needs a bank account or a cash box: a cash box alone is enough,
    // neither means no card offers it.
    void payFlagFromAccounts_data()
    {
        QTest::addColumn<bool>("banks");
        QTest::addColumn<bool>("cashBoxes");
        QTest::newRow("both") << true << true;
        QTest::newRow("cash boxes only") << false << true;
        QTest::newRow("banks only") << true << false;
        QTest::newRow("neither") << false << false;
    }
    void payFlagFromAccounts()
    {
        QFETCH(bool, banks);
        QFETCH(bool, cashBoxes);
        ListHarness h;
        if (!banks)
            h.collection(QStringLiteral("/bank")).clear();
        if (!cashBoxes)
            h.collection(QStringLiteral("/cashregister")).clear();
        auto* screen = h.show();
        QTRY_VERIFY(h.standin().requestCount(QStringLiteral("/bank")) > 0
                    && h.standin().requestCount(QStringLiteral("/cashregister")) > 0);
        const bool expected = banks || cashBoxes;
        QTRY_COMPARE(screen->canPay(), expected);
        QTest::qWait(100);
        QCOMPARE(screen->canPay(), expected);
        bool anyOpen = false;
        for (const PurchaseInvoiceTile* tile : screen->tiles()) {
            const bool open = !isClosedPaymentStatus(tile->invoice().paymentStatus);
            anyOpen = anyOpen || open;
            QCOMPARE(tile->actionLabels().contains(PT::pay), open && expected);
        }
        QVERIFY(anyOpen);
    }

    // View fetches the purchase and pushes its page; edit pushes the edit
    // page with the listed purchase, and leaving it without saving reloads
    // nothing; the floating button pushes the new purchase page.
    void cardsOpenTheirPages()
    {
        ListHarness h;
        auto* screen = h.show();
        PurchaseInvoiceTile* open = nullptr;
        for (PurchaseInvoiceTile* tile : screen->tiles()) {
            if (tile->actionButton(PT::edit)) {
                open = tile;
                break;
            }
        }
        QVERIFY(open);
        const QString path = kPath + QLatin1Char('/') + open->invoice().id;
        const int fetches = h.standin().requestCount(path);
        EngineTest::click(open->actionButton(PT::view));
        QTRY_VERIFY(h.navigator()->top() != screen);
        QCOMPARE(h.standin().requestCount(path), fetches + 1);
        h.navigator()->pop();
        QTRY_COMPARE(h.navigator()->top(), screen);

        const int loads = h.listRequests();
        EngineTest::click(open->actionButton(PT::edit));
        QTRY_VERIFY(qobject_cast<EditPurchaseInvoicePage*>(h.navigator()->top()));
        QCOMPARE(h.standin().requestCount(path), fetches + 1);   // the listed purchase, not fetched again
        h.navigator()->pop();
        QTest::qWait(200);
        QCOMPARE(h.listRequests(), loads);

        EngineTest::click(screen->addButton());
        QTRY_VERIFY(qobject_cast<NewPurchaseInvoicePage*>(h.navigator()->top()));
    }

    // The export suggests purchase_invoices.xlsx or .csv, sends only the
    // format while a filter is set, and says nothing when the dialog is
    // cancelled.
    void exportSuggestsTheName_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("suggested");
        QTest::newRow("excel") << "excel" << "out.xlsx" << "purchase_invoices.xlsx";
        QTest::newRow("csv") << "csv" << "out.csv" << "purchase_invoices.csv";
        QTest::newRow("cancelled") << "csv" << "" << "purchase_invoices.csv";
    }
    void exportSuggestsTheName()
    {
        QFETCH(QString, format);
        QFETCH(QString, choice);
        QFETCH(QString, suggested);
        QTemporaryDir dir;
        ListHarness h;
        auto* saver = new ChosenPathSaver;
        if (!choice.isEmpty())
            saver->answer = dir.filePath(choice);
        h.net().app.registry.registerPlugin(QString::fromLatin1(PluginName::fileSaver), saver);
        auto* screen = h.show();
        PurchaseInvoiceListController(h.container()).setFilter(QStringLiteral("payment_status"), QStringLiteral("paid"));
        QVERIFY(h.waitIdle(screen));
        const PurchaseInvoice first = screen->tiles().first()->invoice();
        h.takeSnacks();

        QMenu* menu = screen->exportButton()->menu();
        QCOMPARE(menu->actions().size(), 2);
        menu->actions().at(format == QLatin1String("excel") ? 0 : 1)->trigger();
        QTRY_COMPARE(h.standin().requestCount(kPath + QStringLiteral("/export")), 1);
        QCOMPARE(h.lastListQuery(kPath + QStringLiteral("/export")), (Query{{"format", format}}));
        QTRY_COMPARE(saver->lastSuggested, suggested);
        if (choice.isEmpty()) {
            QTest::qWait(200);
            QVERIFY(h.takeSnackTexts().isEmpty());
            QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
            return;
        }
        QTRY_VERIFY(h.snacks()->isShowing());
        QCOMPARE(h.takeSnackTexts(), QStringList{PT::fileSaved});
        QFile file(dir.filePath(choice));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        if (format == QLatin1String("csv")) {
            const QString text = QString::fromUtf8(bytes);
            QVERIFY(text.contains(QStringLiteral("شماره فاکتور خرید")));
            QVERIFY(text.contains(first.purchaseInvoiceNumber));
        } else {
            QVERIFY(bytes.startsWith("PK"));   // an Excel workbook is a zip archive
        }
    }
};

ZORVEL_TEST_MAIN(PurchaseListScreenTest)
#include "tst_purchase_list_screen.moc"
