/*
 * Shows messages one at a time at the bottom of a window. show() puts a message in the queue and
 * starts it only if none is current. The timer and the action button both end a message through
 * expireCurrent(), which brings up the next in line. m_current is set exactly while a message is
 * up, and the other methods go by it.
 */
#include "widgets/feedback/snack_host.h"

#include "widgets/common/bidi_text.h"
#include "widgets/common/card_shadow.h"

#include "widgets/theme/theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {
// The fallback for widgets whose window has no host. It clears itself when that host is destroyed,
// and the next host to be built then takes the role.
QPointer<SnackHost> g_main;
constexpr int snackRadius = 10;
}

SnackHost::SnackHost(QWidget* window)
    : QFrame(window), m_window(window), m_label(new QLabel(this)), m_action(new QPushButton(this))
{
    setObjectName(QStringLiteral("snackHost"));
    setAttribute(Qt::WA_StyledBackground);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(18, 10, 10, 10);
    layout->setSpacing(12);
    m_label->setWordWrap(false);
    m_label->setTextFormat(Qt::PlainText);   // a server's message is never markup
    m_label->setObjectName(QStringLiteral("snackText"));
    m_action->setObjectName(QStringLiteral("snackAction"));
    m_action->setProperty("variant", QStringLiteral("text"));
    layout->addWidget(m_label, 1);
    layout->addWidget(m_action);
    connect(m_action, &QPushButton::clicked, this, &SnackHost::triggerAction);

    applyPaintedShadow(this, {QColor(0, 0, 0, 60), QPoint(0, 4), 18, snackRadius});

    m_timer.setSingleShot(true);
    m_timer.setInterval(defaultDurationMs);
    connect(&m_timer, &QTimer::timeout, this, &SnackHost::expireCurrent);

    if (window)
        window->installEventFilter(this);
    if (!g_main)
        g_main = this;
    // A child hidden explicitly stays hidden when its window is shown. Without this an empty bar
    // would appear along with the window.
    hide();
}

SnackHost::~SnackHost() = default;

SnackHost* SnackHost::of(const QWidget* widget)
{
    if (widget) {
        // A dialog is a window of its own, so one without a host falls through to the main host
        // and its message appears there.
        if (auto* own = widget->window()->findChild<SnackHost*>(QString(), Qt::FindChildrenRecursively))
            return own;
    }
    return g_main;
}

void SnackHost::show(Snack snack)
{
    m_queue.push_back(std::move(snack));
    if (!m_current)
        showNext();
}

QString SnackHost::currentText() const
{
    return m_current ? m_current->text : QString();
}

std::optional<QColor> SnackHost::currentBackground() const
{
    return m_current ? m_current->background : std::nullopt;
}

void SnackHost::expireCurrent()
{
    // The action button can end a message early, so the running timer has to be stopped here.
    // m_current is cleared before showNext(), which leaves it empty when nothing waits, and the
    // next show() then starts at once.
    m_timer.stop();
    m_current.reset();
    QFrame::hide();
    showNext();
}

void SnackHost::triggerAction()
{
    // The action is copied first because expireCurrent() clears m_current. It runs last, so a
    // message it shows joins the queue behind those already waiting.
    auto action = m_current ? m_current->action : nullptr;
    expireCurrent();
    if (action)
        action();
}

void SnackHost::showNext()
{
    if (m_queue.empty())
        return;
    m_current = std::move(m_queue.front());
    m_queue.pop_front();
    const QColor background = m_current->background.value_or(Theme::colors().onSurface);
    // Each message may bring its own background.
    setStyleSheet(QStringLiteral("#snackHost { background: %1; border-radius: %2px; }").arg(background.name()).arg(snackRadius));
    // A Persian message keeps its reading order in the English interface.
    m_label->setText(keepTextDirection(m_current->text));
    m_action->setText(m_current->actionLabel);
    m_action->setVisible(!m_current->actionLabel.isEmpty());
    // Placed after the texts are set, since the size depends on them, and before showing, so the
    // bar does not flash at its old position. raise() puts it above sibling widgets added since.
    place();
    // Named with its class because show(Snack) hides the inherited show().
    QFrame::show();
    raise();
    m_timer.start();
}

void SnackHost::place()
{
    if (!m_window)
        return;
    adjustSize();
    // Leaves 24 pixels on each side, with a floor of 200. In a 1000 pixel window a hint of 250 is
    // widened to 320 and placed at x = 340. In a 300 pixel window the limit is 252, so the bar is
    // 252 wide at x = 24.
    const int maxWidth = qMax(200, m_window->width() - 48);
    const int w = qMin(qMax(sizeHint().width(), 320), maxWidth);
    const int h = sizeHint().height();
    setGeometry((m_window->width() - w) / 2, m_window->height() - h - 24, w, h);
}

bool SnackHost::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && event->type() == QEvent::Resize && m_current)
        place();
    return QFrame::eventFilter(watched, event);
}
