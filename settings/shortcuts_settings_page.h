#pragma once

#include "widgets/common/form_dialog_frame.h"

#include <QCoro/QCoroTask>
#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class AppContainer;
class QAbstractButton;
class QLabel;
class QPushButton;
class QVBoxLayout;
class ShortcutsNotifier;
struct ShortcutBinding;

// The box that records a key combination: while it has the focus, every key
// press (with Ctrl, Alt, Shift) is recorded, shortcuts of the program
// included; Tab and Shift+Tab alone still move the focus, so the dialog's
// buttons stay reachable from the keyboard.
class ShortcutRecorderBox : public QWidget {
    Q_OBJECT
public:
    explicit ShortcutRecorderBox(QWidget* parent = nullptr);
    std::optional<QString> combination() const { return m_combination; }
    QSize sizeHint() const override { return {260, 64}; }

Q_SIGNALS:
    void recorded(const QString& combination);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QString> m_combination;
};

// "ضبط میانبر جدید": records a combination; "ذخیره" (once one is recorded)
// closes it accepted, "انصراف" without one.
class ShortcutRecorderDialog : public FormDialogFrame {
    Q_OBJECT
public:
    explicit ShortcutRecorderDialog(QWidget* parent = nullptr);
    std::optional<QString> combination() const { return m_box->combination(); }
    ShortcutRecorderBox* box() const { return m_box; }
    QPushButton* saveButton() const;

    QCoro::Task<void> save() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    ShortcutRecorderBox* m_box;
};

// The table of the eight keyboard shortcuts: each with its title and
// description, its keys, a button that records new keys and, when they are
// not the default, one that restores it. A combination another shortcut
// already has is refused with a message.
class ShortcutsSettingsPage : public QWidget {
    Q_OBJECT
public:
    explicit ShortcutsSettingsPage(AppContainer& container, QWidget* parent = nullptr);

    // The row of binding `id`: its key chip, edit and restore buttons.
    QLabel* keyChip(const QString& id) const;
    QAbstractButton* editButton(const QString& id) const;
    QAbstractButton* restoreButton(const QString& id) const;   // null while at the default
    // The recorder while one is open.
    ShortcutRecorderDialog* recorder() const { return m_recorder; }

    void changeShortcut(const QString& id);

private:
    void render();
    static QCoro::Task<void> runChange(QPointer<ShortcutsSettingsPage> page, std::shared_ptr<ShortcutsNotifier> table,
                                       QString id);

    std::shared_ptr<ShortcutsNotifier> m_table;
    QVBoxLayout* m_rows;
    QPointer<ShortcutRecorderDialog> m_recorder;
};

// The message for a combination that binding `holderTitle` already has.
QString shortcutTakenText(const QString& keys, const QString& holderTitle);
