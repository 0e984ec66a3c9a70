// The full-screen page of one purchase against the stand-in: its goods
// received and the purchase cancelled from the page (each product's stock
// rises by the lines, then falls back; the products' lists fetch again each
// time), the cancel offered by status, the goods-receipt card in each of its
// states, the progress ring that stands in for the card's buttons while a
// request runs, the expected day changed through the picker (noon local
// time sent), failures that keep the page as it was, and a receipt
// confirmed offline that is sent once, and shown, when the connection returns.
#include "core/async/detached.h"
#include "core/state/app_container.h"
#include "core/util/date_format.h"
#include "core/util/digits.h"
#include "core/util/jalali_calendar.h"
#include "invoices/invoice_detail_texts.h"
#include "platform/fakes/fake_connectivity.h"
#include "products/products_resource.h"
#include "purchases/purchase_detail_screen.h"
#include "purchases/purchase_detail_texts.h"
#include "purchases/purchase_texts.h"
#include "resources/jalali_date_picker_dialog.h"
#include "tests/purchases/purchase_screen_support.h"
#include "tests/support/test_main.h"
#include "widgets/common/page_app_bar.h"
#include "widgets/net/no_internet_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace T = PurchaseTexts;
namespace PD = PurchaseDetailTexts;
using namespace PurchaseScreens;
using namespace std::chrono_literals;

namespace {

// A purchase built in the test, for what the page shows without the server.
PurchaseInvoice purchaseWith(const QString& status, bool stockApplied, std::optional<QString> receiptStatus)
{
    PurchaseInvoice p;
    p.id = QStringLiteral("p1");
    p.purchaseInvoiceNumber = QStringLiteral("PUR-1405-0042");
    p.paymentStatus = status;
    p.stockApplied = stockApplied;
    p.receiptStatus = std::move(receiptStatus);
    p.createdAt = QDateTime(QDate(2026, 12, 1), QTime(10, 0));
    p.total = Decimal::fromInteger(120000);
    p.remainingAmount = p.total;
    if (p.receiptStatus == QLatin1String("received"))
        p.receivedAt = QDateTime(QDate(2026, 12, 2), QTime(9, 30));
    else if (p.receiptStatus)
        p.expectedReceiptDate = QDateTime(QDate(2026, 12, 20), QTime(12, 0));
    return p;
}

bool showsLabel(QWidget* widget, const QString& text)
{
    for (const QLabel* label : widget->findChildren<QLabel*>()) {
        if (label->text() == text)
            return true;
    }
    return false;
}

} // namespace

class PurchaseDetailScreenTest : public QObject {
    Q_OBJECT

