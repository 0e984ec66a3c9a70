#include "shell/update/dismiss_barrier.h"

#include <QDialog>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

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
    connect(dialog, &QDialog::finished, this, &QObject::deleteLater);
    connect(dialog, &QObject::destroyed, this, &QObject::deleteLater);
    raise();
    show();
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

bool DismissBarrier::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    else if (watched == parentWidget() && event->type() == QEvent::ChildAdded)
        raise();
    return QWidget::eventFilter(watched, event);
}
