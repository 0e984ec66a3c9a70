// The invoice document (A4 and A5) and the customer history document: what
// they show and in what order, pagination (rows never divided, totals on the
// last page, page numbers), images that are missing or broken, file names,
// and the Persian text as a PDF reader extracts it.
#include "platform/fakes/fake_file_saver.h"
#include "platform/fakes/fake_printing.h"
#include "platform/fakes/fake_url_launcher.h"
#include "core/util/digits.h"
#include "printing/customer_history_pdf.h"
#include "printing/invoice_pdf.h"
#include "printing/receipt_printing.h"
#include "printing/store_info.h"
#include "sales/sales_invoice.h"
#include "tests/support/test_app.h"
#include "tests/support/test_async.h"
#include "tests/support/test_main.h"

#include <QBuffer>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// For literals that are known to parse: the result is dereferenced without a check, so text that
// is not a number must not be passed here.
Decimal dec(const char* text)
{
    return *Decimal::fromString(QString::fromLatin1(text));
}

// Quantities cycle 1, 2, 3 and prices climb by 10,000, so two lines come to 1 × 10,000 + 2 ×
// 20,000 = 50,000. The total, paid and remaining amounts are fixed and agree with each other
// (400,000 + 600,000 = 1,000,000) but not with the lines, which lets a test tell a stored total
// from a recomputed one.
SalesInvoice invoiceOf(int lines)
{
    SalesInvoice inv;
    inv.id = QStringLiteral("i1");
    inv.invoiceNumber = QStringLiteral("INV-1403-0042");
    inv.customerName = QStringLiteral("مریم احمدی");
    for (int i = 0; i < lines; ++i) {
        InvoiceLine l;
        l.productId = QStringLiteral("p%1").arg(i);
        l.name = QStringLiteral("کالای شماره %1").arg(i + 1);
        l.quantity = Decimal::fromInteger(1 + i % 3);
        l.price = Decimal::fromInteger(10000 * (i + 1));
        inv.items.append(l);
    }
    inv.total = Decimal::fromInteger(1000000);
    inv.paidAmount = Decimal::fromInteger(400000);
    inv.remainingAmount = Decimal::fromInteger(600000);
    inv.paymentStatus = QStringLiteral("partial");
    // 10:00 UTC is 13:30 in Tehran, so the calendar day is the same in both and the expected date
    // ۶ فروردین ۱۴۰۳ does not hang on a conversion near midnight.
    inv.createdAt = QDateTime(QDate(2024, 3, 25), QTime(10, 0), Qt::UTC);
    return inv;
}

// Encodes a picture made in memory, so the tests need no image file. The size is deliberately not
// square: images() compares it with 40 × 20 after decoding, which would also show swapped sides.
QString pngBase64()
{
    QImage image(40, 20, QImage::Format_ARGB32);
    image.fill(QColor(0x6E, 0xC5, 0xA6));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QString::fromLatin1(buffer.data().toBase64());
}

// Fills every part of the header and footer that these tests look at, including both images, so a
// page count taken with this store is the crowded case. Tests of missing parts start from an empty
// StoreInfo instead.
StoreInfo fullStore()
{
    StoreInfo s;
    s.storeName = QStringLiteral("فروشگاه نمونه");
    s.address = QStringLiteral("تهران، خیابان آزادی");
    s.phone = QStringLiteral("021-44556677");
    s.mobile = QStringLiteral("09121234567");
    s.website = QStringLiteral("https://shop.example");
    s.telegram = QStringLiteral("https://t.me/shop");
    s.instagram = QStringLiteral("https://instagram.com/shop");
    s.whatsapp = QStringLiteral("https://wa.me/989121234567");
    s.footer = QStringLiteral("از خرید شما سپاسگزاریم");
    s.logoBase64 = pngBase64();
    s.stampBase64 = pngBase64();
    return s;
}

