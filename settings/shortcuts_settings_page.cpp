/*
 * Shows the bindings of the shared shortcut table as rows and lets the user record new keys or
 * restore the default ones. The page does not edit a row in place: its buttons change the table,
 * and the watch set up in the constructor leads to render(), which rebuilds the rows from the
 * table's state. New keys go from the recorder box's key events through recorded(), which enables
 * the save button, to runChange(), which waits for the dialog, looks for another holder and writes
 * to the table. Page and dialog may vanish during that wait, so QPointers hold them.
 */
#include "settings/shortcuts_settings_page.h"

#include "core/async/detached.h"
#include "core/prefs/shortcut_table.h"
#include "core/state/app_container.h"
#include "money/money_form_kit.h"
#include "settings/settings_icons.h"
#include "settings/settings_page_frame.h"
#include "settings/settings_texts.h"
#include "widgets/common/dialog_await.h"
#include "widgets/common/busy_button.h"
#include "widgets/common/icon_button.h"
#include "widgets/common/shortcut_keys.h"
#include "widgets/feedback/feedback.h"
#include "widgets/theme/theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The keys of a binding in a light grey box; combinations read left to right.
QLabel* keyChipLabel(const QString& keys)
{
    auto* chip = new QLabel(keys);
    chip->setObjectName(QStringLiteral("shortcutKeyChip"));
    // Plain text keeps a key such as < from being read as markup.
    chip->setTextFormat(Qt::PlainText);
    chip->setLayoutDirection(Qt::LeftToRight);
    chip->setAlignment(Qt::AlignCenter);
    // Short bindings get boxes of equal width; a long combination can still widen its own.
    chip->setMinimumWidth(96);
    Theme::setLook(chip, QStringLiteral("chip"));
    QFont bold = chip->font();
    bold.setBold(true);
    chip->setFont(bold);
    return chip;
}

QToolButton* glyphButton(SettingsGlyph glyph, const QString& label)
{
    auto* button = new QToolButton;
    button->setIcon(QIcon(settingsGlyph(glyph, Theme::colors().onSurfaceVariant, 20)));
    button->setIconSize(QSize(20, 20));
    button->setCursor(Qt::PointingHandCursor);
    // render() sets a longer accessible name after this call, because the label alone does not
    // tell which row the button belongs to.
    labelIconButton(button, label);
    return button;
}

} // namespace

QString shortcutTakenText(const QString& keys, const QString& holderTitle)
{
    // Given both arguments at once, arg() fills the two places in one pass, so a percent sign
    // among the keys is not taken for a placeholder.
    return SettingsText::shortcutTaken.arg(keys, holderTitle);
}

// --- ShortcutRecorderBox

ShortcutRecorderBox::ShortcutRecorderBox(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("shortcutRecorderBox"));
    // Key events reach only the widget with the focus, so the box must accept it both by Tab and
    // by click.
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(SettingsText::recorderPrompt);
    setFixedSize(260, 64);
}

// Qt sends ShortcutOverride before it tries any shortcut. Accepting it makes the same key arrive
// again as a KeyPress, which the second half hands to keyPressEvent().
bool ShortcutRecorderBox::event(QEvent* event)
{
    // Every combination comes here as a key press instead of acting as a
    // shortcut, except Tab and Shift+Tab alone (they move the focus).
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Qt reports Shift+Tab as Key_Backtab, so Shift is not among the modifiers tested.
        // Ctrl+Tab makes this false and is recorded.
        const bool focusKey = (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
            && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        if (!focusKey) {
            event->accept();
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // This must stay the same test as focusKey above. QWidget::event() is what moves the
        // focus, and a Tab sent straight to keyPressEvent() would be recorded instead.
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
            && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return QWidget::event(event);
        keyPressEvent(key);
        return true;
    }
    return QWidget::event(event);
}

void ShortcutRecorderBox::keyPressEvent(QKeyEvent* event)
{
    // Accepted before the early returns, so that ignored keys do not travel on to the dialog
    // either, where QDialog closes on Escape.
    event->accept();
    // A key held down repeats its press; only the first one counts.
    if (event->isAutoRepeat())
        return;
    // A press that gives no combination leaves the one recorded earlier in place.
    const std::optional<QString> combination = describeKeyCombo(*event);
    if (!combination)
        return;
    m_combination = combination;
    setAccessibleName(*combination);
    update();
    // Emitted after m_combination is set, so a receiver that calls combination() already gets the
    // new value.
    Q_EMIT recorded(*combination);
}

void ShortcutRecorderBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(hasFocus() ? QPen(Theme::colors().primary, 1.5) : QPen(QColor(0xE0, 0xE0, 0xE0), 1));
    p.setBrush(QColor(0xF3, 0xF3, 0xF3));
    // The inset of one pixel leaves room for the outer half of the 1.5 wide focus pen, which the
    // widget's edge would cut off.
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 10, 10);
    QFont font = this->font();
    font.setBold(true);
    p.setFont(font);
    p.setPen(m_combination ? Theme::colors().onSurface : SettingsColor::grey);
    p.drawText(rect(), Qt::AlignCenter, m_combination.value_or(SettingsText::recorderPrompt));
}

