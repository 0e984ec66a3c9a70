// The purchase card: which actions it offers by status, paid amount and pay
// flag (with the callbacks the full-screen list passes), the supplier or
// "خرید بدون تأمین‌کننده", the number, the remaining amount, a purchase in
// transit looking like a received one, and that its buttons run what the
// list passed.
#include "core/util/number_format.h"
#include "invoices/invoice_page_texts.h"
#include "invoices/invoice_tile_controls.h"
#include "purchases/purchase_invoice_list_screen.h"
#include "purchases/purchase_invoice_tile.h"
#include "purchases/purchase_texts.h"
#include "sales/sales_invoice.h"

#include "tests/support/test_main.h"

#include <QAbstractButton>
#include <QLabel>
#include <QtTest>

namespace PT = InvoicePageTexts;

namespace {

PurchaseInvoice purchase(const QString& status, qint64 paid = 0, qint64 remaining = 300000)
{
    PurchaseInvoice p;
    p.id = QStringLiteral("pur1");
    p.purchaseInvoiceNumber = QStringLiteral("PUR-1405-0007");
    p.supplierName = QStringLiteral("پخش البرز");
    p.total = Decimal::fromInteger(paid + remaining);
    p.paidAmount = Decimal::fromInteger(paid);
    p.remainingAmount = Decimal::fromInteger(remaining);
    p.paymentStatus = status;
    p.createdAt = QDateTime(QDate(2026, 12, 1), QTime(10, 0), Qt::UTC);
    return p;
}

const auto noop = [] {};

} // namespace

class PurchaseTileTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The card as the list builds it: edit unless closed, pay unless closed
    // and only with the pay flag, delete only on an open purchase with
    // nothing paid ("partial" never).
    void actionsAsTheListOffersThem_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<qint64>("paid");
        QTest::addColumn<bool>("payFlag");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("pending, nothing paid") << "pending" << qint64(0) << true
                                               << QStringList{PT::view, PT::edit, PT::remove, PT::pay};
        QTest::newRow("partial") << "partial" << qint64(100000) << true << QStringList{PT::view, PT::edit, PT::pay};
        QTest::newRow("pending with a payment") << "pending" << qint64(50000) << true
                                                << QStringList{PT::view, PT::edit, PT::pay};
        QTest::newRow("paid") << "paid" << qint64(300000) << true << QStringList{PT::view};
        QTest::newRow("overpaid") << "overpaid" << qint64(400000) << true << QStringList{PT::view};
        QTest::newRow("canceled") << "canceled" << qint64(0) << true << QStringList{PT::view};
        QTest::newRow("pending, no pay flag") << "pending" << qint64(0) << false
                                              << QStringList{PT::view, PT::edit, PT::remove};
        QTest::newRow("capitalised Paid is open") << "Paid" << qint64(0) << true
                                                  << QStringList{PT::view, PT::edit, PT::remove, PT::pay};
    }
    void actionsAsTheListOffersThem()
    {
        QFETCH(QString, status);
        QFETCH(qint64, paid);
        QFETCH(bool, payFlag);
        QFETCH(QStringList, labels);
        const PurchaseInvoice p = purchase(status, paid, status == QLatin1String("paid") ? 0 : 300000);
        const bool closed = isClosedPaymentStatus(p.paymentStatus);
        PurchaseInvoiceTile tile(p, noop, closed ? PurchaseInvoiceTile::Action() : noop,
                                 purchaseDeleteOffered(p) ? noop : PurchaseInvoiceTile::Action(),
                                 closed || !payFlag ? PurchaseInvoiceTile::Action() : noop, payFlag);
        QCOMPARE(tile.actionLabels(), labels);
    }

    // The card itself never offers edit or pay on a closed purchase, even
    // when handed the callbacks; delete whenever it is handed.
    void closedHidesEditAndPay()
    {
        PurchaseInvoiceTile tile(purchase(QStringLiteral("canceled")), noop, noop, noop, noop, true);
        QCOMPARE(tile.actionLabels(), (QStringList{PT::view, PT::remove}));
        PurchaseInvoiceTile open(purchase(QStringLiteral("pending")), noop, noop, noop, noop, false);
        QCOMPARE(open.actionLabels(), (QStringList{PT::view, PT::edit, PT::remove}));
    }

    // The remaining row only when something was paid and something is owed.
    void remainingRow_data()
    {
        QTest::addColumn<qint64>("paid");
        QTest::addColumn<qint64>("remaining");
        QTest::addColumn<bool>("shown");
        QTest::newRow("nothing paid") << qint64(0) << qint64(300000) << false;
        QTest::newRow("part paid") << qint64(100000) << qint64(200000) << true;
        QTest::newRow("fully paid") << qint64(300000) << qint64(0) << false;
    }
    void remainingRow()
    {
        QFETCH(qint64, paid);
        QFETCH(qint64, remaining);
        QFETCH(bool, shown);
        PurchaseInvoiceTile tile(purchase(QStringLiteral("partial"), paid, remaining), noop);
        QCOMPARE(tile.remainingLabel() != nullptr, shown);
        if (shown) {
            QCOMPARE(tile.remainingLabel()->text(), formatToman(Decimal::fromInteger(200000)));
            QVERIFY(tile.remainingLabel()->styleSheet().contains(QStringLiteral("#EF6C00")));
        }
    }

    // Supplier (or the purchase without one), date, the number's last part;
    // no issuer or shipping row; a purchase in transit looks like a received one.
    void supplierNumberAndRows()
    {
        PurchaseInvoice p = purchase(QStringLiteral("pending"));
        PurchaseInvoiceTile named(p, noop);
        QCOMPARE(named.numberLabel()->text(), QStringLiteral("#0007"));
        QCOMPARE(named.infoRows().size(), 2);
        QCOMPARE(named.infoRows().first()->text(), QStringLiteral("پخش البرز"));
        QCOMPARE(named.statusChip()->text(), QStringLiteral("در انتظار پرداخت"));
        for (const std::optional<QString>& none : {std::optional<QString>(), std::optional<QString>(QString())}) {
            p.supplierName = none;
            PurchaseInvoiceTile tile(p, noop);
            QCOMPARE(tile.infoRows().first()->text(), PurchaseTexts::noSupplier);
        }
        p.stockApplied = false;
        p.receiptStatus.reset();
        PurchaseInvoiceTile inTransit(p, noop, noop, noop, noop, true);
        p.stockApplied = true;
        p.receiptStatus = QStringLiteral("received");
        PurchaseInvoiceTile received(p, noop, noop, noop, noop, true);
        QCOMPARE(inTransit.actionLabels(), received.actionLabels());
        QCOMPARE(inTransit.infoRows().size(), received.infoRows().size());
    }

    // Each button runs its own callback; a click on the card or Return on it views.
    void buttonsRunTheirCallbacks()
    {
        QStringList ran;
        PurchaseInvoiceTile tile(
            purchase(QStringLiteral("pending")), [&ran] { ran << "view"; }, [&ran] { ran << "edit"; },
            [&ran] { ran << "delete"; }, [&ran] { ran << "pay"; }, true);
        tile.resize(400, 240);
        tile.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tile));
        for (const QString& label : {PT::edit, PT::remove, PT::pay, PT::view})
            QTest::mouseClick(tile.actionButton(label), Qt::LeftButton);
        QTest::mouseClick(&tile, Qt::LeftButton, {}, QPoint(20, 20));
        tile.setFocus();
        QTest::keyClick(&tile, Qt::Key_Return);
        QCOMPARE(ran, (QStringList{"edit", "delete", "pay", "view", "view", "view"}));
        QVERIFY(!tile.accessibleName().isEmpty());
    }
};

ZORVEL_TEST_MAIN(PurchaseTileTest)
#include "tst_purchase_tile.moc"
