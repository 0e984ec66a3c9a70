/*
 * Shows one appointment in a dialog or a sheet and carries out what the user picks there. The view
 * builds its text rows and buttons once from a copy of the record. A press either runs a server
 * request while the window stays open, or stores a step and asks the window to close. The flow
 * coroutine waits for that close, reads the step, and goes on to the edit form, the checkout or
 * the invoice page. Since windows, opener and container can go away during any wait, they are held
 * in QPointers and checked again before use.
 */
#include "appointments/appointment_details.h"

#include "appointments/appointment_invoice.h"
#include "appointments/appointment_providers.h"
#include "appointments/appointments_resource.h"
#include "appointments/booking_texts.h"
#include "core/async/detached.h"
#include "core/net/api_client.h"
#include "core/net/api_error.h"
#include "core/session/current_user.h"
#include "core/state/app_container.h"
#include "core/util/date_format.h"
#include "core/util/number_format.h"
#include "core/util/digits.h"
#include "invoices/sales_invoice_detail_screen.h"
#include "resources/flow_layout.h"
#include "resources/resource_operations.h"
#include "staff/staff_list.h"
#include "staff/staff_record.h"
#include "widgets/common/dialog_await.h"
#include "widgets/feedback/feedback.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace {

namespace bt = BookingTexts;

const QColor kSuccess(0x43, 0xA0, 0x47);
const QColor kPaymentWarning(0xE6, 0x51, 0x00);

// The statuses not named here share the final red, so a new status shows red until it gets its own
// branch.
QColor statusColor(const QString& status)
{
    if (status == AppointmentStatus::pending)
        return QColor(0xFB, 0x8C, 0x00);
    if (status == AppointmentStatus::approved)
        return QColor(0x43, 0xA0, 0x47);
    if (status == AppointmentStatus::completed)
        return QColor(0x60, 0x7D, 0x8B);
    if (status == AppointmentStatus::noShow)
        return QColor(0xF4, 0x51, 0x1E);
    return QColor(0xE5, 0x39, 0x35);
}

// Returns a copy of the user state at the moment of the call; a later change of permissions does
// not reach a view that is already built.
CurrentUser viewerOf(AppContainer& container)
{
    return container.read(currentPermissionsProvider).state();
}

// One gate for the invoice row and both invoice buttons, so that they appear and disappear
// together for a user.
bool mayInvoice(const CurrentUser& viewer)
{
    return hasPermission(viewer, QStringLiteral("appointment.invoice"));
}

} // namespace

// A canceled invoice does not count, but one without a payment status does: an empty optional
// compares unequal to "canceled".
bool hasLiveInvoice(const AppointmentRecord& record)
{
    return record.invoiceId && record.invoicePaymentStatus != QStringLiteral("canceled");
}

// Needs an approved or completed appointment without a live invoice. A completed one whose invoice
// was canceled qualifies again, while a pending one never does.
bool canIssueInvoice(const AppointmentRecord& record)
{
    return !hasLiveInvoice(record)
        && (record.status == AppointmentStatus::approved || record.status == AppointmentStatus::completed);
}

// A missing status becomes an empty string, which matches no case, so it gives none just like an
// unknown code. The caller then shows its general "issued" text.
std::optional<QString> appointmentInvoiceStatusLabel(const AppointmentRecord& record)
{
    const QString state = record.invoicePaymentStatus.value_or(QString());
    if (state == QLatin1String("pending"))
        return bt::payPending;
    if (state == QLatin1String("partial"))
        return bt::payPartial;
    if (state == QLatin1String("paid"))
        return bt::payPaid;
    if (state == QLatin1String("overpaid"))
        return bt::payOver;
    if (state == QLatin1String("canceled"))
        return bt::payCanceled;
    return std::nullopt;
}

