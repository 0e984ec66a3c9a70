/*
 * Lets the user choose which staff members take part in a service and with what percentage, and
 * stores the choice on the server. openStaffCommissionEditor() starts a detached coroutine that
 * loads the staff, opens the dialog, waits for it to close and then invalidates the services list.
 * Inside the dialog m_model holds the ticks, while m_rows maps a staff id to that row's widgets,
 * whose fields hold the typed percentages. Saving validates the ticked rows, sends one PUT and
 * closes the dialog only on success.
 */
#include "appointments/staff_commission_dialog.h"

#include "appointments/appointments_texts.h"
#include "appointments/services_resource.h"
#include "core/async/detached.h"
#include "core/net/api_client.h"
#include "core/state/app_container.h"
#include "resources/resource_operations.h"
#include "widgets/common/busy_button.h"
#include "widgets/common/dialog_await.h"
#include "widgets/feedback/feedback.h"
#include "widgets/theme/theme.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <algorithm>

namespace {

namespace txt = AppointmentTexts;

// What a share field takes: ASCII, Persian and Arabic-Indic digits and the point.
QValidator* shareCharacters(QObject* parent)
{
    // Limits the characters, not the form: an empty text or "1.2.3" still passes here, which is
    // why validate() checks the ticked rows again before a save.
    return new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9۰-۹٠-٩.]*")), parent);
}

// The service is taken by value because the coroutine outlives the call that started it. The
// container is a bare pointer and has to stay alive until the dialog has closed.
QCoro::Task<void> runStaffCommissionEditor(QPointer<QWidget> context, AppContainer* container, ServiceRecord service)
{
    QList<StaffRecord> staff;
    try {
        ApiClient& client = container->read(apiClientProvider);
        const ApiResponse response = co_await client.get(QStringLiteral("/staff"));
        staff = readStaffList(response.body);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        showErrorSnackIfMounted(context, serverErrorMessage(error, txt::staffLoadFailed));
        co_return;
    }
    // The widget may have been destroyed while the staff list was loading; there is then no window
    // to open the dialog on.
    if (!context)
        co_return;
    auto* dialog = new StaffCommissionDialog(*container, service, std::move(staff), context->window());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    // The dialog deletes itself on close, so the pointer must not be used after this wait.
    co_await dialogFinished(dialog);
    // Whatever way it closed, the list shows the stored shares.
    container->invalidate(servicesListProvider);
}

} // namespace

// The staff list is moved into m_model, so the body reads it back through m_model.staff(); the
// parameter is no longer usable there.
StaffCommissionDialog::StaffCommissionDialog(AppContainer& container, const ServiceRecord& service,
                                             QList<StaffRecord> staff, QWidget* parent)
    : FormDialogFrame(txt::sharesTitle, txt::save, parent)
    , m_container(&container)
    , m_model(service, std::move(staff))
{
    setObjectName(QStringLiteral("staffCommissionDialog"));
    setAccessibleName(txt::sharesTitle);
    auto* name = new QLabel(service.name, this);
    name->setObjectName(QStringLiteral("staffCommissionService"));
    name->setTextFormat(Qt::PlainText);
    name->setWordWrap(true);
    Theme::setLook(name, QStringLiteral("bold"));
    body()->addWidget(name);
    auto* intro = new QLabel(txt::sharesIntro, this);
    intro->setTextFormat(Qt::PlainText);
    intro->setWordWrap(true);
    Theme::setLook(intro, QStringLiteral("dim"));
    body()->addWidget(intro);

    if (m_model.staff().isEmpty()) {
        m_empty = new QLabel(txt::noStaff, this);
        m_empty->setObjectName(QStringLiteral("staffCommissionEmpty"));
        m_empty->setTextFormat(Qt::PlainText);
        m_empty->setWordWrap(true);
        m_empty->setAlignment(Qt::AlignCenter);
        body()->addWidget(m_empty);
        // With no staff there are no rows to save, so the action button is switched off and the
        // dialog can just be dismissed.
        actionButton()->setEnabled(false);
    } else {
        auto* list = new QFrame(this);
        list->setObjectName(QStringLiteral("staffCommissionRows"));
        auto* rows = new QVBoxLayout(list);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(0);
        bool first = true;
        for (const StaffRecord& member : m_model.staff()) {
            // A divider goes before each row except the first, so none trails after the last.
            if (!first) {
                auto* line = new QFrame(list);
                line->setFrameShape(QFrame::HLine);
                Theme::setLook(line, QStringLiteral("divider"));
                rows->addWidget(line);
            }
            first = false;
            rows->addWidget(buildRow(member, list));
        }
        body()->addWidget(list);
    }
    bodyChanged();
    // As tall as its rows need, at most 82% of the window's height.
    int height = 280 + static_cast<int>(std::max<qsizetype>(1, m_model.staff().size())) * 78;
    // Three members ask for 280 + 3 * 78 = 514; ten ask for 1060, which a window 1000 high cuts to
    // 820. An empty list is sized like one row, 358.
    if (parent)
        height = std::min(height, static_cast<int>(parent->window()->height() * 0.82));
    // The floor of 320 is applied after the cap and wins over it: a window 300 high gives 246,
    // which is raised to 320.
    resize(530, std::max(height, 320));
}

