// The customer, bank account and cash box records and definitions: the
// readers' strictness, the form checks, which row actions a row is offered,
// the copy cells' texts, and the account histories' queries and rows.
#include "core/util/jalali_calendar.h"
#include "money/account_lists.h"
#include "money/account_transactions.h"
#include "money/accounts_resource.h"
#include "money/account_move_form.h"
#include "money/account_withdraw.h"
#include "money/bank_transfer.h"
#include "money/cash_to_bank.h"
#include "money/money_form_kit.h"
#include "money/money_form_texts.h"
#include "resources/cell_format.h"
#include "money/copy_cells.h"
#include "money/customer_pay.h"
#include "money/customer_receive.h"
#include "money/customers_resource.h"
#include "money/money_texts.h"
#include "tests/support/test_main.h"

#include <QApplication>
#include <QClipboard>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>
#include <QToolButton>

#include <memory>

using OptionalText = std::optional<QString>;
// The data tables keep their cells as QVariant, so the optional has to be a known meta type before
// a column can hold it and QFETCH can read it back under the same type.
Q_DECLARE_METATYPE(OptionalText)

namespace {

// Text that does not parse gives an empty object instead of an error. A typo in a fixture would
// therefore look like a record with no fields, and a row that expects a refusal would pass for the
// wrong reason.
QJsonObject json(const QByteArray& text)
{
    return QJsonDocument::fromJson(text).object();
}

QJsonObject page(const QJsonArray& data)
{
    return {{QStringLiteral("success"), true}, {QStringLiteral("data"), data}};
}

// Turns the reader's outcome into a bool that a table can list. The page that was read is dropped
// and an exception of whatever type counts as a refusal, so a false does not tell which field was
// refused.
template <typename Row>
bool pageReads(const QJsonObject& body)
{
    try {
        PagedResult<Row>::fromJson(body);
        return true;
    } catch (...) {
        return false;
    }
}

// Returns the labels in the order `offeredLabels` gives them, and the tests compare that order
// too. `Row` is deduced from both arguments, so a bank row cannot be checked against the cash box
// definition.
template <typename Row>
QStringList offered(const ResourceDefinition<Row>& definition, const Row& row)
{
    return AccountOffers::offeredLabels(definition.rowActions, row);
}

// Goes through `fromJson` like a server answer, so the record also passes the reader's checks. The
// account number is filled in because the reader refuses a bank account without one.
BankAccountRecord bank(double finalBalance, const char* card = "", const char* shaba = "")
{
    QJsonObject o{{QStringLiteral("_id"), QStringLiteral("b1")},
                  {QStringLiteral("name"), QStringLiteral("بانک ملت")},
                  {QStringLiteral("account_number"), QStringLiteral("123456789")},
                  {QStringLiteral("final_balance"), finalBalance}};
    // An empty text leaves the key out, so bank(10) is an account with neither card nor shaba. A
    // text of spaces is still sent. The pointers are dereferenced here, so callers must not pass
    // null.
    if (*card)
        o.insert(QStringLiteral("card_number"), QString::fromUtf8(card));
    if (*shaba)
        o.insert(QStringLiteral("shaba"), QString::fromUtf8(shaba));
    return BankAccountRecord::fromJson(o);
}

CashBoxRecord cashBox(double finalBalance)
{
    return CashBoxRecord::fromJson({{QStringLiteral("_id"), QStringLiteral("c1")},
                                    {QStringLiteral("name"), QStringLiteral("صندوق")},
                                    {QStringLiteral("final_balance"), finalBalance}});
}

// The result refers into the list that was passed in and is valid only as long as that list. An
// unknown key ends the whole run through qFatal, which does not return, so a misspelt key cannot
// pass as a field without a check.
const FieldSpec& field(const QList<FieldSpec>& fields, const QString& key)
{
    for (const FieldSpec& f : fields)
        if (f.key == key)
            return f;
    qFatal("no field %s", qPrintable(key));
}

} // namespace

