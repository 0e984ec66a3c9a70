#pragma once

#include "core/async/detached.h"
#include "widgets/feedback/feedback.h"
#include "core/net/api_client.h"
#include "widgets/net/connectivity_guard.h"
#include "core/session/current_user.h"
#include "core/state/app_container.h"
#include "core/util/json_format_error.h"
#include "widgets/common/dialog_await.h"
#include "resources/engine_texts.h"
#include "resources/resource_definition.h"
#include "resources/resource_form_dialog.h"
#include "resources/resource_list_provider.h"
#include "resources/resource_list_state.h"
#include "resources/resource_list_view_texts.h"
#include "resources/resource_panel_form_dialog.h"

#include <QCoro/QCoroTask>
#include <QDebug>
#include <QDialog>
#include <QJsonObject>
#include <QPointer>
#include <QWidget>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

// The requests and permissions of a resource list: permission keys, the row
// actions a user is offered, the create and edit dialogs, the create, update,
// delete, row-action and export requests with their confirmations, refreshes
// and failure messages. One ResourceOperations serves one shown list (a
// full-screen page or a workspace panel) and holds its list state.

// The two presentations of a resource list.
enum class ListPresentation { page, panel };

// Rows a presentation asks for: 10 on the page, 20 on the panel.
int resourcePageLimit(ListPresentation presentation);

// ---------------------------------------------------------------- permissions

// The permission prefix of a collection path: "/product" -> "product",
// "/appointment/services..." -> "service", else the first path segment.
QString resourcePermissionPrefix(const QString& apiPath);

namespace ResourcePermission {
inline const QString add = QStringLiteral(".add");
inline const QString update = QStringLiteral(".update");
inline const QString remove = QStringLiteral(".delete");
inline const QString exportList = QStringLiteral(".export");
} // namespace ResourcePermission

// ---------------------------------------------------------------- server errors

// The server's non-empty "message" of an answered request; else `defaultText`.
QString serverErrorMessage(const std::exception_ptr& error,
                           const QString& defaultText = ResourceListTexts::saveFailed);
// Field errors of a refused save as the page reads them: the body's "errors"
// when it is a map (also an empty one); when it is a list, a map of the
// "field" -> "message" of its elements (none when that map is empty); else none.
std::optional<QJsonObject> serverFieldErrors(const std::exception_ptr& error);
// Field errors of a refused save as the panel reads them: only status 422
// with a map under "errors".
std::optional<QJsonObject> panelFieldErrors(const std::exception_ptr& error);
// True when `errors` names at least one of `fields` with a message the form can
// show (a non-empty text, or a list whose first element is one).
bool fieldErrorsShowable(const QJsonObject& errors, const QList<FieldSpec>& fields);
// The text shown instead of a list whose load failed: "خطا: " + the client's
// message (else the body's "message": any text on the page, a non-empty one on
// the panel; else "خطای ناشناخته"); for any other failure its text.
QString listLoadErrorText(const std::exception_ptr& error, ListPresentation presentation);
// The field errors of a refused create or update that go to the form's
// setErrors: the page reads them with serverFieldErrors, the panel with
// panelFieldErrors; none unless they name one of `fields` with a message the
// form can show (a refusal that names no field of the form is told in a snack
// bar instead of being swallowed).
std::optional<QJsonObject> saveFieldErrors(const std::exception_ptr& error, ListPresentation presentation,
                                           const QList<FieldSpec>& fields);
// The snack bar text of a failed create or update without field errors: the
// server's message (else "خطا در ذخیره‌سازی") for a request error; for any
// other failure of an update "خطا در ذخیره‌سازی", of a create on the page the
// failure's text, on the panel "خطا در ذخیره‌سازی: " + the text.
QString saveFailureMessage(const std::exception_ptr& error, ListPresentation presentation, bool creating);
// The snack bar text of a failed delete or expense cancel: the server's
// message (else `defaultText`) for a request error, `defaultText` + ": " + the
// text for any other failure.
QString operationFailureMessage(const std::exception_ptr& error, const QString& defaultText);
// The text of a failure: what() of a std::exception, with the first "Exception: "
// removed when `stripPrefix`.
QString failureText(const std::exception_ptr& error, bool stripPrefix);

// ---------------------------------------------------------------- export

