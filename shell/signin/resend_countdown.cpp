/*
 * Turns ticks into the resend wait: restart() resets the count and starts the source, onTick()
 * counts down and finally stops it, and changed() follows each step.
 */
#include "shell/signin/resend_countdown.h"

TimerTickSource::TimerTickSource(int intervalMs, QObject* parent) : TickSource(parent)
{
    m_timer.setInterval(intervalMs);
    connect(&m_timer, &QTimer::timeout, this, &TickSource::tick);
}

ResendCountdown::ResendCountdown(std::unique_ptr<TickSource> ticks, QObject* parent)
    : QObject(parent), m_ticks(ticks ? ticks.release() : new TimerTickSource)
{
    m_ticks->setParent(this);
    connect(m_ticks, &TickSource::tick, this, &ResendCountdown::onTick);
}

void ResendCountdown::restart()
{
    m_remaining = startSeconds;
    m_canResend = false;
    m_ticks->start();
    Q_EMIT changed();
}

void ResendCountdown::onTick()
{
    // Reaching 0 does not yet allow the resend; the next tick does, so 120 takes 121 ticks.
    if (m_remaining != 0) {
        --m_remaining;
    } else {
        m_canResend = true;
        m_ticks->stop();
    }
    Q_EMIT changed();
}
