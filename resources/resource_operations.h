#pragma once

#include "core/session/current_user.h"
#include "resources/resource_definition.h"
#include "resources/resource_list_provider.h"
#include "resources/resource_list_view_texts.h"
#include "resources/resource_operations_core.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QPointer>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

class QDialog;
class QWidget;

// The requests and permissions of a resource list: permission keys, the row
// actions a user is offered, server error texts, export paths, the
// confirmation dialogs and ResourceOperations<Row>, the typed face of
// ResourceOperationsCore (resource_operations_core.h), which does the work.
// One ResourceOperations serves one shown list (a full-screen page or a
// workspace panel) and holds its list state.

// ---------------------------------------------------------------- permissions

// The first segment of a collection path: "/gadget" -> "gadget",
// "/a/b" -> "a" (one leading "/" dropped).
QString resourcePermissionPrefix(const QString& apiPath);

// The permission prefix of a definition: its own, else the first segment of its path.
template <typename Row>
QString resourcePermissionPrefix(const ResourceDefinition<Row>& definition)
{
    return definition.permissionPrefix.isEmpty() ? resourcePermissionPrefix(definition.apiPath)
                                                 : definition.permissionPrefix;
}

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
// The snack bar text of a failed delete or declarative action with its own
// failure text: the server's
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
QCoro::Task<bool> confirmRowAction(QWidget* context, QString title, QString text, QString noLabel, QString yesLabel,
                                   bool destructive);
QDialog* makeConfirmDialog(QWidget* parent, const QString& title, const QString& text, const QString& noLabel,
                           const QString& yesLabel, bool destructive);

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
// permissionKey is absent or held (copies with the same id, label, icon, colour,
// tone and visibleWhen whose tap runs `definitionAction`), then, with crudActions,
// the engine's "ویرایش" (id "edit", prefix + ".update") and "حذف" (id
// "delete", prefix + ".delete"). `editIcon` and `deleteIcon` are the icons of
// the engine's two actions.
template <typename Row>
QList<RowAction<Row>> offeredRowActions(const ResourceDefinition<Row>& definition, const CurrentUser& user,
                                        const EngineActionHandlers<Row>& handlers, const QIcon& editIcon = {},
                                        const QIcon& deleteIcon = {})
{
    const QString prefix = resourcePermissionPrefix(definition);
    QList<RowAction<Row>> offered;
    for (const RowAction<Row>& action : definition.rowActions) {
        if (action.permissionKey && !hasPermission(user, *action.permissionKey))
            continue;
        RowAction<Row> copy;
        copy.id = action.id;
        copy.label = action.label;
        copy.icon = action.icon;
        copy.color = action.color;
        copy.tone = action.tone;
        copy.visibleWhen = action.visibleWhen;
        copy.onTap = [run = handlers.definitionAction, action](const Row& row) { return run(action, row); };
        offered.append(std::move(copy));
    }
    if (definition.crudActions) {
        if (hasPermission(user, prefix + ResourcePermission::update)) {
            RowAction<Row> edit;
            edit.id = RowActionId::edit;
            edit.label = ResourceListTexts::edit;
            edit.icon = editIcon;
            edit.tone = ActionTone::edit;
            edit.onTap = handlers.edit;
            offered.append(std::move(edit));
        }
        if (hasPermission(user, prefix + ResourcePermission::remove)) {
            RowAction<Row> remove;
            remove.id = RowActionId::remove;
            remove.label = ResourceListTexts::remove;
            remove.icon = deleteIcon;
            remove.tone = ActionTone::danger;
            remove.onTap = handlers.remove;
            offered.append(std::move(remove));
        }
    }
    return offered;
}

// ---------------------------------------------------------------- the typed adapter

// A row action of a definition over type-erased records (the record is a Row in the std::any).
template <typename Row>
ErasedRowAction eraseRowAction(const RowAction<Row>& action)
{
    ErasedRowAction erased{.id = action.id,
                           .label = action.label,
                           .icon = action.icon,
                           .color = action.color,
                           .tone = action.tone,
                           .permissionKey = action.permissionKey,
                           .method = action.method,
                           .body = action.body,
                           .confirmText = action.confirmText,
                           .confirmTitle = action.confirmTitle,
                           .confirmYes = action.confirmYes,
                           .confirmNo = action.confirmNo,
                           .destructive = action.destructive,
                           .failureText = action.failureText,
                           .checksConnectivity = action.checksConnectivity,
                           .keyed = action.keyed,
                           .successText = action.successText};
    if (action.visibleWhen)
        erased.visibleWhen = [f = action.visibleWhen](const ErasedRow& row) { return f(std::any_cast<const Row&>(row)); };
    if (action.onTap)
        erased.onTap = [f = action.onTap](const ErasedRow& row) { return f(std::any_cast<const Row&>(row)); };
    if (action.run)
        erased.run = [f = action.run](const RowActionContext& context, const ErasedRow& row) {
            return f(context, std::any_cast<const Row&>(row));
        };
    if (action.pathBuilder)
        erased.pathBuilder = [f = action.pathBuilder](const ErasedRow& row) -> QString {
            return f(std::any_cast<const Row&>(row));
        };
    return erased;
}

