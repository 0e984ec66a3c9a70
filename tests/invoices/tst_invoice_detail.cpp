// The invoice's detail page and the list's view dialog against the stand-in:
// lines, payments and the shipping card shown; a shipping started, moved on
// step by step to "delivered" and told to the customer through the link
// opener and the clipboard; the cancel (the list behind shows it at once and
// the stock comes back); the view dialog's failed print and its share that
// saved a file no program opened, told inside the dialog; the list reloads
// after a shipping change in the dialog and only then.
#include "core/async/detached.h"
#include "core/session/current_user.h"
#include "core/util/number_format.h"
#include "invoices/invoice_detail_sections.h"
#include "invoices/invoice_detail_texts.h"
#include "invoices/invoice_list_logic.h"
#include "invoices/invoice_list_panel.h"
#include "invoices/invoice_view_dialog.h"
#include "invoices/sales_invoice_detail_screen.h"
#include "invoices/shipping_card.h"
#include "invoices/shipping_dialog.h"
#include "invoices/shipping_message.h"
#include "platform/fakes/fake_file_saver.h"
#include "platform/fakes/fake_printing.h"
#include "platform/fakes/fake_url_launcher.h"
#include "printing/invoice_pdf.h"
#include "resources/data_grid_table.h"
#include "sales/invoices_notifier.h"
#include "tests/resources/engine_test_support.h"
#include "tests/support/screen_harness.h"
#include "tests/support/test_main.h"
#include "tools/standin/standin_resources.h"
#include "tools/standin/standin_stock.h"
#include "widgets/common/busy_button.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

namespace D = DetailTexts;

namespace {

const QString kInvoices = QStringLiteral("/invoice");

template <typename T>
T* waitForDialog(int timeoutMs = 15000)
{
    for (int waited = 0; waited < timeoutMs; waited += 10) {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<T*>(widget); dialog && dialog->isVisible())
                return dialog;
        }
        QTest::qWait(10);
    }
    return nullptr;
}

class DetailHarness : public StandinScreenHarness {
public:
    DetailHarness()
        : StandinScreenHarness(QSize(1024, 700))
    {
        auto& user = container().read(currentUserProvider);
        for (int i = 0; i < 500 && !user.state().hasData(); ++i)
            QTest::qWait(10);
        // The page the detail opens over.
        navigator()->push(standInPage(QStringLiteral("/home")));
    }

    QList<QJsonObject> invoices() { return standin().resources().collection(kInvoices).records(); }

    // The first stored invoice that `match` accepts.
    std::optional<QJsonObject> invoiceWhere(const std::function<bool(const QJsonObject&)>& match)
    {
        for (const QJsonObject& invoice : invoices()) {
            if (match(invoice))
                return invoice;
        }
        return std::nullopt;
    }

    // Opens the detail of `id` through the shared entry and waits for the page.
    SalesInvoiceDetailScreen* openDetail(const QString& id, std::function<void(bool)> onClosed = {})
    {
        openSalesInvoiceDetail(navigator()->top(), container(), id, std::move(onClosed));
        for (int i = 0; i < 1500; ++i) {
            if (auto* screen = qobject_cast<SalesInvoiceDetailScreen*>(navigator()->top()))
                return screen;
            QTest::qWait(10);
        }
        return nullptr;
    }

    InvoiceListPanel* showList()
    {
        auto* panel = new InvoiceListPanel(container());
        navigator()->push(panel);
        for (int i = 0; i < 1500 && panel->shown() != InvoiceListPanel::Shown::grid; ++i)
            QTest::qWait(10);
        return panel->shown() == InvoiceListPanel::Shown::grid ? panel : nullptr;
    }

    FakeUrlLauncher& launcher() { return *net().app.fakes.urlLauncher; }
};

bool hasPayments(const QJsonObject& invoice)
{
    return !invoice.value(QStringLiteral("payment_summary")).toArray().isEmpty();
}

bool hasShipping(const QJsonObject& invoice)
{
    return invoice.value(QStringLiteral("shipping")).isObject();
}