// Gives none when the viewer is staff, has no id, or made the booking personally, and when the
// creator is unknown. Otherwise the name comes from the staff list by id, then from the name
// stored on the record, and last from a general text, so an incomplete staff list still yields a
// row.
std::optional<QString> appointmentCreatorName(const AppointmentRecord& record, const CurrentUser& viewer,
                                              const QList<StaffRecord>& staff)
{
    if (viewer.isStaff || !viewer.id || !record.createdBy || record.createdBy->isEmpty()
        || *record.createdBy == *viewer.id)
        return std::nullopt;
    for (const StaffRecord& member : staff)
        if (member.id == *record.createdBy)
            return StaffDisplayName(member);
    if (record.createdByName && !record.createdByName->isEmpty())
        return record.createdByName;
    return bt::staffFallback;
}

QString commissionText(double percent, BookingPresentation presentation)
{
    if (presentation == BookingPresentation::dialog || std::floor(percent) == percent)
        return QString::number(std::llround(percent));
    return QString::number(percent, 'f', 1);
}

// Each pair is a row key and its text. The view uses the key for the icon and the label's object
// name, so a new key needs a look at the icon choice there too.
QList<std::pair<QString, QString>> appointmentDetailRows(const AppointmentRecord& record, const CurrentUser& viewer,
                                                         const QList<StaffRecord>& staff,
                                                         BookingPresentation presentation)
{
    // Both ends are converted to local time before formatting, so the day and the clock times
    // agree with each other on the user's machine.
    const QDateTime start = record.startAt.toLocalTime();
    const QDateTime end = record.endAt.toLocalTime();
    QList<std::pair<QString, QString>> rows;
    rows.append({QStringLiteral("time"), persianDigits(jalaliShortDate(start) + QStringLiteral("   ") + formatClock(start)
                                                           + bt::until + formatClock(end))});
    // Built once but placed by presentation: right after the time in the dialog, after the notes
    // in the sheet.
    std::optional<std::pair<QString, QString>> staffRow;
    if (record.assignedStaffName)
        staffRow = {QStringLiteral("staff"), bt::staffRow + *record.assignedStaffName + QStringLiteral(" (")
                                                 + commissionText(record.commissionPercent, presentation)
                                                 + QStringLiteral("٪)")};
    const bool sheet = presentation == BookingPresentation::sheet;
    if (!sheet && staffRow)
        rows.append(*staffRow);
    // The no-show count depends on the customer row: without a customer name it is left out, and
    // so is a count of zero.
    if (record.customerName) {
        rows.append({QStringLiteral("customer"), *record.customerName});
        if (record.customerNoShowCount > 0)
            rows.append({QStringLiteral("no_show"), bt::noShows + persianDigits(QString::number(record.customerNoShowCount))});
    }
    if (record.servicePrice)
        rows.append({QStringLiteral("price"), groupedNumberFormat().format(*record.servicePrice) + bt::toman});
    // Trimming only decides whether there is anything to show; the text itself is shown as it was
    // written.
    if (record.notes && !record.notes->trimmed().isEmpty())
        rows.append({QStringLiteral("notes"), *record.notes});
    if (sheet) {
        if (staffRow)
            rows.append(*staffRow);
        if (const auto creator = appointmentCreatorName(record, viewer, staff))
            rows.append({QStringLiteral("creator"), bt::creatorRow + *creator});
    }
    // Tests for an invoice id, not for a live invoice, so a canceled invoice keeps its row and
    // shows its canceled label.
    if (record.invoiceId && mayInvoice(viewer))
        rows.append({QStringLiteral("invoice"),
                     bt::invoiceRow + appointmentInvoiceStatusLabel(record).value_or(bt::invoiceIssued)});
    return rows;
}

// Filters the row actions of the appointments resource and keeps their order. An action without a
// condition or a permission key passes that test, so leaving either out means it is offered more
// widely.
QList<RowAction<AppointmentRecord>> appointmentOfferedActions(const AppointmentRecord& record,
                                                              const CurrentUser& viewer)
{
    QList<RowAction<AppointmentRecord>> offered;
    for (const RowAction<AppointmentRecord>& action : appointmentsResource().rowActions) {
        if (action.visibleWhen && !action.visibleWhen(record))
            continue;
        if (action.permissionKey && !hasPermission(viewer, *action.permissionKey))
            continue;
        offered.append(action);
    }
    return offered;
}

