// The full-screen purchase pages against the stand-in: a new purchase saved
// offline is sent once when the connection returns (its goods in stock) and
// the page closes with true; a refused edit keeps the page open with its
// prefixed red message and the editor as it was; the payment page carries
// the whole number in its title, keeps a refused payment open with its
// message and the button enabled again, and closes after a payment.
#include "core/async/detached.h"
#include "core/state/app_container.h"
#include "invoices/invoice_page_texts.h"
#include "money/money_form_kit.h"
#include "platform/fakes/fake_connectivity.h"
#include "purchases/purchase_detail_texts.h"
#include "purchases/purchase_editor_panel.h"
#include "purchases/purchase_pages.h"
#include "purchases/purchase_payment_dialog.h"
#include "purchases/purchase_texts.h"
#include "tests/purchases/purchase_screen_support.h"
#include "tests/support/test_input.h"
#include "tests/support/test_main.h"
#include "widgets/common/busy_button.h"
#include "widgets/common/page_app_bar.h"
#include "widgets/net/no_internet_dialog.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace PT = InvoicePageTexts;
namespace PD = PurchaseDetailTexts;
using namespace PurchaseScreens;


class PurchasePagesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        while (auto* open = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            open->reject();
    }

    // Saved offline: the notice opens, a second press sends nothing; when the
    // connection returns the purchase is created once, its goods are in stock
    // and the page closes with true.
    void newPurchaseOfflineIsSentOnceWhenBack()
    {
        Harness h;
        QVariant result;
        auto* page = new NewPurchaseInvoicePage(h.container());
        h.navigator()->push(page, [&result](const QVariant& value) { result = value; });
        QCOMPARE(page->appBar()->title(), PurchaseEditorTexts::newTitle);
        QVERIFY(!page->editor()->backButton()->isVisible());
        const QJsonObject product = h.plainProduct();
        const QString productId = product.value("_id").toString();
        const double stockBefore = h.collection("/product").find(productId)->value("current_stock").toDouble();
        QVERIFY(addPriced(page->editor(), product, QStringLiteral("25000")));
        QTRY_VERIFY(page->editor()->saveButton()->isEnabled());
        h.saveShot(QStringLiteral("purchase_new_page"));

        h.net().app.fakes.connectivity->setOffline();
        EngineTest::click(page->editor()->saveButton());
        QVERIFY(waitDialog<NoInternetDialog>());
        QVERIFY(page->editor()->isSaving());
        EngineTest::click(page->editor()->saveButton());
        QTest::qWait(50);
        QCOMPARE(h.sent("POST", kPath), 0);
        h.net().app.fakes.connectivity->setOnline();
        QTRY_COMPARE_WITH_TIMEOUT(result, QVariant(true), 20000);
        QTest::qWait(100);
        QCOMPARE(h.sent("POST", kPath), 1);
        QCOMPARE(h.collection("/product").find(productId)->value("current_stock").toDouble(), stockBefore + 1);
    }

    // A refused edit: red with "خطا در ذخیره تغییرات" and the server's
    // message, the page open with the editor as it was; saved again, it closes.
    void refusedEditKeepsPage()
    {
        Harness h;
        const QJsonObject record = h.openPurchase();
        const QString id = record.value("_id").toString();
        QVariant result;
        auto* page = new EditPurchaseInvoicePage(h.container(), h.fetch(id));
        h.navigator()->push(page, [&result](const QVariant& value) { result = value; });
        QCOMPARE(page->appBar()->title(), PurchaseEditorTexts::editTitle);
        QTRY_VERIFY(page->editor()->rowCount() > 0);
        const int lines = page->editor()->rowCount();
        h.standin().failNext(kPath + u'/' + id, 1, 400, QJsonObject{{"message", "فاکتور قفل است"}});
        h.takeSnacks();
        QTRY_VERIFY(page->editor()->saveButton()->isEnabled());
        EngineTest::click(page->editor()->saveButton());
        QTRY_VERIFY_WITH_TIMEOUT(h.snacks()->isShowing(), 20000);
        QTRY_VERIFY(!page->editor()->isSaving());
        const QList<ScreenHarness::Snack> snacks = h.takeSnacks();
        QCOMPARE(snacks.first().text, PT::updateFailed + QStringLiteral(": فاکتور قفل است"));
        QCOMPARE(snacks.first().color, QColor(0xF4, 0x43, 0x36));
        QCOMPARE(h.navigator()->top(), page);
        QCOMPARE(page->editor()->rowCount(), lines);
        QVERIFY(!result.isValid());
        h.saveShot(QStringLiteral("purchase_edit_page_refused"));

        EngineTest::click(page->editor()->saveButton());
        QTRY_COMPARE_WITH_TIMEOUT(result, QVariant(true), 20000);
        QVERIFY(h.takeSnackTexts().isEmpty());
    }

    // The payment page: the whole number in the title; a refused payment is
    // told in red with its prefix, the page stays and the button is enabled
    // again; a payment then closes the page with true and says so in green.
    void paymentPage()
    {
        Harness h;
        const QJsonObject record = h.openPurchase();
        const QString id = record.value("_id").toString();
        const QString number = record.value("purchase_invoice_number").toString();
        QVERIFY(number.contains(u'-'));
        QVariant result;
        auto* page = new PurchasePaymentPage(h.container(), h.fetch(id));
        h.navigator()->push(page, [&result](const QVariant& value) { result = value; });
        QCOMPARE(page->appBar()->title(), PD::payTitle + number);
        PurchasePaymentPanelDialog* form = page->form();
        QVERIFY(form->isVisible());
        QVERIFY(!form->titleLabel()->isVisible());
        form->pickMethod(QStringLiteral("bank"));
        QVERIFY(waitReady(form));
        const QString bankId = form->accountChoice()->box()->itemData(0).toString();
        form->pickAccount(bankId);
        QJsonObject bank = *h.collection("/bank").find(bankId);
        bank.insert("final_balance", record.value("total").toDouble() * 3);
        h.collection("/bank").replace(bank);
        h.saveShot(QStringLiteral("purchase_payment_page"));

        const QString payments = kPath + u'/' + id + QStringLiteral("/payments");
        h.standin().failNext(payments, 1, 400, QJsonObject{{"message", "حساب مسدود است"}});
        h.takeSnacks();
        form->submit();
        QTRY_VERIFY_WITH_TIMEOUT(h.snacks()->isShowing(), 20000);
        QTRY_VERIFY(!form->submitButton()->isBusy());
        QVERIFY(form->submitButton()->isEnabled());
        const QList<ScreenHarness::Snack> refused = h.takeSnacks();
        QCOMPARE(refused.first().text, PT::payFailed + QStringLiteral(": حساب مسدود است"));
        QCOMPARE(refused.first().color, QColor(0xF4, 0x43, 0x36));
        QCOMPARE(h.navigator()->top(), page);
        QVERIFY(!result.isValid());

        form->submit();
        QTRY_COMPARE_WITH_TIMEOUT(result, QVariant(true), 20000);
        QTRY_VERIFY(h.snacks()->isShowing());
        QVERIFY(h.takeSnackTexts().contains(PT::paid));
        QCOMPARE(h.stored(id).value("payment_status").toString(), QStringLiteral("paid"));
    }
};

ZORVEL_TEST_MAIN(PurchasePagesTest)
#include "tst_purchase_pages.moc"
