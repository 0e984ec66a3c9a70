/*
 * Builds a row of one-digit fields that acts as a single code input. Each edit first decides where
 * the focus goes and then updates the remembered text and reports the code as changed. Backspace
 * in an empty box changes no text, so an event filter handles it.
 */
#include "shell/signin/code_boxes.h"

#include "shell/signin/digits_validator.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>

CodeBoxes::CodeBoxes(bool backspaceGoesBack, QWidget* parent)
    : QWidget(parent), m_backspaceGoesBack(backspaceGoesBack)
{
    setObjectName(QStringLiteral("codeBoxes"));
    // Digits of a code read left to right, so the row must not mirror in a right-to-left
    // interface.
    setLayoutDirection(Qt::LeftToRight);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addStretch(1);
    for (int i = 0; i < boxCount; ++i) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("codeBox%1").arg(i));
        box->setMaxLength(1);
        box->setValidator(new DigitsValidator(1, box));
        box->setAlignment(Qt::AlignCenter);
        box->setInputMethodHints(Qt::ImhDigitsOnly);
        box->setFixedSize(54, 60);
        box->setProperty("role", QStringLiteral("codeBox"));
        box->installEventFilter(this);
        connect(box, &QLineEdit::textEdited, this, [this, i] { onEdited(i); });
        connect(box, &QLineEdit::returnPressed, this, &CodeBoxes::submitted);
        connect(box, &QLineEdit::textChanged, this, [this, i](const QString& text) {
            // Runs for clearing by program too, so `m_texts` stays equal to the boxes whatever
            // caused the change.
            m_texts[i] = text;
            Q_EMIT codeChanged();
        });
        m_boxes << box;
        m_texts << QString();
        layout->addWidget(box);
        layout->addStretch(1);
    }
}

QString CodeBoxes::code() const
{
    QString code;
    for (const auto* box : m_boxes)
        code += box->text();
    // Empty boxes add nothing, so the result can be shorter than five and does not tell which box
    // is empty: "12" may come from boxes 0 and 3.
    return code;
}

void CodeBoxes::onEdited(int index)
{
    // textEdited comes before textChanged, so m_texts still holds the text
    // before the edit: a dropped character (a Persian digit, a letter) edits
    // the box without changing it, and nothing moves.
    const QString text = m_boxes[index]->text();
    if (text == m_texts[index])
        return;
    // The ends stay put: a digit in box 4 and an emptied box 0 leave the focus where it is.
    if (!text.isEmpty() && index < boxCount - 1)
        m_boxes[index + 1]->setFocus(Qt::OtherFocusReason);
    else if (text.isEmpty() && index > 0)
        m_boxes[index - 1]->setFocus(Qt::OtherFocusReason);
}

bool CodeBoxes::eventFilter(QObject* watched, QEvent* event)
{
    if (m_backspaceGoesBack && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Backspace) {
        const auto index = m_boxes.indexOf(static_cast<QLineEdit*>(watched));
        if (index >= 0 && m_boxes[index]->text().isEmpty()) {
            if (index > 0) {
                m_boxes[index - 1]->setFocus(Qt::OtherFocusReason);
                // `clear()` emits textChanged but not textEdited, so `onEdited` does not run and
                // the focus moves one box only: Backspace in an empty box 2 clears box 1 and stops
                // there.
                m_boxes[index - 1]->clear();
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
