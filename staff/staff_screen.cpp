/*
 * Shows the staff list behind a permission and carries out the changes made on it. StaffScreen
 * watches the user's permissions and swaps between a no-access message and a StaffListScreen. The
 * list screen draws the state its StaffNotifier holds; StaffAddDialog shares that notifier, so an
 * added member appears through the state change, with no call back to the screen. Both changes run
 * as static coroutines on a QPointer, since the widget may be gone when the answer comes. After
 * success they invalidate staffListProvider, so the shared list used elsewhere is fetched again.
 */
#include "staff/staff_screen.h"

#include "core/async/detached.h"
#include "core/session/current_user.h"
#include "core/state/app_container.h"
#include "resources/resource_operations.h"
#include "resources/toggle_switch.h"
#include "staff/staff_earnings_screen.h"
#include "staff/staff_list.h"
#include "staff/staff_texts.h"
#include "widgets/common/line_icons.h"
#include "widgets/common/page_app_bar.h"
#include "widgets/common/progress_ring.h"
#include "widgets/feedback/feedback.h"
#include "widgets/nav/navigator.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Needed for the page's contents; the route itself is registered with "staff.browse", so a user
// may open the page and still see the no-access message.
const QString kManagePermission = QStringLiteral("staff.manage");

} // namespace

QLabel* staffLabel(const QString& text, const QString& look, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // Names and messages come from the server. With Qt's automatic format, text that looks like
    // markup would be rendered as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    if (!look.isEmpty())
        Theme::setLook(label, look);
    return label;
}

QVBoxLayout* staffDialogColumn(MoneyDialogFrame* dialog, int width)
{
    // The frame follows its content, so the content holds the width.
    auto* content = new QWidget(dialog);
    // A dialog width of 440 gives a content width of 392. Callers get this widget back through the
    // column's parentWidget and use it as the parent of their fields.
    content->setFixedWidth(width - 48);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    dialog->body()->addWidget(content);
    return column;
}

// Adds the button row at the end of the column, so it is called after the fields are in place. The
// caller connects both buttons; nothing is connected here.
std::pair<MoneySubmitButton*, QPushButton*> addStaffDialogButtons(QVBoxLayout* column, const QString& submitText)
{
    QWidget* content = column->parentWidget();
    auto* submit = new MoneySubmitButton(submitText, MoneySubmitButton::Tone::green, 44, content);
    submit->setAccessibleName(submitText);
    auto* cancel = new QPushButton(StaffTexts::cancel, content);
    cancel->setProperty("variant", QStringLiteral("text"));
    cancel->setAccessibleName(StaffTexts::cancel);
    // Push buttons in a dialog are auto-default, and Enter could otherwise press cancel.
    cancel->setAutoDefault(false);
    auto* row = new QHBoxLayout;
    row->addWidget(submit, 1);
    row->addWidget(cancel);
    column->addLayout(row);
    return {submit, cancel};
}

// ---------------------------------------------------------------- message view

MessageView::MessageView(const QString& message, const QString& buttonText, std::function<void()> action,
                         QWidget* parent)
    : QWidget(parent)
    , m_message(staffLabel(message, QStringLiteral("emptyNote"), this))
{
    setObjectName(QStringLiteral("staffMessageView"));
    auto* layout = new QVBoxLayout(this);
    layout->addStretch(1);
    m_message->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_message);
    // Without a button text the view is a plain message, as for the empty list and the missing
    // permission.
    if (!buttonText.isEmpty()) {
        m_button = new QPushButton(buttonText, this);
        m_button->setAccessibleName(buttonText);
        m_button->setCursor(Qt::PointingHandCursor);
        // Calling an empty std::function throws, so a button without an action is left
        // unconnected.
        if (action)
            connect(m_button, &QPushButton::clicked, this, [action] { action(); });
        layout->addWidget(m_button, 0, Qt::AlignHCenter);
    }
    layout->addStretch(1);
}

QString MessageView::message() const
{
    return m_message->text();
}

// ---------------------------------------------------------------- list

StaffListScreen::StaffListScreen(QWidget* parent) : StaffListScreen(AppContainer::instance(), parent) {}

