// A stand-in application library for the host's tests. The first argument
// chooses what it does: "refuse" refuses the view, "fail" reports a failed
// start-up, "manual" waits for the test to report the first frame, anything
// else reports it at once. It keeps the arguments it received.
#include "platform/host_context.h"

#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

extern "C" __attribute__((visibility("default"))) QList<QByteArray> g_fakeAppReceived;
QList<QByteArray> g_fakeAppReceived;

extern "C" __attribute__((visibility("default"))) bool zorvel_app_main(HostContext* context)
{
    g_fakeAppReceived = context->arguments();
    const QByteArray mode = context->arguments().value(0);
    if (mode == "refuse")
        return false;
    auto* layout = new QVBoxLayout(context->view());
    layout->addWidget(new QLabel(QStringLiteral("fake"), context->view()));
    if (mode == "fail") {
        QTimer::singleShot(0, context, [context] { context->reportStartupFailure(QStringLiteral("no time zone")); });
    } else if (mode != "manual") {
        QTimer::singleShot(0, context, [context] { context->reportFirstFrame(); });
    }
    return true;
}