// Builds the JSON the history document is made from. Item and invoice totals agree (2 × 15,000 =
// 30,000 per item, times itemsEach), while the balance is independent of the two sums above it and
// has a fraction, to show that it is printed as given. Zero invoices gives an empty array, not a
// missing key.
QJsonObject summary(int invoices, int itemsEach)
{
    QJsonArray list;
    for (int i = 0; i < invoices; ++i) {
        QJsonArray items;
        for (int j = 0; j < itemsEach; ++j)
            items.append(QJsonObject{{"product_name", QStringLiteral("کالا %1").arg(j + 1)},
                                     {"product_id", QStringLiteral("p%1").arg(j)},
                                     {"quantity", 2},
                                     {"price", 15000},
                                     {"total", 30000}});
        // The number is padded to four digits, so the first invoice is INV-1403-0001.
        list.append(QJsonObject{{"invoice_number", QStringLiteral("INV-1403-%1").arg(i + 1, 4, 10, QLatin1Char('0'))},
                                {"total", 30000 * itemsEach},
                                {"date", "2024-03-25T10:00:00.000Z"},
                                {"items", items}});
    }
    return QJsonObject{{"customer", QJsonObject{{"name", "مریم احمدی"}, {"phone", "09121112233"}}},
                       {"totalWithdrawal", 1200000},
                       {"totalDeposit", 300000},
                       {"balance", 1500.5},
                       {"invoices", list}};
}

