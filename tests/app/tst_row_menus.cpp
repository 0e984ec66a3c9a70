// Every list of the workspace offers its rows' actions from the keyboard:
// each registered panel (a grid) and each page of a list (cards) opens the
// menu of a row's actions on the Menu key and on Shift+F10, every entry named
// by its label, and an entry chosen from the keyboard runs. Return keeps its
// own meaning on the grid (it opens the row).
#include "app/app_features.h"
#include "core/session/current_user.h"
#include "resources/data_grid_model.h"
#include "resources/data_grid_view.h"
#include "resources/data_list.h"
#include "resources/engine_texts.h"
#include "resources/resource_list_view_texts.h"
#include "shell/app/app_routes.h"
#include "shell/app/app_slots.h"
#include "shell/app/feature_registry.h"
#include "shell/workspace/app_bottom_nav.h"
#include "tests/shell/workspace/workspace_test_util.h"
#include "tests/support/standin_fixture.h"
#include "tools/standin/standin_resources.h"
#include "tools/standin/standin_server.h"
#include "tests/support/test_main.h"
#include "widgets/nav/route_table.h"
#include "widgets/feedback/snack_host.h"
#include "widgets/theme/theme.h"

#include <QAccessible>
#include <QAction>
#include <QDialog>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

using namespace WorkspaceTest;

namespace {

// The two keys that ask for a row's menu.
struct MenuKey {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};
const MenuKey kMenuKeys[] = {{"menu key", Qt::Key_Menu, Qt::NoModifier},
                             {"shift f10", Qt::Key_F10, Qt::ShiftModifier}};

// What a screen reader hears of each entry of `menu`.
QStringList spokenEntries(QMenu* menu)
{
    QStringList spoken;
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(menu);
    if (!face)
        return spoken;
    for (int child = 0; child < face->childCount(); ++child)
        spoken << face->child(child)->text(QAccessible::Name);
    return spoken;
}

QStringList labels(const QMenu* menu)
{
    QStringList result;
    for (const QAction* action : menu->actions())
        result << action->text();
    return result;
}

// Checks the menu `open` makes: shown, named, every entry with its label
// and spoken as it reads.
QString checkMenu(QMenu* menu, const QString& where)
{
    if (!menu || !menu->isVisible())
        return where + QStringLiteral(": no menu");
    if (menu->accessibleName() != EngineTexts::rowActionsTitle)
        return where + QStringLiteral(": menu unnamed");
    const QStringList shown = labels(menu);
    if (shown.isEmpty() || shown.contains(QString()))
        return where + QStringLiteral(": entries without labels: ") + shown.join(u", "_qs);
    if (spokenEntries(menu) != shown)
        return where + QStringLiteral(": spoken ") + spokenEntries(menu).join(u", "_qs) + QStringLiteral(" for ") +
               shown.join(u", "_qs);
    if (menu->activeAction() != menu->actions().constFirst())
        return where + QStringLiteral(": the keyboard does not start on the first entry");
    return {};
}

// Waits until `page` shows rows in a grid or cards; the list found, or none.
QWidget* waitForRows(QWidget* page, int timeout)
{
    QWidget* found = nullptr;
    const auto hasRows = [&] {
        for (DataGridView* grid : page->findChildren<DataGridView*>())
            if (grid->isVisible() && grid->model()->rowCount() > 0)
                return (found = grid) != nullptr;
        for (DataList* list : page->findChildren<DataList*>())
            if (list->isVisible() && list->cardCount() > 0)
                return (found = list) != nullptr;
        return false;
    };
    (void)QTest::qWaitFor(hasRows, timeout);
    return found;
}

// The first row of `list` that offers actions (a row may offer none, e.g. a
// closed appointment), or -1.
int firstRowWithActions(QWidget* list)
{
    if (auto* grid = qobject_cast<DataGridView*>(list)) {
        for (int row = 0; row < grid->model()->rowCount(); ++row)
            if (!static_cast<DataGridModel*>(grid->model())->visibleActions(row).isEmpty())
                return row;
        return -1;
    }
    auto* cards = qobject_cast<DataList*>(list);
    for (int index = 0; index < cards->cardCount(); ++index)
        if (cards->card(index)->findChild<QWidget*>(u"actions"_qs))
            return index;
    return -1;
}

// Presses `key` where the keyboard is on row `row` of the list (the grid
// itself, or a button of the card) and returns the menu it opened.
QMenu* pressOnRow(QWidget* list, int row, const MenuKey& key)
{
    QWidget* target = list;
    if (auto* grid = qobject_cast<DataGridView*>(list)) {
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(row, 0));
    } else {
        auto* cards = qobject_cast<DataList*>(list);
        const QList<QPushButton*> buttons = cards->card(row)->findChildren<QPushButton*>();
        target = buttons.isEmpty() ? cards->card(row) : buttons.constLast();
        target->setFocus();
    }
    QTest::keyClick(target, key.key, key.modifiers);
    const auto menuOf = [list]() -> QMenu* {
        if (auto* grid = qobject_cast<DataGridView*>(list))
            return grid->rowMenu();
        return qobject_cast<DataList*>(list)->rowMenu();
    };
    (void)QTest::qWaitFor([&] { return menuOf() && menuOf()->isVisible(); }, 2000);
    return menuOf();
}

} // namespace

