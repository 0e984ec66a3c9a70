// The sales invoice card: which actions it shows for which invoice and
// callbacks, the walk-in customer, the remaining amount, the shipping line
// and the number, and that its buttons and a click run what the list passed.
#include "invoices/invoice_page_texts.h"
#include "invoices/invoice_tile_controls.h"
#include "invoices/sales_invoice_tile.h"

#include "tests/support/test_main.h"

#include <QAbstractButton>
#include <QLabel>
#include <QtTest>

namespace PT = InvoicePageTexts;

namespace {

// Builds the sample invoice behind the tests here. The total is derived, not passed, so the three
// amounts always agree: the defaults give 0 + 300000 = 300000, and 100000 paid with 200000 left
// gives 300000 again. The status is stored as given and not checked against the amounts, so "paid"
// may stand beside a remaining 300000.
SalesInvoice invoice(const QString& status, qint64 paid = 0, qint64 remaining = 300000)
{
    SalesInvoice i;
    i.id = QStringLiteral("inv1");
    // Two hyphens on purpose: customerNumberAndIssuer expects "#0042", which fails if the number
    // is cut at the first hyphen.
    i.invoiceNumber = QStringLiteral("INV-1405-0042");
    i.customerName = QStringLiteral("مریم احمدی");
    i.total = Decimal::fromInteger(paid + remaining);
    i.paidAmount = Decimal::fromInteger(paid);
    i.remainingAmount = Decimal::fromInteger(remaining);
    i.paymentStatus = status;
    i.createdAt = QDateTime(QDate(2026, 12, 1), QTime(10, 0), Qt::UTC);
    return i;
}

// A callback that is set but does nothing. The card decides on a button by whether its callback is
// set, so noop and {} give different cards.
const auto noop = [] {};

} // namespace

