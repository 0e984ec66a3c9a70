/*
 * Turns user actions on a resource list into API requests and shows the outcome on the view. A
 * form submit or row action starts a coroutine that asks for confirmation where one is due,
 * usually waits for ensureConnected, and sends through the ApiClient read from the container. A
 * successful change ends in refreshResourceList, while a failure becomes field errors or an error
 * snack. Coroutines keep the core alive through shared_from_this, so the core must already belong
 * to a shared_ptr when they are called. Form callbacks and retries hold only weak pointers and do
 * nothing once the core is gone.
 */
#include "resources/resource_operations_core.h"

#include "core/async/detached.h"
#include "core/net/api_client.h"
#include "core/net/api_error.h"
#include "core/net/idempotent_send.h"
#include "core/session/current_user.h"
#include "core/state/app_container.h"
#include "resources/data_grid_view.h"
#include "resources/data_list.h"
#include "resources/resource_form_dialog.h"
#include "resources/resource_list_view_texts.h"
#include "resources/resource_operations.h"
#include "resources/resource_panel_form_dialog.h"
#include "widgets/feedback/feedback.h"
#include "widgets/net/connectivity_guard.h"
#include "widgets/theme/theme.h"

#include <QDebug>
#include <QDialog>
#include <QWidget>

int resourcePageLimit(ListPresentation presentation)
{
    return presentation == ListPresentation::page ? kResourceScreenPageLimit : kResourcePanelPageLimit;
}

// Gives the form submit callbacks a task to return when the core no longer exists, so their caller
// can await the result either way.
QCoro::Task<void> resourceTaskDone()
{
    co_return;
}

ResourceOperationsCore::ResourceOperationsCore(AppContainer& container, ErasedResource resource,
                                               ListPresentation presentation, QWidget* view, AddCallback onAdd)
    : m_container(&container)
    , m_resource(std::move(resource))
    , m_presentation(presentation)
    , m_view(view)
    , m_onAdd(std::move(onAdd))
{
    // A prefix set by the definition wins; only an empty one is derived from the path. This reads
    // m_resource because the constructor parameter has already been moved from.
    if (m_resource.permissionPrefix.isEmpty())
        m_resource.permissionPrefix = resourcePermissionPrefix(m_resource.apiPath);
}

ResourceOperationsCore::~ResourceOperationsCore() = default;

ListQuery ResourceOperationsCore::currentListQuery() const
{
    return m_state.currentListQuery(resourcePageLimit(m_presentation));
}

// Reads the provider on each call instead of keeping a copy, so a later check sees the state the
// container holds then.
const CurrentUser& ResourceOperationsCore::permissions() const
{
    return m_container->read(currentPermissionsProvider).state();
}

// Prefix and suffix are joined without a separator, so one of the two has to bring it.
bool ResourceOperationsCore::permits(const QString& suffix) const
{
    return hasPermission(permissions(), permissionPrefix() + suffix);
}

bool ResourceOperationsCore::canAdd() const
{
    return permits(ResourcePermission::add);
}

bool ResourceOperationsCore::canExport() const
{
    return m_resource.exportable && permits(ResourcePermission::exportList);
}

// ---------------------------------------------------------------- add, create and edit

void ResourceOperationsCore::addRecord()
{
    if (!isMounted())
        return;
    if (m_onAdd) {
        // The feature may keep this callback longer than the list lives. A weak pointer lets the
        // core go, and a late call then opens nothing.
        std::weak_ptr<ResourceOperationsCore> weak = weak_from_this();
        m_onAdd(m_view.data(), *m_container, [weak] {
            if (auto self = weak.lock())
                self->openCreateDialog();
        });
        return;
    }
    openCreateDialog();
}

