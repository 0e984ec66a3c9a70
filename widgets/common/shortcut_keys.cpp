/*
 * Translates between stored shortcut text, Qt key sequences and live key presses, and keeps
 * QShortcut objects in step with the shortcut table. An application-wide event filter meets
 * dialogs as they are shown and hangs two bound shortcuts on each one it equips: one clicks the
 * save button, the other rejects the dialog. The save button is looked up at the moment of the
 * press, so a form may show, enable or swap its button after opening.
 */
#include "widgets/common/shortcut_keys.h"

#include "core/prefs/shortcut_table.h"
#include "core/state/app_container.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>

QKeySequence shortcutKeySequence(const QString& combination)
{
    const QKeySequence parsed = QKeySequence::fromString(combination, QKeySequence::PortableText);
    // A parsed sequence can hold several chords, but a binding is a single one: "Ctrl+K, Ctrl+S"
    // is cut to Ctrl+K. Text that names no key gives an empty sequence, which leaves a QShortcut
    // without a trigger.
    if (parsed.isEmpty() || parsed[0].key() == Qt::Key_unknown)
        return {};
    return QKeySequence(parsed[0]);
}

std::optional<QString> describeKeyCombo(int key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    // A modifier going down is reported as a key press of its own. Returning nothing lets a caller
    // wait for the key that completes the combination.
    switch (key) {
    case Qt::Key_Control:
    case Qt::Key_Shift:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
        return std::nullopt;
    default:
        break;
    }
    // Shift+Tab arrives as its own key.
    if (key == Qt::Key_Backtab)
        key = Qt::Key_Tab;
    QStringList parts;
    // The fixed order makes the same press give the same text whatever order the keys went down
    // in. Backtab with Shift held becomes "Shift+Tab". Other flags, such as the keypad one, leave
    // no trace.
    if (modifiers & Qt::ControlModifier)
        parts << QStringLiteral("Ctrl");
    if (modifiers & Qt::AltModifier)
        parts << QStringLiteral("Alt");
    if (modifiers & Qt::ShiftModifier)
        parts << QStringLiteral("Shift");
    QString label;
    // The key code comes before the typed text, because with Ctrl held the text is often a control
    // character. The text serves only for keys that Qt gives no name.
    if (key != 0 && key != Qt::Key_unknown)
        label = QKeySequence(key).toString(QKeySequence::PortableText);
    if (label.isEmpty())
        label = text.trimmed();
    if (label.isEmpty())
        label = QStringLiteral("?");
    else if (label.size() == 1)
        label = label.toUpper();
    parts << label;
    return parts.join(u'+');
}

std::optional<QString> describeKeyCombo(const QKeyEvent& event)
{
    return describeKeyCombo(event.key(), event.modifiers(), event.text());
}

BoundShortcut::BoundShortcut(AppContainer& container, const QString& id, QWidget* parent, const QKeySequence& nativeKey)
    : QShortcut(parent), m_id(id)
{
    setContext(Qt::WindowShortcut);
    auto table = container.get(shortcutsProvider);
    m_table = table;
    ShortcutsNotifier* notifier = table.get();
    // The callback holds a bare notifier pointer, and m_table's shared ownership keeps that
    // pointer valid. The table is read again on each run, so the shortcut stores no copy of the
    // combination beyond its own key.
    watch(notifier, this, [this, notifier, nativeKey] {
        const QKeySequence keys = shortcutKeySequence(notifier->keysOf(m_id));
        // With the native key Esc and the binding on "Esc", the key is cleared and the dialog's
        // own Esc handling does the work. After a rebinding to "Ctrl+W" the two differ and the
        // shortcut takes Ctrl+W.
        setKey(!nativeKey.isEmpty() && keys == nativeKey ? QKeySequence() : keys);
    });
}

// Searches in three passes and returns the first usable match: buttons marked with the property,
// then accept-role buttons of a button box, then a default push button. A hidden or disabled
// candidate is passed over and the search goes on.
QAbstractButton* dialogSaveButton(QWidget* dialog)
{
    if (!dialog)
        return nullptr;
    // isVisible() is also false when an ancestor is hidden, so a button on a tab page that is not
    // showing does not count.
    const auto usable = [](QAbstractButton* button) { return button->isVisible() && button->isEnabled(); };
    const QList<QAbstractButton*> buttons = dialog->findChildren<QAbstractButton*>();
    for (QAbstractButton* button : buttons) {
        if (button->property(saveActionProperty).toBool() && usable(button))
            return button;
    }
    for (QDialogButtonBox* box : dialog->findChildren<QDialogButtonBox*>()) {
        for (QAbstractButton* button : box->buttons()) {
            if (box->buttonRole(button) == QDialogButtonBox::AcceptRole && usable(button))
                return button;
        }
    }
    for (QAbstractButton* button : buttons) {
        auto* push = qobject_cast<QPushButton*>(button);
        if (push && push->isDefault() && usable(push))
            return push;
    }
    return nullptr;
}

namespace {

// Adds the save and close shortcuts to each dialog when it is first shown.
class DialogShortcutInstaller : public QObject {
public:
    DialogShortcutInstaller(AppContainer& container, QObject* parent) : QObject(parent), m_container(container) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The filter sits on the application and sees the events of every kind of object, so the
        // cheap type test comes first. isWidgetType() is what makes the static_cast valid.
        if (event->type() == QEvent::Show && watched->isWidgetType())
            equip(static_cast<QWidget*>(watched));
        // The event is only observed: returning true would keep the show event from reaching the
        // widget.
        return false;
    }

private:
    void equip(QWidget* widget)
    {
        auto* dialog = qobject_cast<QDialog*>(widget);
        // A dialog is shown again each time it reopens, and the mark keeps it from getting a
        // second pair. Two shortcuts on the same key in one window are ambiguous to Qt, and
        // neither would emit activated. A QDialog embedded in another widget is no window and is
        // left out. The opt-out property must be set before the first show, since nothing removes
        // shortcuts already added.
        if (!dialog || !dialog->isWindow() || dialog->property("dialogShortcuts").toBool()
            || dialog->property(noDialogShortcutsProperty).toBool())
            return;
        dialog->setProperty("dialogShortcuts", true);
        auto* save = new BoundShortcut(m_container, ShortcutId::saveForm, dialog);
        connect(save, &QShortcut::activated, dialog, [dialog = QPointer<QDialog>(dialog)] {
            if (QAbstractButton* button = dialogSaveButton(dialog))
                button->click();
        });
        auto* close = new BoundShortcut(m_container, ShortcutId::closeDialog, dialog, QKeySequence(Qt::Key_Escape));
        connect(close, &QShortcut::activated, dialog, &QDialog::reject);
    }

    AppContainer& m_container;
};

} // namespace

void installDialogShortcuts(AppContainer& container)
{
    // The installer belongs to the container, so this pointer clears when the container is
    // destroyed and a later call can install again. A call made before the application object
    // exists leaves nothing behind and may be repeated.
    static QPointer<QObject> installed;
    if (installed || !qApp)
        return;
    auto* installer = new DialogShortcutInstaller(container, &container);
    qApp->installEventFilter(installer);
    installed = installer;
}
