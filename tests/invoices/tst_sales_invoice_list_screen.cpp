// The page "/invoice" and the invoice pages against the stand-in: the cards,
// the numbered pages, the filter panel and its count, the search sent once
// 500 ms after the last keystroke (none after the page closed), the search
// field over a searched shared list, the export written through the desktop
// saver and read back, a staff member without "invoice.add" kept from
// creating an invoice, a new invoice first in the workspace list (also when
// saved offline), the edit and payment pages, delete offered and refused,
// and payment only with a bank account.
#include "core/async/detached.h"
#include "core/session/current_user.h"
#include "core/state/app_container.h"
#include "core/util/digits.h"
#include "invoices/invoice_editor_panel.h"
#include "invoices/invoice_list_panel.h"
#include "invoices/invoice_page_texts.h"
#include "invoices/invoice_pages.h"
#include "invoices/invoice_payment_dialog.h"
#include "invoices/invoice_texts.h"
#include "invoices/sales_invoice_list_screen.h"
#include "invoices/sales_invoice_tile.h"
#include "money/money_form_kit.h"
#include "platform/desktop/dialog_file_saver.h"
#include "tests/support/chosen_path_saver.h"
#include "platform/plugin_registry.h"
#include "resources/list_pager.h"
#include "sales/invoices_notifier.h"
#include "tests/resources/engine_test_support.h"
#include "tests/support/screen_harness.h"
#include "tests/support/test_input.h"
#include "tests/support/test_main.h"
#include "tools/standin/standin_resources.h"
#include "widgets/common/busy_button.h"
#include "widgets/common/numbered_pager.h"
#include "widgets/common/page_app_bar.h"
#include "widgets/net/no_internet_dialog.h"
#include "platform/fakes/fake_connectivity.h"

#include <QComboBox>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace PT = InvoicePageTexts;
namespace T = InvoiceTexts;
using Query = QList<std::pair<QString, QString>>;

namespace {

class ScreenHarnessForList : public StandinScreenHarness {
public:
    // The phone selects the account that is signed in: the owner by default, the staff member for
    // the permission test.
    explicit ScreenHarnessForList(const QString& phone = StandinAuth::ownerPhone)
        : StandinScreenHarness(QSize(1024, 700), phone)
    {
    }

    InvoicesNotifier& notifier() { return container().read(InvoicesProvider); }
    // Tests take this count before a step and compare it afterwards, because the earlier loads of
    // the same harness are in it too.
    int listRequests() { return standin().requestCount(QStringLiteral("/invoice")); }
    // The pairs come in the order they were sent, so comparing with a whole Query checks the order
    // and the absence of extra parameters as well as the values.
    Query sent() { return lastListQuery(QStringLiteral("/invoice")); }

    // Polls up to 300 times, about 3 seconds, and returns without an error when no user arrived.
    void waitForUser()
    {
        auto& user = container().read(currentUserProvider);
        for (int i = 0; i < 300 && !user.state().hasData(); ++i)
            QTest::qWait(10);
    }

    // Takes `key` from the staff member's permissions and loads the profile again.
    void withdrawFromStaff(const QString& key)
    {
        waitForUser();
        QJsonObject state = standin().auth().saveState();
        QJsonArray accounts = state.value("accounts").toArray();
        for (qsizetype i = 0; i < accounts.size(); ++i) {
            // Qt's JSON values are copies, so the changed account has to be put back into the
            // array and the array back into the state before restoring.
            QJsonObject account = accounts.at(i).toObject();
            if (account.value("phone").toString() != StandinAuth::staffPhone)
                continue;
            QJsonArray kept;
            for (const QJsonValue& permission : account.value("permissions").toArray()) {
                if (permission.toString() != key)
                    kept.append(permission);
            }
            account.insert("permissions", kept);
            accounts.replace(i, account);
        }
        state.insert("accounts", accounts);
        standin().auth().restoreState(state);
        container().invalidate(currentUserProvider);
        // An empty permission list counts as not loaded yet. The wait ends when the list has
        // entries and the key is gone, so a staff member whose sole permission is the key would
        // use up the full 3 seconds.
        auto& permissions = container().read(currentPermissionsProvider);
        for (int i = 0; i < 300 && (permissions.state().permissions.isEmpty()
                                    || permissions.state().permissions.contains(key)); ++i)
            QTest::qWait(10);
    }

