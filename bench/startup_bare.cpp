// The reference for the start-up benchmark: a bare Qt Widgets window of the
// program's size with the program's fonts (Vazirmatn, 10 pt) and a line of
// Persian text. It prints "first frame" once its window has been painted and
// ends (with --stay it stays open, for bench/workspace-memory).
#include <QApplication>
#include <QScreen>
#include <QFontDatabase>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>

namespace {

class BareWindow : public QWidget {
public:
    BareWindow()
    {
        auto* layout = new QVBoxLayout(this);
        auto* label = new QLabel(QStringLiteral("مدیریت کسب‌وکار"), this);
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QWidget::paintEvent(event);
        if (m_painted)
            return;
        m_painted = true;
        // After this paint has been delivered, as the program reports its frame.
        QTimer::singleShot(0, [] {
            std::puts("first frame");
            std::fflush(stdout);
            if (!QCoreApplication::arguments().contains(QStringLiteral("--stay")))
                QCoreApplication::exit(0);
        });
    }

private:
    bool m_painted = false;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    for (const char* file : {":/fonts/Vazirmatn-Regular.ttf", ":/fonts/Vazirmatn-Medium.ttf",
                             ":/fonts/Vazirmatn-Bold.ttf"})
        QFontDatabase::addApplicationFont(QString::fromLatin1(file));
    QFont font(QStringLiteral("Vazirmatn"));
    font.setPointSizeF(10);
    QApplication::setFont(font);
    QApplication::setLayoutDirection(Qt::RightToLeft);

    BareWindow window;
    window.setWindowTitle(QStringLiteral("zorvel"));
    // The same size as the program's first window (bounded by the screen).
    QSize size(1280, 720);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() - QSize(20, 20));
    window.resize(size);
    window.show();
    return app.exec();
}
