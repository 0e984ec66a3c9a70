// Receipts on a real print queue: a CUPS scheduler of the test's own (all its
// files in a temporary folder, on a Unix socket) with two queues whose
// backend captures each job. The captured bytes are checked: the job's name,
// copies and paper, the PDF's page, and the Persian lines of the receipt in
// their order as pdftotext reads them.
#include "platform/desktop/cups_printing.h"
#include "platform/plugin_registry.h"
#include "printing/receipt_printing.h"
#include "printing/store_info.h"
#include "core/util/number_format.h"
#include "sales/invoice_repository.h"
#include "tools/standin/standin_resources.h"
#include "sales/sales_invoice.h"
#include "tests/support/private_cups.h"
#include "tests/support/standin_fixture.h"
#include "tests/support/test_main.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>


namespace {

QString run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput()) + QString::fromUtf8(p.readAllStandardError());
}

// pdftotext gives the Arabic presentation forms; the compatibility form
// gives the letters back (a few joined pairs lose a letter, so the checks
// below use words that come through whole).
QString pdfText(const QString& path)
{
    return run(PrivateCups::tool("pdftotext"), {path, QStringLiteral("-")})
        .normalized(QString::NormalizationForm_KC);
}

struct Captured {
    QString title;
    QString copies;
    QString options;
    QString queue;
    QString pdfPath;
};

// A dialog that "chooses" a printer and a number of copies.
class ChoosingPrinting : public CupsPrinting {
public:
    QString printer;
    int copies = 1;
    int asked = 0;

protected:
    QCoro::Task<std::optional<Choice>> choosePrinter(QWidget*, const PdfPrintJob&) override
    {
        ++asked;
        Choice c;
        c.printer = printer;
        c.copies = copies;
        co_return c;
    }
};

} // namespace

class ReceiptCupsTest : public QObject {
    Q_OBJECT

    PrivateCups m_cups;
    StandinFixture m_standin;

    QString captureDir() const { return m_cups.captureDir(); }
    QStringList capturedJobs() const { return m_cups.captured(QStringLiteral("job-*.bin")); }

    Captured captured(const QString& file) const
    {
        Captured c;
        c.pdfPath = QDir(captureDir()).filePath(file);
        QString metaPath = c.pdfPath;
        metaPath.replace(QStringLiteral(".bin"), QStringLiteral(".meta"));
        QFile meta(metaPath);
        if (meta.open(QIODevice::ReadOnly)) {
            const QStringList lines = QString::fromUtf8(meta.readAll()).split(u'\n');
            c.title = lines.value(0);
            c.copies = lines.value(1);
            c.options = lines.value(2);
            c.queue = lines.value(3);
        }
        return c;
    }

    void clearCaptures() { m_cups.clearCaptures(); }

    void useCups(Printing* printing)
    {
        m_standin.app().app.registry.registerPlugin(QString::fromLatin1(PluginName::printing), printing);
    }

