/*
 * Builds a modal question with a badge, a title, a message and two buttons, each wired to close
 * the dialog with its own answer. It performs no sign-out itself: whoever opens it waits for the
 * result and acts on it.
 */
#include "shell/profile/logout_confirm_dialog.h"

#include "widgets/feedback/feedback.h"
#include "shell/profile/profile_texts.h"
#include "widgets/common/glyphs.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

LogoutConfirmDialog::LogoutConfirmDialog(QWidget* parent)
    : QDialog(parent), m_cancel(new QPushButton(ProfileScreenTexts::confirmCancel, this)),
      m_confirm(new QPushButton(ProfileScreenTexts::confirmLogout, this))
{
    const auto& c = Theme::colors();
    setObjectName(QStringLiteral("LogoutConfirmDialog"));
    setWindowTitle(ProfileScreenTexts::confirmTitle);
    setModal(true);
    setMinimumWidth(380);
    setMaximumWidth(460);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(28, 26, 28, 20);
    layout->setSpacing(12);

    auto* head = new QHBoxLayout;
    head->setSpacing(12);
    auto* badge = new QLabel(this);
    badge->setObjectName(QStringLiteral("logoutBadge"));
    badge->setFixedSize(44, 44);
    badge->setAlignment(Qt::AlignCenter);
    badge->setPixmap(glyphPixmap(Glyph::Logout, 22, c.error));
    head->addWidget(badge);
    auto* title = new QLabel(ProfileScreenTexts::confirmTitle, this);
    title->setObjectName(QStringLiteral("dialogTitle"));
    head->addWidget(title, 1);
    layout->addLayout(head);

    auto* message = new QLabel(ProfileScreenTexts::confirmMessage, this);
    message->setObjectName(QStringLiteral("dialogMessage"));
    message->setWordWrap(true);
    layout->addWidget(message);
    layout->addSpacing(8);

    // The leading stretch takes the spare width and pushes both buttons to the end of the row,
    // which follows the layout direction.
    auto* actions = new QHBoxLayout;
    actions->setSpacing(8);
    actions->addStretch();
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_cancel->setProperty("variant", QStringLiteral("text"));
    m_cancel->setCursor(Qt::PointingHandCursor);
    m_confirm->setObjectName(QStringLiteral("confirmButton"));
    m_confirm->setCursor(Qt::PointingHandCursor);
    actions->addWidget(m_cancel);
    actions->addWidget(m_confirm);
    layout->addLayout(actions);

    connect(m_cancel, &QPushButton::clicked, this, [this] { popWithFalse(this); });
    connect(m_confirm, &QPushButton::clicked, this, [this] { popWithTrue(this); });
    // Push buttons inside a QDialog are auto-default unless told otherwise, and Enter would then
    // press one of them. With this turned off for both, and neither made the default, Enter alone
    // does not pick an answer.
    m_cancel->setDefault(false);
    m_confirm->setAutoDefault(false);
    m_cancel->setAutoDefault(false);
}
