// The server's unit groups as the program keeps them, and the unit dropdown
// of an invoice line over them.
#include "widgets/common/progress_ring.h"
#include "products/unit_groups_provider.h"
#include "products/unit_selector.h"
#include "tests/support/standin_fixture.h"
#include "tests/support/test_main.h"
#include "tools/standin/standin_auth.h"
#include "tools/standin/standin_server.h"

#include <QComboBox>
#include <QJsonArray>

using OptionalText = std::optional<QString>;
// The data tables carry optional strings as column values, so "no value" and "an empty string"
// stay two different cases.
Q_DECLARE_METATYPE(OptionalText)

namespace {

// Gathers the entries in the order the box lists them, so one comparison checks the texts, their
// number and their order.
QStringList itemTexts(const QComboBox* combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

// The result holds a value even for "", unlike OptionalText(). The shown_data rows rely on this to
// tell an empty key from an absent one.
OptionalText text(const char* t)
{
    return OptionalText(QString::fromUtf8(t));
}

} // namespace

class UnitSelectorTest : public QObject {
    Q_OBJECT

private:
    StandinFixture m_standin;
    const QString kPath = QStringLiteral("/product/unit-groups");

    // Reading the provider gives a live state, and QTRY_VERIFY keeps the event loop turning so the
    // server's reply can arrive. It waits for the end of loading, not for data.
    void waitForGroups()
    {
        auto& groups = m_standin.container().read(unitGroupsProvider);
        QTRY_VERIFY(!groups.state().isLoading());
    }

private Q_SLOTS:
    // Qt Test runs this before each test function and each data row. Scripted replies left by one
    // test would otherwise answer the next one, and request counts would not start from zero.
    void init()
    {
        m_standin.server().clearScripts();
        m_standin.server().clearRequests();
    }
    // Some tests expect exactly one request after init() has cleared the log, so groups fetched by
    // an earlier test must not survive into the next.
    void cleanup()
    {
        m_standin.resetApp();
    }

    // Fetched once for the life of the program: every reader shares the answer.
    void fetchedOnce()
    {
        auto& groups = m_standin.container().read(unitGroupsProvider);
        const UnitGroupMap map = await(groups.pending().task());
        // The map lists its keys in sorted order.
        QCOMPARE(map.keys(), (QStringList{"count", "volume", "weight"}));
        QCOMPARE(map[u"weight"_qs].units.size(), 3);
        QCOMPARE(map[u"count"_qs].units[1].factor, Decimal::fromInteger(12));
        QVERIFY(groups.state().hasData());
        // A second read, a second wait and a new selector all come after the first answer. The
        // count of 1 below shows that none of them asked the server again.
        await(m_standin.container().read(unitGroupsProvider).pending().task());
        UnitSelector selector(m_standin.container(), u"weight"_qs, std::nullopt, {});
        QCOMPARE(m_standin.server().requestCount(kPath), 1);
    }

    // A failed fetch stays failed: the selector shows nothing and the awaiting editors get the error.
    void failureStays()
    {
        // Only one failure is scripted, so a selector that fetched again would raise the request
        // count to 2.
        m_standin.server().failNext(kPath, 1, 500, {{QStringLiteral("message"), QStringLiteral("خطا")}});
        auto& groups = m_standin.container().read(unitGroupsProvider);
        QVERIFY(awaitError(groups.pending().task()));
        QVERIFY(groups.state().hasError());
        QWidget host;
        auto* selector = new UnitSelector(m_standin.container(), u"weight"_qs, u"kg"_qs, {}, &host);
        // A child widget counts as visible only when its parent is shown. Without this line the
        // next check would pass whatever the selector did.
        host.show();
        QVERIFY(!selector->isVisible());
        QCOMPARE(m_standin.server().requestCount(kPath), 1);
    }

    void malformedAnswerFails()
    {
        // The reply is valid JSON, but its one group has a key and no label, so the error comes
        // from reading the groups and not from the transfer.
        m_standin.server().scriptNext(kPath, 1,
                            StandinReply::json(QJsonObject{{QStringLiteral("data"),
                                                            QJsonArray{QJsonObject{{QStringLiteral("key"), QStringLiteral("weight")}}}}}));
        auto& groups = m_standin.container().read(unitGroupsProvider);
        QVERIFY_THROWS_EXCEPTION(std::exception, await(groups.pending().task()));
        QVERIFY(groups.state().hasError());
    }

