/*
 * Checks how a cell's value becomes display text and how an action's tone becomes a button colour.
 * Each test is a pair of slots: the _data slot fills a table, and Qt Test runs its partner once
 * per row, fetching the columns by name and type. The text rows cover empty values, number
 * formatting, unparsable input and text direction. The colour rows compare grid and card
 * separately, because the two use different palettes. The rows share no state, so one can be added
 * or removed alone.
 */
#include "core/util/decimal.h"
#include "resources/cell_format.h"
#include "tests/support/test_main.h"

#include <QTest>

namespace {
// A record without fields is enough for RowAction, since the colour functions look at the action
// and not at a record.
struct Dummy {};
} // namespace

class CellFormatTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void formatCellValue_data()
    {
        // QFETCH looks columns up by these names and checks their types, so a rename here must be
        // repeated in formatCellValue().
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<ColumnType>("type");
        QTest::addColumn<QString>("expected");

        const QString dash = QStringLiteral("—");
        // A text that starts in Persian comes in a right-to-left isolate, so
        // that it reads from the right in a left-to-right interface too.
        const auto isolated = [](const QString& text) -> QString { return QChar(0x2067) + text + QChar(0x2069); };
        // An invalid variant, a null string, an empty string and blanks all show the dash,
        // whatever the column type. In a currency or number column they must not turn into zero.
        QTest::newRow("none") << QVariant() << ColumnType::text << dash;
        QTest::newRow("null text") << QVariant(QString()) << ColumnType::currency << dash;
        QTest::newRow("empty") << QVariant(QString()) << ColumnType::text << dash;
        QTest::newRow("spaces only") << QVariant(QStringLiteral("   ")) << ColumnType::number << dash;
        // Only the emptiness check and number parsing ignore outer spaces; in a text column they
        // stay in the output.
        QTest::newRow("text as is") << QVariant(QStringLiteral(" چای سبز ")) << ColumnType::text
                                    << isolated(QStringLiteral(" چای سبز "));
        // Digits are converted and grouped by column type, not by looks: a code such as 12500
        // keeps its Latin digits. It holds no Persian letter, so it gets no isolate either.
        QTest::newRow("digits in a text column stay") << QVariant(QStringLiteral("12500")) << ColumnType::text
                                                      << QStringLiteral("12500");
        // Zero is a value, not a blank, both as a number and as the text "0".
        QTest::newRow("currency zero is an amount") << QVariant(0) << ColumnType::currency
                                                    << isolated(QStringLiteral("۰ تومان"));
        QTest::newRow("currency zero text") << QVariant(QStringLiteral("0")) << ColumnType::currency
                                            << isolated(QStringLiteral("۰ تومان"));
        QTest::newRow("currency int") << QVariant(1250000) << ColumnType::currency
                                      << isolated(QStringLiteral("۱٬۲۵۰٬۰۰۰ تومان"));
        QTest::newRow("currency text trimmed") << QVariant(QStringLiteral(" 185000 ")) << ColumnType::currency
                                               << isolated(QStringLiteral("۱۸۵٬۰۰۰ تومان"));
        QTest::newRow("currency decimal") << QVariant(QStringLiteral("2500.5")) << ColumnType::currency
                                          << isolated(QStringLiteral("۲٬۵۰۰٫۵ تومان"));
        // 1234.25 has an exact binary form, so the expected text does not depend on floating-point
        // noise.
        QTest::newRow("currency double") << QVariant(1234.25) << ColumnType::currency
                                         << isolated(QStringLiteral("۱٬۲۳۴٫۲۵ تومان"));
        // fromMillis counts thousandths: 7500500 is 7500.500, and the trailing zeros are dropped
        // to show one decimal.
        QTest::newRow("currency decimal type") << QVariant::fromValue(Decimal::fromMillis(7500500))
                                               << ColumnType::currency << isolated(QStringLiteral("۷٬۵۰۰٫۵ تومان"));
        // A negative amount starts with a left-to-right mark and the true minus sign U+2212, which
        // keep the sign in front of the digits. This form takes the place of the isolate.
        QTest::newRow("currency negative") << QVariant(QStringLiteral("-3000")) << ColumnType::currency
                                           << QStringLiteral("\u200E\u2212۳٬۰۰۰ تومان");
        // Text that does not parse as a number is shown as it came, without the currency word, so
        // nothing the server sent is lost.
        QTest::newRow("currency non-number unchanged") << QVariant(QStringLiteral("نامشخص")) << ColumnType::currency
                                                       << isolated(QStringLiteral("نامشخص"));
        // A comma is not accepted as a group separator, so "1,000" is neither read as 1000 nor as
        // 1.
        QTest::newRow("currency grouped text unchanged") << QVariant(QStringLiteral("1,000"))
                                                         << ColumnType::currency << QStringLiteral("1,000");
        // Floating-point parsers commonly accept "NaN" as a value; here it has to count as plain
        // text.
        QTest::newRow("currency not a number word") << QVariant(QStringLiteral("NaN")) << ColumnType::currency
                                                    << QStringLiteral("NaN");
        QTest::newRow("number grouping in Persian digits") << QVariant(QStringLiteral("1234567"))
                                                           << ColumnType::number << QStringLiteral("۱٬۲۳۴٬۵۶۷");
        QTest::newRow("number small") << QVariant(7) << ColumnType::number << QStringLiteral("۷");
        // At most three decimals are kept: 0.12345 shows as 0.123 in Persian digits.
        QTest::newRow("number decimal rounded to three") << QVariant(QStringLiteral("0.12345")) << ColumnType::number
                                                         << QStringLiteral("۰٫۱۲۳");
        // Exponent notation does parse: 1e3 is 1000 and is then grouped like any other number.
        QTest::newRow("number exponent") << QVariant(QStringLiteral("1e3")) << ColumnType::number
                                         << QStringLiteral("۱٬۰۰۰");
        // The unit makes the whole text a non-number, so its digits stay Latin. The first letter
        // is Persian, which brings the isolate.
        QTest::newRow("number with unit unchanged") << QVariant(QStringLiteral("12 عدد")) << ColumnType::number
                                                    << isolated(QStringLiteral("12 عدد"));
        // These 24 digits lie far beyond a 64-bit integer; the text comes back digit for digit
        // instead of rounded.
        QTest::newRow("number too large unchanged") << QVariant(QStringLiteral("123456789012345678901234"))
                                                    << ColumnType::number
                                                    << QStringLiteral("123456789012345678901234");
        QTest::newRow("flag") << QVariant(true) << ColumnType::text << QStringLiteral("true");
        QTest::newRow("Persian then Latin isolated") << QVariant(QStringLiteral("گوشی Galaxy A54 (128GB)"))
                                                     << ColumnType::text
                                                     << isolated(QStringLiteral("گوشی Galaxy A54 (128GB)"));
        // The first letter decides the direction, so Persian later in the text brings no isolate.
        // Digits do not count as letters, as the next row shows.
        QTest::newRow("Latin then Persian as is") << QVariant(QStringLiteral("Galaxy A54 مشکی")) << ColumnType::text
                                                  << QStringLiteral("Galaxy A54 مشکی");
        QTest::newRow("digits then Persian isolated") << QVariant(QStringLiteral("2 کیلو برنج")) << ColumnType::text
                                                      << isolated(QStringLiteral("2 کیلو برنج"));
        // Input that already carries the isolate must not be wrapped a second time.
        QTest::newRow("isolated once") << QVariant(isolated(QStringLiteral("چای"))) << ColumnType::text
                                       << isolated(QStringLiteral("چای"));
        // A server text cannot reorder what stands around it: overrides and
        // embeddings go, isolates stay; a huge name is cut before layout.
        QTest::newRow("override removed") << QVariant(QStringLiteral("123453 \u202E0009")) << ColumnType::text
                                          << QStringLiteral("123453 0009");
        // All four controls go, U+202C included, which closes an embedding and would otherwise be
        // left without its opener.
        QTest::newRow("embeddings removed") << QVariant(QStringLiteral("\u202Aab\u202Bcd\u202C\u202D")) << ColumnType::text
                                            << QStringLiteral("abcd");
        QTest::newRow("isolates kept") << QVariant(QStringLiteral("a\u2068b\u2069")) << ColumnType::text
                                       << QStringLiteral("a\u2068b\u2069");
        // Two million characters become the first 1000 plus one ellipsis, 1001 in all.
        QTest::newRow("huge name cut") << QVariant(QString(2000000, u'x')) << ColumnType::text
                                       << QString(1000, u'x') + QChar(0x2026);
    }
    void formatCellValue()
    {
        QFETCH(QVariant, value);
        QFETCH(ColumnType, type);
        QFETCH(QString, expected);
        // The leading :: is needed, because inside the class the plain name means this test slot
        // and not the function under test.
        QCOMPARE(::formatCellValue(value, type), expected);
    }

    // Each tone's button colour in the grid and on a card; the label never
    // colours (a "حذف" label with a neutral tone stays neutral).
    void actionColours_data()
    {
        QTest::addColumn<ActionTone>("tone");
        QTest::addColumn<QColor>("grid");
        QTest::addColumn<QColor>("card");
        // The two fallback colours: grey in the grid for neutral, view, pay and back; blue-grey on
        // a card for neutral and send.
        const QColor grey(0x61, 0x61, 0x61), blueGrey(0x60, 0x7D, 0x8B);
        QTest::newRow("neutral") << ActionTone::neutral << grey << blueGrey;
        QTest::newRow("edit") << ActionTone::edit << QColor(0x1E, 0x88, 0xE5) << QColor(0xFF, 0x98, 0x00);
        QTest::newRow("danger") << ActionTone::danger << QColor(0xE5, 0x39, 0x35) << QColor(0xF4, 0x43, 0x36);
        QTest::newRow("send") << ActionTone::send << QColor(0x00, 0x89, 0x7B) << blueGrey;
        QTest::newRow("view") << ActionTone::view << grey << QColor(0x21, 0x96, 0xF3);
        QTest::newRow("pay") << ActionTone::pay << grey << QColor(0x4C, 0xAF, 0x50);
        QTest::newRow("back") << ActionTone::back << grey << QColor(0xFF, 0x57, 0x22);
    }
    void actionColours()
    {
        QFETCH(ActionTone, tone);
        QFETCH(QColor, grid);
        QFETCH(QColor, card);
        // An empty optional means that the action has no colour of its own, so the tone decides.
        QCOMPARE(::gridActionColor(tone, std::nullopt), grid);
        QCOMPARE(::cardActionColor(tone), card);
        // The action form reads the same members, whatever the label says.
        for (const QString& label : {QStringLiteral("حذف"), QStringLiteral("ویرایش"), QStringLiteral("چاپ")}) {
            // No colour is set here, so each pass must give the tone's grid colour even when the
            // label suggests another tone.
            const RowAction<Dummy> action{.label = label, .tone = tone};
            QCOMPARE(::gridActionColor(action), grid);
        }
        // An action's own colour wins in the grid and on a card alike.
        const QColor own(0x8E, 0x24, 0xAA);
        QCOMPARE(::gridActionColor(tone, own), own);
        QCOMPARE(::cardActionColor(tone, own), own);
        // Here the label, the tone and an own colour all compete in one action, and the own colour
        // must win.
        const RowAction<Dummy> coloured{.label = QStringLiteral("حذف"), .color = own, .tone = tone};
        QCOMPARE(::gridActionColor(coloured), own);
    }
};

ZORVEL_TEST_MAIN(CellFormatTest)
#include "tst_cell_format.moc"
