// The workspace shell: its first tab, its tab rules and the callback it
// offers to other panels. The profile comes from the stand-in server.
#include "core/prefs/shortcut_table.h"
#include "core/session/current_user.h"
#include "core/state/app_container.h"
#include "shell/app/app_slots.h"
#include "shell/workspace/placeholders.h"
#include "tests/support/page_names.h"
#include "shell/workspace/tab_strip.h"
#include "shell/workspace/workspace_shell.h"
#include "tests/support/net_harness.h"
#include "tests/shell/workspace/workspace_test_util.h"
#include "tests/support/test_main.h"

#include <QLabel>
#include <QToolButton>

using namespace WorkspaceTest;

namespace {

// A tab whose page is a label with the tab's title; counts the pages built.
WorkspaceTab labelTab(const QString& title, QHash<QString, int>* built = nullptr)
{
    return WorkspaceTab(title, [title, built] {
        if (built)
            ++(*built)[title];
        auto* page = new QLabel(title);
        page->setObjectName(QStringLiteral("page_") + title);
        return page;
    });
}

} // namespace

class WorkspaceShellTest : public QObject {
    Q_OBJECT

private:
    StandinServer m_server;
    std::unique_ptr<NetApp> m_app;

    // A shown shell whose first tab (for a staff member) has arrived and been closed.
    std::unique_ptr<WorkspaceShell> emptyShell()
    {
        scriptProfile(m_server, staffUser({}));
        auto shell = std::make_unique<WorkspaceShell>();
        shell->resize(1100, 700);
        shell->show();
        [&] { QTRY_COMPARE(shell->count(), 1); }();
        QCoreApplication::processEvents();   // its first frame
        shell->closeTab(0);
        return shell;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_server.start()); }
    void init()
    {
        m_server.clearScripts();
        m_server.clearRequests();
        m_app = std::make_unique<NetApp>(m_server.origin());
    }
    void cleanup()
    {
        flushDeletes();
        m_app.reset();
    }

    void firstTabFollowsTheRole_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonObject>("user");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("page");
        QTest::newRow("owner") << 200 << ownerUser() << "داشبورد" << "stand-in: داشبورد";
        QTest::newRow("owner, is_staff as text")
            << 200 << QJsonObject{{QStringLiteral("is_staff"), QStringLiteral("true")}} << "داشبورد"
            << "stand-in: داشبورد";
        QTest::newRow("staff") << 200 << staffUser({QStringLiteral("invoice.browse")}) << "فاکتورها"
                               << "stand-in: فاکتورها";
        QTest::newRow("staff without invoice key")
            << 200 << staffUser({}) << "فاکتورها" << "stand-in: فاکتورها";
        QTest::newRow("server error") << 500 << QJsonObject{} << "فاکتورها" << "stand-in: فاکتورها";
        QTest::newRow("answer without user") << 200 << QJsonObject{} << "فاکتورها" << "stand-in: فاکتورها";
    }
    void firstTabFollowsTheRole()
    {
        QFETCH(int, status);
        QFETCH(QJsonObject, user);
        QFETCH(QString, title);
        QFETCH(QString, page);
        if (status != 200)
            m_server.failNext(kProfile, 1, status, {{QStringLiteral("message"), QStringLiteral("خطا")}});
        else if (user.isEmpty())
            m_server.scriptNext(kProfile, 1, StandinReply::json({{QStringLiteral("success"), true}}));
        else
            scriptProfile(m_server, user);

        WorkspaceShell shell;
        // Until the profile has answered: no tab, the empty text.
        QCOMPARE(shell.count(), 0);
        QVERIFY(shell.isShowingEmptyText());
        QTRY_COMPARE(shell.count(), 1);
        QCOMPARE(shell.tabTitles(), QStringList{title});
        QCOMPARE(shell.selectedIndex(), 0);
        QVERIFY(shell.currentPage());
        QCOMPARE(pageName(shell.currentPage()), page);
        QVERIFY(!shell.isShowingEmptyText());
        QCOMPARE(m_server.requestCount(kProfile), 1);
    }

    // The first tab comes after tabs the user opened meanwhile, and is selected.
    void firstTabArrivingLateIsAppended()
    {
        scriptProfile(m_server, ownerUser());
        WorkspaceShell shell;
        shell.openTab(labelTab(QStringLiteral("A")));
        QCOMPARE(shell.count(), 1);
        QTRY_COMPARE(shell.count(), 2);
        QCOMPARE(shell.tabTitles(), (QStringList{QStringLiteral("A"), QStringLiteral("داشبورد")}));
        QCOMPARE(shell.selectedIndex(), 1);
    }

    void leavingBeforeTheProfileAnswerOpensNothing()
    {
        scriptProfile(m_server, ownerUser());
        auto& user = m_app->container().read(currentUserProvider);
        {
            WorkspaceShell shell;
        }
        QTRY_VERIFY(user.state().hasData());
        QCoreApplication::processEvents();   // nothing may touch the gone shell
    }

    void closingFollowsTheRule_data()
    {
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("closed");
        QTest::addColumn<QStringList>("remaining");
        QTest::addColumn<int>("selectedAfter");
        const QString a = QStringLiteral("A"), b = QStringLiteral("B"), c = QStringLiteral("C");
        QTest::newRow("C selected, close A") << 2 << 0 << QStringList{b, c} << 0;
        QTest::newRow("C selected, close C") << 2 << 2 << QStringList{a, b} << 1;
        QTest::newRow("C selected, close B") << 2 << 1 << QStringList{a, c} << 0;
        QTest::newRow("A selected, close C") << 0 << 2 << QStringList{a, b} << 1;
        QTest::newRow("A selected, close A") << 0 << 0 << QStringList{b, c} << 0;
        QTest::newRow("B selected, close A") << 1 << 0 << QStringList{b, c} << 0;
    }
    void closingFollowsTheRule()
    {
        QFETCH(int, selected);
        QFETCH(int, closed);
        QFETCH(QStringList, remaining);
        QFETCH(int, selectedAfter);
        auto shell = emptyShell();
        for (const QString& title : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")})
            shell->openTab(labelTab(title));
        shell->selectTab(selected);
        shell->closeTab(closed);
        QCOMPARE(shell->tabTitles(), remaining);
        QCOMPARE(shell->selectedIndex(), selectedAfter);
        // What the user sees follows: the strip and the page of the selected tab.
        QCOMPARE(shell->tabStrip()->titles(), remaining);
        QCOMPARE(shell->tabStrip()->selectedIndex(), selectedAfter);
        QVERIFY(shell->tabStrip()->tabAt(selectedAfter)->isSelected());
        QCOMPARE(pageTitle(shell->currentPage()), remaining[selectedAfter]);
    }

    void closingTheLastTabShowsTheEmptyText()
    {
        auto shell = emptyShell();
        QCOMPARE(shell->count(), 0);
        QCOMPARE(shell->selectedIndex(), 0);
        QVERIFY(shell->isShowingEmptyText());
        QVERIFY(!shell->currentPage());
        QCOMPARE(shell->tabStrip()->count(), 0);
        auto* text = shell->findChild<QLabel*>(QStringLiteral("workspaceEmptyText"));
        QVERIFY(text && text->isVisible());
        QCOMPARE(text->text(), QStringLiteral("هیچ صفحه‌ای باز نشده"));
        // Opening a tab afterwards selects it.
        shell->openTab(labelTab(QStringLiteral("A")));
        QCOMPARE(shell->selectedIndex(), 0);
        QVERIFY(!shell->isShowingEmptyText());
        QCOMPARE(pageTitle(shell->currentPage()), QStringLiteral("A"));
    }

    // Only the selected tab's page exists; a tab shown again gets a new page.
    void onlyTheSelectedPageLives()
    {
        auto shell = emptyShell();
        QHash<QString, int> built;
        shell->openTab(labelTab(QStringLiteral("A"), &built));
        QPointer<QWidget> firstA = shell->currentPage();
        shell->openTab(labelTab(QStringLiteral("B"), &built));
        flushDeletes();
        QVERIFY(!firstA);
        QCOMPARE(shell->findChildren<QLabel*>(QStringLiteral("page_A")).size(), 0);
        QCOMPARE(shell->findChildren<QLabel*>(QStringLiteral("page_B")).size(), 1);

        shell->selectTab(0);
        flushDeletes();
        QCOMPARE(built.value(QStringLiteral("A")), 2);
        QCOMPARE(shell->findChildren<QLabel*>(QStringLiteral("page_B")).size(), 0);
        QCOMPARE(pageTitle(shell->currentPage()), QStringLiteral("A"));

        // Re-selecting the shown tab keeps its page.
        QPointer<QWidget> secondA = shell->currentPage();
        shell->selectTab(0);
        flushDeletes();
        QVERIFY(secondA);
        QCOMPARE(shell->currentPage(), secondA.data());
        QCOMPARE(built.value(QStringLiteral("A")), 2);
    }

    void openingNeverDeduplicates()
    {
        auto shell = emptyShell();
        const WorkspaceTab customers(QStringLiteral("مشتریان"), [] { return Placeholders::forPanel(MenuId::Customers); });
        shell->openTab(customers);
        shell->openTab(customers);
        QCOMPARE(shell->tabTitles(), (QStringList{QStringLiteral("مشتریان"), QStringLiteral("مشتریان")}));
        QCOMPARE(shell->selectedIndex(), 1);
        QCOMPARE(pageName(shell->currentPage()), QStringLiteral("stand-in: مشتریان"));
    }

    // A tap on the close icon of a tab that is not selected closes it
    // without selecting it first; a tap elsewhere on a tab selects it.
    void stripTapsCloseOrSelect()
    {
        auto shell = emptyShell();
        QHash<QString, int> built;
        for (const QString& title : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")})
            shell->openTab(labelTab(title, &built));
        QCOMPARE(built.value(QStringLiteral("A")), 1);

        click(shell->tabStrip()->tabAt(0)->closeButton());
        QCOMPARE(shell->tabTitles(), (QStringList{QStringLiteral("B"), QStringLiteral("C")}));
        QCOMPARE(shell->selectedIndex(), 0);
        QCOMPARE(built.value(QStringLiteral("A")), 1);   // A's page was never built again

        click(shell->tabStrip()->tabAt(1));
        QCOMPARE(shell->selectedIndex(), 1);
        QCOMPARE(pageTitle(shell->currentPage()), QStringLiteral("C"));
        QCOMPARE(shell->count(), 2);
    }

    // The tab shortcuts of the shortcut table; a rebinding takes effect at once.
    void keyboardShortcuts()
    {
        auto shell = emptyShell();
        QVERIFY(QTest::qWaitForWindowActive(shell.get()));
        for (const QString& title : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")})
            shell->openTab(labelTab(title));
        QWidget* keys = shell->currentPage();
        keys->setFocus();
        // The next tab, round to the first.
        QTest::keyClick(keys, Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(shell->selectedIndex(), 0);
        QTest::keyClick(shell->currentPage(), Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(shell->selectedIndex(), 1);
        // Closing the current tab.
        QTest::keyClick(shell->currentPage(), Qt::Key_W, Qt::ControlModifier);
        QCOMPARE(shell->tabTitles(), (QStringList{QStringLiteral("A"), QStringLiteral("C")}));
        // The settings tab: opened once, then selected.
        QTest::keyClick(shell->currentPage(), Qt::Key_Comma, Qt::ControlModifier);
        QCOMPARE(shell->tabTitles().constLast(), QStringLiteral("تنظیمات"));
        QCOMPARE(shell->selectedIndex(), 2);
        shell->selectTab(0);
        QTest::keyClick(shell->currentPage(), Qt::Key_Comma, Qt::ControlModifier);
        QCOMPARE(shell->count(), 3);
        QCOMPARE(shell->selectedIndex(), 2);

        // Rebound: the old keys do nothing, the new ones close.
        QVERIFY(AppContainer::instance().read(shortcutsProvider).setShortcut(ShortcutId::closeTab,
                                                                             QStringLiteral("Ctrl+Shift+W")));
        QTest::keyClick(shell->currentPage(), Qt::Key_W, Qt::ControlModifier);
        QCOMPARE(shell->count(), 3);
        QTest::keyClick(shell->currentPage(), Qt::Key_W, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(shell->tabTitles(), (QStringList{QStringLiteral("A"), QStringLiteral("C")}));
    }

    void providerCallbackOpensTabsAndOutlivesTheShell()
    {
        auto& holder = m_app->container().read(openWorkspaceTabProvider);
        QVERIFY(!holder.hasCallback());
        QVERIFY(!holder.open(labelTab(QStringLiteral("X"))));   // nothing held: nothing happens

        auto shell = emptyShell();
        QVERIFY(holder.hasCallback());   // registered after the first frame
        QVERIFY(holder.open(labelTab(QStringLiteral("گزارشات"))));
        QCOMPARE(shell->tabTitles(), QStringList{QStringLiteral("گزارشات")});

        shell.reset();
        flushDeletes();
        QVERIFY(holder.hasCallback());   // nobody clears it
        QVERIFY(holder.open(labelTab(QStringLiteral("Y"))));   // and it touches no gone shell

        // A new shell takes the callback over after its own first frame.
        auto next = emptyShell();
        QVERIFY(holder.open(labelTab(QStringLiteral("Z"))));
        QCOMPARE(next->tabTitles(), QStringList{QStringLiteral("Z")});
    }
};

ZORVEL_TEST_MAIN(WorkspaceShellTest)
#include "tst_workspace_shell.moc"
