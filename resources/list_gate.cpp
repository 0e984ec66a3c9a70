/*
 * Switches a list page between a progress ring, a message and the list itself, all pages of one
 * stacked layout. The first two pages are built in the constructor, the list only when showContent
 * is first called. Each switch ends in setShown, which signals a change of state, and the keyboard
 * focus is noted before the list is hidden and handed back when it returns.
 */
#include "resources/list_gate.h"

#include "resources/resource_operations_core.h"

#include "widgets/common/progress_ring.h"
#include "widgets/theme/theme.h"

#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {
const QString retryText = QStringLiteral("تلاش مجدد");
}

ListGate::ListGate(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("moneyListGate"));
    // A QWidget subclass paints a style sheet background only with this attribute set.
    setAttribute(Qt::WA_StyledBackground);
    Theme::setLook(this, QStringLiteral("page"));
    m_stack = new QStackedLayout(this);

    m_progress = centredProgressRing(this);
    m_stack->addWidget(m_progress);

    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("moneyGateMessage"));
    m_message->setTextFormat(Qt::PlainText);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_message->setMargin(24);
    Theme::setLook(m_message, QStringLiteral("notice"));
    auto* messagePage = new QWidget(this);
    auto* messageLayout = new QVBoxLayout(messagePage);
    messageLayout->addStretch(1);
    messageLayout->addWidget(m_message);
    m_retry = new QPushButton(retryText, messagePage);
    m_retry->setAccessibleName(retryText);
    m_retry->hide();
    // The action is looked up at the click, so the button runs the one from the latest showMessage
    // call.
    connect(m_retry, &QPushButton::clicked, this, [this] {
        if (m_retryAction)
            m_retryAction();
    });
    messageLayout->addWidget(m_retry, 0, Qt::AlignHCenter);
    messageLayout->addStretch(1);
    m_stack->addWidget(messagePage);
}

void ListGate::showProgress()
{
    rememberFocus();
    m_stack->setCurrentWidget(m_progress);
    setShown(Shown::progress);
}

void ListGate::showMessage(const QString& text, std::function<void()> retry)
{
    m_message->setText(text);
    m_retryAction = std::move(retry);
    m_retry->setVisible(bool(m_retryAction));
    // Must run before the page switch, because it tests whether the list is still the current
    // page.
    rememberFocus();
    m_stack->setCurrentWidget(m_message->parentWidget());
    setShown(Shown::message);
}

void ListGate::showContent(const std::function<QWidget*(QWidget* parent)>& make)
{
    // Later calls ignore `make` and show the same widget again, so the list survives a reload.
    if (!m_content) {
        m_content = make(this);
        m_stack->addWidget(m_content);
    }
    m_stack->setCurrentWidget(m_content);
    setShown(Shown::content);
    // The keyboard was on the list when it gave way (a reload after a save):
    // it goes back to it.
    if (m_listHadFocus) {
        m_listHadFocus = false;
        focusResourceList(m_content);
    }
}

void ListGate::rememberFocus()
{
    const QWidget* focus = window()->focusWidget();
    // The flag is only raised here, never cleared: going from the list to progress and then to a
    // message keeps the note until showContent uses it.
    if (m_content && m_stack->currentWidget() == m_content && focus && m_content->isAncestorOf(focus))
        m_listHadFocus = true;
}

void ListGate::setShown(Shown shown)
{
    // A new message in place of another emits nothing, although the text has changed.
    if (m_shown == shown)
        return;
    m_shown = shown;
    Q_EMIT shownChanged();
}
