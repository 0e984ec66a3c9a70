// The application library's entry point, called by the host with its view.
//
// The first frame needs no network stack, SVG, keyring or coroutine library,
// and loading them (with the features and the shell, about 13 MB of code and
// thirteen thousand relocations) costs more than the frame itself. So this
// library links Qt Widgets only: it fills the view with the splash screen's
// page background, tells the host the first frame is there and, once the window
// has painted it, loads the application body beside it and starts it in the
// same view. The splash screen's logo and texts fade in from nothing, so the
// plain page is what the splash looks like at its start anyway.
#include "app/app_start.h"
#include "platform/host_context.h"
#include "widgets/theme/theme.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QLibrary>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#ifndef _WIN32
#include <dlfcn.h>
#endif

namespace {

// The plain page of the first frame. It goes as soon as the application puts
// its own page into the view.
class FirstFramePage : public QWidget {
public:
    FirstFramePage(QWidget* view, std::function<void()> painted)
        : QWidget(view), m_view(view), m_painted(std::move(painted))
    {
        setObjectName(QStringLiteral("firstFramePage"));
        view->installEventFilter(this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // The splash screen's background: white at the top to the light
        // primary tone at the bottom, painted a row at a time (an opaque
        // row is a plain fill; a gradient brush over the whole page would
        // start Qt's painting threads for the first frame).
        const QColor top(Qt::white);
        const QColor bottom = Theme::Colors{}.primaryContainer.lighter(112);
        QPainter painter(this);
        const int rows = std::max(1, height() - 1);
        for (int y = 0; y < height(); ++y) {
            const double t = double(y) / rows;
            const auto mix = [t](int a, int b) { return int(std::lround(a + (b - a) * t)); };
            painter.fillRect(QRect(0, y, width(), 1), QColor(mix(top.red(), bottom.red()),
                                                             mix(top.green(), bottom.green()),
                                                             mix(top.blue(), bottom.blue())));
        }
        if (m_painted)
            QTimer::singleShot(0, this, std::exchange(m_painted, {}));
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_view && event->type() == QEvent::ChildAdded) {
            QObject* child = static_cast<QChildEvent*>(event)->child();
            if (child != this && child->isWidgetType()) {
                m_view->removeEventFilter(this);
                hide();
                deleteLater();
            }
        }
        return false;
    }

private:
    QWidget* m_view;
    std::function<void()> m_painted;
};

// data/app_body.so beside this library.
QString bodyPath()
{
    QString folder = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data"));
#ifndef _WIN32
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&bodyPath), &info) && info.dli_fname)
        folder = QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
#endif
    return QDir(folder).filePath(QString::fromLatin1(kAppBodyLibrary));
}

void startBody(const QPointer<HostContext>& host)
{
    if (!host || !host->view())
        return;
    static QLibrary body;   // stays loaded until exit
    body.setFileName(bodyPath());
    body.setLoadHints(QLibrary::PreventUnloadHint);
    auto start = reinterpret_cast<ZorvelAppStart>(body.resolve(kAppStartSymbol));
    if (!start) {
        host->reportStartupFailure(body.errorString());
        return;
    }
    if (!start(host))
        host->reportStartupFailure(QStringLiteral("the application refused the view"));
}

} // namespace

extern "C" __attribute__((visibility("default"))) bool zorvel_app_main(HostContext* context)
{
    if (!context || !context->view())
        return false;
    QWidget* view = context->view();
    if (!view->layout()) {
        auto* layout = new QVBoxLayout(view);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    const QPointer<HostContext> host(context);
    auto* page = new FirstFramePage(view, [host] { startBody(host); });
    view->layout()->addWidget(page);
    // The host shows the window now, which lays the page out and paints it.
    QTimer::singleShot(0, page, [host] {
        if (host)
            host->reportFirstFrame();
    });
    return true;
}