class RowMenusTest : public QObject {
    Q_OBJECT

private:
    StandinFixture m_standin;

    // A fresh app over a stand-in that also holds a cheque and an expense
    // (it seeds none of its own), signed in as the owner.
    bool startWithEveryList()
    {
        m_standin.resetApp();
        m_standin.start();
        StandinResources& resources = m_standin.server().resources();
        resources.collection(u"/checkbank"_qs)
            .seed({QJsonObject{{u"number_check"_qs, u"۱۲۳۴۵۶"_qs},
                               {u"price"_qs, 1500000},
                               {u"due_date"_qs, QDateTime(QDate::currentDate().addDays(5), QTime(0, 0))
                                                   .toString(Qt::ISODateWithMs)},
                               {u"status"_qs, u"pending"_qs},
                               {u"type"_qs, u"incoming"_qs}}});
        resources.collection(u"/expense"_qs)
            .seed({QJsonObject{{u"name"_qs, u"اجاره"_qs},
                               {u"amount"_qs, 120000},
                               {u"cost_type"_qs, u"variable"_qs},
                               {u"related_model"_qs, u"cash"_qs},
                               {u"related_id"_qs, u"acc"_qs},
                               {u"date"_qs, QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)},
                               {u"author_id"_qs, u"u1"_qs},
                               {u"user_id"_qs, u"u1"_qs},
                               {u"status"_qs, u"active"_qs}}});
        return QTest::qWaitFor([this] { return !m_standin.container().read(currentPermissionsProvider).state().isStaff; });
    }

    // Opens the menu of the first row of `page` with each key; returns the
    // failure, or empty. `tested` is set when the page showed rows.
    QString checkPage(QWidget* page, const QString& where, bool& tested)
    {
        tested = false;
        QWidget* list = waitForRows(page, 8000);
        const int row = list ? firstRowWithActions(list) : -1;
        if (row < 0)
            return {};
        tested = true;
        for (const MenuKey& key : kMenuKeys) {
            QMenu* menu = pressOnRow(list, row, key);
            const QString failure = checkMenu(menu, where + u" / "_qs + QLatin1String(key.name));
            if (!failure.isEmpty())
                return failure;
            menu->close();
            flushDeletes();
        }
        return {};
    }

