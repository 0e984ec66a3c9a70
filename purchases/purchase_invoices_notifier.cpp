/*
 * Keeps one shared page of purchases in step with the server. Filter and search changes go into
 * the state first and then start a load, whose answer is applied only if no newer load has begun.
 * Edits go to the repository first and touch the listed items only after it has answered. A
 * request can outlive the notifier, so coroutines that use it after an await keep a guarded
 * pointer and their own hold on the repository. The controller at the end holds no list state: it
 * looks up the current notifier and forwards.
 */
#include "purchases/purchase_invoices_notifier.h"

#include "core/async/detached.h"
#include "core/state/app_container.h"
#include "core/util/jalali_calendar.h"
#include "sales/invoice_json.h"
#include "sales/invoices_notifier.h"

#include <QPointer>

const Provider<PurchaseInvoicesNotifier> PurchaseInvoicesProvider{[](AppContainer& c) {
    auto notifier = makeShared<PurchaseInvoicesNotifier>(c.get(PurchaseInvoiceRepositoryProvider));
    // Follow the repository: a new one (a new client) gives a new notifier.
    QObject::connect(&c, &AppContainer::invalidated, notifier.get(), [&c](const void* provider) {
        // Providers are told apart by address. The notifier is the connection's context, so Qt
        // drops the connection when that notifier is destroyed.
        if (provider == &PurchaseInvoiceRepositoryProvider)
            c.invalidate(PurchaseInvoicesProvider);
    });
    return notifier;
}};

// Starts empty on page 1 and requests nothing until a load is started.
PurchaseInvoicesNotifier::PurchaseInvoicesNotifier(std::shared_ptr<PurchaseInvoiceRepository> repository,
                                                   QObject* parent)
    : StateNotifier(PurchaseInvoiceListState{}, parent)
    , m_repository(std::move(repository))
    , m_today([] { return QDate::currentDate(); })
{
}

QCoro::Task<void> PurchaseInvoicesNotifier::load(std::optional<int> page)
{
    // Taken before the state changes, so a load that a listener starts in response to that change
    // counts as the newer one.
    const LatestLoad::Ticket ticket = m_loads.start();
    PurchaseInvoiceListState started = state();
    started.loading = true;
    started.error.reset();
    setState(started);

    const QPointer<PurchaseInvoicesNotifier> self(this);
    const auto repository = m_repository;
    std::optional<InvoicePage<PurchaseInvoice>> answer;
    QString failure;
    try {
        // `load(3)` asks for page 3; `load()` asks again for the page in the state. The arguments
        // come from the local copy, which stays unchanged while the request runs.
        answer = co_await repository->listPurchaseInvoices(started.filters, started.limit,
                                                           page.value_or(started.page), started.search);
    } catch (...) {
        failure = currentExceptionText();
    }
    // `self` must be tested first, since the ticket counter belongs to the notifier. An outdated
    // answer or failure is dropped without touching the state.
    if (!self || !self->m_loads.isLatest(ticket))
        co_return;
    // Builds on the state as it is now, not on `started`, so that changes made during the request
    // are not rolled back.
    self->setState(InvoiceListSteps::withLoadAnswer(self->state(), answer, failure));
}

void PurchaseInvoicesNotifier::startLoad()
{
    // `load` turns a failed request into error text, so the setters can return without awaiting
    // it.
    runDetached(load(), "[PurchaseInvoicesNotifier] load");
}

void PurchaseInvoicesNotifier::setFilter(const QString& key, const std::optional<QString>& value)
{
    setState(InvoiceListSteps::withFilter(state(), key, value));
    startLoad();
}

void PurchaseInvoicesNotifier::setDateRange(const std::optional<QString>& from, const std::optional<QString>& to)
{
    setState(InvoiceListSteps::withDateRange(state(), from, to));
    startLoad();
}

void PurchaseInvoicesNotifier::setMonth(std::optional<int> month)
{
    // A month filter carries no year, so the current Jalali year is supplied. It changes at
    // Nowruz, not on 1 January: 19 March 2024 gives 1402, 20 March 2024 gives 1403.
    setState(InvoiceListSteps::withMonth(state(), month, gregorianToJalali(m_today()).year));
    startLoad();
}

void PurchaseInvoicesNotifier::setSearch(const QString& text)
{
    setState(InvoiceListSteps::withSearch(state(), text));
    startLoad();
}

void PurchaseInvoicesNotifier::fail(const QString& text)
{
    PurchaseInvoiceListState next = state();
    next.error = text;
    setState(std::move(next));
}