// Qt Test pairs slots by name: the one ending in _data fills a table, then its partner runs once
// for each row, reading the columns with QFETCH.
class SalesInvoiceTileTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Edit and pay never on a closed invoice (exact statuses only), pay only
    // with canPay, delete whenever passed; all callbacks passed.
    void actionsByStatus_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("canPay");
        QTest::addColumn<QStringList>("labels");
        // The order counts too, since comparing two QStringLists compares them position by
        // position.
        const QStringList all{PT::view, PT::edit, PT::remove, PT::pay};
        QTest::newRow("pending") << "pending" << true << all;
        QTest::newRow("partial") << "partial" << true << all;
        QTest::newRow("pending, no payments allowed") << "pending" << false
                                                      << QStringList{PT::view, PT::edit, PT::remove};
        QTest::newRow("paid") << "paid" << true << QStringList{PT::view, PT::remove};
        QTest::newRow("overpaid") << "overpaid" << true << QStringList{PT::view, PT::remove};
        QTest::newRow("canceled") << "canceled" << true << QStringList{PT::view, PT::remove};
        QTest::newRow("capitalised Paid is not closed") << "Paid" << true << all;
    }
    void actionsByStatus()
    {
        QFETCH(QString, status);
        QFETCH(bool, canPay);
        QFETCH(QStringList, labels);
        // The callbacks go by position: view, edit, delete, pay. With the same noop in all four
        // places a swap would pass here; buttonsRunTheirCallbacks is what catches it.
        SalesInvoiceTile tile(invoice(status), noop, noop, noop, noop, canPay);
        QCOMPARE(tile.actionLabels(), labels);
    }

    // Without a callback there is no button, whatever the invoice.
    void missingCallbacksHideButtons()
    {
        // Pending with canPay true would allow all four actions, so only the empty callbacks can
        // account for the missing buttons.
        SalesInvoiceTile tile(invoice(QStringLiteral("pending")), noop, {}, {}, {}, true);
        QCOMPARE(tile.actionLabels(), QStringList{PT::view});
    }

    void statusChip_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("label");
        QTest::newRow("paid") << "paid" << "تسویه شده";
        QTest::newRow("pending") << "pending" << "در انتظار پرداخت";
        // The chip matches the exact spelling as well, so "Paid" gets the same label as a status
        // it doesn't know.
        QTest::newRow("capitalised") << "Paid" << "نامشخص";
        QTest::newRow("unknown") << "draft" << "نامشخص";
    }
    void statusChip()
    {
        QFETCH(QString, status);
        QFETCH(QString, label);
        SalesInvoiceTile tile(invoice(status), noop);
        QCOMPARE(tile.statusChip()->text(), label);
    }

    void remainingRow_data()
    {
        QTest::addColumn<qint64>("paid");
        QTest::addColumn<qint64>("remaining");
        QTest::addColumn<bool>("shown");
        // With nothing paid the remaining amount equals the total, so the row is left out although
        // 300000 is still owed.
        QTest::newRow("nothing paid") << qint64(0) << qint64(300000) << false;
        QTest::newRow("part paid") << qint64(100000) << qint64(200000) << true;
        QTest::newRow("fully paid") << qint64(300000) << qint64(0) << false;
    }
    void remainingRow()
    {
        QFETCH(qint64, paid);
        QFETCH(qint64, remaining);
        QFETCH(bool, shown);
        // The status stays "partial" in every row, so the amounts alone decide whether the line
        // appears.
        SalesInvoiceTile tile(invoice(QStringLiteral("partial"), paid, remaining), noop);
        QCOMPARE(tile.remainingLabel() != nullptr, shown);
        QCOMPARE(tile.flags().remaining, shown);
    }

    // The customer (or "فروش آزاد"), the number after its last "-", the issuer.
    void customerNumberAndIssuer()
    {
        SalesInvoice walkIn = invoice(QStringLiteral("pending"));
        // An unset name here and an empty string further down must both read as the walk-in
        // customer.
        walkIn.customerName.reset();
        SalesInvoiceTile none(walkIn, noop);
        QCOMPARE(none.infoRows().first()->text(), PT::walkIn);
        QCOMPARE(none.numberLabel()->text(), QStringLiteral("#0042"));
        QCOMPARE(none.infoRows().size(), 2);
        walkIn.customerName = QString();
        // A number without a hyphen is shown whole: "1042" becomes "#1042".
        walkIn.invoiceNumber = QStringLiteral("1042");
        SalesInvoiceTile empty(walkIn, noop, {}, {}, {}, false, QStringLiteral("سارا"));
        QCOMPARE(empty.infoRows().first()->text(), PT::walkIn);
        QCOMPARE(empty.numberLabel()->text(), QStringLiteral("#1042"));
        // The issuer adds one row to the two the card had without it, and comes last.
        QCOMPARE(empty.infoRows().size(), 3);
        QCOMPARE(empty.infoRows().last()->text(), PT::issuerPrefix + QStringLiteral("سارا"));
    }

    void shippingLine()
    {
        SalesInvoice plain = invoice(QStringLiteral("pending"));
        // The temporary tile lives until the end of the full expression, so its label has to be
        // read within that same statement.
        QVERIFY(!SalesInvoiceTile(plain, noop).shippingLabel());
        SalesInvoice shipped = plain;
        // The shipping record is optional, so it needs a value before its fields can be set
        // through the arrow.
        shipped.shipping = InvoiceShipping{};
        shipped.shipping->status = QStringLiteral("shipped");
        shipped.shipping->carrier = QStringLiteral("tipax");
        SalesInvoiceTile tile(shipped, noop);
        QVERIFY(tile.shippingLabel());
        QCOMPARE(tile.shippingLabel()->accessibleName(), QStringLiteral("ارسال‌شده · tipax"));
        // An unknown status is shown as it came, and without a carrier the separator goes too.
        shipped.shipping->status = QStringLiteral("lost");
        shipped.shipping->carrier.reset();
        QCOMPARE(SalesInvoiceTile(shipped, noop).shippingLabel()->accessibleName(), QStringLiteral("lost"));
    }

    // Each button runs its own callback; a click on the card or Return on it views.
    void buttonsRunTheirCallbacks()
    {
        QStringList ran;
        SalesInvoiceTile tile(
            invoice(QStringLiteral("pending")), [&ran] { ran << "view"; }, [&ran] { ran << "edit"; },
            [&ran] { ran << "delete"; }, [&ran] { ran << "pay"; }, true);
        tile.resize(400, 260);
        tile.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tile));
        for (const QString& label : {PT::edit, PT::remove, PT::pay, PT::view})
            QTest::mouseClick(tile.actionButton(label), Qt::LeftButton);
        // The point lies near the card's corner, away from the buttons, so the card itself gets
        // the click.
        QTest::mouseClick(&tile, Qt::LeftButton, {}, QPoint(20, 20));
        tile.setFocus();
        QTest::keyClick(&tile, Qt::Key_Return);
        // Three views: the button, the card and Return. The exact list also shows that a button's
        // click doesn't reach the card, which would add a further "view" after it.
        QCOMPARE(ran, (QStringList{"edit", "delete", "pay", "view", "view", "view"}));
    }

    void longTextIsCutToTwoLines()
    {
        const QString text = QString(QStringLiteral("نام بسیار بلند مشتری ")).repeated(20);
        const QString cut = elidedLines(text, QFont(), 200, 2);
        // One line break means two lines.
        QCOMPARE(cut.count(QLatin1Char('\n')), 1);
        QVERIFY(cut.endsWith(QChar(0x2026)));
        QCOMPARE(elidedLines(QStringLiteral("کوتاه"), QFont(), 200, 2), QStringLiteral("کوتاه"));
    }
};

// The class is declared in a .cpp file, so the moc output has to be included below, or its
// meta-object code would be missing at link time.
ZORVEL_TEST_MAIN(SalesInvoiceTileTest)
#include "tst_sales_invoice_tile.moc"
