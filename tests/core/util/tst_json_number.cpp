/*
 * Checks how numbers read from JSON become C++ integers and texts, above all at the limits of int,
 * of double's exact range and of qint64. The table runs one JSON text through four conversions
 * side by side, which shows where they part: wholeNumber and intNumber refuse what does not fit,
 * while boundedInt moves it to the nearest bound. A second test covers other JSON types, NaN and
 * infinity.
 */
#include "core/util/json_number.h"

#include "tests/support/test_main.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <climits>
#include <limits>

namespace {
// The single value of a one-element JSON array, as the parser reads it.
QJsonValue parsed(const char* number)
{
    // A number that does not parse leaves an empty array, whose at(0) is undefined; the isDouble
    // check in conversions catches that.
    return QJsonDocument::fromJson(QByteArray("[") + number + "]").array().at(0);
}
const QString kNone = QStringLiteral("-");
} // namespace

class JsonNumberTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Every conversion of one JSON text: wholeNumber, intNumber, boundedInt to
    // 0..INT_MAX (fallback 1) and text. "-" stands for none.
    void conversions_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("whole");
        QTest::addColumn<QString>("asInt");
        QTest::addColumn<int>("bounded");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << QByteArray("0") << "0" << "0" << 0 << "0";
        QTest::newRow("small") << QByteArray("42") << "42" << "42" << 42 << "42";
        QTest::newRow("negative") << QByteArray("-7") << "-7" << "-7" << 0 << "-7";
        QTest::newRow("whole written as a fraction") << QByteArray("3.0") << "3" << "3" << 3 << "3";
        // Fractions are where the conversions differ: there is no whole value, but boundedInt
        // drops the fraction, 2.5 giving 2.
        QTest::newRow("fraction") << QByteArray("2.5") << kNone << kNone << 2 << "2.5";
        QTest::newRow("negative fraction") << QByteArray("-0.5") << kNone << kNone << 0 << "-0.5";
        QTest::newRow("INT_MAX") << QByteArray("2147483647") << "2147483647" << "2147483647" << INT_MAX
                                 << "2147483647";
        QTest::newRow("2^31") << QByteArray("2147483648") << "2147483648" << kNone << INT_MAX << "2147483648";
        QTest::newRow("INT_MIN") << QByteArray("-2147483648") << "-2147483648" << "-2147483648" << 0
                                 << "-2147483648";
        QTest::newRow("below INT_MIN") << QByteArray("-2147483649") << "-2147483649" << kNone << 0 << "-2147483649";
        QTest::newRow("2^53") << QByteArray("9007199254740992") << "9007199254740992" << kNone << INT_MAX
                              << "9007199254740992";
        // Doubles above 2^53 no longer hold every integer, so a value there may be a rounded
        // neighbour; wholeNumber refuses it even though this one is exact.
        QTest::newRow("beyond 2^53") << QByteArray("9007199254740994") << kNone << kNone << INT_MAX
                                     << "9007199254740994";
        // text writes the shortest digits that lead back to the same double and fills up with
        // zeros, hence the ending 6000 and not 5808.
        QTest::newRow("2^63") << QByteArray("9223372036854775808") << kNone << kNone << INT_MAX
                              << "9223372036854776000";
        QTest::newRow("1e300") << QByteArray("1e300") << kNone << kNone << INT_MAX << "1e+300";
        QTest::newRow("-1e300") << QByteArray("-1e300") << kNone << kNone << 0 << "-1e+300";
    }
    void conversions()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, whole);
        QFETCH(QString, asInt);
        QFETCH(int, bounded);
        QFETCH(QString, text);
        const QJsonValue value = parsed(json.constData());
        QVERIFY(value.isDouble());
        const std::optional<qint64> w = JsonNumber::wholeNumber(value);
        QCOMPARE(w ? QString::number(*w) : kNone, whole);
        const std::optional<int> i = JsonNumber::intNumber(value);
        QCOMPARE(i ? QString::number(*i) : kNone, asInt);
        // No row expects the fallback 1, so a number wrongly treated as not a number would show.
        QCOMPARE(JsonNumber::boundedInt(value, 0, INT_MAX, 1), bounded);
        QCOMPARE(JsonNumber::text(value.toDouble()), text);
    }

    // Values that are not JSON numbers, and doubles JSON cannot even carry.
    void notNumbers()
    {
        for (const QJsonValue& value : {QJsonValue(), QJsonValue(QStringLiteral("12")), QJsonValue(true),
                                        QJsonValue(QJsonArray{1}), QJsonValue(QJsonValue::Undefined)}) {
            QVERIFY(!JsonNumber::wholeNumber(value));
            QVERIFY(!JsonNumber::intNumber(value));
            QCOMPARE(JsonNumber::boundedInt(value, 1, 10, 5), 5);
        }
        constexpr double nan = std::numeric_limits<double>::quiet_NaN();
        constexpr double inf = std::numeric_limits<double>::infinity();
        QVERIFY(!JsonNumber::wholeNumber(nan));
        QVERIFY(!JsonNumber::wholeNumber(inf));
        // NaN has no nearest bound and takes the fallback; the infinities go to the bound on their
        // side.
        QCOMPARE(JsonNumber::boundedInt(nan, 1, 10, 5), 5);
        QCOMPARE(JsonNumber::boundedInt(inf, 1, 10, 5), 10);
        QCOMPARE(JsonNumber::boundedInt(-inf, 1, 10, 5), 1);
        // Converting a double outside int's range to int is undefined, so the bounds must be
        // applied before the conversion, even when they are int's own limits.
        QCOMPARE(JsonNumber::boundedInt(-inf, INT_MIN, INT_MAX, 5), INT_MIN);
    }
};

ZORVEL_TEST_MAIN(JsonNumberTest)
#include "tst_json_number.moc"
