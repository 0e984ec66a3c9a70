/*
 * Shows the shipping of one sales invoice and turns clicks on it into server calls. m_invoice is
 * the source for the widgets: rebuild() deletes the body and builds it anew when the invoice or
 * the shipping options change. A change runs from openShippingDialog() through the connection
 * guard to saveShipping(), whose answer goes to setInvoice() and then to the host;
 * notifyCustomer() is a separate path. m_saving and m_sharing survive a rebuild, and updateBusy()
 * applies them to whichever buttons exist. The card can be destroyed while a coroutine waits, so
 * later steps reach it through a QPointer.
 */
#include "invoices/shipping_card.h"

#include "core/async/detached.h"
#include "core/state/app_container.h"
#include "core/util/date_format.h"
#include "core/util/error_text.h"
#include "core/util/digits.h"
#include "invoices/invoice_detail_texts.h"
#include "invoices/shipping_dialog.h"
#include "invoices/shipping_message.h"
#include "sales/invoices_notifier.h"
#include "sales/shipping_options_provider.h"
#include "shell/support/open_external_link.h"
#include "widgets/common/busy_button.h"
#include "widgets/common/dialog_await.h"
#include "widgets/feedback/feedback.h"
#include "widgets/feedback/snack_host.h"
#include "widgets/net/connectivity_guard.h"
#include "widgets/theme/theme.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace D = DetailTexts;

namespace {


// The five steps: circles joined by lines, the label and the time under each.
class ShippingStatusSteps : public QWidget {
public:
    // The labels are looked up once here, so a change of the options reaches them only because the
    // card then builds a new widget. The body reads m_steps, since the parameter has already been
    // moved from.
    ShippingStatusSteps(QList<ShippingStepLook> steps, bool cancelled, const ShippingOptions& options, QWidget* parent)
        : QWidget(parent)
        , m_steps(std::move(steps))
        , m_cancelled(cancelled)
    {
        for (const ShippingStepLook& step : m_steps)
            m_labels.append(shippingStatusLabel(options, step.status));
        // The drawing ends at 73: the circle is centred at 13, the label starts at 27 and is 30
        // high, and the time takes 57 to 73.
        setMinimumHeight(74);
        // The steps are painted rather than made of child widgets, so a screen reader gets them
        // from this name: the labels in order, with a tick after those that are done.
        QStringList accessible;
        for (int i = 0; i < m_steps.size(); ++i)
            accessible.append(m_labels.at(i) + (m_steps.at(i).done ? QStringLiteral(" ✓") : QString()));
        setAccessibleName(accessible.join(QStringLiteral("، ")));
    }

protected:
    // Draws each step in its own column of equal width. A connecting line is made of two halves
    // that meet at the column border, one drawn by each neighbour, so a step needs no knowledge of
    // the other's position.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const int count = static_cast<int>(m_steps.size());
        const qreal columnWidth = width() / qreal(count);
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        const qreal cy = 13;
        for (int i = 0; i < count; ++i) {
            const ShippingStepLook& step = m_steps.at(i);
            // Painting does not mirror by itself, so the column is flipped here. With 5 steps in a
            // width of 500, step 0 in a right-to-left layout lands in column 4 with its centre at
            // 450; its outgoing half runs from 439 to 400, where step 1's incoming half (361 to
            // 400) meets it.
            const int visual = rtl ? count - 1 - i : i;
            const qreal cx = columnWidth * visual + columnWidth / 2;
            // The line towards the previous step and towards the next one.
            const qreal before = rtl ? cx + 11 : cx - 11;
            const qreal beforeEnd = rtl ? columnWidth * (visual + 1) : columnWidth * visual;
            const qreal after = rtl ? cx - 11 : cx + 11;
            const qreal afterEnd = rtl ? columnWidth * visual : columnWidth * (visual + 1);
            // The first step has no predecessor and the last no successor, so their outer halves
            // are left out. In a right-to-left layout the start lies right of the end, hence min
            // and abs: a rectangle needs its left edge and a positive width.
            if (i > 0)
                p.fillRect(QRectF(QPointF(std::min(before, beforeEnd), cy - 1.5), QSizeF(std::abs(beforeEnd - before), 3)),
                           step.circle);
            if (i + 1 < count) {
                const bool nextDone = m_steps.at(i + 1).done;
                // The outgoing half takes the step's colour only when the next step is done too,
                // so the coloured line stops at the last step reached instead of pointing half way
                // to the following one.
                const QColor color = m_cancelled || !nextDone ? DetailColors::grey300 : step.circle;
                p.fillRect(QRectF(QPointF(std::min(after, afterEnd), cy - 1.5), QSizeF(std::abs(afterEnd - after), 3)), color);
            }
            p.setPen(Qt::NoPen);
            p.setBrush(step.circle);
            p.drawEllipse(QPointF(cx, cy), 11, 11);
            p.setPen(Qt::white);
            QFont mark = font();
            mark.setPixelSize(step.done ? 14 : 11);
            mark.setBold(true);
            p.setFont(mark);
            const QRectF circle(cx - 11, cy - 11, 22, 22);
            p.drawText(circle, Qt::AlignCenter, step.done ? QStringLiteral("✓") : QString::number(i + 1));
            QFont labelFont = font();
            labelFont.setPixelSize(11);
            // A cancelled shipping has no step in progress, so no label is bold then, even if a
            // step is marked current.
            labelFont.setBold(step.current && !m_cancelled);
            p.setFont(labelFont);
            p.setPen(step.done ? QColor(0, 0, 0, 222) : DetailColors::grey600);
            const QRectF labelBox(cx - columnWidth / 2 + 2, cy + 14, columnWidth - 4, 30);
            p.drawText(labelBox, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, m_labels.at(i));
            // A step can be done without a time, when the history has no entry for it; the space
            // under the label then stays empty.
            if (step.done && step.at) {
                QFont small = font();
                small.setPixelSize(10);
                p.setFont(small);
                p.setPen(DetailColors::grey500);
                p.drawText(QRectF(cx - columnWidth / 2, cy + 44, columnWidth, 16), Qt::AlignHCenter,
                           persianDigits(jalaliShortDate(*step.at)));
            }
        }
    }

private:
    QList<ShippingStepLook> m_steps;
    QStringList m_labels;
    bool m_cancelled;
};