// What the operations need of a definition and its provider, without the record type.
template <ResourceRecord Row>
ErasedResource eraseResource(const ResourceDefinition<Row>& definition, const ResourceListProvider<Row>& provider)
{
    ErasedResource resource{.title = definition.title,
                            .apiPath = definition.apiPath,
                            .permissionPrefix = resourcePermissionPrefix(definition),
                            .formFields = definition.formFields,
                            .crudActions = definition.crudActions,
                            .exportable = definition.exportable,
                            .keyedCreate = definition.keyedCreate,
                            .afterRefresh = definition.afterRefresh};
    if (definition.requestTransform) {
        resource.requestTransform = [f = definition.requestTransform](const FormValues& values, const ErasedRow* row) {
            return f(values, row ? std::any_cast<Row>(row) : nullptr);
        };
    }
    resource.rowId = [](const ErasedRow& row) { return QString(std::any_cast<const Row&>(row).id); };
    resource.rowJson = [](const ErasedRow& row) { return std::any_cast<const Row&>(row).toJson(); };
    const ResourceListProvider<Row>* family = &provider;
    resource.invalidateList = [family](AppContainer& container) { container.invalidate(*family); };
    return resource;
}

template <typename Row>
using AfterActionCallback =
    std::function<void(QWidget* context, AppContainer& container, const RowAction<Row>& action, const Row& row)>;
template <typename Row>
using RowTapCallback = std::function<void(QWidget* context, AppContainer& container, const Row& row)>;

// The feature's hooks into the operations (from the page's or panel's options).
template <typename Row>
struct ResourceOperationHooks {
    AfterActionCallback<Row> afterAction{};
    AddCallback onAdd{};
    RowTapCallback<Row> onRowTap{};
};

// The operations of one shown list with its record type: the typed calls of
// the lists (and tests) made into calls of the core.
template <ResourceRecord Row>
class ResourceOperations : public ResourceOperationsCore {
public:
    ResourceOperations(AppContainer& container, ResourceDefinition<Row> definition,
                       const ResourceListProvider<Row>& provider, ListPresentation presentation, QWidget* view,
                       ResourceOperationHooks<Row> hooks = {})
        : ResourceOperationsCore(container, eraseResource(definition, provider), presentation, view, hooks.onAdd)
        , m_definition(std::move(definition))
        , m_provider(&provider)
        , m_hooks(std::move(hooks))
    {
    }

    const ResourceDefinition<Row>& definition() const { return m_definition; }
    const ResourceListProvider<Row>& provider() const { return *m_provider; }
    const ResourceOperationHooks<Row>& hooks() const { return m_hooks; }

    QList<RowAction<Row>> offeredRowActions(const QIcon& editIcon = {}, const QIcon& deleteIcon = {})
    {
        std::weak_ptr<ResourceOperationsCore> weak = weak_from_this();
        EngineActionHandlers<Row> handlers;
        handlers.definitionAction = [weak, after = m_hooks.afterAction](const RowAction<Row>& action, const Row& row) {
            auto self = weak.lock();
            return self ? runDefinitionAction(*self, after, action, row) : doneTask();
        };
        handlers.edit = [weak](const Row& row) {
            if (auto self = weak.lock())
                self->openEditDialogFor(ErasedRow(row));
            return doneTask();
        };
        handlers.remove = [weak](const Row& row) {
            auto self = weak.lock();
            return self ? self->deleteRecordOf(QString(row.id)) : doneTask();
        };
        return ::offeredRowActions(m_definition, permissions(), handlers, editIcon, deleteIcon);
    }

    QDialog* openEditDialog(const Row& row) { return openEditDialogFor(ErasedRow(row)); }
    QCoro::Task<void> updateResourceRecord(QString id, Row row, FormValues values, SetErrors setErrors,
                                           QPointer<QDialog> dialog = {})
    {
        return updateRecord(std::move(id), ErasedRow(std::move(row)), std::move(values), std::move(setErrors),
                            std::move(dialog));
    }
    QCoro::Task<void> deleteRow(const Row& row) { return deleteRecordOf(QString(row.id)); }
    // What every offered definition action runs.
    QCoro::Task<void> handleRowAction(const RowAction<Row>& action, const Row& row)
    {
        return runDefinitionAction(*this, m_hooks.afterAction, action, row);
    }

    // The panel's row double-click: onRowTap when given, else the offered
    // edit action when it is visible for the row.
    void defaultRowTap(const Row& row, const QList<RowAction<Row>>& offered)
    {
        if (!isMounted())
            return;
        if (m_hooks.onRowTap) {
            m_hooks.onRowTap(view(), container(), row);
            return;
        }
        for (const RowAction<Row>& action : offered) {
            if (action.id != RowActionId::edit)
                continue;
            if (action.visibleWhen && !action.visibleWhen(row))
                return;
            if (action.onTap)
                runDetached(action.onTap(row), "[ResourceOperations] row tap");
            return;
        }
    }

private:
    static QCoro::Task<void> doneTask() { return resourceTaskDone(); }

    static QCoro::Task<void> runDefinitionAction(ResourceOperationsCore& core, const AfterActionCallback<Row>& after,
                                                 const RowAction<Row>& action, const Row& row)
    {
        std::function<void()> afterOwnTap;
        if (after) {
            std::weak_ptr<ResourceOperationsCore> weak = core.weak_from_this();
            afterOwnTap = [weak, after, action, row] {
                if (auto self = weak.lock())
                    after(self->view(), self->container(), action, row);
            };
        }
        return core.runRowAction(eraseRowAction(action), ErasedRow(row), std::move(afterOwnTap));
    }

    ResourceDefinition<Row> m_definition;
    const ResourceListProvider<Row>* m_provider;
    ResourceOperationHooks<Row> m_hooks;
};