QDialog* ResourceOperationsCore::openCreateDialog()
{
    if (!isMounted())
        return nullptr;
    // The submit callback has to exist before the dialog it will close, so both share this slot,
    // which is filled once the dialog is made and before it opens. The QPointer inside turns null
    // when the dialog is deleted.
    auto slot = std::make_shared<QPointer<QDialog>>();
    std::weak_ptr<ResourceOperationsCore> weak = weak_from_this();
    // One key for the presses of this opening of the form (see PressKey).
    auto press = std::make_shared<PressKey>();
    FormSubmit submit = [weak, slot, press](FormValues values, SetErrors setErrors) {
        // A QCoro task starts running at once, so the called method has taken its own shared
        // pointer before this local one is released.
        auto self = weak.lock();
        return self ? self->createResourceRecord(std::move(values), std::move(setErrors), *slot, press)
                    : resourceTaskDone();
    };
    QDialog* dialog = makeFormDialog(resourceFormTitle(false, m_resource.title), {}, {}, std::move(submit));
    *slot = dialog;
    dialog->open();
    return dialog;
}

QDialog* ResourceOperationsCore::openEditDialogFor(const ErasedRow& row)
{
    if (!isMounted())
        return nullptr;
    // Read once at opening, so the update goes to this record even if the list has changed by the
    // time the user saves. It stays outside the try: without an id there is no record to update,
    // and an exception reaches the caller.
    const QString id = m_resource.rowId(row);
    QJsonObject initial;
    try {
        initial = m_resource.rowJson(row);
    } catch (...) {
        // A row that cannot be converted still gets an edit form, only without initial values.
        initial = {};
    }
    auto slot = std::make_shared<QPointer<QDialog>>();
    std::weak_ptr<ResourceOperationsCore> weak = weak_from_this();
    // The row is captured by value because the reference passed in need not outlive this call,
    // while the form can be submitted much later.
    FormSubmit submit = [weak, slot, id, row](FormValues values, SetErrors setErrors) {
        auto self = weak.lock();
        return self ? self->updateRecord(id, row, std::move(values), std::move(setErrors), *slot) : resourceTaskDone();
    };
    QDialog* dialog = makeFormDialog(resourceFormTitle(true, m_resource.title), initial, FormRow(row), std::move(submit));
    *slot = dialog;
    dialog->open();
    return dialog;
}

QCoro::Task<void> ResourceOperationsCore::createResourceRecord(FormValues values, SetErrors setErrors,
                                                               QPointer<QDialog> dialog, std::shared_ptr<PressKey> press)
{
    // The key must exist before the retry below captures it; otherwise a retry would make a new
    // key and count as a separate press.
    if (!press)
        press = std::make_shared<PressKey>();
    auto self = shared_from_this();
    std::weak_ptr<ResourceOperationsCore> weak = self;
    // Every operand of co_await in this class is a named value: GCC 12
    // destroys twice the captures of a lambda, and the temporaries of a
    // conditional, made inside a co_await operand.
    std::function<void()> retry = [weak, values, setErrors, dialog, press] {
        if (auto again = weak.lock())
            runDetached(again->createResourceRecord(values, setErrors, dialog, press), "[ResourceOperations] create");
    };
    // When offline this run ends without touching the dialog, so the form stays open. The retry
    // starts the method again from the top with the same values and key.
    const bool online = co_await ensureConnected(m_view.data(), retry);
    if (!online)
        co_return;
    // Building the body is inside the try too, so an exception from the definition's
    // requestTransform is reported like a failed request.
    try {
        const QJsonObject body = requestBody(values, nullptr);
        ApiClient& client = m_container->read(apiClientProvider);
        if (m_resource.keyedCreate) {
            const QString path = m_resource.apiPath;
            co_await sendKeyed(client, press, "POST", path, body);
        } else {
            co_await client.post(m_resource.apiPath, body);
        }
    } catch (...) {
        // This test comes before the general report, which would call the save failed. It applies
        // to keyed creates alone, because only they can be pressed again under the same key; a
        // plain POST falls through to reportSaveFailure.
        if (m_resource.keyedCreate && isOutcomeUnknown(std::current_exception())) {
            // It may have been recorded: the list shows whether it was, and
            // the form keeps its values for a press with the same key.
            showErrorSnackIfMounted(m_view, ApiTexts::outcomeUnknown);
            if (isMounted())
                refreshResourceList();
            co_return;
        }
        reportSaveFailure(std::current_exception(), setErrors, true);
        co_return;
    }
    // Stays outside the try so that a problem while closing the form or refreshing is not reported
    // as a failed save.
    finishSave(dialog, true);
}