// The list query's parameters without paging: "search=...&sort=...&order=...&<filters>".
QString exportQueryRest(const ListQuery& query);
// apiPath + "/export?format=" + format, then "&" + exportQueryRest when it is not empty.
QString exportRequestPath(const QString& apiPath, const QString& format, const ListQuery& query);
// title + ".xlsx" for "excel", else title + ".csv".
QString exportFileName(const QString& title, const QString& format);

// A record id as one path segment (percent-encoded, so that it never reaches another path).
QString recordPathSegment(const QString& id);

// ---------------------------------------------------------------- confirmations

// The confirmation dialogs of the engine, opened with open() and awaited; true
// only for the yes button. The dialog's buttons are named "confirmNo" and
// "confirmYes"; the dialog itself "resourceConfirmDialog".
QCoro::Task<bool> confirmDelete(QWidget* context);
QCoro::Task<bool> confirmExpenseCancel(QWidget* context);
QCoro::Task<bool> confirmRowAction(QWidget* context, QString label, QString text);
QDialog* makeConfirmDialog(QWidget* parent, const QString& title, const QString& text, const QString& noLabel,
                           const QString& yesLabel, bool destructive);

// ---------------------------------------------------------------- reminders hook

// The cheque reminders' refresh, started (not awaited) after every refresh of
// the "/checkbank" list. The reminders feature sets `triggerReminderRefresh`;
// until then it is empty and nothing happens. Its failures stay its own.
struct ReminderRefreshHook {
    std::function<void(AppContainer& container)> triggerReminderRefresh;
};
inline const Provider<ReminderRefreshHook> reminderRefreshHookProvider{
    [](AppContainer&) { return std::make_shared<ReminderRefreshHook>(); }};

// ---------------------------------------------------------------- list loader

QueryParams toRequestQuery(const QueryParameters& parameters);

namespace resourcedetail {
template <ResourceRecord Row>
QCoro::Task<PagedResult<Row>> fetchPage(AppContainer* container, QString apiPath, ListQuery query)
{
    ApiClient& client = container->read(apiClientProvider);
    const QueryParams parameters = toRequestQuery(query.toQueryParameters());
    const ApiResponse response = co_await client.get(apiPath, parameters);
    if (!response.body.isObject())
        throw JsonFormatError("list answer: the body is not an object");
    co_return PagedResult<Row>::fromJson(response.body.toObject());
}

// A task that has already completed.
QCoro::Task<void> completed();
// The green of success snack bars.
QColor successColor();
} // namespace resourcedetail

// A loader for makeResourceListProvider: GET apiPath with the query's
// parameters, the body read by PagedResult<Row>::fromJson.
template <ResourceRecord Row>
typename ResourceListEntry<Row>::Loader resourcePageLoader(QString apiPath)
{
    return [apiPath = std::move(apiPath)](AppContainer& container, ListQuery query) {
        return resourcedetail::fetchPage<Row>(&container, apiPath, std::move(query));
    };
}

// ---------------------------------------------------------------- offered row actions

// What the offered actions run: a definition's own action (its copy runs
// `definitionAction` with the original), the engine's edit and its delete.
template <typename Row>
struct EngineActionHandlers {
    std::function<QCoro::Task<void>(const RowAction<Row>& action, const Row& row)> definitionAction;
    std::function<QCoro::Task<void>(const Row& row)> edit;
    std::function<QCoro::Task<void>(const Row& row)> remove;
};

// The row actions shown for every row: the definition's actions whose
// permissionKey is absent or held (copies with the same label, icon, colour and
// visibleWhen whose tap runs `definitionAction`), then, with crudActions, the
// engine's "ویرایش" (prefix + ".update") and "حذف" (prefix + ".delete").
// `editIcon` and `deleteIcon` are the icons of the engine's two actions.
template <typename Row>
QList<RowAction<Row>> offeredRowActions(const ResourceDefinition<Row>& definition, const CurrentUser& user,
                                        const EngineActionHandlers<Row>& handlers, const QIcon& editIcon = {},
                                        const QIcon& deleteIcon = {})
{
    const QString prefix = resourcePermissionPrefix(definition.apiPath);
    QList<RowAction<Row>> offered;
    for (const RowAction<Row>& action : definition.rowActions) {
        if (action.permissionKey && !hasPermission(user, *action.permissionKey))
            continue;
        RowAction<Row> copy;
        copy.label = action.label;
        copy.icon = action.icon;
        copy.color = action.color;
        copy.visibleWhen = action.visibleWhen;
        copy.onTap = [run = handlers.definitionAction, action](const Row& row) { return run(action, row); };
        offered.append(std::move(copy));
    }
    if (definition.crudActions) {
        if (hasPermission(user, prefix + ResourcePermission::update)) {
            RowAction<Row> edit;
            edit.label = ResourceListTexts::edit;
            edit.icon = editIcon;
            edit.onTap = handlers.edit;
            offered.append(std::move(edit));
        }
        if (hasPermission(user, prefix + ResourcePermission::remove)) {
            RowAction<Row> remove;
            remove.label = ResourceListTexts::remove;
            remove.icon = deleteIcon;
            remove.onTap = handlers.remove;
            offered.append(std::move(remove));
        }
    }
    return offered;
}