// Builds one member's line and records its widgets in m_rows under the member's id, the key by
// which the other methods find them.
QWidget* StaffCommissionDialog::buildRow(const StaffRecord& member, QWidget* parent)
{
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("staffCommissionRow"));
    row->setMinimumHeight(78);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(4, 8, 4, 8);
    line->setSpacing(10);

    Row parts;
    const QString name = staffShareName(member);
    parts.tick = new QCheckBox(row);
    parts.tick->setAccessibleName(name);
    line->addWidget(parts.tick, 0, Qt::AlignVCenter);
    auto* label = new QLabel(name, row);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    // Leaves room for about two lines of a wrapped name, so a long one can't stretch the row.
    label->setMaximumHeight(label->fontMetrics().lineSpacing() * 2 + 4);
    label->setBuddy(parts.tick);
    line->addWidget(label, 1);

    auto* share = new QVBoxLayout;
    share->setSpacing(2);
    auto* caption = new QLabel(txt::shareLabel, row);
    Theme::setLook(caption, QStringLiteral("dim"));
    share->addWidget(caption);
    auto* entry = new QHBoxLayout;
    entry->setSpacing(4);
    parts.field = new QLineEdit(m_model.initialText(member.id), row);
    parts.field->setObjectName(QStringLiteral("staffShareField"));
    parts.field->setAccessibleName(txt::shareLabel + u' ' + name);
    parts.field->setAlignment(Qt::AlignCenter);
    parts.field->setValidator(shareCharacters(parts.field));
    parts.field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    parts.field->setFixedWidth(90);
    entry->addWidget(parts.field);
    entry->addWidget(new QLabel(txt::percentSuffix, row));
    share->addLayout(entry);
    parts.error = makeErrorLine(row);
    share->addWidget(parts.error);
    line->addLayout(share);

    // Has to come before updateRow(), which looks the widgets up in m_rows.
    m_rows.insert(member.id, parts);
    updateRow(member);
    // The member is captured by value, as the handler runs long after the caller's reference is
    // gone. The model is changed first, then the row is redrawn from it.
    connect(parts.tick, &QCheckBox::toggled, this, [this, member](bool on) {
        m_model.setSelected(member.id, on);
        updateRow(member);
    });
    // textEdited is sent for the user's typing, not for setText(), so an old error goes away at
    // the first edit and the next check waits until save.
    connect(parts.field, &QLineEdit::textEdited, this, [this, id = member.id] {
        setErrorLine(m_rows.value(id).error, QString());
    });
    return row;
}