// QtTest calls a slot once for each row that the slot of the same name with `_data` fills in; the
// other slots run once. The class has no fields, so each test builds its own records and none
// depends on what an earlier one left in the object.
class MoneyDefinitionsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // ---- readers

    void customerReader_data()
    {
        QTest::addColumn<QByteArray>("element");
        QTest::addColumn<bool>("reads");
        QTest::newRow("complete") << QByteArray(R"({"_id":"1","name":"علی","phone":"09121234567","national":"0012345678",
            "address":"تهران","shaba":"120120000000004921873561","notes":"خوش حساب","balance":-1500.5})") << true;
        // `_id`, `name` and `phone` are enough for a customer. The rows below take away the phone
        // or the id, or give a value of the wrong JSON type.
        QTest::newRow("only required") << QByteArray(R"({"_id":"1","name":"علی","phone":"0912"})") << true;
        QTest::newRow("nulls are absent") << QByteArray(R"({"_id":"1","name":"علی","phone":"0912","balance":null,"notes":null})") << true;
        QTest::newRow("no phone") << QByteArray(R"({"_id":"1","name":"علی"})") << false;
        QTest::newRow("phone a number") << QByteArray(R"({"_id":"1","name":"علی","phone":9121234567})") << false;
        QTest::newRow("no id") << QByteArray(R"({"name":"علی","phone":"0912"})") << false;
        // Being optional does not loosen the type: the text "100" is not converted to a balance,
        // and in the next row the number 5 is not turned into an address.
        QTest::newRow("balance a text") << QByteArray(R"({"_id":"1","name":"علی","phone":"0912","balance":"100"})") << false;
        QTest::newRow("address a number") << QByteArray(R"({"_id":"1","name":"علی","phone":"0912","address":5})") << false;
    }
    void customerReader()
    {
        QFETCH(QByteArray, element);
        QFETCH(bool, reads);
        // The rows that expect true carry this customer as well, which shows that it reads. A
        // false can then come only from the element under test.
        const QJsonObject good = json(R"({"_id":"2","name":"مریم","phone":"09351112233"})");
        // One bad customer fails the whole page: no partial list.
        QCOMPARE(pageReads<CustomerRecord>(page({good, json(element)})), reads);
    }

    void customerValues()
    {
        const CustomerRecord c = CustomerRecord::fromJson(json(R"({"_id":"1","name":"علی","phone":"0912","balance":-1500})"));
        QCOMPARE(c.balance, Decimal::fromInteger(-1500));
        const QJsonObject form = c.toJson();
        // The record was read from four keys but is written with eight: the unset ones are written
        // too, and the `_id` of the answer becomes `id`.
        QCOMPARE(form.keys().size(), 8);
        QCOMPARE(form.value(QLatin1String("id")).toString(), u"1"_qs);
        // For a key that is not there, `value` gives Undefined, and isNull is false for that. This
        // therefore passes only when `national` is present and holds null.
        QVERIFY(form.value(QLatin1String("national")).isNull());
        // The balance column: the signed amount, none shows the engine's empty mark.
        const auto& balance = customersResource().columns.at(2);
        // The column is taken by its position, so a new column in front of it would move this
        // check to another one. The minus sign has to survive: -1500 is shown as "-1500".
        QCOMPARE(balance.value(c).toString(), u"-1500"_qs);
        const CustomerRecord noBalance = CustomerRecord::fromJson(json(R"({"_id":"1","name":"علی","phone":"0912"})"));
        // An invalid QVariant stands for a missing balance. A 0 here would make an unknown balance
        // look like a settled one.
        QVERIFY(!balance.value(noBalance).isValid());
    }

    // One table serves both record types, with `isBank` choosing the reader. The two differ in
    // what they require: a name and an id are enough for a cash box, while a bank account also
    // needs its account number, as text.
    void accountReaders_data()
    {
        QTest::addColumn<bool>("isBank");
        QTest::addColumn<QByteArray>("element");
        QTest::addColumn<bool>("reads");
        QTest::newRow("bank complete") << true << QByteArray(R"({"_id":"1","name":"ملت","account_number":"123456789",
            "card_number":"6104337812345678","shaba":"120120000000004921873561","description":"جاری","balance":1000,"final_balance":2500.5})") << true;
        QTest::newRow("bank no account number") << true << QByteArray(R"({"_id":"1","name":"ملت"})") << false;
        QTest::newRow("bank account number a number") << true << QByteArray(R"({"_id":"1","name":"ملت","account_number":123})") << false;
        QTest::newRow("bank no name") << true << QByteArray(R"({"_id":"1","account_number":"1"})") << false;
        QTest::newRow("bank balance a text") << true << QByteArray(R"({"_id":"1","name":"ملت","account_number":"1","balance":"5"})") << false;
        QTest::newRow("cash box minimal") << false << QByteArray(R"({"_id":"1","name":"صندوق"})") << true;
        QTest::newRow("cash box no id") << false << QByteArray(R"({"name":"صندوق"})") << false;
        QTest::newRow("cash box status a flag") << false << QByteArray(R"({"_id":"1","name":"صندوق","status":true})") << false;
    }
    void accountReaders()
    {
        QFETCH(bool, isBank);
        QFETCH(QByteArray, element);
        QFETCH(bool, reads);
        // The record type is a template argument and is fixed when the test is compiled, so the
        // flag from the table has to choose between two separate calls.
        if (isBank)
            QCOMPARE(pageReads<BankAccountRecord>(page({json(element)})), reads);
        else
            QCOMPARE(pageReads<CashBoxRecord>(page({json(element)})), reads);
    }

    // An absent opening balance is 0; an absent or null current balance is
    // unknown, never 0: the list says so, no money may leave the account,
    // and the money forms cap nothing by it (they refuse every amount).
    void missingCurrentBalanceIsUnknown()
    {
        // Runs every check twice, once with the key left out and once with an explicit null,
        // because the two must end up as the same unknown balance.
        for (const char* text : {R"({"_id":"1","name":"ملت","account_number":"1"})",
                                 R"({"_id":"1","name":"ملت","account_number":"1","final_balance":null})"}) {
            const BankAccountRecord b = BankAccountRecord::fromJson(json(text));
            QCOMPARE(b.balance, Decimal());
            QVERIFY(!b.finalBalance);
            QCOMPARE(offered(banksResource(), b), QStringList{MoneyTexts::historyAction});
            QVERIFY(b.toJson().value(QLatin1String("final_balance")).isNull());
            const auto& column = banksResource().columns.last();
            // The balance column is found as the last one; checking its title first makes a column
            // added after it fail here and not in the less clear text check below.
            QCOMPARE(column.title, MoneyTexts::balanceColumn);
            QVERIFY(formatCellValue(column.value(b), column.type).contains(MoneyTexts::unreadableAmount));
            QCOMPARE(accountChoiceLabel(b.name, b.finalBalance), b.name + MoneyFormTexts::accountBalanceSeparator
                                                                     + MoneyTexts::unreadableAmount);
            const AccountMoveSetup transfer = bankTransferSetup(b, AccountMoveSetup::Presentation::dialog);
            QVERIFY(!transfer.balance);
        }
        const CashBoxRecord box = CashBoxRecord::fromJson(json(R"({"_id":"1","name":"صندوق","final_balance":null})"));
        QVERIFY(!box.finalBalance);
        QCOMPARE(offered(cashBoxesResource(), box), QStringList{MoneyTexts::historyAction});
        QVERIFY(!cashToBankSetup(box, AccountMoveSetup::Presentation::dialog).balance);
        QVERIFY(!cashWithdrawSetup(box, AccountMoveSetup::Presentation::dialog).balance);
        // Paying a customer is capped by the account: an unknown one is not
        // offered; a receipt brings money in and still offers it.
        const CustomerRecord customer = CustomerRecord::fromJson(json(R"({"_id":"c","name":"علی","phone":"0912"})"));
        QVERIFY(!payToCustomerSetup(customer, CustomerMoneySetup::Presentation::dialog).offered(std::nullopt));
        QVERIFY(payToCustomerSetup(customer, CustomerMoneySetup::Presentation::dialog).offered(Decimal::fromInteger(5)));
        // The opening balance of 12 and the current one of 1250000.25 differ, so mixing up the two
        // fields would show. A quarter is exact in binary, which lets the value be compared as a
        // text and as a double without a tolerance.
        const BankAccountRecord real = BankAccountRecord::fromJson(
            json(R"({"_id":"1","name":"ملت","account_number":"1","balance":12,"final_balance":1250000.25})"));
        QCOMPARE(real.finalBalance->toString(), u"1250000.25"_qs);
        QCOMPARE(real.toJson().value(QLatin1String("final_balance")).toDouble(), 1250000.25);
        const CashBoxRecord c = CashBoxRecord::fromJson(json(R"({"_id":"1","name":"صندوق","balance":300})"));
        // QJsonObject returns its keys sorted, hence the alphabetical list. `status` is written
        // although the answer had none.
        QCOMPARE(c.toJson().keys(), (QStringList{u"balance"_qs, u"id"_qs, u"name"_qs, u"status"_qs}));
    }

    // A customer's id goes into the pay and receive paths as one encoded segment.
    void customerMoneyPathsEncodeTheId()
    {
        // The record is filled by hand, since only the id and the name matter here. Left as it is,
        // the slash in the id would start another path segment and the question mark a query;
        // encoded, they become %2F and %3F, and the equals sign %3D.
        CustomerRecord customer;
        customer.id = u"c/7?all=1"_qs;
        customer.name = u"مریم"_qs;
        const auto dialog = CustomerMoneySetup::Presentation::dialog;
        QCOMPARE(payToCustomerSetup(customer, dialog).path, u"/customer/c%2F7%3Fall%3D1/pay"_qs);
        QCOMPARE(receiveFromCustomerSetup(customer, dialog).path, u"/customer/c%2F7%3Fall%3D1/receive"_qs);
    }

    // ---- validators

    void customerValidators_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<OptionalText>("message");
        // A validator returns the message to show, or an empty optional when the text is accepted.
        const OptionalText ok;
        // Most rows come in pairs on either side of a length limit: a name is refused with 2
        // characters and accepted with 3, a phone passes from 11 to 15 digits, and a national
        // number passes with exactly 10.
        QTest::newRow("name 2") << u"name"_qs << u"عل"_qs << OptionalText(MoneyTexts::customerNameTooShort);
        QTest::newRow("name 3") << u"name"_qs << u"علی"_qs << ok;
        QTest::newRow("phone 10") << u"phone"_qs << u"9121234567"_qs << OptionalText(MoneyTexts::phoneInvalid);
        QTest::newRow("phone 11") << u"phone"_qs << u"09121234567"_qs << ok;
        QTest::newRow("phone 15") << u"phone"_qs << u"009891212345678"_qs << ok;
        QTest::newRow("phone 16") << u"phone"_qs << u"0098912123456789"_qs << OptionalText(MoneyTexts::phoneInvalid);
        QTest::newRow("phone 20") << u"phone"_qs << u"09121234567891234567"_qs << OptionalText(MoneyTexts::phoneInvalid);
        // Optional fields accept an empty text, and their length rule starts with the first
        // character: for the notes, nothing at all is fine but a single letter is too short.
        QTest::newRow("national empty") << u"national"_qs << QString() << ok;
        QTest::newRow("national 9") << u"national"_qs << u"001234567"_qs << OptionalText(MoneyTexts::nationalInvalid);
        QTest::newRow("national 10") << u"national"_qs << u"0012345678"_qs << ok;
        QTest::newRow("national 11") << u"national"_qs << u"00123456789"_qs << OptionalText(MoneyTexts::nationalInvalid);
        QTest::newRow("address 2") << u"address"_qs << u"ته"_qs << OptionalText(MoneyTexts::addressTooShort);
        QTest::newRow("address empty") << u"address"_qs << QString() << ok;
        QTest::newRow("shaba 24") << u"shaba"_qs << u"120120000000004921873561"_qs << ok;
        // The shaba is entered as its 24 digits alone. With the "IR" prefix the same number has 26
        // characters and is refused.
        QTest::newRow("shaba 26 with IR") << u"shaba"_qs << u"IR120120000000004921873561"_qs
                                          << OptionalText(MoneyTexts::customerShabaInvalid);
        QTest::newRow("notes 1") << u"notes"_qs << u"a"_qs << OptionalText(MoneyTexts::notesTooShort);
        QTest::newRow("notes empty") << u"notes"_qs << QString() << ok;
    }
    void customerValidators()
    {
        QFETCH(QString, key);
        QFETCH(QString, text);
        QFETCH(OptionalText, message);
        QCOMPARE(field(customersResource().formFields, key).validator(text), message);
    }

    void accountValidators_data()
    {
        QTest::addColumn<bool>("isBank");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<OptionalText>("message");
        const OptionalText ok;
        QTest::newRow("bank name 2") << true << u"name"_qs << u"مل"_qs << OptionalText(MoneyTexts::bankNameTooShort);
        QTest::newRow("account 8") << true << u"account_number"_qs << u"12345678"_qs
                                   << OptionalText(MoneyTexts::accountNumberInvalid);
        QTest::newRow("account 1") << true << u"account_number"_qs << u"1"_qs << OptionalText(MoneyTexts::accountNumberInvalid);
        QTest::newRow("account 9") << true << u"account_number"_qs << u"123456789"_qs << ok;
        // An empty number passes this check although a single digit does not: the length rule
        // applies only once something has been typed.
        QTest::newRow("account empty") << true << u"account_number"_qs << QString() << ok;
        QTest::newRow("card 15") << true << u"card_number"_qs << u"610433781234567"_qs << OptionalText(MoneyTexts::cardInvalid);
        QTest::newRow("card 16") << true << u"card_number"_qs << u"6104337812345678"_qs << ok;
        QTest::newRow("card 17") << true << u"card_number"_qs << u"61043378123456789"_qs << OptionalText(MoneyTexts::cardInvalid);
        QTest::newRow("card empty") << true << u"card_number"_qs << QString() << ok;
        QTest::newRow("shaba 26") << true << u"shaba"_qs << u"IR120120000000004921873561"_qs
                                  << OptionalText(MoneyTexts::bankShabaInvalid);
        // The limit includes 200 itself; 201 is the first length that is refused.
        QTest::newRow("description 200") << true << u"description"_qs << QString(200, u'x') << ok;
        QTest::newRow("description 201") << true << u"description"_qs << QString(201, u'x')
                                         << OptionalText(MoneyTexts::descriptionTooLong);
        QTest::newRow("cash name 2") << false << u"name"_qs << u"صن"_qs << OptionalText(MoneyTexts::cashNameTooShort);
        QTest::newRow("cash name 3") << false << u"name"_qs << u"صند"_qs << ok;
    }
    void accountValidators()
    {
        QFETCH(bool, isBank);
        QFETCH(QString, key);
        QFETCH(QString, text);
        QFETCH(OptionalText, message);
        const auto& fields = isBank ? banksResource().formFields : cashBoxesResource().formFields;
        QCOMPARE(field(fields, key).validator(text), message);
    }

    // The form checks the trimmed text: surrounding spaces do not count.
    void formTrimsBeforeChecking()
    {
        const QString padded = u"  "_qs + QString(200, u'x') + u"  "_qs;
        // The padded text has 204 characters and would be over the limit of 200 if the spaces
        // counted. The validator gets the trimmed text; the trimming is done here, in the call.
        QCOMPARE(field(banksResource().formFields, u"description"_qs).validator(padded.trimmed()), OptionalText());
        // This covers the lower limit: with its spaces the name has 6 characters, more than the 3
        // it needs, but only 2 remain after trimming.
        QCOMPARE(field(customersResource().formFields, u"name"_qs).validator(u"  عل  "_qs.trimmed()),
                 OptionalText(MoneyTexts::customerNameTooShort));
    }

    // ---- offering

    void accountOffers_data()
    {
        QTest::addColumn<double>("balance");
        QTest::addColumn<QStringList>("panel");
        // The order is part of the expectation, as the lists are compared element by element.
        // `actionPermissions` relies on the same order when it reads the actions by index.
        const QStringList all{MoneyTexts::withdrawAction, MoneyTexts::transferAction, MoneyTexts::historyAction};
        QTest::newRow("positive") << 1.0 << all;
        QTest::newRow("zero") << 0.0 << QStringList{MoneyTexts::historyAction};
        QTest::newRow("negative") << -500.0 << QStringList{MoneyTexts::historyAction};
    }
    void accountOffers()
    {
        QFETCH(double, balance);
        QFETCH(QStringList, panel);
        // Both kinds of account must give the same labels for the same balance. For a cash box the
        // second one is the move to a bank, which has its own permission key.
        QCOMPARE(offered(banksResource(), bank(balance)), panel);
        QCOMPARE(offered(cashBoxesResource(), cashBox(balance)), panel);
    }

    void pagesNeedSecondAccountOrABank()
    {
        // The bank page: one account with money offers no transfer, two do.
        QVERIFY(!AccountOffers::bankTransferOnPage(1, bank(1000)));
        // The count includes the account of the row itself, so 2 is the smallest number that
        // leaves another account to transfer to. The next check shows that the count alone is not
        // enough: with a balance of 0 nothing is offered.
        QVERIFY(AccountOffers::bankTransferOnPage(2, bank(1000)));
        QVERIFY(!AccountOffers::bankTransferOnPage(2, bank(0)));
        // The cash page: a deposit needs a bank account.
        QVERIFY(!AccountOffers::cashDepositOnPage(0, cashBox(1000)));
        // One bank account is enough here, because the cash box is not itself among those counted.
        QVERIFY(AccountOffers::cashDepositOnPage(1, cashBox(1000)));
        QVERIFY(!AccountOffers::cashDepositOnPage(3, cashBox(0)));
    }

    // Moving money is gated; the history and the customer actions by their keys.
    void actionPermissions()
    {
        const auto& bankActions = banksResource().rowActions;
        QCOMPARE(bankActions.at(0).permissionKey, OptionalText(kBankWithdrawPermission));
        QCOMPARE(bankActions.at(1).permissionKey, OptionalText(kBankTransferPermission));
        // The empty optional means that the history has no permission key.
        QCOMPARE(bankActions.at(2).permissionKey, OptionalText());
        const auto& cashActions = cashBoxesResource().rowActions;
        QCOMPARE(cashActions.at(0).permissionKey, OptionalText(kCashWithdrawPermission));
        QCOMPARE(cashActions.at(1).permissionKey, OptionalText(kCashDepositPermission));
        for (const auto& action : customersResource().rowActions)
            QCOMPARE(action.permissionKey, OptionalText(kCustomerUpdatePermission));
        // Paying a customer is the one coloured as a payment; the others are neutral.
        const auto tones = [](const auto& actions) {
            // The parameter is generic because the action lists of banks, cash boxes and customers
            // belong to different row types.
            QList<ActionTone> list;
            for (const auto& action : actions)
                list << action.tone;
            return list;
        };
        const QList<ActionTone> neutral(3, ActionTone::neutral);
        QCOMPARE(tones(bankActions), neutral);
        QCOMPARE(tones(cashActions), neutral);
        // Comparing whole lists also fixes the number of actions, four for customers and three for
        // each kind of account, so an added action fails here until its tone has been decided.
        QCOMPARE(tones(customersResource().rowActions),
                 (QList<ActionTone>{ActionTone::neutral, ActionTone::pay, ActionTone::neutral, ActionTone::neutral}));
        QVERIFY(!banksResource().exportable);
        QVERIFY(customersResource().exportable);
    }

    // ---- copy cells

    void copyTexts_data()
    {
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("shaba");
        QTest::addColumn<OptionalText>("cardCopy");
        QTest::addColumn<OptionalText>("shabaCopy");
        QTest::addColumn<OptionalText>("bothCopy");
        const OptionalText none;
        QTest::newRow("both, padded") << u" 6104337812345678 "_qs << u"120120000000004921873561  "_qs
                                      << OptionalText(u"6104337812345678"_qs)
                                      << OptionalText(u"120120000000004921873561"_qs)
                                      << OptionalText(u"شماره کارت: 6104337812345678\nشبا: 120120000000004921873561"_qs);
        // With only one of the two numbers there is no combined text at all, not half of one.
        QTest::newRow("card only") << u"6104337812345678"_qs << QString() << OptionalText(u"6104337812345678"_qs)
                                   << none << none;
        // The number is trimmed before it is judged, so a shaba made only of spaces counts as
        // none.
        QTest::newRow("shaba only spaces") << u"6104337812345678"_qs << u"   "_qs
                                           << OptionalText(u"6104337812345678"_qs) << none << none;
        QTest::newRow("neither") << QString() << QString() << none << none << none;
    }
    void copyTexts()
    {
        QFETCH(QString, card);
        QFETCH(QString, shaba);
        QFETCH(OptionalText, cardCopy);
        QFETCH(OptionalText, shabaCopy);
        QFETCH(OptionalText, bothCopy);
        // The pointers belong to temporary byte arrays that live until the end of this statement.
        // `bank` copies the texts before it returns; storing the pointers in variables first would
        // leave them dangling.
        const BankAccountRecord account = bank(10, card.toUtf8().constData(), shaba.toUtf8().constData());
        QCOMPARE(CopyText::card(account), cardCopy);
        QCOMPARE(CopyText::shaba(account), shabaCopy);
        QCOMPARE(CopyText::both(account), bothCopy);
    }

    // The buttons put exactly those texts on the clipboard.
    void copyButtonsUseTheClipboard()
    {
        // Declared before the cells so that it is destroyed after them. In the other order, a cell
        // that is a child of `screen` would be deleted by its parent and then again by its
        // unique_ptr.
        QWidget screen;
        const BankAccountRecord account = bank(10, " 6104337812345678", "120120000000004921873561 ");
        std::unique_ptr<QWidget> both(bothCopyCell(&screen, account));
        auto* button = both->findChild<QToolButton*>(u"copyButton"_qs);
        QVERIFY(button);
        QCOMPARE(button->accessibleName(), MoneyTexts::copyBothName);
        button->click();
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 u"شماره کارت: 6104337812345678\nشبا: 120120000000004921873561"_qs);
        std::unique_ptr<QWidget> card(cardCopyCell(&screen, account));
        card->findChild<QToolButton*>(u"copyButton"_qs)->click();
        // The clipboard still held the combined text from the first click, so this passes only if
        // the card button wrote its own.
        QCOMPARE(QGuiApplication::clipboard()->text(), u"6104337812345678"_qs);
        // No card: an empty cell without a button.
        std::unique_ptr<QWidget> empty(cardCopyCell(&screen, bank(10)));
        // Searches without an object name, so a tool button under another name would fail this as
        // well.
        QVERIFY(!empty->findChild<QToolButton*>());
    }

    // ---- histories

    void monthRange_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        // The end is the last day of the month at midnight, not the first day of the next month.
        // Farvardin has 31 days, so 21 March plus 30 days gives 20 April.
        QTest::newRow("1404 Farvardin") << 1404 << 1 << u"2025-03-21T00:00:00.000"_qs << u"2025-04-20T00:00:00.000"_qs;
        QTest::newRow("1404 Mehr, 30 days") << 1404 << 7 << u"2025-09-23T00:00:00.000"_qs << u"2025-10-22T00:00:00.000"_qs;
        QTest::newRow("1404 Esfand, common") << 1404 << 12 << u"2026-02-20T00:00:00.000"_qs << u"2026-03-20T00:00:00.000"_qs;
        // Esfand has 30 days in a leap year and 29 otherwise: 19 February 2025 plus 29 days is 20
        // March, while in the row above 20 February 2026 plus 28 days is 20 March.
        QTest::newRow("1403 Esfand, leap") << 1403 << 12 << u"2025-02-19T00:00:00.000"_qs << u"2025-03-20T00:00:00.000"_qs;
    }
    void monthRange()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(QString, from);
        QFETCH(QString, to);
        // The expected ends of Esfand rest on these two years. Checking them first separates a
        // fault in the calendar from one in the range.
        QVERIFY(isJalaliLeapYear(1403));
        QVERIFY(!isJalaliLeapYear(1404));
        const auto range = transactionMonthRange(year, month);
        QCOMPARE(range.first, from);
        QCOMPARE(range.second, to);
    }

    void historyQuery()
    {
        // "همه" and "همه": only the page and the limit.
        const QDate today(2025, 6, 1); // 11 Khordad 1404
        // The arguments are the account, the page, the month with 0 for all months, and the kind.
        // The account id does not appear among the parameters. `today` is passed in so that the
        // result does not depend on the clock.
        const auto all = buildTransactionsQuery<AccountKind::bank>(u"a1"_qs, 3, 0, kAllTransactions, today);
        const QueryParams expected{{u"page"_qs, u"3"_qs}, {u"limit"_qs, u"20"_qs}};
        QCOMPARE(transactionsParameters(all), expected);
        // A month of the current Jalali year and a kind.
        const auto esfand = buildTransactionsQuery<AccountKind::cashBox>(u"c1"_qs, 1, 12, kWithdrawal, today);
        // The year comes from `today`, which lies in 1404, so month 12 is Esfand 1404 even though
        // it is still ahead in June 2025. The month is not moved back to the year before.
        const QueryParams filtered{{u"page"_qs, u"1"_qs},
                                   {u"limit"_qs, u"20"_qs},
                                   {u"type"_qs, u"withdrawal"_qs},
                                   {u"date_from"_qs, u"2026-02-20T00:00:00.000"_qs},
                                   {u"date_to"_qs, u"2026-03-20T00:00:00.000"_qs}};
        QCOMPARE(transactionsParameters(esfand), filtered);
        // The limit is not part of equality.
        auto other = all;
        // Limits of 20 and 50 still compare equal, while page 2 against page 3 does not. Code that
        // compares queries to notice a change will not see a new limit.
        other.limit = 50;
        QVERIFY(other == all);
        other.page = 2;
        QVERIFY(!(other == all));
    }

    void historyRows()
    {
        const QJsonObject answer = json(R"({"data":[
            {"action":"withdrawal","amount":250000,"created_at":"2025-03-21T08:30:00.000Z","description":"  اجاره "},
            {"action":"deposit","created_at":{"$date":"2025-03-21T08:30:00.000Z"}},
            {"action":"refund","amount":1000,"description":"   "},
            5,
            {"amount":12}
        ],"meta":{"pages":3}})");
        const QList<TransactionRow> rows = readTransactionRows(answer);
        // Of the five elements only the bare 5 is skipped, as it is not an object. Unlike the
        // record readers above, which fail a whole page over one bad element, the history keeps
        // the rows it can use.
        QCOMPARE(rows.size(), 4);
        QCOMPARE(rows[0].label, MoneyTexts::withdrawAction);
        QCOMPARE(rows[0].kind, TransactionRow::Kind::withdrawal);
        QCOMPARE(rows[0].amount, std::optional(Decimal::fromInteger(250000)));
        QCOMPARE(rows[0].description, u"اجاره"_qs);
        // 08:30 UTC falls on 21 March in every zone from UTC-8 to UTC+14, so the expected day
        // holds there whether or not the time is converted to local time.
        QCOMPARE(rows[0].dateText, u"۱ فروردین ۱۴۰۴"_qs);
        // The same date as a "$date" map.
        QCOMPARE(rows[1].dateText, rows[0].dateText);
        QCOMPARE(rows[1].label, MoneyTexts::depositKind);
        QCOMPARE(rows[1].amount, std::nullopt);   // shown as unreadable, never as 0
        // An action the reader does not know, here "refund", gets the general label instead of its
        // raw word.
        QCOMPARE(rows[2].label, MoneyTexts::otherKind);
        QCOMPARE(rows[2].kind, TransactionRow::Kind::other);
        // The description is trimmed, as in the first row, so one made only of spaces ends up
        // empty.
        QVERIFY(rows[2].description.isEmpty());
        // This is the fifth element of the answer, moved up by the skipped one. It has no action
        // at all and is still listed, under the general label.
        QCOMPARE(rows[3].label, MoneyTexts::otherKind);
        QCOMPARE(transactionPageCount(answer), 3);
        // Without `meta`, or with a `meta` that has no `pages`, the count falls back to 1, so
        // there is always a first page.
        QCOMPARE(transactionPageCount(json(R"({"data":[]})")), 1);
        QCOMPARE(transactionPageCount(json(R"({"meta":{}})")), 1);
        // A null list reads as no rows and does not throw.
        QVERIFY(readTransactionRows(json(R"({"data":null})")).isEmpty());
    }
};

// The class uses Q_OBJECT inside a .cpp, so the output of moc is included below, after the class
// is complete. Without that include the meta-object through which QtTest finds the slots would be
// undefined and the program would not link.
ZORVEL_TEST_MAIN(MoneyDefinitionsTest)
#include "tst_money_definitions.moc"