    // While the groups load, a small progress circle; then the units.
    void loadingThenUnits()
    {
        // The delay must be scripted before the selector is built, since building it is the first
        // thing here that can start the fetch. The 400 ms leave time to check the loading look.
        m_standin.server().delayNext(kPath, 1, std::chrono::milliseconds(400));
        QWidget host;
        auto* selector = new UnitSelector(m_standin.container(), u"weight"_qs, u"kg"_qs, {}, &host);
        host.show();
        QVERIFY(selector->isVisible());
        QVERIFY(selector->progress()->isVisible());
        QCOMPARE(selector->progress()->size(), QSize(18, 18));
        QVERIFY(!selector->comboBox()->isVisible());
        // Up to here no event loop has run, so the reply could not be handled. This wait lets it
        // in, and the circle must be gone once the box appears.
        QTRY_VERIFY(selector->comboBox()->isVisible());
        QVERIFY(!selector->progress()->isVisible());
        QCOMPARE(itemTexts(selector->comboBox()), (QStringList{u"گرم"_qs, u"کیلوگرم"_qs, u"گونی ۲۵ کیلویی"_qs}));
        QCOMPARE(selector->comboBox()->currentText(), u"کیلوگرم"_qs);
    }

    // What is shown as chosen, or nothing.
    void shown_data()
    {
        // Rows that expect a hidden selector leave "current" empty, and shown() does not compare
        // it for them.
        QTest::addColumn<OptionalText>("group");
        QTest::addColumn<OptionalText>("selected");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<QString>("current");
        QTest::newRow("selected unit") << text("volume") << text("liter") << true << u"لیتر"_qs;
        QTest::newRow("no selection shows the base unit") << text("count") << OptionalText() << true << u"عدد"_qs;
        QTest::newRow("a unit the group lacks shows the base unit") << text("weight") << text("liter") << true << u"گرم"_qs;
        QTest::newRow("an empty selection") << text("weight") << text("") << true << u"گرم"_qs;
        QTest::newRow("no group") << OptionalText() << text("kg") << false << QString();
        QTest::newRow("empty group") << text("") << text("kg") << false << QString();
        QTest::newRow("a group the server did not send") << text("length") << text("meter") << false << QString();
    }
    void shown()
    {
        QFETCH(OptionalText, group);
        QFETCH(OptionalText, selected);
        QFETCH(bool, visible);
        // The groups are loaded before the selector is built, so the row checks its settled look
        // and not the progress circle.
        waitForGroups();
        QWidget host;
        int reports = 0;
        auto* selector = new UnitSelector(m_standin.container(), group, selected,
                                          [&reports](const UnitOfMeasure&) { ++reports; }, &host);
        host.show();
        QCOMPARE(selector->isVisible(), visible);
        if (visible)
            QTEST(selector->comboBox()->currentText(), "current");
        // Showing a choice reports nothing.
        QCOMPARE(reports, 0);
    }

    // A pick reports the unit; the caller stores it and hands it back.
    void pickReportsTheUnit()
    {
        waitForGroups();
        QWidget host;
        QList<UnitOfMeasure> reported;
        auto* selector = new UnitSelector(m_standin.container(), u"count"_qs, u"piece"_qs,
                                          [&reported](const UnitOfMeasure& unit) { reported << unit; }, &host);
        host.show();
        QComboBox* combo = selector->comboBox();
        // Changing the index in code does not emit activated, which Qt keeps for choices by the
        // user, so the test emits it by hand. The single report also shows that the index change
        // alone is not reported.
        combo->setCurrentIndex(1);
        Q_EMIT combo->activated(1);
        QCOMPARE(reported.size(), 1);
        QCOMPARE(reported[0].key, u"dozen"_qs);
        QCOMPARE(reported[0].label, u"دوجین"_qs);
        QCOMPARE(reported[0].factor, Decimal::fromInteger(12));
        // Handing the reported key back must select the same unit without a second report,
        // otherwise storing a pick would set off another one.
        selector->setSelection(u"count"_qs, reported[0].key);
        QCOMPARE(combo->currentText(), u"دوجین"_qs);
        QCOMPARE(reported.size(), 1);
        // A new group replaces the entries.
        selector->setSelection(u"volume"_qs, std::nullopt);
        QCOMPARE(itemTexts(combo), (QStringList{u"میلی‌لیتر"_qs, u"لیتر"_qs}));
        selector->setSelection(std::nullopt, std::nullopt);
        // isHidden() reads the selector's own flag, so the result does not depend on whether the
        // host is shown.
        QVERIFY(selector->isHidden());
    }
};

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// here, after the class.
ZORVEL_TEST_MAIN(UnitSelectorTest)
#include "tst_unit_selector.moc"
