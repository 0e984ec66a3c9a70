/*
 * Checks that readTimeZoneOnce() names the system zone in TZ when the variable is unset, keeps a
 * zone that is already set, and leaves local times as they were. TZ belongs to the whole process,
 * so each test first creates a ZoneVariable that puts it back.
 */
#include "core/util/time_zone.h"

#include "tests/support/test_main.h"

#include <QTimeZone>

#include <ctime>

namespace {

// Local wall-clock times of a few instants (a summer and a winter day, the
// epoch), as the C library gives them.
QList<QString> localTimes()
{
    QList<QString> out;
    for (std::time_t instant : {std::time_t(0), std::time_t(1'656'000'000), std::time_t(1'735'000'000)}) {
        std::tm parts{};
        // localtime_r, unlike localtime, need not look at TZ again, which is why the tests call
        // tzset() after changing the variable themselves.
        localtime_r(&instant, &parts);
        char text[64];
        std::strftime(text, sizeof text, "%F %T %z", &parts);
        out << QString::fromLatin1(text);
    }
    return out;
}

// Keeps the value of TZ and whether it was set, since unset and empty both read as an empty byte
// array. Restoring in the destructor also covers a QCOMPARE that fails and returns early.
class ZoneVariable {
public:
    ZoneVariable() : m_saved(qgetenv("TZ")), m_wasSet(qEnvironmentVariableIsSet("TZ")) {}
    ~ZoneVariable()
    {
        if (m_wasSet)
            qputenv("TZ", m_saved);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray m_saved;
    bool m_wasSet;
};

} // namespace

class TimeZoneTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void withoutTzTheSystemZoneIsNamedOnce()
    {
        ZoneVariable restore;
        qunsetenv("TZ");
        tzset();
        const QList<QString> before = localTimes();
        const QByteArray systemZone = QTimeZone::systemTimeZoneId();

        readTimeZoneOnce();
        QCOMPARE(qgetenv("TZ"), QByteArray(":/etc/localtime"));
        QCOMPARE(localTimes(), before);
        QCOMPARE(QTimeZone::systemTimeZoneId(), systemZone);
        const QDateTime instant = QDateTime::fromSecsSinceEpoch(1'735'000'000, Qt::UTC);
        QCOMPARE(instant.toLocalTime().offsetFromUtc(), QTimeZone::systemTimeZone().offsetFromUtc(instant));

        readTimeZoneOnce();   // a second call changes nothing
        QCOMPARE(qgetenv("TZ"), QByteArray(":/etc/localtime"));
    }

    void aZoneThatIsSetStays()
    {
        ZoneVariable restore;
        // 1735000000 is 00:26:40 UTC on 2024-12-24, so 03:56:40 in Tehran.
        qputenv("TZ", "Asia/Tehran");
        tzset();
        readTimeZoneOnce();
        QCOMPARE(qgetenv("TZ"), QByteArray("Asia/Tehran"));
        // Tehran is UTC+03:30 all year since 2022.
        QCOMPARE(localTimes().last(), QStringLiteral("2024-12-24 03:56:40 +0330"));
    }
};

ZORVEL_TEST_MAIN(TimeZoneTest)
#include "tst_time_zone.moc"