// Plain text is set explicitly because QLabel otherwise guesses the format, and a note or an
// address that looks like markup would be rendered as such instead of being shown as typed.
QLabel* cardLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// The object name picks the rule in the style sheet that the card's constructor appends, so the
// two names must stay the same in both places. The icon colour follows the look as well: white on
// the filled button, the primary colour on the outlined one.
BusyButton* cardActionButton(const QString& icon, const QString& label, BusyButton::Look look, QWidget* parent)
{
    auto* button = new BusyButton(label, look, parent);
    button->setObjectName(look == BusyButton::Look::Filled ? QStringLiteral("shippingFilledButton")
                                                           : QStringLiteral("shippingOutlinedButton"));
    button->setIdleIcon(invoiceLineIcon(icon, look == BusyButton::Look::Filled ? Qt::white : Theme::colors().primary));
    button->setAccessibleName(label);
    button->setDisabledWhileBusy(true);
    button->setMinimumHeight(40);
    return button;
}

// The button shows only an icon, so the tip doubles as its accessible name.
QToolButton* cardSmallButton(const QString& icon, const QString& tip, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setIcon(invoiceLineIcon(icon, Theme::colors().primary));
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setAutoRaise(true);
    return button;
}

// Both parameters are taken by value because the coroutine outlives the call. The action's
// captures live in its function object, and the copy in this frame keeps them alive until the
// awaited action has finished.
QCoro::Task<void> runGuardedAction(QPointer<QWidget> host, AsyncAction action)
{
    if (!host)
        co_return;
    // The retry may run long after this coroutine has ended, so it owns copies of the host pointer
    // and the action and looks at the host again before starting.
    std::function<void()> retry = [host, action] {
        if (host)
            runDetached(action(), "[runWhenConnected] retry");
    };
    const bool online = co_await ensureConnected(host, std::move(retry));
    // The host is checked a second time because it may have been destroyed while the connection
    // was being tested. When offline, this run ends here and the action is left to the retry.
    if (!online || !host)
        co_return;
    co_await action();
}

} // namespace