// Brings a row in line with the model, which decides both whether it is ticked and whether the
// tick may be changed.
void StaffCommissionDialog::updateRow(const StaffRecord& member)
{
    const Row row = m_rows.value(member.id);
    const bool ticked = m_model.isSelected(member.id);
    {
        // Without the blocker, a setChecked() that changes the state would send toggled, and its
        // handler would write to the model and call this method again.
        const QSignalBlocker quiet(row.tick);
        row.tick->setChecked(ticked);
    }
    row.tick->setEnabled(m_model.canToggle(member));
    row.field->setEnabled(ticked);
    // The typed text is left in the disabled field, so ticking the member again brings the former
    // percentage back.
    if (!ticked)
        setErrorLine(row.error, QString());
}

QCheckBox* StaffCommissionDialog::tickOf(const QString& staffId) const
{
    // An unknown id gives the member of a default-made Row, and so it is for the two lookups
    // below.
    return m_rows.value(staffId).tick;
}

QLineEdit* StaffCommissionDialog::shareFieldOf(const QString& staffId) const
{
    return m_rows.value(staffId).field;
}

QLabel* StaffCommissionDialog::shareErrorOf(const QString& staffId) const
{
    return m_rows.value(staffId).error;
}

// Goes through the rows without stopping at the first error, so the user sees every wrong share at
// once. An unticked row is not checked, whatever its field holds, and its error line is cleared.
bool StaffCommissionDialog::validate()
{
    bool valid = true;
    for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it) {
        std::optional<QString> error;
        if (m_model.isSelected(it.key()))
            error = validateShareText(it.value().field->text());
        setErrorLine(it.value().error, error.value_or(QString()));
        valid = valid && !error;
    }
    if (!valid)
        bodyChanged();
    return valid;
}

QCoro::Task<void> StaffCommissionDialog::save()
{
    if (!validate())
        co_return;
    // Texts of unticked rows are collected too; the model gets them all by staff id and builds the
    // body.
    QHash<QString, QString> texts;
    for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it)
        texts.insert(it.key(), it.value().field->text());
    const QJsonObject body = m_model.requestBody(texts);
    const QString path =
        QStringLiteral("/appointment/services/") + recordPathSegment(m_model.serviceId()) + QStringLiteral("/staff");
    // The dialog can be destroyed while the request is running, so after the wait its members may
    // be touched only once this pointer has been checked.
    QPointer<StaffCommissionDialog> self(this);
    setBusy(true);
    try {
        ApiClient& client = m_container->read(apiClientProvider);
        co_await client.put(path, body);
    } catch (...) {
        const QString message = serverErrorMessage(std::current_exception(), txt::saveFailed);
        if (!self)
            co_return;
        // Ends the busy state so that the user can correct the shares and try again, or close the
        // dialog, which reject() refuses while busy.
        setBusy(false);
        showSnackMessage(parentWidget() ? parentWidget() : this, message);
        co_return;
    }
    // Closing ends the wait in runStaffCommissionEditor(), which then refreshes the list.
    if (self)
        accept();
}

// Escape and the window's close button reach a QDialog through reject(), so ignoring it while busy
// keeps the dialog open until the answer to the save is in.
void StaffCommissionDialog::reject()
{
    if (isBusy())
        return;
    FormDialogFrame::reject();
}

// Receives the list's row actions as afterAction, so it must filter by id: after "deactivate", for
// example, it returns without opening anything. The row is copied into the coroutine, so the
// caller's reference may end at once.
void openStaffCommissionEditor(QWidget* context, AppContainer& container, const RowAction<ServiceRecord>& action,
                               const ServiceRecord& row)
{
    if (action.id != ServiceActionId::staffShares)
        return;
    runDetached(runStaffCommissionEditor(QPointer<QWidget>(context), &container, row),
                "[StaffCommissionEditor] open");
}
