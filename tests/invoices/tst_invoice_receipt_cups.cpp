// "چاپ رسید" of the invoice list on a real print queue: a CUPS scheduler of
// the test's own (tests/printing/private_cups.sh, all its files in a
// temporary folder) whose queue captures each job. The invoice is fetched
// again and its receipt arrives as job "receipt-" + its number; a queue that
// refuses jobs gives the red snack bar. The editor's save and print does the
// same right after saving.
#include "core/async/detached.h"
#include "invoices/invoice_editor_panel.h"
#include "invoices/invoice_list_panel.h"
#include "invoices/invoice_texts.h"
#include "platform/desktop/cups_printing.h"
#include "platform/plugin_registry.h"
#include "printing/receipt_printing.h"
#include "printing/receipt_settings.h"
#include "sales/invoices_notifier.h"
#include "tests/support/screen_harness.h"
#include "tests/support/test_main.h"
#include "tools/standin/standin_resources.h"
#include "widgets/common/busy_button.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

namespace {

QString tool(const char* name)
{
    return QStandardPaths::findExecutable(QString::fromLatin1(name), {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin"),
                                                                      QStringLiteral("/sbin"), QStringLiteral("/bin")});
}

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

    QTemporaryDir m_dir;
    qint64 m_cupsd = 0;

    QStringList jobs() const
    {
        return QDir(m_dir.filePath(QStringLiteral("capture"))).entryList({QStringLiteral("job-*.meta")}, QDir::Files, QDir::Name);
    }
    // The first line of a job's meta file: its title.
    QString jobTitle(const QString& meta) const
    {
        QFile file(QDir(m_dir.filePath(QStringLiteral("capture"))).filePath(meta));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readLine()).trimmed() : QString();
    }

private Q_SLOTS:
    void initTestCase()
    {
        for (const char* name : {"cupsd", "lpadmin", "cupsreject", "cupsaccept"}) {
            if (tool(name).isEmpty())
                QSKIP(qPrintable(QStringLiteral("%1 is not installed (scripts/setup installs cups)").arg(QLatin1String(name))));
        }
        QVERIFY(m_dir.isValid());
        QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                                | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
        qputenv("CUPS_SERVER", m_dir.filePath(QStringLiteral("cups.sock")).toUtf8());
        QProcess start;
        start.start(QStringLiteral("sh"), {QStringLiteral(PRIVATE_CUPS_SCRIPT), m_dir.path()});
        QVERIFY(start.waitForFinished(30000));
        QFile pid(m_dir.filePath(QStringLiteral("cupsd.pid")));
        if (pid.open(QIODevice::ReadOnly))
            m_cupsd = pid.readAll().trimmed().toLongLong();
        QVERIFY2(start.exitCode() == 0, qPrintable(QString::fromUtf8(start.readAllStandardError())));
    }

    void cleanupTestCase()
    {
        if (m_cupsd > 0)
            ::kill(pid_t(m_cupsd), SIGTERM);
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
        QProcess::execute(tool("cupsreject"), {QStringLiteral("Receipt-80mm")});
        runDetached(panel->printInvoiceReceipt(invoice), "test");
        QList<ScreenHarness::Snack> snacks;
        QTRY_VERIFY_WITH_TIMEOUT(!(snacks += h.takeSnacks()).isEmpty(), 15000);
        QCOMPARE(snacks.first().text, InvoiceTexts::receiptFailed + QString::fromUtf16(kPrintJobFailedText));
        QProcess::execute(tool("cupsaccept"), {QStringLiteral("Receipt-80mm")});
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

        QProcess::execute(tool("cupsreject"), {QStringLiteral("Receipt-80mm")});
        sell();
        QList<ScreenHarness::Snack> snacks;
        QTRY_VERIFY_WITH_TIMEOUT(!(snacks += h.takeSnacks()).isEmpty(), 15000);
        QCOMPARE(snacks.first().text, InvoiceTexts::printAfterSaveFailed + QString::fromUtf16(kPrintJobFailedText));
        QCOMPARE(snacks.first().color, QColor(0xFB, 0x8C, 0x00));
        QProcess::execute(tool("cupsaccept"), {QStringLiteral("Receipt-80mm")});
        QCOMPARE(jobs().size(), before + 1);
    }
};

ZORVEL_TEST_MAIN(InvoiceReceiptCupsTest)
#include "tst_invoice_receipt_cups.moc"