// Returns a function that starts the action and comes back at once, without a result to wait for.
// It holds the host weakly, so the guard may be stored in a child or outlive the screen; with the
// host gone it does nothing.
RunWhenConnected runWhenConnectedFor(QWidget* host)
{
    const QPointer<QWidget> guard(host);
    return [guard](AsyncAction action) { runDetached(runGuardedAction(guard, std::move(action)), "[runWhenConnected]"); };
}

// Reads both the shipping's own status and the invoice's payment status: a cancelled invoice
// freezes its shipping even when that was still under way. Without a shipping the answer is false,
// because there is nothing to edit yet; starting one is offered by buildWithout().
bool shippingEditable(const SalesInvoice& invoice)
{
    if (!invoice.shipping)
        return false;
    const QString& status = invoice.shipping->status;
    return status != ShippingStatus::delivered && status != ShippingStatus::canceled
        && invoice.paymentStatus != QLatin1String("canceled");
}

// Works on the position in the step order, counted from 0. Position 3 still yields the entry at 4;
// position 4 has no successor, and a status that is not in the list gives -1 and so nothing.
std::optional<QString> nextShippingStatus(const QString& status)
{
    const QList<QString>& order = shippingStepOrder();
    const qsizetype at = order.indexOf(status);
    if (at < 0 || at >= 4)
        return std::nullopt;
    return order.at(at + 1);
}

// Steps are counted from 1 here to match shippingStepIndex(). With a current index of 3, steps 1
// to 3 are done, step 3 is also the current one, and steps 4 and 5 stay grey. A cancelled shipping
// has no done steps, whatever its index.
QList<ShippingStepLook> shippingStepLooks(const InvoiceShipping& shipping, const ShippingOptions&)
{
    QList<ShippingStepLook> looks;
    const int current = shippingStepIndex(shipping.status);
    const bool cancelled = shipping.status == ShippingStatus::canceled;
    const bool delivered = shipping.status == ShippingStatus::delivered;
    int position = 0;
    for (const QString& status : shippingStepOrder()) {
        ++position;
        ShippingStepLook look;
        look.status = status;
        look.done = !cancelled && current >= position;
        look.current = current == position;
        // The colour depends on the whole shipping as well as on the step: cancelling greys all
        // circles, and delivery turns the done ones from the primary colour to green.
        look.circle = cancelled ? DetailColors::grey400 : look.done ? (delivered ? DetailColors::green : Theme::colors().primary) : DetailColors::grey300;
        if (look.done) {
            // The search stops at the first match, so if a status occurs twice in the history the
            // earlier entry in the list gives the time.
            for (const ShippingHistoryEntry& entry : shipping.history) {
                if (entry.status == status) {
                    look.at = entry.at;
                    break;
                }
            }
        }
        looks.append(look);
    }
    return looks;
}

// The container is kept by reference and must outlive the card. The card is the context object of
// the connection, so the options' signal stops reaching it once it is destroyed.
InvoiceShippingCard::InvoiceShippingCard(AppContainer& container, SalesInvoice invoice,
                                         RunWhenConnected runWhenConnected,
                                         std::function<void(const SalesInvoice&)> onUpdated, QWidget* parent)
    : DetailSectionCard(parent)
    , m_container(container)
    , m_invoice(std::move(invoice))
    , m_runWhenConnected(std::move(runWhenConnected))
    , m_onUpdated(std::move(onUpdated))
{
    setAccessibleName(D::shipping);
    // Appended to the existing sheet, because setStyleSheet() replaces the whole text and would
    // drop what the base class has set. A single arg() fills every %1.
    setStyleSheet(styleSheet() + QStringLiteral(
        "QPushButton#shippingFilledButton { background: %1; color: white; font-weight: 600; border-radius: 10px; padding: 0 14px; }"
        "QPushButton#shippingFilledButton:disabled { background: #BDBDBD; }"
        "QPushButton#shippingOutlinedButton { color: %1; border: 1px solid %1; border-radius: 10px; padding: 0 14px; background: white; }"
        "QPushButton#shippingOutlinedButton:disabled { color: #9E9E9E; border-color: #BDBDBD; }")
                                     .arg(Theme::colors().primary.name()));
    // The labels follow the server's options once they are in.
    auto& provider = m_container.read(ShippingOptionsProvider);
    connect(&provider, &ShippingOptionsNotifier::changed, this, [this] { rebuild(); });
    rebuild();
}

