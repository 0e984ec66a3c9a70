/*
 * Builds the offline notice and lets it end in one way only. A change reported by the monitor or a
 * press of the button leads to finish() when the state is not offline; finish() sets m_finished,
 * drops the subscription, closes the dialog and runs the callback last. Until that flag is set,
 * closeEvent() refuses to close.
 */
#include "widgets/net/no_internet_dialog.h"

#include "core/async/detached.h"
#include "widgets/theme/theme.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A round badge with a crossed-out signal: the dialog's picture.
QPixmap offlineBadge(qreal ratio)
{
    constexpr int size = 72;
    // The pixmap grows with the screen's ratio while the drawing keeps its 72-unit coordinates: at
    // ratio 2 it holds 144 by 144 pixels and still shows as 72 by 72.
    QPixmap pixmap(QSize(size, size) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const auto& colors = Theme::colors();
    p.setPen(Qt::NoPen);
    p.setBrush(colors.primaryContainer);
    p.drawEllipse(QRectF(0, 0, size, size));

    QPen pen(colors.primary, 4, Qt::SolidLine, Qt::RoundCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const QPointF centre(size / 2.0, size * 0.64);
    for (const qreal radius : {24.0, 15.0}) {
        const QRectF arc(centre.x() - radius, centre.y() - radius, radius * 2, radius * 2);
        // Angles are in sixteenths of a degree, anticlockwise from three o'clock. Starting at 45
        // and spanning 90, each arc is centred on 90, straight up.
        p.drawArc(arc, 45 * 16, 90 * 16);
    }
    p.setBrush(colors.primary);
    p.setPen(Qt::NoPen);
    p.drawEllipse(centre, 4, 4);

    p.setPen(QPen(colors.error, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(size * 0.25, size * 0.25), QPointF(size * 0.75, size * 0.75));
    return pixmap;
}

} // namespace

NoInternetDialog::NoInternetDialog(Connectivity* monitor, std::function<void()> onRetry, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_monitor(monitor),
      m_onRetry(std::move(onRetry))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    setWindowTitle(titleText);
    setMinimumWidth(360);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(28, 28, 28, 24);
    layout->setSpacing(12);

    auto* badge = new QLabel;
    badge->setPixmap(offlineBadge(devicePixelRatioF()));
    badge->setFixedSize(72, 72);
    layout->addWidget(badge, 0, Qt::AlignHCenter);

    auto* title = new QLabel(titleText);
    title->setProperty("role", "title");
    title->setAlignment(Qt::AlignHCenter);
    layout->addWidget(title);

    auto* message = new QLabel(messageText);
    message->setProperty("role", "subtitle");
    message->setWordWrap(true);
    message->setAlignment(Qt::AlignHCenter);
    layout->addWidget(message);

    layout->addSpacing(8);
    m_retry = new QPushButton(retryText);
    m_retry->setDefault(true);
    m_retry->setMinimumWidth(160);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_retry);
    buttons->addStretch();
    layout->addLayout(buttons);

    connect(m_retry, &QPushButton::clicked, this, &NoInternetDialog::retryPressed);
}

NoInternetDialog::~NoInternetDialog()
{
    QObject::disconnect(m_subscription);
}

void NoInternetDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // One subscription while open, however often the dialog is shown again.
    if (!m_subscription && !m_finished && m_monitor)
        m_subscription = connect(m_monitor, &Connectivity::changed, this, &NoInternetDialog::onConnectivityChanged);
}

void NoInternetDialog::reject()
{
    // Only a returning connection closes this dialog.
}

void NoInternetDialog::closeEvent(QCloseEvent* event)
{
    if (!m_finished)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void NoInternetDialog::onConnectivityChanged(const Connectivity::Kinds& kinds)
{
    if (!Connectivity::isOffline(kinds))
        finish();
}

void NoInternetDialog::retryPressed()
{
    if (!m_monitor)
        return;
    const QPointer<NoInternetDialog> self(this);
    const QPointer<Connectivity> monitor(m_monitor);
    // The pointers are passed as parameters, not captured: parameters are copied into the
    // coroutine's frame, but captures would live in the temporary lambda, which is gone when the
    // check resumes.
    runDetached(
        [](QPointer<NoInternetDialog> dialog, QPointer<Connectivity> source) -> QCoro::Task<void> {
            const Connectivity::Kinds kinds = co_await source->check();
            if (dialog && !Connectivity::isOffline(kinds))
                dialog->finish();
        }(self, monitor),
        "[NoInternetDialog] retry");
}

void NoInternetDialog::finish()
{
    // A report that arrives while the dialog is hidden changes nothing, so the callback is kept
    // for a later one.
    if (m_finished || !isVisible())
        return;
    m_finished = true;
    QObject::disconnect(m_subscription);
    m_subscription = {};
    // Closing deletes the dialog (WA_DeleteOnClose), so the callback is moved into a local first
    // and no member is used after done().
    const auto onRetry = std::move(m_onRetry);
    m_onRetry = nullptr;
    done(QDialog::Accepted);
    if (onRetry)
        onRetry();
}
