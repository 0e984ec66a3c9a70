/*
 * Shows one customer's payments and receipts a page at a time. The screen holds a query of
 * customer, page and kind; the pager, the filter and the container's invalidation signal all end
 * in watch(), which takes the entry for that query from customerPaymentsProvider and listens to
 * it. An entry starts its own request when constructed and settles as data or as an error.
 * render() then reads rows and page count from the raw answer and picks one of three stacked
 * views. The dialog wraps the same screen and adds a close button.
 */
#include "money/customer_payments.h"

#include "core/async/detached.h"
#include "core/net/api_client.h"
#include "core/state/app_container.h"
#include "core/util/date_format.h"
#include "core/util/json_format_error.h"
#include "core/util/number_format.h"
#include "core/util/server_date.h"
#include "core/util/digits.h"
#include "money/money_form_kit.h"
#include "money/money_form_texts.h"
#include "money/money_icons.h"
#include "money/money_texts.h"
#include "widgets/common/page_app_bar.h"
#include "widgets/common/progress_ring.h"
#include "widgets/feedback/feedback.h"
#include "resources/resource_operations.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace C = CustomerMoneyTexts;

namespace {
const QColor kPaidBlue(0x1E, 0x88, 0xE5);
const QColor kReceivedGreen(0x2E, 0x7D, 0x32);
} // namespace

// The limit is left out because operator== ignores it and equal keys must hash equally, so two
// queries that differ in limit alone share one entry. An unset type is hashed as a marker
// character; a clash with a real type would cost speed, not correctness, since equality still
// decides.
size_t qHash(const CustomerPaymentsQuery& query, size_t seed) noexcept
{
    return qHashMulti(seed, query.customerId, query.page, query.type.value_or(QStringLiteral("\x01")));
}

QueryParams customerPaymentsParameters(const CustomerPaymentsQuery& query)
{
    QueryParams parameters{{QStringLiteral("page"), QString::number(query.page)},
                           {QStringLiteral("limit"), QString::number(query.limit)}};
    if (query.type)
        parameters.append({QStringLiteral("type"), *query.type});
    return parameters;
}

CustomerPaymentsEntry::CustomerPaymentsEntry(AppContainer& container, CustomerPaymentsQuery query)
    : StateNotifier(AsyncValue<QJsonObject>::loading())
{
    // load() is static and takes a QPointer because the coroutine can outlive the entry. The query
    // is moved into a by-value parameter, so it lives in the coroutine's own frame and not in this
    // constructor's.
    runDetached(load(QPointer<CustomerPaymentsEntry>(this), &container, std::move(query)), "[CustomerPayments] load");
}

QCoro::Task<void> CustomerPaymentsEntry::load(QPointer<CustomerPaymentsEntry> self, AppContainer* container,
                                              CustomerPaymentsQuery query)
{
    // Both paths below replace this value, so loading is never published again. A failed request
    // and a body that is not an object both end in the catch and reach the screen as an error
    // state.
    AsyncValue<QJsonObject> outcome = AsyncValue<QJsonObject>::loading();
    try {
        const QString path = QStringLiteral("/customer/") + recordPathSegment(query.customerId) + QStringLiteral("/payments");
        const ApiResponse response = co_await container->read(apiClientProvider).get(path, customerPaymentsParameters(query));
        if (!response.body.isObject())
            throw JsonFormatError("payments answer: the body is not an object");
        outcome = AsyncValue<QJsonObject>::data(response.body.toObject());
    } catch (...) {
        outcome = AsyncValue<QJsonObject>::error(currentExceptionText(), std::current_exception());
    }
    // The entry may have been destroyed during the co_await; the answer is then dropped.
    // Publishing stands outside the try, so an exception thrown by a listener is not mistaken for
    // a failed request.
    if (self)
        self->setState(std::move(outcome));
}

QList<CustomerPaymentRow> readCustomerPayments(const QJsonObject& answer)
{
    QList<CustomerPaymentRow> rows;
    const QJsonValue data = answer.value(QLatin1String("data"));
    // An answer without a "data" array gives an empty list, not an error.
    if (!data.isArray())
        return rows;
    for (const QJsonValue& element : data.toArray()) {
        if (!element.isObject())
            continue;
        const QJsonObject movement = element.toObject();
        CustomerPaymentRow row;
        // Any action other than "deposit", a missing one included, counts as received from the
        // customer.
        row.paid = movement.value(QLatin1String("action")).toString() == QLatin1String("deposit");
        // An amount that cannot be read becomes 0 here, so the movement still gets its card.
        row.amount = Decimal::fromJson(movement.value(QLatin1String("amount"))).value_or(Decimal());
        row.dateText = persianDigits(jalaliLongDate(parseServerDate(movement.value(QLatin1String("created_at")))));
        const QJsonValue description = movement.value(QLatin1String("description"));
        // Trimming serves the blank test alone; the text is stored with its own spaces.
        if (description.isString() && !description.toString().trimmed().isEmpty())
            row.description = description.toString();
        rows.append(row);
    }
    return rows;
}

