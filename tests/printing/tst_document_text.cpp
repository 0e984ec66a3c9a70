// The text of a printed document as PDF readers extract it: every letter of
// an invoice's Persian phrases comes back (most phrases exactly), the mended
// file is still a well-formed PDF, and the page looks exactly as before.
#include "printing/document_kit.h"
#include "printing/invoice_pdf.h"
#include "printing/pdf_text_map.h"
#include "printing/store_info.h"
#include "sales/sales_invoice.h"
#include "tests/support/test_main.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

namespace {

struct Phrase {
    QString text;
    bool exact;     // comes back exactly as written (else: all its letters, on one line)
};

// Thirty-two phrases of an invoice: the store, the customer, the labels,
// the products and the amounts. Phrases with lam-alef (one glyph that stands
// for two letters), a zero-width non-joiner, punctuation or digits may come
// back in another order or form, so only their letters are checked.
const QList<Phrase>& phrases()
{
    static const QList<Phrase> list = {
        {QStringLiteral("فروشگاه نمونه"), true},
        {QStringLiteral("تهران، خیابان آزادی"), false},
        {QStringLiteral("از خرید شما سپاسگزاریم"), true},
        {QStringLiteral("مریم احمدی"), true},
        {QStringLiteral("مشخصات خریدار"), true},
        {QStringLiteral("شماره فاکتور"), true},
        {QStringLiteral("تاریخ"), true},
        {QStringLiteral("فروردین"), true},
        {QStringLiteral("محصول"), true},
        {QStringLiteral("تعداد"), true},
        {QStringLiteral("قیمت واحد"), true},
        {QStringLiteral("جمع اقلام"), false},
        {QStringLiteral("تخفیف"), true},
        {QStringLiteral("مالیات"), true},
        {QStringLiteral("جمع کل"), true},
        {QStringLiteral("تومان"), true},
        {QStringLiteral("وضعیت پرداخت"), true},
        {QStringLiteral("پرداخت جزئی"), true},
        {QStringLiteral("باقیمانده"), true},
        {QStringLiteral("پیراهن مردانه"), true},
        {QStringLiteral("کفش ورزشی"), true},
        {QStringLiteral("چای سبز"), true},
        {QStringLiteral("دفترچه یادداشت"), true},
        {QStringLiteral("روغن زیتون"), true},
        {QStringLiteral("پنیر تبریزی"), true},
        {QStringLiteral("بیسکویت شکلاتی"), false},
        {QStringLiteral("زعفران قائنات"), true},
        {QStringLiteral("سالاد فصل"), false},
        {QStringLiteral("لامپ کم\u200Cمصرف"), false},
        {QStringLiteral("ماست کم\u200Cچرب"), false},
        {QStringLiteral("۱٬۲۵۰٬۰۰۰"), false},
        {QStringLiteral("۴۵٬۰۰۰"), false},
    };
    return list;
}

// The invoice that shows every phrase: the products are the phrases that
// name products, with prices that give the amounts.
SalesInvoice phrasesInvoice()
{
    SalesInvoice inv;
    inv.id = QStringLiteral("i1");
    inv.invoiceNumber = QStringLiteral("INV-1403-0042");
    inv.customerName = QStringLiteral("مریم احمدی");
    const QStringList products{QStringLiteral("پیراهن مردانه"),     QStringLiteral("کفش ورزشی"),
                               QStringLiteral("چای سبز"),           QStringLiteral("دفترچه یادداشت"),
                               QStringLiteral("روغن زیتون"),        QStringLiteral("پنیر تبریزی"),
                               QStringLiteral("بیسکویت شکلاتی"),    QStringLiteral("زعفران قائنات"),
                               QStringLiteral("سالاد فصل"),         QStringLiteral("لامپ کم\u200Cمصرف"),
                               QStringLiteral("ماست کم\u200Cچرب")};
    for (int i = 0; i < products.size(); ++i) {
        InvoiceLine line;
        line.productId = QStringLiteral("p%1").arg(i);
        line.name = products[i];
        line.quantity = Decimal::fromInteger(1);
        line.price = Decimal::fromInteger(i == 0 ? 45000 : 10000 * (i + 1));
        inv.items.append(line);
    }
    inv.discount = Decimal::fromInteger(5000);
    inv.tax = Decimal::fromInteger(9000);
    inv.total = Decimal::fromInteger(1250000);
    inv.paidAmount = Decimal::fromInteger(400000);
    inv.remainingAmount = Decimal::fromInteger(850000);
    inv.paymentStatus = QStringLiteral("partial");
    inv.createdAt = QDateTime(QDate(2024, 3, 25), QTime(10, 0), Qt::UTC);
    return inv;
}

StoreInfo phrasesStore()
{
    StoreInfo s;
    s.storeName = QStringLiteral("فروشگاه نمونه");
    s.address = QStringLiteral("تهران، خیابان آزادی");
    s.phone = QStringLiteral("021-44556677");
    s.footer = QStringLiteral("از خرید شما سپاسگزاریم");
    return s;
}

bool hasTool(const char* name)
{
    return !QStandardPaths::findExecutable(QString::fromLatin1(name)).isEmpty();
}

struct Run {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

Run run(const char* program, const QStringList& arguments)
{
    QProcess p;
    p.start(QStandardPaths::findExecutable(QString::fromLatin1(program)), arguments);
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

// The letters of a text, sorted: what must all come back, whatever the order.
QString letters(QString text)
{
    // Lam-alef comes back as one character; its letters are its decomposition.
    text = text.normalized(QString::NormalizationForm_KC);
    QString out;
    for (QChar c : std::as_const(text)) {
        if (c.isLetterOrNumber() || c.isPunct())
            out += c;
    }
    std::sort(out.begin(), out.end());
    return out;
}

// True when `line`'s letters include every one of `phrase`'s.
bool containsLetters(const QString& line, const QString& phrase)
{
    const QString have = letters(line);
    const QString want = letters(phrase);
    return std::includes(have.begin(), have.end(), want.begin(), want.end());
}

QList<QImage> raster(const QTemporaryDir& dir, const QString& pdf, int dpi, const QString& prefix)
{
    const Run r = run("pdftoppm", {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"), pdf,
                                   dir.filePath(prefix)});
    QList<QImage> pages;
    if (r.exitCode != 0)
        return pages;
    QStringList files = QDir(dir.path()).entryList({prefix + QStringLiteral("-*.png")}, QDir::Files, QDir::Name);
    for (const QString& f : files)
        pages.append(QImage(dir.filePath(f)).convertToFormat(QImage::Format_RGB32));
    return pages;
}

// Every in-use entry of the cross-reference table points at its object's header.
QString checkCrossReference(const QByteArray& pdf)
{
    const qsizetype start = pdf.lastIndexOf("startxref");
    if (start < 0)
        return QStringLiteral("no startxref");
    const qsizetype table = pdf.mid(start + 9, 24).trimmed().split('\n').value(0).trimmed().toLongLong();
    if (pdf.mid(table, 4) != "xref")
        return QStringLiteral("startxref does not point at the table");
    static const QRegularExpression entry(QStringLiteral("^(\\d{10}) (\\d{5}) ([nf]) ?\\r?$"));
    const QList<QByteArray> lines = pdf.mid(table).split('\n');
    int object = 0;
    for (qsizetype i = 1; i < lines.size() && !lines[i].startsWith("trailer"); ++i) {
        const QString line = QString::fromLatin1(lines[i]);
        const QRegularExpressionMatch m = entry.match(line);
        if (!m.hasMatch()) {
            const QStringList head = line.split(u' ', Qt::SkipEmptyParts);
            if (head.size() != 2)
                return QStringLiteral("unexpected line in the table: ") + line;
            object = head[0].toInt();
            continue;
        }
        if (m.captured(3) == QLatin1String("n")) {
            const qsizetype at = m.captured(1).toLongLong();
            const QByteArray header = QByteArray::number(object) + " 0 obj";
            if (pdf.mid(at, header.size()) != header)
                return QStringLiteral("object %1 is not at %2").arg(object).arg(at);
        }
        ++object;
    }
    return {};
}

// A small PDF: a font (object 1) whose text map is object 2, an object after
// it, and the cross-reference table.
QByteArray pdfWithTextMap(const QByteArray& dictionary, const QByteArray& stream)
{
    QByteArray pdf = "%PDF-1.4\n";
    const qsizetype font = pdf.size();
    pdf += "1 0 obj\n<< /Type /Font /ToUnicode 2 0 R >>\nendobj\n";
    const qsizetype map = pdf.size();
    pdf += "2 0 obj\n" + dictionary + "\nstream\n" + stream + "\nendstream\nendobj\n";
    const qsizetype catalog = pdf.size();
    pdf += "3 0 obj\n<< /Type /Catalog >>\nendobj\n";
    const qsizetype table = pdf.size();
    auto entry = [](qsizetype at) -> QByteArray {
        return QByteArray::number(at).rightJustified(10, '0') + " 00000 n \n";
    };
    pdf += "xref\n0 4\n0000000000 65535 f \n" + entry(font) + entry(map) + entry(catalog);
    pdf += "trailer\n<< /Size 4 /Root 3 0 R >>\nstartxref\n" + QByteArray::number(table) + "\n%%EOF\n";
    return pdf;
}

// A text map as the writer makes it: a range to consecutive letters, a range
// to a list, single codes.
const QByteArray kTextMap = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                            "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n"
                            "2 beginbfrange\n<0001> <0003> <FE91>\n<0004> <0005> [<0009> <FEFB>]\nendbfrange\n"
                            "1 beginbfchar\n<0006> <0041>\nendbfchar\n"
                            "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend";

QByteArray lengthOf(const QByteArray& stream)
{
    return "<< /Length " + QByteArray::number(stream.size()) + " >>";
}

} // namespace

class DocumentTextTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void restoredLetters_data()
    {
        QTest::addColumn<QString>("mapped");
        QTest::addColumn<QString>("restored");
        QTest::newRow("tab") << QStringLiteral("\t") << QStringLiteral(" ");
        QTest::newRow("plain letters") << QStringLiteral("تومان 12") << QStringLiteral("تومان 12");
        QTest::newRow("beh initial") << QStringLiteral("\uFE91") << QStringLiteral("ب");
        QTest::newRow("peh medial") << QStringLiteral("\uFB59") << QStringLiteral("پ");
        QTest::newRow("farsi yeh final") << QStringLiteral("\uFBFD") << QStringLiteral("ی");
        QTest::newRow("keheh initial") << QStringLiteral("\uFB90") << QStringLiteral("ک");
        QTest::newRow("lam-alef stays one character") << QStringLiteral("\uFEFB") << QStringLiteral("\uFEFB");
        QTest::newRow("a word ligature stays") << QStringLiteral("\uFDF2") << QStringLiteral("\uFDF2");
        QTest::newRow("several") << QStringLiteral("\uFE97\tx") << QStringLiteral("ت x");
    }