// Works like createResourceRecord but without a press key, so every request error goes to
// reportSaveFailure.
QCoro::Task<void> ResourceOperationsCore::updateRecord(QString id, ErasedRow row, FormValues values,
                                                       SetErrors setErrors, QPointer<QDialog> dialog)
{
    auto self = shared_from_this();
    std::weak_ptr<ResourceOperationsCore> weak = self;
    std::function<void()> retry = [weak, id, row, values, setErrors, dialog] {
        if (auto again = weak.lock())
            runDetached(again->updateRecord(id, row, values, setErrors, dialog), "[ResourceOperations] update");
    };
    const bool online = co_await ensureConnected(m_view.data(), retry);
    if (!online)
        co_return;
    // Removed before requestBody runs, so requestTransform does not see the id either. The retry
    // captured its copy earlier and removes the id again on its own run.
    values.remove(QStringLiteral("id"));
    try {
        // The row pointer tells requestTransform that this is an edit, as a create passes null. It
        // points to this coroutine's own copy, which lives until the method ends.
        const QJsonObject body = requestBody(values, &row);
        const QString path = recordPath(id);
        ApiClient& client = m_container->read(apiClientProvider);
        co_await client.put(path, body);
    } catch (...) {
        reportSaveFailure(std::current_exception(), setErrors, false);
        co_return;
    }
    finishSave(dialog, false);
}

// ---------------------------------------------------------------- delete

QCoro::Task<void> ResourceOperationsCore::deleteRecordOf(QString id)
{
    auto self = shared_from_this();
    // The user gets one question in either presentation: a page asks here and deleteResourceRecord
    // skips its own, while a panel passes straight through and is asked there.
    if (m_presentation == ListPresentation::page) {
        if (!isMounted())
            co_return;
        const bool confirmed = co_await confirmDelete(m_view.data());
        if (!confirmed)
            co_return;
    }
    co_await deleteResourceRecord(id);
}

QCoro::Task<void> ResourceOperationsCore::deleteResourceRecord(QString id)
{
    auto self = shared_from_this();
    std::weak_ptr<ResourceOperationsCore> weak = self;
    // The panel's question is part of the method that the retry calls, so a retry on the panel
    // asks again. The view is checked a second time because the list may close while the question
    // is open.
    if (m_presentation == ListPresentation::panel) {
        if (!isMounted())
            co_return;
        const bool confirmed = co_await confirmDelete(m_view.data());
        if (!confirmed || !isMounted())
            co_return;
    }
    std::function<void()> retry = [weak, id] {
        if (auto again = weak.lock())
            runDetached(again->deleteResourceRecord(id), "[ResourceOperations] delete");
    };
    const bool online = co_await ensureConnected(m_view.data(), retry);
    if (!online)
        co_return;
    try {
        const QString path = recordPath(id);
        ApiClient& client = m_container->read(apiClientProvider);
        co_await client.del(path);
    } catch (...) {
        // Nothing was confirmed as deleted, so the list is left as it is and only the message is
        // shown.
        showErrorSnackIfMounted(m_view,
                                operationFailureMessage(std::current_exception(), ResourceListTexts::deleteFailed));
        co_return;
    }
    if (isMounted())
        refreshResourceList();
}

// ---------------------------------------------------------------- row actions

QCoro::Task<void> ResourceOperationsCore::runRowAction(ErasedRowAction action, ErasedRow row,
                                                       std::function<void()> afterOwnTap)
{
    auto self = shared_from_this();
    // A definition's own edit action (its own visibility or key) opens the engine's edit form.
    if (action.id == RowActionId::edit) {
        openEditDialogFor(row);
        co_return;
    }
    if (action.pathBuilder) {
        // The declarative route ends without calling afterOwnTap, which belongs to the handlers
        // below.
        co_await runRowActionRequest(std::move(action), std::move(row));
        co_return;
    }
    if (!action.run && !action.onTap)
        co_return;
    // A failing handler ends the action here (runDetached logs it); no message.
    if (action.run) {
        const RowActionContext context = actionContext();
        // The action is a by-value parameter, so the handler and its captures stay alive in this
        // coroutine's frame while the handler's task is suspended.
        QCoro::Task<void> tap = action.run(context, row);
        co_await std::move(tap);
    } else {
        QCoro::Task<void> tap = action.onTap(row);
        co_await std::move(tap);
    }
    // Reached only when the handler finished without throwing.
    if (afterOwnTap && isMounted())
        afterOwnTap();
}