int customerPaymentPages(const QJsonObject& answer)
{
    const QJsonValue pages = answer.value(QLatin1String("meta")).toObject().value(QLatin1String("pages"));
    // toInt() gives 0 for a number that is not whole, so 2.5 becomes 1, as do 0 and -3; 7 stays 7.
    // A missing "meta" reads as an empty object and also gives 1.
    return pages.isDouble() ? std::max(1, pages.toInt()) : 1;
}

CustomerPaymentsScreen::CustomerPaymentsScreen(const CustomerRecord& customer, QWidget* parent)
    : CustomerPaymentsScreen(AppContainer::instance(), customer, parent)
{
}

CustomerPaymentsScreen::CustomerPaymentsScreen(AppContainer& container, const CustomerRecord& customer,
                                               QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_customer(customer)
{
    m_query.customerId = customer.id;
    auto* frame = new MoneyPageFrame(C::paymentsTitle + customer.name, this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    // This page has no action to put at the bottom, so the widget holding the bar is hidden.
    frame->bottomBar()->parentWidget()->hide();

    auto* body = new QWidget(this);
    frame->column()->addWidget(body, 1);
    // The ring, the error label and the list share this stack; render() switches between them,
    // which hides filter and pager while a page loads or has failed.
    m_stack = new QStackedLayout(body);
    m_loading = centredProgressRing(body);
    m_loading->setMinimumHeight(300);
    m_stack->addWidget(m_loading);
    m_error = makePlainLabel(QString(), body);
    m_error->setAlignment(Qt::AlignCenter);
    m_error->setWordWrap(true);
    m_error->setMinimumHeight(300);
    m_stack->addWidget(m_error);

    m_list = new QWidget(body);
    auto* list = new QVBoxLayout(m_list);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(12);
    auto* filters = new QHBoxLayout;
    auto* kind = new MoneyChoice(C::kindLabel, m_list);
    m_kind = kind->box();
    // The values are the server's words, seen from the customer's account: "withdrawal" is money
    // received from the customer, "deposit" money paid to the customer.
    kind->setEntries({{C::receivedKind, QStringLiteral("withdrawal")}, {C::paidKind, QStringLiteral("deposit")}});
    connect(kind, &MoneyChoice::picked, this, [this](const QString& value) { setType(value); });
    filters->addWidget(kind, 1);
    m_clear = new QPushButton(C::clearFilter, m_list);
    m_clear->setProperty("variant", QStringLiteral("outlined"));
    m_clear->setAccessibleName(C::clearFilter);
    connect(m_clear, &QPushButton::clicked, this, [this] { setType(std::nullopt); });
    filters->addWidget(m_clear, 1, Qt::AlignBottom);
    list->addLayout(filters);
    m_rowsLayout = new QVBoxLayout;
    m_rowsLayout->setSpacing(10);
    list->addLayout(m_rowsLayout);
    auto* pager = new QHBoxLayout;
    pager->addStretch(1);
    m_previous = new QPushButton(C::previous, m_list);
    m_previous->setProperty("variant", QStringLiteral("text"));
    // The page is read at the click, not when connecting, so each click steps from the page then
    // current.
    connect(m_previous, &QPushButton::clicked, this, [this] { setPage(m_query.page - 1); });
    pager->addWidget(m_previous);
    m_pageLabel = makePlainLabel(QString(), m_list);
    pager->addWidget(m_pageLabel);
    m_next = new QPushButton(C::next, m_list);
    m_next->setProperty("variant", QStringLiteral("text"));
    connect(m_next, &QPushButton::clicked, this, [this] { setPage(m_query.page + 1); });
    pager->addWidget(m_next);
    pager->addStretch(1);
    list->addLayout(pager);
    m_stack->addWidget(m_list);

    // A payment or receipt fetches the pages again; follow the new entry.
    connect(&m_container, &AppContainer::invalidated, this, [this](const void* provider) {
        // Providers are told apart by address. Calling watch() is necessary because m_entry still
        // holds the old entry, which would otherwise stay on display with the old movements.
        if (provider == &customerPaymentsProvider)
            watch();
    });
    // This must come after all widgets exist: watch() renders at once, and render() uses the
    // stack, the labels and the pager buttons.
    watch();
}

void CustomerPaymentsScreen::setPage(int page)
{
    // Only the lower end is held here; at the upper end render() hides the next button on the last
    // page.
    m_query.page = std::max(1, page);
    watch();
}

void CustomerPaymentsScreen::setType(const std::optional<QString>& type)
{
    m_query.type = type;
    // Another kind has its own number of pages, so page 4 of the full list may not exist among the
    // payments alone.
    m_query.page = 1;
    // A type picked in the box is already showing there, so the box needs resetting only when the
    // filter is cleared.
    if (!type)
        m_kind->setCurrentIndex(-1);
    watch();
}

void CustomerPaymentsScreen::watch()
{
    std::shared_ptr<CustomerPaymentsEntry> next = m_container.get(customerPaymentsProvider, m_query);
    // Asking again for an unchanged query can return the entry already watched, whose connection
    // is then kept. Otherwise the old connection is cut first, so a late answer for a page the
    // user has left cannot redraw the screen. On the first call there is nothing to disconnect.
    // The shared pointer keeps the watched entry alive.
    if (next != m_entry) {
        disconnect(m_connection);
        m_entry = std::move(next);
        m_connection = connect(m_entry.get(), &Notifier::changed, this, [this] { render(); });
    }
    // A kept entry may already have its data and would send no further change, so the screen is
    // drawn without waiting for the signal.
    render();
}

void CustomerPaymentsScreen::render()
{
    const auto& state = m_entry->state();
    Shown shown = Shown::loading;
    if (state.hasError()) {
        shown = Shown::failed;
        m_error->setText(MoneyFormTexts::errorPrefix + state.errorMessage());
        m_stack->setCurrentWidget(m_error);
    } else if (state.hasData()) {
        shown = Shown::list;
        const QJsonObject& answer = *state.value();
        // Rows and cards are replaced only when data arrives. During loading or after an error
        // rows() still returns those of the last page drawn.
        m_rows = readCustomerPayments(answer);
        // The old cards are destroyed later by the event loop, and the layout drops each one as it
        // goes. The list is cleared at once, so rowWidgets() names the new cards only.
        for (QWidget* widget : std::as_const(m_rowWidgets))
            widget->deleteLater();
        m_rowWidgets.clear();
        for (const CustomerPaymentRow& row : std::as_const(m_rows)) {
            QFrame* card = makeMoneyCard(m_list);
            auto* line = new QHBoxLayout;
            const QColor color = row.paid ? kPaidBlue : kReceivedGreen;
            auto* icon = new QLabel(card);
            // The server's "deposit" is money paid out to the customer, hence the Withdraw icon
            // for a paid row.
            icon->setPixmap(moneyIcon(row.paid ? MoneyIcon::Withdraw : MoneyIcon::Deposit, color).pixmap(24, 24));
            line->addWidget(icon, 0, Qt::AlignTop);
            auto* texts = new QVBoxLayout;
            texts->addWidget(makeBoldLabel(formatToman(row.amount), card, 11));
            texts->addWidget(makePlainLabel(row.dateText, card));
            if (!row.description.isEmpty()) {
                auto* description = makePlainLabel(C::descriptionLine + row.description, card);
                description->setWordWrap(true);
                texts->addWidget(description);
            }
            line->addLayout(texts, 1);
            auto* word = makePlainLabel(row.paid ? C::paidKind : C::receivedKind, card);
            // Paid and received words take their movement's colour.
            word->setStyleSheet(QStringLiteral("color: %1; font-weight: 700;").arg(color.name()));
            line->addWidget(word, 0, Qt::AlignTop);
            // The cast is unchecked and relies on makeMoneyCard() giving the card a QVBoxLayout.
            static_cast<QVBoxLayout*>(card->layout())->addLayout(line);
            m_rowsLayout->addWidget(card);
            m_rowWidgets.append(card);
        }
        const int pages = customerPaymentPages(answer);
        // With 3 pages, page 1 shows next alone, page 2 both buttons and page 3 previous alone; a
        // single page shows neither.
        m_previous->setVisible(m_query.page > 1);
        m_next->setVisible(m_query.page < pages);
        m_pageLabel->setText(C::pagePrefix + formatFaNumber(m_query.page) + C::pageOf + formatFaNumber(pages));
        m_stack->setCurrentWidget(m_list);
    } else {
        m_stack->setCurrentWidget(m_loading);
    }
    // The signal marks a change of view, not of content: going from one kept page to another stays
    // at list and sends nothing. m_shown is set first, so a listener calling shown() gets the new
    // value.
    if (shown != m_shown) {
        m_shown = shown;
        Q_EMIT shownChanged();
    }
}

// Screen and button are children of the dialog, which destroys them with itself.
CustomerPaymentsDialog::CustomerPaymentsDialog(AppContainer& container, const CustomerRecord& customer,
                                               QWidget* parent)
    : QDialog(parent)
    , m_screen(new CustomerPaymentsScreen(container, customer, this))
    , m_close(new QPushButton(MoneyTexts::closeLabel, this))
{
    setObjectName(QStringLiteral("customerPaymentsDialog"));
    setWindowTitle(C::paymentsTitle + customer.name);
    setAccessibleName(C::paymentsTitle + customer.name);
    resize(640, 640);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 12);
    column->addWidget(m_screen, 1);
    m_close->setProperty("variant", QStringLiteral("outlined"));
    m_close->setAccessibleName(MoneyTexts::closeLabel);
    // Push buttons in a QDialog are auto-default, so Enter could otherwise press this one and
    // close the list.
    m_close->setAutoDefault(false);
    // Escape also ends in reject(), so both ways of closing give the same result.
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(16, 0, 16, 0);
    buttons->addStretch(1);
    buttons->addWidget(m_close);
    column->addLayout(buttons);
}