// ---------------------------------------------------------------- the operations

template <typename Row>
using AfterActionCallback =
    std::function<void(QWidget* context, AppContainer& container, const RowAction<Row>& action, const Row& row)>;
// Replaces the add dialog; `openCreateDialog` still opens the engine's create form.
using AddCallback =
    std::function<void(QWidget* context, AppContainer& container, std::function<void()> openCreateDialog)>;
template <typename Row>
using RowTapCallback = std::function<void(QWidget* context, AppContainer& container, const Row& row)>;

// The feature's hooks into the operations (from the page's or panel's options).
template <typename Row>
struct ResourceOperationHooks {
    AfterActionCallback<Row> afterAction{};
    AddCallback onAdd{};
    RowTapCallback<Row> onRowTap{};
};

// The operations of one shown list. Owned through a shared_ptr by its
// presentation; every running operation holds it too, so the operations
// outlive a presentation that closes while a request runs. "Mounted" is
// `view` still existing: after each awaited step nothing touches the view,
// its dialogs or its snack bars unless it does.
template <ResourceRecord Row>
class ResourceOperations : public std::enable_shared_from_this<ResourceOperations<Row>> {
public:
    ResourceOperations(AppContainer& container, ResourceDefinition<Row> definition,
                       const ResourceListProvider<Row>& provider, ListPresentation presentation, QWidget* view,
                       ResourceOperationHooks<Row> hooks = {})
        : m_container(&container)
        , m_definition(std::move(definition))
        , m_provider(&provider)
        , m_presentation(presentation)
        , m_view(view)
        , m_hooks(std::move(hooks))
    {
    }

    AppContainer& container() const { return *m_container; }
    const ResourceDefinition<Row>& definition() const { return m_definition; }
    const ResourceListProvider<Row>& provider() const { return *m_provider; }
    ListPresentation presentation() const { return m_presentation; }
    QWidget* view() const { return m_view.data(); }
    bool isMounted() const { return !m_view.isNull(); }
    const ResourceOperationHooks<Row>& hooks() const { return m_hooks; }

    ResourceListState& state() { return m_state; }
    const ResourceListState& state() const { return m_state; }
    ListQuery currentListQuery() const { return m_state.currentListQuery(resourcePageLimit(m_presentation)); }

    QString permissionPrefix() const { return resourcePermissionPrefix(m_definition.apiPath); }
    const CurrentUser& permissions() const { return m_container->read(currentPermissionsProvider).state(); }
    bool permits(const QString& suffix) const { return hasPermission(permissions(), permissionPrefix() + suffix); }
    bool canAdd() const { return permits(ResourcePermission::add); }
    bool canExport() const { return m_definition.exportable && permits(ResourcePermission::exportList); }

    QList<RowAction<Row>> offeredRowActions(const QIcon& editIcon = {}, const QIcon& deleteIcon = {})
    {
        std::weak_ptr<ResourceOperations> weak = this->weak_from_this();
        EngineActionHandlers<Row> handlers;
        handlers.definitionAction = [weak](const RowAction<Row>& action, const Row& row) {
            auto self = weak.lock();
            return self ? self->handleRowAction(action, row) : resourcedetail::completed();
        };
        handlers.edit = [weak](const Row& row) {
            if (auto self = weak.lock())
                self->openEditDialog(row);
            return resourcedetail::completed();
        };
        handlers.remove = [weak](const Row& row) {
            auto self = weak.lock();
            return self ? self->deleteRow(row) : resourcedetail::completed();
        };
        return ::offeredRowActions(m_definition, permissions(), handlers, editIcon, deleteIcon);
    }

