/*
 * Carries out two changes of a cheque: setting its status and cancelling it. Each opens a dialog
 * and sends a keyed PATCH; after a success the cheque list is invalidated and a reminder refresh
 * started. The status dialog sends its request itself and stays open on failure, while the cancel
 * dialog only asks and the request goes out after it has closed. Widgets can vanish during a wait,
 * so the coroutines hold guarded pointers to them and report on the list view. A request with an
 * unknown outcome is treated as a possible change and refreshes the data too.
 */
#include "cheques/cheque_actions.h"

#include "widgets/common/accessible_caption.h"
#include "widgets/common/dialog_keyboard.h"

#include "cheques/cheque_texts.h"
#include "cheques/cheques_resource.h"
#include "core/async/detached.h"
#include "core/net/api_client.h"
#include "core/net/api_error.h"
#include "core/state/app_container.h"
#include "core/util/date_format.h"
#include "calendar/reminder_scheduler.h"
#include "core/util/number_format.h"
#include "resources/resource_operations.h"
#include "widgets/common/dialog_await.h"
#include "widgets/feedback/feedback.h"
#include "widgets/theme/theme.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLabel* dialogTitle(const QString& text, QWidget* parent)
{
    auto* title = new QLabel(text, parent);
    title->setObjectName(QStringLiteral("dialogTitle"));
    title->setTextFormat(Qt::PlainText);
    Theme::setLook(title, QStringLiteral("heading"));
    return title;
}

QLabel* plainLine(const QString& text, QWidget* parent, const QString& name = {})
{
    auto* line = new QLabel(text, parent);
    line->setObjectName(name);
    line->setTextFormat(Qt::PlainText);   // holds the cheque's number
    line->setWordWrap(true);
    Theme::setLook(line, QStringLiteral("message"));
    return line;
}

void frameDialog(QDialog* dialog, const QString& title, const QString& name)
{
    dialog->setObjectName(name);
    dialog->setWindowTitle(title);
    dialog->setModal(true);
    dialog->setMinimumWidth(380);
    dialog->setMaximumWidth(500);
    Theme::setLook(dialog, QStringLiteral("plain"));
}

QHBoxLayout* buttonRow(QPushButton* no, QPushButton* yes)
{
    // The row has no parent yet; the caller's addLayout takes it over. The buttons already belong
    // to the dialog.
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addStretch();
    no->setProperty("variant", QStringLiteral("text"));
    no->setCursor(Qt::PointingHandCursor);
    // Push buttons inside a QDialog are auto-default unless told otherwise, which lets Enter press
    // one of them; this is turned off for both.
    no->setAutoDefault(false);
    yes->setCursor(Qt::PointingHandCursor);
    yes->setAutoDefault(false);
    row->addWidget(no);
    row->addWidget(yes);
    return row;
}

} // namespace

// Called after a success and after an unknown outcome, but not after a plain failure, when the
// cheque is taken as unchanged.
void afterChequeChange(AppContainer& container)
{
    container.invalidate(chequesProvider);
    triggerReminderRefresh(container);
}

// ---------------------------------------------------------------- status

