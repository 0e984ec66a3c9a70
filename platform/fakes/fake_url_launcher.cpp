/*
 * Records link requests and answers them from scripted fields. The request is stored before the
 * wait, so a test can see a held call, change the flags and then release it.
 */
#include "platform/fakes/fake_url_launcher.h"

#include <QCoro/QCoroSignal>

QCoro::Task<void> FakeUrlLauncher::waitIfHeld()
{
    // One releaseAnswers() wakes the calls waiting at that moment; a later call waits again while
    // holdAnswers is set.
    if (holdAnswers)
        co_await qCoro(this, &FakeUrlLauncher::answersReleased);
}

QCoro::Task<bool> FakeUrlLauncher::canLaunch(QUrl url)
{
    checked.append(url);
    co_await waitIfHeld();
    if (fail)
        throw UrlLaunchError("the link opener is out of order");
    co_return url.isValid() && !url.scheme().isEmpty() && !missingHandlers.contains(url.scheme());
}

QCoro::Task<bool> FakeUrlLauncher::launch(QUrl url, Mode mode)
{
    launched.append({url, mode});
    co_await waitIfHeld();
    if (fail)
        throw UrlLaunchError("the link opener is out of order");
    // A link without a handler gives false whatever launchAnswer says.
    if (!url.isValid() || url.scheme().isEmpty() || missingHandlers.contains(url.scheme()))
        co_return false;
    co_return launchAnswer;
}
