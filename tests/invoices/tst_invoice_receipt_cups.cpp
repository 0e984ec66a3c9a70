// "چاپ رسید" of the invoice list on a real print queue: a CUPS scheduler of
// the test's own (tests/printing/private_cups.sh, all its files in a
// temporary folder) whose queue captures each job. The invoice is fetched
// again and its receipt arrives as job "receipt-" + its number; a queue that
// refuses jobs gives the red snack bar. The editor's save and print does the
// same right after saving. The view dialog's "چاپ A4" goes through the
// system print dialog to the default queue, job named by the invoice number.
#include "core/async/detached.h"
#include "invoices/invoice_editor_panel.h"
#include "invoices/invoice_list_panel.h"
#include "invoices/invoice_view_dialog.h"
#include "invoices/invoice_texts.h"
#include "platform/desktop/cups_printing.h"
#include "platform/plugin_registry.h"
#include "printing/invoice_pdf.h"
#include "printing/receipt_printing.h"
#include "printing/receipt_settings.h"
#include "sales/invoices_notifier.h"
#include "tests/support/private_cups.h"
#include "tests/support/screen_harness.h"
#include "tests/support/test_main.h"
#include "tools/standin/standin_resources.h"
#include "widgets/common/busy_button.h"
#include "resources/data_grid_table.h"


#include <QDir>
#include <QProcess>
#include <QtTest>


namespace {

// The invoice list over CUPS, receipts going silently to the capture queue.
InvoiceListPanel* showListPrintingSilently(StandinScreenHarness& h)
{
    h.net().app.registry.registerPlugin(QString::fromLatin1(PluginName::printing), new CupsPrinting);
    auto& settings = h.container().read(receiptPrinterSettingsProvider);
    settings.setPrinter(QStringLiteral("Receipt-80mm"));
    settings.setSilent(true);
    settings.setCopies(1);
    auto* panel = new InvoiceListPanel(h.container());
    h.navigator()->push(panel);
    for (int i = 0; i < 500 && panel->shown() != InvoiceListPanel::Shown::grid; ++i)
        QTest::qWait(10);
    return panel->shown() == InvoiceListPanel::Shown::grid ? panel : nullptr;
}

} // namespace

class InvoiceReceiptCupsTest : public QObject {
    Q_OBJECT

    PrivateCups m_cups;

