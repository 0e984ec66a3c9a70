/*
 * Checks how numbers are written for Persian readers, with and without the currency unit, how
 * ASCII digits are grouped, and how digits are converted between scripts or padded to two places.
 * Each `_data` slot fills a table and QtTest runs the slot of the same name once per row. Amounts
 * that need an exact value enter the tables as text and become Decimal through dec(), while other
 * rows start from a double on purpose, to cover rounding. There is no state between the tests.
 */
#include "core/util/date_format.h"
#include "core/util/digits.h"
#include "core/util/number_format.h"

#include "tests/support/test_main.h"

#include <QLocale>

#include <limits>

namespace {
// Negative amounts begin with the invisible left-to-right mark U+200E and then the minus sign
// U+2212, not the ASCII hyphen. Two strings that look equal in a failure message may differ in
// just these characters.
const QString kMinus = QStringLiteral("\u200E\u2212");
// The space is part of the unit, so a bare number plus kUnit must equal the full amount text.
const QString kUnit = QStringLiteral(" تومان");
// For text that is a valid number; the parse result is unwrapped at once.
Decimal dec(const QString& text)
{
    return Decimal::fromString(text).value();
}
} // namespace

class TestNumberFormat : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void formatToman_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zero") << "0" << u"۰ تومان"_qs;
        QTest::newRow("three digits, no group mark") << "999" << u"۹۹۹ تومان"_qs;
        QTest::newRow("four digits") << "1000" << u"۱٬۰۰۰ تومان"_qs;
        QTest::newRow("seven digits group 1-3-3") << "1250000" << u"۱٬۲۵۰٬۰۰۰ تومان"_qs;
        QTest::newRow("negative") << "-5000" << kMinus + u"۵٬۰۰۰ تومان"_qs;
        QTest::newRow("one decimal") << "1234.5" << u"۱٬۲۳۴٫۵ تومان"_qs;
        QTest::newRow("three decimals") << "0.125" << u"۰٫۱۲۵ تومان"_qs;
        QTest::newRow("decimal zeros inside kept") << "7.005" << u"۷٫۰۰۵ تومان"_qs;
        QTest::newRow("trailing zeros dropped") << "2.500" << u"۲٫۵ تومان"_qs;
        QTest::newRow("twelve digits") << "123456789012" << u"۱۲۳٬۴۵۶٬۷۸۹٬۰۱۲ تومان"_qs;
        QTest::newRow("largest input") << "999999999999.999" << u"۹۹۹٬۹۹۹٬۹۹۹٬۹۹۹٫۹۹۹ تومان"_qs;
        QTest::newRow("a large total") << "9223372036854775.807" << u"۹٬۲۲۳٬۳۷۲٬۰۳۶٬۸۵۴٬۷۷۵٫۸۰۷ تومان"_qs;
        QTest::newRow("negative fraction") << "-0.5" << kMinus + u"۰٫۵ تومان"_qs;
    }
    void formatToman()
    {
        QFETCH(QString, amount);
        QFETCH(QString, expected);
        // The `::` is needed because the slot hides the free function of the same name inside the
        // class.
        QCOMPARE(::formatToman(dec(amount)), expected);
        // Without the unit, formatFaNumber gives the same digits.
        QCOMPARE(formatFaNumber(dec(amount)) + kUnit, expected);
    }

    void formatTomanOfOtherNumberTypes()
    {
        QCOMPARE(::formatToman(1250000), u"۱٬۲۵۰٬۰۰۰ تومان"_qs);
        QCOMPARE(::formatToman(qint64(-42)), kMinus + u"۴۲ تومان"_qs);
        // In binary the sum is 0.30000000000000004; rounding to three decimals and dropping
        // trailing zeros leaves 0.3.
        QCOMPARE(::formatToman(0.1 + 0.2), u"۰٫۳ تومان"_qs);
        // The nearest double lies slightly below 1.0005, so rounding its exact binary value would
        // give 1.000. The expected text is that of the decimal 1.0005 with its half rounded up.
        QCOMPARE(::formatToman(1.0005), u"۱٫۰۰۱ تومان"_qs);     // rounded to three decimals
        // Rounding carries into the whole part, 2.9999 to 3.000, and the decimal mark goes
        // together with the zeros.
        QCOMPARE(::formatToman(2.9999), u"۳ تومان"_qs);
        QCOMPARE(::formatToman(-0.0001), u"۰ تومان"_qs);         // no sign on a zero
        QCOMPARE(formatFaNumber(12u), u"۱۲"_qs);
    }

    // Our formatter builds the text from the exact value; it must look like the
    // locale's own rendering of the same number.
    void agreesWithTheLocale_data()
    {
        QTest::addColumn<double>("value");
        // Each value has at most three decimals and is exact in binary, so neither side has to
        // round and a difference can only come from the layout.
        for (double v : {0.0, 1.0, 12.0, 999.0, 1000.0, 65536.5, 1234567.25, -9876543.0, -0.75, 123456789.125})
            QTest::addRow("%g", v) << v;
    }
    void agreesWithTheLocale()
    {
        QFETCH(double, value);
        const QLocale fa(QLocale::Persian, QLocale::Iran);
        // The locale writes exactly three decimals where our formatter drops trailing zeros, so
        // they are cut here: 65536.500 becomes 65536.5. For 1000.000 the loop stops at the decimal
        // point, which keeps the zeros of the whole part, and the point is then cut too.
        QString expected = fa.toString(value, 'f', 3);
        while (expected.endsWith(fa.zeroDigit()))
            expected.chop(1);
        if (expected.endsWith(fa.decimalPoint()))
            expected.chop(fa.decimalPoint().size());
        QCOMPARE(formatFaNumber(value), expected);
    }

    void groupedNumberFormat_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zero") << "0" << "0";
        QTest::newRow("three digits") << "999" << "999";
        QTest::newRow("seven digits") << "1234567" << "1,234,567";
        QTest::newRow("twelve digits") << "123456789012" << "123,456,789,012";
        QTest::newRow("negative") << "-1234" << "-1,234";
        QTest::newRow("fraction below half") << "1234.4" << "1,234";
        // Half to even would give 2 here; this row and the next fix the rule as away from zero.
        QTest::newRow("half rounds away from zero") << "2.5" << "3";
        QTest::newRow("negative half") << "-2.5" << "-3";
    }
    void groupedNumberFormat()
    {
        QFETCH(QString, value);
        QFETCH(QString, expected);
        QCOMPARE(::groupedNumberFormat().format(dec(value)), expected);
        // The double overload must agree with the exact one. The twelve-digit value is still exact
        // as a double, being below 2^53.
        QCOMPARE(::groupedNumberFormat().format(dec(value).toDouble()), expected);
    }

    void groupedNumberFormatIsSharedAndHandlesAllIntegers()
    {
        // Compares addresses: both calls must return the same object.
        QCOMPARE(&::groupedNumberFormat(), &::groupedNumberFormat());
        QCOMPARE(::groupedNumberFormat().format(0), "0");
        QCOMPARE(::groupedNumberFormat().format(std::numeric_limits<qint64>::max()), "9,223,372,036,854,775,807");
        // The magnitude is one more than the largest qint64, so the value cannot simply be negated
        // in that type before its digits are written.
        QCOMPARE(::groupedNumberFormat().format(std::numeric_limits<qint64>::min()), "-9,223,372,036,854,775,808");
        // groupDigits works on the digits as text, so 22 digits, too many for a qint64, are
        // grouped as well.
        QCOMPARE(::groupedNumberFormat().groupDigits(u"1234567890123456789012"), "1,234,567,890,123,456,789,012");
        QCOMPARE(::groupedNumberFormat().groupDigits(u"12"), "12");
    }

    void normalizeDigits_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("persian digits") << u"۰۱۲۳۴۵۶۷۸۹"_qs << "0123456789";
        QTest::newRow("arabic-indic digits") << u"٠١٢٣٤٥٦٧٨٩"_qs << "0123456789";
        QTest::newRow("ascii untouched") << "0123456789" << "0123456789";
        // The last digit is Arabic-Indic and the others Persian; both kinds become ASCII, but the
        // U+066C mark stays, so the result is not yet a plain ASCII number.
        QTest::newRow("thousands mark kept, arabic zero at the end") << u"۱٬۲۳۴٬۵۶٠"_qs << u"1٬234٬560"_qs;
        QTest::newRow("mixed with words") << u"فاکتور ۱۲ و ٣٤ تومان"_qs << u"فاکتور 12 و 34 تومان"_qs;
        QTest::newRow("signs and marks kept") << u"\u200E\u2212۱۲٫۵/۳"_qs << u"\u200E\u221212٫5/3"_qs;
        QTest::newRow("empty") << "" << "";
    }
    void normalizeDigits()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(::normalizeDigits(text), expected);
    }

    void persianDigits_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("ascii digits") << "0123456789" << u"۰۱۲۳۴۵۶۷۸۹"_qs;
        QTest::newRow("a date") << "1403/01/07" << u"۱۴۰۳/۰۱/۰۷"_qs;
        QTest::newRow("words and a unit kept") << u"از 4"_qs << u"از ۴"_qs;
        QTest::newRow("persian and arabic-indic kept") << u"۱٬۲ و ٣"_qs << u"۱٬۲ و ٣"_qs;
        QTest::newRow("decimal point kept") << "2.5 kg" << u"۲.۵ kg"_qs;
        QTest::newRow("empty") << "" << "";
        // Converting back restores Persian digits only; Arabic-Indic ones would return as Persian.
        QTest::newRow("round trip") << ::normalizeDigits(u"۹۸۷"_qs) << u"۹۸۷"_qs;
    }
    void persianDigits()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(::persianDigits(text), expected);
    }

    void twoDigits_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zero") << 0 << "00";
        QTest::newRow("one digit") << 7 << "07";
        QTest::newRow("two digits") << 12 << "12";
        // Two is the least width, not a limit. In the next row the sign takes the first place, so
        // -5 gets no zero.
        QTest::newRow("three digits") << 123 << "123";
        QTest::newRow("negative") << -5 << "-5";
    }
    void twoDigits()
    {
        QFETCH(int, value);
        QFETCH(QString, expected);
        QCOMPARE(::twoDigits(value), expected);
    }
};

ZORVEL_TEST_MAIN(TestNumberFormat)
#include "tst_number_format.moc"