private Q_SLOTS:
    void initTestCase()
    {
        registerFeatures(FeatureRegistry::instance());
        installAppBottomNav();
        Theme::apply(*qApp);
    }

    // The panels of the side menu's groups: each grid's first row.
    void everyPanelOpensItsRowMenu()
    {
        QVERIFY(startWithEveryList());
        QStringList tested;
        for (const QLatin1String id : MenuId::all) {
            const auto factory = FeatureRegistry::instance().workspacePanel(QString(id));
            if (!factory)
                continue;
            QWidget window;
            window.setLayoutDirection(Qt::RightToLeft);
            window.resize(1024, 700);
            auto* layout = new QVBoxLayout(&window);
            QWidget* page = factory();
            layout->addWidget(page);
            window.show();
            bool shown = false;
            const QString failure = checkPage(page, QString(id), shown);
            QVERIFY2(failure.isEmpty(), qPrintable(failure));
            if (shown)
                tested << QString(id);
            window.close();
            flushDeletes();
        }
        // The lists the stand-in fills are among them.
        for (const QLatin1String id : {MenuId::Customers, MenuId::Products, MenuId::CashBoxes, MenuId::Banks,
                                       MenuId::Expenses, MenuId::Cheques})
            QVERIFY2(tested.contains(QString(id)), qPrintable(QString(id) + u" showed no rows: "_qs + tested.join(u", "_qs)));
    }

    // The pages of the route table that list cards: each card's first one.
    void everyListPageOpensItsRowMenu()
    {
        QVERIFY(startWithEveryList());
        const RouteTable table = buildAppRouteTable();
        for (const QLatin1String name : {RouteName::Customers, RouteName::Banks, RouteName::Cash, RouteName::Expense,
                                         RouteName::Cheques, RouteName::Brand, RouteName::Category}) {
            QWidget window;
            window.setLayoutDirection(Qt::RightToLeft);
            window.resize(1024, 700);
            auto* layout = new QVBoxLayout(&window);
            QWidget* page = table.build({QString(name), {}}).page;
            QVERIFY2(page, qPrintable(QString(name)));
            layout->addWidget(page);
            window.show();
            bool shown = false;
            const QString failure = checkPage(page, QString(name), shown);
            QVERIFY2(failure.isEmpty(), qPrintable(failure));
            QVERIFY2(shown, qPrintable(QString(name) + u" showed no rows"_qs));
            window.close();
            flushDeletes();
        }
    }

    // After a save from a list (the grid of a panel, the cards of a page) the
    // owner is told, and the keyboard is on the list, not on the button that
    // opened the form (a second Space there would open an empty one).
    void aSaveIsConfirmedAndTheListKeepsTheKeyboard_data()
    {
        QTest::addColumn<QString>("menuId");
        QTest::addColumn<QString>("route");
        QTest::newRow("customers panel") << QString(MenuId::Customers) << QString();
        QTest::newRow("expenses panel") << QString(MenuId::Expenses) << QString();
        QTest::newRow("customers page") << QString() << QString(RouteName::Customers);
    }
    void aSaveIsConfirmedAndTheListKeepsTheKeyboard()
    {
        QFETCH(QString, menuId);
        QFETCH(QString, route);
        QVERIFY(startWithEveryList());
        const RouteTable table = buildAppRouteTable();
        QWidget window;
        window.setLayoutDirection(Qt::RightToLeft);
        window.resize(1024, 700);
        SnackHost snacks(&window);
        auto* layout = new QVBoxLayout(&window);
        QWidget* page = route.isEmpty() ? FeatureRegistry::instance().workspacePanel(menuId)()
                                        : table.build({route, {}}).page;
        layout->addWidget(page);
        window.show();
        QApplication::setActiveWindow(&window);
        QWidget* list = waitForRows(page, 8000);
        QVERIFY(list);
        const int row = firstRowWithActions(list);
        QVERIFY(row >= 0);
        // "ویرایش" from the row's menu, then "ذخیره" as it stands.
        QMenu* menu = pressOnRow(list, row, kMenuKeys[0]);
        QVERIFY(menu);
        QAction* edit = nullptr;
        for (QAction* action : menu->actions())
            if (action->text() == EngineTexts::editPrefix.trimmed())
                edit = action;
        QVERIFY2(edit, qPrintable(labels(menu).join(u", "_qs)));
        edit->trigger();
        QDialog* dialog = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(([&] {
                                     for (QWidget* top : QApplication::topLevelWidgets())
                                         if (auto* shown = qobject_cast<QDialog*>(top); shown && shown->isVisible())
                                             dialog = shown;
                                     return dialog != nullptr;
                                 }()),
                                 5000);
        QPointer<QDialog> guard(dialog);
        QPushButton* save = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(([&] {
                                     for (QPushButton* button : dialog->findChildren<QPushButton*>())
                                         if (button->isVisible() && button->isEnabled() &&
                                             button->text().contains(EngineTexts::save))
                                             save = button;
                                     return save != nullptr;
                                 }()),
                                 5000);
        save->click();
        QTRY_VERIFY_WITH_TIMEOUT(!guard || !guard->isVisible(), 8000);
        QTRY_COMPARE(snacks.currentText(), ResourceListTexts::updated);
        QTRY_VERIFY_WITH_TIMEOUT(window.focusWidget() && list->isAncestorOf(window.focusWidget()), 3000);
        QWidget* focus = window.focusWidget();
        QVERIFY2(focus && (focus == list || list->isAncestorOf(focus)),
                 qPrintable(focus ? QString::fromLatin1(focus->metaObject()->className()) + u' ' + focus->objectName() +
                                        u" in "_qs + QString::fromLatin1(focus->parentWidget()->metaObject()->className()) +
                                        u' ' + focus->parentWidget()->objectName()
                                  : u"no focus"_qs));
        window.close();
        flushDeletes();
    }

    // An entry chosen from the keyboard runs the action of that row, on a card as on the grid.
    void anEntryChosenFromTheKeyboardRuns()
    {
        m_standin.resetApp();
        m_standin.start();
        QTRY_VERIFY(!m_standin.container().read(currentPermissionsProvider).state().isStaff);
        const RouteTable table = buildAppRouteTable();
        QWidget window;
        window.setLayoutDirection(Qt::RightToLeft);
        window.resize(1024, 700);
        auto* layout = new QVBoxLayout(&window);
        QWidget* page = table.build({QString(RouteName::Brand), {}}).page;
        layout->addWidget(page);
        window.show();
        auto* list = qobject_cast<DataList*>(waitForRows(page, 8000));
        QVERIFY(list);
        QMenu* menu = pressOnRow(list, 0, kMenuKeys[1]);
        QVERIFY(menu);
        QCOMPARE(menu->actions().constFirst()->text(), EngineTexts::editPrefix.trimmed());
        // The first entry, the row's own; the dialog it opens is the proof it ran.
        QTest::keyClick(menu, Qt::Key_Return);
        QDialog* opened = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(([&] {
                                     for (QWidget* top : QApplication::topLevelWidgets())
                                         if (auto* dialog = qobject_cast<QDialog*>(top); dialog && dialog->isVisible())
                                             opened = dialog;
                                     return opened != nullptr;
                                 }()),
                                 5000);
        opened->reject();
        window.close();
        flushDeletes();
    }
};

ZORVEL_TEST_MAIN(RowMenusTest)
#include "tst_row_menus.moc"