// Empty when the program is not on the PATH; persianTextReadsInOrder() relies on that to skip
// itself.
QString tool(const char* name)
{
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

// Goes through a real file because pdftotext reads from a path; "-" sends its text to standard
// output. The folder is deleted on return. If the tool fails or exceeds 20 seconds the text is
// empty or partial, so a caller's check for a word fails rather than passes.
QString pdfToText(const QByteArray& pdf)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("d.pdf"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(pdf);
    // Closing flushes the buffered bytes; without it the other process could read a truncated PDF.
    file.close();
    QProcess p;
    p.start(tool("pdftotext"), {path, QStringLiteral("-")});
    p.waitForFinished(20000);
    // PDF text extraction can give Arabic presentation forms, one code per letter shape. NFKC
    // folds them back to the plain letters that the tests' literals are written in.
    return QString::fromUtf8(p.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
}

// Checks that each word appears after the one before it.
bool inOrder(const QString& text, const QStringList& words, QString* missing)
{
    qsizetype at = 0;
    for (const QString& word : words) {
        const qsizetype found = text.indexOf(word, at);
        if (found < 0) {
            *missing = word;
            return false;
        }
        // The search resumes after the match, so a word listed twice must occur twice. Other text
        // may stand between the words. On success the missing argument is left untouched.
        at = found + word.size();
    }
    return true;
}

} // namespace

// QtTest runs the private slots in order of declaration and pairs a function with its data by the
// _data suffix, so renaming one means renaming the other. The tests look at the documents at three
// depths: the texts of the body before layout, the rendered pages with their texts, and the file
// or job that comes out at the end.
class InvoiceDocumentsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void statusLabels_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QColor>("color");
        QTest::newRow("paid") << "paid" << "تسویه شده" << QColor(0x4C, 0xAF, 0x50);
        // This row and OVERPAID show that the status is matched without regard to case; a match on
        // exact lower case would send both to the unknown label.
        QTest::newRow("Canceled in capitals") << "Canceled" << "لغو شده" << QColor(0xF4, 0x43, 0x36);
        QTest::newRow("overpaid") << "OVERPAID" << "بیش‌پرداخت" << QColor(0x9C, 0x27, 0xB0);
        // A status that is not recognized still gets a label and a neutral grey, so the document
        // has something to print for it.
        QTest::newRow("unknown") << "draft" << "نامشخص" << QColor(0x9E, 0x9E, 0x9E);
    }
    void statusLabels()
    {
        QFETCH(QString, status);
        QFETCH(QString, label);
        QFETCH(QColor, color);
        QCOMPARE(pdfPaymentStatusLabel(status), label);
        QCOMPARE(pdfPaymentStatusColor(status), color);
    }

    // Three ways to have no image: no text, text that is not base64, and good base64 whose bytes
    // are not a picture. Each gives an empty result instead of an error, which is what lets the
    // documents leave a broken logo or stamp out.
    void images()
    {
        QVERIFY(!decodeBase64Image(QString()));
        QVERIFY(!decodeBase64Image(QStringLiteral("not base64 at all!")));
        QVERIFY(!decodeBase64Image(QStringLiteral("aGVsbG8gd29ybGQ=")));   // "hello world"
        QCOMPARE(decodeBase64Image(pngBase64())->size(), QSize(40, 20));
    }

    void fileNames()
    {
        QCOMPARE(invoicePdfFileName(QStringLiteral("INV-1403/0042")), QStringLiteral("INV-1403_0042.pdf"));
        // Invoice names keep ASCII only: the two Persian letters become two underscores, one per
        // character, and the hyphen and digits stay.
        QCOMPARE(invoicePdfFileName(QStringLiteral("فا-12")), QStringLiteral("__-12.pdf"));
        // Customer names follow a looser rule: Persian letters and spaces stay, and the slash,
        // colon and quotes each become an underscore.
        QCOMPARE(customerHistoryFileName(QStringLiteral("علی/رضا: \"ب\"")),
                 QStringLiteral("customer_history_علی_رضا_ _ب_.pdf"));
        // Dots are kept but the slash is replaced, so the result is still one file name and not a
        // path to another folder.
        QCOMPARE(customerHistoryFileName(QStringLiteral("../x")), QStringLiteral("customer_history_.._x.pdf"));
    }

    // --- the invoice

    void invoiceContent()
    {
        SalesInvoice inv = invoiceOf(2);
        // The discount is what brings in the row with the sum of the items; invoiceEdges() has
        // none and expects that row to be gone.
        inv.discount = dec("50000");
        const QStringList t = invoicePdfBody(inv, fullStore(), InvoicePageFormat::a4())->texts();
        // Comparing the whole list also catches a text too many or out of place. The item sum is
        // worked out from the lines (10,000 + 40,000), while the grand total is the invoice's own
        // 1,000,000, not 50,000 − 50,000 = 0. Amounts and dates use Persian digits; phone numbers,
        // the invoice number and product names keep the digits they were given.
        const QStringList expected{
            "فروشگاه نمونه", "تهران، خیابان آزادی", "تلفن: 021-44556677", "همراه: 09121234567",
            "مشخصات خریدار", "نام: مریم احمدی", "شماره فاکتور: INV-1403-0042", "تاریخ: ۶ فروردین ۱۴۰۳",
            "محصول", "تعداد", "قیمت واحد", "جمع",
            "کالای شماره 1", "۱", "۱۰٬۰۰۰", "۱۰٬۰۰۰",
            "کالای شماره 2", "۲", "۲۰٬۰۰۰", "۴۰٬۰۰۰",
            "جمع اقلام", "۵۰٬۰۰۰ تومان", "تخفیف", "۵۰٬۰۰۰ تومان",
            "جمع کل", "۱٬۰۰۰٬۰۰۰ تومان", "پرداخت‌شده", "۴۰۰٬۰۰۰ تومان", "باقیمانده", "۶۰۰٬۰۰۰ تومان",
            "وضعیت پرداخت: پرداخت جزئی", "از خرید شما سپاسگزاریم"};
        QCOMPARE(t, expected);
    }

    void invoiceEdges()
    {
        SalesInvoice inv = invoiceOf(1);
        inv.customerName.reset();
        inv.items.first().name.reset();
        // The remaining amount stays at 600,000, yet neither the paid nor the remaining row may
        // appear for this canceled invoice with nothing paid.
        inv.paidAmount = Decimal();
        inv.paymentStatus = QStringLiteral("Canceled");
        // A website has no text of its own in the body, so with this store the buyer's heading
        // comes first.
        StoreInfo onlyWebsite;
        onlyWebsite.website = QStringLiteral("https://shop.example");
        onlyWebsite.stampBase64 = QStringLiteral("qwertyuiop");
        const QStringList t = invoicePdfBody(inv, onlyWebsite, InvoicePageFormat::a5())->texts();
        QCOMPARE(t.first(), QStringLiteral("مشخصات خریدار"));   // no header block
        // A sale without a customer name is shown as a walk-in sale; the dash below stands in for
        // the missing product name.
        QVERIFY(t.contains(QStringLiteral("نام: فروش آزاد")));
        QVERIFY(t.contains(QStringLiteral("—")));
        QVERIFY(!t.contains(QStringLiteral("جمع اقلام")));
        QVERIFY(!t.contains(QStringLiteral("پرداخت‌شده")));
        QVERIFY(!t.contains(QStringLiteral("باقیمانده")));
        QVERIFY(t.contains(QStringLiteral("وضعیت پرداخت: لغو شده")));
        // A broken stamp is left out; the document is still built.
        const Doc::RenderedPdf pdf = renderInvoicePdf(inv, onlyWebsite, InvoicePageFormat::a5());
        QCOMPARE(pdf.pages, 1);
        // Searching the raw bytes works because the link's entry is not inside a compressed
        // stream.
        QVERIFY(pdf.bytes.contains("/URI"));   // the website's icon is a link
    }

    // The line counts here are tied to the limit of 5 in pagination(): a row with more lines is
    // expected to take at least two pages, so a count such as 8 that still fits on one page would
    // fail there.
    void pagination_data()
    {
        QTest::addColumn<bool>("a5");
        QTest::addColumn<int>("lines");
        QTest::newRow("A4, 60 lines") << false << 60;
        QTest::newRow("A5, 60 lines") << true << 60;
        QTest::newRow("A4, 5 lines") << false << 5;
        // A short invoice with the complete store header (logo, four lines of
        // texts, stamp, every contact, closing text) is one page, A5 too.
        QTest::newRow("A4, 4 lines") << false << 4;
        QTest::newRow("A5, 4 lines") << true << 4;
    }
    void pagination()
    {
        QFETCH(bool, a5);
        QFETCH(int, lines);
        const InvoicePageFormat format = a5 ? InvoicePageFormat::a5() : InvoicePageFormat::a4();
        const Doc::RenderedPdf pdf = renderInvoicePdf(invoiceOf(lines), fullStore(), format);
        QCOMPARE(pdf.pageSize, format.sizePt);
        if (lines <= 5) {
            QCOMPARE(pdf.pages, 1);
            // A document of one page carries no page number, since "page 1 of 1" tells the reader
            // nothing.
            for (const QString& text : pdf.pageTexts.front())
                QVERIFY(!text.startsWith(QStringLiteral("صفحه ")));
            return;
        }
        QVERIFY(pdf.pages >= 2);
        int rowsSeen = 0;
        for (int p = 0; p < pdf.pages; ++p) {
            // There is one list of texts per page, in reading order of the body, with the page
            // number added last.
            const QStringList& texts = pdf.pageTexts[std::size_t(p)];
            // Every page ends with its number, and carries the table's header.
            QCOMPARE(texts.last(), persianDigits(QStringLiteral("صفحه %1 از %2").arg(p + 1).arg(pdf.pages)));
            // This holds for the last page too, so the totals may not be pushed onto a page that
            // has no table.
            QVERIFY(texts.contains(QStringLiteral("قیمت واحد")));
            // Each row is whole on one page: its name and its quantity together.
            for (int i = 0; i < texts.size(); ++i) {
                if (texts[i].startsWith(QStringLiteral("کالای شماره "))) {
                    ++rowsSeen;
                    // Three more cells follow the name in its row: quantity, unit price and
                    // amount. A name that is the last thing before the page number, as when a row
                    // is cut after its first cell, fails here.
                    QVERIFY(i + 3 < texts.size());
                }
            }
            // The totals only on the last page.
            QCOMPARE(texts.contains(QStringLiteral("جمع کل")), p == pdf.pages - 1);
        }
        // The count over the pages must equal the lines put in: fewer means a row was lost at a
        // page break, more means one was drawn on both sides of it.
        QCOMPARE(rowsSeen, lines);
        // A5 needs more pages than A4 for the same lines.
        if (a5)
            QVERIFY(pdf.pages > renderInvoicePdf(invoiceOf(lines), fullStore(), InvoicePageFormat::a4()).pages);
    }

    // A block taller than a page is divided between pages, never cut: a
    // closing text, a store address inside the header's row and a product
    // name inside a table row, each longer than a page.
    void tallBlocksLoseNoText_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<bool>("a5");
        QTest::newRow("closing text, A4") << "footer" << false;
        QTest::newRow("closing text, A5") << "footer" << true;
        QTest::newRow("address in the header, A4") << "address" << false;
        QTest::newRow("product name in a row, A5") << "product" << true;
    }
    void tallBlocksLoseNoText()
    {
        QFETCH(QString, where);
        QFETCH(bool, a5);
        // Enough words to overflow even an A4 page. The numbers in them, سطر0 to سطر499, make each
        // word unique, so a lost or repeated one can be named.
        const int words = 500;
        QStringList text;
        for (int i = 0; i < words; ++i)
            text << QStringLiteral("سطر%1").arg(i);
        SalesInvoice inv = invoiceOf(2);
        StoreInfo store = fullStore();
        if (where == QLatin1String("footer"))
            store.footer = text.join(u' ');
        else if (where == QLatin1String("address"))
            store.address = text.join(u' ');
        else
            inv.items.first().name = text.join(u' ');
        const Doc::RenderedPdf pdf =
            renderInvoicePdf(inv, store, a5 ? InvoicePageFormat::a5() : InvoicePageFormat::a4());
        // With this store even four lines fit on one page, so a second page can only come from the
        // long text; this confirms that the case really tests a division.
        QVERIFY(pdf.pages >= 2);
        // Every word once, in order, over the pages.
        QString all;
        // The spaces keep words apart where texts and pages meet; without them a digit opening the
        // next text could be read as part of the last word's number.
        for (const QStringList& page : pdf.pageTexts)
            all += page.join(u' ') + u' ';
        static const QRegularExpression word(QStringLiteral("سطر(\\d+)"));
        // Holds the number the next word should have. If سطر7 came twice, the second would be
        // compared with 8 and fail; a skipped word fails in the same way at its successor.
        int expected = 0;
        for (auto it = word.globalMatch(all); it.hasNext();) {
            const int seen = it.next().captured(1).toInt();
            QCOMPARE(seen, expected);
            ++expected;
        }
        // The loop alone would accept a text that stops early, say after سطر299, because
        // everything seen up to there is in order. The final count catches the lost tail.
        QCOMPARE(expected, words);
        // And the rest of the document is still there, after it.
        QVERIFY(all.contains(QStringLiteral("جمع کل")));
        QVERIFY(all.contains(QStringLiteral("وضعیت پرداخت: پرداخت جزئی")));
    }

    void persianTextReadsInOrder()
    {
        // The tool is an outside program, so its absence skips the test instead of failing it.
        if (tool("pdftotext").isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        const Doc::RenderedPdf pdf = renderInvoicePdf(invoiceOf(3), fullStore(), InvoicePageFormat::a4());
        const QString text = pdfToText(pdf.bytes);
        QString missing;
        // pdftotext orders text by its place on the page, so the invoice number is expected before
        // the buyer's name here, although the body lists them the other way round. The amount
        // ۲۰٬۰۰۰ is the unit price of the second line.
        QVERIFY2(inOrder(text, {"فروشگاه", "نمونه", "INV-1403-0042", "مریم", "۲۰٬۰۰۰", "۱٬۰۰۰٬۰۰۰", "تومان",
                                "سپاسگزاریم"},
                         &missing),
                 qPrintable(missing + QStringLiteral(" missing or out of order in:\n") + text));
        // The date reads in Persian digits; the invoice number as it is.
        QVERIFY2(text.contains(QStringLiteral("۱۴۰۳")), qPrintable(QStringLiteral("۱۴۰۳ missing in:\n") + text));
        // A year in Latin digits would have a space beside it in the date. The 1403 inside
        // INV-1403-0042 has a hyphen on both sides, so it does not trip this check.
        QVERIFY(!text.contains(QStringLiteral("1403 ")) && !text.contains(QStringLiteral(" 1403")));
    }

    void writesTheFile()
    {
        const QString path = buildInvoicePdf(invoiceOf(2), StoreInfo{}, InvoicePageFormat::a5());
        // The name comes from the invoice number alone, with nothing unique added, so building the
        // same invoice again gives the same path. Other tests in this class use that path too.
        QCOMPARE(path, QDir::tempPath() + QStringLiteral("/INV-1403-0042.pdf"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().startsWith("%PDF-"));
    }

    void shareSavesAndOpens()
    {
        TestApp app;
        const QString path = buildInvoicePdf(invoiceOf(2), StoreInfo{});
        // The fake saver's answer plays the place the user picks in the save dialog; an empty
        // answer, further down, plays a canceled dialog.
        app.fakes.fileSaver->answer = QStringLiteral("/tmp/chosen.pdf");
        ShareOutcome outcome = TestAsync::await(shareInvoicePdf(*app.container, nullptr, path));
        QVERIFY(outcome.saved() && outcome.opened);
        QCOMPARE(outcome.notice(), QString());
        // The dialog is offered the file's name without its temporary folder.
        QCOMPARE(app.fakes.fileSaver->lastName, QStringLiteral("INV-1403-0042.pdf"));
        QVERIFY(app.fakes.fileSaver->lastBytes.startsWith("%PDF-"));
        QCOMPARE(app.fakes.urlLauncher->launched.size(), 1);
        // What is opened is the copy the user chose, not the temporary file it was made from.
        QCOMPARE(app.fakes.urlLauncher->launched.first().url, QUrl::fromLocalFile(QStringLiteral("/tmp/chosen.pdf")));
        app.fakes.fileSaver->answer.reset();
        QVERIFY(!TestAsync::await(shareInvoicePdf(*app.container, nullptr, path)).saved());
        // Still one launch, the one from the first share: a canceled save must not open anything.
        QCOMPARE(app.fakes.urlLauncher->launched.size(), 1);
    }

    // Saved, but no program opens PDF files (or the opener fails): the share
    // succeeded, and the notice says in Persian where the file is.
    void shareSavedWithoutAProgramIsASuccess()
    {
        TestApp app;
        const QString path = buildInvoicePdf(invoiceOf(2), StoreInfo{});
        app.fakes.fileSaver->answer = QStringLiteral("/tmp/chosen.pdf");
        // The first pass has the launcher answer that it could not open the file, the second has
        // the call itself fail. Both must end in the same outcome, with the failure kept from
        // reaching the caller.
        for (const bool failing : {false, true}) {
            app.fakes.urlLauncher->launchAnswer = false;
            app.fakes.urlLauncher->fail = failing;
            const ShareOutcome outcome = TestAsync::await(shareInvoicePdf(*app.container, nullptr, path));
            QVERIFY(outcome.saved());
            QVERIFY(!outcome.opened);
            QCOMPARE(outcome.notice(), sharingSavedNotOpenedText(QStringLiteral("/tmp/chosen.pdf")));
            // The comparison above uses the same function that makes the notice, so it would pass
            // even if that text lost its content. These two checks pin the path and the word for
            // "saved" independently.
            QVERIFY(outcome.notice().contains(QStringLiteral("/tmp/chosen.pdf")));
            QVERIFY(outcome.notice().contains(QStringLiteral("ذخیره شد")));
        }
    }

    void printGoesThroughTheDialog()
    {
        TestApp app;
        TestAsync::await(printInvoicePdf(*app.container, nullptr, invoiceOf(2), InvoicePageFormat::a5()));
        QCOMPARE(app.fakes.printing->dialogJobs.size(), 1);
        const PdfPrintJob job = app.fakes.printing->dialogJobs.first();
        QCOMPARE(job.title, QStringLiteral("INV-1403-0042"));
        // The A5 format is held in points and the job in millimetres; 148 mm is about 419.53 pt,
        // and the tolerance absorbs the rounding between them.
        QVERIFY(qAbs(job.pageSizeMm.width() - 148) < 0.1);
    }

    // --- the customer history

    void historyContent()
    {
        const QStringList t = customerHistoryBody(summary(1, 2), fullStore())->texts();
        // The balance is printed as given, fraction included, not computed as 1,200,000 − 300,000.
        // An invoice's heading and its date are two separate texts before the table's four column
        // titles; historyPages() counts on those positions.
        const QStringList expected{
            "فروشگاه نمونه", "تهران، خیابان آزادی", "تلفن: 021-44556677", "همراه: 09121234567",
            "مشخصات مشتری", "نام: مریم احمدی", "شماره تماس: 09121112233",
            "وضعیت مالی", "بدهکاری: ۱٬۲۰۰٬۰۰۰ تومان", "بستانکاری: ۳۰۰٬۰۰۰ تومان", "بالانس نهایی: ۱٬۵۰۰٫۵ تومان",
            "فاکتورها", "فاکتور INV-1403-0001 - مبلغ: ۶۰٬۰۰۰", "تاریخ: ۶ فروردین ۱۴۰۳",
            "محصول", "تعداد", "قیمت", "جمع",
            "کالا 1", "۲", "۱۵٬۰۰۰", "۳۰٬۰۰۰", "کالا 2", "۲", "۱۵٬۰۰۰", "۳۰٬۰۰۰",
            "از خرید شما سپاسگزاریم"};
        QCOMPARE(t, expected);
    }

    void historyEdges()
    {
        QJsonObject s = summary(0, 0);
        s.insert("customer", QJsonObject{{"name", "بی‌نام"}});
        // A name of spaces counts as no name, so the label falls back to the product id, here a
        // number and not a string. The quantity is left out on purpose.
        QJsonObject item{{"product_name", "   "}, {"product_id", 42}, {"price", 1000}};
        // The invoice has no total, which reads as zero, and its date has no milliseconds, which
        // must still be accepted.
        QJsonObject invoice{{"invoice_number", 7}, {"date", "2024-03-25T10:00:00Z"}, {"items", QJsonArray{item}}};
        QStringList t = customerHistoryBody(s, StoreInfo{})->texts();
        QCOMPARE(t.first(), QStringLiteral("مشخصات مشتری"));
        QVERIFY(!t.contains(QStringLiteral("فاکتورها")));
        QVERIFY(!t.join(u'|').contains(QStringLiteral("شماره تماس")));
        // A phone that is none, empty or 0 is no phone.
        for (const QJsonValue& phone : {QJsonValue(), QJsonValue(0), QJsonValue(QStringLiteral("0")),
                                        QJsonValue(QStringLiteral(" "))}) {
            s.insert("customer", QJsonObject{{"name", "بی‌نام"}, {"phone", phone}});
            QVERIFY(!customerHistoryBody(s, StoreInfo{})->texts().join(u'|').contains(QStringLiteral("شماره تماس")));
        }
        // The loop above leaves a customer with a blank phone behind, so the plain one is put back
        // before the invoice is added.
        s.insert("customer", QJsonObject{{"name", "بی‌نام"}});
        s.insert("invoices", QJsonArray{invoice});
        t = customerHistoryBody(s, StoreInfo{})->texts();
        QVERIFY(t.contains(QStringLiteral("محصول 42")));
        QVERIFY(t.contains(QStringLiteral("فاکتور 7 - مبلغ: ۰")));
        const int product = int(t.indexOf(QStringLiteral("محصول 42")));
        // The cell after a product's name is its quantity. Checking by position matters, since a
        // zero elsewhere in the document would satisfy a plain search.
        QCOMPARE(t.at(product + 1), QStringLiteral("۰"));   // no quantity
    }

    // The counterpart of historyEdges(): a missing total becomes zero there, but a total that is
    // present and unreadable, such as "12,000", must raise an error instead of printing a wrong
    // sum. A missing customer or date is an error as well.
    void historyRejectsBadData()
    {
        QJsonObject noCustomer = summary(1, 1);
        noCustomer.remove("customer");
        QVERIFY_THROWS_EXCEPTION(Doc::DocumentError, customerHistoryBody(noCustomer, StoreInfo{}));
        // A null value is a marker for "remove this key"; the other rows replace the value. Each
        // pass starts from a fresh summary, so one defect is tested at a time.
        for (const auto& [key, value] : {std::pair<QString, QJsonValue>{"date", QJsonValue()},
                                         {"date", QJsonValue("yesterday")},
                                         {"total", QJsonValue("12,000")}}) {
            QJsonObject s = summary(1, 1);
            QJsonObject inv = s.value("invoices").toArray().first().toObject();
            if (value.isNull())
                inv.remove(key);
            else
                inv.insert(key, value);
            // Qt's JSON objects are values: inv is a copy, and changing it has no effect on s
            // until it is put back.
            s.insert("invoices", QJsonArray{inv});
            QVERIFY_THROWS_EXCEPTION(Doc::DocumentError, customerHistoryBody(s, StoreInfo{}));
        }
    }

    // The mend: a logo or stamp that is not an image no longer fails the document.
    void historyWithBrokenImages()
    {
        // Starts from the full store and breaks both images at once; the store's name on the
        // single page shows that the rest of the header is still drawn.
        StoreInfo store = fullStore();
        store.logoBase64 = QStringLiteral("%%% not base64");
        store.stampBase64 = QStringLiteral("aGVsbG8=");
        const Doc::RenderedPdf pdf = renderCustomerHistoryPdf(summary(1, 2), store);
        QCOMPARE(pdf.pages, 1);
        QVERIFY(pdf.pageTexts.front().contains(QStringLiteral("فروشگاه نمونه")));
    }

    void historyPages()
    {
        const Doc::RenderedPdf pdf = renderCustomerHistoryPdf(summary(12, 6), fullStore());
        QVERIFY(pdf.pages >= 3);
        int blocks = 0;
        for (int p = 0; p < pdf.pages; ++p) {
            const QStringList& texts = pdf.pageTexts[std::size_t(p)];
            QCOMPARE(texts.last(), persianDigits(QStringLiteral("صفحه %1 از %2").arg(p + 1).arg(pdf.pages)));
            for (int i = 0; i < texts.size(); ++i) {
                // The space and INV in the prefix keep the section title فاکتورها from being
                // counted as an invoice.
                if (texts[i].startsWith(QStringLiteral("فاکتور INV"))) {
                    ++blocks;
                    // The invoice's heading never stands without its table.
                    QCOMPARE(texts.at(i + 2), QStringLiteral("محصول"));
                    // From the heading at i, the date is at i + 1, the four column titles at i + 2
                    // to i + 5 and the first product at i + 6. Finding it on this page means that
                    // at least one row stays with its heading.
                    QVERIFY(texts.at(i + 6).startsWith(QStringLiteral("کالا")));
                }
            }
        }
        // One heading per invoice over all the pages, so a table that continues on the next page
        // must not repeat it.
        QCOMPARE(blocks, 12);
        const QString path = buildCustomerHistoryPdf(summary(1, 1), StoreInfo{});
        QCOMPARE(path, QDir::tempPath() + QStringLiteral("/customer_history_مریم احمدی.pdf"));
        QVERIFY(QFile::exists(path));
    }

    // Sample documents for a person to look at (in /tmp/shots or ZORVEL_SHOTS_DIR).
    void writeSamples()
    {
        const QString dir = qEnvironmentVariableIsSet("ZORVEL_SHOTS_DIR") ? qEnvironmentVariable("ZORVEL_SHOTS_DIR")
                                                                           : QStringLiteral("/tmp/shots");
        // Also succeeds when the folder is already there, so repeated runs replace the earlier
        // samples.
        QVERIFY(QDir().mkpath(dir));
        SalesInvoice inv = invoiceOf(60);
        // A discount and a tax are added so that the samples also show the rows that a plain
        // invoice leaves out.
        inv.discount = dec("25000");
        inv.tax = dec("9000");
        StoreInfo store = fullStore();
        store.instagram = QStringLiteral("https://instagram.com/shop");
        const std::pair<const char*, QByteArray> files[] = {
            {"invoice_a4.pdf", renderInvoicePdf(inv, store, InvoicePageFormat::a4()).bytes},
            {"invoice_a5.pdf", renderInvoicePdf(inv, store, InvoicePageFormat::a5()).bytes},
            {"customer_history.pdf", renderCustomerHistoryPdf(summary(8, 5), store).bytes},
            {"receipt.pdf", buildReceiptPdf(invoiceOf(4), ReceiptPrinterSettings{}, store).pdf},
        };
        for (const auto& [name, bytes] : files) {
            QFile file(dir + u'/' + QLatin1String(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            // A write that stops short, as on a full disk, fails the test instead of leaving a
            // damaged sample behind.
            QCOMPARE(file.write(bytes), bytes.size());
        }
    }
};

// The class is declared in a source file, so its generated meta-object code has to be included
// below, after the class; the test slots are found through it.
ZORVEL_TEST_MAIN(InvoiceDocumentsTest)
#include "tst_invoice_documents.moc"