QCoro::Task<void> ResourceOperationsCore::runRowActionRequest(ErasedRowAction action, ErasedRow row,
                                                             std::shared_ptr<PressKey> press)
{
    // Made before the retry captures it, so a repeated run of a keyed action sends the same key.
    if (!press)
        press = std::make_shared<PressKey>();
    auto self = shared_from_this();
    std::weak_ptr<ResourceOperationsCore> weak = self;
    if (action.confirmText) {
        if (!isMounted())
            co_return;
        // Missing texts fall back to others: an action labelled "Close" with only confirmText set
        // shows "Close" as both the title and the yes button, and the default text on the no
        // button.
        const QString title = action.confirmTitle.value_or(action.label);
        const QString no = action.confirmNo.value_or(ResourceListTexts::rowActionNo);
        const QString yes = action.confirmYes.value_or(action.label);
        const bool confirmed =
            co_await confirmRowAction(m_view.data(), title, *action.confirmText, no, yes, action.destructive);
        if (!confirmed || !isMounted())
            co_return;
    }
    // Without this flag the request is sent straight away, and a lost connection surfaces in the
    // catch below. The retry runs the whole method, so a confirmation is asked again.
    if (action.checksConnectivity) {
        std::function<void()> retry = [weak, action, row, press] {
            if (auto again = weak.lock())
                runDetached(again->runRowActionRequest(action, row, press), "[ResourceOperations] row action");
        };
        const bool online = co_await ensureConnected(m_view.data(), retry);
        if (!online)
            co_return;
    }
    // pathBuilder runs inside the try, so its exceptions reach the user as a failed action.
    try {
        const QByteArray method = action.method.toUtf8();
        const QString path = action.pathBuilder(row);
        ApiBody body;
        // An action without a body sends the default-constructed ApiBody.
        if (action.body)
            body = ApiBody(*action.body);
        ApiClient& client = m_container->read(apiClientProvider);
        if (action.keyed)
            co_await sendKeyed(client, press, method, path, body);
        else
            co_await client.request(method, path, body);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        // Checked before the failure texts, since those would tell the user that the action did
        // not happen.
        if (action.keyed && isOutcomeUnknown(error)) {
            // It may have been done: the list shows whether it was.
            showErrorSnackIfMounted(m_view, ApiTexts::outcomeUnknown);
            if (isMounted())
                refreshResourceList();
            co_return;
        }
        // An action's own failureText is used when set; otherwise the message is built from the
        // server error with a general fallback text.
        showErrorSnackIfMounted(m_view, action.failureText
                                            ? operationFailureMessage(error, *action.failureText)
                                            : serverErrorMessage(error, ResourceListTexts::actionFailed));
        co_return;
    }
    if (!isMounted())
        co_return;
    // Without a successText the keyboard focus stays where it is and no snack appears, but the
    // list is still refreshed.
    if (action.successText) {
        focusResourceList(m_view.data());
        showColoredSnack(m_view.data(), *action.successText, Theme::colors().success);
    }
    refreshResourceList();
}

// ---------------------------------------------------------------- export and refresh

QCoro::Task<void> ResourceOperationsCore::exportResourceList(QString format)
{
    auto self = shared_from_this();
    // Path and file name are fixed before the first await, so a filter changed during the download
    // does not affect this export.
    const QString path = exportRequestPath(m_resource.apiPath, format, currentListQuery());
    const QString fileName = exportFileName(m_resource.title, format);
    try {
        RequestOptions options;
        options.responseType = ResponseType::Bytes;
        ApiClient& client = m_container->read(apiClientProvider);
        // The list query already went into exportRequestPath, so the request gets no separate
        // parameters.
        const QueryParams noQuery;
        const ApiResponse response = co_await client.get(path, noQuery, options);
        // The view is about to become the parent of the save step, so it must still exist after
        // the download; it is checked again after saving for the snack.
        if (!isMounted())
            co_return;
        QWidget* parent = m_view.data();
        const std::optional<QString> saved = co_await exportSaveFile(parent, response.bytes, fileName);
        if (!isMounted())
            co_return;
        // An empty result means that no file was saved and is shown as a cancelled save. Errors
        // thrown by the download or the save go to the catch instead.
        if (saved)
            showColoredSnack(m_view.data(), ResourceListTexts::fileSaved, Theme::colors().success);
        else
            showErrorSnack(m_view.data(), ResourceListTexts::saveCancelled);
    } catch (...) {
        const QString text = failureText(std::current_exception(), false);
        showErrorSnackIfMounted(m_view, ResourceListTexts::exportFailedPrefix + text);
    }
}

