// The expense record, the funded-account choices, the request body built from
// the form, the source switch and the actions an expense offers.
#include "core/session/current_user.h"
#include "core/util/json_format_error.h"
#include "expenses/expense_record.h"
#include "expenses/expense_texts.h"
#include "expenses/expenses_resource.h"
#include "resources/resource_operations.h"
#include "tests/support/test_main.h"

#include <QJsonArray>
#include <QTest>

#include <stdexcept>

namespace {

// A complete expense without the optional status and description, so that tests can see what
// reading fills in. Tests that need a broken or different record change one key of their own copy.
QJsonObject expenseJson()
{
    return {{QStringLiteral("_id"), QStringLiteral("e1")},
            {QStringLiteral("name"), QStringLiteral("اجاره")},
            {QStringLiteral("amount"), 2500000},
            {QStringLiteral("cost_type"), QStringLiteral("fixed")},
            {QStringLiteral("related_model"), QStringLiteral("cash")},
            {QStringLiteral("related_id"), QStringLiteral("k1")},
            {QStringLiteral("date"), QStringLiteral("2026-12-01T09:30:00.000Z")},
            {QStringLiteral("author_id"), QStringLiteral("u1")},
            {QStringLiteral("user_id"), QStringLiteral("u1")}};
}

// Builds the answer of an account list. The id is derived from the name, so ملت gets id-ملت, and
// an Undefined balance leaves the key out altogether, which is a different case from a balance of
// zero.
QJsonObject accounts(std::initializer_list<std::pair<const char*, QJsonValue>> entries)
{
    QJsonArray data;
    for (const auto& [name, balance] : entries) {
        QJsonObject account{{QStringLiteral("_id"), QString(QStringLiteral("id-") + QString::fromUtf8(name))},
                            {QStringLiteral("name"), QString::fromUtf8(name)}};
        if (!balance.isUndefined())
            account.insert(QStringLiteral("final_balance"), balance);
        data.append(account);
    }
    return {{QStringLiteral("success"), true}, {QStringLiteral("data"), data}};
}

FormValues values(std::initializer_list<std::pair<QString, FormValue>> pairs)
{
    FormValues map;
    for (const auto& [key, value] : pairs)
        map.insert(key, value);
    return map;
}

// The key must belong to a declared form field, because the search result is dereferenced
// directly.
const FieldSpec& field(const QString& key)
{
    const QList<FieldSpec>& fields = expensesResource().formFields;
    return *std::find_if(fields.begin(), fields.end(), [&](const FieldSpec& f) { return f.key == key; });
}

// Turns the outcome of the transform into text: empty when it succeeds, otherwise the message it
// threw. A null `edited` means a new expense. Only std::runtime_error is caught, so an exception
// of another kind still fails the test.
QString transformFailure(const FormValues& form, const ExpenseRecord* edited = nullptr)
{
    try {
        expenseRequestTransform(form, edited);
    } catch (const std::runtime_error& error) {
        return QString::fromUtf8(error.what());
    }
    return QString();
}

} // namespace

class ExpenseDefinitionsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsAnExpense()
    {
        ExpenseRecord e = ExpenseRecord::fromJson(expenseJson());
        QCOMPARE(e.amount, 2500000.0);
        QCOMPARE(e.status, QStringLiteral("active"));
        QVERIFY(e.isActive());
        QCOMPARE(expenseStatusLabel(e.status), ExpenseTexts::active);
        QCOMPARE(expenseCostTypeLabel(e.costType), ExpenseTexts::fixedCost);
        // A cost type that is not known gets the variable-cost label instead of an empty one. The
        // next line shows that the spelling with two l's gets the same label as "canceled".
        QCOMPARE(expenseCostTypeLabel(QStringLiteral("monthly")), ExpenseTexts::variableCost);
        QCOMPARE(expenseStatusLabel(QStringLiteral("cancelled")), ExpenseTexts::canceled);
        QJsonObject json = expenseJson();
        // An explicit null counts like a missing status: the expense is active.
        json.insert(QStringLiteral("status"), QJsonValue::Null);
        QVERIFY(ExpenseRecord::fromJson(json).isActive());
        const QJsonObject written = e.toJson();
        // Nine keys were read and eleven are written, so values without input are written too. The
        // description must be there as an explicit null: for an absent key value() returns
        // Undefined, and isNull() would be false.
        QCOMPARE(written.size(), 11);
        QVERIFY(written.value("description").isNull());
        QCOMPARE(ExpenseRecord::fromJson(written).date, e.date);
    }

    void refusesABrokenExpense_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");
        // Undefined is the table's way to say that the key is removed before reading.
        QTest::newRow("amount missing") << "amount" << QJsonValue(QJsonValue::Undefined);
        // Reading insists on a JSON number, although the request body built from the form sends
        // the amount as text.
        QTest::newRow("amount as text") << "amount" << QJsonValue(QStringLiteral("100"));
        QTest::newRow("date not ISO") << "date" << QJsonValue(QStringLiteral("1405/09/10"));
        QTest::newRow("user missing") << "user_id" << QJsonValue(QJsonValue::Undefined);
        // A status of the wrong type is refused, while a null or missing one reads as active.
        QTest::newRow("status a flag") << "status" << QJsonValue(true);
    }
    void refusesABrokenExpense()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QJsonObject json = expenseJson();
        if (value.isUndefined())
            json.remove(key);
        else
            json.insert(key, value);
        QVERIFY_THROWS_EXCEPTION(JsonFormatError, ExpenseRecord::fromJson(json));
    }

    // Only accounts with money are offered, with their balance as every amount is written.
    void fundedChoices()
    {
        // One account of each kind: with money, empty, without a known balance, and overdrawn.
        // Only the first may be offered, and its label carries the balance with grouped Persian
        // digits.
        const QJsonObject banks = accounts({{"ملت", 5000000}, {"صادرات", 0}, {"تجارت", QJsonValue::Undefined},
                                            {"سپه", -10}});
        QCOMPARE(fundedAccountOptions(banks, ExpenseTexts::noFundedBank),
                 (FieldOptions{{QStringLiteral("id-ملت"), QStringLiteral("ملت — موجودی: ۵٬۰۰۰٬۰۰۰ تومان")}}));
        // With no funded account the list is not empty: it holds one option with an empty value
        // whose label explains why. The request transform has to treat that empty value as no
        // choice.
        QCOMPARE(fundedAccountOptions(accounts({{"صادرات", 0}}), ExpenseTexts::noFundedBank),
                 (FieldOptions{{QString(), ExpenseTexts::noFundedBank}}));
        // An answer without `data` gives the same single option as one without funded accounts.
        QCOMPARE(fundedAccountOptions(QJsonObject{{QStringLiteral("success"), true}}, ExpenseTexts::noFundedCashBox),
                 (FieldOptions{{QString(), ExpenseTexts::noFundedCashBox}}));
    }

    void sourceChoices_data()
    {
        QTest::addColumn<bool>("cashFunded");
        QTest::addColumn<bool>("bankFunded");
        QTest::addColumn<QStringList>("values");
        QTest::newRow("both") << true << true << QStringList{"cash", "bank"};
        QTest::newRow("cash only") << true << false << QStringList{"cash"};
        QTest::newRow("bank only") << false << true << QStringList{"bank"};
        // Unlike the account choices, the sources have no explaining option: the list is simply
        // empty.
        QTest::newRow("neither") << false << false << QStringList();
    }
    void sourceChoices()
    {
        QFETCH(bool, cashFunded);
        QFETCH(bool, bankFunded);
        QFETCH(QStringList, values);
        // A balance of 10 or 0 is all that decides whether a source counts as funded.
        const FieldOptions options = expenseSourceOptions(accounts({{"صندوق", cashFunded ? 10 : 0}}),
                                                          accounts({{"ملت", bankFunded ? 10 : 0}}));
        QStringList chosen;
        for (const FieldOption& option : options)
            chosen << option.value;
        QCOMPARE(chosen, values);
    }

    void requestBody_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<FormValue>("cash");
        QTest::addColumn<FormValue>("bank");
        QTest::addColumn<bool>("edited");
        QTest::addColumn<QString>("relatedId");
        QTest::addColumn<QString>("failure");
        const FormValue none;
        QTest::newRow("cash box chosen") << "cash" << FormValue("k2") << none << false << "k2" << QString();
        QTest::newRow("bank chosen") << "bank" << none << FormValue("b3") << false << "b3" << QString();
        // Case and padding are ignored when the account field is picked, so " Bank " reads the
        // bank choice. The body still carries related_model exactly as given.
        QTest::newRow("kind in capitals, padded") << " Bank " << none << FormValue("b3") << false << "b3" << QString();
        QTest::newRow("cash without a box") << "cash" << none << none << false << QString()
                                            << ExpenseTexts::chooseCashBox;
        QTest::newRow("the placeholder counts as empty") << "cash" << FormValue("") << none << false << QString()
                                                         << ExpenseTexts::chooseCashBox;
        // A cash box is filled in here on purpose: a choice left in the other field must not be
        // taken for the bank account.
        QTest::newRow("bank without an account") << "bank" << FormValue("k2") << none << false << QString()
                                                 << ExpenseTexts::chooseBank;
        // Without a kind the check falls to the cash box, so its message is the one expected.
        QTest::newRow("no kind") << "" << none << none << false << QString() << ExpenseTexts::chooseCashBox;
        // The form has neither kind nor account, yet this passes: for an edit the account comes
        // from the record, whose related_id is k1.
        QTest::newRow("an edit keeps its account") << "" << none << none << true << "k1" << QString();
    }
    void requestBody()
    {
        QFETCH(QString, model);
        QFETCH(FormValue, cash);
        QFETCH(FormValue, bank);
        QFETCH(bool, edited);
        QFETCH(QString, relatedId);
        QFETCH(QString, failure);
        const FormValues form = values({{QStringLiteral("name"), QStringLiteral("قبض برق")},
                                        {QStringLiteral("amount"), QStringLiteral("300000")},
                                        {QStringLiteral("related_model"), model},
                                        {QStringLiteral("related_id_cash"), cash},
                                        {QStringLiteral("related_id_bank"), bank}});
        const ExpenseRecord row = ExpenseRecord::fromJson(expenseJson());
        const ExpenseRecord* editedRow = edited ? &row : nullptr;
        // Runs for every row, as success is expected as an empty text. Rows that expect a failure
        // end after this, since they have no body to look at.
        QCOMPARE(transformFailure(form, editedRow), failure);
        if (!failure.isEmpty())
            return;
        const QJsonObject body = expenseRequestTransform(form, editedRow);
        QCOMPARE(body.value("related_id").toString(), relatedId);
        // The two account fields exist only in the form; the body must carry the chosen one as
        // related_id and neither of the originals.
        QVERIFY(!body.contains("related_id_cash"));
        QVERIFY(!body.contains("related_id_bank"));
        QCOMPARE(body.value("related_model").toString(), model);
        // The amount leaves as the text the form holds, not as a JSON number.
        QCOMPARE(body.value("amount").toString(), QStringLiteral("300000"));
    }

    // Switching the source empties the other account's choice.
    void sourceSwitchClearsTheOtherAccount()
    {
        FormValues form = values({{QStringLiteral("related_id_cash"), QStringLiteral("k2")},
                                  {QStringLiteral("related_id_bank"), QStringLiteral("b3")}});
        // The handler receives the new value and changes the form in place. Choosing bank empties
        // the cash box and must leave the bank account alone.
        field(QStringLiteral("related_model")).onChanged(QStringLiteral("bank"), form);
        QCOMPARE(form.value(QStringLiteral("related_id_cash")), FormValue());
        QCOMPARE(form.value(QStringLiteral("related_id_bank")), FormValue(QStringLiteral("b3")));
        // Fills the cash box again so that both accounts are set before the switch the other way.
        form.insert(QStringLiteral("related_id_cash"), QStringLiteral("k2"));
        field(QStringLiteral("related_model")).onChanged(QStringLiteral("cash"), form);
        QCOMPARE(form.value(QStringLiteral("related_id_bank")), FormValue());
        QCOMPARE(form.value(QStringLiteral("related_id_cash")), FormValue(QStringLiteral("k2")));
    }

    // Editing offers the title and the description only.
    void editShowsTitleAndDescription()
    {
        // A row with a record means editing; the empty FormRow() used below means creating. The
        // fields' visibility rules tell the two apart by it.
        const FormRow row = ExpenseRecord::fromJson(expenseJson());
        // The source is set to cash, so the create list is expected to hold the cash box field and
        // not the bank one.
        const FormValues form = values({{QStringLiteral("related_model"), QStringLiteral("cash")}});
        QStringList onEdit, onCreate;
        for (const FieldSpec& f : expensesResource().formFields) {
            // A field without a visibleWhen rule is shown in both cases.
            if (!f.visibleWhen || f.visibleWhen(form, row))
                onEdit << f.key;
            if (!f.visibleWhen || f.visibleWhen(form, FormRow()))
                onCreate << f.key;
        }
        QCOMPARE(onEdit, (QStringList{"name", "description"}));
        QCOMPARE(onCreate, (QStringList{"name", "amount", "cost_type", "related_model", "related_id_cash", "description"}));
    }

    void offeredActions_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("staff");
        QTest::addColumn<QStringList>("labels");
        const QStringList both{ExpenseTexts::editAction, ExpenseTexts::cancelAction};
        QTest::newRow("active") << "active" << false << both;
        QTest::newRow("canceled") << "canceled" << false << QStringList();
        QTest::newRow("staff without the key") << "active" << true << QStringList();
    }
    void offeredActions()
    {
        QFETCH(QString, status);
        QFETCH(bool, staff);
        QFETCH(QStringList, labels);
        CurrentUser user;
        user.isStaff = staff;
        // Neither key covers editing or cancelling. For a user who is not staff that makes no
        // difference and both actions are offered; a staff user with the same two keys gets none.
        user.permissions = {QStringLiteral("expense.add"), QStringLiteral("expense.export")};
        ExpenseRecord row = ExpenseRecord::fromJson(expenseJson());
        row.status = status;
        QStringList offered;
        // Two filters apply in turn: offeredRowActions() goes by the user, then visibleWhen by the
        // row. The canceled row has the same user as the active one, so it is visibleWhen that
        // must take its actions away.
        for (const auto& action : offeredRowActions(expensesResource(), user, EngineActionHandlers<ExpenseRecord>{}))
            if (!action.visibleWhen || action.visibleWhen(row))
                offered << action.label;
        QCOMPARE(offered, labels);
    }

    void cancelIsTheEnginesRequest()
    {
        const auto& d = expensesResource();
        QCOMPARE(d.title, ExpenseTexts::title);
        // The general row actions are off because the definition brings its own: edit at index 0
        // and cancel at index 1. The checks below depend on that order.
        QVERIFY(!d.crudActions);
        QVERIFY(d.exportable);
        const RowAction<ExpenseRecord>& cancel = d.rowActions.at(1);
        QCOMPARE(cancel.id, ExpenseActionId::cancel);
        QCOMPARE(cancel.method, QStringLiteral("PUT"));
        // The request says everything in its path, /expense/e1/cancel for this record, so there
        // must be no body builder.
        QVERIFY(!cancel.body);
        QCOMPARE(cancel.pathBuilder(ExpenseRecord::fromJson(expenseJson())), QStringLiteral("/expense/e1/cancel"));
        // These texts are optional in the action. Comparing with a filled optional makes a text
        // that was never set fail as well.
        QCOMPARE(cancel.confirmTitle, std::optional<QString>(ExpenseTexts::cancelTitle));
        QCOMPARE(cancel.confirmText, std::optional<QString>(ExpenseTexts::cancelQuestion));
        QCOMPARE(cancel.confirmNo, std::optional<QString>(ExpenseTexts::cancelNo));
        QCOMPARE(cancel.confirmYes, std::optional<QString>(ExpenseTexts::cancelYes));
        QCOMPARE(cancel.failureText, std::optional<QString>(ExpenseTexts::cancelFailed));
        QVERIFY(!cancel.checksConnectivity);
        QCOMPARE(d.rowActions.at(0).id, RowActionId::edit);
        QCOMPARE(d.rowActions.at(0).tone, ActionTone::edit);
        QCOMPARE(cancel.tone, ActionTone::danger);
        // The order of the filters matters beyond this test, since the screen tests reach the
        // chips by index: 0 for cash, 1 for bank, 2 for the month.
        QCOMPARE(d.filters.at(0).value, std::optional<QString>(QStringLiteral("cash")));
        QCOMPARE(d.filters.at(1).value, std::optional<QString>(QStringLiteral("bank")));
        QCOMPARE(d.filters.at(2).key, QStringLiteral("jalali_month"));
    }
};

ZORVEL_TEST_MAIN(ExpenseDefinitionsTest)
#include "tst_expense_definitions.moc"
