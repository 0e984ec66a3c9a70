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
#include "widgets/common/bottom_sheet.h"
#include "widgets/common/busy_button.h"
#include "widgets/feedback/snack_host.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonArray>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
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
        // The success snack bar offers telling the customer at once.
        QTRY_VERIFY_WITH_TIMEOUT(h.snacks()->isShowing(), 15000);
        QCOMPARE(h.snacks()->currentText(),
                 D::shippingStatusPrefix + shippingStatusLabel(builtInShippingOptions(), QStringLiteral("registered")));
        h.snacks()->triggerAction();
        auto* told = waitForDialog<SendStatusSheet>();
        QVERIFY(told);
        QCOMPARE(h.standin().requestCount(kInvoices + u'/' + id + QStringLiteral("/shipping/share")), 1);
        told->reject();
        QTRY_VERIFY(!told->isVisible());
        QStringList snacks;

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
        // The list behind shows the change at once, before any reload.
        QCOMPARE(h.standin().requestCount(kInvoices), loads);
        QCOMPARE(panel->shownRows().at(row).shipping->note, std::optional<QString>(QStringLiteral("درب پشتی")));
        dialog->reject();
        QTRY_VERIFY_WITH_TIMEOUT(h.standin().requestCount(kInvoices) > loads, 15000);
    }

    // The dialog by the stored status: the chips, the address lock (it
    // follows the stored status, not the chip picked), the cancel button and
    // a confirmed cancel that sends the new note with it.
    void shippingDialogByStatus()
    {
        DetailHarness h;
        const ShippingOptions& options = builtInShippingOptions();
        const auto chipsOf = [](ShippingDialog& dialog) {
            QStringList statuses;
            for (QPushButton* chip : dialog.statusChips())
                statuses.append(chip->property("status").toString());
            return statuses;
        };
        InvoiceShipping preparing;
        preparing.status = QStringLiteral("preparing");
        ShippingDialog open(preparing, std::nullopt, options, std::nullopt, QStringLiteral("c1"), h.navigator());
        QCOMPARE(chipsOf(open), (QStringList{"preparing", "shipped", "delivered"}));
        QVERIFY(open.addressTile()->isEnabled());
        EngineTest::click(open.statusChips().at(1));
        QCOMPARE(open.values().status, QStringLiteral("shipped"));
        QVERIFY(open.addressTile()->isEnabled());   // still stored as "preparing"
        QVERIFY(open.cancelShippingButton());
        QCOMPARE(open.windowTitle(), D::updateShipping);

        InvoiceShipping shipped;
        shipped.status = QStringLiteral("shipped");
        ShippingDialog locked(shipped, std::nullopt, options, std::nullopt, QStringLiteral("c1"), h.navigator());
        QVERIFY(!locked.addressTile()->isEnabled());

        InvoiceShipping delivered;
        delivered.status = QStringLiteral("delivered");
        ShippingDialog done(delivered, std::nullopt, options, std::nullopt, std::nullopt, h.navigator());
        QCOMPARE(chipsOf(done), QStringList{"delivered"});
        QVERIFY(!done.cancelShippingButton());
        QVERIFY(!done.addressTile());   // no customer, no address field

        InvoiceShipping cancelled;
        cancelled.status = QStringLiteral("canceled");
        ShippingDialog none(cancelled, std::nullopt, options, std::nullopt, std::nullopt, h.navigator());
        QVERIFY(none.statusChips().isEmpty());
        QVERIFY(!none.cancelShippingButton());

        // Starting: its own title and save label, no cancel.
        ShippingDialog start(std::nullopt, std::nullopt, options, std::nullopt, QStringLiteral("c1"), h.navigator());
        QCOMPARE(start.windowTitle(), D::startShipping);
        QCOMPARE(start.saveButton()->text(), D::startShipping);
        QVERIFY(!start.cancelShippingButton());
        QCOMPARE(start.addressTile()->text(), D::customerDefaultAddress);

        // Cancel from "shipped" with a new note, confirmed.
        auto* sheet = new ShippingDialog(shipped, std::nullopt, options, std::nullopt, std::nullopt, h.navigator());
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        QSignalSpy accepted(sheet, &QDialog::accepted);
        QJsonObject body;
        connect(sheet, &QDialog::accepted, this, [&body, sheet] { body = sheet->patch(); });
        sheet->open();
        QTest::qWait(50);
        h.saveShot(QStringLiteral("invoice_shipping_dialog"), sheet);
        sheet->noteField()->setPlainText(QStringLiteral("مشتری منصرف شد"));
        EngineTest::click(sheet->cancelShippingButton());
        QDialog* confirm = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((confirm = h.window()->findChild<QDialog*>(QStringLiteral("resourceConfirmDialog")))
                                     || (confirm = sheet->findChild<QDialog*>(QStringLiteral("resourceConfirmDialog"))),
                                 15000);
        EngineTest::click(confirm->findChild<QPushButton*>(QStringLiteral("confirmYes")));
        QTRY_COMPARE_WITH_TIMEOUT(accepted.size(), 1, 15000);
        QCOMPARE(body, QJsonObject({{QStringLiteral("status"), QStringLiteral("canceled")},
                                    {QStringLiteral("note"), QStringLiteral("مشتری منصرف شد")}}));
    }

    // The tracking row: copied with its snack bar; the carrier's page through
    // the link opener, and a page nothing opens is told.
    void trackingCodeCopiedAndOpened()
    {
        DetailHarness h;
        SalesInvoice invoice;
        invoice.id = QStringLiteral("x1");
        invoice.invoiceNumber = QStringLiteral("INV-1405-0001");
        invoice.paymentStatus = QStringLiteral("pending");
        InvoiceShipping shipping;
        shipping.status = QStringLiteral("shipped");
        shipping.carrier = QStringLiteral("courier");
        shipping.trackingCode = QStringLiteral("TPX-778");
        shipping.trackingUrl = QStringLiteral("https://carrier.example/track?c=TPX-778");
        ShippingAddress address;
        address.receiverPhone = QStringLiteral("09120000000");
        shipping.address = address;
        invoice.shipping = shipping;
        std::vector<AsyncAction> ran;
        auto* card = new InvoiceShippingCard(h.container(), invoice, [&ran](AsyncAction action) { ran.push_back(action); },
                                             {}, h.navigator()->top());
        card->show();
        // The carrier key shows as its label; the receiver with the phone alone.
        QCOMPARE(card->infoRowLabels(), (QStringList{D::carrier, D::trackingCode, D::receiver}));
        QVERIFY(card->editButton() && card->nextButton() && card->sendButton());
        QCOMPARE(card->nextButton()->label(),
                 D::nextStepPrefix + shippingStatusLabel(builtInShippingOptions(), QStringLiteral("delivered")));

        QGuiApplication::clipboard()->clear();
        EngineTest::click(card->copyButton());
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("TPX-778"));
        QCOMPARE(h.takeSnackTexts(), QStringList{D::trackingCopied});

        EngineTest::click(card->trackButton());
        QTRY_COMPARE_WITH_TIMEOUT(h.launcher().launched.size(), 1, 15000);
        QCOMPARE(h.launcher().launched.first().url, QUrl(*shipping.trackingUrl));
        h.launcher().launchAnswer = false;
        EngineTest::click(card->trackButton());
        QStringList snacks;
        QTRY_VERIFY_WITH_TIMEOUT(!(snacks += h.takeSnackTexts()).isEmpty(), 15000);
        QCOMPARE(snacks, QStringList{D::linkFailed});

        // A link that is not a web page is not handed on.
        invoice.shipping->trackingUrl = QStringLiteral("file:///etc/passwd");
        card->setInvoice(invoice);
        h.launcher().launchAnswer = true;
        EngineTest::click(card->trackButton());
        QCOMPARE(h.takeSnackTexts(), QStringList{D::linkFailed});
        QCOMPARE(h.launcher().launched.size(), 2);

        // "ارسال برای مشتری" goes through the host's connection guard.
        EngineTest::click(card->sendButton());
        QCOMPARE(ran.size(), size_t(1));

        // A cancelled invoice keeps its shipping as it is: no edit, no next step.
        invoice.paymentStatus = QStringLiteral("canceled");
        card->setInvoice(invoice);
        QVERIFY(!card->editButton() && !card->nextButton());
        QVERIFY(card->sendButton());
        delete card;
    }

    // A save the server refuses: the red snack bar with its prefix, the card
    // keeps its invoice and can save again.
    void refusedShippingSave()
    {
        DetailHarness h;
        const auto stored = h.invoiceWhere([](const QJsonObject& i) {
            return hasShipping(i)
                && i.value(QStringLiteral("shipping")).toObject().value(QStringLiteral("status")).toString() == QLatin1String("shipped");
        });
        QVERIFY(stored);
        auto* screen = h.openDetail(stored->value(QStringLiteral("_id")).toString());
        QVERIFY(screen);
        InvoiceShippingCard* card = screen->shippingCard();
        const SalesInvoice before = card->invoice();
        h.takeSnacks();
        runDetached(card->saveShipping({{QStringLiteral("status"), QStringLiteral("confirmed")}}), "test");
        QVERIFY(card->saving());
        QList<ScreenHarness::Snack> snacks;
        QTRY_VERIFY_WITH_TIMEOUT(!(snacks += h.takeSnacks()).isEmpty(), 15000);
        QVERIFY(snacks.first().text.startsWith(D::shippingSaveFailed));
        QCOMPARE(snacks.first().color, QColor(0xF4, 0x43, 0x36));
        QVERIFY(!card->saving());
        QCOMPARE(card->invoice(), before);
        QVERIFY(!*screen->changedFlag());
    }

    // The page's share: A4 or A5 from the sheet; a failure is the red snack
    // bar; a file saved that no program opens is a share done.
    void detailShare()
    {
        DetailHarness h;
        const auto stored = h.invoiceWhere([](const QJsonObject&) { return true; });
        auto* screen = h.openDetail(stored->value(QStringLiteral("_id")).toString());
        QVERIFY(screen);
        h.net().app.fakes.fileSaver->answer = QStringLiteral("/tmp/detail-share.pdf");

        // Dismissing the sheet starts nothing.
        EngineTest::click(screen->shareButton());
        BottomSheet* sheet = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((sheet = waitForDialog<BottomSheet>(100)), 15000);
        sheet->reject();
        QTest::qWait(100);
        QVERIFY(!screen->buildingPdf());
        QCOMPARE(h.net().app.fakes.fileSaver->lastName, QString());

        EngineTest::click(screen->shareButton());
        QTRY_VERIFY_WITH_TIMEOUT((sheet = waitForDialog<BottomSheet>(100)), 15000);
        const auto entries = sheet->findChildren<QPushButton*>(QStringLiteral("pageFormatEntry"));
        QCOMPARE(entries.size(), 2);
        h.launcher().launchAnswer = false;
        EngineTest::click(entries.at(1));   // A5
        QStringList snacks;
        QTRY_VERIFY_WITH_TIMEOUT(!(snacks += h.takeSnackTexts()).isEmpty(), 15000);
        QCOMPARE(snacks.first(), sharingSavedNotOpenedText(QStringLiteral("/tmp/detail-share.pdf")));
        QVERIFY(h.net().app.fakes.fileSaver->lastBytes.startsWith("%PDF-"));
        QVERIFY(!screen->buildingPdf());

        // A second share while the first is under way does nothing.
        const qsizetype opened = h.launcher().launched.size();
        h.launcher().holdAnswers = true;
        runDetached(screen->share(InvoicePageFormat::a4()), "test");
        QTRY_VERIFY_WITH_TIMEOUT(h.launcher().launched.size() == opened + 1, 15000);
        QVERIFY(screen->buildingPdf());
        QVERIFY(screen->shareButton()->isBusy());
        runDetached(screen->share(InvoicePageFormat::a4()), "test");
        h.launcher().holdAnswers = false;
        h.launcher().releaseAnswers();
        QTRY_VERIFY_WITH_TIMEOUT(!screen->buildingPdf(), 15000);
        QCOMPARE(h.launcher().launched.size(), opened + 1);
        h.takeSnacks();

        h.net().app.fakes.fileSaver->fail = true;
        runDetached(screen->share(InvoicePageFormat::a4()), "test");
        QList<ScreenHarness::Snack> failed;
        QTRY_VERIFY_WITH_TIMEOUT(!(failed += h.takeSnacks()).isEmpty(), 15000);
        QCOMPARE(failed.size(), 1);
        QCOMPARE(failed.first().text, D::shareFailed);
        QCOMPARE(failed.first().color, QColor(0xF4, 0x43, 0x36));
        QTRY_VERIFY(!screen->buildingPdf());
    }
};

ZORVEL_TEST_MAIN(InvoiceDetailTest)
#include "tst_invoice_detail.moc"
