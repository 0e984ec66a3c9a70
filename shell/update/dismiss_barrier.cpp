/*
 * Covers the window behind a dialog with a dimmed widget that takes its clicks and keys, and
 * rejects the dialog on a click or Esc. An event filter on the window keeps the cover at full size
 * and on top. The end of the dialog deletes the cover, and its destructor returns the focus.
 */
#include "shell/update/dismiss_barrier.h"

#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

// Returns null for a dialog without a parent, as there is no window to cover. Otherwise the
// barrier belongs to the window and deletes itself, so the caller need not.
DismissBarrier* DismissBarrier::attach(QDialog* dialog)
{
    QWidget* parent = dialog->parentWidget();
    if (!parent)
        return nullptr;
    return new DismissBarrier(dialog, parent->window());
}

DismissBarrier::DismissBarrier(QDialog* dialog, QWidget* window) : QWidget(window), m_dialog(dialog)
{
    setObjectName(QStringLiteral("dismissBarrier"));
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(window->rect());
    window->installEventFilter(this);
    // The first signal covers a dialog that is closed, the second one deleted without closing. If
    // both arrive, the repeated deleteLater() still leads to a single deletion.
    connect(dialog, &QDialog::finished, this, &QObject::deleteLater);
    connect(dialog, &QObject::destroyed, this, &QObject::deleteLater);
    // The window's keys come here while the dialog is open: Esc closes it.
    setFocusPolicy(Qt::StrongFocus);
    // Read before setFocus() below, after which the barrier itself would be the answer.
    m_previousFocus = window->focusWidget();
    raise();
    show();
    setFocus(Qt::OtherFocusReason);
}

DismissBarrier::~DismissBarrier()
{
    if (m_previousFocus)
        m_previousFocus->setFocus(Qt::OtherFocusReason);
}

void DismissBarrier::keyPressEvent(QKeyEvent* event)
{
    // Accepts other keys as well, so that none travels on to the window.
    event->accept();
    if (event->key() == Qt::Key_Escape && m_dialog)
        m_dialog->reject();
}

void DismissBarrier::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 82));
}

void DismissBarrier::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (m_dialog)
        m_dialog->reject();
}

// A child added later would lie above the barrier, hence the raise. The filter only watches: the
// base class returns false, and the window still handles its events.
bool DismissBarrier::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    else if (watched == parentWidget() && event->type() == QEvent::ChildAdded)
        raise();
    return QWidget::eventFilter(watched, event);
}
