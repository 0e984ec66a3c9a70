/*
 * Lets the user pick or create a customer's address in a bottom sheet and hands the result to the
 * awaiting caller. The panel takes a notifier for its customer from the container and redraws
 * itself whenever that notifier changes or is replaced. Drawing fills the visible rows and the
 * m_shown copy together, so a row number can be turned back into an address. A tapped row and a
 * newly created address both end in addressChosen, which the sheet's coroutine stores before
 * closing the sheet.
 */
#include "money/customer_address_panel.h"

#include "core/async/detached.h"
#include "core/state/app_container.h"
#include "core/util/error_text.h"
#include "money/customer_address_form.h"
#include "widgets/common/bottom_sheet.h"
#include "widgets/common/dialog_await.h"
#include "widgets/common/progress_ring.h"
#include "widgets/theme/theme.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

bool newAddressForcedDefault(const AsyncValue<QList<CustomerAddress>>& addresses)
{
    // The loop below dereferences the value, so both the state and the presence of a value have to
    // be checked first.
    if (!addresses.hasData() || !addresses.value())
        return false;
    for (const CustomerAddress& address : *addresses.value()) {
        if (!address.legacy)
            return false;
    }
    // Two legacy addresses get here and give true; a legacy one followed by an ordinary one has
    // already returned false at the second. An empty list skips the loop.
    return true;
}

namespace {

// The values are used as indexes into m_stack, so their order has to match the order in which the
// constructor adds the pages.
enum Page { loadingPage, errorPage, emptyPage, listPage };

QPixmap radioMark(bool selected, const QColor& colour)
{
    const qreal ratio = 2.0;
    // The pixmap holds 40x40 device pixels, but with a ratio of 2 the painter works in 20x20
    // logical units, so the mark stays sharp on dense screens.
    QPixmap pixmap(QSize(20, 20) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    // A new pixmap has undefined contents; without this fill the corners around the circle could
    // show garbage.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, 2));
    painter.drawEllipse(QRectF(2, 2, 16, 16));
    if (selected) {
        // Without a pen the dot keeps its 8 units, from 6 to 14, centred in the ring that runs
        // from 2 to 18.
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawEllipse(QRectF(6, 6, 8, 8));
    }
    return pixmap;
}

// Builds the widget laid over a list item. It is returned without a parent; setItemWidget() in
// render() gives it to the list.
QWidget* addressRow(const CustomerAddress& address, bool selected)
{
    const auto& c = Theme::colors();
    auto* row = new QWidget;
    auto* grid = new QGridLayout(row);
    grid->setContentsMargins(12, 8, 12, 8);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(2);
    auto* mark = new QLabel;
    mark->setObjectName(selected ? QStringLiteral("radioOn") : QStringLiteral("radioOff"));
    mark->setPixmap(radioMark(selected, selected ? c.primary : c.outline));
    // The mark spans the three text rows: title, address line and the receiver, whose row stays
    // empty when there is no receiver text.
    grid->addWidget(mark, 0, 0, 3, 1, Qt::AlignTop);

    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    auto* title = new QLabel(addressTitle(address));
    // Address text is data, so it is shown literally rather than being interpreted as rich text
    // when it contains tags.
    title->setTextFormat(Qt::PlainText);
    Theme::setLook(title, QStringLiteral("bold"));
    titleRow->addWidget(title);
    if (address.isDefault) {
        auto* badge = new QLabel(AddressPanelTexts::defaultBadge);
        badge->setObjectName(QStringLiteral("defaultBadge"));
        Theme::setLook(badge, QStringLiteral("successBadge"));
        titleRow->addWidget(badge);
    }
    titleRow->addStretch(1);
    grid->addLayout(titleRow, 0, 1);
    auto* line = new QLabel(formatAddressLine(address));
    line->setTextFormat(Qt::PlainText);
    line->setWordWrap(true);
    grid->addWidget(line, 1, 1);
    const QString receiver = addressReceiverLine(address);
    if (!receiver.isEmpty()) {
        auto* receiverLabel = new QLabel(receiver);
        receiverLabel->setTextFormat(Qt::PlainText);
        Theme::setLook(receiverLabel, QStringLiteral("faintNote"));
        grid->addWidget(receiverLabel, 2, 1);
    }
    grid->setColumnStretch(1, 1);
    // Mouse events pass through the row to the list beneath, whose click signals drive the choice.
    row->setAttribute(Qt::WA_TransparentForMouseEvents);
    return row;
}

// Equal stretches above and below keep the content in the middle; the layout makes the page the
// parent of both widgets.
QWidget* centred(QWidget* content, QWidget* extra = nullptr)
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->addStretch(1);
    column->addWidget(content, 0, Qt::AlignHCenter);
    if (extra)
        column->addWidget(extra, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return page;
}

} // namespace

CustomerAddressesPanel::CustomerAddressesPanel(QString customerId, std::optional<QString> selectedId, QWidget* parent)
    : QWidget(parent), m_customerId(std::move(customerId)), m_selectedId(std::move(selectedId)),
      m_stack(new QStackedWidget), m_error(new QLabel), m_retry(new QPushButton(AddressPanelTexts::retry)),
      m_empty(new QLabel(AddressPanelTexts::empty)), m_list(new QListWidget),
      m_add(new QPushButton(AddressPanelTexts::add))
{
    setObjectName(QStringLiteral("customerAddressesPanel"));
    auto* heading = new QLabel(AddressPanelTexts::heading);
    Theme::setLook(heading, QStringLiteral("sheetTitle"));

    m_error->setWordWrap(true);
    m_error->setAlignment(Qt::AlignCenter);
    m_error->setTextFormat(Qt::PlainText);
    Theme::setLook(m_error, QStringLiteral("error"));
    m_retry->setFlat(true);
    m_retry->setCursor(Qt::PointingHandCursor);
    m_empty->setAlignment(Qt::AlignCenter);
    Theme::setLook(m_empty, QStringLiteral("faint"));

    m_list->setObjectName(QStringLiteral("addressList"));
    m_list->setAccessibleName(AddressPanelTexts::heading);
    Theme::setLook(m_list, QStringLiteral("pickList"));
    // A click and the keyboard's activation arrive as different signals, and both lead to
    // choose().
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { choose(m_list->row(item)); });
    connect(m_list, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) { choose(m_list->row(item)); });

    m_stack->addWidget(centred(new ProgressRing(32)));
    m_stack->addWidget(centred(m_error, m_retry));
    m_stack->addWidget(centred(m_empty));
    m_stack->addWidget(m_list);
    m_stack->setMinimumHeight(140);

    m_add->setObjectName(QStringLiteral("addAddressButton"));
    m_add->setIcon(QIcon::fromTheme(QStringLiteral("list-add")));
    // Replaces the text given at construction with one that has a plus sign; the accessible name
    // is kept free of it for screen readers.
    m_add->setText(QStringLiteral("+  ") + AddressPanelTexts::add);
    m_add->setAccessibleName(AddressPanelTexts::add);
    m_add->setMinimumHeight(44);
    m_add->setCursor(Qt::PointingHandCursor);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(heading);
    column->addWidget(m_stack, 1);
    column->addWidget(m_add);

    connect(m_retry, &QPushButton::clicked, this, [this] {
        // Nothing is reloaded directly here: the container's invalidated signal, connected below,
        // brings the panel back to attach().
        AppContainer::instance().invalidate(customerAddressesProvider, m_customerId);
    });
    connect(m_add, &QPushButton::clicked, this,
            [this] { runDetached(addAddressFromSheet(), "[CustomerAddressesPanel] add"); });
    connect(&AppContainer::instance(), &AppContainer::invalidated, this, [this](const void* provider) {
        // The signal identifies a provider by address and not by customer, so another customer's
        // invalidation also gets here; attach() then returns early if the notifier is unchanged.
        if (provider == &customerAddressesProvider)
            attach();
    });
    attach();
}