// Read anew on each call instead of being cached, so a rebuild after the provider's signal picks
// up the new labels.
const ShippingOptions& InvoiceShippingCard::options() const
{
    return m_container.read(ShippingOptionsProvider).options();
}

void InvoiceShippingCard::setInvoice(const SalesInvoice& invoice)
{
    m_invoice = invoice;
    rebuild();
}

// The order matters: deleting the body destroys its buttons and labels, so the pointers to them
// are cleared before anything else can read them, and the build functions then fill in just those
// that apply. Pointers taken from the accessors are invalid after this call.
void InvoiceShippingCard::rebuild()
{
    delete m_body;
    m_start = m_edit = m_send = m_next = nullptr;
    m_copy = m_track = nullptr;
    m_badge = nullptr;
    m_rowLabels.clear();
    m_body = new QWidget(this);
    auto* layout = new QVBoxLayout(m_body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    column()->addWidget(m_body);

    auto* header = new QHBoxLayout;
    auto* glyph = new QLabel(m_body);
    glyph->setPixmap(invoiceLineIcon(QStringLiteral("truck"), Theme::colors().primary).pixmap(22, 22));
    auto* title = cardLabel(D::shipping, m_body);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    titleFont.setPixelSize(15);
    title->setFont(titleFont);
    header->addWidget(glyph);
    header->addWidget(title, 1);
    layout->addLayout(header);

    if (m_invoice.shipping) {
        const InvoiceShipping& s = *m_invoice.shipping;
        const QColor color = shippingStatusColor(s.status);
        m_badge = cardLabel(shippingStatusLabel(options(), s.status), m_body);
        m_badge->setObjectName(QStringLiteral("shippingStatusBadge"));
        m_badge->setAccessibleName(m_badge->text());
        // Each arg() replaces the lowest remaining number, so the calls must keep this order: the
        // colour name, then red, green and blue. The alpha of 38 out of 255 gives a tint of about
        // 15 percent behind text of the full colour.
        m_badge->setStyleSheet(QStringLiteral("QLabel { color: %1; background: rgba(%2, %3, %4, 38); border-radius: 8px;"
                                              " padding: 3px 10px; font-weight: 700; font-size: 12px; }")
                                   .arg(color.name())
                                   .arg(color.red())
                                   .arg(color.green())
                                   .arg(color.blue()));
        header->addWidget(m_badge);
        buildWith(s);
    } else {
        buildWithout();
    }
    // A child created under a parent that is already on screen starts hidden, so it is shown
    // explicitly.
    m_body->show();
    // The new buttons start idle; a save or share still running has to be put back onto them.
    updateBusy();
}

// A cancelled invoice gets the explanation alone, since no shipping can be started for it. The
// cast, like those in buildWith() and addInfoRow(), relies on rebuild() having given the body a
// QVBoxLayout.
void InvoiceShippingCard::buildWithout()
{
    auto* layout = static_cast<QVBoxLayout*>(m_body->layout());
    const bool cancelled = m_invoice.paymentStatus == QLatin1String("canceled");
    auto* text = cardLabel(cancelled ? D::cancelledNoShipping : D::noShipping, m_body);
    text->setWordWrap(true);
    text->setStyleSheet(QStringLiteral("QLabel { color: #757575; }"));
    layout->addWidget(text);
    if (!cancelled) {
        m_start = cardActionButton(QStringLiteral("add"), D::startShipping, BusyButton::Look::Filled, m_body);
        connect(m_start, &QPushButton::clicked, this,
                [this] { runDetached(openShippingDialog(), "[InvoiceShippingCard] start"); });
        layout->addWidget(m_start);
    }
}

// Appends the row at the end of the body, so the order of the calls is the order on screen and in
// m_rowLabels. A trailing widget may come without a parent; the row adopts it here and deletes it
// with the body.
void InvoiceShippingCard::addInfoRow(const QString& icon, const QString& label, const QString& value, QWidget* trailing)
{
    auto* row = new QWidget(m_body);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 2, 0, 2);
    layout->setSpacing(8);
    auto* glyph = new QLabel(row);
    glyph->setPixmap(invoiceLineIcon(icon, DetailColors::grey600).pixmap(18, 18));
    auto* name = cardLabel(label, row);
    name->setStyleSheet(QStringLiteral("QLabel { color: #757575; }"));
    auto* shown = cardLabel(value, row);
    shown->setWordWrap(true);
    shown->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    QFont bold = shown->font();
    bold.setBold(true);
    shown->setFont(bold);
    layout->addWidget(glyph);
    layout->addWidget(name);
    layout->addWidget(shown, 1);
    if (trailing) {
        trailing->setParent(row);
        layout->addWidget(trailing);
    }
    row->setAccessibleName(label + QStringLiteral(": ") + value);
    static_cast<QVBoxLayout*>(m_body->layout())->addWidget(row);
    m_rowLabels.append(label);
}

