/*
 * Builds the shell of a form dialog, while a subclass fills the body and supplies save(). A click
 * on the action starts save() detached unless the busy flag is set, and that flag changes only
 * through setBusy(), which also locks both buttons. After changing the body, a subclass calls
 * bodyChanged() so that the scrolled content gets a new minimum height.
 */
#include "widgets/common/form_dialog_frame.h"

#include "widgets/common/dialog_keyboard.h"

#include "core/async/detached.h"
#include "widgets/common/busy_button.h"
#include "widgets/common/shortcut_keys.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

FormDialogFrame::FormDialogFrame(const QString& title, const QString& actionLabel, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(title);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 20, 24, 16);
    outer->setSpacing(12);
    m_title = new QLabel(title, this);
    m_title->setObjectName(QStringLiteral("dialogTitle"));
    m_title->setTextFormat(Qt::PlainText);
    m_title->setWordWrap(true);
    outer->addWidget(m_title);

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget(scroll);
    m_content = content;
    // The fixed 460 leaves 20 of the scroll area's minimum 480 for a vertical scroll bar, so
    // nothing is cut off with the horizontal bar turned off.
    content->setFixedWidth(460);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    // The body has a host of its own, so clearBody() can empty it without touching the error line
    // below.
    auto* bodyHost = new QWidget(content);
    m_body = new QVBoxLayout(bodyHost);
    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(12);
    column->addWidget(bodyHost);
    m_error = makeErrorLine(content);
    column->addWidget(m_error);
    column->addStretch();
    scroll->setWidget(content);
    scroll->setMinimumWidth(480);
    outer->addWidget(scroll, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_cancel = new QPushButton(cancelLabel, this);
    m_cancel->setProperty("variant", QStringLiteral("text"));
    m_cancel->setAutoDefault(false);
    m_action = new BusyButton(actionLabel, BusyButton::Look::Filled, this);
    // The button the "save the open form" shortcut presses.
    m_action->setProperty(saveActionProperty, true);
    m_action->setAccessibleName(actionLabel);
    m_action->setDisabledWhileBusy(true);
    // Without auto-default, QDialog does not choose these buttons for a Return pressed in a line
    // edit; keepFormKeyboard() still lets Return press the one that has focus.
    m_action->setAutoDefault(false);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_action);
    outer->addLayout(buttons);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_action, &QPushButton::clicked, this, [this] {
        // The guard reads only `m_busy`, so it takes effect once save() has called setBusy(true).
        if (!m_busy)
            runDetached(save(), "[FormDialogFrame] save");
    });
    keepFormKeyboard(this);
    resize(530, 600);
}

QString FormDialogFrame::errorText() const
{
    return m_error->text();
}

void FormDialogFrame::setBusy(bool busy)
{
    m_busy = busy;
    m_action->setBusy(busy);
    m_cancel->setEnabled(!busy);
}

void FormDialogFrame::setError(const QString& error)
{
    setErrorLine(m_error, error);
}

void FormDialogFrame::setActionLabel(const QString& label)
{
    m_action->setLabel(label);
    m_action->setAccessibleName(label);
}

void FormDialogFrame::bodyChanged()
{
    // Queued so that changes made later in the same event are measured too; with `this` as
    // context, the call is dropped if the dialog is gone.
    QTimer::singleShot(0, this, &FormDialogFrame::fitBody);
}

void FormDialogFrame::fitBody()
{
    QLayout* layout = m_content->layout();
    layout->activate();
    const int height = layout->hasHeightForWidth() ? layout->totalHeightForWidth(m_content->width())
                                                   : layout->totalSizeHint().height();
    // A minimum rather than a fixed height: the content can still stretch to a taller viewport,
    // and scrolls in a shorter one.
    m_content->setMinimumHeight(height);
}

void FormDialogFrame::clearBody()
{
    while (QLayoutItem* item = m_body->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // Hidden at once because deleteLater() keeps the widget alive until the event loop
            // runs, which lets a widget clear the body from its own signal.
            widget->hide();
            widget->deleteLater();
        } else if (QLayout* layout = item->layout()) {
            delete layout;
        }
        delete item;
    }
}

QLabel* makeErrorLine(QWidget* parent)
{
    auto* line = new QLabel(parent);
    line->setObjectName(QStringLiteral("dialogError"));
    line->setTextFormat(Qt::PlainText);
    line->setWordWrap(true);
    Theme::setLook(line, QStringLiteral("error"));
    line->hide();
    return line;
}

void setErrorLine(QLabel* line, const QString& text)
{
    line->setText(text);
    line->setVisible(!text.isEmpty());
}
