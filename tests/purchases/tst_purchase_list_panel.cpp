// The workspace tab "فاکتور خرید" against the stand-in: finding a purchase by
// a date range, receiving its goods (each product's stock rises by the
// lines) and undoing it from the view dialog (the stock falls back), a double
// press that receives once, and a failed fetch after a receipt that is
// reported apart from the receipt.
#include "core/async/detached.h"
#include "core/state/app_container.h"
#include "core/util/jalali_calendar.h"
#include "products/products_resource.h"
#include "purchases/goods_receipt_actions.h"
#include "purchases/purchase_invoices_notifier.h"
#include "purchases/purchase_list_panel.h"
#include "purchases/purchase_texts.h"
#include "purchases/purchase_view_dialog.h"
#include "resources/data_grid_table.h"
#include "resources/date_range_filter_bar.h"
#include "resources/jalali_date_picker_dialog.h"
#include "resources/list_pager.h"
#include "tests/resources/engine_test_support.h"
#include "tests/support/screen_harness.h"
#include "tests/support/test_main.h"
#include "tools/standin/standin_resources.h"

#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace T = PurchaseTexts;

namespace {

const QString kPath = QStringLiteral("/purchaseinvoice");

class PanelHarness : public StandinScreenHarness {
public:
    PanelHarness() : StandinScreenHarness(QSize(1024, 700)) {}

    PurchaseInvoicesNotifier& notifier() { return container().read(PurchaseInvoicesProvider); }
    StandinCollection& collection(const QString& path) { return standin().resources().collection(path); }

    PurchaseInvoiceListPanel* show()
    {
        auto* panel = new PurchaseInvoiceListPanel(container());
        navigator()->push(panel);
        waitIdle(panel);
        return panel;
    }

    bool waitIdle(PurchaseInvoiceListPanel* panel)
    {
        QTest::qWait(1);
        for (int i = 0; i < 500; ++i) {
            if (!notifier().state().loading && panel->shown() != PurchaseInvoiceListPanel::Shown::loading)
                return true;
            QTest::qWait(10);
        }
        return false;
    }

    // A seeded purchase whose goods are on their way.
    QJsonObject inTransit()
    {
        for (const QJsonObject& p : collection(kPath).records()) {
            if (p.value("stock_applied") == QJsonValue(false) && p.value("payment_status").toString() != "canceled")
                return p;
        }
        qFatal("no purchase in transit in the seed");
    }

    // Each product's stock, and what the purchase's lines add to it (smallest units).
    QMap<QString, double> stocks(const QJsonObject& purchase)
    {
        QMap<QString, double> now;
        for (const QJsonValue& v : purchase.value("items").toArray()) {
            const QString id = v.toObject().value("product_id").toObject().value("_id").toString();
            now[id] = collection(QStringLiteral("/product")).find(id)->value("current_stock").toDouble();
        }
        return now;
    }
    static QMap<QString, double> lineUnits(const QJsonObject& purchase)
    {
        QMap<QString, double> units;
        for (const QJsonValue& v : purchase.value("items").toArray()) {
            const QJsonObject line = v.toObject();
            units[line.value("product_id").toObject().value("_id").toString()] +=
                line.value("quantity").toDouble() * line.value("unit_factor").toDouble(1);
        }
        return units;
    }

    // The confirmation, once it is open (waiting up to 5 s).
    static QDialog* confirmDialog()
    {
        for (int i = 0; i < 500; ++i) {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<QDialog*>(widget);
                if (dialog && dialog->isVisible() && dialog->objectName() == QStringLiteral("resourceConfirmDialog"))
                    return dialog;
            }
            QTest::qWait(10);
        }
        return nullptr;
    }
    static bool confirmDialogNow()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible() && widget->objectName() == QStringLiteral("resourceConfirmDialog"))
                return true;
        }
        return false;
    }
    // Answers the confirmation once it is open.
    static bool answerConfirm(bool yes)
    {
        QDialog* confirm = confirmDialog();
        if (!confirm)
            return false;
        EngineTest::click(confirm->findChild<QPushButton*>(yes ? QStringLiteral("confirmYes") : QStringLiteral("confirmNo")));
        return true;
    }
};