CustomerAddressesPanel::~CustomerAddressesPanel()
{
    // At shutdown the container may be gone before the panel, and then there is nothing to
    // release.
    if (!AppContainer::hasInstance())
        return;
    // Both subscriptions are cut before the release, so that nothing it triggers can call attach()
    // or render() on a panel being destroyed.
    QObject::disconnect(&AppContainer::instance(), nullptr, this, nullptr);
    QObject::disconnect(m_watch);
    if (AppContainer::hasInstance())
        releaseCustomerAddresses(AppContainer::instance(), m_customerId, m_notifier);
}

void CustomerAddressesPanel::attach()
{
    auto next = AppContainer::instance().get(customerAddressesProvider, m_customerId);
    // The same notifier is already being watched; connecting again would run render() twice for
    // one change.
    if (next == m_notifier)
        return;
    QObject::disconnect(m_watch);
    m_notifier = std::move(next);
    m_watch = connect(m_notifier.get(), &Notifier::changed, this, &CustomerAddressesPanel::render);
    // The signal reports later changes only, so the state the notifier already holds has to be
    // drawn now.
    render();
}

const AsyncValue<QList<CustomerAddress>>& CustomerAddressesPanel::state() const
{
    return m_notifier->state();
}

bool CustomerAddressesPanel::isSelected(const CustomerAddress& address) const
{
    // A given id decides alone and the default flag is ignored. With id "7" given, a default
    // address "3" stays unmarked, and if no address has id "7" no row is marked.
    if (m_selectedId)
        return address.id == m_selectedId;
    return address.isDefault;
}

