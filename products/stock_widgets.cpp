/*
 * Builds captioned form fields and the line edits and busy buttons used beside them. A
 * CaptionedField stacks caption, input, helper and error in one column, and setHelper() and
 * setError() cooperate so that at most one of the two lower lines shows. The texts live in the
 * labels themselves, so a helper set during an error is kept and appears once the error is
 * cleared.
 */
#include "products/stock_widgets.h"

#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

CaptionedField::CaptionedField(const QString& caption, QWidget* input, const QString& helper, QWidget* parent)
    : QWidget(parent)
    , m_caption(new QLabel(caption, this))
    , m_input(input)
    , m_helper(new QLabel(helper, this))
    , m_error(new QLabel(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    m_caption->setTextFormat(Qt::PlainText);
    Theme::setLook(m_caption, QStringLiteral("caption"));
    layout->addWidget(m_caption);
    // The field becomes the input's parent and deletes it with itself. The input is used without a
    // check, so it must not be null.
    input->setParent(this);
    input->setAccessibleName(caption);
    m_caption->setBuddy(input);
    layout->addWidget(input);
    for (QLabel* line : {m_helper, m_error}) {
        line->setTextFormat(Qt::PlainText);
        line->setWordWrap(true);
        layout->addWidget(line);
    }
    Theme::setLook(m_helper, QStringLiteral("note"));
    Theme::setLook(m_error, QStringLiteral("errorNote"));
    m_helper->setVisible(!helper.isEmpty());
    m_error->hide();
}

void CaptionedField::setCaption(const QString& caption)
{
    m_caption->setText(caption);
    m_input->setAccessibleName(caption);
}

void CaptionedField::setHelper(const QString& helper)
{
    m_helper->setText(helper);
    m_input->setAccessibleDescription(helper);
    // isHidden() reads the label's own flag. isVisible() would also be false while the window is
    // not yet shown, and the helper would then appear together with an error.
    m_helper->setVisible(!helper.isEmpty() && m_error->isHidden());
}

void CaptionedField::setError(const QString& error)
{
    m_error->setText(error);
    m_error->setVisible(!error.isEmpty());
    m_helper->setVisible(error.isEmpty() && !m_helper->text().isEmpty());
    Theme::setStyleProperty(m_input, "error", !error.isEmpty());
}

QString CaptionedField::error() const
{
    return m_error->text();
}

QLineEdit* makeLineEdit(const QString& accessibleName, const QString& placeholder, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setAccessibleName(accessibleName);
    edit->setPlaceholderText(placeholder);
    edit->setClearButtonEnabled(false);
    return edit;
}

BusyButton* makeBusyButton(const QString& text, QWidget* parent)
{
    auto* button = new BusyButton(parent);
    button->setLabel(text);
    button->setAccessibleName(text);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

void setButtonBusy(BusyButton* button, bool busy)
{
    button->setBusy(busy);
    button->setEnabled(!busy);
}

