// A week of 200 appointments on the appointments week screen: the blocks of
// all seven days laid out (overlapping ones side by side), and the chosen
// day's timeline with the week strip painted offscreen, as choosing a day
// does. Goal: within one frame (16 ms).

#include "appointments/appointments_screen.h"
#include "appointments/day_timeline.h"
#include "appointments/timeline_layout.h"
#include "widgets/theme/theme.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

const QDate kSaturday(2026, 12, 19);
constexpr int kWeekCount = 200;

// 200 appointments over the week, 08:00 to 20:00, in every state, with
// durations of 15 to 90 minutes so that many overlap; by start time.
QList<AppointmentRecord> week()
{
    static const QStringList states{AppointmentStatus::approved, AppointmentStatus::pending,
                                    AppointmentStatus::completed, AppointmentStatus::cancelled,
                                    AppointmentStatus::noShow};
    QList<AppointmentRecord> list;
    for (int i = 0; i < kWeekCount; ++i) {
        AppointmentRecord record;
        record.id = QString::number(i);
        record.serviceTitle = QStringLiteral("اصلاح و رنگ مو %1").arg(i);
        record.customerName = QStringLiteral("مشتری شماره %1").arg(i);
        const int perDay = (kWeekCount + 6) / 7;
        const QDate day = kSaturday.addDays(i / perDay);
        const int minute = 8 * 60 + (i % perDay) * 25;
        record.startAt = QDateTime(day, QTime(minute / 60, minute % 60));
        record.endAt = record.startAt.addSecs(60 * (15 + (i * 17) % 76));
        record.status = states[i % states.size()];
        list.append(record);
    }
    return list;
}

QList<AppointmentRecord> dayOf(const QList<AppointmentRecord>& list, QDate day)
{
    QList<AppointmentRecord> picked;
    for (const AppointmentRecord& record : list)
        if (record.startAt.date() == day)
            picked.append(record);
    return picked;
}

void layoutWeek(benchmark::State& state)
{
    const QList<AppointmentRecord> all = week();
    for (auto _ : state) {
        qsizetype blocks = 0;
        for (int d = 0; d < 7; ++d) {
            const QDate day = kSaturday.addDays(d);
            const QList<AppointmentRecord> list = dayOf(all, day);
            blocks += layoutTimelineBlocks(day, list, visibleHourRange(day, list)).size();
        }
        benchmark::DoNotOptimize(blocks);
    }
}

// One frame of choosing a day: the week's dots, the strip, the new day's
// timeline laid out and its whole content painted.
void paintWeekFrame(benchmark::State& state)
{
    const QList<AppointmentRecord> all = week();
    WeekStrip strip;
    strip.setLayoutDirection(Qt::RightToLeft);
    strip.resize(1024, 110);
    DayTimeline timeline(kSaturday, dayOf(all, kSaturday));
    timeline.setLayoutDirection(Qt::RightToLeft);
    timeline.resize(1024, 480);
    timeline.show();
    strip.show();
    QImage stripFrame(strip.size(), QImage::Format_ARGB32_Premultiplied);
    QImage dayFrame(QSize(1024, 1200), QImage::Format_ARGB32_Premultiplied);
    int d = 0;
    for (auto _ : state) {
        const QDate day = kSaturday.addDays(d);
        d = (d + 1) % 7;
        QSet<QDate> busy;
        for (const AppointmentRecord& record : all)
            busy.insert(record.startAt.date());
        strip.setState(day, kSaturday, busy);
        timeline.setAppointments(dayOf(all, day));
        QPainter stripPainter(&stripFrame);
        strip.render(&stripPainter);
        QPainter dayPainter(&dayFrame);
        timeline.canvas()->render(&dayPainter);
    }
    state.counters["appointments"] = kWeekCount;
}

// The chosen day's content alone (its whole height, not only what is in view).
void paintDay(benchmark::State& state)
{
    const QList<AppointmentRecord> all = week();
    DayTimeline timeline(kSaturday, dayOf(all, kSaturday));
    timeline.setLayoutDirection(Qt::RightToLeft);
    timeline.resize(1024, 480);
    timeline.show();
    QImage dayFrame(QSize(1024, 1200), QImage::Format_ARGB32_Premultiplied);
    int d = 0;
    for (auto _ : state) {
        timeline.setAppointments(dayOf(all, kSaturday.addDays(d)));
        d = (d + 1) % 7;
        QPainter dayPainter(&dayFrame);
        timeline.canvas()->render(&dayPainter);
    }
}

} // namespace

BENCHMARK(paintDay)->Unit(benchmark::kMillisecond);
BENCHMARK(layoutWeek)->Unit(benchmark::kMicrosecond);
BENCHMARK(paintWeekFrame)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    Theme::apply(app);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return EXIT_SUCCESS;
}
