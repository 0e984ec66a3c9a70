#pragma once

#include <QColor>
#include <QIcon>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

#include <QCoro/QCoroTask>

#include <any>
#include <concepts>
#include <functional>
#include <optional>
#include <utility>

class AppContainer;
class QObject;
class QValidator;
class QWidget;

// The description of one business entity from which the engine builds its
// list presentations, forms and requests. A feature builds one
// ResourceDefinition per entity, once, and never changes it; a variant is a
// copy with some members replaced. See resources/README.md.
//
// Every member has an initializer, so that a definition names only the
// members it sets (designated initializers: {.key = ..., .label = ...}).

// ---------------------------------------------------------------- columns

enum class ColumnType {
    text,     // the value's text, unchanged
    number,   // grouped in the Persian number format
    currency, // grouped, followed by " تومان"
};

template <typename Row>
struct ColumnSpec {
    QString title{};
    ColumnType type = ColumnType::text;
    // The cell's content; its text form is what the cell shows.
    std::function<QVariant(const Row&)> value{};
    // The server's sort field (also the grid's field name of the column).
    std::optional<QString> sortKey{};
    // A widget shown instead of the text; `context` is the screen.
    std::function<QWidget*(QWidget* context, const Row&)> cellBuilder{};
    // A coloured label shown instead of the text; wins over cellBuilder.
    std::function<QWidget*(QWidget* context, const Row&)> badgeBuilder{};
    bool sortable = true;
};

// ---------------------------------------------------------------- form fields

enum class FieldType {
    text,
    number,
    select,
    plainText, // built exactly like text
    jalaliDate,
    jalaliDateTime,
    textarea,
    toggle,
    searchSelect,
    barcode,
};

struct FieldOption {
    QString value{}; // what the form holds and sends
    QString label{}; // what the user sees
    friend bool operator==(const FieldOption&, const FieldOption&) = default;
};
using FieldOptions = QList<FieldOption>;

// A value of the form: a text, or none (a select without a choice).
using FormValue = std::optional<QString>;
// The form's values by field key.
using FormValues = QMap<QString, FormValue>;
// The record being edited, type-erased for the field callbacks (FieldSpec is
// not generic); empty when the form creates a record. Read it with formRowAs.
using FormRow = std::any;

template <typename Row>
const Row* formRowAs(const FormRow& row)
{
    return std::any_cast<Row>(&row);
}
inline bool isCreateForm(const FormRow& row)
{
    return !row.has_value();
}

// Makes one input formatter (a QValidator owned by `parent`) for an input of
// the form; applied while the user types into text and number inputs.
using InputFormatterFactory = std::function<QValidator*(QObject* parent)>;

using OptionsLoader = std::function<QCoro::Task<FieldOptions>(AppContainer& container)>;
using DependentOptions = std::function<FieldOptions(const FormValues& values, const FormRow& row)>;
using FieldValidator = std::function<std::optional<QString>(const QString& trimmedText)>;
using FieldCondition = std::function<bool(const FormValues& values, const FormRow& row)>;
// Called after the user changed the field. It may change other fields'
// values in `values`; the form takes those changes over (a select's none
// clears its choice).
using FieldChanged = std::function<void(const QString& value, FormValues& values)>;
using CrossValidator =
    std::function<std::optional<QString>(const QString& value, const FormValues& values, const FormRow& row)>;

struct FieldSpec {
    QString key{}; // key in the record's JSON, the form's values and the request body
    QString label{};
    FieldType type = FieldType::text;
    bool required = false;
    std::optional<QString> hint{};
    std::optional<QString> defaultValue{};
    std::optional<FieldOptions> options{}; // fixed choices of a select
    OptionsLoader optionsLoader{};         // choices from the server, loaded once per opened form
    DependentOptions dependentOptions{};   // choices from other values; empty hides the field
    FieldValidator validator{};
    QList<InputFormatterFactory> inputFormatters{};
    FieldCondition visibleWhen{};          // false hides the field
    FieldCondition disabledWhen{};         // true locks the field
    FieldChanged onChanged{};
    CrossValidator crossValidator{};       // used instead of validator when present
    std::optional<QString> helpText{};
    bool grouped = false;                    // a number groups its thousands while typed
    bool allowDecimal = false;               // a number may have a decimal mark
};

// ---------------------------------------------------------------- filters

enum class FilterType { select, date, text, number };

struct FilterSpec {
    QString label{};
    QString key{};                                // the list query's filter name
    std::optional<FilterType> type{};             // none: a toggle chip
    QList<std::pair<QString, QString>> options{}; // value -> label of a select, in order
    std::optional<QString> value{};               // what a toggle puts under `key` while on
};

// ---------------------------------------------------------------- row actions

// The two presentations of a resource list: the full-screen page and the workspace panel.
enum class ListPresentation { page, panel };

