/*
 * Manages keyboard focus and Tab order in a dialog through an event filter that the dialog owns.
 * Each show queues a pass that can reorder Tab and then looks for a field to focus, repeating on a
 * timer while it finds no field to type into. An unmodified Return or Enter becomes a click on the
 * focused button. The field search and the reordering both start from the same list of Tab-taking
 * descendants, so hidden or disabled controls take part in neither.
 */
#include "widgets/common/dialog_keyboard.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QList>
#include <QObject>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRect>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace {

// isVisible() is false while an ancestor is hidden, so nothing qualifies before the dialog is
// shown. A widget with a focus proxy is left out because focus given to it goes to the proxy.
bool takesTab(const QWidget* widget)
{
    return (widget->focusPolicy() & Qt::TabFocus) && widget->isVisible() && widget->isEnabled() &&
           !widget->focusProxy();
}

bool isTypedInto(const QWidget* widget)
{
    if (auto* line = qobject_cast<const QLineEdit*>(widget))
        return !line->isReadOnly();
    if (auto* text = qobject_cast<const QTextEdit*>(widget))
        return !text->isReadOnly();
    if (auto* text = qobject_cast<const QPlainTextEdit*>(widget))
        return !text->isReadOnly();
    if (auto* spin = qobject_cast<const QAbstractSpinBox*>(widget))
        return !spin->isReadOnly();
    return qobject_cast<const QComboBox*>(widget) != nullptr;
}

// The controls of `root` that take Tab, in the current Tab order.
QList<QWidget*> tabChain(QWidget* root)
{
    QList<QWidget*> chain;
    // The focus chain is a ring through the whole window, so the walk ends on coming back to
    // `root`, and widgets outside `root` are filtered out.
    for (QWidget* widget = root->nextInFocusChain(); widget && widget != root; widget = widget->nextInFocusChain()) {
        if (root->isAncestorOf(widget) && takesTab(widget) && !chain.contains(widget))
            chain.append(widget);
        if (chain.size() > 2000)
            break;
    }
    return chain;
}

class FormKeyboard : public QObject {
public:
    FormKeyboard(QDialog* dialog, bool screenOrder)
        : QObject(dialog)
        , m_dialog(dialog)
        , m_screenOrder(screenOrder)
    {
        dialog->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_dialog)
            return false;
        if (event->type() == QEvent::Show) {
            // After the dialog's own choice of focus, which lands on its first control.
            QTimer::singleShot(0, this, [this] { arrange(); });
        } else if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            // Enter on the number pad carries KeypadModifier, so that one is ignored; Return with
            // Ctrl, Shift or Alt passes on to the dialog.
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                !(key->modifiers() & ~Qt::KeypadModifier)) {
                auto* button = qobject_cast<QAbstractButton*>(m_dialog->focusWidget());
                if (button && button->isEnabled() && button->isVisible() && m_dialog->isAncestorOf(button)) {
                    button->click();
                    // Consuming the key keeps QDialog from also pressing its default button.
                    return true;
                }
            }
        }
        return false;
    }

private:
    void arrange()
    {
        if (!m_dialog || !m_dialog->isVisible())
            return;
        // Runs on each pass, before the focus checks, so controls that appeared since the last
        // pass get their place too.
        if (m_screenOrder)
            followScreenOrder(m_dialog);
        // Only on opening: a user who already moved on keeps their place.
        if (m_focused)
            return;
        QWidget* current = m_dialog->focusWidget();
        // A field that already has the keyboard keeps it. On a later pass, focus that differs from
        // `m_placed` means it has moved since, which ends the search.
        if ((current && isTypedInto(current)) || (m_placed && current != m_placed)) {
            m_focused = true;
            return;
        }
        QWidget* first = firstFormField(m_dialog);
        // firstFormField() can fall back to a plain button, hence the second test.
        if (first && isTypedInto(first)) {
            m_focused = true;
            first->setFocus(Qt::TabFocusReason);
            return;
        }
        // A form whose fields come with its data (lists still loading): look
        // again shortly, for a few seconds, while the keyboard is where the
        // dialog put it.
        m_placed = current;
        // With 40 tries at 100 ms, the first pass is followed by at most 39 more, about 3.9
        // seconds.
        if (++m_tries < kTries)
            QTimer::singleShot(kRetryMs, this, [this] { arrange(); });
    }

    static constexpr int kTries = 40;
    static constexpr int kRetryMs = 100;
    QPointer<QWidget> m_placed;
    int m_tries = 0;
    QPointer<QWidget> m_dialog;
    bool m_screenOrder;
    bool m_focused = false;
};

} // namespace

void keepFormKeyboard(QDialog* dialog, bool screenOrder)
{
    if (dialog)
        new FormKeyboard(dialog, screenOrder);
}

QWidget* firstFormField(QWidget* root)
{
    const QList<QWidget*> chain = tabChain(root);
    for (QWidget* widget : chain)
        if (isTypedInto(widget))
            return widget;
    return chain.value(0);
}

void followScreenOrder(QWidget* root)
{
    struct Placed {
        QWidget* widget;
        QRect rect;
    };
    QList<Placed> placed;
    // Mapped to `root` so that controls nested in different containers can be compared.
    for (QWidget* widget : tabChain(root))
        placed.append({widget, QRect(widget->mapTo(root, QPoint(0, 0)), widget->size())});
    if (placed.size() < 2)
        return;
    std::stable_sort(placed.begin(), placed.end(),
                     [](const Placed& a, const Placed& b) { return a.rect.top() < b.rect.top(); });
    // Rows: a control whose middle lies within the row's height joins it.
    QList<QList<Placed>> rows;
    // A row's height is that of its first control. If that one spans 10 to 39, a control with top
    // 20 and height 20 has its middle at 29 and joins; one with top 30 and height 30 has it at 44
    // and starts a new row.
    for (const Placed& item : placed) {
        if (!rows.isEmpty()) {
            const QRect& first = rows.last().constFirst().rect;
            const int middle = item.rect.center().y();
            if (middle >= first.top() && middle <= first.bottom()) {
                rows.last().append(item);
                continue;
            }
        }
        rows.append({item});
    }
    const bool rightToLeft = root->layoutDirection() == Qt::RightToLeft;
    QList<QWidget*> order;
    for (QList<Placed>& row : rows) {
        std::stable_sort(row.begin(), row.end(), [rightToLeft](const Placed& a, const Placed& b) {
            return rightToLeft ? a.rect.right() > b.rect.right() : a.rect.left() < b.rect.left();
        });
        for (const Placed& item : row)
            order.append(item.widget);
    }
    // Each call puts the second widget after the first, so the pairs must be linked from front to
    // back.
    for (qsizetype index = 1; index < order.size(); ++index)
        QWidget::setTabOrder(order.at(index - 1), order.at(index));
}