void CustomerAddressesPanel::render()
{
    const auto& value = m_notifier->state();
    // Cleared along with the list, so that on the loading, error and empty pages choose() finds no
    // address for a row.
    m_shown.clear();
    m_list->clear();
    if (value.isLoading()) {
        m_stack->setCurrentIndex(loadingPage);
    } else if (value.hasError()) {
        m_error->setText(serverErrorText(value.exception(), AddressPanelTexts::loadFailed));
        m_stack->setCurrentIndex(errorPage);
    } else if (!value.value() || value.value()->isEmpty()) {
        m_stack->setCurrentIndex(emptyPage);
    } else {
        // A copy, so that choose() answers with the addresses the rows were built from, even if
        // the notifier has moved on.
        m_shown = *value.value();
        for (const CustomerAddress& address : std::as_const(m_shown)) {
            const bool selected = isSelected(address);
            auto* item = new QListWidgetItem(m_list);
            QWidget* row = addressRow(address, selected);
            // Rows are at least 56 high: a hint of 48 becomes 56, one of 74 stays. The width of 0
            // asks for no horizontal room.
            item->setSizeHint(QSize(0, std::max(row->sizeHint().height(), 56)));
            // The item has no text of its own, since the row widget draws it, so assistive
            // technology is given this sentence instead.
            QString spoken = addressTitle(address) + QStringLiteral("، ") + formatAddressLine(address);
            if (address.isDefault)
                spoken += QStringLiteral("، ") + AddressPanelTexts::defaultBadge;
            item->setData(Qt::AccessibleTextRole, spoken);
            item->setData(Qt::UserRole, selected);
            m_list->setItemWidget(item, row);
        }
        m_stack->setCurrentIndex(listPage);
        // The keyboard starts at the first marked row, or at the top when none is marked; several
        // defaults may be marked at once.
        int current = 0;
        for (int i = 0; i < m_shown.size(); ++i) {
            if (isSelected(m_shown[i])) {
                current = i;
                break;
            }
        }
        m_list->setCurrentRow(current);
        m_list->setFocus();
    }
    Q_EMIT rendered();
}

QList<bool> CustomerAddressesPanel::selectionMarks() const
{
    QList<bool> marks;
    for (int i = 0; i < m_list->count(); ++i)
        marks.append(m_list->item(i)->data(Qt::UserRole).toBool());
    return marks;
}

void CustomerAddressesPanel::choose(int row)
{
    // QListWidget::row() gives -1 for an item it does not hold, and m_shown is empty outside the
    // list page.
    if (row < 0 || row >= m_shown.size())
        return;
    Q_EMIT addressChosen(m_shown[row]);
}

QCoro::Task<void> CustomerAddressesPanel::addAddressFromSheet()
{
    QPointer<CustomerAddressesPanel> self(this);
    const QString customerId = m_customerId;
    // Decided from the list as it stands before the form opens; a change made while the form is up
    // has no effect on it.
    const bool forceDefault = newAddressForcedDefault(m_notifier->state());
    const std::optional<CustomerAddress> created = co_await showCustomerAddressForm(this, customerId, forceDefault);
    // The panel may be destroyed while the form is open, so self is tested before members are used
    // again.
    if (!created || !self)
        co_return;
    // Invalidated before the choice is announced, so the cached list lacking the new address is
    // dropped. This can run other handlers, hence the second test of self.
    AppContainer::instance().invalidate(customerAddressesProvider, customerId);
    if (self)
        Q_EMIT self->addressChosen(*created);
}

QCoro::Task<std::optional<CustomerAddress>> showCustomerAddressesPanel(QWidget* context, QString customerId,
                                                                      std::optional<QString> selectedId)
{
    QPointer<BottomSheet> sheet = new BottomSheet(context, 600, 0.8);
    sheet->setWindowTitle(AddressPanelTexts::heading);
    auto* panel = new CustomerAddressesPanel(std::move(customerId), std::move(selectedId), sheet);
    auto* column = new QVBoxLayout(sheet);
    column->setContentsMargins(20, 18, 20, 18);
    column->addWidget(panel);
    sheet->setMinimumHeight(320);
    // Shared with the handler below, so the storage lives as long as either needs it. It stays
    // empty when the sheet is dismissed.
    auto result = std::make_shared<std::optional<CustomerAddress>>();
    QObject::connect(panel, &CustomerAddressesPanel::addressChosen, sheet,
                     [sheet = sheet.data(), result](const CustomerAddress& address) {
                         *result = address;
                         // Accepting ends the wait further down, so the address has to be stored
                         // first.
                         sheet->accept();
                     });
    QObject::connect(panel, &CustomerAddressesPanel::rendered, sheet, [sheet = sheet.data()] {
        // Pages differ in height, so an open sheet is positioned anew after a redraw; before it is
        // shown there is nothing to move.
        if (sheet->isVisible())
            sheet->place();
    });
    sheet->open();
    co_await dialogFinished(sheet.data());
    if (sheet)
        sheet->deleteLater();
    co_return *result;
}