// Builds from top to bottom, leaving out rows whose value is absent. s refers into m_invoice, so
// the invoice must not be replaced while this runs; the click handlers capture the card and read
// m_invoice again when they fire.
void InvoiceShippingCard::buildWith(const InvoiceShipping& s)
{
    auto* layout = static_cast<QVBoxLayout*>(m_body->layout());
    const bool cancelled = s.status == ShippingStatus::canceled;
    layout->addWidget(new ShippingStatusSteps(shippingStepLooks(s, options()), cancelled, options(), m_body));
    if (cancelled) {
        QString text = D::shippingCancelled;
        if (s.canceledAt)
            text += QStringLiteral(" (") + persianDigits(jalaliShortDate(*s.canceledAt)) + QStringLiteral(")");
        auto* line = cardLabel(text, m_body);
        line->setAlignment(Qt::AlignCenter);
        line->setStyleSheet(QStringLiteral("QLabel { color: #F44336; font-weight: 700; }"));
        layout->addWidget(line);
    }
    layout->addWidget(makeDivider(m_body));

    if (s.carrier)
        addInfoRow(QStringLiteral("truck"), D::carrier, carrierLabel(options(), s.carrier));
    if (s.trackingCode) {
        auto* buttons = new QWidget;
        auto* row = new QHBoxLayout(buttons);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        m_copy = cardSmallButton(QStringLiteral("copy"), D::copy, buttons);
        connect(m_copy, &QToolButton::clicked, this, [this] { copyTrackingCode(); });
        row->addWidget(m_copy);
        // The link button sits in the tracking code's row, so a tracking link without a code is
        // not shown.
        if (s.trackingUrl) {
            m_track = cardSmallButton(QStringLiteral("link"), D::trackOnSite, buttons);
            connect(m_track, &QToolButton::clicked, this,
                    [this] { runDetached(openTrackingLink(), "[InvoiceShippingCard] track"); });
            row->addWidget(m_track);
        }
        addInfoRow(QStringLiteral("barcode"), D::trackingCode, *s.trackingCode, buttons);
    }
    if (m_invoice.deliveryDate)
        addInfoRow(QStringLiteral("calendar"), D::shippingDate, persianDigits(jalaliLongDate(*m_invoice.deliveryDate)));
    // A missing address still gets a row saying that none is recorded. An address that is present
    // but gives an empty text gets no address row, while its receiver and postal code can still
    // appear.
    if (!s.address) {
        addInfoRow(QStringLiteral("pin"), D::address, D::notRecorded);
    } else {
        const ShippingAddress& a = *s.address;
        QStringList receiver;
        if (a.receiverName)
            receiver.append(*a.receiverName);
        if (a.receiverPhone)
            receiver.append(*a.receiverPhone);
        if (!receiver.isEmpty())
            addInfoRow(QStringLiteral("person"), D::receiver, receiver.join(QStringLiteral(" · ")));
        if (const QString text = shippingAddressText(a); !text.isEmpty())
            addInfoRow(QStringLiteral("pin"), D::address, text);
        if (a.postalCode)
            addInfoRow(QStringLiteral("pin"), D::postalCode, *a.postalCode);
    }
    if (s.note)
        addInfoRow(QStringLiteral("note"), D::note, *s.note);

    const bool editable = shippingEditable(m_invoice);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    if (editable) {
        m_edit = cardActionButton(QStringLiteral("edit"), D::edit, BusyButton::Look::Outlined, m_body);
        connect(m_edit, &QPushButton::clicked, this,
                [this] { runDetached(openShippingDialog(), "[InvoiceShippingCard] edit"); });
        buttons->addWidget(m_edit, 1);
    }
    if (!cancelled) {
        m_send = cardActionButton(QStringLiteral("send"), D::sendToCustomer, BusyButton::Look::Outlined, m_body);
        // The task checks the card again when it starts, because the guard may run it only after
        // the connection returns.
        connect(m_send, &QPushButton::clicked, this, [this] {
            QPointer<InvoiceShippingCard> self(this);
            m_runWhenConnected([self]() -> QCoro::Task<void> {
                if (self)
                    co_await self->notifyCustomer();
            });
        });
        // Next to the edit button this one keeps its natural width; alone, as on a delivered
        // shipping, it fills the row.
        buttons->addWidget(m_send, editable ? 0 : 1);
    }
    if (editable || !cancelled)
        layout->addLayout(buttons);
    if (editable) {
        if (const std::optional<QString> next = nextShippingStatus(s.status)) {
            m_next = cardActionButton(QStringLiteral("forward"), D::nextStepPrefix + shippingStatusLabel(options(), *next),
                                BusyButton::Look::Filled, m_body);
            // The next status is captured by value and only preselected in the dialog. Nothing
            // changes until the user saves there.
            connect(m_next, &QPushButton::clicked, this, [this, next] {
                runDetached(openShippingDialog(next), "[InvoiceShippingCard] next");
            });
            layout->addWidget(m_next);
        }
    }
    if (s.lastSharedAt) {
        auto* shared = cardLabel(D::lastSharedPrefix + persianDigits(jalaliLongDate(*s.lastSharedAt)), m_body);
        shared->setAlignment(Qt::AlignCenter);
        shared->setStyleSheet(QStringLiteral("QLabel { color: #757575; font-size: 12px; }"));
        layout->addWidget(shared);
    }
}

