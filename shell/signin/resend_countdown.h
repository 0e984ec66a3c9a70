#pragma once

#include <QObject>
#include <QTimer>

#include <memory>

// The beat of the resend countdown: one tick a second from a QTimer in the
// program; tests give their own source and tick by hand.
class TickSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;

Q_SIGNALS:
    void tick();
};

class TimerTickSource : public TickSource {
    Q_OBJECT
public:
    explicit TimerTickSource(int intervalMs = 1000, QObject* parent = nullptr);
    void start() override { m_timer.start(); }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
};

// The wait before a code may be sent again: counts from 120 down to 0, one
// step per tick, and allows the resend one tick after it showed 0.
class ResendCountdown : public QObject {
    Q_OBJECT
public:
    static constexpr int startSeconds = 120;

    // Takes ownership of `ticks` (a one-second timer when none is given).
    explicit ResendCountdown(std::unique_ptr<TickSource> ticks = {}, QObject* parent = nullptr);

    int remainingSeconds() const { return m_remaining; }
    bool canResend() const { return m_canResend; }
    bool isRunning() const { return m_ticks->isActive(); }
    TickSource* ticks() const { return m_ticks; }

    // Back to 120 seconds, resend not allowed, ticking again.
    void restart();
    void stop() { m_ticks->stop(); }

Q_SIGNALS:
    void changed();

private:
    void onTick();

    TickSource* m_ticks;
    int m_remaining = startSeconds;
    bool m_canResend = false;
};
