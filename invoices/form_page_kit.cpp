/*
 * Shows dialogs as pages and runs their sends. formPageColumn lays out the column under an app
 * bar, embedFormInPage puts the form in a scroll area below it, and closeFormPage leaves with a
 * result. sendWhenConnected waits for a connection before its send counts as ended;
 * sendPagePayment reports a send's outcome and closes the page on success. The page can vanish
 * during an await, so it is held by QPointer.
 */
#include "invoices/form_page_kit.h"

#include "core/async/detached.h"
#include "core/state/app_container.h"
#include "core/util/error_text.h"
#include "invoices/invoice_page_texts.h"
#include "widgets/common/page_app_bar.h"
#include "widgets/feedback/feedback.h"
#include "widgets/nav/navigator.h"
#include "widgets/net/connectivity_guard.h"
#include "widgets/theme/theme.h"

#include <QCoro/QCoroFuture>

#include <QDialog>
#include <QPromise>
#include <QScrollArea>
#include <QVBoxLayout>

#include <exception>
#include <memory>

QPointer<QWidget> formPageSnackHost(QWidget* page)
{
    if (!page)
        return {};
    if (Navigator* navigator = Navigator::of(page))
        return QPointer<QWidget>(navigator);
    return QPointer<QWidget>(page->window());
}

void closeFormPage(QWidget* page, bool result)
{
    if (!page)
        return;
    // Pops only when this page is on top; otherwise the pop would close a page opened above it.
    if (Navigator* navigator = Navigator::of(page); navigator && navigator->top() == page)
        navigator->pop(result);
}

QVBoxLayout* formPageColumn(QWidget* page, PageAppBar*& bar, const QString& title)
{
    page->setAttribute(Qt::WA_StyledBackground);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    bar = new PageAppBar(PageAppBar::TitlePlacement::Start, page);
    bar->setTitle(title);
    layout->addWidget(bar);
    return layout;
}

void embedFormInPage(QWidget* page, QVBoxLayout* column, QDialog* form, QWidget* above)
{
    // As a plain widget the dialog is laid out inside the page instead of opening as its own
    // window.
    form->setWindowFlags(Qt::Widget);
    form->setParent(page);
    const QPointer<QWidget> self(page);
    QObject::connect(form, &QDialog::rejected, page, [self] { closeFormPage(self, false); });
    auto* scroll = new QScrollArea(page);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* holder = new QWidget(scroll);
    auto* inner = new QVBoxLayout(holder);
    inner->setContentsMargins(16, 16, 16, 16);
    if (above) {
        above->setParent(holder);
        // Takes the form's width limits so that both line up in the column.
        above->setMinimumWidth(form->minimumWidth());
        above->setMaximumWidth(form->maximumWidth());
        inner->addWidget(above, 0, Qt::AlignHCenter | Qt::AlignTop);
    }
    inner->addWidget(form, 0, Qt::AlignHCenter | Qt::AlignTop);
    inner->addStretch(1);
    scroll->setWidget(holder);
    column->addWidget(scroll, 1);
    // Changing its parent hides a widget, so the form has to be shown explicitly.
    form->show();
}

namespace {

// Shared by the waiting press and the later send; failure stays null when the send succeeds.
struct LaterSend {
    QPromise<void> done;
    std::exception_ptr failure;
};

// Awaits a send started by the no-internet notice and tells the waiting press how it ended.
QCoro::Task<void> awaitLaterSend(std::shared_ptr<LaterSend> later, std::function<QCoro::Task<void>()> send)
{
    try {
        co_await send();
    } catch (...) {
        later->failure = std::current_exception();
    }
    // Finished last, after failure is set, because this wakes the waiting press, which then reads
    // failure.
    later->done.finish();
}

} // namespace

QCoro::Task<void> sendWhenConnected(QPointer<QWidget> page, std::function<QCoro::Task<void>()> send)
{
    auto later = std::make_shared<LaterSend>();
    later->done.start();
    std::function<void()> retry = [later, send] { runDetached(awaitLaterSend(later, send), "[FormPage] later send"); };
    const bool online = co_await ensureConnected(page, std::move(retry));
    if (!online) {
        // The send runs through retry here, so this path only waits for it and passes its
        // exception on, as a direct send would.
        co_await later->done.future();
        if (later->failure)
            std::rethrow_exception(later->failure);
        co_return;
    }
    if (!page)
        co_return;
    co_await send();
}

QCoro::Task<void> sendPagePayment(QPointer<QWidget> page, AppContainer* container,
                                  std::function<QCoro::Task<void>()> send, MoneyPlaces moved)
{
    // Looked up before the await: the page may be closed by the time the send ends, while its
    // navigator can still show the notice.
    const QPointer<QWidget> host = formPageSnackHost(page);
    const QPointer<AppContainer> alive(container);
    try {
        co_await send();
    } catch (...) {
        if (host && alive)
            showColoredSnack(host, serverErrorText(std::current_exception(), InvoicePageTexts::payFailed),
                             errorSnackColor);
        throw;   // the form stays open with its entries
    }
    if (!alive)
        co_return;   // the application's state is gone (signed out, or the program ends)
    refreshAfterMoneyMoved(*container, moved);
    if (host)
        showColoredSnack(host, InvoicePageTexts::paid, Theme::colors().success);
    closeFormPage(page, true);
}