// Safe to call at any time: buttons that were not built are null and skipped. Start and edit show
// the running save, the next-step button is merely disabled by it, and the send button follows
// m_sharing alone.
void InvoiceShippingCard::updateBusy()
{
    for (BusyButton* button : {m_start, m_edit}) {
        if (button)
            button->setBusy(m_saving);
    }
    if (m_next)
        m_next->setEnabled(!m_saving);
    if (m_send)
        m_send->setBusy(m_sharing);
}

QCoro::Task<void> InvoiceShippingCard::openShippingDialog(std::optional<QString> initialStatus)
{
    QPointer<InvoiceShippingCard> self(this);
    // A copy, because m_invoice can be replaced while the dialog is open.
    const SalesInvoice invoice = m_invoice;
    const std::optional<QJsonObject> body =
        co_await showShippingDialog(this, invoice.customerId, invoice.deliveryDate, initialStatus, options(),
                                    invoice.shipping);
    // No body means that the dialog was dismissed or that nothing was changed, so no request is
    // sent.
    if (!self || !body)
        co_return;
    self->m_runWhenConnected([self, body = *body]() -> QCoro::Task<void> {
        if (self)
            co_await self->saveShipping(body);
    });
}

QCoro::Task<void> InvoiceShippingCard::saveShipping(QJsonObject body)
{
    // Covers a second save that arrives while the first is waiting, for example from a delayed
    // retry; the second body is dropped, not queued.
    if (m_saving)
        co_return;
    QPointer<InvoiceShippingCard> self(this);
    // The snack bars go to the window the card is in, also when it has closed meanwhile.
    const QPointer<SnackHost> snacks = SnackHost::of(this);
    // The container is copied into a local because m_container cannot be read once the card is
    // gone. The id is copied for the same reason, and so that the save stays with the invoice it
    // was started for.
    AppContainer* container = &m_container;
    const QPointer<AppContainer> alive(container);
    const QString id = m_invoice.id;
    m_saving = true;
    updateBusy();
    try {
        const SalesInvoice answered = co_await InvoiceListController(*container).updateShipping(id, body);
        if (self) {
            // Cleared before setInvoice(), whose rebuild ends in updateBusy(); the other way
            // round, the new buttons would appear busy. The host is told last, when the card
            // already shows the answer.
            self->m_saving = false;
            self->setInvoice(answered);
            if (self->m_onUpdated)
                self->m_onUpdated(answered);
        }
        if (snacks && alive) {
            SnackHost::Snack snack;
            snack.background = QColor(0x4C, 0xAF, 0x50);
            if (!body.contains(QStringLiteral("status"))) {
                snack.text = D::shippingSaved;
            } else {
                // The status comes from the server's answer, not from what was sent, so the
                // message names what is stored now. The offer to tell the customer is left out
                // after a cancellation, and when the card no longer exists to carry it out.
                const QString status = answered.shipping ? answered.shipping->status : QString();
                const ShippingOptions& shown = container->read(ShippingOptionsProvider).options();
                snack.text = D::shippingStatusPrefix + (status.isEmpty() ? QString() : shippingStatusLabel(shown, status));
                if (status != ShippingStatus::canceled && self) {
                    snack.actionLabel = D::tellCustomer;
                    snack.action = [self] {
                        if (self)
                            self->m_runWhenConnected([self]() -> QCoro::Task<void> {
                                if (self)
                                    co_await self->notifyCustomer();
                            });
                    };
                }
            }
            snacks->show(std::move(snack));
        }
    } catch (...) {
        if (snacks)
            snacks->show({serverErrorText(std::current_exception(), D::shippingSaveFailed), DetailColors::red, {}, {}});
        // The invoice is left as it was, so no rebuild follows and the existing buttons have to be
        // released here.
        if (self) {
            self->m_saving = false;
            self->updateBusy();
        }
    }
}