void ResourceOperationsCore::refreshResourceList()
{
    // The cached pages are dropped before the hook runs, so anything the hook reads from this list
    // does not come from them.
    if (m_resource.invalidateList)
        m_resource.invalidateList(*m_container);
    if (m_resource.afterRefresh) {
        // The change on the server is already done at this point, so a failing hook is logged and
        // not passed on to the caller, whose operation succeeded.
        try {
            m_resource.afterRefresh(*m_container);
        } catch (...) {
            qWarning().noquote() << "[ResourceOperations] after-refresh hook failed:" << currentExceptionText();
        }
    }
}

// ---------------------------------------------------------------- helpers

QString ResourceOperationsCore::recordPath(const QString& id) const
{
    // Adds the slash itself, so apiPath is expected without a trailing one.
    return m_resource.apiPath + u'/' + recordPathSegment(id);
}

QDialog* ResourceOperationsCore::makeFormDialog(const QString& title, const QJsonObject& initial, FormRow row,
                                                FormSubmit submit)
{
    QDialog* dialog = nullptr;
    if (m_presentation == ListPresentation::page)
        dialog = new ResourceFormDialog(title, m_resource.formFields, initial, std::move(row), std::move(submit),
                                        m_view.data());
    else
        dialog = new ResourcePanelFormDialog(title, m_resource.formFields, initial, std::move(row), std::move(submit),
                                             m_view.data());
    // The view is the parent and deletes the dialog with itself; this attribute frees it earlier,
    // on closing, instead of letting closed forms pile up under the view. Deletion also clears the
    // QPointers held by pending saves.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    return dialog;
}

QJsonObject ResourceOperationsCore::requestBody(const FormValues& values, const ErasedRow* row) const
{
    if (m_resource.requestTransform) {
        // Only an empty optional falls back to the plain conversion. A transform that returns an
        // empty object has that object sent.
        if (std::optional<QJsonObject> transformed = m_resource.requestTransform(values, row))
            return *transformed;
    }
    return formValuesToJson(values);
}

void focusResourceList(QWidget* view)
{
    if (!view)
        return;
    // Takes the first grid found below the view, and the cards only if that grid is absent or
    // hidden. If neither is visible the focus does not move.
    if (auto* grid = view->findChild<DataGridView*>(); grid && grid->isVisible())
        grid->setFocus(Qt::OtherFocusReason);
    else if (auto* cards = view->findChild<DataList*>(); cards && cards->isVisible())
        cards->takeFocus();
}

void ResourceOperationsCore::finishSave(const QPointer<QDialog>& dialog, bool created)
{
    if (!isMounted())
        return;
    // The user may have closed the form while the request ran, and callers may pass no dialog.
    // Accepting comes before the focus call because closing a dialog can move the focus itself.
    if (dialog && dialog->isVisible())
        dialog->accept();
    focusResourceList(m_view.data());
    showColoredSnack(m_view.data(), created ? ResourceListTexts::created : ResourceListTexts::updated,
                     Theme::colors().success);
    refreshResourceList();
}

void ResourceOperationsCore::reportSaveFailure(const std::exception_ptr& error, const SetErrors& setErrors,
                                               bool creating)
{
    // Errors that map to form fields go to the form and no snack is shown, even when setErrors is
    // empty. Everything else becomes one message, worded by whether a record was being created.
    if (const auto fields = saveFieldErrors(error, m_presentation, m_resource.formFields)) {
        if (setErrors)
            setErrors(*fields);
        return;
    }
    showErrorSnackIfMounted(m_view, saveFailureMessage(error, m_presentation, creating));
}