// --- ShortcutRecorderDialog

ShortcutRecorderDialog::ShortcutRecorderDialog(QWidget* parent)
    : FormDialogFrame(SettingsText::recorderTitle, SettingsText::save, parent), m_box(new ShortcutRecorderBox)
{
    setObjectName(QStringLiteral("shortcutRecorderDialog"));
    setWindowTitle(SettingsText::recorderTitle);
    setModal(true);
    // Every key is for the recorder, not for the dialogs' own shortcuts.
    setProperty(noDialogShortcutsProperty, true);
    body()->addWidget(m_box, 0, Qt::AlignHCenter);
    // Saving is enabled by the first recorded combination and stays so, because m_combination is
    // replaced by later ones but not emptied.
    actionButton()->setEnabled(false);
    connect(m_box, &ShortcutRecorderBox::recorded, this, [this] { actionButton()->setEnabled(true); });
    resize(530, 260);
}

QPushButton* ShortcutRecorderDialog::saveButton() const
{
    return actionButton();
}

QCoro::Task<void> ShortcutRecorderDialog::save()
{
    // runChange() uses the combination only when the dialog ends as accepted, so this is the step
    // that lets the keys through.
    if (m_box->combination())
        accept();
    co_return;
}

void ShortcutRecorderDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // After the first frame the box takes the keys, without a click.
    QTimer::singleShot(0, m_box, [box = m_box] { box->setFocus(Qt::OtherFocusReason); });
}

// --- ShortcutsSettingsPage

ShortcutsSettingsPage::ShortcutsSettingsPage(AppContainer& container, QWidget* parent)
    : QWidget(parent), m_table(container.get(shortcutsProvider)), m_rows(new QVBoxLayout)
{
    setObjectName(QStringLiteral("shortcutsSettingsPage"));
    setAccessibleName(SettingsText::shortcuts);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("shortcutsCard"));
    applyCardDecoration(card);
    outer->addWidget(card);
    outer->addStretch(1);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(8);
    auto* heading = new QHBoxLayout;
    heading->setSpacing(8);
    auto* icon = new QLabel;
    icon->setPixmap(settingsGlyph(SettingsGlyph::Keyboard, Theme::colors().primary, 22));
    heading->addWidget(icon);
    heading->addWidget(makeBoldLabel(SettingsText::shortcuts, card, 12), 1);
    column->addLayout(heading);
    column->addWidget(settingsGreyLabel(SettingsText::shortcutsNote, 9));
    column->addSpacing(4);
    m_rows->setSpacing(0);
    column->addLayout(m_rows);
    // render() is reached only through this watch. It needs m_rows, which has just been placed in
    // the card.
    watch(m_table.get(), this, [this] { render(); });
}

QLabel* ShortcutsSettingsPage::keyChip(const QString& id) const
{
    // The lookup goes by the object names that render() gives, "keys_", "edit_" and "restore_"
    // followed by the binding's id. An id without a row gives null.
    return findChild<QLabel*>(QStringLiteral("keys_") + id);
}

QAbstractButton* ShortcutsSettingsPage::editButton(const QString& id) const
{
    return findChild<QAbstractButton*>(QStringLiteral("edit_") + id);
}

QAbstractButton* ShortcutsSettingsPage::restoreButton(const QString& id) const
{
    return findChild<QAbstractButton*>(QStringLiteral("restore_") + id);
}

