// Receipts: the store information and receipt printer settings kept on this
// computer, the receipt's content and order, the page, and how a receipt is
// sent (direct copies, the dialog, a refused job) through a recording printer.
#include "platform/fakes/fake_printing.h"
#include "platform/fakes/fake_settings_store.h"
#include "printing/receipt_printing.h"
#include "printing/store_info.h"
#include "sales/sales_invoice.h"
#include "tests/support/test_app.h"
#include "tests/support/test_async.h"
#include "tests/support/test_main.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Dereferences the parse result unchecked, so the text must be a valid decimal number.
Decimal dec(const char* text)
{
    return *Decimal::fromString(QString::fromLatin1(text));
}

// Builds one invoice line. An empty name, variant or unit is not assigned at all, so the field
// keeps InvoiceLine's own default and the tests cover absent values instead of empty ones. All
// lines share one product id.
InvoiceLine line(const QString& name, const char* quantity, const char* price, const QString& variant = {},
                 const QString& unit = {})
{
    InvoiceLine l;
    l.productId = QStringLiteral("p1");
    if (!name.isEmpty())
        l.name = name;
    if (!variant.isEmpty())
        l.variantTitle = variant;
    if (!unit.isEmpty())
        l.unitLabel = unit;
    l.quantity = dec(quantity);
    l.price = dec(price);
    return l;
}

// The sample invoice most tests start from. The total is written by hand and has to agree with the
// lines: 2 × 150,000 + 2.5 × 120,000 = 300,000 + 300,000 = 600,000. Change a line here and the
// total and the expected texts in receiptOrder() and adjustments() must change with it.
SalesInvoice invoice()
{
    SalesInvoice inv;
    inv.id = QStringLiteral("i1");
    inv.invoiceNumber = QStringLiteral("INV-1402-0057");
    // The surrounding spaces are deliberate: receiptOrder() expects the name trimmed.
    inv.customerName = QStringLiteral("  مریم احمدی ");
    inv.items = {line(QStringLiteral("چای سبز"), "2", "150000"),
                 line(QStringLiteral("زعفران"), "2.5", "120000", {}, QStringLiteral("کیلوگرم"))};
    inv.total = dec("600000");
    inv.paymentStatus = QStringLiteral("paid");
    // At 10:00 UTC the calendar date is the same in zones from ten hours behind to almost fourteen
    // ahead, so the printed date, 6 Farvardin 1403, hardly depends on the machine's time zone.
    inv.createdAt = QDateTime(QDate(2024, 3, 25), QTime(10, 0), Qt::UTC);
    return inv;
}

// Fills the five fields that receiptOrder() expects on paper. Tests for a receipt without a store
// pass an empty StoreInfo instead.
StoreInfo store()
{
    StoreInfo s;
    s.storeName = QStringLiteral("فروشگاه نمونه");
    s.address = QStringLiteral("تهران، خیابان آزادی");
    s.phone = QStringLiteral("021-44556677");
    s.mobile = QStringLiteral("09121234567");
    s.footer = QStringLiteral("از خرید شما سپاسگزاریم");
    return s;
}

// The texts of a layout, in order.
QStringList texts(const Doc::BlockPtr& block)
{
    return block->texts();
}

// Looks the program up in the executable search path. Callers skip their checks when it isn't
// there.
bool hasTool(const char* name)
{
    return !QStandardPaths::findExecutable(QString::fromLatin1(name)).isEmpty();
}

