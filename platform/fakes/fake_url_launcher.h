#pragma once

#include "platform/url_launcher.h"

#include <QList>
#include <QSet>

// A link opener that records what it was asked. Schemes in `missingHandlers`
// have no application; `fail` makes every call throw; with `holdAnswers` each
// call waits until `releaseAnswers()`.
class FakeUrlLauncher : public UrlLauncher {
    Q_OBJECT
public:
    using UrlLauncher::UrlLauncher;

    QCoro::Task<bool> canLaunch(QUrl url) override;
    QCoro::Task<bool> launch(QUrl url, Mode mode) override;

    void releaseAnswers() { Q_EMIT answersReleased(); }

    struct Launch {
        QUrl url;
        Mode mode;
    };
    QList<QUrl> checked;        // canLaunch calls
    QList<Launch> launched;     // launch calls
    QSet<QString> missingHandlers;
    bool launchAnswer = true;   // what launch reports for a scheme with a handler
    bool fail = false;
    bool holdAnswers = false;

Q_SIGNALS:
    void answersReleased();

private:
    QCoro::Task<void> waitIfHeld();
};