// Builds the loading, error and list pages once; render later chooses among them and fills them.
// The first load is put off to the event loop, so construction is finished before the state
// changes, and it is dropped if the screen is destroyed before then.
StaffListScreen::StaffListScreen(AppContainer& container, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_notifier(container.get(staffNotifierProvider))
{
    setObjectName(QStringLiteral("staffListScreen"));
    m_stack = new QStackedLayout(this);
    m_loading = centredProgressRing(this);
    m_stack->addWidget(m_loading);
    // The holder stays in the stack for good, while the message view inside it is replaced for
    // each error.
    m_errorHolder = new QWidget(this);
    new QVBoxLayout(m_errorHolder);
    m_errorHolder->layout()->setContentsMargins(0, 0, 0, 0);
    m_stack->addWidget(m_errorHolder);

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_content = new QWidget(scroll);
    m_content->setObjectName(QStringLiteral("staffListContent"));
    scroll->setWidget(m_content);
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(24, 16, 24, 24);
    column->setSpacing(12);

    auto* header = new QHBoxLayout;
    m_caption = staffLabel(QString(), QStringLiteral("cardTitle"), m_content);
    header->addWidget(m_caption, 1);
    m_add = new QPushButton(lineIconIcon(LineIcon::People, 18, {Qt::white}), StaffTexts::add, m_content);
    m_add->setObjectName(QStringLiteral("staffAddButton"));
    m_add->setAccessibleName(StaffTexts::addTitle);
    m_add->setToolTip(StaffTexts::addTitle);
    m_add->setCursor(Qt::PointingHandCursor);
    connect(m_add, &QPushButton::clicked, this, &StaffListScreen::openAddDialog);
    header->addWidget(m_add);
    column->addLayout(header);
    m_notice = staffLabel(StaffTexts::capacityFull, QStringLiteral("note"), m_content);
    column->addWidget(m_notice);
    m_rows = new QVBoxLayout;
    m_rows->setSpacing(12);
    column->addLayout(m_rows);
    column->addStretch(1);
    m_scroll = scroll;
    m_stack->addWidget(scroll);

    // Set up after all the widgets, because render uses them without checking that they exist.
    watch(m_notifier.get(), this, [this] { render(); });
    // Fetched anew every time the list is shown.
    QTimer::singleShot(0, this, [this] { runDetached(m_notifier->load(), "[StaffListScreen] load"); });
}

void StaffListScreen::render()
{
    const StaffListState& state = m_notifier->state();
    // The cards of the last list are left alone while loading; they are replaced when the next
    // list arrives.
    if (state.isLoading()) {
        m_stack->setCurrentWidget(m_loading);
        return;
    }
    if (state.hasError()) {
        // The text belongs to one error, so a new view is built and the old one removed first;
        // otherwise they would pile up in the holder.
        delete m_error;
        m_error = new MessageView(state.errorMessage(), StaffTexts::retry, [this] {
            runDetached(m_notifier->load(), "[StaffListScreen] retry");
        }, m_errorHolder);
        m_errorHolder->layout()->addWidget(m_error);
        m_stack->setCurrentWidget(m_errorHolder);
        return;
    }
    const QList<StaffRecord> records = state.value().value_or(QList<StaffRecord>());
    const int count = int(records.size());
    m_caption->setText(QString::number(count) + StaffTexts::capacityOf + QString::number(StaffNotifier::kLimit)
                       + StaffTexts::capacityUnit);
    // With one member of two the button works and the notice is hidden; with two the button is
    // disabled and the notice explains why. Inactive members count too.
    m_add->setEnabled(count < StaffNotifier::kLimit);
    m_notice->setVisible(count >= StaffNotifier::kLimit);
    // The cards are rebuilt from the state instead of being updated, so a card's record and switch
    // always belong to the same list.
    qDeleteAll(m_cards);
    m_cards.clear();
    delete m_empty;
    m_empty = nullptr;
    if (records.isEmpty()) {
        m_empty = new MessageView(StaffTexts::empty, {}, {}, m_content);
        m_rows->addWidget(m_empty);
    }
    for (const StaffRecord& record : records) {
        QWidget* card = makeCard(record);
        m_rows->addWidget(card);
        m_cards.append(card);
    }
    // Switched to last, when the page is already filled.
    m_stack->setCurrentWidget(m_scroll);
}

QWidget* StaffListScreen::makeCard(const StaffRecord& record)
{
    auto* card = new QFrame(m_content);
    card->setObjectName(QStringLiteral("staffCard"));
    card->setProperty("card", true);
    applyCardDecoration(card);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(14);
    auto* icon = new QLabel(card);
    icon->setPixmap(lineIconPixmap(LineIcon::People, 28,
                                   {record.isActive ? Theme::colors().primary : Theme::colors().outline}));
    row->addWidget(icon);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    const QString name = StaffDisplayName(record);
    auto* title = staffLabel(name, QStringLiteral("cardTitle"), card);
    title->setObjectName(QStringLiteral("staffName"));
    texts->addWidget(title);
    // The leading character is the right-to-left mark. Digits have no strong direction of their
    // own, so it makes the line read from the right although it starts with the phone.
    auto* subtitle = staffLabel(QChar(0x200F) + record.phone + StaffTexts::dot + (record.isActive ? StaffTexts::active : StaffTexts::inactive),
                               QStringLiteral("muted"), card);
    subtitle->setObjectName(QStringLiteral("staffSubtitle"));
    texts->addWidget(subtitle);
    row->addLayout(texts, 1);
    auto* toggle = new ToggleSwitch(card);
    toggle->setObjectName(QStringLiteral("staffActiveSwitch"));
    toggle->setCheckable(true);
    toggle->setChecked(record.isActive);
    toggle->setAccessibleName(StaffTexts::activeSwitch + name);
    toggle->setToolTip(record.isActive ? StaffTexts::active : StaffTexts::inactive);
    // clicked is sent for user actions and not by setChecked, so putting the switch back does not
    // start a second change. The record is captured by copy because the card may be rebuilt later.
    connect(toggle, &QAbstractButton::clicked, this, [this, toggle, record](bool checked) {
        // The switch follows the list: it moves only when the change is made.
        toggle->setChecked(record.isActive);
        runDetached(changeActive(QPointer<StaffListScreen>(this), record, checked), "[StaffListScreen] setActive");
    });
    row->addWidget(toggle);
    return card;
}

// Asks for confirmation, then sends the change. The record is taken by value, as the list can be
// redrawn while the question is open.
QCoro::Task<void> StaffListScreen::changeActive(QPointer<StaffListScreen> self, StaffRecord record, bool active)
{
    namespace T = StaffTexts;
    const QString text = StaffDisplayName(record) + QLatin1Char(' ') + (active ? T::activateText : T::deactivateText)
        + T::rateNotice;
    const bool yes = co_await confirmRowAction(self.data(), active ? T::activateTitle : T::deactivateTitle, text,
                                               T::cancel, T::confirm, false);
    // The screen may have been closed while the question was open; then nothing is sent, whatever
    // the answer.
    if (!self || !yes)
        co_return;
    // Both are taken from the screen before the request. The shared pointer keeps the notifier
    // alive, so the change and the invalidation finish even if the screen closes meanwhile.
    AppContainer* container = &self->m_container;
    std::shared_ptr<StaffNotifier> notifier = self->m_notifier;
    try {
        // On success the notifier publishes the new list, and render draws a card whose switch
        // shows the state the server answered.
        co_await notifier->setActive(record.id, active);
    } catch (const StaffError& error) {
        if (self)
            showErrorSnack(self, error.message());
        co_return;
    }
    container->invalidate(staffListProvider);
}

void StaffListScreen::openAddDialog()
{
    // The button's state, set by render from the count, also decides for calls that do not come
    // from a click.
    if (!m_add->isEnabled())
        return;
    auto* dialog = new StaffAddDialog(m_container, m_notifier, this);
    // open returns at once, so the dialog cannot be deleted here; it deletes itself when closed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

// ---------------------------------------------------------------- add dialog

StaffAddDialog::StaffAddDialog(AppContainer& container, std::shared_ptr<StaffNotifier> notifier, QWidget* parent)
    : MoneyDialogFrame(StaffTexts::addTitle, 440, parent)
    , m_container(container)
    , m_notifier(std::move(notifier))
{
    setObjectName(QStringLiteral("staffAddDialog"));
    QVBoxLayout* column = staffDialogColumn(this, 440);
    QWidget* content = column->parentWidget();
    m_phone = new MoneyField(MoneyField::Kind::text, StaffTexts::phoneLabel, QStringLiteral("09123456789"), content);
    m_phone->edit()->setLayoutDirection(Qt::LeftToRight);
    // A hint for on-screen keyboards only. Other characters can still be typed, and submit checks
    // the number.
    m_phone->edit()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_name = new MoneyField(MoneyField::Kind::text, StaffTexts::nameLabel, {}, content);
    m_lastname = new MoneyField(MoneyField::Kind::text, StaffTexts::lastnameLabel, {}, content);
    column->addWidget(m_phone);
    column->addWidget(m_name);
    column->addWidget(m_lastname);
    // The error refers to the text as it was submitted, so the first edit removes it.
    connect(m_phone, &MoneyField::edited, this, [this] { m_phone->setError(std::nullopt); });

    std::tie(m_submit, m_cancel) = addStaffDialogButtons(column, StaffTexts::add);
    connect(m_cancel, &QPushButton::clicked, this, &StaffAddDialog::reject);
    connect(m_submit, &QPushButton::clicked, this, &StaffAddDialog::submit);
    for (MoneyField* field : {m_phone, m_name, m_lastname})
        connect(field->edit(), &QLineEdit::returnPressed, this, &StaffAddDialog::submit);
    m_phone->edit()->setFocus();
}

void StaffAddDialog::reject()
{
    // While the request runs the dialog must stay, so that its result can be shown in it.
    if (!m_busy)
        MoneyDialogFrame::reject();
}

// Locks the buttons but not the fields. Typing during the request changes nothing in it, because
// submit passed the texts by value.
void StaffAddDialog::setBusy(bool busy)
{
    m_busy = busy;
    m_submit->setBusy(busy);
    m_cancel->setEnabled(!busy);
    closeButton()->setEnabled(!busy);
}

void StaffAddDialog::submit()
{
    // Enter in a field leads here as well as the button, and would otherwise send the same member
    // twice.
    if (m_busy)
        return;
    const std::optional<QString> phone = normalizeStaffPhone(m_phone->text());
    if (!phone) {
        m_phone->setError(StaffTexts::phoneInvalid);
        m_phone->edit()->setFocus();
        return;
    }
    m_phone->setError(std::nullopt);
    setBusy(true);
    // Names are trimmed, so one made of blanks becomes empty and addStaff leaves it out of the
    // request.
    runDetached(send(QPointer<StaffAddDialog>(this), *phone, m_name->text().trimmed(), m_lastname->text().trimmed()),
                "[StaffAddDialog] add");
}

QCoro::Task<void> StaffAddDialog::send(QPointer<StaffAddDialog> self, QString phone, QString name, QString lastname)
{
    // self is not checked here because submit passes a living dialog and a QCoro task runs at once
    // up to its first suspension. After the await it must be checked.
    AppContainer* container = &self->m_container;
    std::shared_ptr<StaffNotifier> notifier = self->m_notifier;
    try {
        co_await notifier->addStaff(phone, name, lastname);
    } catch (const StaffError& error) {
        // The dialog stays open with the typed texts, so the user can correct them and press
        // again. The refusal at the member limit arrives here too, without a request having been
        // made.
        if (self) {
            self->setBusy(false);
            showErrorSnack(snackContext(self), error.message());
        }
        co_return;
    }
    // Done whether or not the dialog still exists, since the member has been added either way.
    container->invalidate(staffListProvider);
    if (self) {
        self->setBusy(false);
        self->accept();
    }
}

// ---------------------------------------------------------------- screen

StaffScreen::StaffScreen(QWidget* parent) : StaffScreen(AppContainer::instance(), parent) {}

StaffScreen::StaffScreen(AppContainer& container, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(QStringLiteral("staffScreen"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    auto* bar = new PageAppBar(PageAppBar::TitlePlacement::Start, this);
    bar->setTitle(StaffTexts::title);
    // render adds the earnings button to this row without a null check, so the bar's layout must
    // be a QHBoxLayout.
    m_barRow = qobject_cast<QHBoxLayout*>(bar->layout());
    m_layout->addWidget(bar);
    auto* permissions = &container.read(currentPermissionsProvider);
    watch(permissions, this, [this, permissions] { render(hasPermission(permissions->state(), kManagePermission)); });
}

void StaffScreen::render(bool allowed)
{
    // A permission change that does not affect managing staff ends here, which spares the list a
    // rebuild and a new fetch.
    if (m_allowed == allowed)
        return;
    m_allowed = allowed;
    // Clears whatever the previous permission showed, including the button in the bar. Deleting
    // the list is allowed during a status change, because that coroutine holds only a QPointer to
    // it.
    delete m_earnings;
    m_earnings = nullptr;
    delete m_list;
    m_list = nullptr;
    delete m_noAccess;
    m_noAccess = nullptr;
    if (!allowed) {
        m_noAccess = new MessageView(StaffTexts::noAccess, {}, {}, this);
        m_layout->addWidget(m_noAccess, 1);
        return;
    }
    auto* action = new QToolButton(this);
    action->setObjectName(QStringLiteral("staffEarningsAction"));
    action->setIcon(lineIconIcon(LineIcon::Reports, 22, {Theme::colors().primary}));
    action->setText(StaffTexts::earningsAction);
    action->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    action->setAutoRaise(true);
    action->setToolTip(StaffTexts::earningsAction);
    action->setAccessibleName(StaffTexts::earningsAction);
    action->setCursor(Qt::PointingHandCursor);
    connect(action, &QToolButton::clicked, this, [this] {
        // Without a navigator around this widget the click does nothing, and no earnings screen is
        // created.
        if (Navigator* navigator = Navigator::of(this))
            navigator->push(new StaffEarningsScreen(m_container));
    });
    m_barRow->addWidget(action);
    // Remembered so that losing the permission also removes the button.
    m_earnings = action;
    // A new list screen schedules its own load, so regaining the permission shows fresh data.
    m_list = new StaffListScreen(m_container, this);
    m_layout->addWidget(m_list, 1);
}