// Where a row action runs: the list widget it was tapped in (the parent of
// what the action opens), the app's container and the list's presentation.
struct RowActionContext {
    QWidget* view = nullptr;
    AppContainer* container = nullptr;
    ListPresentation presentation = ListPresentation::page;
};

// The stable ids of the engine's own actions.
namespace RowActionId {
inline const QString edit = QStringLiteral("edit");
inline const QString remove = QStringLiteral("delete");
} // namespace RowActionId

// How a row action's button is coloured, whatever its label says; the
// definition that offers the action chooses it (cell_format.h gives the
// colours of the grid and of the card list).
enum class ActionTone {
    neutral, // grey in the grid, blue grey on a card
    edit,    // blue in the grid, orange on a card
    danger,  // red: deleting, cancelling
    send,    // teal in the grid
    view,    // blue on a card
    pay,     // green on a card: paying, collecting
    back,    // deep orange on a card: returning
};

template <typename Row>
struct RowAction {
    // What the action is, whatever its label says (e.g. "stock_adjust"); the
    // engine's own actions are RowActionId::edit and RowActionId::remove.
    QString id{};
    QString label{};
    QIcon icon{};
    // The grid's colour of the button when present; else its tone's colour.
    std::optional<QColor> color{};
    ActionTone tone = ActionTone::neutral;
    std::function<bool(const Row&)> visibleWhen{};
    // What a list calls when the action is tapped. On a definition's action it
    // is the plain form of `run`; the engine's offered copies set it themselves.
    std::function<QCoro::Task<void>(const Row&)> onTap{};
    // The definition's handler, told where it runs (the list's view and the container).
    std::function<QCoro::Task<void>(const RowActionContext& context, const Row&)> run{};
    // When present the engine sends the request itself (declarative action).
    std::function<QString(const Row&)> pathBuilder{};
    std::optional<QString> permissionKey{};
    QString method = QStringLiteral("POST");
    std::optional<QJsonObject> body{};
    // A declarative action asks this question first; the dialog's title and
    // yes button default to the label, its no button to "انصراف".
    std::optional<QString> confirmText{};
    std::optional<QString> confirmTitle{};
    std::optional<QString> confirmYes{};
    std::optional<QString> confirmNo{};
    bool destructive = false; // the question is drawn as a warning
    // A declarative action's failure: absent, the server's message else
    // "خطا در انجام عملیات"; present, the server's message else this text
    // (followed by ": " and the failure's text when it was not a request error).
    std::optional<QString> failureText{};
    // A declarative action first checks the connection (and offers a retry).
    bool checksConnectivity = true;
    // A declarative action that moves money or stock: its request carries an
    // idempotency key, kept across the retry of one tap, and a tap that got
    // no answer says it may have been recorded and fetches the list again.
    bool keyed = false;    // A declarative action's success is told with this text (none: nothing is said).
    std::optional<QString> successText{};
};

// ---------------------------------------------------------------- records

// What a record type offers the engine: its server id (the text that goes
// into request paths), its JSON form (the edit form's initial values) and a
// reader of one element of a list answer.
template <typename T>
concept ResourceRecord = requires(const T& record, const QJsonObject& json) {
    { record.id } -> std::convertible_to<QString>;
    { record.toJson() } -> std::same_as<QJsonObject>;
    { T::fromJson(json) } -> std::same_as<T>;
};

// ---------------------------------------------------------------- definition

template <typename Row>
struct ResourceDefinition {
    QString title{};   // "افزودن " / "ویرایش " + title; base name of exports
    QString apiPath{}; // "/gadget": collection path under the API base
    QList<ColumnSpec<Row>> columns{};
    QList<FieldSpec> formFields{}; // the create and edit form, in order
    QList<FilterSpec> filters{};
    QList<RowAction<Row>> rowActions{};
    bool crudActions = true; // the engine adds its own edit and delete actions
    bool exportable = true;  // Excel and CSV export
    // Creating a record moves money or stock: the create carries an
    // idempotency key, kept across the retries of one opening of the form
    // with the same values, and a create that got no answer says it may have
    // been recorded and fetches the list again.
    bool keyedCreate = false;
    // Builds the request body from the form's values; `row` is null on create.
    // Absent, or returning none: the values are sent unchanged. It may throw.
    std::function<std::optional<QJsonObject>(const FormValues& values, const Row* row)> requestTransform{};
    // The start of the permission keys (prefix + ".add", ".update", ".delete",
    // ".export"); empty: the first segment of apiPath.
    QString permissionPrefix{};
    // Called after every refresh of the list that a change made (create,
    // update, delete, row action); not awaited, its failures are logged.
    std::function<void(AppContainer& container)> afterRefresh{};
};

// ---------------------------------------------------------------- text forms

// "ColumnType.currency", "FieldType.searchSelect", "FilterType.date".
QString columnTypeText(ColumnType type);
QString fieldTypeText(FieldType type);
QString filterTypeText(FilterType type);

// The values as a request body: texts as strings, none as null.
QJsonObject formValuesToJson(const FormValues& values);
