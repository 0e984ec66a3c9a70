/*
 * Tests the state layer in three parts: the container that creates, caches, overrides and
 * invalidates provider objects, the notifier and async value types that hold state, and
 * SingleFlight, which joins simultaneous calls into one asynchronous run. The container tests
 * compare object identity, and the SingleFlight tests count how often a factory was started. Small
 * fixtures supply the objects, and after() supplies a delayed result or failure.
 */
#include "core/async/single_flight.h"
#include "core/state/app_container.h"
#include "core/state/async_value.h"
#include "core/state/notifier.h"
#include "tests/support/test_app.h"
#include "tests/support/test_async.h"
#include "tests/support/test_main.h"

#include <QCoroTimer>
#include <QSignalSpy>

#include <stdexcept>

namespace {

struct Counter : QObject {
    // Static, so it lives on between tests; a test that checks it must set it to zero first.
    static inline int created = 0;
    Counter() { ++created; }
};
inline const Provider<Counter> counterProvider{[](AppContainer&) { return makeShared<Counter>(); }};

struct Square {
    int value;
};
inline const ProviderFamily<Square, int> squareProvider{
    [](AppContainer&, const int& n) { return std::make_shared<Square>(Square{n * n}); }};

// Brings setState into the public part so that tests can call it directly.
class IntNotifier : public StateNotifier<int> {
public:
    using StateNotifier::StateNotifier;
    using StateNotifier::setState;
};

// The arguments are taken by value and live in the coroutine, so they outlast the caller's
// statement. An exception thrown after the delay surfaces where the task is awaited, not where
// after() is called.
QCoro::Task<int> after(int ms, int value, bool fail = false)
{
    QTimer timer;
    timer.start(ms);
    co_await timer;
    if (fail)
        throw std::runtime_error("boom");
    co_return value;
}

using TestAsync::await;

} // namespace

class StateTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void providerReadTwiceIsOneInstance()
    {
        TestApp app;
        Counter::created = 0;
        Counter* first = &app.container->read(counterProvider);
        Counter* second = &AppContainer::instance().read(counterProvider);
        QCOMPARE(first, second);
        QCOMPARE(Counter::created, 1);
    }

    void invalidatedProviderIsCreatedAnew()
    {
        TestApp app;
        // Holding the old pointer keeps the old object alive, so the new one cannot land at the
        // same address and pass for it by chance.
        auto first = app.container->get(counterProvider);
        const void* told = nullptr;
        connect(app.container.get(), &AppContainer::invalidated, this, [&](const void* p) { told = p; });
        app.container->invalidate(counterProvider);
        QCOMPARE(told, static_cast<const void*>(&counterProvider));
        QVERIFY(app.container->get(counterProvider) != first);
    }

    void overrideReplacesTheFactory()
    {
        TestApp app;
        auto fixed = makeShared<Counter>();
        // The factory returns the captured object, so identity shows that the original factory was
        // bypassed.
        app.container->overrideProvider(counterProvider, [fixed](AppContainer&) { return fixed; });
        QCOMPARE(app.container->get(counterProvider), fixed);
    }

    void familyMembersAreKeyedByValue()
    {
        TestApp app;
        auto three = app.container->get(squareProvider, 3);
        QCOMPARE(three->value, 9);
        QCOMPARE(app.container->get(squareProvider, 3), three);
        QVERIFY(app.container->get(squareProvider, 4) != three);
        // Invalidation names one member by its key. `three` still holds the old object for the
        // comparison below.
        app.container->invalidate(squareProvider, 3);
        QVERIFY(app.container->get(squareProvider, 3) != three);
    }

    void notifierTellsOnlyRealChanges()
    {
        IntNotifier notifier(1);
        QSignalSpy spy(&notifier, &Notifier::changed);
        // Setting an equal value must stay silent: 1 to 1 gives no signal, 1 to 2 gives one.
        notifier.setState(1);
        QCOMPARE(spy.count(), 0);
        notifier.setState(2);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(notifier.state(), 2);
    }

    void asyncValueKeepsThePreviousValue()
    {
        const auto loading = AsyncValue<int>::loading(7);
        QVERIFY(loading.isLoading());
        QCOMPARE(*loading.value(), 7);
        // The last argument is the earlier value, 7, which stays readable next to the error.
        const auto failed = AsyncValue<int>::error(QStringLiteral("خطا"), nullptr, 7);
        QVERIFY(failed.hasError());
        QCOMPARE(*failed.value(), 7);
        QCOMPARE(failed.errorMessage(), QStringLiteral("خطا"));
    }

    void singleFlightSharesOneRun()
    {
        SingleFlight<int> flight;
        int started = 0;
        auto factory = [&] {
            ++started;
            return after(30, 42);
        };
        // No event loop turns between these three calls, so the 30 ms timer cannot fire and the
        // second and third call must join the first run.
        auto a = flight.run(factory);
        auto b = flight.run(factory);
        auto c = flight.run(factory);
        QCOMPARE(started, 1);
        QVERIFY(flight.isRunning());
        QCOMPARE(await(a.task()), 42);
        QCOMPARE(await(b.task()), 42);
        QCOMPARE(await(c.task()), 42);
        QVERIFY(!flight.isRunning());
        // Ended runs are forgotten: the next call starts a new one.
        QCOMPARE(await(flight.run(factory).task()), 42);
        QCOMPARE(started, 2);
    }

    void failedRunIsForgottenKeptSuccessIsNot()
    {
        // With true a successful result is kept for later calls; the flight in the test above,
        // built without it, starts anew after each run.
        SingleFlight<int> flight(true);
        int started = 0;
        bool fail = true;
        // `fail` is captured by reference and passed on when a run starts, so changing it later
        // affects the next run, not the current one.
        auto factory = [&] {
            ++started;
            return after(10, 5, fail);
        };
        auto first = flight.run(factory);
        auto second = flight.run(factory);
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, await(first.task()));
        // Both callers joined the same run, so both get its exception although the factory started
        // once.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, await(second.task()));
        QCOMPARE(started, 1);
        fail = false;
        QCOMPARE(await(flight.run(factory).task()), 5);
        // Answered from the kept result 5. The failed run and the first success make two starts,
        // and this call adds none.
        QCOMPARE(await(flight.run(factory).task()), 5);
        QCOMPARE(started, 2);
    }
};

ZORVEL_TEST_MAIN(StateTest)
#include "tst_state.moc"
