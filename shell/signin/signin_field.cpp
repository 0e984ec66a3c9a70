/*
 * Builds one input row for the sign-in pages and shows its caption, hint, prefix and error. The
 * constructor lays everything out once; the setters afterwards change only texts, visibility and
 * the error mark. A prefix inside the field is a child of the line edit and belongs to no layout,
 * so the event filter places it by hand.
 */
#include "shell/signin/signin_field.h"

#include "widgets/theme/theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

SigninField::SigninField(Prefix prefix, const QString& prefixText, QWidget* parent)
    : QWidget(parent), m_caption(new QLabel(this)), m_edit(new QLineEdit), m_error(new QLabel(this)),
      m_prefixText(prefixText)
{
    // "+98" has no letter of its own to set its reading order: mark it left to right.
    const QString shownPrefix = QChar(0x200E) + prefixText;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);

    m_caption->setObjectName(QStringLiteral("fieldCaption"));
    // Hidden until setCaption() brings a text, so a field without a caption leaves no gap above
    // the row.
    m_caption->hide();
    layout->addWidget(m_caption);

    // Numbers and passwords read left to right in every interface language.
    auto* row = new QWidget(this);
    row->setObjectName(QStringLiteral("fieldRow"));
    row->setLayoutDirection(Qt::LeftToRight);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(8);
    m_edit->setParent(row);
    m_edit->setLayoutDirection(Qt::LeftToRight);
    // AlignAbsolute makes left mean the physical left side, whatever the layout direction.
    m_edit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter | Qt::AlignAbsolute);
    m_edit->setMinimumHeight(46);
    m_edit->setProperty("role", QStringLiteral("signinInput"));

    if (prefix == Prefix::box) {
        m_prefix = new QLabel(shownPrefix, row);
        m_prefix->setObjectName(QStringLiteral("prefixBox"));
        m_prefix->setAlignment(Qt::AlignCenter);
        m_prefix->setMinimumSize(64, 46);
        rowLayout->addWidget(m_prefix);
    } else if (prefix == Prefix::inline_) {
        // The prefix sits inside the field, before the typed digits.
        m_prefix = new QLabel(shownPrefix, m_edit);
        m_prefix->setObjectName(QStringLiteral("prefixText"));
        m_prefix->ensurePolished();   // its size comes from the style sheet's font
        m_prefix->adjustSize();
        // Has to follow adjustSize(), because the margin comes from the label's final width: 30 px
        // gives 34.
        m_edit->setTextMargins(m_prefix->width() + 4, 0, 0, 0);
        m_edit->installEventFilter(this);
    }
    rowLayout->addWidget(m_edit, 1);
    layout->addWidget(row);

    m_error->setObjectName(QStringLiteral("fieldError"));
    m_error->setProperty("role", QStringLiteral("error"));
    m_error->setWordWrap(true);
    m_error->hide();
    layout->addWidget(m_error);
}

void SigninField::setCaption(const QString& caption)
{
    m_caption->setText(caption);
    m_caption->setVisible(!caption.isEmpty());
}

void SigninField::setHint(const QString& hint)
{
    m_edit->setPlaceholderText(hint);
}

// A present but empty message still counts as an error and marks the field; only nullopt clears
// it.
void SigninField::setError(const std::optional<QString>& message)
{
    const bool shown = message.has_value();
    m_error->setText(message.value_or(QString()));
    m_error->setVisible(shown);
    Theme::setStyleProperty(m_edit, "error", shown);
}

std::optional<QString> SigninField::error() const
{
    // isHidden() reports the explicit hide, so an error is still returned while the page itself is
    // off screen, when isVisible() would be false.
    if (m_error->isHidden())
        return std::nullopt;
    return m_error->text();
}

// Centres the prefix by height: a 46 px field and an 18 px label give y = 14. The event is passed
// on, so the line edit still handles its own resize.
bool SigninField::eventFilter(QObject* watched, QEvent* event)
{
    // The prefix inside the field stays on the text's line.
    if (watched == m_edit && event->type() == QEvent::Resize && m_prefix)
        m_prefix->move(14, (m_edit->height() - m_prefix->height()) / 2);
    return QWidget::eventFilter(watched, event);
}