void PurchaseInvoicesNotifier::replaceInvoice(const PurchaseInvoice& invoice)
{
    setState(InvoiceListSteps::withReplaced(state(), invoice));
}

// Every step after an await checks `self`: the notifier may be replaced (a
// new client) while a request runs.

QCoro::Task<PurchaseInvoice> PurchaseInvoicesNotifier::getById(QString id)
{
    // Only a failure touches the shared state here; a fetched purchase goes to the caller and is
    // not put into the list, unlike in `refreshOne`.
    const QPointer<PurchaseInvoicesNotifier> self(this);
    const auto repository = m_repository;
    try {
        PurchaseInvoice invoice = co_await repository->fetchPurchaseInvoice(id);
        co_return invoice;
    } catch (...) {
        if (self)
            self->fail(currentExceptionText());
        throw;
    }
}

QCoro::Task<PurchaseInvoice> PurchaseInvoicesNotifier::create(QJsonObject body, QString idempotencyKey)
{
    const QPointer<PurchaseInvoicesNotifier> self(this);
    const auto repository = m_repository;
    std::optional<PurchaseInvoice> created;
    try {
        created = co_await repository->createPurchaseInvoiceRequest(body, idempotencyKey);
    } catch (...) {
        if (self)
            self->fail(currentExceptionText());
        throw;
    }
    // The purchase exists on the server by now, so it is returned even when the notifier is gone;
    // only the list update is skipped.
    if (self) {
        PurchaseInvoiceListState next = self->state();
        next.items.append(*created);
        next.error.reset();
        self->setState(std::move(next));
    }
    co_return *created;
}

// The shared ending of `update`, `addPayment` and `cancel`: each hands over its request, and the
// purchase in the answer replaces the listed one. The caller gets no value, only completion or the
// rethrown failure.
QCoro::Task<void> PurchaseInvoicesNotifier::replaceWithAnswer(QCoro::Task<PurchaseInvoice> request)
{
    const QPointer<PurchaseInvoicesNotifier> self(this);
    const auto repository = m_repository;   // held until the answer comes
    std::optional<PurchaseInvoice> answer;
    try {
        answer = co_await std::move(request);
    } catch (...) {
        if (self)
            self->fail(currentExceptionText());
        throw;
    }
    if (self)
        self->replaceInvoice(*answer);
}

QCoro::Task<void> PurchaseInvoicesNotifier::update(QString id, QJsonObject body, QString idempotencyKey)
{
    return replaceWithAnswer(m_repository->updatePurchaseInvoiceRequest(id, body, idempotencyKey));
}

QCoro::Task<void> PurchaseInvoicesNotifier::addPayment(QString id, QJsonObject body, QString idempotencyKey)
{
    return replaceWithAnswer(m_repository->addPurchasePaymentRequest(id, body, idempotencyKey));
}

QCoro::Task<void> PurchaseInvoicesNotifier::cancel(QString id, QString idempotencyKey)
{
    return replaceWithAnswer(m_repository->cancelPurchaseInvoiceRequest(id, idempotencyKey));
}

QCoro::Task<void> PurchaseInvoicesNotifier::remove(QString id)
{
    const QPointer<PurchaseInvoicesNotifier> self(this);
    const auto repository = m_repository;
    try {
        co_await repository->deletePurchaseInvoiceRequest(id);
    } catch (...) {
        if (self)
            self->fail(currentExceptionText());
        throw;
    }
    if (self) {
        PurchaseInvoiceListState next = self->state();
        // Runs only after the server has accepted the deletion. If a load has meanwhile dropped
        // the purchase from the page, nothing matches and the items stay as they are.
        next.items.removeIf([&id](const PurchaseInvoice& invoice) { return invoice.id == id; });
        next.error.reset();
        self->setState(std::move(next));
    }
}

// Has no catch, so a failure leaves the shared error text alone and lets `refreshAfterChange`
// report it separately.
QCoro::Task<PurchaseInvoice> PurchaseInvoicesNotifier::refreshOne(QString id)
{
    const QPointer<PurchaseInvoicesNotifier> self(this);
    const auto repository = m_repository;
    PurchaseInvoice fresh = co_await repository->fetchPurchaseInvoice(id);
    if (self)
        self->replaceInvoice(fresh);
    co_return fresh;
}