// ---------------------------------------------------------------- the view

AppointmentDetailsView::AppointmentDetailsView(AppContainer& container, AppointmentRecord record,
                                               BookingPresentation presentation, QPointer<QWidget> opener,
                                               QWidget* parent)
    : QWidget(parent), m_container(&container), m_record(std::move(record)), m_presentation(presentation),
      m_opener(std::move(opener))
{
    setObjectName(QStringLiteral("appointmentDetailsView"));
    const CurrentUser viewer = viewerOf(container);
    QList<StaffRecord> staff;
    // The staff list serves only the creator row, which exists in the sheet for viewers who are
    // not staff. It takes what the provider holds right now and does not wait; with nothing loaded
    // the list stays empty and the creator's name falls back to the record.
    if (presentation == BookingPresentation::sheet && !viewer.isStaff) {
        const auto& held = container.read(staffListProvider).state();
        if (held.hasData() && held.value())
            staff = *held.value();
    }

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    for (const auto& [icon, text] : appointmentDetailRows(m_record, viewer, staff, presentation)) {
        auto* line = new QHBoxLayout;
        line->setSpacing(8);
        auto* glyph = new QLabel(this);
        // Several keys share a picture: staff, creator and customer use "staff", invoice and price
        // use "services". A key without a case, such as the notes, ends at "edit".
        const char* name = icon == QLatin1String("staff") || icon == QLatin1String("creator") ? "staff"
                         : icon == QLatin1String("invoice") || icon == QLatin1String("price") ? "services"
                         : icon == QLatin1String("no_show") ? "no_show"
                         : icon == QLatin1String("time") ? "done"
                         : icon == QLatin1String("customer") ? "staff"
                                                             : "edit";
        glyph->setPixmap(appointmentIcon(name, QColor(0x9E, 0x9E, 0x9E)).pixmap(18, 18));
        glyph->setFixedWidth(20);
        line->addWidget(glyph, 0, Qt::AlignTop);
        auto* label = new QLabel(text, this);
        // Names and notes are typed by people; as plain text, any markup in them is shown
        // literally instead of being rendered by QLabel.
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setObjectName(QStringLiteral("detailRow_") + icon);
        line->addWidget(label, 1);
        column->addLayout(line);
        // Kept in display order, so that rowTexts() returns exactly what the labels show.
        m_rows << text;
    }

    auto* holder = new QWidget(this);
    auto* flow = new FlowLayout(holder, 8, 8);
    flow->setContentsMargins(0, 8, 0, 0);
    // Captures the constructor's locals by reference, so it may only be called in here. The press
    // handler is connected with the view as context and is dropped when the view is destroyed.
    const auto addButton = [&](const QString& label, const QIcon& icon, std::function<void()> onPress) {
        auto* button = new QPushButton(icon, label, holder);
        button->setAccessibleName(label);
        button->setObjectName(QStringLiteral("detailsAction"));
        flow->addWidget(button);
        m_buttons.append(button);
        connect(button, &QPushButton::clicked, this, std::move(onPress));
    };
    for (const RowAction<AppointmentRecord>& action : appointmentOfferedActions(m_record, viewer)) {
        // The action is captured by value because the list being looped over is gone by the time
        // of a press.
        addButton(action.label, action.icon, [this, action] {
            // Editing needs the booking form, which the flow opens after this window has closed;
            // the other actions send their request from here while the window stays open.
            if (action.id == RowActionId::edit) {
                finish(DetailsStep::edit);
                return;
            }
            runDetached(runAction(action), "[AppointmentDetails] action");
        });
    }
    // After a canceled invoice both buttons can appear: a new invoice may be issued, and the old
    // one still has an id to view.
    if (canIssueInvoice(m_record) && mayInvoice(viewer))
        addButton(bt::issueInvoice, appointmentIcon("services", Theme::colors().primary),
                  [this] { finish(DetailsStep::issueInvoice); });
    if (m_record.invoiceId && mayInvoice(viewer))
        addButton(bt::viewInvoice, appointmentIcon("done", Theme::colors().primary),
                  [this] { finish(DetailsStep::viewInvoice); });
    // With nothing to offer, a dimmed line takes the place of the buttons. The holder is hidden
    // explicitly, so showing the window does not bring it back and it takes no room in the layout.
    if (m_buttons.isEmpty()) {
        auto* none = new QLabel(bt::noActions, this);
        none->setObjectName(QStringLiteral("detailsNoActions"));
        Theme::setLook(none, QStringLiteral("dim"));
        column->addWidget(none);
        holder->hide();
    }
    column->addWidget(holder);
}