// Throws away all rows and builds new ones from the table's state, so pointers from keyChip(),
// editButton() and restoreButton() do not last beyond the next change.
void ShortcutsSettingsPage::render()
{
    // Keeps the keyboard focus on the same button across the rebuild.
    QString focused;
    // Only the name is kept, since the focused button itself is about to be deleted.
    if (QWidget* focus = focusWidget(); focus && isAncestorOf(focus))
        focused = focus->objectName();
    // takeAt() hands over the layout item but not its widget, so the two are disposed of
    // separately.
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            // The old row lives on until the event loop deletes it. Without its names cleared,
            // findChild() could return an old button instead of the new one with the same name.
            widget->setObjectName(QString());
            for (QObject* child : widget->findChildren<QObject*>())
                child->setObjectName(QString());
            // Deletion is deferred because a click on a button in this very row may have led here,
            // and that button must survive its own signal.
            widget->deleteLater();
        }
        delete item;
    }
    for (const ShortcutBinding& binding : m_table->state()) {
        auto* row = new QFrame;
        row->setObjectName(QStringLiteral("shortcutRow"));
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 8, 0, 8);
        layout->setSpacing(10);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto* title = new QLabel(binding.title);
        title->setTextFormat(Qt::PlainText);
        QFont semibold = title->font();
        semibold.setWeight(QFont::DemiBold);
        title->setFont(semibold);
        texts->addWidget(title);
        texts->addWidget(settingsGreyLabel(binding.description, 9));
        layout->addLayout(texts, 1);
        QLabel* chip = keyChipLabel(binding.keys);
        // Replaces the general name from keyChipLabel() with the one keyChip() searches for.
        chip->setObjectName(QStringLiteral("keys_") + binding.id);
        chip->setAccessibleName(binding.title + QStringLiteral(": ") + binding.keys);
        layout->addWidget(chip);
        QToolButton* edit = glyphButton(SettingsGlyph::Edit, SettingsText::changeShortcut);
        edit->setObjectName(QStringLiteral("edit_") + binding.id);
        edit->setAccessibleName(SettingsText::changeShortcut + QStringLiteral(" — ") + binding.title);
        // The id is captured as a copy, since the binding belongs to the table's state and may be
        // gone by the time of the click.
        connect(edit, &QToolButton::clicked, this, [this, id = binding.id] { changeShortcut(id); });
        layout->addWidget(edit);
        if (!binding.isDefault()) {
            QToolButton* restore =
                glyphButton(SettingsGlyph::Restore, SettingsText::resetShortcut.arg(binding.defaultKeys));
            restore->setObjectName(QStringLiteral("restore_") + binding.id);
            restore->setAccessibleName(SettingsText::resetShortcut.arg(binding.defaultKeys) + QStringLiteral(" — ")
                                       + binding.title);
            connect(restore, &QToolButton::clicked, this, [this, id = binding.id, defaultKeys = binding.defaultKeys] {
                // On success there is nothing to do here; the row changes when the table's new
                // state is rendered.
                if (m_table->resetShortcut(id))
                    return;
                // Refused: another shortcut has the default keys, or the store failed.
                if (const auto holder = m_table->holderOf(defaultKeys, id))
                    showErrorSnack(this, shortcutTakenText(defaultKeys, holder->title));
                else
                    showErrorSnack(this, SettingsText::shortcutNotStored);
            });
            layout->addWidget(restore);
        } else {
            // Keeps the chips of all rows in one column.
            layout->addSpacing(36);
        }
        m_rows->addWidget(row);
    }
    // After a reset the restore button no longer exists, so the focus goes to the edit button of
    // the same row. For an id "print", "restore_print" has its first underscore at 7, and the text
    // from 8 on gives "edit_print". Cutting at the first underscore keeps underscores within an
    // id.
    if (!focused.isEmpty()) {
        if (auto* again = findChild<QWidget*>(focused))
            again->setFocus(Qt::OtherFocusReason);
        else if (auto* edit = findChild<QWidget*>(QStringLiteral("edit_") + focused.mid(focused.indexOf(u'_') + 1)))
            edit->setFocus(Qt::OtherFocusReason);
    }
}

void ShortcutsSettingsPage::changeShortcut(const QString& id)
{
    // The pointer stays set until the dialog object is deleted, so a second request during that
    // time is dropped.
    if (m_recorder)
        return;
    // The task gets its own copies and a shared pointer to the table, because it goes on after
    // this function has returned.
    runDetached(runChange(QPointer<ShortcutsSettingsPage>(this), m_table, id), "[ShortcutsSettingsPage] changeShortcut");
}

QCoro::Task<void> ShortcutsSettingsPage::runChange(QPointer<ShortcutsSettingsPage> page,
                                                   std::shared_ptr<ShortcutsNotifier> table, QString id)
{
    QPointer<ShortcutRecorderDialog> dialog = new ShortcutRecorderDialog(page);
    // The page is still alive here: a QCoro task runs at once up to its first suspension, inside
    // the call from changeShortcut().
    page->m_recorder = dialog;
    dialog->open();
    // The dialog is a child of the page, so closing the page during this wait destroys both and
    // clears both pointers.
    const std::optional<int> result = co_await dialogFinished(dialog);
    // The keys are copied out before the dialog is released. A cancelled or destroyed dialog gives
    // none.
    const std::optional<QString> keys = dialog && result == QDialog::Accepted ? dialog->combination() : std::nullopt;
    if (dialog)
        dialog->deleteLater();
    if (!page || !keys)
        co_return;
    // Asked before writing, because setShortcut() returns only success or failure, while this
    // lookup gives the title for the message.
    if (const auto holder = table->holderOf(*keys, id)) {
        showErrorSnack(page, shortcutTakenText(*keys, holder->title));
        co_return;
    }
    if (!table->setShortcut(id, *keys))
        showErrorSnack(page, SettingsText::shortcutNotStored);
}
