/*
 * Tests Decimal, a number stored as a 64-bit count of thousandths, so 12.5 is 12500. The tables
 * cover reading from text, double and JSON, writing back, and arithmetic with a chosen rounding.
 * Most expected values are given as thousandths or as exact text, so no floating-point comparison
 * hides an error. Input that cannot be read gives an empty optional, while arithmetic that
 * overflows or divides by zero throws. Many later tests build their values through dec(), and so
 * rest on fromString being right.
 */
#include "core/util/decimal.h"

#include "tests/support/test_main.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <limits>
#include <stdexcept>

using Millis = std::int64_t;
using OptionalMillis = std::optional<Millis>;
// Makes the types known to Qt's meta-type system, so that test columns can hold them and QFETCH
// can read them.
Q_DECLARE_METATYPE(OptionalMillis)
Q_DECLARE_METATYPE(Rounding)

namespace {
// Turns the result into its raw thousandths and keeps "no value" apart from zero, so a refused
// input cannot pass for 0.
OptionalMillis millisOf(const std::optional<Decimal>& d)
{
    return d ? OptionalMillis(d->millis()) : std::nullopt;
}
// For literals that must be valid. A bad one stops the whole program through qFatal, so do not use
// it for input that is expected to fail.
Decimal dec(const QString& text)
{
    const auto d = Decimal::fromString(text);
    if (!d)
        qFatal("bad decimal literal in test: %s", qPrintable(text));
    return *d;
}
} // namespace

