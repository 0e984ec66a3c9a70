/*
 * Drives a Navigator through pushes, pops and replacements and checks the stack after each step.
 * The test functions share no state: each builds its own route table, then a navigator that holds
 * a pointer to it, so the table is declared first and outlives the navigator. The plain pages
 * carry their route name as object name, and that is how the tests tell which page is on top.
 */
#include "widgets/nav/navigator.h"
#include "widgets/nav/route_not_found_page.h"
#include "tests/support/test_main.h"

#include <QLabel>

namespace {
RouteTable table()
{
    RouteTable t;
    for (const char* name : {"/", "/a", "/b"}) {
        // The builder keeps just the pointer, which works because the names are string literals
        // and live as long as the program.
        t.add(QString::fromLatin1(name), [name](const QVariant&) {
            auto* page = new QLabel(QString::fromLatin1(name));
            page->setObjectName(QString::fromLatin1(name));
            return page;
        });
    }
    // The last argument marks a route that keeps its settings; the plain routes leave it out, and
    // the settings test rests on that difference.
    t.add(QStringLiteral("/verify"), [](const QVariant& arg) { return new QLabel(arg.toString()); }, true);
    return t;
}
// A null page gives an empty string, so a comparison with a route name fails instead of crashing.
QString nameOf(QWidget* page) { return page ? page->objectName() : QString(); }
} // namespace

class NavigatorTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void unknownRouteShowsNotFoundText_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::newRow("unknown") << "/nowhere" << QStringLiteral("مسیر یافت نشد: /nowhere");
        // An empty name is an unknown route too; the text then ends after the colon and the space.
        QTest::newRow("no name") << "" << QStringLiteral("مسیر یافت نشد: ");
    }
    void unknownRouteShowsNotFoundText()
    {
        QFETCH(QString, name);
        const RouteTable t = table();
        Navigator navigator(&t);
        // The cast gives null for a page of another type, so the check below proves the type
        // before text() is called.
        auto* page = qobject_cast<RouteNotFoundPage*>(navigator.pushNamed(name));
        QVERIFY(page);
        QTEST(page->text(), "text");
    }

    void onlyRoutesThatKeepSettingsExposeThem()
    {
        const RouteTable t = table();
        Navigator navigator(&t);
        QWidget* plain = navigator.pushNamed(QStringLiteral("/a"), QStringLiteral("ignored"));
        // An argument was passed to this page as well, but its route does not keep settings, so
        // there is nothing to read.
        QVERIFY(!navigator.settingsOf(plain));
        QWidget* verify = navigator.pushNamed(QStringLiteral("/verify"), QStringLiteral("09121234567"));
        QCOMPARE(navigator.settingsOf(verify)->name, QStringLiteral("/verify"));
        QCOMPARE(navigator.settingsOf(verify)->argument.toString(), QStringLiteral("09121234567"));
    }

    void pushPopAndResult()
    {
        const RouteTable t = table();
        Navigator navigator(&t);
        navigator.pushNamed(QStringLiteral("/"));
        QVariant result;
        // QPointer turns null once the page is destroyed, which the last check of this test waits
        // for.
        QPointer<QWidget> a = navigator.pushNamed(QStringLiteral("/a"), {}, [&](const QVariant& r) { result = r; });
        QCOMPARE(navigator.depth(), 2);
        // The value given to pop() reaches the callback passed with the push, so result changes
        // from an invalid QVariant to true.
        QVERIFY(navigator.pop(true));
        QCOMPARE(result, QVariant(true));
        QCOMPARE(nameOf(navigator.currentWidget()), QStringLiteral("/"));
        QVERIFY(!navigator.pop());   // the last page stays
        QTRY_VERIFY(!a);             // a closed page is destroyed
    }

    void replacementAndRemoveUntil()
    {
        const RouteTable t = table();
        Navigator navigator(&t);
        navigator.pushNamed(QStringLiteral("/"));
        navigator.pushNamed(QStringLiteral("/a"));
        // The stack goes from "/", "/a" to "/", "/b": the depth stays 2, and the pop below
        // uncovers "/".
        navigator.pushReplacementNamed(QStringLiteral("/b"));
        QCOMPARE(navigator.depth(), 2);
        QCOMPARE(nameOf(navigator.top()), QStringLiteral("/b"));
        navigator.pop();
        QCOMPARE(nameOf(navigator.top()), QStringLiteral("/"));

        navigator.pushNamed(QStringLiteral("/a"));
        // With no further argument both "/" and "/a" are removed, which leaves "/b" alone at depth
        // 1.
        navigator.pushNamedAndRemoveUntil(QStringLiteral("/b"));
        QCOMPARE(navigator.depth(), 1);
        QVERIFY(!navigator.canPop());
        QCOMPARE(nameOf(navigator.currentWidget()), QStringLiteral("/b"));
    }

    // Back to the topmost kept page: the pages above it close in turn, each
    // told its pop; with no page to keep nothing closes.
    void popUntilTheKeptPage()
    {
        const RouteTable t = table();
        Navigator navigator(&t);
        navigator.pushNamed(QStringLiteral("/"));
        QWidget* a = navigator.pushNamed(QStringLiteral("/a"));
        QStringList popped;
        // The same route is pushed twice, so the callbacks write different labels to make the
        // closing order visible.
        navigator.pushNamed(QStringLiteral("/b"), {}, [&](const QVariant&) { popped << QStringLiteral("/b"); });
        navigator.pushNamed(QStringLiteral("/b"), {}, [&](const QVariant&) { popped << QStringLiteral("/b2"); });
        const auto isA = [](QWidget* page) { return page->objectName() == QLatin1String("/a"); };
        const auto isNone = [](QWidget*) { return false; };
        QVERIFY(!navigator.popUntil(isNone));
        QCOMPARE(navigator.depth(), 4);
        QVERIFY(navigator.popUntil(isA));
        QCOMPARE(navigator.depth(), 2);
        QCOMPARE(navigator.top(), a);
        // The upper page reports first. Exactly two entries also show that the refused
        // popUntil(isNone) called neither callback.
        QCOMPARE(popped, (QStringList{QStringLiteral("/b2"), QStringLiteral("/b")}));
        // Already on top: nothing to close.
        QVERIFY(navigator.popUntil(isA));
        QCOMPARE(navigator.depth(), 2);
    }

    void replaceOfAPageThatIsGoneDoesNothing()
    {
        const RouteTable t = table();
        Navigator navigator(&t);
        navigator.pushNamed(QStringLiteral("/"));
        QWidget* a = navigator.pushNamed(QStringLiteral("/a"));
        navigator.pop();
        // The page has left the stack, so the call reports failure, and the depth of 1 shows that
        // "/b" was not pushed in its place.
        QVERIFY(!navigator.replace(a, QStringLiteral("/b")));
        QCOMPARE(navigator.depth(), 1);
    }
};

ZORVEL_TEST_MAIN(NavigatorTest)
#include "tst_navigator.moc"