ChequeStatusDialog::ChequeStatusDialog(AppContainer& container, ChequeRecord cheque, QWidget* listView,
                                       QWidget* parent)
    : QDialog(parent)
    , m_container(container)
    , m_cheque(std::move(cheque))
    , m_listView(listView)
{
    frameDialog(this, ChequeTexts::statusDialogTitle, QStringLiteral("chequeStatusDialog"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(28, 24, 28, 20);
    layout->setSpacing(12);
    layout->addWidget(dialogTitle(ChequeTexts::statusDialogTitle, this));

    auto* label = new QLabel(ChequeTexts::newStatusLabel, this);
    layout->addWidget(label);
    m_status = new QComboBox(this);
    m_status->setObjectName(QStringLiteral("chequeNewStatus"));
    // The second argument is the item's data, the value submit() sends; the first is only the text
    // shown.
    m_status->addItem(ChequeTexts::cleared, ChequeStatus::cleared);
    m_status->addItem(ChequeTexts::bounced, ChequeStatus::bounced);
    // A combo box selects the first item added to it, so this has to follow the addItem calls.
    // With -1 nothing is preselected, and submit() ignores a press until the user has chosen.
    m_status->setCurrentIndex(-1);
    m_status->setPlaceholderText(ChequeTexts::newStatusLabel);
    label->setBuddy(m_status);
    // Read by its caption, not by the status chosen.
    setAccessibleCaption(m_status, ChequeTexts::newStatusLabel);
    layout->addWidget(m_status);
    layout->addSpacing(6);

    auto* dismiss = new QPushButton(ChequeTexts::dismiss, this);
    dismiss->setObjectName(QStringLiteral("chequeStatusDismiss"));
    m_submit = new QPushButton(ChequeTexts::submit, this);
    m_submit->setObjectName(QStringLiteral("chequeStatusSubmit"));
    layout->addLayout(buttonRow(dismiss, m_submit));

    connect(dismiss, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_submit, &QPushButton::clicked, this,
            [this] { runDetached(submit(), "[ChequeStatusDialog] submit"); });
    m_status->setFocus();
    keepFormKeyboard(this, true);
}

QCoro::Task<void> ChequeStatusDialog::submit()
{
    // One request at a time: a second press while it runs is ignored.
    if (m_sending || m_status->currentIndex() < 0)
        co_return;
    const QString choice = m_status->currentData().toString();
    m_sending = true;
    m_submit->setEnabled(false);
    // The dialog may be closed and deleted while the request runs, so what is needed after the
    // wait is copied into locals first. From there on, members are touched only after `self` has
    // been checked.
    QPointer<ChequeStatusDialog> self(this);
    AppContainer* container = &m_container;
    QPointer<QWidget> listView = m_listView;
    const QString path = kChequesPath + u'/' + recordPathSegment(m_cheque.id) + QStringLiteral("/status");
    const QJsonObject body{{QStringLiteral("status"), choice}};
    // Shared with the dialog: the key outlives a dialog closed during the request, and a second
    // press in the same dialog uses the same key object.
    std::shared_ptr<PressKey> press = m_press;
    std::exception_ptr failure;
    try {
        const ApiBody payload(body);
        ApiClient& client = container->read(apiClientProvider);
        co_await sendKeyed(client, press, "PATCH", path, payload);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        if (self) {
            // Makes another press possible after a failure. After a success the flag stays set, as
            // the dialog is closing.
            m_sending = false;
            m_submit->setEnabled(true);
        }
        // Tested before the general message, which would otherwise report a failure for a change
        // the server may have made.
        if (isOutcomeUnknown(failure)) {
            // It may have been changed: the lists show whether it was, and
            // the next press sends the same key.
            afterChequeChange(*container);
            showErrorSnackIfMounted(listView, ApiTexts::outcomeUnknown);
            co_return;
        }
        showErrorSnackIfMounted(listView, serverErrorMessage(failure, ChequeTexts::statusChangeFailed));
        co_return;
    }
    // Done whether or not the dialog still exists, since the server has already made the change.
    afterChequeChange(*container);
    if (self)
        accept();
    // Shown on the list view because the dialog has just been closed.
    if (listView)
        showSnackMessage(listView.data(), ChequeTexts::statusChanged);
}

QCoro::Task<void> changeChequeStatus(const RowActionContext& context, const ChequeRecord& cheque)
{
    if (!context.view || !context.container)
        co_return;
    // The dialog gets its own copy of the record and does the sending. It deletes itself on
    // closing, so nothing here touches it after the wait.
    auto* dialog = new ChequeStatusDialog(*context.container, cheque, context.view, context.view);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // open() returns at once, unlike exec(), and starts no nested event loop; the co_await below
    // is what waits for the dialog to close.
    dialog->open();
    co_await dialogFinished(dialog);
}

// ---------------------------------------------------------------- cancel

QDialog* makeChequeCancelDialog(QWidget* parent, const ChequeRecord& cheque)
{
    // Only builds the dialog: the caller opens it, sets how it is deleted and acts on the answer.
    // Yes and no do nothing but end it as accepted or rejected.
    auto* dialog = new QDialog(parent);
    frameDialog(dialog, ChequeTexts::cancelDialogTitle, QStringLiteral("chequeCancelDialog"));
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(28, 24, 28, 20);
    layout->setSpacing(8);
    layout->addWidget(dialogTitle(ChequeTexts::cancelDialogTitle, dialog));
    layout->addWidget(plainLine(ChequeTexts::cancelQuestion, dialog));
    layout->addWidget(plainLine(ChequeTexts::numberLine + cheque.number, dialog, QStringLiteral("chequeNumberLine")));
    layout->addWidget(
        plainLine(ChequeTexts::priceLine + formatToman(cheque.price), dialog, QStringLiteral("chequePriceLine")));
    layout->addWidget(
        plainLine(ChequeTexts::dueLine + jalaliShortDate(cheque.dueDate), dialog, QStringLiteral("chequeDueLine")));
    auto* warning = plainLine(ChequeTexts::cannotUndo, dialog, QStringLiteral("chequeCancelWarning"));
    // Replaces the "message" look that plainLine has just set.
    Theme::setLook(warning, QStringLiteral("warningLine"));
    layout->addWidget(warning);
    layout->addSpacing(6);

    auto* no = new QPushButton(ChequeTexts::dismiss, dialog);
    no->setObjectName(QStringLiteral("confirmNo"));
    auto* yes = new QPushButton(ChequeTexts::cancelAction, dialog);
    yes->setObjectName(QStringLiteral("confirmYes"));
    Theme::setLook(yes, QStringLiteral("destructive"));
    layout->addLayout(buttonRow(no, yes));
    QObject::connect(no, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(yes, &QPushButton::clicked, dialog, &QDialog::accept);
    // The focus starts on the harmless button, so a stray Space dismisses the dialog instead of
    // cancelling the cheque.
    no->setFocus();
    return dialog;
}

// `cheque` is read again after the dialog closes, so the caller has to keep it alive until this
// task ends. The view and the container are copied out of the context before the wait.
QCoro::Task<void> cancelCheque(const RowActionContext& context, const ChequeRecord& cheque)
{
    if (!context.view || !context.container)
        co_return;
    QPointer<QWidget> listView(context.view);
    AppContainer* container = context.container;
    QDialog* dialog = makeChequeCancelDialog(context.view, cheque);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    // An empty answer is not equal to Accepted, so it counts as a no, just like a rejection.
    const std::optional<int> answer = co_await dialogFinished(dialog);
    if (answer != QDialog::Accepted)
        co_return;
    const QString path = kChequesPath + u'/' + recordPathSegment(cheque.id) + QStringLiteral("/cancel");
    // The key made here serves one confirmation. Trying again means a new dialog and a new key,
    // unlike the status dialog, which keeps its key from press to press.
    try {
        // Keyed, so that the network stack never sends it twice.
        auto press = std::make_shared<PressKey>();
        const ApiBody none;
        ApiClient& client = container->read(apiClientProvider);
        co_await sendKeyed(client, press, "PATCH", path, none);
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        // As with the status change, the lists are reloaded here so that they show whether the
        // cheque was cancelled.
        if (isOutcomeUnknown(failure)) {
            afterChequeChange(*container);
            showErrorSnackIfMounted(listView, ApiTexts::outcomeUnknown);
            co_return;
        }
        showErrorSnackIfMounted(listView, serverErrorMessage(failure, ChequeTexts::cancelFailed));
        co_return;
    }
    afterChequeChange(*container);
    if (listView)
        showSnackMessage(listView.data(), ChequeTexts::canceledDone);
}