    void setSettings(const QString& printer, bool silent, int copies)
    {
        auto& n = m_standin.container().read(receiptPrinterSettingsProvider);
        n.setPrinter(printer);
        n.setSilent(silent);
        n.setCopies(copies);
    }

private Q_SLOTS:
    void initTestCase()
    {
        const QString missing = PrivateCups::missingTool({"lpstat", "pdftotext", "pdfinfo"});
        if (!missing.isEmpty())
            QSKIP(qPrintable(QStringLiteral("%1 is not installed (scripts/setup installs cups and poppler-utils)").arg(missing)));
        const QString error = m_cups.start();
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    void init()
    {
        clearCaptures();
    }

    void cleanup()
    {
        m_standin.reset();
    }

    void listsTheSystemPrinters()
    {
        CupsPrinting printing;
        const QList<SystemPrinter> printers = TestAsync::await(printing.listPrinters());
        QVERIFY(printers.contains(SystemPrinter{QStringLiteral("Receipt-80mm"), true}));
        QVERIFY(printers.contains(SystemPrinter{QStringLiteral("Kitchen-58mm"), false}));
    }

    // A seeded invoice, fetched from the stand-in, printed twice without the dialog.
    void seededInvoicePrintsTwiceSilently()
    {
        useCups(new CupsPrinting);
        QString id;
        for (const QJsonObject& record : m_standin.server().resources().collection(QStringLiteral("/invoice")).records()) {
            if (record.value(QStringLiteral("items")).toArray().size() >= 2
                && record.value(QStringLiteral("customer_id")).isObject()) {
                id = record.value(QStringLiteral("_id")).toString();
                break;
            }
        }
        QVERIFY(!id.isEmpty());
        const SalesInvoice invoice =
            TestAsync::await(m_standin.container().read(InvoiceRepositoryProvider).fetchInvoice(id));
        auto& store = m_standin.container().read(storeInfoProvider);
        store.setStoreField(QStringLiteral("storeName"), QStringLiteral("فروشگاه زورول"));
        store.setStoreField(QStringLiteral("footer"), QStringLiteral("از خرید شما متشکریم"));
        setSettings(QStringLiteral("Receipt-80mm"), true, 2);

        TestAsync::await(printReceipt(m_standin.container(), invoice));

        QTRY_COMPARE_WITH_TIMEOUT(capturedJobs().size(), 2, 15000);
        for (const QString& file : capturedJobs()) {
            const Captured job = captured(file);
            QCOMPARE(job.title, QStringLiteral("receipt-") + invoice.invoiceNumber);
            QCOMPARE(job.copies, QStringLiteral("1"));
            QCOMPARE(job.queue, QStringLiteral("Receipt-80mm"));
            QVERIFY2(job.options.contains(QRegularExpression(QStringLiteral("media=Custom\\.80x[0-9.]+mm"))),
                     qPrintable(job.options));
            const QString info = run(PrivateCups::tool("pdfinfo"), {job.pdfPath});
            QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))), qPrintable(info));
            QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+227 x \\d+"))), qPrintable(info));
            const QString text = pdfText(job.pdfPath);
            // Store, invoice number, customer, each line's amount, the sum, the footer: in this
            // order. (pdftotext loses a letter in a few joined pairs, such as the "ی" of
            // "حسین"; the words checked here come through whole.)
            QStringList order{QStringLiteral("فروشگاه"), invoiceDisplayNumber(invoice.invoiceNumber),
                              QStringLiteral("مشتری")};
            for (const InvoiceLine& line : invoice.items)
                order.append(formatFaNumber(lineAmount(line)));
            order.append({QStringLiteral("مبلغ"), formatFaNumber(invoice.total), QStringLiteral("تومان"),
                          QStringLiteral("متشکریم")});
            qsizetype at = 0;
            for (const QString& word : order) {
                const qsizetype found = text.indexOf(word, at);
                QVERIFY2(found >= 0, qPrintable(QStringLiteral("«%1» not found in order in:\n%2").arg(word, text)));
                at = found + word.size();
            }
        }
    }

    // The dialog's choice of printer and copies reaches the queue with the same bytes.
    void dialogHandsTheBytesToTheChosenPrinter()
    {
        auto* printing = new ChoosingPrinting;
        printing->printer = QStringLiteral("Kitchen-58mm");
        printing->copies = 2;
        useCups(printing);
        setSettings(QString(), false, 1);
        TestAsync::await(printTestReceipt(m_standin.container()));
        QCOMPARE(printing->asked, 1);
        QTRY_COMPARE_WITH_TIMEOUT(capturedJobs().size(), 1, 15000);
        const Captured job = captured(capturedJobs().first());
        QCOMPARE(job.title, QStringLiteral("receipt-test"));
        QCOMPARE(job.copies, QStringLiteral("2"));
        QCOMPARE(job.queue, QStringLiteral("Kitchen-58mm"));
        QFile pdf(job.pdfPath);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QVERIFY(pdf.readAll().startsWith("%PDF-"));
        QVERIFY(pdfText(job.pdfPath).contains(QStringLiteral("میلیمتر")));
    }

    // A queue that refuses jobs: the first copy fails, nothing more is sent.
    void refusingQueueFailsThePrint()
    {
        useCups(new CupsPrinting);
        setSettings(QStringLiteral("Receipt-80mm"), true, 3);
        run(PrivateCups::tool("cupsreject"), {QStringLiteral("Receipt-80mm")});
        auto accept = qScopeGuard([] { run(PrivateCups::tool("cupsaccept"), {QStringLiteral("Receipt-80mm")}); });
        try {
            TestAsync::await(printTestReceipt(m_standin.container()));
            QFAIL("a refused job was reported as printed");
        } catch (const ReceiptPrintError& error) {
            QCOMPARE(QString::fromUtf8(error.what()), QStringLiteral("ارسال به چاپگر ناموفق بود"));
        }
        QTest::qWait(300);
        QCOMPARE(capturedJobs().size(), 0);
    }
};

ZORVEL_TEST_MAIN(ReceiptCupsTest)
#include "tst_receipt_cups.moc"