    // ---- add, create and edit

    // The add control: the feature's onAdd when there is one, else the create form.
    void addRecord()
    {
        if (!isMounted())
            return;
        if (m_hooks.onAdd) {
            std::weak_ptr<ResourceOperations> weak = this->weak_from_this();
            m_hooks.onAdd(m_view.data(), *m_container, [weak] {
                if (auto self = weak.lock())
                    self->openCreateDialog();
            });
            return;
        }
        openCreateDialog();
    }

    // Opens the create form (not awaited); the dialog, or null when the list is gone.
    QDialog* openCreateDialog()
    {
        if (!isMounted())
            return nullptr;
        auto slot = std::make_shared<QPointer<QDialog>>();
        std::weak_ptr<ResourceOperations> weak = this->weak_from_this();
        FormSubmit submit = [weak, slot](FormValues values, SetErrors setErrors) {
            auto self = weak.lock();
            return self ? self->createResourceRecord(std::move(values), std::move(setErrors), *slot)
                        : resourcedetail::completed();
        };
        QDialog* dialog = makeFormDialog(resourceFormTitle(false, m_definition.title), {}, {}, std::move(submit));
        *slot = dialog;
        dialog->open();
        return dialog;
    }

    // Opens the edit form for `row` (not awaited); the dialog, or null when the list is gone.
    QDialog* openEditDialog(const Row& row)
    {
        if (!isMounted())
            return nullptr;
        const QString id = QString(row.id);
        QJsonObject initial;
        try {
            initial = row.toJson();
        } catch (...) {
            initial = {};
        }
        auto slot = std::make_shared<QPointer<QDialog>>();
        std::weak_ptr<ResourceOperations> weak = this->weak_from_this();
        FormSubmit submit = [weak, slot, id, row](FormValues values, SetErrors setErrors) {
            auto self = weak.lock();
            return self ? self->updateResourceRecord(id, row, std::move(values), std::move(setErrors), *slot)
                        : resourcedetail::completed();
        };
        QDialog* dialog = makeFormDialog(resourceFormTitle(true, m_definition.title), initial, FormRow(row),
                                         std::move(submit));
        *slot = dialog;
        dialog->open();
        return dialog;
    }

    // The create dialog's submit: POST apiPath with the (transformed) values.
    QCoro::Task<void> createResourceRecord(FormValues values, SetErrors setErrors, QPointer<QDialog> dialog = {})
    {
        auto self = this->shared_from_this();
        std::weak_ptr<ResourceOperations> weak = self;
        // Every operand of co_await in this class is a named value: GCC 12
        // destroys twice the captures of a lambda, and the temporaries of a
        // conditional, made inside a co_await operand.
        std::function<void()> retry = [weak, values, setErrors, dialog] {
            if (auto again = weak.lock())
                runDetached(again->createResourceRecord(values, setErrors, dialog), "[ResourceOperations] create");
        };
        const bool online = co_await ensureConnected(m_view.data(), retry);
        if (!online)
            co_return;
        try {
            const QJsonObject body = requestBody(values, nullptr);
            ApiClient& client = m_container->read(apiClientProvider);
            co_await client.post(m_definition.apiPath, body);
        } catch (...) {
            reportSaveFailure(std::current_exception(), setErrors, true);
            co_return;
        }
        finishSave(dialog);
    }

    // The edit dialog's submit: PUT apiPath/id with the (transformed) values, without "id".
    QCoro::Task<void> updateResourceRecord(QString id, Row row, FormValues values, SetErrors setErrors,
                                           QPointer<QDialog> dialog = {})
    {
        auto self = this->shared_from_this();
        std::weak_ptr<ResourceOperations> weak = self;
        std::function<void()> retry = [weak, id, row, values, setErrors, dialog] {
            if (auto again = weak.lock())
                runDetached(again->updateResourceRecord(id, row, values, setErrors, dialog),
                            "[ResourceOperations] update");
        };
        const bool online = co_await ensureConnected(m_view.data(), retry);
        if (!online)
            co_return;
        values.remove(QStringLiteral("id"));
        try {
            const QJsonObject body = requestBody(values, &row);
            const QString path = recordPath(id);
            ApiClient& client = m_container->read(apiClientProvider);
            co_await client.put(path, body);
        } catch (...) {
            reportSaveFailure(std::current_exception(), setErrors, false);
            co_return;
        }
        finishSave(dialog);
    }