// Compares the whole label; null when that action is not offered for this record and viewer.
QPushButton* AppointmentDetailsView::buttonLabelled(const QString& label) const
{
    for (QPushButton* button : m_buttons)
        if (button->text() == label)
            return button;
    return nullptr;
}

QStringList AppointmentDetailsView::rowTexts() const
{
    return m_rows;
}

// The step must be stored before the signal: the windows answer closeRequested with accept(), and
// the flow reads step() once the window has finished.
void AppointmentDetailsView::finish(DetailsStep step)
{
    m_step = step;
    Q_EMIT closeRequested();
}

// Confirms if the action asks for it, sends the request, refreshes the lists and closes the
// window. The action is taken by value so that it lives in the coroutine across the waits, even if
// the button that started it is destroyed.
QCoro::Task<void> AppointmentDetailsView::runAction(RowAction<AppointmentRecord> action)
{
    // An action without a path has no request to send, so the press ends here.
    if (!action.pathBuilder)
        co_return;
    // The view can be destroyed during a wait, and its members with it. These local guarded copies
    // let the code after the request go on without touching the view.
    QPointer<AppointmentDetailsView> self(this);
    QPointer<QWidget> opener = m_opener;
    QPointer<AppContainer> container(m_container);
    if (action.confirmText) {
        const bool yes = co_await confirmRowAction(window(), action.label, *action.confirmText, bt::cancelLabel,
                                                   action.label, action.destructive);
        // Besides a refusal, this stops when the view vanished behind the question, because the
        // request below still reads m_record.
        if (!yes || !self)
            co_return;
    }
    try {
        ApiClient& client = container->read(apiClientProvider);
        co_await client.request(action.method.toLatin1(), action.pathBuilder(m_record),
                                action.body ? ApiBody(*action.body) : ApiBody());
    } catch (const ApiError&) {
        // The text has to be taken inside the handler, where std::current_exception() still holds
        // the error. The window stays open after a failure, so the user can try again.
        const QString message = serverErrorMessage(std::current_exception(), bt::actionFailed);
        // The opener is preferred because it outlives the details window; the view is used only
        // when the opener is gone.
        if (opener)
            showColoredSnack(opener, message, errorSnackColor);
        else if (self)
            showColoredSnack(self, message, errorSnackColor);
        co_return;
    } catch (...) {
        co_return;
    }
    if (!container)
        co_return;
    // Does not depend on the view: if the user closed the window during the request, the change
    // still happened on the server and the lists have to show it.
    refreshAppointmentProviders(*container);
    if (opener)
        showColoredSnack(opener, action.label + bt::done, kSuccess);
    // The step "changed" tells the flow that the work is done: it reports the change to the caller
    // and opens nothing further.
    if (self)
        finish(DetailsStep::changed);
}

// ---------------------------------------------------------------- frames

namespace {

// The head line: the service in large bold type, the state chip and, in a
// dialog, the close button.
QHBoxLayout* detailsHead(QDialog* window, const AppointmentRecord& record, bool closeButton)
{
    auto* head = new QHBoxLayout;
    // The title wraps and takes the stretch, so a long service name grows downwards and leaves the
    // chip its width.
    auto* title = new QLabel(record.serviceTitle, window);
    title->setTextFormat(Qt::PlainText);
    title->setObjectName(QStringLiteral("dialogTitle"));
    title->setWordWrap(true);
    Theme::setLook(title, QStringLiteral("heading"));
    head->addWidget(title, 1);
    auto* chip = new QLabel(appointmentStatusLabel(record), window);
    chip->setObjectName(QStringLiteral("detailsStatus"));
    const QColor color = statusColor(record.status);
    QPalette palette = chip->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Window, Theme::withAlpha(color, 36));
    chip->setPalette(palette);
    // A label does not paint its background by itself; without this the tinted Window colour set
    // above would not be seen.
    chip->setAutoFillBackground(true);
    chip->setContentsMargins(10, 3, 10, 3);
    QFont bold = chip->font();
    bold.setBold(true);
    chip->setFont(bold);
    head->addWidget(chip, 0, Qt::AlignVCenter);
    if (closeButton)
        head->addWidget(makeCloseButton(window));
    return head;
}

} // namespace