// Fetches the share information first and then opens the sheet with it. m_sharing is separate from
// m_saving, so this can run during a save; a second call while the information is loading is
// dropped.
QCoro::Task<void> InvoiceShippingCard::notifyCustomer()
{
    if (m_sharing)
        co_return;
    QPointer<InvoiceShippingCard> self(this);
    const QPointer<SnackHost> snacks = SnackHost::of(this);
    AppContainer* container = &m_container;
    m_sharing = true;
    updateBusy();
    ShippingShareInfo info;
    try {
        info = co_await InvoiceListController(*container).shippingShare(m_invoice.id);
    } catch (...) {
        if (snacks)
            snacks->show({serverErrorText(std::current_exception(), D::messageFailed), DetailColors::red, {}, {}});
        if (self) {
            self->m_sharing = false;
            self->updateBusy();
        }
        co_return;
    }
    if (!self)
        co_return;
    // Released before the sheet opens, so the button is busy just for the request and not for as
    // long as the sheet is on screen.
    self->m_sharing = false;
    self->updateBusy();
    QPointer<SendStatusSheet> sheet = new SendStatusSheet(info, self->window(), self);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
    co_await dialogFinished(sheet.data());
}

// Checks the code again instead of relying on the button, because the method is public and can be
// called when no button is shown.
void InvoiceShippingCard::copyTrackingCode()
{
    if (!m_invoice.shipping || !m_invoice.shipping->trackingCode)
        return;
    QGuiApplication::clipboard()->setText(*m_invoice.shipping->trackingCode);
    showSnackMessage(this, D::trackingCopied);
}

QCoro::Task<void> InvoiceShippingCard::openTrackingLink()
{
    // A missing link becomes an empty string, which QUrl reports as invalid, so absent, malformed
    // and non-web links all end in the same message.
    const std::optional<QString> link = m_invoice.shipping ? m_invoice.shipping->trackingUrl : std::nullopt;
    const QUrl url(link.value_or(QString()), QUrl::StrictMode);
    // The link comes from the server: only a web page is handed on, never a
    // local file or another program's scheme.
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("https") && scheme != QLatin1String("http"))) {
        showSnackMessage(this, D::linkFailed);
        co_return;
    }
    co_await openExternalLink(this, url, UrlLauncher::Mode::ExternalApplication, D::linkFailed);
}