    void restoredLetters()
    {
        QFETCH(QString, mapped);
        QFETCH(QString, restored);
        QCOMPARE(Doc::restoredLetters(mapped), restored);
    }

    // Every code point the document font gives a substituted glyph stands
    // for letters, never for another such code point or a presentation form.
    void privateCodePointsStandForLetters()
    {
        QFile map(QStringLiteral(":/fonts/text-map.txt"));
        QVERIFY(map.open(QIODevice::ReadOnly));
        int entries = 0;
        bool sawLongTeh = false;
        while (!map.atEnd()) {
            const QByteArray line = map.readLine().trimmed();
            if (line.isEmpty() || line.startsWith('#'))
                continue;
            const char32_t code = line.split(' ').value(0).toUInt(nullptr, 16);
            QVERIFY2(code >= 0xE000 && code <= 0xF8FF, line.constData());
            const QString restored = Doc::restoredLetters(QString::fromUcs4(&code, 1));
            QVERIFY2(!restored.isEmpty(), line.constData());
            for (char32_t c : restored.toUcs4()) {
                QVERIFY2(!(c >= 0xE000 && c <= 0xF8FF), line.constData());
                QVERIFY2(!(c >= 0xFB50 && c <= 0xFDFF) && !(c >= 0xFE70 && c <= 0xFEFF), line.constData());
            }
            sawLongTeh = sawLongTeh || restored == QStringLiteral("ت");
            ++entries;
        }
        QVERIFY(entries > 55);
        QVERIFY(sawLongTeh);
    }

