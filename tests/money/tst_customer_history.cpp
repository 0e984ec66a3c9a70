// A customer's history against the stand-in: the page's balance and invoices,
// the totals the stand-in keeps, a payment recorded later showing on the next
// opening, the page's export and the dialog's print and share (each failure
// said to the user).
#include "money/customer_history_screen.h"
#include "money/customer_summary.h"
#include "money/money_texts.h"
#include "platform/fakes/fake_file_saver.h"
#include "platform/fakes/fake_printing.h"
#include "platform/fakes/fake_url_launcher.h"
#include "tests/support/screen_harness.h"
#include "tools/standin/standin_resources.h"
#include "tests/support/test_main.h"

#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

namespace {

class HistoryHarness : public StandinScreenHarness {
public:
    HistoryHarness() : StandinScreenHarness(QSize(1024, 700)) {}

    StandinCollection& invoices() { return server->resources().collection(QStringLiteral("/invoice")); }

    // A customer who has an invoice that is not fully paid.
    CustomerRecord customerWithDebt(QJsonObject* invoiceOut)
    {
        // Takes the first match in stored order. The customer has to be an embedded object,
        // because its _id is read from inside it; an invoice whose customer_id is a plain value is
        // passed over. Canceled invoices are skipped even with an amount remaining, since the
        // totals checked later leave them out too.
        for (const QJsonObject& invoice : invoices().records()) {
            const QJsonValue customer = invoice.value(QLatin1String("customer_id"));
            if (customer.isObject() && invoice.value(QLatin1String("remaining_amount")).toDouble() > 0
                && invoice.value(QLatin1String("payment_status")).toString() != QLatin1String("canceled")) {
                *invoiceOut = invoice;
                // The record is looked up again in /customer rather than built from the object
                // embedded in the invoice, so the page gets what the customer collection holds.
                // The result of find() is dereferenced unchecked: an invoice's customer must exist
                // in that collection.
                const QString id = customer.toObject().value(QLatin1String("_id")).toString();
                return CustomerRecord::fromJson(
                    *server->resources().collection(QStringLiteral("/customer")).find(id));
            }
        }
        // Aborts the whole run, which is also why no return follows. The tests depend on the seed
        // holding such an invoice.
        qFatal("no customer with a debt in the seed");
    }

    // Counts requests by their exact path, so fetches of other customers' summaries or of the
    // invoice list don't add to it.
    int summaryRequests(const QString& id) const
    {
        int count = 0;
        for (const StandinRecord& r : server->requests())
            count += r.apiPath == QStringLiteral("/customer/%1/summary").arg(id) ? 1 : 0;
        return count;
    }

    // Pushes the page and hands back the same pointer with its concrete type, so a test can call
    // the page's own accessors. The events are run once to let the push take effect, but loading
    // may still be going on: callers wait for that themselves.
    template <typename W>
    W* show(W* page)
    {
        navigator()->push(page);
        QCoreApplication::processEvents();
        return page;
    }
};

// Visibility is asked relative to root, so a label inside a hidden part is left out even though it
// exists. Callers use contains() on the list, which matches a label's whole text and not a piece
// of it.
QStringList labels(QWidget* root)
{
    QStringList out;
    for (QLabel* l : root->findChildren<QLabel*>())
        if (l->isVisibleTo(root))
            out.append(l->text());
    return out;
}

} // namespace

class CustomerHistoryTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this after each test function. Deferred deletes are sent by hand because
    // processEvents() doesn't deliver them outside a running event loop; the second call then
    // handles whatever those destructors posted.
    void cleanup()
    {
        // What the last harness left for later goes before the next window opens.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    void pageShowsTheStandinsTotals()
    {
        HistoryHarness h;
        QJsonObject invoice;
        const CustomerRecord customer = h.customerWithDebt(&invoice);
        auto* page = h.show(new CustomerHistoryScreen(h.container(), customer));
        QTRY_VERIFY(!page->view()->loading());
        QVERIFY(page->view()->summary());
        const QJsonObject s = *page->view()->summary();
        // The totals agree with the invoices the stand-in holds.
        double sold = 0, paid = 0;
        for (const QJsonValue& v : s.value("invoices").toArray())
            sold += v.toObject().value("payment_status").toString() == "canceled" ? 0 : v.toObject().value("total").toDouble();
        for (const QJsonObject& r : h.invoices().records()) {
            const QJsonValue c = r.value("customer_id");
            if (c.isObject() && c.toObject().value("_id").toString() == customer.id && r.value("payment_status") != "canceled")
                paid += r.value("paid_amount").toDouble();
        }
        QCOMPARE(s.value("totalWithdrawal").toDouble(), sold);
        QCOMPARE(s.value("totalDeposit").toDouble(), paid);
        QCOMPARE(s.value("balance").toDouble(), sold - paid);
        const QStringList shown = labels(page);
        // A customer who owes has a positive balance, and this is the status label expected for
        // it.
        QVERIFY(shown.contains(QStringLiteral("بدهکار")));
        QVERIFY(shown.contains(QStringLiteral("فاکتور ") + invoice.value("invoice_number").toString()));
        QVERIFY(h.saveShot(QStringLiteral("customer_history_page")));
    }

    // Amounts the summary lacks (absent, null, not a number) show as
    // unreadable, never as 0, and the balance then has no status; the rest
    // of the summary still shows. The reader drops parts of the wrong kind.
    void unreadableAmountsAreSaid()
    {
        // Runs in two halves on the same data: first the reader alone, then the page fed with it
        // through a scripted reply. A failure in the first half points to the parsing, one in the
        // second to the display.
        HistoryHarness h;
        QJsonObject invoice;
        const CustomerRecord customer = h.customerWithDebt(&invoice);
        // Each kind of gap appears once: balance is absent, totalDeposit is null and the invoice
        // total is a word. The string in invoices and the 7 in items are the wrong kind, so one
        // entry must remain in each list. The numbers 17 and 2 are read as the texts "17" and "2".
        const QJsonObject data{
            {"totalWithdrawal", 5000},
            {"totalDeposit", QJsonValue::Null},
            {"invoices", QJsonArray{QJsonObject{{"invoice_number", 17},
                                                {"total", "بیست"},
                                                {"items", QJsonArray{QJsonObject{{"product_name", "چای"},
                                                                                 {"quantity", 2}}, 7}}},
                                    "not an invoice"}}};
        const CustomerSummary read = CustomerSummary::fromJson(data);
        QVERIFY(!read.balance && !read.totalDeposit && !read.invoices.first().total);
        QCOMPARE(read.totalWithdrawal, std::optional(Decimal::fromInteger(5000)));
        QCOMPARE(read.invoices.size(), 1);
        QCOMPARE(read.invoices.first().number, u"17"_qs);
        QCOMPARE(read.invoices.first().items.size(), 1);
        QCOMPARE(read.invoices.first().items.first().quantity, u"2"_qs);
        QVERIFY(!read.invoices.first().items.first().price);

        // Must be set before the page is pushed, because opening it sends the request. It covers
        // one request only.
        h.standin().scriptNext(QStringLiteral("/customer/%1/summary").arg(customer.id), 1,
                               StandinReply::json(200, QJsonObject{{"data", data}}));
        auto* page = h.show(new CustomerHistoryScreen(h.container(), customer));
        QTRY_VERIFY(!page->view()->loading());
        const QStringList shown = labels(page);
        QVERIFY(shown.contains(QStringLiteral("بالانس نهایی: ") + MoneyTexts::unreadableAmount));
        QVERIFY(shown.contains(QStringLiteral("بستانکاری: ") + MoneyTexts::unreadableAmount));
        QVERIFY(shown.contains(QStringLiteral("جمع کل: ") + MoneyTexts::unreadableAmount));
        QVERIFY(shown.contains(QStringLiteral("فاکتور 17")));
        // A missing balance taken as 0 would look settled, so this label must be absent.
        QVERIFY(!shown.contains(QStringLiteral("تسویه")));
        QVERIFY(h.saveShot(QStringLiteral("customer_history_unreadable")));
    }

    // The mend: each opening fetches the summary, so a payment recorded
    // afterwards changes the balance shown.
    void paymentShowsOnTheNextOpening()
    {
        HistoryHarness h;
        QJsonObject invoice;
        const CustomerRecord customer = h.customerWithDebt(&invoice);
        auto* first = h.show(new CustomerHistoryScreen(h.container(), customer));
        QTRY_VERIFY(!first->view()->loading());
        const double before = first->view()->summary()->value("balance").toDouble();
        // Read before the block below sets remaining_amount to 0.
        const double payment = invoice.value("remaining_amount").toDouble();
        {
            // The lock covers the change to the stored invoice and ends with the block, before the
            // second page sends its request. If 200 was paid and 300 remained, the record now says
            // 500 and 0, and the balance must drop by 300.
            std::lock_guard lock(h.standin().mutex());
            invoice.insert("paid_amount", invoice.value("paid_amount").toDouble() + payment);
            invoice.insert("remaining_amount", 0);
            QVERIFY(h.invoices().replace(invoice));
        }
        auto* second = h.show(new CustomerHistoryScreen(h.container(), customer));
        QTRY_VERIFY(!second->view()->loading());
        QCOMPARE(second->view()->summary()->value("balance").toDouble(), before - payment);
        // One request for each opening; a summary kept from the first page would leave the count
        // at 1.
        QCOMPARE(h.summaryRequests(customer.id), 2);
    }

    void pageExportShares()
    {
        HistoryHarness h;
        QJsonObject invoice;
        const CustomerRecord customer = h.customerWithDebt(&invoice);
        auto* page = h.show(new CustomerHistoryScreen(h.container(), customer));
        QTRY_VERIFY(!page->view()->loading());
        FakeFileSaver& saver = *h.net().app.fakes.fileSaver;
        saver.answer = QStringLiteral("/tmp/history.pdf");
        page->exportButton()->setFocus();
        QTest::keyClick(page->exportButton(), Qt::Key_Space);
        // Waits for the saver first: exporting() might still be false right after the key press,
        // so checking it alone could pass too early. Once it turns false again, the launch has
        // been tried as well.
        QTRY_COMPARE(saver.calls, 1);
        QTRY_VERIFY(!page->exporting());
        QVERIFY(saver.lastBytes.startsWith("%PDF-"));
        QVERIFY(saver.lastName.startsWith(QStringLiteral("customer_history_")));
        QVERIFY(saver.lastName.endsWith(QStringLiteral(".pdf")));
        QCOMPARE(h.net().app.fakes.urlLauncher->launched.size(), 1);
        // Saved, but nothing opens PDF files here: a success that says where the file is.
        h.takeSnackTexts();
        // The launcher now refuses while the saver still succeeds. The messages were taken just
        // before, so what is read next belongs to this export.
        h.net().app.fakes.urlLauncher->launchAnswer = false;
        QTest::keyClick(page->exportButton(), Qt::Key_Space);
        QTRY_COMPARE(saver.calls, 2);
        QTRY_VERIFY(!page->exporting());
        // Gives a late message time to appear, since the next check is that something is absent.
        QTest::qWait(300);
        QVERIFY(!h.takeSnackTexts().contains(QStringLiteral("خطا در ساخت فایل PDF")));
        saver.fail = true;
        QTest::keyClick(page->exportButton(), Qt::Key_Space);
        QTRY_COMPARE(saver.calls, 3);
        QTRY_VERIFY(!page->exporting());
        QCOMPARE(h.takeSnackTexts().last(), QStringLiteral("خطا در ساخت فایل PDF"));
    }

    // The mend: the dialog's print and share say what failed.
    void dialogSaysWhatFailed()
    {
        HistoryHarness h;
        QJsonObject invoice;
        const CustomerRecord customer = h.customerWithDebt(&invoice);
        auto* printing = new FakePrinting;
        // Put in the registry before the dialog is opened, so that its print button reaches this
        // fake.
        h.net().app.registry.registerPlugin(QString::fromLatin1(PluginName::printing), printing);
        auto* dialog = new CustomerHistoryDialog(h.container(), customer, h.window());
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->open();
        QTRY_VERIFY(!dialog->view()->loading());
        QVERIFY(h.saveShot(QStringLiteral("customer_history_dialog"), dialog));

        QTest::mouseClick(dialog->printButton(), Qt::LeftButton);
        QTRY_COMPARE(printing->dialogJobs.size(), 1);
        QCOMPARE(printing->dialogJobs.first().title, QStringLiteral("Document"));
        QVERIFY(printing->dialogJobs.first().pdf.startsWith("%PDF-"));
        // Lets a delayed failure arrive before the text is checked to be empty.
        QTest::qWait(50);
        QCOMPARE(dialog->failureText(), QString());

        printing->refuseDialogJob = true;
        QTest::mouseClick(dialog->printButton(), Qt::LeftButton);
        // A refused job is still recorded by the fake, so the count rises to 2 although the print
        // fails.
        QTRY_COMPARE(printing->dialogJobs.size(), 2);
        QTRY_COMPARE(dialog->failureText(), QStringLiteral("چاپ تاریخچه ناموفق بود: ارسال به چاپگر ناموفق بود"));
        h.net().app.fakes.fileSaver->fail = true;
        QTest::mouseClick(dialog->shareButton(), Qt::LeftButton);
        // The text still holds the print failure when the share is pressed; waiting for the
        // share's own beginning tells the new message from the old one.
        QTRY_VERIFY(dialog->failureText().startsWith(QStringLiteral("اشتراک‌گذاری تاریخچه ناموفق بود")));
        dialog->close();
    }
};

ZORVEL_TEST_MAIN(CustomerHistoryTest)
#include "tst_customer_history.moc"
