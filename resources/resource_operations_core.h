#pragma once

#include "core/util/list_query.h"
#include "resources/resource_definition.h"
#include "resources/resource_list_state.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <any>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

class PressKey;

class AppContainer;
class QDialog;
struct CurrentUser;

// The requests of a resource list without its record type: the create and
// edit dialogs, the create, update, delete, row-action and export requests
// with their confirmations, the refresh after a change and the failure
// messages. Records travel as std::any (ErasedRow); ResourceOperations<Row>
// (resource_operations.h) is the typed adapter the lists use.

// A record of the list, type-erased.
using ErasedRow = std::any;
// A row action over type-erased records.
using ErasedRowAction = RowAction<ErasedRow>;

// Rows a presentation asks for: 10 on the page, 20 on the panel.
int resourcePageLimit(ListPresentation presentation);

// A task that has already completed.
QCoro::Task<void> resourceTaskDone();

// What the core needs of a definition and its list provider.
struct ErasedResource {
    QString title{};
    QString apiPath{};
    QString permissionPrefix{};
    QList<FieldSpec> formFields{};
    bool crudActions = true;
    bool exportable = true;
    bool keyedCreate = false;
    std::function<std::optional<QJsonObject>(const FormValues& values, const ErasedRow* row)> requestTransform{};
    std::function<void(AppContainer& container)> afterRefresh{};
    std::function<QString(const ErasedRow& row)> rowId{};
    std::function<QJsonObject(const ErasedRow& row)> rowJson{};
    // Drops every cached page of the list (all queries), so that each list
    // and picker showing it fetches again.
    std::function<void(AppContainer& container)> invalidateList{};
};

// Replaces the add dialog; `openCreateDialog` still opens the engine's create form.
using AddCallback =
    std::function<void(QWidget* context, AppContainer& container, std::function<void()> openCreateDialog)>;

// As in resource_form.h.
using SetErrors = std::function<void(const QJsonObject& errors)>;
using FormSubmit = std::function<QCoro::Task<void>(FormValues values, SetErrors setErrors)>;

// Puts the keyboard on the list `view` shows (its grid, or its cards).
void focusResourceList(QWidget* view);

// The operations of one shown list. Owned through a shared_ptr by its
// presentation; every running operation holds it too, so the operations
// outlive a presentation that closes while a request runs. "Mounted" is
// `view` still existing: after each awaited step nothing touches the view,
// its dialogs or its snack bars unless it does.
class ResourceOperationsCore : public std::enable_shared_from_this<ResourceOperationsCore> {
public:
    ResourceOperationsCore(AppContainer& container, ErasedResource resource, ListPresentation presentation,
                           QWidget* view, AddCallback onAdd = {});
    virtual ~ResourceOperationsCore();

    AppContainer& container() const { return *m_container; }
    const ErasedResource& resource() const { return m_resource; }
    ListPresentation presentation() const { return m_presentation; }
    QWidget* view() const { return m_view.data(); }
    bool isMounted() const { return !m_view.isNull(); }
    RowActionContext actionContext() const { return {m_view.data(), m_container, m_presentation}; }

    ResourceListState& state() { return m_state; }
    const ResourceListState& state() const { return m_state; }
    ListQuery currentListQuery() const;

    QString permissionPrefix() const { return m_resource.permissionPrefix; }
    const CurrentUser& permissions() const;
    bool permits(const QString& suffix) const;
    bool canAdd() const;
    bool canExport() const;

    // ---- add, create and edit

    // The add control: the feature's onAdd when there is one, else the create form.
    void addRecord();
    // Opens the create form (not awaited); the dialog, or null when the list is gone.
    QDialog* openCreateDialog();
    // Opens the edit form for `row` (not awaited); the dialog, or null when the list is gone.
    QDialog* openEditDialogFor(const ErasedRow& row);
    // The create dialog's submit: POST apiPath with the (transformed) values.
    // `press`: the key of the form's press (a keyed create; a new one when none).
    QCoro::Task<void> createResourceRecord(FormValues values, SetErrors setErrors, QPointer<QDialog> dialog = {},
                                           std::shared_ptr<PressKey> press = {});
    // The edit dialog's submit: PUT apiPath/id with the (transformed) values, without "id".
    QCoro::Task<void> updateRecord(QString id, ErasedRow row, FormValues values, SetErrors setErrors,
                                   QPointer<QDialog> dialog = {});

    // ---- delete

    // The engine's "حذف" action. The page asks here and its retry after a lost
    // connection does not ask again; the panel asks in deleteResourceRecord.
    QCoro::Task<void> deleteRecordOf(QString id);
    QCoro::Task<void> deleteResourceRecord(QString id);

    // ---- row actions

    // What every offered definition action runs: the edit form for the id
    // RowActionId::edit, its request when it is declarative, else its handler
    // followed by `afterOwnTap` (while the list is shown).
    QCoro::Task<void> runRowAction(ErasedRowAction action, ErasedRow row, std::function<void()> afterOwnTap = {});
    // A declarative action: asks its question, then sends `method` to pathBuilder(row) with `body`.
    // `press`: the key of the tap (a keyed action; a new one when none).
    QCoro::Task<void> runRowActionRequest(ErasedRowAction action, ErasedRow row, std::shared_ptr<PressKey> press = {});

    // ---- export and refresh

    QCoro::Task<void> exportResourceList(QString format);
    // Drops every cached page of the list and fetches the current one again;
    // the list keeps its rows until the answer comes. Then afterRefresh.
    void refreshResourceList();

private:
    QString recordPath(const QString& id) const;
    QDialog* makeFormDialog(const QString& title, const QJsonObject& initial, FormRow row, FormSubmit submit);
    QJsonObject requestBody(const FormValues& values, const ErasedRow* row) const;
    // After a save: the dialog closes, the user is told, the keyboard stays
    // on the list (not on the button that opened the form) and the list is
    // fetched again.
    void finishSave(const QPointer<QDialog>& dialog, bool created);
    void reportSaveFailure(const std::exception_ptr& error, const SetErrors& setErrors, bool creating);

    AppContainer* m_container;
    ErasedResource m_resource;
    ListPresentation m_presentation;
    QPointer<QWidget> m_view;
    AddCallback m_onAdd;
    ResourceListState m_state;
};