    PurchaseInvoiceDetailScreen* push(Harness& h, const PurchaseInvoice& invoice, QVariant* result = nullptr)
    {
        auto* screen = new PurchaseInvoiceDetailScreen(h.container(), invoice);
        h.navigator()->push(screen, [result](const QVariant& value) {
            if (result)
                *result = value;
        });
        return screen;
    }

private Q_SLOTS:
    void cleanup()
    {
        // A dialog left open by a test that failed midway must not hold the next one.
        while (auto* open = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            open->reject();
    }

    // The goods of a purchase on its way are received from its page (the
    // stock of each product rises by its lines), then the purchase is
    // cancelled there (the stock falls back) and the page closes with true.
    void receivedAndCancelledStockFollows()
    {
        Harness h;
        const QJsonObject record = h.openPurchase();
        const QString id = record.value("_id").toString();
        const auto before = h.stocks(record);
        const auto units = Harness::lineUnits(record);
        int productRefreshes = 0;
        QObject::connect(&h.container(), &AppContainer::invalidated, h.window(), [&productRefreshes](const void* p) {
            if (p == &productsProvider)
                ++productRefreshes;
        });

        QVariant result;
        auto* screen = push(h, h.fetch(id), &result);
        QCOMPARE(screen->appBar()->title(),
                 T::viewTitlePrefix + QStringLiteral("#") + record.value("purchase_invoice_number").toString().section('-', -1));
        QVERIFY(screen->receiptCard());
        QCOMPARE(screen->receiptBadge()->text(), T::inTransit);
        QVERIFY(screen->transitNote());
        QVERIFY(screen->receiveButton() && screen->dateButton() && !screen->cancelReceiptButton());
        QVERIFY(screen->cancelButton()->isVisible());
        h.saveShot(QStringLiteral("purchase_detail_in_transit"));

        h.takeSnacks();
        EngineTest::click(screen->receiveButton());
        QVERIFY(answerConfirm(true));
        QTRY_COMPARE_WITH_TIMEOUT(screen->invoice().receiptStatus, std::optional<QString>(QStringLiteral("received")), 20000);
        QCOMPARE(screen->receiptBadge()->text(), T::received);
        QVERIFY(!screen->transitNote());
        QVERIFY(!screen->receiveButton() && !screen->dateButton() && screen->cancelReceiptButton());
        QVERIFY(showsLabel(screen->receiptCard(), T::receivedAtLabel));
        QVERIFY(!screen->receiptBusy());
        for (auto it = units.cbegin(); it != units.cend(); ++it)
            QCOMPARE(h.stocks(record).value(it.key()), before.value(it.key()) + it.value());
        QCOMPARE(productRefreshes, 1);
        QCOMPARE(h.takeSnackTexts().value(0), T::receiveDone);
        h.saveShot(QStringLiteral("purchase_detail_received"));

        EngineTest::click(screen->cancelButton());
        QVERIFY(answerConfirm(true));
        QTRY_COMPARE_WITH_TIMEOUT(result, QVariant(true), 20000);
        QCOMPARE(h.stored(id).value("payment_status").toString(), QStringLiteral("canceled"));
        for (auto it = units.cbegin(); it != units.cend(); ++it)
            QCOMPARE(h.stocks(record).value(it.key()), before.value(it.key()));
        QCOMPARE(productRefreshes, 2);
        const QList<ScreenHarness::Snack> snacks = h.takeSnacks();
        QVERIFY(!snacks.isEmpty());
        QCOMPARE(snacks.first().text, PD::cancelled);
        QCOMPARE(snacks.first().color, QColor(0x4C, 0xAF, 0x50));
        // The cancel carried its press's key, and the shared list shows the cancelled purchase.
        const QList<StandinRecord> requests = h.standin().requests();
        const auto cancelSent = std::find_if(requests.cbegin(), requests.cend(), [&id](const StandinRecord& r) {
            return r.method == "PATCH" && r.apiPath == kPath + u'/' + id + QStringLiteral("/cancel");
        });
        QVERIFY(cancelSent != requests.cend());
        QVERIFY(!cancelSent->header("Idempotency-Key").isEmpty());
    }

    // The cancel is offered for "pending" and any status it does not know,
    // never for "paid", "partial", "overpaid" or "canceled".
    void cancelOfferedByStatus()
    {
        Harness h;
        const QList<std::pair<QString, bool>> table{{QStringLiteral("pending"), true},   {QStringLiteral("draft"), true},
                                                    {QStringLiteral("paid"), false},     {QStringLiteral("partial"), false},
                                                    {QStringLiteral("overpaid"), false}, {QStringLiteral("canceled"), false}};
        for (const auto& [status, offered] : table) {
            const PurchaseInvoice p = purchaseWith(status, true, std::nullopt);
            QCOMPARE(purchaseDetailOffersCancel(p), offered);
            auto* screen = push(h, p);
            QVERIFY2(screen->cancelButton()->isVisible() == offered, qPrintable(status));
            QVERIFY(!screen->cancelRing()->isVisible());
            h.navigator()->pop();
        }
    }

    // The goods-receipt card in each state: none without receipt, in transit,
    // awaiting, received, and a cancelled purchase (badge, no note, no buttons).
    void receiptCardStates()
    {
        Harness h;
        struct Row {
            const char* name;
            PurchaseInvoice invoice;
            bool card;
            QString badge;
            bool note;
            bool receive;       // "بار رسید" and "تغییر تاریخ"
            bool undo;          // "لغو دریافت"
            QString dateRow;    // the date row shown, if any
        };
        const QList<Row> table{
            {"no receipt", purchaseWith("paid", true, std::nullopt), false, {}, false, false, false, {}},
            {"in transit", purchaseWith("pending", false, QStringLiteral("pending")), true, T::inTransit, true, true,
             false, T::expectedAt},
            {"awaiting", purchaseWith("partial", true, QStringLiteral("pending")), true, T::awaiting, false, true, false,
             T::expectedAt},
            {"received", purchaseWith("paid", true, QStringLiteral("received")), true, T::received, false, false, true,
             T::receivedAtLabel},
            {"cancelled", purchaseWith("canceled", false, std::nullopt), true, T::awaiting, false, false, false, {}},
        };
        for (const Row& row : table) {
            auto* screen = push(h, row.invoice);
            QVERIFY2(bool(screen->receiptCard()) == row.card, row.name);
            if (row.card) {
                QVERIFY2(screen->receiptBadge()->text() == row.badge, row.name);
                QVERIFY2(bool(screen->transitNote()) == row.note, row.name);
                QVERIFY2(bool(screen->receiveButton()) == row.receive && bool(screen->dateButton()) == row.receive,
                         row.name);
                QVERIFY2(bool(screen->cancelReceiptButton()) == row.undo, row.name);
                if (!row.dateRow.isEmpty())
                    QVERIFY2(showsLabel(screen->receiptCard(), row.dateRow), row.name);
                h.saveShot(QStringLiteral("purchase_detail_card_") + QString::fromLatin1(row.name).replace(' ', '_'));
            }
            h.navigator()->pop();
        }
    }

    // While the receipt is sent the ring stands in for the card's buttons and
    // a second action does not start; a refused receipt is told in red with
    // its prefix and leaves the page as it was, buttons back.
    void busyWhileSendingAndRefusal()
    {
        Harness h;
        const QJsonObject record = h.openPurchase();
        const QString id = record.value("_id").toString();
        auto* screen = push(h, h.fetch(id));
        const QString receive = kPath + u'/' + id + QStringLiteral("/receive");
        h.standin().delayNext(receive, 1, 2000ms);
        h.standin().failNext(receive, 1, 400, QJsonObject{{"message", "انبار بسته است"}});
        h.takeSnacks();
        EngineTest::click(screen->receiveButton());
        QVERIFY(answerConfirm(true));
        QTRY_VERIFY(screen->receiptBusy());
        QVERIFY(screen->receiptRing()->isVisible());
        QVERIFY(!screen->receiveButton()->isVisible() && !screen->dateButton()->isVisible());
        runDetached(screen->changeExpectedDate(), "second action");
        QTest::qWait(50);
        QVERIFY(!QApplication::activeModalWidget());   // no date picker
        QTRY_VERIFY_WITH_TIMEOUT(!screen->receiptBusy(), 20000);
        QCOMPARE(h.takeSnackTexts().value(0), T::receiveFailed + QStringLiteral(": انبار بسته است"));
        QCOMPARE(screen->receiptBadge()->text(), T::inTransit);
        QVERIFY(screen->receiveButton()->isVisible() && !screen->receiptRing()->isVisible());
        QCOMPARE(h.sent("PATCH", receive), 1);
        QVERIFY(h.stored(id).value("stock_applied") == QJsonValue(false));
    }

    // A cancel the server refuses: red with "خطا در لغو فاکتور" and the
    // server's message; the page stays with the purchase unchanged.
    void refusedCancelKeepsPage()
    {
        Harness h;
        const QJsonObject record = h.openPurchase();
        const QString id = record.value("_id").toString();
        QVariant result;
        auto* screen = push(h, h.fetch(id), &result);
        h.standin().failNext(kPath + u'/' + id + QStringLiteral("/cancel"), 1, 400,
                             QJsonObject{{"message", "فاکتور قفل است"}});
        h.takeSnacks();
        EngineTest::click(screen->cancelButton());
        QVERIFY(answerConfirm(true));
        QTRY_VERIFY_WITH_TIMEOUT(h.snacks()->isShowing(), 20000);
        QTRY_VERIFY(!screen->cancelling());
        const QList<ScreenHarness::Snack> snacks = h.takeSnacks();
        QCOMPARE(snacks.first().text, DetailTexts::cancelFailed + QStringLiteral(": فاکتور قفل است"));
        QCOMPARE(snacks.first().color, QColor(0xF4, 0x43, 0x36));
        QCOMPARE(h.navigator()->top(), screen);
        QVERIFY(!result.isValid());
        QVERIFY(screen->cancelButton()->isVisible());
        QCOMPARE(screen->invoice().paymentStatus, QStringLiteral("pending"));
        QCOMPARE(h.stored(id).value("payment_status").toString(), QStringLiteral("pending"));

        // "انصراف" sends nothing.
        EngineTest::click(screen->cancelButton());
        QVERIFY(answerConfirm(false));
        QTest::qWait(50);
        QCOMPARE(h.sent("PATCH", kPath + u'/' + id + QStringLiteral("/cancel")), 1);
    }

    // "تغییر تاریخ": the picker opens at today for a date in the past; the
    // picked day goes out as noon local time, and the card shows the new day.
    void expectedDateChanged()
    {
        Harness h;
        const QJsonObject record = h.openPurchase();
        const QString id = record.value("_id").toString();
        PurchaseInvoice shown = h.fetch(id);
        shown.expectedReceiptDate = QDateTime::currentDateTime().addDays(-10);
        auto* screen = push(h, shown);
        h.takeSnacks();
        EngineTest::click(screen->dateButton());
        auto* picker = waitDialog<JalaliDatePickerDialog>();
        QVERIFY(picker);
        QCOMPARE(picker->selected().date, gregorianToJalali(QDate::currentDate()));
        const QDate day = QDate::currentDate().addDays(3);
        const JalaliDate jalali = gregorianToJalali(day);
        QVERIFY(EngineTest::tapDay(picker, jalali.year, jalali.month, jalali.day));
        EngineTest::click(picker->confirmButton());
        QTRY_VERIFY_WITH_TIMEOUT(screen->invoice().expectedReceiptDate
                                     && screen->invoice().expectedReceiptDate->toLocalTime().date() == day, 20000);
        const QDateTime sent = QDateTime::fromString(h.stored(id).value("expected_receipt_date").toString(), Qt::ISODateWithMs);
        QCOMPARE(sent.toUTC(), QDateTime(day, QTime(12, 0)).toUTC());
        QVERIFY(showsLabel(screen->receiptCard(), persianDigits(jalaliShortDate(QDateTime(day, QTime(12, 0))))));
        QCOMPARE(screen->receiptBadge()->text(), T::inTransit);
        QCOMPARE(h.takeSnackTexts().value(0), T::dateSaved);
    }

    // A receipt confirmed offline: the no-connection notice, nothing sent;
    // when the connection returns it is sent once and the page shows it.
    void offlineReceiptSentOnceWhenBack()
    {
        Harness h;
        const QJsonObject record = h.openPurchase();
        const QString id = record.value("_id").toString();
        auto* screen = push(h, h.fetch(id));
        const QString receive = kPath + u'/' + id + QStringLiteral("/receive");
        h.net().app.fakes.connectivity->setOffline();
        EngineTest::click(screen->receiveButton());
        QVERIFY(answerConfirm(true));
        QVERIFY(waitDialog<NoInternetDialog>());
        QTest::qWait(50);
        QCOMPARE(h.sent("PATCH", receive), 0);
        QVERIFY(!screen->receiptBusy());
        h.net().app.fakes.connectivity->setOnline();
        QTRY_COMPARE_WITH_TIMEOUT(screen->invoice().receiptStatus, std::optional<QString>(QStringLiteral("received")),
                                  20000);
        QCOMPARE(screen->receiptBadge()->text(), T::received);
        QTest::qWait(100);
        QCOMPARE(h.sent("PATCH", receive), 1);
    }
};

ZORVEL_TEST_MAIN(PurchaseDetailScreenTest)
#include "tst_purchase_detail_screen.moc"