// Runs a program to its end and returns its standard output. The exit code and error output are
// not looked at: a tool that fails to start gives an empty text, which then fails the caller's own
// check on the content.
QString run(const QString& program, const QStringList& args, const QByteArray& input = {})
{
    QProcess p;
    p.start(program, args);
    p.waitForStarted();
    if (!input.isEmpty())
        p.write(input);
    // Closing the input lets a program that reads until the end of its input finish. Without it
    // such a program would wait until the 20 second limit.
    p.closeWriteChannel();
    p.waitForFinished(20000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

// Each test makes its own TestApp or plain settings value, so nothing is shared between them. Qt
// Test pairs a slot with the slot of the same name ending in _data and runs it once per row, so
// the QFETCH names and types must match the columns added there.
class ReceiptPrintingTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // --- store information

    void storeInfoDefaultsAndLoad()
    {
        TestApp app;
        auto& empty = app.container->read(storeInfoProvider);
        QCOMPARE(empty.state(), StoreInfo{});
        // The notifier reads the store when it is built, so values inserted later would go unseen.
        // Invalidating makes the next read() build it again; the earlier reference is not used
        // after this.
        app.container->invalidate(storeInfoProvider);
        app.fakes.settings->values.insert(QStringLiteral("storeName"), QStringLiteral("نمونه"));
        app.fakes.settings->values.insert(QStringLiteral("logoBase64"), QStringLiteral("AAAA"));
        auto& loaded = app.container->read(storeInfoProvider);
        QCOMPARE(loaded.state().storeName, QStringLiteral("نمونه"));
        QCOMPARE(loaded.state().logoBase64, QStringLiteral("AAAA"));
        // A key absent from the store loads as an empty text, not as an error.
        QCOMPARE(loaded.state().address, QString());
    }

    // Every edit of one field saves the whole store information again, whichever field it was.
    void storeFieldRewritesAllKeys()
    {
        TestApp app;
        auto& notifier = app.container->read(storeInfoProvider);
        notifier.setStoreField(QStringLiteral("storeName"), QStringLiteral("ن"));
        notifier.setStoreField(QStringLiteral("storeName"), QStringLiteral("نم"));
        notifier.setStoreField(QStringLiteral("storeName"), QStringLiteral("نمو"));
        QCOMPARE(app.fakes.settings->values.value(QStringLiteral("storeName")).toString(), QStringLiteral("نمو"));
        // Three edits of a single field leave all 11 keys in the store, not one.
        QCOMPARE(app.fakes.settings->values.size(), 11);
        const int writes = app.fakes.settings->writeCount;
        const StoreInfo before = notifier.state();
        // An unknown field name changes nothing in the state, yet the save still happens: the
        // count goes up by the full 11.
        notifier.setStoreField(QStringLiteral("nickname"), QStringLiteral("x"));
        QCOMPARE(notifier.state(), before);
        QCOMPARE(app.fakes.settings->writeCount, writes + 11);
        // Clearing the logo stores an empty text and keeps the key, which is why both the value
        // and the key's presence are checked; value() alone gives an empty text for a missing key
        // too.
        notifier.setStoreField(QStringLiteral("logoBase64"), QString());
        QCOMPARE(app.fakes.settings->values.value(QStringLiteral("logoBase64")).toString(), QString());
        QVERIFY(app.fakes.settings->values.contains(QStringLiteral("logoBase64")));
    }

    // --- receipt printer settings

    void loadSettings_data()
    {
        QTest::addColumn<QVariantMap>("stored");
        QTest::addColumn<int>("paper");
        QTest::addColumn<int>("font");
        QTest::addColumn<int>("copies");
        QTest::addColumn<qreal>("width");
        QTest::newRow("nothing stored") << QVariantMap{} << 0 << 1 << 1 << 80.0;
        // An index outside the enum, above or below, gives the default and not the nearest value:
        // 3 becomes paper 0, and a font of 5 becomes 1.
        QTest::newRow("paper index past the end") << QVariantMap{{"receipt_paper", 3}} << 0 << 1 << 1 << 80.0;
        QTest::newRow("negative paper index") << QVariantMap{{"receipt_paper", -1}} << 0 << 1 << 1 << 80.0;
        QTest::newRow("font index past the end") << QVariantMap{{"receipt_font", 5}} << 0 << 1 << 1 << 80.0;
        // Copies are clamped instead: 0 becomes 1 and 9 becomes 5.
        QTest::newRow("no copies") << QVariantMap{{"receipt_copies", 0}} << 0 << 1 << 1 << 80.0;
        QTest::newRow("too many copies") << QVariantMap{{"receipt_copies", 9}} << 0 << 1 << 5 << 80.0;
        // A fixed paper ignores the stored custom width, so 100 has no effect on the 58 mm.
        QTest::newRow("58 mm whatever the custom width")
            << QVariantMap{{"receipt_paper", 1}, {"receipt_custom_width", 100.0}} << 1 << 1 << 1 << 58.0;
        // The width used is 120, but loadSettings() also checks that the loaded setting still
        // holds the stored 200. The limit is applied in receiptWidthMm(), not while loading.
        QTest::newRow("custom width clamped on use")
            << QVariantMap{{"receipt_paper", 2}, {"receipt_custom_width", 200.0}, {"receipt_font", 2}} << 2 << 2 << 1
            << 120.0;
    }
    void loadSettings()
    {
        QFETCH(QVariantMap, stored);
        QFETCH(int, paper);
        QFETCH(int, font);
        QFETCH(int, copies);
        QFETCH(qreal, width);
        FakeSettingsStore fake;
        // Keys are put in directly, past the setters, since the setters would clamp the very
        // values under test.
        for (auto it = stored.cbegin(); it != stored.cend(); ++it)
            fake.values.insert(it.key(), it.value());
        const ReceiptPrinterSettings s = loadReceiptSettings(fake);
        QCOMPARE(int(s.paper), paper);
        QCOMPARE(int(s.fontSize), font);
        QCOMPARE(s.copies, copies);
        QCOMPARE(receiptWidthMm(s), width);
        // The custom width is expected exactly as stored, or 72 when nothing was stored, whatever
        // paper is chosen.
        if (stored.contains(QStringLiteral("receipt_custom_width")))
            QCOMPARE(s.customWidthMm, stored.value(QStringLiteral("receipt_custom_width")).toReal());
        else
            QCOMPARE(s.customWidthMm, 72.0);
    }

    // Walks the setters through their limits and then compares the store with the state. Unlike
    // loading, setCustomWidth() clamps before it saves, so a width set this way is already between
    // 40 and 120.
    void setters()
    {
        TestApp app;
        auto& n = app.container->read(receiptPrinterSettingsProvider);
        QCOMPARE(n.state(), ReceiptPrinterSettings{});
        n.setCustomWidth(QStringLiteral("35"));
        QCOMPARE(n.state().customWidthMm, 40.0);
        // Persian digits are parsed like Latin ones: 500 is read and limited to 120.
        n.setCustomWidth(QStringLiteral("۵۰۰"));
        QCOMPARE(n.state().customWidthMm, 120.0);
        // Empty and non-numeric text is ignored, so 120 stays; neither may turn into 0 and then be
        // clamped to 40.
        n.setCustomWidth(QString());
        n.setCustomWidth(QStringLiteral("abc"));
        QCOMPARE(n.state().customWidthMm, 120.0);
        n.setCopies(6);
        QCOMPARE(n.state().copies, 5);
        n.setCopies(0);
        QCOMPARE(n.state().copies, 1);
        n.setPrinter(QStringLiteral("Receipt-80mm"));
        n.setSilent(true);
        // Going from one printer to another keeps silent on. Only the empty name, "ask each time",
        // turns it off, because silent printing needs a printer to send to.
        n.setPrinter(QStringLiteral("Kitchen"));
        QVERIFY(n.state().silent);
        n.setPrinter(QString());
        QVERIFY(!n.state().silent);
        // Sets the printer and silent again after they were cleared, so that the comparison with
        // the store below runs on values that differ from the defaults.
        n.setPrinter(QStringLiteral("Receipt-80mm"));
        n.setSilent(true);
        n.setPaper(ReceiptPaper::custom);
        n.setFontSize(ReceiptFontSize::large);
        n.setCopies(3);
        // What was stored reads back as the state.
        QCOMPARE(loadReceiptSettings(*app.fakes.settings), n.state());
        QCOMPARE(app.fakes.settings->values.value(QStringLiteral("receipt_paper")).toInt(), 2);
        QCOMPARE(app.fakes.settings->values.value(QStringLiteral("receipt_custom_width")).toDouble(), 120.0);
    }

    // Widths in points are mm × 72 / 25.4, so 80 mm gives 226.77. The custom column is 72 in the
    // fixed rows too, where it must have no effect. The 60 mm row pins the narrow margin's edge:
    // at exactly 60 the margin is still 2.5 mm, while 72 mm paper has 4.
    void pageFormat_data()
    {
        QTest::addColumn<int>("paper");
        QTest::addColumn<qreal>("custom");
        QTest::addColumn<qreal>("widthPt");
        QTest::addColumn<qreal>("marginMm");
        QTest::newRow("80 mm") << 0 << 72.0 << 226.771653543 << 4.0;
        QTest::newRow("58 mm") << 1 << 72.0 << 164.409448819 << 2.5;
        QTest::newRow("exactly 60 mm") << 2 << 60.0 << 170.078740157 << 2.5;
        QTest::newRow("custom 72 mm") << 2 << 72.0 << 204.094488189 << 4.0;
    }
    void pageFormat()
    {
        QFETCH(int, paper);
        QFETCH(qreal, custom);
        QFETCH(qreal, widthPt);
        QFETCH(qreal, marginMm);
        ReceiptPrinterSettings s;
        s.paper = ReceiptPaper(paper);
        s.customWidthMm = custom;
        const ReceiptPageFormat f = ReceiptPageFormat::of(s);
        // The expected points are rounded decimals, hence a tolerance instead of equality.
        QVERIFY(qAbs(f.widthPt - widthPt) < 0.001);
        // Margins are given in mm in the table and converted here: 4 mm is about 11.34 points.
        QVERIFY(qAbs(f.marginsPt.left() - marginMm * 72 / 25.4) < 0.001);
        QCOMPARE(f.marginsPt.top(), f.marginsPt.left());
    }

    // The mend: a store that cannot be read leaves the defaults and printing
    // goes on with them, instead of every print failing with the read's error.
    void unreadableSettingsFallBackToDefaults()
    {
        TestApp app;
        // Must be set before the first read of the settings, as that is when they are loaded.
        app.fakes.settings->failReads = true;
        // Has to stand before the read that logs the warning. It also makes the warning a
        // requirement: Qt Test fails the test if no such message arrives.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("ReceiptPrinterSettings.*defaults")));
        auto& n = app.container->read(receiptPrinterSettingsProvider);
        QCOMPARE(n.state(), ReceiptPrinterSettings{});
        // The state alone looks like a fresh start, so the error text is what tells a failed read
        // from an empty store.
        QVERIFY(!n.loadError().isEmpty());
        // The defaults have no printer, so each print goes to the dialog. Printing twice shows
        // that the failed read blocks neither the first print nor a later one.
        TestAsync::await(printTestReceipt(*app.container));
        TestAsync::await(printTestReceipt(*app.container));
        QCOMPARE(app.fakes.printing->dialogJobs.size(), 2);
    }

    // --- line texts

    void lineTexts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("variant");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("shownName");
        QTest::addColumn<QString>("shownQuantity");
        QTest::newRow("name alone") << "چای" << "" << "" << "3" << "چای" << "۳";
        // A variant goes in brackets after the name, but stands without them when there is no
        // name.
        QTest::newRow("name and variant") << "تیشرت" << "قرمز / L" << "" << "1" << "تیشرت (قرمز / L)" << "۱";
        QTest::newRow("variant alone") << "" << "آبی" << "" << "1" << "آبی" << "۱";
        // The unit follows the number, which has Persian digits and the Persian decimal sign.
        QTest::newRow("fraction and unit") << "زعفران" << "" << "کیلوگرم" << "2.5" << "زعفران" << "۲٫۵ کیلوگرم";
        // Thousands are grouped and all three decimals kept, so a quantity weighed to the gram
        // isn't rounded.
        QTest::newRow("grouping, three decimals") << "برنج" << "" << "" << "1250.125" << "برنج" << "۱٬۲۵۰٫۱۲۵";
    }
    void lineTexts()
    {
        QFETCH(QString, name);
        QFETCH(QString, variant);
        QFETCH(QString, unit);
        QFETCH(QString, quantity);
        QFETCH(QString, shownName);
        QFETCH(QString, shownQuantity);
        // The temporary byte array lives until the end of this full expression, so the pointer is
        // valid for the whole call to line(). Don't store it in a variable first.
        const InvoiceLine l = line(name, quantity.toLatin1().constData(), "1", variant, unit);
        QCOMPARE(lineDisplayName(l), shownName);
        QCOMPARE(lineQuantityText(l), shownQuantity);
    }

    // --- the receipt's content

    void receiptOrder()
    {
        const QStringList t = texts(receiptLayout(invoice(), ReceiptPrinterSettings{}, store()));
        // Labels and values are separate texts, so each row gives two entries. Amounts, quantities
        // and the date come out in Persian digits, while the phone numbers and the invoice number
        // keep the digits they were entered with. INV-1402-0057 is shortened to #0057. With no
        // discount or tax there is no subtotal row between the lines and the total.
        const QStringList expected{
            QStringLiteral("فروشگاه نمونه"), QStringLiteral("تهران، خیابان آزادی"),
            QStringLiteral("تلفن: 021-44556677"), QStringLiteral("همراه: 09121234567"),
            QStringLiteral("فاکتور"), QStringLiteral("#0057"),
            QStringLiteral("تاریخ"), QStringLiteral("۶ فروردین ۱۴۰۳"),
            QStringLiteral("مشتری"), QStringLiteral("مریم احمدی"),
            QStringLiteral("چای سبز"), QStringLiteral("۲ × ۱۵۰٬۰۰۰"), QStringLiteral("۳۰۰٬۰۰۰"),
            QStringLiteral("زعفران"), QStringLiteral("۲٫۵ کیلوگرم × ۱۲۰٬۰۰۰"), QStringLiteral("۳۰۰٬۰۰۰"),
            QStringLiteral("مبلغ قابل پرداخت"), QStringLiteral("۶۰۰٬۰۰۰ تومان"),
            QStringLiteral("از خرید شما سپاسگزاریم")};
        QCOMPARE(t, expected);
    }

    // The subtotal row appears as soon as there is a discount or a tax, and each of those has its
    // own row only when it isn't zero.
    void adjustments_data()
    {
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("tax");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("none") << "0" << "0" << QStringList{};
        QTest::newRow("discount only") << "50000" << "0"
                                       << QStringList{"جمع اقلام", "۶۰۰٬۰۰۰", "تخفیف", "۵۰٬۰۰۰"};
        QTest::newRow("tax only") << "0" << "9000" << QStringList{"جمع اقلام", "۶۰۰٬۰۰۰", "مالیات", "۹٬۰۰۰"};
        QTest::newRow("both") << "50000" << "9000"
                              << QStringList{"جمع اقلام", "۶۰۰٬۰۰۰", "تخفیف", "۵۰٬۰۰۰", "مالیات", "۹٬۰۰۰"};
    }
    void adjustments()
    {
        QFETCH(QString, discount);
        QFETCH(QString, tax);
        QFETCH(QStringList, rows);
        // Only the discount and tax change. The total stays 600,000, so this test says nothing
        // about the payable amount, just about the rows above it.
        SalesInvoice inv = invoice();
        inv.discount = *Decimal::fromString(discount);
        inv.tax = *Decimal::fromString(tax);
        const QStringList t = texts(receiptLayout(inv, ReceiptPrinterSettings{}, StoreInfo{}));
        // indexOf() gives -1 if the label is missing, and the next check catches that even in the
        // row with no adjustments, since -1 is less than 0.
        const int payable = int(t.indexOf(QStringLiteral("مبلغ قابل پرداخت")));
        QVERIFY(payable >= rows.size());
        // Takes exactly as many texts as expected from just before the payable label, which checks
        // their order and place as well as their presence.
        QCOMPARE(t.mid(payable - rows.size(), rows.size()), rows);
        // With no expected rows the comparison above is empty against empty and proves nothing, so
        // the subtotal's absence is checked by itself.
        if (rows.isEmpty())
            QVERIFY(!t.contains(QStringLiteral("جمع اقلام")));
    }

    void receiptWithoutStoreOrCustomer()
    {
        SalesInvoice inv = invoice();
        // A name of spaces counts as no customer, and its label must go as well.
        inv.customerName = QStringLiteral("   ");
        inv.invoiceNumber = QStringLiteral("1057");
        const QStringList t = texts(receiptLayout(inv, ReceiptPrinterSettings{}, StoreInfo{}));
        // With an empty StoreInfo the receipt begins at the invoice label and ends at the amount:
        // no blank header or footer texts are left behind.
        QCOMPARE(t.first(), QStringLiteral("فاکتور"));
        QCOMPARE(t.at(1), QStringLiteral("#1057"));
        QVERIFY(!t.contains(QStringLiteral("مشتری")));
        QCOMPARE(t.last(), QStringLiteral("۶۰۰٬۰۰۰ تومان"));
    }

    // --- the PDF

    void receiptPdf_data()
    {
        QTest::addColumn<int>("paper");
        QTest::addColumn<int>("font");
        QTest::addColumn<int>("widthPt");
        QTest::newRow("80 mm, medium") << 0 << 1 << 227;
        QTest::newRow("58 mm, large") << 1 << 2 << 164;
    }
    // Checks the page size from the returned document first, then what poppler's tools find in the
    // PDF itself, where they are installed.
    void receiptPdf()
    {
        QFETCH(int, paper);
        QFETCH(int, font);
        QFETCH(int, widthPt);
        ReceiptPrinterSettings s;
        s.paper = ReceiptPaper(paper);
        s.fontSize = ReceiptFontSize(font);
        const ReceiptDocument small = buildReceiptPdf(invoice(), s, store());
        QVERIFY(small.pdf.startsWith("%PDF-"));
        QVERIFY(qAbs(small.pageSizeMm.width() - receiptWidthMm(s)) < 0.01);
        // The page grows with the content.
        SalesInvoice longer = invoice();
        // Twenty more lines must add over 60 mm, that is more than 3 mm each. The invoice's total
        // is left as it was, since only the height matters.
        for (int i = 0; i < 20; ++i)
            longer.items.append(line(QStringLiteral("کالا"), "1", "1000"));
        const ReceiptDocument big = buildReceiptPdf(longer, s, store());
        QVERIFY(big.pageSizeMm.height() > small.pageSizeMm.height() + 60);
        // Placed after the checks that need no tools, so those still run on every machine before
        // the skip ends this row.
        if (!hasTool("pdfinfo") || !hasTool("pdffonts"))
            QSKIP("pdfinfo and pdffonts (poppler-utils) are not installed");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("r.pdf"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(small.pdf);
        // Closed before the tools run, so that they read the complete file and not one with bytes
        // still in the buffer.
        file.close();
        const QString info = run(QStringLiteral("pdfinfo"), {path});
        // However long the roll, a receipt is a single page.
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))), qPrintable(info));
        // Whole points with optional decimals: for 80 mm paper 227 or 227.0 fits, but 226.77
        // doesn't.
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+%1(\\.\\d+)? x").arg(widthPt))), qPrintable(info));
        // Only the application's font, embedded.
        const QStringList fonts = run(QStringLiteral("pdffonts"), {path}).split(u'\n', Qt::SkipEmptyParts).mid(2);
        // Without this an empty list would pass, as the loop would have nothing to check.
        QVERIFY(!fonts.isEmpty());
        for (const QString& f : fonts) {
            // The name must begin with the family, so a fallback font picked for a missing
            // character fails here.
            QVERIFY2(f.startsWith(QStringLiteral("Vazirmatn")), qPrintable(f));
            QVERIFY2(f.contains(QRegularExpression(QStringLiteral("\\byes\\s+\\S+\\s+\\S+\\s+\\d+\\s+\\d+\\s*$"))) ||
                         f.contains(QStringLiteral(" yes ")),
                     qPrintable(f));
        }
    }

    void testPage()
    {
        ReceiptPrinterSettings s;
        s.paper = ReceiptPaper::custom;
        // A width with a fraction shows that the page names it in whole millimetres: 65.4 is
        // printed as 65.
        s.customWidthMm = 65.4;
        const QStringList t = texts(printerTestLayout(s));
        QCOMPARE(t, (QStringList{QStringLiteral("چاپ آزمایشی زورول"), QStringLiteral("عرض کاغذ: ۶۵ میلیمتر"),
                                 QStringLiteral("۱۲۳٬۴۵۰ تومان"), QStringLiteral("نمونه قیمت"),
                                 QStringLiteral("اگر لبه‌های کادر بریده شد، اندازهٔ کوچک‌تر را انتخاب کنید.")}));
        QVERIFY(buildPrinterTestPdf(s).pdf.startsWith("%PDF-"));
    }

    // --- sending

    void sending_data()
    {
        QTest::addColumn<bool>("silent");
        QTest::addColumn<QString>("saved");
        QTest::addColumn<int>("copies");
        QTest::addColumn<int>("directJobs");
        QTest::addColumn<int>("dialogJobs");
        // Copies are sent as separate jobs, so three copies mean three direct jobs.
        QTest::newRow("silent, installed, three copies") << true << "Receipt-80mm" << 3 << 3 << 0;
        // A saved printer that is no longer listed leads to the dialog, once and not three times,
        // instead of an error.
        QTest::newRow("silent, printer removed: the dialog") << true << "Gone" << 3 << 0 << 1;
        QTest::newRow("not silent: the dialog, copies not applied") << false << "Receipt-80mm" << 3 << 0 << 1;
        QTest::newRow("silent without a printer: the dialog") << true << "" << 2 << 0 << 1;
    }
    // Runs one receipt through each way of sending and looks at which of the fake's two lists got
    // the jobs.
    void sending()
    {
        QFETCH(bool, silent);
        QFETCH(QString, saved);
        QFETCH(int, copies);
        QFETCH(int, directJobs);
        QFETCH(int, dialogJobs);
        TestApp app;
        FakePrinting& printing = *app.fakes.printing;
        printing.printers = {{QStringLiteral("Kitchen"), false}, {QStringLiteral("Receipt-80mm"), true}};
        // Replaces the whole store before printReceipt() first reads the settings, so exactly
        // these three keys are set and the rest are defaults.
        app.fakes.settings->values = {{"receipt_printer", saved}, {"receipt_silent", silent}, {"receipt_copies", copies}};
        TestAsync::await(printReceipt(*app.container, invoice()));
        QCOMPARE(printing.jobs.size(), directJobs);
        QCOMPARE(printing.dialogJobs.size(), dialogJobs);
        for (const PdfPrintJob& job : printing.jobs + printing.dialogJobs) {
            QCOMPARE(job.title, QStringLiteral("receipt-INV-1402-0057"));
            QVERIFY(job.pdf.startsWith("%PDF-"));
            // Holds for direct and dialog jobs alike: the number of copies is never passed on in
            // the job, only expressed by how many jobs are sent.
            QCOMPARE(job.copies, 1);
        }
        for (const PdfPrintJob& job : printing.jobs)
            QCOMPARE(job.printer, QStringLiteral("Receipt-80mm"));
        // The printers are not asked for when there is no saved name.
        if (saved.isEmpty() || !silent)
            QCOMPARE(printing.listCalls, 0);
    }

    void refusedJobStopsTheCopies()
    {
        TestApp app;
        FakePrinting& printing = *app.fakes.printing;
        printing.printers = {{QStringLiteral("Receipt-80mm"), true}};
        // The fake records the refused job too, so two jobs are counted below although only the
        // first went through.
        printing.refuseJob = 2;
        app.fakes.settings->values = {{"receipt_printer", "Receipt-80mm"}, {"receipt_silent", true}, {"receipt_copies", 3}};
        // Written out as try and catch because the message is checked as well as the type. It is
        // the text the settings screen shows after its own prefix.
        try {
            TestAsync::await(printReceipt(*app.container, invoice()));
            QFAIL("the refused job was reported as printed");
        } catch (const ReceiptPrintError& error) {
            QCOMPARE(QString::fromUtf8(error.what()), QStringLiteral("ارسال به چاپگر ناموفق بود"));
        }
        QCOMPARE(printing.jobs.size(), 2);   // the third was never sent
    }

    void listingFailureReachesTheCaller()
    {
        TestApp app;
        app.fakes.printing->failListing = true;
        // Both a saved printer and silent are needed here. Without either, the printers are not
        // listed at all and the failure would never come up.
        app.fakes.settings->values = {{"receipt_printer", "Receipt-80mm"}, {"receipt_silent", true}};
        // The listing's own error type comes through unchanged. A failed listing is not treated
        // like a missing printer, which would open the dialog.
        QVERIFY_THROWS_EXCEPTION(PrintingError, TestAsync::await(printTestReceipt(*app.container)));
    }

    void cancelledDialogIsNoError()
    {
        TestApp app;
        // An empty choice stands for the user closing the dialog without printing.
        app.fakes.printing->dialogChoice.reset();
        // The await returning normally is the check itself, as an exception would fail the test.
        // The job is still recorded, because the dialog was opened with it.
        TestAsync::await(printTestReceipt(*app.container));
        QCOMPARE(app.fakes.printing->dialogJobs.size(), 1);
        QCOMPARE(app.fakes.printing->dialogJobs.first().title, QStringLiteral("receipt-test"));
    }
};

// The moc include after this line is needed because the Q_OBJECT class is declared in a .cpp and
// not in a header.
ZORVEL_TEST_MAIN(ReceiptPrintingTest)
#include "tst_receipt_printing.moc"