PurchaseInvoice rowWithId(PurchaseInvoiceListPanel* panel, const QString& id)
{
    for (const PurchaseInvoice& p : panel->shownRows()) {
        if (p.id == id)
            return p;
    }
    return {};
}

} // namespace

class PurchaseListPanelTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        // A confirmation left open by a test that failed midway must not hold the next one.
        while (QDialog* open = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            open->reject();
    }

    // The owner finds a purchase by its day, receives its goods (the stock of
    // each product rises by exactly the lines), then undoes the receipt from
    // the view dialog (the stock falls back).
    void findReceiveAndUndo()
    {
        PanelHarness h;
        auto* panel = h.show();
        QCOMPARE(panel->shown(), PurchaseInvoiceListPanel::Shown::grid);
        QCOMPARE(panel->grid()->rowCount(), 10);
        QCOMPARE(panel->pager()->text(), QStringLiteral("صفحه ۱ از ۸ — ۸۰ فاکتور"));
        h.saveShot(QStringLiteral("purchase_list"));

        const QJsonObject purchase = h.inTransit();
        const QString id = purchase.value("_id").toString();
        const QDate day = QDateTime::fromString(purchase.value("created_at").toString(), Qt::ISODateWithMs).toLocalTime().date();
        const JalaliDate jalali = gregorianToJalali(day);

        // The range bar's "from" day: that day alone.
        EngineTest::click(panel->dateRangeBar()->fromButton());
        auto* picker = EngineTest::findDialog<JalaliDatePickerDialog>();
        QVERIFY(picker);
        QVERIFY(EngineTest::tapDay(picker, jalali.year, jalali.month, jalali.day));
        EngineTest::click(picker->confirmButton());
        QTRY_VERIFY(h.waitIdle(panel) && !rowWithId(panel, id).id.isEmpty());
        const auto filters = h.lastListQuery(kPath).mid(3);
        QCOMPARE(filters, (QList<std::pair<QString, QString>>{{"from_date", day.toString(Qt::ISODate)},
                                                               {"to_date", day.toString(Qt::ISODate)}}));
        const PurchaseInvoice row = rowWithId(panel, id);
        QCOMPARE(row.receiptStatus, std::optional<QString>(QStringLiteral("pending")));
        QVERIFY(purchaseActionShown(PurchaseAction::receive, row));

        const auto before = h.stocks(purchase);
        const auto units = PanelHarness::lineUnits(purchase);
        h.takeSnacks();
        // The products' lists are fetched again after each change of stock.
        int productRefreshes = 0;
        QObject::connect(&h.container(), &AppContainer::invalidated, panel, [&productRefreshes](const void* provider) {
            if (provider == &productsProvider)
                ++productRefreshes;
        });
        runDetached(panel->receiveGoods(row), "test");
        QVERIFY(PanelHarness::answerConfirm(true));
        QTRY_VERIFY(h.collection(kPath).find(id)->value("receipt_status").toString() == QStringLiteral("received"));
        QTRY_VERIFY(rowWithId(panel, id).receiptStatus == QStringLiteral("received"));
        for (auto it = units.cbegin(); it != units.cend(); ++it)
            QCOMPARE(h.stocks(purchase).value(it.key()), before.value(it.key()) + it.value());
        QCOMPARE(productRefreshes, 1);
        QCOMPARE(h.takeSnackTexts().value(0), T::receiveDone);

        // The undo, from the view dialog.
        Q_EMIT panel->grid()->rowDoubleClicked(int(panel->shownRows().indexOf(rowWithId(panel, id))));
        QTRY_VERIFY(panel->viewDialog());
        PurchaseInvoiceViewDialog* dialog = panel->viewDialog();
        QTRY_VERIFY(dialog->isVisible());
        QVERIFY(dialog->receiptBadge());
        QCOMPARE(dialog->receiptBadge()->text(), T::received);
        QVERIFY(!dialog->receiveButton());
        QVERIFY(dialog->cancelReceiptButton());
        h.saveShot(QStringLiteral("purchase_view_received"), dialog);
        EngineTest::click(dialog->cancelReceiptButton());
        QVERIFY(PanelHarness::answerConfirm(true));
        QTRY_VERIFY(dialog->receiveButton());
        QCOMPARE(dialog->receiptBadge()->text(), T::inTransit);
        QVERIFY(dialog->changed());
        for (auto it = units.cbegin(); it != units.cend(); ++it)
            QCOMPARE(h.stocks(purchase).value(it.key()), before.value(it.key()));
        QCOMPARE(productRefreshes, 2);
        h.saveShot(QStringLiteral("purchase_view_in_transit"), dialog);
        const int loads = h.standin().requestCount(kPath);
        dialog->accept();
        QTRY_VERIFY(h.standin().requestCount(kPath) > loads);   // closed after a change: the page again
    }

    // Two presses in a row open one confirmation and send one receipt.
    void doublePressReceivesOnce()
    {
        PanelHarness h;
        auto* panel = h.show();
        const QJsonObject purchase = h.inTransit();
        const QString id = purchase.value("_id").toString();
        h.notifier().setSearch(purchase.value("purchase_invoice_number").toString());
        QTRY_VERIFY(h.waitIdle(panel) && !rowWithId(panel, id).id.isEmpty());
        const PurchaseInvoice row = rowWithId(panel, id);
        const auto before = h.stocks(purchase);

        runDetached(panel->receiveGoods(row), "first press");
        QTRY_VERIFY(receiptActionRunning(id));
        runDetached(panel->receiveGoods(row), "second press");
        QVERIFY(PanelHarness::answerConfirm(true));
        QTRY_VERIFY(!receiptActionRunning(id));
        QTest::qWait(100);
        QVERIFY(!PanelHarness::confirmDialogNow());   // the second press asked nothing
        const QString receive = kPath + u'/' + id + QStringLiteral("/receive");
        QCOMPARE(h.standin().requestCount(receive), 1);
        const auto units = PanelHarness::lineUnits(purchase);
        for (auto it = units.cbegin(); it != units.cend(); ++it)
            QCOMPARE(h.stocks(purchase).value(it.key()), before.value(it.key()) + it.value());
    }

    // The receipt stands though fetching the purchase again failed: it is
    // reported as done (green), the failed fetch apart (orange), no red.
    void fetchFailureReportedApart()
    {
        PanelHarness h;
        auto* panel = h.show();
        const QJsonObject purchase = h.inTransit();
        const QString id = purchase.value("_id").toString();
        h.notifier().setSearch(purchase.value("purchase_invoice_number").toString());
        QTRY_VERIFY(h.waitIdle(panel) && !rowWithId(panel, id).id.isEmpty());
        h.takeSnacks();
        runDetached(panel->receiveGoods(rowWithId(panel, id)), "test");
        QVERIFY(PanelHarness::confirmDialog());
        h.standin().failNext(kPath + u'/' + id, 1, 500, QJsonObject{{"message", "خطای سرور"}});
        QVERIFY(PanelHarness::answerConfirm(true));
        QTRY_VERIFY(!receiptActionRunning(id));
        QTRY_VERIFY(h.collection(kPath).find(id)->value("receipt_status").toString() == QStringLiteral("received"));
        QList<ScreenHarness::Snack> snacks;
        QTRY_VERIFY((snacks += h.takeSnacks(), snacks.size() >= 2));
        QCOMPARE(snacks.at(0).text, T::receiveDone);
        QCOMPARE(snacks.at(0).color, T::successColor);
        QCOMPARE(snacks.at(1).text, T::refreshFailed);
        for (const auto& snack : snacks)
            QVERIFY2(!snack.text.startsWith(T::receiveFailed), qPrintable(snack.text));
        // The list is fetched again and shows the receipt.
        QTRY_VERIFY(rowWithId(panel, id).receiptStatus == QStringLiteral("received"));
    }
};

ZORVEL_TEST_MAIN(PurchaseListPanelTest)
#include "tst_purchase_list_panel.moc"