// Does not pass a failed fetch on: callers would otherwise take it for a failure of the change,
// which the server has already accepted. Either `invoice` is set or `refreshError` takes the
// failure's text.
QCoro::Task<ReceiptChange> PurchaseInvoicesNotifier::refreshAfterChange(QString id)
{
    ReceiptChange change;
    try {
        change.invoice = co_await refreshOne(id);
    } catch (...) {
        change.refreshError = currentExceptionText();
    }
    co_return change;
}

QCoro::Task<ReceiptChange> PurchaseInvoicesNotifier::setExpectedReceiptDate(QString id, QDateTime date)
{
    const QPointer<PurchaseInvoicesNotifier> self(this);
    const auto repository = m_repository;
    QJsonObject body;
    // Converted to UTC, which can alter the calendar day: midnight on 1 May at +03:30 is sent as
    // 20:30 on 30 April.
    body.insert(QStringLiteral("expected_receipt_date"), InvoiceJson::isoText(date.toUTC()));
    co_await repository->updateReceiptDatesRequest(id, body);
    // The change has succeeded but no notifier is left to refresh, so the result carries neither a
    // purchase nor an error text. Callers must accept an empty `invoice`.
    if (!self)
        co_return ReceiptChange{};
    ReceiptChange change = co_await self->refreshAfterChange(id);
    co_return change;
}

QCoro::Task<ReceiptChange> PurchaseInvoicesNotifier::setReceived(QString id, bool received,
                                                                 std::optional<QDateTime> receivedAt,
                                                                 QString idempotencyKey)
{
    const QPointer<PurchaseInvoicesNotifier> self(this);
    const auto repository = m_repository;
    // Stands outside any try: a refused change reaches the caller before anything is fetched or
    // the list is touched.
    co_await repository->receiveGoodsRequest(id, received, receivedAt, idempotencyKey);
    if (!self)
        co_return ReceiptChange{};
    ReceiptChange change = co_await self->refreshAfterChange(id);
    co_return change;
}

// ---------------------------------------------------------------- controller

PurchaseInvoicesNotifier& PurchaseInvoiceListController::notifier() const
{
    // Looked up on each call rather than stored, because a new repository invalidates the provider
    // and a kept reference could outlive its notifier.
    return m_container.read(PurchaseInvoicesProvider);
}

QCoro::Task<void> PurchaseInvoiceListController::load(std::optional<int> page)
{
    return notifier().load(page);
}

void PurchaseInvoiceListController::setFilter(const QString& key, const std::optional<QString>& value)
{
    notifier().setFilter(key, value);
}

void PurchaseInvoiceListController::setSearch(const QString& text)
{
    notifier().setSearch(text);
}

void PurchaseInvoiceListController::setMonth(std::optional<int> month)
{
    notifier().setMonth(month);
}

QCoro::Task<PurchaseInvoice> PurchaseInvoiceListController::getById(QString id)
{
    return notifier().getById(std::move(id));
}

QCoro::Task<PurchaseInvoice> PurchaseInvoiceListController::create(QJsonObject body, QString idempotencyKey)
{
    return notifier().create(std::move(body), std::move(idempotencyKey));
}

QCoro::Task<void> PurchaseInvoiceListController::update(QString id, QJsonObject body, QString idempotencyKey)
{
    return notifier().update(std::move(id), std::move(body), std::move(idempotencyKey));
}

QCoro::Task<void> PurchaseInvoiceListController::remove(QString id)
{
    return notifier().remove(std::move(id));
}

QCoro::Task<ReceiptChange> PurchaseInvoiceListController::setExpectedReceiptDate(QString id, QDateTime date)
{
    return notifier().setExpectedReceiptDate(std::move(id), std::move(date));
}

QCoro::Task<ReceiptChange> PurchaseInvoiceListController::setReceived(QString id, bool received,
                                                                      std::optional<QDateTime> receivedAt,
                                                                      QString idempotencyKey)
{
    // The notifier found at the call handles the whole operation; if it is destroyed midway, its
    // own checks end the work.
    return notifier().setReceived(std::move(id), received, std::move(receivedAt), std::move(idempotencyKey));
}

QCoro::Task<void> PurchaseInvoiceListController::addPayment(QString id, QJsonObject body, QString idempotencyKey)
{
    return notifier().addPayment(std::move(id), std::move(body), std::move(idempotencyKey));
}

QCoro::Task<void> PurchaseInvoiceListController::cancel(QString id, QString idempotencyKey)
{
    return notifier().cancel(std::move(id), std::move(idempotencyKey));
}