class TestDecimal : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fromString_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<OptionalMillis>("expected");
        QTest::newRow("zero") << "0" << OptionalMillis(0);
        QTest::newRow("whole") << "12" << OptionalMillis(12000);
        // 1234.5 is 1234500 thousandths; the grouping commas carry no value.
        QTest::newRow("grouped with decimals") << "1,234.5" << OptionalMillis(1234500);
        QTest::newRow("persian digits and marks") << u"۱٬۲۳۴٫۵۶"_qs << OptionalMillis(1234560);
        QTest::newRow("arabic-indic digits") << u"٣٤"_qs << OptionalMillis(34000);
        // The slash separates decimals and is not a division: 80/6 in Persian digits reads as
        // 80.6, which is 80600 thousandths.
        QTest::newRow("slash as decimal mark") << u"۸۰/۶"_qs << OptionalMillis(80600);
        QTest::newRow("negative ascii") << "-1.5" << OptionalMillis(-1500);
        // A left-to-right mark (U+200E) and the true minus sign (U+2212) come before the digits.
        // Both must be accepted for formatted text to be read back.
        QTest::newRow("negative as formatted") << u"\u200E\u2212۱٫۵"_qs << OptionalMillis(-1500);
        QTest::newRow("white space around") << " 7 " << OptionalMillis(7000);
        // Digits on one side of the mark are enough, here and in the next row; a mark with no
        // digits at all is refused further down.
        QTest::newRow("mark at the end") << "5." << OptionalMillis(5000);
        QTest::newRow("mark at the start") << ".5" << OptionalMillis(500);
        QTest::newRow("three decimals exact") << "0.125" << OptionalMillis(125);
        // 1.0005 is 1000.5 thousandths, and without a given rounding the half goes away from zero,
        // to 1001. The negative row mirrors this with -1001.
        QTest::newRow("fourth decimal half rounds away") << "1.0005" << OptionalMillis(1001);
        // This is 1000.49999 thousandths, so it goes down to 1000. Rounding digit by digit from
        // the right would first reach 1.0005 and then wrongly give 1001.
        QTest::newRow("fourth decimal below half") << "1.00049999" << OptionalMillis(1000);
        QTest::newRow("half then more rounds up") << "1.00050001" << OptionalMillis(1001);
        QTest::newRow("negative half rounds away") << "-1.0005" << OptionalMillis(-1001);
        QTest::newRow("minus zero") << "-0" << OptionalMillis(0);
        QTest::newRow("twelve digits and three decimals") << "999,999,999,999.999" << OptionalMillis(999999999999999);
        // The largest 64-bit count of thousandths. One thousandth more, in the next row, must give
        // no value and not wrap to a negative one.
        QTest::newRow("largest") << "9223372036854775.807" << OptionalMillis(std::numeric_limits<Millis>::max());
        QTest::newRow("past the largest") << "9223372036854775.808" << OptionalMillis();
        QTest::newRow("far too long") << "99999999999999999999" << OptionalMillis();
        QTest::newRow("empty") << "" << OptionalMillis();
        QTest::newRow("mark alone") << "." << OptionalMillis();
        QTest::newRow("sign alone") << "-" << OptionalMillis();
        QTest::newRow("two marks") << "1.2.3" << OptionalMillis();
        QTest::newRow("letter") << "12a" << OptionalMillis();
        // A group mark is accepted in the whole part but refused after the decimal mark.
        QTest::newRow("grouping after the mark") << "1.2,3" << OptionalMillis();
        // Blanks around the number are dropped, but one between digits makes the text invalid.
        QTest::newRow("inner space") << "1 234" << OptionalMillis();
        QTest::newRow("exponent") << "1e3" << OptionalMillis();
    }
    void fromString()
    {
        QFETCH(QString, text);
        QFETCH(OptionalMillis, expected);
        QCOMPARE(millisOf(Decimal::fromString(text)), expected);
    }

    void fromStringRounding_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Rounding>("rounding");
        QTest::addColumn<Millis>("expected");
        // 1.0025 is 1002.5 thousandths, and the even neighbour is 1002. In the next row 1003.5
        // lies between 1003 and 1004, and the even one is 1004.
        QTest::newRow("half even down") << "1.0025" << Rounding::HalfEven << Millis(1002);
        QTest::newRow("half even up") << "1.0035" << Rounding::HalfEven << Millis(1004);
        QTest::newRow("toward zero") << "1.0009" << Rounding::TowardZero << Millis(1000);
        // -1000.1 thousandths goes down to -1001 with Floor, while Ceiling in the next row takes
        // -1000.9 up to -1000. The sign decides which way is down.
        QTest::newRow("floor negative") << "-1.0001" << Rounding::Floor << Millis(-1001);
        QTest::newRow("ceiling negative") << "-1.0009" << Rounding::Ceiling << Millis(-1000);
        // 1000.01 thousandths becomes 1001: the smallest rest is enough to move away from zero.
        QTest::newRow("away from zero") << "1.00001" << Rounding::AwayFromZero << Millis(1001);
    }
    void fromStringRounding()
    {
        QFETCH(QString, text);
        QFETCH(Rounding, rounding);
        QFETCH(Millis, expected);
        QCOMPARE(millisOf(Decimal::fromString(text, rounding)), OptionalMillis(expected));
    }

    void fromDouble_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<OptionalMillis>("expected");
        // The double sum is 0.30000000000000004, and the excess disappears when it is brought to
        // thousandths.
        QTest::newRow("binary noise") << 0.1 + 0.2 << OptionalMillis(300);
        QTest::newRow("exact fraction") << 1234567.125 << OptionalMillis(1234567125);
        // The nearest double lies slightly below 1.0005, so rounding its exact binary value would
        // give 1000. The expected 1001 requires rounding the decimal digits as written.
        QTest::newRow("written half") << 1.0005 << OptionalMillis(1001);
        // -0.4 thousandths rounds to 0, and the integer count has no negative zero.
        QTest::newRow("tiny negative") << -0.0004 << OptionalMillis(0);
        QTest::newRow("twelve digits") << 123456789012.345 << OptionalMillis(123456789012345);
        // 1e16 would need 1e19 thousandths, more than the 64-bit limit of about 9.22e18.
        QTest::newRow("too large") << 1e16 << OptionalMillis();
        QTest::newRow("nan") << std::nan("") << OptionalMillis();
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << OptionalMillis();
    }
    void fromDouble()
    {
        QFETCH(double, value);
        QFETCH(OptionalMillis, expected);
        QCOMPARE(millisOf(Decimal::fromDouble(value)), expected);
    }

    void fromJson_data()
    {
        QTest::addColumn<QByteArray>("json"); // one element of a JSON list
        QTest::addColumn<OptionalMillis>("expected");
        QTest::newRow("integer") << QByteArray("12") << OptionalMillis(12000);
        QTest::newRow("integer written with .0") << QByteArray("12.0") << OptionalMillis(12000);
        QTest::newRow("fraction") << QByteArray("1234.567") << OptionalMillis(1234567);
        QTest::newRow("integer past 2^53 stays exact") << QByteArray("9007199254740993") << OptionalMillis(9007199254740993000);
        QTest::newRow("numeric text") << QByteArray("\"12500.5\"") << OptionalMillis(12500500);
        QTest::newRow("other text") << QByteArray("\"abc\"") << OptionalMillis();
        QTest::newRow("null") << QByteArray("null") << OptionalMillis();
        // A flag is refused and not read as 1.
        QTest::newRow("flag") << QByteArray("true") << OptionalMillis();
        QTest::newRow("object") << QByteArray("{}") << OptionalMillis();
    }
    void fromJson()
    {
        QFETCH(QByteArray, json);
        QFETCH(OptionalMillis, expected);
        const QJsonValue value = QJsonDocument::fromJson("[" + json + "]").array().at(0);
        QCOMPARE(millisOf(Decimal::fromJson(value)), expected);
    }

    void toJsonWritesTheSameDecimalText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << "12";
        QTest::newRow("fraction") << "1234.567";
        QTest::newRow("twelve digits and decimals") << "999999999999.999";
        QTest::newRow("negative") << "-0.1";
    }
    void toJsonWritesTheSameDecimalText()
    {
        QFETCH(QString, text);
        const Decimal d = dec(text);
        const QByteArray json = QJsonDocument(QJsonArray{d.toJson()}).toJson(QJsonDocument::Compact);
        // Comparing the bytes shows that the value is written as a bare JSON number, without
        // quotes, exponent or added digits.
        QCOMPARE(json, QByteArray("[" + text.toUtf8() + "]"));
        // Reading the written text back must give the same value, so saving and loading do not
        // change an amount.
        QCOMPARE(Decimal::fromJson(QJsonDocument::fromJson(json).array().at(0)), d);
    }

    void toString_data()
    {
        QTest::addColumn<Millis>("millis");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zero") << Millis(0) << "0";
        QTest::newRow("whole") << Millis(1234000) << "1234";
        QTest::newRow("trailing zeros dropped") << Millis(1234500) << "1234.5";
        // 5 thousandths need the zeros after the mark: without them 0.005 would turn into 0.5.
        QTest::newRow("leading decimal zeros kept") << Millis(5) << "0.005";
        QTest::newRow("negative fraction") << Millis(-125) << "-0.125";
        // The positive counterpart of this count does not fit in 64 bits, so formatting must not
        // simply negate the value and print the digits.
        QTest::newRow("smallest") << std::numeric_limits<Millis>::min() << "-9223372036854775.808";
    }
    void toString()
    {
        QFETCH(Millis, millis);
        QFETCH(QString, expected);
        QCOMPARE(Decimal::fromMillis(millis).toString(), expected);
    }

    void sumAndCompare()
    {
        const QList<Decimal> lines{dec("0.1"), dec("0.2"), dec("1250000"), dec("-50.05")};
        // 0.1 + 0.2 + 1250000 - 50.05 = 1249950.25, exact because whole thousandths are added.
        QCOMPARE(Decimal::sum(lines), dec("1249950.25"));
        struct Line {
            Decimal amount;
        };
        const QList<Line> records{{dec("10.5")}, {dec("0.5")}};
        // This form takes a function that picks the amount out of each record: 10.5 + 0.5 = 11.
        QCOMPARE(Decimal::sum(records, [](const Line& l) { return l.amount; }), dec("11"));
        // Holds here because 300 = 100 + 200 thousandths; the same comparison with doubles is
        // false.
        QVERIFY(dec("0.3") == dec("0.1") + dec("0.2"));
        QVERIFY(dec("-1") < dec("0"));
        QVERIFY(dec("1000") > dec("999.999"));
        QCOMPARE(dec("5") - dec("7.25"), dec("-2.25"));
        QCOMPARE(-dec("3"), dec("-3"));
        QCOMPARE(dec("-3").abs(), dec("3"));
        // A default Decimal starts at zero, which makes it usable as a running total: 0 + 2 - 0.5
        // = 1.5.
        Decimal total;
        total += dec("2");
        total -= dec("0.5");
        QCOMPARE(total, dec("1.5"));
    }

    void multiply_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("factor");
        QTest::addColumn<Rounding>("rounding");
        QTest::addColumn<QString>("expected");
        QTest::newRow("exact") << "12500" << "3" << Rounding::HalfAwayFromZero << "37500";
        QTest::newRow("quantity by unit factor") << "2.5" << "12" << Rounding::HalfAwayFromZero << "30";
        // 19999 * 0.333 is exactly 6659.667, so no rounding takes place.
        QTest::newRow("price by fractional quantity") << "19999" << "0.333" << Rounding::HalfAwayFromZero << "6659.667";
        // The product 0.0005 is half a thousandth. Half away from zero gives 0.001, and half even
        // in the next row gives 0.
        QTest::newRow("half away") << "0.005" << "0.1" << Rounding::HalfAwayFromZero << "0.001";
        QTest::newRow("half even") << "0.005" << "0.1" << Rounding::HalfEven << "0";
        // 1.999 * 0.999 = 1.997001, cut to 1.997. With a negative value and Floor, the next row
        // goes down to -1.998.
        QTest::newRow("toward zero") << "1.999" << "0.999" << Rounding::TowardZero << "1.997";
        QTest::newRow("negative floor") << "-1.999" << "0.999" << Rounding::Floor << "-1.998";
        // The product of the two raw counts is about 1e21 and does not fit in 64 bits, although
        // the result does after division by 1000.
        QTest::newRow("large values use wide arithmetic") << "999999999999.999" << "1000" << Rounding::HalfAwayFromZero << "999999999999999";
    }
    void multiply()
    {
        QFETCH(QString, value);
        QFETCH(QString, factor);
        QFETCH(Rounding, rounding);
        QFETCH(QString, expected);
        QCOMPARE(dec(value).multipliedBy(dec(factor), rounding).toString(), expected);
    }

    // Each operation text has four parts split by single blanks: the name, the value, the second
    // number and the rounding word. For "round" the second number is the count of decimals to
    // keep.
    void percentDivideAndRound_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("expected");
        QTest::newRow("15 percent") << "percent 200000 15 half" << "30000";
        QTest::newRow("9 percent with decimals") << "percent 12345 9 half" << "1111.05";
        // 33 percent of 0.01 is 0.0033, or 3.3 thousandths, so this mode and the next row both
        // give 3.
        QTest::newRow("percent rounded") << "percent 0.01 33 half" << "0.003";
        QTest::newRow("percent toward zero") << "percent 0.01 33 zero" << "0.003";
        QTest::newRow("divide thirds") << "divide 10 3 half" << "3.333";
        // 10 / 3 is 3333.33 thousandths. Half rounding gives 3333, away from zero gives 3334.
        QTest::newRow("divide thirds away") << "divide 10 3 away" << "3.334";
        // -3333.33 thousandths goes down to -3334 with Floor.
        QTest::newRow("divide negative floor") << "divide -10 3 floor" << "-3.334";
        QTest::newRow("round to whole half away") << "round 2.5 0 half" << "3";
        QTest::newRow("round to whole half even") << "round 2.5 0 even" << "2";
        QTest::newRow("round negative half away") << "round -2.5 0 half" << "-3";
        QTest::newRow("round negative ceiling") << "round -2.5 0 ceiling" << "-2";
        // 1.25 is 12.5 tenths, and the half goes away from zero to 13 tenths, which is 1.3.
        QTest::newRow("round to one decimal") << "round 1.25 1 half" << "1.3";
        QTest::newRow("round keeps three") << "round 1.257 3 half" << "1.257";
    }
    void percentDivideAndRound()
    {
        QFETCH(QString, operation);
        QFETCH(QString, expected);
        const QStringList p = operation.split(QLatin1Char(' '));
        const QHash<QString, Rounding> modes{{"half", Rounding::HalfAwayFromZero}, {"even", Rounding::HalfEven},
                                             {"zero", Rounding::TowardZero},       {"away", Rounding::AwayFromZero},
                                             {"floor", Rounding::Floor},          {"ceiling", Rounding::Ceiling}};
        const Decimal a = dec(p[1]);
        // The word must be one of the six keys above; value() answers another word with a default
        // Rounding and reports nothing.
        const Rounding r = modes.value(p[3]);
        Decimal result;
        // A name other than "percent" and "divide" is treated as "round", so a new operation needs
        // its own branch here.
        if (p[0] == "percent")
            result = a.percentOf(dec(p[2]), r);
        else if (p[0] == "divide")
            result = a.dividedBy(dec(p[2]), r);
        else
            result = a.rounded(p[2].toInt(), r);
        QCOMPARE(result.toString(), expected);
    }

    void failuresThrow()
    {
        const Decimal max = Decimal::fromMillis(std::numeric_limits<Millis>::max());
        QVERIFY_THROWS_EXCEPTION(std::overflow_error, max + Decimal::fromMillis(1));
        // The smallest count has no positive counterpart in 64 bits, so even a plain negation can
        // overflow.
        QVERIFY_THROWS_EXCEPTION(std::overflow_error, -Decimal::fromMillis(std::numeric_limits<Millis>::min()));
        QVERIFY_THROWS_EXCEPTION(std::overflow_error, max.multipliedBy(dec("2"), Rounding::HalfAwayFromZero));
        // fromInteger takes whole units and multiplies by 1000, so the largest 64-bit integer is
        // out of range, while fromMillis accepts it.
        QVERIFY_THROWS_EXCEPTION(std::overflow_error, Decimal::fromInteger(std::numeric_limits<Millis>::max()));
        // Decimal() is zero, so this is a division by zero; it throws another type than an
        // overflow does.
        QVERIFY_THROWS_EXCEPTION(std::domain_error, dec("1").dividedBy(Decimal(), Rounding::HalfAwayFromZero));
    }

    void wholeParts()
    {
        QCOMPARE(dec("12.9").wholePart(), 12);
        // The fraction is cut toward zero: -12.9 gives -12, where rounding down would give -13.
        QCOMPARE(dec("-12.9").wholePart(), -12);
        QVERIFY(dec("12").isWhole());
        QVERIFY(!dec("12.001").isWhole());
        // The zero before the mark counts as one digit, so 0.5 has 1. The sign is not counted in
        // the next line.
        QCOMPARE(dec("0.5").integerDigits(), 1);
        QCOMPARE(dec("-123456789012.5").integerDigits(), 12);
        QCOMPARE(Decimal::fromInteger(42).millis(), 42000);
        // This call passes an integer factor and no rounding, since whole multiples of thousandths
        // stay exact.
        QCOMPARE(dec("3").multipliedBy(4).toString(), "12");
    }

    void travelsInQVariantAndQHash()
    {
        const QVariant v = QVariant::fromValue(dec("12.5"));
        QCOMPARE(v.value<Decimal>(), dec("12.5"));
        // "1" and "1.000" are both 1000 thousandths, so they are equal, must hash alike, and leave
        // two entries.
        QSet<Decimal> set{dec("1"), dec("1.000"), dec("2")};
        QCOMPARE(set.size(), 2);
    }
};

ZORVEL_TEST_MAIN(TestDecimal)
#include "tst_decimal.moc"