// The dialog holds no result of its own: every step ends in the same accept(), and the flow asks
// the view which step it was.
AppointmentDetailsDialog::AppointmentDetailsDialog(AppContainer& container, const AppointmentRecord& record,
                                                   QPointer<QWidget> opener, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("appointmentDetailsDialog"));
    setWindowTitle(record.serviceTitle);
    setAccessibleName(record.serviceTitle);
    setMaximumWidth(480);
    setMinimumWidth(420);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 16);
    column->addLayout(detailsHead(this, record, true));
    m_view = new AppointmentDetailsView(container, record, BookingPresentation::dialog, std::move(opener));
    column->addWidget(makeFormScroll(m_view, this), 1);
    // A dialog's push buttons normally react to Return. Passing no submit button keeps Return from
    // setting off one of the appointment's actions by accident.
    keepReturnForSubmit(this, nullptr);
    connect(m_view, &AppointmentDetailsView::closeRequested, this, &QDialog::accept);
}

// The same view as in the dialog, but its rows come in the sheet's order with the creator added,
// and the head has no close button.
AppointmentDetailsSheet::AppointmentDetailsSheet(AppContainer& container, const AppointmentRecord& record,
                                                 QPointer<QWidget> opener, QWidget* parent)
    : BottomSheet(parent, 600, 0.9)
{
    setObjectName(QStringLiteral("appointmentDetailsSheet"));
    setWindowTitle(record.serviceTitle);
    setAccessibleName(record.serviceTitle);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 12, 20, 16);
    column->addLayout(detailsHead(this, record, false));
    m_view = new AppointmentDetailsView(container, record, BookingPresentation::sheet, std::move(opener));
    column->addWidget(makeFormScroll(m_view, this), 1);
    keepReturnForSubmit(this, nullptr);
    connect(m_view, &AppointmentDetailsView::closeRequested, this, &QDialog::accept);
}

// ---------------------------------------------------------------- flows

