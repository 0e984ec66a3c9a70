/*
 * Stacks a caption, a line edit and an initially hidden message label in one widget. The message
 * label doubles as the error state: setError() writes it and error() reads it back, with no
 * separate flag.
 */
#include "shell/profile/profile_field.h"

#include "widgets/theme/theme.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

ProfileField::ProfileField(QWidget* parent)
    : QWidget(parent), m_caption(new QLabel(this)), m_edit(new QLineEdit(this)), m_error(new QLabel(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);

    m_caption->setObjectName(QStringLiteral("fieldCaption"));
    layout->addWidget(m_caption);

    m_edit->setObjectName(QStringLiteral("fieldInput"));
    m_edit->setMinimumHeight(46);
    m_edit->setClearButtonEnabled(true);
    layout->addWidget(m_edit);

    m_error->setObjectName(QStringLiteral("fieldError"));
    m_error->setProperty("role", QStringLiteral("error"));
    m_error->setWordWrap(true);
    m_error->hide();
    layout->addWidget(m_error);
}

QString ProfileField::text() const
{
    return m_edit->text();
}

void ProfileField::setText(const QString& text)
{
    m_edit->setText(text);
}

void ProfileField::setCaption(const QString& caption)
{
    m_caption->setText(caption);
    // The caption is a separate label, so its text is also given to the edit for screen readers.
    m_edit->setAccessibleName(caption);
}

void ProfileField::setError(const std::optional<QString>& message)
{
    // Text, visibility and the edit's "error" style property change together, so passing nullopt
    // undoes all three.
    m_error->setText(message.value_or(QString()));
    m_error->setVisible(message.has_value());
    Theme::setStyleProperty(m_edit, "error", message.has_value());
}

std::optional<QString> ProfileField::error() const
{
    // isHidden() reports the label's own hidden flag, so the answer is right even while the
    // surrounding page is not on screen, where isVisible() would be false.
    return m_error->isHidden() ? std::nullopt : std::optional<QString>(m_error->text());
}