    // ---- delete

    // The engine's "حذف" action. The page asks here and its retry after a lost
    // connection does not ask again; the panel asks in deleteResourceRecord.
    QCoro::Task<void> deleteRow(Row row)
    {
        auto self = this->shared_from_this();
        const QString id = QString(row.id);
        if (m_presentation == ListPresentation::page) {
            if (!isMounted())
                co_return;
            const bool confirmed = co_await confirmDelete(m_view.data());
            if (!confirmed)
                co_return;
        }
        co_await deleteResourceRecord(id);
    }

    QCoro::Task<void> deleteResourceRecord(QString id)
    {
        auto self = this->shared_from_this();
        std::weak_ptr<ResourceOperations> weak = self;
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
            showErrorSnackIfMounted(m_view, operationFailureMessage(std::current_exception(),
                                                                    ResourceListTexts::deleteFailed));
            co_return;
        }
        if (isMounted())
            refreshResourceList();
    }

    // ---- row actions

    // What every offered definition action runs, with the definition's own action.
    QCoro::Task<void> handleRowAction(RowAction<Row> action, Row row)
    {
        auto self = this->shared_from_this();
        if (action.label == ResourceListTexts::edit) {
            openEditDialog(row);
            co_return;
        }
        if (m_definition.apiPath == QLatin1String("/expense") && action.label == ResourceListTexts::cancelAction) {
            co_await cancelExpense(row);
            co_return;
        }
        if (!action.pathBuilder) {
            if (!action.onTap)
                co_return;
            // A failing handler ends the action here (runDetached logs it); no message.
            QCoro::Task<void> tap = action.onTap(row);
            co_await std::move(tap);
            if (m_hooks.afterAction && isMounted())
                m_hooks.afterAction(m_view.data(), *m_container, action, row);
            co_return;
        }
        co_await runRowActionRequest(action, row);
    }

    // A declarative action: asks its question, then sends `method` to pathBuilder(row) with `body`.
    QCoro::Task<void> runRowActionRequest(RowAction<Row> action, Row row)
    {
        auto self = this->shared_from_this();
        std::weak_ptr<ResourceOperations> weak = self;
        if (action.confirmText) {
            if (!isMounted())
                co_return;
            const bool confirmed = co_await confirmRowAction(m_view.data(), action.label, *action.confirmText);
            if (!confirmed || !isMounted())
                co_return;
        }
        std::function<void()> retry = [weak, action, row] {
            if (auto again = weak.lock())
                runDetached(again->runRowActionRequest(action, row), "[ResourceOperations] row action");
        };
        const bool online = co_await ensureConnected(m_view.data(), retry);
        if (!online)
            co_return;
        try {
            const QByteArray method = action.method.toUtf8();
            const QString path = action.pathBuilder(row);
            ApiBody body;
            if (action.body)
                body = ApiBody(*action.body);
            ApiClient& client = m_container->read(apiClientProvider);
            co_await client.request(method, path, body);
        } catch (...) {
            showErrorSnackIfMounted(m_view, serverErrorMessage(std::current_exception(), ResourceListTexts::actionFailed));
            co_return;
        }
        if (isMounted())
            refreshResourceList();
    }

    // "لغو" on "/expense": asks, then PUT "/expense/<id>/cancel" (no connectivity check).
    QCoro::Task<void> cancelExpense(Row row)
    {
        auto self = this->shared_from_this();
        const QString id = QString(row.id);
        if (!isMounted())
            co_return;
        const bool confirmed = co_await confirmExpenseCancel(m_view.data());
        if (!confirmed)
            co_return;
        try {
            const QString path = QStringLiteral("/expense/") + recordPathSegment(id) + QStringLiteral("/cancel");
            ApiClient& client = m_container->read(apiClientProvider);
            co_await client.put(path);
        } catch (...) {
            showErrorSnackIfMounted(m_view, operationFailureMessage(std::current_exception(),
                                                                    ResourceListTexts::expenseCancelFailed));
            co_return;
        }
        if (isMounted())
            refreshResourceList();
    }

    // The panel's row double-click: onRowTap when given, else the offered
    // "ویرایش" action when it is visible for the row.
    void defaultRowTap(const Row& row, const QList<RowAction<Row>>& offered)
    {
        if (!isMounted())
            return;
        if (m_hooks.onRowTap) {
            m_hooks.onRowTap(m_view.data(), *m_container, row);
            return;
        }
        for (const RowAction<Row>& action : offered) {
            if (action.label != ResourceListTexts::edit)
                continue;
            if (action.visibleWhen && !action.visibleWhen(row))
                return;
            if (action.onTap)
                runDetached(action.onTap(row), "[ResourceOperations] row tap");
            return;
        }
    }

    // ---- export and refresh

    QCoro::Task<void> exportResourceList(QString format)
    {
        auto self = this->shared_from_this();
        const QString path = exportRequestPath(m_definition.apiPath, format, currentListQuery());
        const QString fileName = exportFileName(m_definition.title, format);
        try {
            RequestOptions options;
            options.responseType = ResponseType::Bytes;
            ApiClient& client = m_container->read(apiClientProvider);
            const QueryParams noQuery;
            const ApiResponse response = co_await client.get(path, noQuery, options);
            if (!isMounted())
                co_return;
            QWidget* parent = m_view.data();
            const std::optional<QString> saved = co_await exportSaveFile(parent, response.bytes, fileName);
            if (!isMounted())
                co_return;
            if (saved)
                showColoredSnack(m_view.data(), ResourceListTexts::fileSaved, resourcedetail::successColor());
            else
                showErrorSnack(m_view.data(), ResourceListTexts::saveCancelled);
        } catch (...) {
            const QString text = failureText(std::current_exception(), false);
            qDebug().noquote() << "EXPORT ERROR: " + text;
            showErrorSnackIfMounted(m_view, ResourceListTexts::exportFailedPrefix + text);
        }
    }

    // Fetches the current page again; the list keeps its rows until the answer comes.
    void refreshResourceList()
    {
        m_container->invalidate(*m_provider, currentListQuery());
        if (m_definition.apiPath == QLatin1String("/checkbank")) {
            const auto& hook = m_container->read(reminderRefreshHookProvider);
            if (hook.triggerReminderRefresh) {
                try {
                    hook.triggerReminderRefresh(*m_container);
                } catch (...) {
                    qWarning().noquote() << "[ResourceOperations] reminder refresh failed:" << currentExceptionText();
                }
            }
        }
    }