namespace {

// Opens the invoice's page over the opener; afterwards the lists are fetched again.
void openAppointmentInvoice(QPointer<QWidget> opener, QPointer<AppContainer> container, const QString& invoiceId,
                            std::function<void(bool)> onClosed, bool changed)
{
    // The page cannot open without its opener, yet the caller is still told what had changed
    // before this point.
    if (!opener || !container) {
        if (onClosed)
            onClosed(changed);
        return;
    }
    // `changed` is what the flow has already done. After issuing an invoice it is true, so the
    // caller hears true whatever the page reports; after merely viewing one it is false and the
    // page's own answer decides.
    openSalesInvoiceDetail(opener, *container, invoiceId, [opener, container, onClosed, changed](bool invoiceChanged) {
        // Refreshes whatever the page reports, but only while both the opener and the container
        // still exist.
        if (opener && container)
            refreshAppointmentProviders(*container);
        if (onClosed)
            onClosed(changed || invoiceChanged);
    });
}

// The whole life of the details window and of the step chosen in it. Guarded pointers and a copied
// record come in by value, so they stay valid in the coroutine after the caller has returned.
QCoro::Task<void> runDetailsFlow(QPointer<QWidget> opener, QPointer<AppContainer> container, AppointmentRecord record,
                                 BookingPresentation presentation, std::function<void(bool)> onClosed)
{
    // The reference is sound because onClosed is a parameter kept in this coroutine's frame, and
    // the lambda is only called from here.
    const auto done = [&onClosed](bool changed) {
        if (onClosed)
            onClosed(changed);
    };
    QDialog* window = nullptr;
    AppointmentDetailsView* view = nullptr;
    if (presentation == BookingPresentation::dialog) {
        auto* dialog = new AppointmentDetailsDialog(*container, record, opener, opener->window());
        view = dialog->view();
        window = dialog;
    } else {
        auto* sheet = new AppointmentDetailsSheet(*container, record, opener, BottomSheet::anchorWindow(opener));
        view = sheet->view();
        window = sheet;
    }
    QPointer<QDialog> guard(window);
    window->open();
    co_await dialogFinished(window);
    // The view lives inside the window, so the guard on the window covers both; a window destroyed
    // while open counts as no step.
    const DetailsStep step = guard ? view->step() : DetailsStep::none;
    if (guard)
        guard->deleteLater();
    // "changed" stops here because runAction has already refreshed the lists and shown its
    // message. If the opener is gone, a chosen edit or invoice step is dropped and reported as
    // unchanged.
    if (!opener || !container || step == DetailsStep::none || step == DetailsStep::changed) {
        done(step == DetailsStep::changed);
        co_return;
    }

    if (step == DetailsStep::edit) {
        QList<ServiceOption> services;
        try {
            // The edit form needs the active services to choose from; if they cannot be loaded,
            // the form is not opened and the appointment stays as it was.
            services = co_await fetchActiveServices(*container);
        } catch (...) {
            if (opener)
                showColoredSnack(opener, bt::servicesFailed, errorSnackColor);
            done(false);
            co_return;
        }
        // Loading the services was another wait, so the opener and the container are checked again
        // before a window is opened over them.
        if (!opener || !container) {
            done(false);
            co_return;
        }
        const std::optional<QuickBookingResult> result =
            presentation == BookingPresentation::dialog
                ? co_await showQuickAppointmentDialog(opener, *container, services, record)
                : co_await showQuickAppointmentSheet(opener, *container, services, std::nullopt, record);
        // An empty result compares unequal to saved, so closing the form counts as no change. The
        // lists are not refreshed here, since the form does that itself on success.
        const bool saved = result == QuickBookingResult::saved;
        if (saved && opener)
            showColoredSnack(opener, bt::edited, kSuccess);
        done(saved);
        co_return;
    }

    // The button for this step exists only when the record has an invoice id. Nothing has changed
    // so far, hence the false.
    if (step == DetailsStep::viewInvoice) {
        openAppointmentInvoice(opener, container, record.invoiceId.value_or(QString()), onClosed, false);
        co_return;
    }

    // Only issuing an invoice is left at this point.
    const std::optional<AppointmentInvoiceResult> result =
        co_await showAppointmentCheckout(opener, *container, presentation, record);
    // A result means the invoice exists, so true is reported even if the opener has gone
    // meanwhile; a dismissed checkout reports false.
    if (!result || !opener || !container) {
        done(result.has_value());
        co_return;
    }
    // Done before the invoice page opens, so the lists take in the new invoice without waiting for
    // the page to close.
    refreshAppointmentProviders(*container);
    // A payment error does not undo the invoice: the message carries the error in the warning
    // colour, and the flow still goes on to the invoice page with the change marked as made.
    if (result->paymentError)
        showColoredSnack(opener, bt::invoicedUnpaid + *result->paymentError, kPaymentWarning);
    else
        showColoredSnack(opener, bt::invoiced, kSuccess);
    openAppointmentInvoice(opener, container, result->invoiceId, onClosed, true);
}

} // namespace

// Returns at once while the flow runs on its own. The record is copied, so the caller need not
// keep it; onClosed may be empty, and it must not rely on objects that can be gone when the flow
// ends.
void showAppointmentDetails(QWidget* opener, AppContainer& container, const AppointmentRecord& record,
                            BookingPresentation presentation, std::function<void(bool changed)> onClosed)
{
    runDetached(runDetailsFlow(QPointer<QWidget>(opener), QPointer<AppContainer>(&container), record, presentation,
                               std::move(onClosed)),
                "[AppointmentDetails] flow");
}