    QStringList jobs() const { return m_cups.captured(QStringLiteral("job-*.meta")); }
    QString jobTitle(const QString& meta) const { return m_cups.jobTitle(meta); }

private Q_SLOTS:
    void initTestCase()
    {
        const QString missing = PrivateCups::missingTool();
        if (!missing.isEmpty())
            QSKIP(qPrintable(QStringLiteral("%1 is not installed (scripts/setup installs cups)").arg(missing)));
        const QString error = m_cups.start();
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    void receiptGoesToTheQueue()
    {
        StandinScreenHarness h(QSize(1024, 700));
        auto* panel = showListPrintingSilently(h);
        QVERIFY(panel);
        const SalesInvoice invoice = panel->shownRows().first();
        const QString path = QStringLiteral("/invoice/") + invoice.id;

        runDetached(panel->printInvoiceReceipt(invoice), "test");
        QTRY_COMPARE_WITH_TIMEOUT(jobs().size(), 1, 15000);
        QCOMPARE(jobTitle(jobs().first()), QStringLiteral("receipt-") + invoice.invoiceNumber);
        QCOMPARE(h.standin().requestCount(path), 1);   // fetched again before printing
        QVERIFY(h.takeSnacks().isEmpty());

        // A queue that refuses the job: the red snack bar, nothing more.
        QProcess::execute(PrivateCups::tool("cupsreject"), {QStringLiteral("Receipt-80mm")});
        runDetached(panel->printInvoiceReceipt(invoice), "test");
        QList<ScreenHarness::Snack> snacks;
        QTRY_VERIFY_WITH_TIMEOUT(!(snacks += h.takeSnacks()).isEmpty(), 15000);
        QCOMPARE(snacks.first().text, InvoiceTexts::receiptFailed + QString::fromUtf16(kPrintJobFailedText));
        QProcess::execute(PrivateCups::tool("cupsaccept"), {QStringLiteral("Receipt-80mm")});
        QCOMPARE(jobs().size(), 1);
    }

    // "ایجاد و چاپ رسید" of the editor: the invoice is saved, fetched again
    // and its receipt printed; a refused job leaves the invoice saved and
    // says so in orange.
    void saveAndPrintGoesToTheQueue()
    {
        StandinScreenHarness h(QSize(1024, 700));
        auto* panel = showListPrintingSilently(h);
        QVERIFY(panel);
        const QJsonObject product = h.standin().resources().collection(QStringLiteral("/product")).records().first();
        const qsizetype before = jobs().size();

        const auto sell = [&] {
            panel->openEditor(std::nullopt);
            InvoiceEditorPanel* editor = panel->editor();
            runDetached(editor->addProductToInvoice(product), "test");
            QTRY_COMPARE(editor->lines().size(), 1);
            QTest::keyClick(editor->savePrintButton(), Qt::Key_Space);
            QTRY_VERIFY(!panel->editor());
        };
        sell();
        QTRY_COMPARE_WITH_TIMEOUT(jobs().size(), before + 1, 15000);
        // The new invoice has the highest number.
        QString number;
        for (const QJsonObject& invoice : h.standin().resources().collection(QStringLiteral("/invoice")).records())
            number = std::max(number, invoice.value(QStringLiteral("invoice_number")).toString());
        QCOMPARE(jobTitle(jobs().last()), QStringLiteral("receipt-") + number);

        QProcess::execute(PrivateCups::tool("cupsreject"), {QStringLiteral("Receipt-80mm")});
        sell();
        QList<ScreenHarness::Snack> snacks;
        QTRY_VERIFY_WITH_TIMEOUT(!(snacks += h.takeSnacks()).isEmpty(), 15000);
        QCOMPARE(snacks.first().text, InvoiceTexts::printAfterSaveFailed + QString::fromUtf16(kPrintJobFailedText));
        QCOMPARE(snacks.first().color, QColor(0xFB, 0x8C, 0x00));
        QProcess::execute(PrivateCups::tool("cupsaccept"), {QStringLiteral("Receipt-80mm")});
        QCOMPARE(jobs().size(), before + 1);
    }

    // "چاپ A4" of the view dialog: the print dialog opens with the default
    // queue, and accepting it sends the invoice's A4 document there.
    void viewPrintsA4ToTheQueue()
    {
        StandinScreenHarness h(QSize(1024, 700));
        auto* panel = showListPrintingSilently(h);
        QVERIFY(panel);
        const SalesInvoice invoice = panel->shownRows().first();
        const QStringList before = jobs();
        Q_EMIT panel->grid()->rowDoubleClicked(0);
        InvoiceViewDialog* view = nullptr;
        for (int i = 0; i < 1500 && !view; ++i) {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (auto* found = qobject_cast<InvoiceViewDialog*>(widget); found && found->isVisible())
                    view = found;
            }
            QTest::qWait(10);
        }
        QVERIFY(view);
        view->printA4Button()->click();
        QDialog* print = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((print = view->findChild<QDialog*>(QStringLiteral("printDialog"))) && print->isVisible(),
                                 15000);
        print->accept();   // the default queue, as the dialog offers it
        QTRY_COMPARE_WITH_TIMEOUT(jobs().size(), before.size() + 1, 15000);
        // The new job (job numbers do not sort as texts).
        QStringList added = jobs();
        for (const QString& old : before)
            added.removeAll(old);
        QCOMPARE(added.size(), 1);
        QCOMPARE(jobTitle(added.first()), invoice.invoiceNumber);
        const QString bin = QString(added.first()).replace(QStringLiteral(".meta"), QStringLiteral(".bin"));
        QFile file(QDir(m_cups.captureDir()).filePath(bin));
        QTRY_VERIFY_WITH_TIMEOUT(file.exists(), 15000);   // the queue writes the document after the meta
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().startsWith("%PDF-"));
        QCOMPARE(view->messageText(), QString());
    }
};

ZORVEL_TEST_MAIN(InvoiceReceiptCupsTest)
#include "tst_invoice_receipt_cups.moc"