private:
    QString recordPath(const QString& id) const { return m_definition.apiPath + u'/' + recordPathSegment(id); }

    QDialog* makeFormDialog(const QString& title, const QJsonObject& initial, FormRow row, FormSubmit submit)
    {
        QDialog* dialog = nullptr;
        if (m_presentation == ListPresentation::page)
            dialog = new ResourceFormDialog(title, m_definition.formFields, initial, std::move(row), std::move(submit),
                                            m_view.data());
        else
            dialog = new ResourcePanelFormDialog(title, m_definition.formFields, initial, std::move(row),
                                                 std::move(submit), m_view.data());
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        return dialog;
    }

    // The body of a create (row null) or update: the transform's map when it gives one, else the values.
    QJsonObject requestBody(const FormValues& values, const Row* row) const
    {
        if (m_definition.requestTransform) {
            if (std::optional<QJsonObject> transformed = m_definition.requestTransform(values, row))
                return *transformed;
        }
        return formValuesToJson(values);
    }

    void finishSave(const QPointer<QDialog>& dialog)
    {
        if (!isMounted())
            return;
        if (dialog && dialog->isVisible())
            dialog->accept();
        refreshResourceList();
    }

    // A refused or failed create or update: field errors the form can show
    // go under their fields, anything else is told in a snack bar.
    void reportSaveFailure(const std::exception_ptr& error, const SetErrors& setErrors, bool creating)
    {
        if (const auto fields = saveFieldErrors(error, m_presentation, m_definition.formFields)) {
            if (setErrors)
                setErrors(*fields);
            return;
        }
        showErrorSnackIfMounted(m_view, saveFailureMessage(error, m_presentation, creating));
    }

    AppContainer* m_container;
    ResourceDefinition<Row> m_definition;
    const ResourceListProvider<Row>* m_provider;
    ListPresentation m_presentation;
    QPointer<QWidget> m_view;
    ResourceOperationHooks<Row> m_hooks;
    ResourceListState m_state;
};