    void invoicePhrasesComeBack()
    {
        if (!hasTool("pdftotext"))
            QSKIP("pdftotext (poppler-utils) is not installed");
        int exactNeeded = 0;
        for (const Phrase& p : phrases())
            exactNeeded += p.exact ? 1 : 0;
        QCOMPARE(phrases().size(), 32);
        QVERIFY(exactNeeded >= 22);

        const Doc::RenderedPdf pdf = renderInvoicePdf(phrasesInvoice(), phrasesStore(), InvoicePageFormat::a4());
        QTemporaryDir dir;
        const QString path = writeFile(dir, QStringLiteral("invoice.pdf"), pdf.bytes);
        QVERIFY(!path.isEmpty());
        const Run r = run("pdftotext", {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
        QCOMPARE(r.exitCode, 0);
        // The reader marks the direction of runs with control characters; they are not text.
        static const QRegularExpression directionMarks(QStringLiteral("[\u200E\u200F\u202A-\u202E\u2066-\u2069]"));
        const QString text = QString::fromUtf8(r.out).remove(directionMarks);
        const QStringList lines = text.split(u'\n');

        // No code point of the font, no TAB, no presentation form but lam-alef.
        for (char32_t c : text.toUcs4()) {
            const bool lamAlef = c >= 0xFEF5 && c <= 0xFEFC;
            QVERIFY2(c != u'\t', qPrintable(text));
            QVERIFY2(!(c >= 0xE000 && c <= 0xF8FF), qPrintable(QString::number(c, 16) + u'\n' + text));
            QVERIFY2(lamAlef || !((c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF)),
                     qPrintable(QString::number(c, 16) + u'\n' + text));
        }
        for (const Phrase& p : phrases()) {
            if (p.exact) {
                QVERIFY2(text.contains(p.text), qPrintable(p.text + QStringLiteral(" is not in:\n") + text));
            } else {
                const bool found = std::any_of(lines.begin(), lines.end(),
                                               [&](const QString& line) { return containsLetters(line, p.text); });
                QVERIFY2(found, qPrintable(p.text + QStringLiteral(" lost a letter in:\n") + text));
            }
        }
    }

    // The mended file is well formed: its table points at every object, and
    // the readers open it without repairing it.
    void mendedFileIsWellFormed()
    {
        const Doc::RenderedPdf pdf = renderInvoicePdf(phrasesInvoice(), phrasesStore(), InvoicePageFormat::a4());
        QVERIFY(pdf.bytes.contains("/ToUnicode"));
        QCOMPARE(checkCrossReference(pdf.bytes), QString());
        if (!hasTool("pdfinfo") || !hasTool("mutool"))
            QSKIP("pdfinfo (poppler-utils) or mutool (mupdf-tools) is not installed");
        QTemporaryDir dir;
        const QString path = writeFile(dir, QStringLiteral("invoice.pdf"), pdf.bytes);
        const Run info = run("pdfinfo", {path});
        QCOMPARE(info.exitCode, 0);
        QCOMPARE(QString::fromUtf8(info.err), QString());
        // mutool reads every page and its text maps; it says when it has to repair the file.
        for (const QStringList& arguments :
             {QStringList{QStringLiteral("draw"), QStringLiteral("-q"), QStringLiteral("-F"), QStringLiteral("txt"),
                          QStringLiteral("-o"), dir.filePath(QStringLiteral("m.txt")), path},
              QStringList{QStringLiteral("info"), path}}) {
            const Run r = run("mutool", arguments);
            QCOMPARE(r.exitCode, 0);
            // (A build of mutool without colour management says so; that is not about the file.)
            const QString said =
                QString::fromUtf8(r.err).remove(QStringLiteral("warning: ICC support is not available\n"));
            QCOMPARE(said, QString());
        }
    }

    // Each code of a map is written again with its letters; the stream's
    // length and every offset of the table follow.
    void rewritesATextMap()
    {
        const QByteArray mended = Doc::restoreTextMaps(pdfWithTextMap(lengthOf(kTextMap), kTextMap));
        QCOMPARE(checkCrossReference(mended), QString());
        for (const char* entry : {"<0001> <0628>", "<0002> <0628>", "<0003> <0629>", "<0004> <0020>", "<0005> <FEFB>",
                                  "<0006> <0041>"})
            QVERIFY2(mended.contains(entry), mended.constData());
        const qsizetype object = mended.indexOf("2 0 obj");
        const qsizetype data = mended.indexOf("stream\n", object) + 7;
        const qsizetype end = mended.indexOf("endstream", data);
        static const QRegularExpression length(QStringLiteral("/Length (\\d+)"));
        const QRegularExpressionMatch m = length.match(QString::fromLatin1(mended.mid(object, data - object)));
        QVERIFY(m.hasMatch());
        QCOMPARE(m.captured(1).toLongLong(), end - data);
        QVERIFY(mended.endsWith("%%EOF\n"));
    }

    // A PDF of another structure is given back as it came.
    void unknownStructureStaysAsItIs_data()
    {
        QTest::addColumn<QByteArray>("pdf");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not a pdf") << QByteArray("hello /ToUnicode 4 0 R");
        QTest::newRow("no table")
            << QByteArray("%PDF-1.4\n1 0 obj\n<< /ToUnicode 2 0 R >>\nendobj\nstartxref\n999\n%%EOF\n");
        // A table whose entry for the text map points at another object.
        QByteArray elsewhere("%PDF-1.4\n1 0 obj\n<< /ToUnicode 2 0 R >>\nendobj\n");
        const qsizetype table = elsewhere.size();
        elsewhere += "xref\n0 3\n0000000000 65535 f \n0000000009 00000 n \n0000000009 00000 n \n"
                     "trailer\n<< /Size 3 >>\nstartxref\n" + QByteArray::number(table) + "\n%%EOF\n";
        QTest::newRow("table points elsewhere") << elsewhere;
        QTest::newRow("compressed map")
            << pdfWithTextMap("<< /Length " + QByteArray::number(kTextMap.size()) + " /Filter /FlateDecode >>",
                              kTextMap);
        QTest::newRow("length elsewhere") << pdfWithTextMap("<< /Length 3 0 R >>", kTextMap);
        const QByteArray broken = QByteArray(kTextMap).replace("<0006> <0041>", "<0006>");
        QTest::newRow("unreadable map") << pdfWithTextMap(lengthOf(broken), broken);
    }

    void unknownStructureStaysAsItIs()
    {
        QFETCH(QByteArray, pdf);
        QCOMPARE(Doc::restoreTextMaps(pdf), pdf);
    }

    // What is drawn does not change: the pages with and without the mended
    // text maps are the same pixels at 150 and 300 dpi.
    void pageUnchanged()
    {
        if (!hasTool("pdftoppm"))
            QSKIP("pdftoppm (poppler-utils) is not installed");
        Doc::PageSetup page;
        page.size = InvoicePageFormat::a4().sizePt;
        page.margins = QMarginsF(28, 28, 28, 28);
        const SalesInvoice invoice = phrasesInvoice();
        const StoreInfo store = phrasesStore();
        const auto format = InvoicePageFormat::a4();
        const QString title = QStringLiteral("t");
        const Doc::RenderedPdf drawn = Doc::drawPdf(page, invoicePdfBody(invoice, store, format), title);
        const Doc::RenderedPdf mended = Doc::renderPdf(page, invoicePdfBody(invoice, store, format), title);
        QVERIFY(drawn.bytes != mended.bytes);
        QTemporaryDir dir;
        const QString a = writeFile(dir, QStringLiteral("drawn.pdf"), drawn.bytes);
        const QString b = writeFile(dir, QStringLiteral("mended.pdf"), mended.bytes);
        for (int dpi : {150, 300}) {
            const QList<QImage> before = raster(dir, a, dpi, QStringLiteral("drawn%1").arg(dpi));
            const QList<QImage> after = raster(dir, b, dpi, QStringLiteral("mended%1").arg(dpi));
            QVERIFY(!before.isEmpty());
            QCOMPARE(after.size(), before.size());
            for (int i = 0; i < before.size(); ++i) {
                QVERIFY(!before[i].isNull());
                QVERIFY2(before[i] == after[i], qPrintable(QStringLiteral("page %1 at %2 dpi").arg(i + 1).arg(dpi)));
            }
        }
    }
};

ZORVEL_TEST_MAIN(DocumentTextTest)
#include "tst_document_text.moc"