bool hasCustomerPhone(const QJsonObject& invoice)
{
    return !invoice.value(QStringLiteral("customer_id")).toObject().value(QStringLiteral("phone")).toString().isEmpty();
}

QString statusOf(const QJsonObject& invoice)
{
    return invoice.value(QStringLiteral("payment_status")).toString();
}

// Saves the shipping dialog that the card opened, as it stands.
bool saveOpenDialog()
{
    auto* dialog = waitForDialog<ShippingDialog>();
    if (!dialog)
        return false;
    EngineTest::click(dialog->saveButton());
    return true;
}

} // namespace

class InvoiceDetailTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void showsLinesPaymentsAndShipping()
    {
        DetailHarness h;
        const auto stored = h.invoiceWhere([](const QJsonObject& i) { return hasPayments(i) && hasShipping(i); });
        QVERIFY(stored);
        const QString id = stored->value(QStringLiteral("_id")).toString();
        auto* screen = h.openDetail(id);
        QVERIFY(screen);
        QCOMPARE(screen->invoice().id, id);
        QCOMPARE(h.standin().requestCount(kInvoices + u'/' + id), 1);   // fetched afresh

        const auto items = screen->findChildren<InvoiceItemsSection*>();
        QCOMPARE(items.size(), 1);
        const qsizetype lines = stored->value(QStringLiteral("items")).toArray().size();
        QVERIFY(lines > 0);
        const auto titles = items.first()->findChildren<QWidget*>();
        bool titled = false;
        for (QWidget* widget : titles)
            titled = titled || widget->accessibleName() == D::itemsPrefix + formatFaNumber(int(lines)) + u')';
        QVERIFY(titled);
        // The payments, one block each (the owner may see them).
        QVERIFY(screen->paymentsSection());
        QCOMPARE(screen->paymentsSection()->findChildren<QWidget*>(QStringLiteral("paymentBlock")).size(),
                 stored->value(QStringLiteral("payment_summary")).toArray().size());
        // The shipping card with its status badge.
        QVERIFY(screen->shippingCard());
        QVERIFY(screen->shippingCard()->statusBadge());
        QCOMPARE(screen->shippingCard()->statusBadge()->text(),
                 shippingStatusLabel(builtInShippingOptions(), screen->invoice().shipping->status));
        QTest::qWait(100);
        h.saveShot(QStringLiteral("invoice_detail_screen"));

        // A failed fetch opens nothing and says so.
        const int depth = h.navigator()->depth();
        openSalesInvoiceDetail(screen, h.container(), QStringLiteral("no-such-invoice"));
        QStringList snacks;
        QTRY_VERIFY_WITH_TIMEOUT(!(snacks += h.takeSnackTexts()).isEmpty(), 15000);
        QVERIFY(snacks.first().startsWith(D::fetchFailed));
        QCOMPARE(h.navigator()->depth(), depth);
    }

    // A shipping started, moved step by step to "delivered" and told to the
    // customer: WhatsApp through the link opener, then the text copied.
    void shippingStartedAdvancedAndTold()
    {
        DetailHarness h;
        const auto stored = h.invoiceWhere([](const QJsonObject& i) {
            return !hasShipping(i) && statusOf(i) == QLatin1String("pending") && hasCustomerPhone(i);
        });
        QVERIFY(stored);
        const QString id = stored->value(QStringLiteral("_id")).toString();
        auto* screen = h.openDetail(id);
        QVERIFY(screen);
        InvoiceShippingCard* card = screen->shippingCard();
        QVERIFY(card->startButton());
        QVERIFY(!card->sendButton());

        EngineTest::click(card->startButton());
        QVERIFY(saveOpenDialog());
        QTRY_VERIFY_WITH_TIMEOUT(card->invoice().shipping.has_value(), 15000);
        QCOMPARE(card->invoice().shipping->status, QStringLiteral("registered"));
        QCOMPARE(screen->invoice().shipping->status, QStringLiteral("registered"));
        const auto patches = h.standin().requests(kInvoices + u'/' + id + QStringLiteral("/shipping"));
        QCOMPARE(patches.size(), 1);
        QCOMPARE(patches.first().method, QByteArray("PATCH"));
        QCOMPARE(patches.first().json(), QJsonObject({{QStringLiteral("status"), QStringLiteral("registered")}}));
        QStringList snacks;
        QTRY_VERIFY_WITH_TIMEOUT(!(snacks += h.takeSnackTexts()).isEmpty(), 15000);
        QCOMPARE(snacks.first(), D::shippingStatusPrefix + shippingStatusLabel(builtInShippingOptions(), QStringLiteral("registered")));

        for (const char* next : {"confirmed", "preparing", "shipped", "delivered"}) {
            QTRY_VERIFY_WITH_TIMEOUT(card->nextButton() && card->nextButton()->isEnabled(), 15000);
            EngineTest::click(card->nextButton());
            auto* dialog = waitForDialog<ShippingDialog>();
            QVERIFY(dialog);
            QCOMPARE(dialog->values().status, QString::fromLatin1(next));   // the next step preselected
            EngineTest::click(dialog->saveButton());
            QTRY_COMPARE_WITH_TIMEOUT(card->invoice().shipping->status, QString::fromLatin1(next), 15000);
        }
        QVERIFY(!card->nextButton());
        QVERIFY(!card->editButton());
        QVERIFY(card->sendButton());
        h.saveShot(QStringLiteral("invoice_detail_delivered"));
        h.takeSnackTexts();

        // WhatsApp: the link opener gets the chat link with the server's text.
        EngineTest::click(card->sendButton());
        auto* sheet = waitForDialog<SendStatusSheet>();
        QVERIFY(sheet);
        QTest::qWait(100);
        h.saveShot(QStringLiteral("invoice_send_status_sheet"), sheet);
        QVERIFY(sheet->smsRow());
        QVERIFY(sheet->whatsAppRow());
        EngineTest::click(sheet->whatsAppRow());
        QTRY_COMPARE_WITH_TIMEOUT(h.launcher().launched.size(), 1, 15000);
        const QUrl chat = h.launcher().launched.first().url;
        QCOMPARE(chat.host(), QStringLiteral("wa.me"));
        const QString phone = stored->value(QStringLiteral("customer_id")).toObject().value(QStringLiteral("phone")).toString();
        QCOMPARE(chat.path(), u'/' + *MessagingPhoneNumber(phone));
        QVERIFY(chat.query(QUrl::FullyDecoded).contains(QStringLiteral("تحویل")));
        QCOMPARE(h.launcher().launched.first().mode, UrlLauncher::Mode::ExternalApplication);
        QTRY_VERIFY(!sheet->isVisible());

        // Copied: the clipboard holds the message and the snack bar says so.
        EngineTest::click(card->sendButton());
        sheet = waitForDialog<SendStatusSheet>();
        QVERIFY(sheet);
        QGuiApplication::clipboard()->clear();
        EngineTest::click(sheet->copyRow());
        QVERIFY(QGuiApplication::clipboard()->text().contains(stored->value(QStringLiteral("invoice_number")).toString()));
        snacks.clear();
        QTRY_VERIFY_WITH_TIMEOUT(!(snacks += h.takeSnackTexts()).isEmpty(), 15000);
        QVERIFY(snacks.contains(D::textCopied));

        // "سایر برنامه‌ها" on a desktop: the clipboard too, with its own note.
        EngineTest::click(card->sendButton());
        sheet = waitForDialog<SendStatusSheet>();
        QVERIFY(sheet);
        QGuiApplication::clipboard()->clear();
        EngineTest::click(sheet->otherAppsRow());
        QVERIFY(!QGuiApplication::clipboard()->text().isEmpty());
        snacks.clear();
        QTRY_VERIFY_WITH_TIMEOUT(!(snacks += h.takeSnackTexts()).isEmpty(), 15000);
        QVERIFY(snacks.contains(D::textCopiedForApps));
        QCOMPARE(h.launcher().launched.size(), 1);

        // A messenger that no program takes: the sheet closes and says so.
        h.launcher().launchAnswer = false;
        EngineTest::click(card->sendButton());
        sheet = waitForDialog<SendStatusSheet>();
        QVERIFY(sheet);
        EngineTest::click(sheet->telegramRow());
        snacks.clear();
        QTRY_VERIFY_WITH_TIMEOUT(!(snacks += h.takeSnackTexts()).isEmpty(), 15000);
        QVERIFY(snacks.contains(D::appNotOpened));
        QCOMPARE(h.launcher().launched.last().url.host(), QStringLiteral("t.me"));
    }

    // Pressing send twice quickly fetches the message once.
    void sendTwiceFetchesOnce()
    {
        DetailHarness h;
        const auto stored = h.invoiceWhere([](const QJsonObject& i) {
            return hasShipping(i)
                && i.value(QStringLiteral("shipping")).toObject().value(QStringLiteral("status")).toString() != QLatin1String("canceled");
        });
        QVERIFY(stored);
        const QString id = stored->value(QStringLiteral("_id")).toString();
        auto* screen = h.openDetail(id);
        QVERIFY(screen);
        InvoiceShippingCard* card = screen->shippingCard();
        runDetached(card->notifyCustomer(), "test");
        runDetached(card->notifyCustomer(), "test");
        auto* sheet = waitForDialog<SendStatusSheet>();
        QVERIFY(sheet);
        QCOMPARE(h.standin().requestCount(kInvoices + u'/' + id + QStringLiteral("/shipping/share")), 1);
        sheet->reject();
    }

    // The cancel from the page: confirmed, sent, the page closes with true,
    // the list behind shows "لغو شده" at once and the stock came back.
    void cancelShowsInListAndReturnsStock()
    {
        DetailHarness h;
        InvoiceListPanel* panel = h.showList();
        QVERIFY(panel);
        const auto stored = h.invoiceWhere([](const QJsonObject& i) {
            return statusOf(i) == QLatin1String("pending") && !i.value(QStringLiteral("items")).toArray().isEmpty();
        });
        QVERIFY(stored);
        const QString id = stored->value(QStringLiteral("_id")).toString();
        const QString number = stored->value(QStringLiteral("invoice_number")).toString();
        // The list shows that invoice.
        h.container().read(InvoicesProvider).setSearch(number);
        QTRY_VERIFY_WITH_TIMEOUT(!panel->shownRows().isEmpty() && panel->shownRows().first().id == id, 15000);

        const QJsonObject line = stored->value(QStringLiteral("items")).toArray().first().toObject();
        const QJsonValue product = line.value(QStringLiteral("product_id"));
        const QString productId = product.isObject() ? product.toObject().value(QStringLiteral("_id")).toString() : product.toString();
        auto* stock = h.standin().module<StandinStock>();
        QVERIFY(stock);
        const qsizetype movementsBefore = stock->movements(productId).size();

        std::optional<bool> closed;
        auto* screen = h.openDetail(id, [&closed](bool changed) { closed = changed; });
        QVERIFY(screen);
        QVERIFY(screen->cancelButton()->isVisibleTo(screen));
        EngineTest::click(screen->cancelButton());
        QDialog* confirm = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((confirm = waitForDialog<QDialog>(100)) && confirm->objectName() == QStringLiteral("resourceConfirmDialog"), 15000);
        EngineTest::click(confirm->findChild<QPushButton*>(QStringLiteral("confirmYes")));

        QTRY_COMPARE_WITH_TIMEOUT(closed, std::optional<bool>(true), 15000);
        QCOMPARE(h.navigator()->top(), panel);
        QStringList snacks;
        QTRY_VERIFY_WITH_TIMEOUT(!(snacks += h.takeSnackTexts()).isEmpty(), 15000);
        QVERIFY(snacks.contains(D::cancelled));
        QCOMPARE(panel->shownRows().first().paymentStatus, QStringLiteral("canceled"));
        QCOMPARE(invoiceStatusLook(panel->shownRows().first().paymentStatus).first, QStringLiteral("لغو شده"));

        // The stock: one movement back, naming the invoice.
        const QList<QJsonObject> movements = stock->movements(productId);
        QVERIFY(movements.size() > movementsBefore);
        const QJsonObject back = movements.last();
        QCOMPARE(back.value(QStringLiteral("document")).toString(), QStringLiteral("فاکتور فروش ") + number);
        QCOMPARE(back.value(QStringLiteral("reason")).toString(), QStringLiteral("sale_cancel"));
        QVERIFY(back.value(QStringLiteral("delta")).toDouble() > 0);
        QCOMPARE(back.value(QStringLiteral("new_stock")).toDouble(),
                 back.value(QStringLiteral("previous_stock")).toDouble() + back.value(QStringLiteral("delta")).toDouble());
    }

    // The view dialog of the desktop list: a print that fails and a share
    // that saved a file no program opened are told inside the dialog; a
    // shipping change there reloads the list when the dialog closes.
    void viewDialogFromTheList()
    {
        DetailHarness h;
        InvoiceListPanel* panel = h.showList();
        QVERIFY(panel);
        const int row = 0;
        const SalesInvoice shown = panel->shownRows().at(row);
        Q_EMIT panel->grid()->rowDoubleClicked(row);
        auto* dialog = waitForDialog<InvoiceViewDialog>();
        QVERIFY(dialog);
        QCOMPARE(dialog->invoice().id, shown.id);
        QCOMPARE(dialog->windowTitle(), D::invoicePrefix + invoiceDisplayNumber(shown.invoiceNumber));
        QTest::qWait(100);
        h.saveShot(QStringLiteral("invoice_view_dialog"), dialog);

        // A4 refused by the printer: the message line says what failed.
        h.net().app.fakes.printing->refuseDialogJob = true;
        EngineTest::click(dialog->printA4Button());
        QTRY_VERIFY_WITH_TIMEOUT(dialog->messageText().startsWith(D::printFailed), 15000);
        QCOMPARE(h.net().app.fakes.printing->dialogJobs.size(), 1);
        QCOMPARE(h.net().app.fakes.printing->dialogJobs.first().title, shown.invoiceNumber);
        h.net().app.fakes.printing->refuseDialogJob = false;
        EngineTest::click(dialog->printA5Button());
        QTRY_COMPARE_WITH_TIMEOUT(h.net().app.fakes.printing->dialogJobs.size(), 2, 15000);
        QTRY_COMPARE(dialog->messageText(), QString());

        // Saved, no program for PDF files: a share done, where the file is.
        h.net().app.fakes.fileSaver->answer = QStringLiteral("/tmp/view-share.pdf");
        h.launcher().launchAnswer = false;
        EngineTest::click(dialog->shareButton());
        QTRY_COMPARE_WITH_TIMEOUT(dialog->messageText(), sharingSavedNotOpenedText(QStringLiteral("/tmp/view-share.pdf")), 15000);
        QVERIFY(!dialog->messageLine()->styleSheet().contains(QStringLiteral("D32F2F")));

        // Closing without a change does not reload the list.
        const int loads = h.standin().requestCount(kInvoices);
        dialog->reject();
        QTest::qWait(200);
        QCOMPARE(h.standin().requestCount(kInvoices), loads);

        // A shipping change in the dialog, then closing: the list reloads.
        Q_EMIT panel->grid()->rowDoubleClicked(row);
        dialog = waitForDialog<InvoiceViewDialog>();
        QVERIFY(dialog);
        InvoiceShippingCard* card = dialog->shippingCard();
        BusyButton* open = card->startButton() ? card->startButton() : card->editButton();
        if (!open)
            QSKIP("the first invoice's shipping cannot change");
        EngineTest::click(open);
        auto* shipping = waitForDialog<ShippingDialog>();
        QVERIFY(shipping);
        shipping->noteField()->setPlainText(QStringLiteral("درب پشتی"));
        EngineTest::click(shipping->saveButton());
        QTRY_VERIFY_WITH_TIMEOUT(dialog->shippingChanged(), 15000);
        QCOMPARE(dialog->invoice().shipping->note, std::optional<QString>(QStringLiteral("درب پشتی")));
        dialog->reject();
        QTRY_VERIFY_WITH_TIMEOUT(h.standin().requestCount(kInvoices) > loads, 15000);
    }
};

ZORVEL_TEST_MAIN(InvoiceDetailTest)
#include "tst_invoice_detail.moc"