    // Opens the list page and waits for its first load. The user is awaited first, so the page is
    // built with the profile already there, and the result of waitIdle is dropped: a load that
    // timed out is seen in the caller's checks.
    SalesInvoiceListScreen* show()
    {
        waitForUser();
        // A page under the list, as the workspace is under it in the program.
        if (navigator()->depth() == 0)
            navigator()->push(standInPage(QStringLiteral("/")));
        auto* screen = new SalesInvoiceListScreen(container());
        navigator()->push(screen);
        waitIdle(screen);
        return screen;
    }

    // Idle means that the notifier has finished and the screen has left its loading view. Checking
    // both keeps a test from reading tiles in the moment between the new state and the redraw.
    // Gives false after 500 rounds, about 5 seconds.
    bool waitIdle(SalesInvoiceListScreen* screen)
    {
        // Lets queued events run once, so that a load started by the step just before is noticed.
        // Otherwise the old idle state could end the wait at once.
        QTest::qWait(1);
        for (int i = 0; i < 500; ++i) {
            if (!notifier().state().loading && screen->shown() != SalesInvoiceListScreen::Shown::loading)
                return true;
            QTest::qWait(10);
        }
        return false;
    }

    QJsonObject product(const QString& name)
    {
        for (const QJsonObject& p : standin().resources().collection(QStringLiteral("/product")).records()) {
            if (p.value("name").toString() == name)
                return p;
        }
        return {};
    }
};

// Buttons are matched by their Persian text, so page 3 is looked up as "۳". A page hidden behind
// the "..." has no such button: with 1, 2, 3, ..., 20 shown, page 7 gives nullptr.
QToolButton* pageButton(NumberedPager* pager, int page)
{
    for (QToolButton* button : pager->numberButtons()) {
        if (button->text() == persianDigits(QString::number(page)))
            return button;
    }
    return nullptr;
}

// A file that cannot be opened reads as empty, which then fails the caller's check of the first
// bytes.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The slots share no members. Each test builds its own harness, so they can run alone or in
// another order.
class SalesInvoiceListScreenTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The first page as cards, the numbered pages (the current one reloads
    // too), a filter from the panel with its count.
    void cardsPagesAndFilters()
    {
        ScreenHarnessForList h;
        auto* screen = h.show();
        // Unset filters are left out of the query altogether, while an empty search is still sent.
        QCOMPARE(h.sent(), (Query{{"search", ""}, {"page", "1"}, {"limit", "10"}}));
        QCOMPARE(screen->shown(), SalesInvoiceListScreen::Shown::list);
        QCOMPARE(screen->tiles().size(), 10);
        QCOMPARE(screen->tiles().first()->invoice(), h.notifier().state().items.first());
        QVERIFY(screen->pager()->isVisible());
        // The pager shows the current page with two neighbours on each side, plus the first and
        // last page. 200 invoices at 10 a page make 20 pages, so page 1 gives 1, 2, 3, ..., 20,
        // and page 3 below gives 1 to 5, ..., 20.
        QCOMPARE(screen->pager()->shownItems(), (QStringList{"1", "2", "3", "...", "20"}));
        QCOMPARE(screen->pager()->summaryLabel()->text(), QStringLiteral("صفحه ۱ از ۲۰ — ۲۰۰ فاکتور"));
        QVERIFY(screen->addButton()->isVisible());
        // Whether payment is possible becomes known after the list is shown, so this is waited for
        // instead of checked once.
        QTRY_VERIFY(screen->canPay());
        QTest::qWait(200);
        h.saveShot(QStringLiteral("sales_invoice_list_screen"));

        EngineTest::click(pageButton(screen->pager(), 3));
        QVERIFY(h.waitIdle(screen));
        // Index 1 is the page, which follows the search in the query.
        QCOMPARE(h.sent().at(1), (std::pair<QString, QString>{"page", "3"}));
        QCOMPARE(screen->pager()->shownItems(), (QStringList{"1", "2", "3", "4", "5", "...", "20"}));
        // Taken once the load of page 3 has finished, so the one request more can come from
        // nothing but the second click.
        const int before = h.listRequests();
        EngineTest::click(pageButton(screen->pager(), 3));
        QTRY_COMPARE(h.listRequests(), before + 1);
        QVERIFY(h.waitIdle(screen));
        QCOMPARE(h.notifier().state().page, 3);

        QVERIFY(!screen->filterBody()->isVisible());
        QVERIFY(!screen->filterBadge()->isVisible());
        EngineTest::click(screen->filterToggle());
        QVERIFY(screen->filterBody()->isVisible());
        // The option is chosen by its visible text, while the query carries the code "paid". The
        // list stood on page 3, and the new filter takes it back to page 1.
        QVERIFY(EngineTest::chooseOption(screen->paymentStatusFilter()->box(), QStringLiteral("تسویه شده")));
        QVERIFY(h.waitIdle(screen));
        QCOMPARE(h.sent(), (Query{{"search", ""}, {"page", "1"}, {"limit", "10"}, {"payment_status", "paid"}}));
        QVERIFY(screen->filterBadge()->isVisible());
        QCOMPARE(screen->filterBadge()->text(), QStringLiteral("۱"));
        for (const SalesInvoiceTile* tile : screen->tiles()) {
            QCOMPARE(tile->invoice().paymentStatus, QStringLiteral("paid"));
            // A paid invoice is closed, and closed invoices are not offered for editing.
            QVERIFY(!tile->actionLabels().contains(PT::edit));
        }
        h.saveShot(QStringLiteral("sales_invoice_list_filters"));
        // The dates alone are not counted.
        InvoiceListController(h.container()).setFilter(QStringLiteral("payment_status"), std::nullopt);
        // The status filter was just removed, so the date range is the one thing still narrowing
        // the list when the badge is checked.
        h.notifier().setDateRange(QStringLiteral("2026-01-01"), QStringLiteral("2026-01-31"));
        QVERIFY(h.waitIdle(screen));
        QVERIFY(!screen->filterBadge()->isVisible());
    }

    // Three keystrokes send one search, 500 ms after the last; the clear
    // button searches "" at once; a page closed before the time sends none.
    void searchIsDebounced()
    {
        ScreenHarnessForList h;
        auto* screen = h.show();
        const int before = h.listRequests();
        screen->searchField()->setFocus();
        // Three letters, hence three restarts of the delay. The field must have the focus first,
        // as it would for a real user.
        TestInput::typeText(screen->searchField(), QStringLiteral("علی"));
        QVERIFY(screen->clearButton()->isVisible());
        // The keystrokes ran without the event loop: one search is pending, none sent.
        QVERIFY(screen->searchPending());
        QCOMPARE(h.listRequests(), before);
        QTRY_COMPARE(h.listRequests(), before + 1);
        QVERIFY(!screen->searchPending());
        // Just the first two pairs are compared; the limit that follows does not matter here.
        QCOMPARE(h.sent().mid(0, 2), (Query{{"search", "علی"}, {"page", "1"}}));
        // Waits out a whole further delay, to show that the earlier keystrokes left no second
        // search behind.
        QTest::qWait(SalesInvoiceListScreen::searchDelayMs + 200);
        QCOMPARE(h.listRequests(), before + 1);

        EngineTest::click(screen->clearButton());
        // The earlier wait proved the count stable at one more than before, so the second request
        // is the one from the clear button.
        QTRY_COMPARE(h.listRequests(), before + 2);
        QCOMPARE(h.sent().mid(0, 2), (Query{{"search", ""}, {"page", "1"}}));
        QVERIFY(screen->searchField()->text().isEmpty());
        QVERIFY(!screen->clearButton()->isVisible());
        QVERIFY(h.waitIdle(screen));

        TestInput::typeText(screen->searchField(), QStringLiteral("رضا"));
        // Closes the page while the search for "رضا" is still waiting. The wait below outlasts the
        // delay by 300 ms, and the count must stay where the clear button left it.
        QVERIFY(h.navigator()->pop());
        QTest::qWait(SalesInvoiceListScreen::searchDelayMs + 300);
        QCOMPARE(h.listRequests(), before + 2);
    }

    // A page opened over a list searched elsewhere shows that search, and an
    // empty answer then says nothing matched.
    void searchFieldShowsTheSharedSearch()
    {
        ScreenHarnessForList h;
        // Set before the screen exists, so the field can take the text from nowhere but the shared
        // state.
        h.notifier().setSearch(QStringLiteral("هیچ‌کس-نیست"));
        auto* screen = h.show();
        QCOMPARE(screen->searchField()->text(), QStringLiteral("هیچ‌کس-نیست"));
        QVERIFY(screen->clearButton()->isVisible());
        QCOMPARE(h.sent().first(), (std::pair<QString, QString>{"search", "هیچ‌کس-نیست"}));
        QCOMPARE(screen->shown(), SalesInvoiceListScreen::Shown::empty);
        QCOMPARE(screen->emptyLabel()->text(), PT::noMatch);
        // With no rows there are no pages to choose from, so the pager is hidden together with the
        // list.
        QVERIFY(!screen->pager()->isVisible());
    }

    // The export goes through the desktop saver to a real file: only the
    // format is sent, the file opens with the Persian headers, names and
    // amounts; a cancelled dialog says nothing.
    void exportWritesTheFile_data()
    {
        // An empty choice stands for a dialog the user cancelled. The suggested name is expected
        // in that row too, because the saver is asked before the user can cancel.
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("suggested");
        QTest::newRow("csv") << "csv" << "out.csv" << "invoices.csv";
        QTest::newRow("excel") << "excel" << "out.xlsx" << "invoices.xlsx";
        QTest::newRow("cancelled") << "csv" << "" << "invoices.csv";
    }
    void exportWritesTheFile()
    {
        QFETCH(QString, format);
        QFETCH(QString, choice);
        QFETCH(QString, suggested);
        QTemporaryDir dir;
        ScreenHarnessForList h;
        // The pointer is kept so that the test can set the answer beforehand and read the
        // suggested name afterwards.
        auto* saver = new ChosenPathSaver;
        if (!choice.isEmpty())
            saver->answer = dir.filePath(choice);
        h.net().app.registry.registerPlugin(QString::fromLatin1(PluginName::fileSaver), saver);
        auto* screen = h.show();
        // The list is filtered so that the query check below means something: the export request
        // must carry the format and not this filter. The first tile is a paid invoice, which has
        // to be in the file in either case.
        InvoiceListController(h.container()).setFilter(QStringLiteral("payment_status"), QStringLiteral("paid"));
        QVERIFY(h.waitIdle(screen));
        const SalesInvoice first = screen->tiles().first()->invoice();
        // Empties the snack bars collected so far, so that those read later belong to the export.
        h.takeSnacks();

        QMenu* menu = screen->exportButton()->menu();
        QCOMPARE(menu->actions().size(), 2);
        QCOMPARE(menu->actions().at(0)->text(), PT::exportExcel);
        // Excel is the first menu entry and CSV the second, whatever the order of the data rows.
        menu->actions().at(format == QLatin1String("excel") ? 0 : 1)->trigger();
        QTRY_COMPARE(h.standin().requestCount(QStringLiteral("/invoice/export")), 1);
        QCOMPARE(h.lastListQuery(QStringLiteral("/invoice/export")), (Query{{"format", format}}));
        // Once the name has been suggested the saver has been asked, so the cancelled case can
        // check for silence from here on.
        QTRY_COMPARE(saver->lastSuggested, suggested);
        if (choice.isEmpty()) {
            // Nothing happens that could be waited for, so a fixed pause gives a wrong message or
            // file the time to appear.
            QTest::qWait(200);
            QVERIFY(h.takeSnackTexts().isEmpty());
            QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
            return;
        }
        QTRY_VERIFY(h.snacks()->isShowing());
        QCOMPARE(h.takeSnackTexts(), QStringList{PT::fileSaved});
        const QByteArray bytes = readAll(dir.filePath(choice));
        QString text;
        if (format == QLatin1String("csv")) {
            QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));   // UTF-8 with its mark, as spreadsheets read it
            text = QString::fromUtf8(bytes);
        } else {
            QVERIFY(bytes.startsWith("PK"));   // an Excel workbook is a zip archive
            const QString unzip = QStandardPaths::findExecutable(QStringLiteral("unzip"));
            // The download, the message and the zip mark have been checked by now; what is skipped
            // without the tool is the reading of the cells.
            if (unzip.isEmpty())
                QSKIP("no unzip to read the workbook with");
            QProcess process;
            // With -p the contents of the archive's files go to standard output one after another,
            // so the text searched below is the workbook's raw XML.
            process.start(unzip, {QStringLiteral("-p"), dir.filePath(choice)});
            QVERIFY(process.waitForFinished(30000));
            text = QString::fromUtf8(process.readAllStandardOutput());
        }
        QVERIFY2(text.contains(QStringLiteral("شماره فاکتور")), qPrintable(text.left(300)));
        QVERIFY(text.contains(QStringLiteral("مبلغ کل")));
        QVERIFY(text.contains(first.invoiceNumber));
        // The customer's name is optional on an invoice, so it is looked for just when there is
        // one.
        if (first.customerName)
            QVERIFY(text.contains(*first.customerName));
        // The amount must stand in the file exactly as Decimal writes it, without Persian digits
        // or added separators.
        QVERIFY(text.contains(first.total.toString()));
    }

    // A staff member without "invoice.add": no floating button, the page
    // "/add-invoice" (also reached from the bottom bar) says why and has no
    // editor, and the workspace tab offers no add button.
    void noInvoiceWithoutAddPermission()
    {
        ScreenHarnessForList h(StandinAuth::staffPhone);
        h.withdrawFromStaff(QStringLiteral("invoice.add"));
        // Confirms the precondition. If the permission were still there, the checks below would
        // fail for a reason that has nothing to do with the pages.
        QVERIFY(!hasPermission(h.container().read(currentPermissionsProvider).state(), QStringLiteral("invoice.add")));
        auto* screen = h.show();
        QVERIFY(!screen->addButton()->isVisible());
        auto* page = new NewInvoicePage(h.container());
        h.navigator()->push(page);
        QVERIFY(!page->editor());
        QTRY_COMPARE(page->messageLabel()->text(), PT::noAddPermission);
        QVERIFY(page->messageLabel()->isVisible());
        h.saveShot(QStringLiteral("new_invoice_no_permission"));
        h.navigator()->pop();
        // The workspace tab reads the same container, so it sees the reduced permissions without
        // another change.
        auto* panel = new InvoiceListPanel(h.container());
        h.navigator()->push(panel);
        QVERIFY(!panel->addButton()->isVisible());
    }

    // A new invoice saved on "/add-invoice" closes the page and comes first
    // in the workspace list.
    void newInvoiceComesFirst()
    {
        ScreenHarnessForList h;
        h.waitForUser();
        auto* panel = new InvoiceListPanel(h.container());
        h.navigator()->push(panel);
        QTRY_VERIFY(!h.notifier().state().loading && !h.notifier().state().items.isEmpty());
        // Moves the list to page 3 first. Its return to page 1 after the save then proves that the
        // save reloaded it, which could not be told if it had stayed on page 1.
        runDetached(InvoiceListController(h.container()).refresh(3), "test");
        QTRY_COMPARE(h.notifier().state().page, 3);
        QTRY_VERIFY(!h.notifier().state().loading);

        bool closedWithTrue = false;
        auto* page = new NewInvoicePage(h.container());
        // The callback gets the value the page is closed with. It stays false when the page is
        // still open or was closed without a saved invoice.
        h.navigator()->push(page, [&closedWithTrue](const QVariant& result) { closedWithTrue = result.toBool(); });
        QTRY_VERIFY(page->editor());
        QCOMPARE(page->appBar()->title(), PT::newTitle);
        h.saveShot(QStringLiteral("new_invoice_page"));
        // Adding runs on its own, so the line is awaited before the save button is pressed;
        // otherwise the invoice could be saved without it.
        runDetached(page->editor()->addProductToInvoice(h.product(QStringLiteral("نمک یددار"))), "test");
        QTRY_COMPARE(page->editor()->lines().size(), 1);
        const int posts = h.standin().requestCount(QStringLiteral("/invoice"));
        EngineTest::click(page->editor()->saveButton());
        QTRY_VERIFY(closedWithTrue);
        QCOMPARE(h.navigator()->top(), panel);
        QTRY_VERIFY(h.notifier().state().page == 1 && !h.notifier().state().loading);
        QVERIFY(h.standin().requestCount(QStringLiteral("/invoice")) > posts);
        const QList<QJsonObject> records = h.standin().resources().collection(QStringLiteral("/invoice")).records();
        QString newest;
        QString newestAt;
        for (const QJsonObject& r : records) {
            // The times are compared as text, starting from an empty one, so the first record is
            // taken in any case. With equal times the later record wins: of two stamped the same
            // second, the one stored last counts as newest.
            if (r.value("created_at").toString() >= newestAt) {
                newestAt = r.value("created_at").toString();
                newest = r.value("_id").toString();
            }
        }
        // The rows are drawn after the state changes, so the panel is given time to show the new
        // invoice at the top.
        QTRY_VERIFY(!panel->shownRows().isEmpty() && panel->shownRows().first().id == newest);
    }

    // Saved offline: the notice opens, a second press sends nothing, and the
    // invoice is created once when the connection is back; the page closes.
    void newInvoiceOfflineIsSentOnceWhenBack()
    {
        ScreenHarnessForList h;
        h.waitForUser();
        h.navigator()->push(ScreenHarness::standInPage(QStringLiteral("/")));
        bool closedWithTrue = false;
        auto* page = new NewInvoicePage(h.container());
        h.navigator()->push(page, [&closedWithTrue](const QVariant& result) { closedWithTrue = result.toBool(); });
        QTRY_VERIFY(page->editor());
        runDetached(page->editor()->addProductToInvoice(h.product(QStringLiteral("نمک یددار"))), "test");
        QTRY_COMPARE(page->editor()->lines().size(), 1);
        // The method is checked too, because loading the list uses the same path with another
        // method.
        const auto creates = [&h] {
            int count = 0;
            for (const StandinRecord& r : h.standin().requests()) {
                if (r.method == "POST" && r.apiPath == QLatin1String("/invoice"))
                    ++count;
            }
            return count;
        };
        // Goes offline after the product was added and before saving, so the save is what meets
        // the missing connection.
        h.net().app.fakes.connectivity->setOffline();
        EngineTest::click(page->editor()->saveButton());
        QPointer<NoInternetDialog> notice = EngineTest::findDialog<NoInternetDialog>();
        QVERIFY(notice);
        // The editor stays busy while its save waits for the connection, and this is the state in
        // which the second press has to do nothing.
        QVERIFY(page->editor()->isBusy());
        EngineTest::click(page->editor()->saveButton());
        QTest::qWait(50);
        QCOMPARE(creates(), 0);
        h.net().app.fakes.connectivity->setOnline();
        QTRY_VERIFY(closedWithTrue);
        // The page closes after the first create. The pause leaves room for a second one to
        // arrive, which the exact count would then catch.
        QTest::qWait(100);
        QCOMPARE(creates(), 1);
    }

    // The cards offer delete only on an open invoice with nothing paid; a
    // delete the server refuses says so in red and the list shows the error.
    void deleteOfferedAndRefused()
    {
        ScreenHarnessForList h;
        auto* screen = h.show();
        // The pay action on the cards depends on this, so checking the labels before it is true
        // would fail for open invoices.
        QTRY_VERIFY(screen->canPay());
        bool sawPartial = false;
        SalesInvoiceTile* deletable = nullptr;
        for (SalesInvoiceTile* tile : screen->tiles()) {
            const SalesInvoice& i = tile->invoice();
            // Restates the rule for delete from the invoice's own fields. A pending invoice with 0
            // paid is offered; the same invoice with 50000 paid is not, nor is one marked partial,
            // even though both are open and keep edit and pay.
            const bool offered = !isInvoiceClosed(i) && i.paymentStatus != QLatin1String("partial")
                && i.paidAmount <= Decimal();
            QCOMPARE(tile->actionLabels().contains(PT::remove), offered);
            QCOMPARE(tile->actionLabels().contains(PT::edit), !isInvoiceClosed(i));
            QCOMPARE(tile->actionLabels().contains(PT::pay), !isInvoiceClosed(i));
            sawPartial = sawPartial || i.paymentStatus == QLatin1String("partial");
            if (offered && !deletable)
                deletable = tile;
        }
        // Makes sure the page held a partly paid invoice; without one the loop would pass without
        // having tried that case.
        QVERIFY(sawPartial);
        QVERIFY(deletable);
        const QString path = QStringLiteral("/invoice/") + deletable->invoice().id;
        // One request for this invoice is answered with status 400 and a message of the server's,
        // which must appear after the fixed text in the snack bar. Later requests are answered
        // normally, so the retry at the end succeeds.
        h.standin().failNext(path, 1, 400, QJsonObject{{"message", "فاکتور قفل است"}});
        h.takeSnacks();
        EngineTest::click(deletable->actionButton(PT::remove));
        QDialog* confirm = EngineTest::findDialog<QDialog>();
        QVERIFY(confirm);
        // The button is found by its object name, so the wording of the dialog can change without
        // breaking this step.
        EngineTest::click(confirm->findChild<QPushButton*>(QStringLiteral("confirmYes")));
        QTRY_VERIFY(h.snacks()->isShowing());
        const QList<ScreenHarness::Snack> snacks = h.takeSnacks();
        QCOMPARE(snacks.first().text, PT::deleteFailed + QStringLiteral(": فاکتور قفل است"));
        QTRY_COMPARE(screen->shown(), SalesInvoiceListScreen::Shown::error);
        EngineTest::click(screen->retryButton());
        QVERIFY(h.waitIdle(screen));
        QCOMPARE(screen->shown(), SalesInvoiceListScreen::Shown::list);
    }

    // With cash boxes but no bank account the cards offer no payment, while
    // the workspace tab (which also counts cash boxes) does.
    void payNeedsABankAccount()
    {
        ScreenHarnessForList h;
        // Emptied before the panel is built, so that no account list with banks in it is ever
        // loaded.
        h.standin().resources().collection(QStringLiteral("/bank")).clear();
        auto* panel = new InvoiceListPanel(h.container());
        h.waitForUser();
        h.navigator()->push(panel);
        QTRY_VERIFY(panel->canPay());
        auto* screen = h.show();
        // A false canPay() can also mean that the accounts have not arrived. The test therefore
        // waits until the banks were requested, and a little longer for the answer, before it
        // takes the false as final.
        QTRY_VERIFY(h.standin().requestCount(QStringLiteral("/bank")) > 0);
        QTest::qWait(200);
        QVERIFY(!screen->canPay());
        for (const SalesInvoiceTile* tile : screen->tiles())
            QVERIFY(!tile->actionLabels().contains(PT::pay));
    }

    // "ویرایش" on a card opens the edit page with the listed invoice; a save
    // closes it without a message, and the list loads its page again.
    void editFromACard()
    {
        ScreenHarnessForList h;
        auto* screen = h.show();
        SalesInvoiceTile* editable = nullptr;
        for (SalesInvoiceTile* tile : screen->tiles()) {
            // A card without the edit action gives a null button here, which is how closed
            // invoices are passed over.
            if (tile->actionButton(PT::edit)) {
                editable = tile;
                break;
            }
        }
        QVERIFY(editable);
        // Copied before the click, since the checks after the save need it when the list has been
        // loaded again.
        const QString id = editable->invoice().id;
        EngineTest::click(editable->actionButton(PT::edit));
        QTRY_VERIFY(qobject_cast<EditInvoicePage*>(h.navigator()->top()));
        auto* page = qobject_cast<EditInvoicePage*>(h.navigator()->top());
        QCOMPARE(page->appBar()->title(), PT::editTitle);
        QVERIFY(page->editor()->isEditing());
        // The editor fills in the invoice's lines after it opens; saving earlier would save an
        // invoice that is not complete.
        QTRY_VERIFY(!page->editor()->lines().isEmpty());
        h.takeSnacks();
        const int loads = h.listRequests();
        const QString path = QStringLiteral("/invoice/") + id;
        EngineTest::click(page->editor()->saveButton());
        QTRY_COMPARE(h.navigator()->top(), screen);
        // Nothing was changed in the editor, yet the save must still reach the server as a PATCH
        // of this very invoice.
        QVERIFY(std::any_of(h.standin().requests().cbegin(), h.standin().requests().cend(),
                            [&path](const StandinRecord& r) { return r.method == "PATCH" && r.apiPath == path; }));
        QTRY_VERIFY(h.listRequests() > loads);
        QVERIFY(h.takeSnackTexts().isEmpty());
    }

    // The payment page: the whole number in its title; a payment closes it
    // with true and says so in green.
    void paymentPagePays()
    {
        ScreenHarnessForList h;
        auto* screen = h.show();
        SalesInvoice open;
        for (const SalesInvoice& i : h.notifier().state().items) {
            // Needs an invoice with nothing paid, so that one payment can settle it completely.
            if (i.paymentStatus == QLatin1String("pending") && i.paidAmount == Decimal()) {
                open = i;
                break;
            }
        }
        // An invoice left at its default has an empty id, so this fails when the page held no
        // suitable one.
        QVERIFY(!open.id.isEmpty());
        bool closedWithTrue = false;
        auto* page = new InvoicePaymentPage(h.container(), open);
        h.navigator()->push(page, [&closedWithTrue](const QVariant& result) { closedWithTrue = result.toBool(); });
        QCOMPARE(page->appBar()->title(), PT::payTitle + open.invoiceNumber);
        InvoicePaymentPanelDialog* form = page->form();
        QVERIFY(form->isVisible());
        // The order matters: choosing the method starts the loading of its accounts, and an
        // account can be picked once they are ready.
        form->pickMethod(QStringLiteral("bank"));
        QTRY_COMPARE(form->accounts(), InvoicePaymentPanelDialog::Accounts::ready);
        form->pickAccount(form->accountChoice()->box()->itemData(0).toString());
        h.saveShot(QStringLiteral("invoice_payment_page"));
        h.takeSnacks();
        // No amount is entered, so the form's own amount is paid. The last check expects the
        // status "paid" and not "partial", which means that this amount covers the whole invoice.
        form->submit();
        QTRY_VERIFY(closedWithTrue);
        QCOMPARE(h.navigator()->top(), screen);
        QTRY_VERIFY(h.snacks()->isShowing());
        QVERIFY(h.takeSnackTexts().contains(PT::paid));
        // The listed copy has to change too, not just the server's record, so the test waits for
        // the list to be loaded again.
        QTRY_VERIFY(std::any_of(h.notifier().state().items.cbegin(), h.notifier().state().items.cend(),
                                [&open](const SalesInvoice& i) { return i.id == open.id && i.paymentStatus == "paid"; }));
    }
};

ZORVEL_TEST_MAIN(SalesInvoiceListScreenTest)
#include "tst_sales_invoice_list_screen.moc"
