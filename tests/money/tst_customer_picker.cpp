// The customer picker of the invoice editors: reading the customer list,
// what is offered for a text, and when the chosen customer changes (picked,
// typed exactly, typed past a name, cleared), the initial customer, and a
// failed load with its retry.
#include "money/customer_picker.h"
#include "resources/suggestion_field.h"
#include "tests/support/screen_harness.h"
#include "tests/support/test_input.h"
#include "tests/support/test_main.h"
#include "tools/standin/standin_resources.h"
#include "tools/standin/standin_server.h"

#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using Change = std::pair<std::optional<QString>, std::optional<QString>>;

QJsonObject customer(const QString& id, const QString& name)
{
    return {{QStringLiteral("_id"), id}, {QStringLiteral("name"), name}};
}

// Five customers, two of them with the same name.
const QJsonArray kCustomers{customer(u"c1"_qs, u"علی رضایی"_qs), customer(u"c2"_qs, u"Sara Nouri"_qs),
                            customer(u"c3"_qs, u"مریم احمدی"_qs), customer(u"c4"_qs, u"علی رضایی"_qs),
                            customer(u"c5"_qs, u"رضا حسینی"_qs), customer(u"c6"_qs, u"سارا"_qs)};

struct PickerHost {
    PickerHost(StandinScreenHarness& h, std::optional<QString> initial = std::nullopt)
    {
        page = new QWidget;
        auto* column = new QVBoxLayout(page);
        column->setContentsMargins(24, 24, 24, 24);
        picker = new CustomerPicker(CustomerPickerTexts::customerLabel, std::move(initial),
                                    [this](std::optional<QString> id, std::optional<QString> name) {
                                        changes.append({id, name});
                                    });
        column->addWidget(picker);
        column->addStretch(1);
        h.navigator()->push(page);
        QCoreApplication::processEvents();
    }
    QLineEdit* line() const { return picker->field()->lineEdit(); }
    // Types `text` at the end, a character at a time.
    void type(const QString& text) const { TestInput::typeText(line(), text); }

    QWidget* page = nullptr;
    CustomerPicker* picker = nullptr;
    QList<Change> changes;
};

void serve(StandinScreenHarness& h, const QJsonValue& body)
{
    h.standin().scriptNext(u"/customer"_qs, 1, StandinReply::json(200, body));
}

} // namespace

class CustomerPickerTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void reading()
    {
        const auto bare = readCustomerChoices(kCustomers);
        QCOMPARE(bare, readCustomerChoices(QJsonObject{{u"data"_qs, kCustomers}}));
        QCOMPARE(bare.size(), 6);
        QCOMPARE(bare[1], (CustomerChoice{u"c2"_qs, u"Sara Nouri"_qs}));
        QVERIFY(readCustomerChoices(QJsonObject{}).isEmpty());
        QVERIFY_THROWS_EXCEPTION(std::exception, readCustomerChoices(QJsonArray{QJsonObject{{u"_id"_qs, u"x"_qs}}}));
    }

    void offered_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("empty: the first five")
            << QString() << QStringList{u"علی رضایی"_qs, u"Sara Nouri"_qs, u"مریم احمدی"_qs, u"علی رضایی"_qs, u"رضا حسینی"_qs};
        QTest::newRow("Latin in another case") << u"sara"_qs << QStringList{u"Sara Nouri"_qs};
        QTest::newRow("part of names") << u"رضا"_qs << QStringList{u"علی رضایی"_qs, u"علی رضایی"_qs, u"رضا حسینی"_qs};
        QTest::newRow("a space") << u" "_qs << QStringList{u"علی رضایی"_qs, u"Sara Nouri"_qs, u"مریم احمدی"_qs, u"علی رضایی"_qs, u"رضا حسینی"_qs};
    }
    void offered()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        const auto choices = readCustomerChoices(kCustomers);
        QStringList names;
        for (int row : matchCustomerChoices(choices, text))
            names.append(choices[row].name);
        QCOMPARE(names, expected);
    }

    // Typing a name exactly chooses the first of that name; one more letter un-chooses it.
    void typingChoosesAndUnchooses()
    {
        StandinScreenHarness h(QSize(1024, 700));
        serve(h, kCustomers);
        PickerHost host(h);
        QTRY_VERIFY(!host.picker->isLoading());
        host.line()->setFocus();
        host.type(u"  علی رضایی "_qs);
        QCOMPARE(host.changes, (QList<Change>{{u"c1"_qs, u"علی رضایی"_qs}}));
        QTest::mouseClick(host.picker->field()->clearButton(), Qt::LeftButton);
        host.changes.clear();
        host.type(u"علی رضایی"_qs);
        host.type(u"ی"_qs);
        QCOMPARE(host.changes, (QList<Change>{{u"c1"_qs, u"علی رضایی"_qs}, {std::nullopt, std::nullopt}}));
        // Another letter case offers the customer but does not choose it.
        host.changes.clear();
        QTest::mouseClick(host.picker->field()->clearButton(), Qt::LeftButton);
        host.type(u"sara nouri"_qs);
        QVERIFY(host.changes.isEmpty());
        QCOMPARE(host.picker->offeredNames(), QStringList{u"Sara Nouri"_qs});
    }

    // Picking either of two namesakes by keyboard chooses that one; the field takes its name.
    void pickingByKeyboard()
    {
        StandinScreenHarness h(QSize(1024, 700));
        serve(h, kCustomers);
        PickerHost host(h);
        QTRY_VERIFY(!host.picker->isLoading());
        host.line()->setFocus();
        host.type(u"علی"_qs);
        QCOMPARE(host.picker->offeredNames().size(), 2);
        h.saveShot(u"customer_picker"_qs);
        QTest::keyClick(host.line(), Qt::Key_Down);
        QTest::keyClick(host.line(), Qt::Key_Return);
        QCOMPARE(host.changes.last(), (Change{u"c4"_qs, u"علی رضایی"_qs}));
        QCOMPARE(host.line()->text(), u"علی رضایی"_qs);
        QVERIFY(!host.line()->hasFocus());
        QCOMPARE(host.picker->chosenId(), std::optional<QString>(u"c4"_qs));
        // Clear: empty field, none chosen, focus back in the field; a second clear says nothing.
        QTest::mouseClick(host.picker->field()->clearButton(), Qt::LeftButton);
        QCOMPARE(host.changes.last(), (Change{std::nullopt, std::nullopt}));
        QVERIFY(host.line()->text().isEmpty());
        QVERIFY(host.line()->hasFocus());
        const auto count = host.changes.size();
        QTest::mouseClick(host.picker->field()->clearButton(), Qt::LeftButton);
        QCOMPARE(host.changes.size(), count);
    }

    void initialCustomer_data()
    {
        QTest::addColumn<QString>("initial");
        QTest::addColumn<QString>("text");
        QTest::newRow("known") << u"c3"_qs << u"مریم احمدی"_qs;
        QTest::newRow("unknown") << u"gone"_qs << QString();
    }
    void initialCustomer()
    {
        QFETCH(QString, initial);
        QFETCH(QString, text);
        StandinScreenHarness h(QSize(1024, 700));
        serve(h, QJsonObject{{u"data"_qs, kCustomers}});
        PickerHost host(h, initial);
        QTRY_VERIFY(!host.picker->isLoading());
        QCOMPARE(host.line()->text(), text);
        QVERIFY(host.changes.isEmpty());
        QCOMPARE(host.picker->chosenId(), std::optional<QString>(initial));
        // The first edit that matches no name reports none.
        host.line()->setFocus();
        host.type(u"ز"_qs);
        QCOMPARE(host.changes, (QList<Change>{{std::nullopt, std::nullopt}}));
    }

    // One customer without a name fails the load; the retry loads again.
    void failedLoadAndRetry()
    {
        StandinScreenHarness h(QSize(1024, 700));
        serve(h, QJsonArray{customer(u"c1"_qs, u"علی"_qs), QJsonObject{{u"_id"_qs, u"c2"_qs}}});
        PickerHost host(h, u"c1"_qs);
        QTRY_VERIFY(host.picker->hasFailed());
        QVERIFY(host.picker->retryButton()->isVisible());
        QVERIFY(host.changes.isEmpty());
        h.saveShot(u"customer_picker_failed"_qs);
        host.picker->retryButton()->setFocus();
        QTest::keyClick(host.picker->retryButton(), Qt::Key_Space);
        QTRY_VERIFY(!host.picker->isLoading() && !host.picker->hasFailed());
        // The stand-in's own customers, every one of them in one answer.
        QCOMPARE(host.picker->choices().size(),
                 h.standin().resources().collection(u"/customer"_qs).size());
        QVERIFY(host.picker->choices().size() > 10);
    }

    // An empty list: typing offers nothing; the callback fires only when a customer was chosen.
    void emptyList()
    {
        StandinScreenHarness h(QSize(1024, 700));
        serve(h, QJsonArray{});
        PickerHost host(h);
        QTRY_VERIFY(!host.picker->isLoading());
        host.line()->setFocus();
        host.type(u"ab"_qs);
        QVERIFY(host.picker->offeredNames().isEmpty());
        QVERIFY(host.changes.isEmpty());
    }
};

ZORVEL_TEST_MAIN(CustomerPickerTest)
#include "tst_customer_picker.moc"
