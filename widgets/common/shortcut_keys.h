#pragma once

#include <QKeySequence>
#include <QShortcut>
#include <QString>

#include <memory>
#include <optional>

class AppContainer;
class QAbstractButton;
class QKeyEvent;

// Turns the keyboard shortcut table (core/prefs/shortcut_table.h) into keys.

// The key sequence of a stored combination ("Ctrl+N", "Esc", "Ctrl+,");
// empty when the text names no key.
QKeySequence shortcutKeySequence(const QString& combination);

// The combination a key press records: "Ctrl", "Alt" and "Shift" as held, in
// that order, then the key's label (a single character upper-cased, "?" for
// none). Nothing for a press of a modifier alone. Meta adds nothing.
std::optional<QString> describeKeyCombo(int key, Qt::KeyboardModifiers modifiers, const QString& text = {});
std::optional<QString> describeKeyCombo(const QKeyEvent& event);

// A shortcut of `parent` on the combination of the binding `id`, following
// the table: a rebinding takes effect at once. Active while `parent` is shown
// in the active window (the context can be narrowed with setContext).
//
// `nativeKey`: a key that `parent` already acts on by itself for this action
// (a dialog closes on Esc); while the binding is that key the shortcut stays
// off, so that the widgets inside keep the key for their own use.
class BoundShortcut : public QShortcut {
    Q_OBJECT
public:
    BoundShortcut(AppContainer& container, const QString& id, QWidget* parent,
                  const QKeySequence& nativeKey = QKeySequence());

    QString bindingId() const { return m_id; }

private:
    QString m_id;
    std::shared_ptr<QObject> m_table;   // keeps the table alive while bound
};

// Gives every dialog of the program, when it is first shown, the shortcuts
// "save the open form" (presses the dialog's save button: a button marked
// with the property "saveAction", else its default button) and "close the
// dialog" (rejects it; Esc does so by itself in every dialog). Installed once
// by the program's root.
void installDialogShortcuts(AppContainer& container);

// The save button of `dialog` as the shortcut finds it (shown and enabled),
// or null.
QAbstractButton* dialogSaveButton(QWidget* dialog);

// Widgets that want every key for themselves (the shortcut recorder) set
// this property on their window: installDialogShortcuts leaves it alone.
inline constexpr char noDialogShortcutsProperty[] = "noDialogShortcuts";
// The property that marks a form's save button.
inline constexpr char saveActionProperty[] = "saveAction";
