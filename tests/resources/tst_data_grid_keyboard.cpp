// The grid's row actions without a mouse: the Menu key, Shift+F10 and a
// right click open a menu of the row's actions; the arrows move the row and
// Return opens it. The buttons keep one hit-sized size however many a row
// offers, the column holds them all, and screen readers hear their labels.
#include "resources/data_grid_actions_delegate.h"
#include "resources/data_grid_model.h"
#include "resources/data_grid_table.h"
#include "resources/data_grid_view.h"
#include "tests/support/test_main.h"

#include <QAccessible>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

namespace {

struct Item {
    QString id;
    QString name;
    bool locked = false;
};

// The label and the item are taken by value so that the coroutine keeps its own copies. The log is
// only pointed to and must outlive the task.
QCoro::Task<void> logTap(QStringList* log, QString label, Item item)
{
    // An entry reads label, colon, id, so one comparison proves both which action ran and on which
    // row.
    log->append(label + QLatin1Char(':') + item.id);
    co_return;
}

QIcon squareIcon()
{
    // Painted in memory, so no icon file is needed. A QPixmap requires a running application
    // object, so call this from a test and not from a static initialiser.
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::black);
    return QIcon(pixmap);
}

// Without visibleWhen the action is offered on every row. The tap handler copies the label but
// keeps the log as a pointer.
RowAction<Item> action(const QString& label, QStringList* log, std::function<bool(const Item&)> visibleWhen = {})
{
    return {.label = label,
            .icon = squareIcon(),
            .visibleWhen = std::move(visibleWhen),
            .onTap = [log, label](const Item& item) { return logTap(log, label, item); }};
}

// The order matters: tests pick labels by index, and index 2 is the one action a locked row lacks.
const QStringList kLabels = {QStringLiteral("ویرایش"), QStringLiteral("حذف"), QStringLiteral("تعدیل موجودی"),
                             QStringLiteral("تنوع‌ها"), QStringLiteral("تاریخچه")};

// Five actions; a locked row offers four (no stock adjustment).
struct Grid {
    explicit Grid(QSize size = QSize(900, 420))
    {
        QList<RowAction<Item>> actions;
        for (const QString& label : kLabels) {
            if (label == kLabels.at(2))
                actions.append(action(label, &log, [](const Item& item) { return !item.locked; }));
            else
                actions.append(action(label, &log));
        }
        const QList<ColumnSpec<Item>> columns = {
            {.title = QStringLiteral("نام"), .value = [](const Item& item) { return QVariant(item.name); }},
        };
        // Ids count from 1 and rows from 0, so row 1 is id "2". It is the only locked item.
        const QList<Item> items = {{u"1"_qs, u"چای"_qs, false}, {u"2"_qs, u"قند"_qs, true}, {u"3"_qs, u"نبات"_qs, false}};
        table.setLayoutDirection(Qt::RightToLeft);
        table.setContent(columns, items, actions);
        table.resize(size);
        table.show();
        // Focus, key presses and cell geometry need a window that is really on screen, so the
        // tests start only once it is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&table));
    }
    DataGridModel* model() const { return table.findChild<DataGridModel*>(); }
    DataGridView* view() const { return table.findChild<DataGridView*>(); }
    QRect actionsCell(int row) const
    {
        // The rectangle is in the coordinates of the actions view's viewport. Events sent there
        // and button positions compared with it must use the same origin.
        return view()->actionsView()->visualRect(model()->index(row, model()->actionsColumn()));
    }
    QMenu* waitForMenu() const
    {
        // The menu may appear only after the event loop has run, so this polls for about a second.
        // Afterwards it returns rowMenu() as it stands, which callers check for null.
        for (int i = 0; i < 100 && !(view()->rowMenu() && view()->rowMenu()->isVisible()); ++i)
            QTest::qWait(10);
        return view()->rowMenu();
    }
    static QStringList texts(const QMenu* menu)
    {
        QStringList result;
        for (const QAction* item : menu->actions())
            result.append(item->text());
        return result;
    }

    // Declared before the table on purpose: members are destroyed in reverse order, so the log
    // outlives the actions that point to it.
    QStringList log;
    DataGridTable table;
};

} // namespace

class DataGridKeyboardTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theMenuKeysOpenTheRowActions_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("menu key") << int(Qt::Key_Menu) << int(Qt::NoModifier);
        QTest::newRow("shift f10") << int(Qt::Key_F10) << int(Qt::ShiftModifier);
    }
    void theMenuKeysOpenTheRowActions()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        Grid grid;
        DataGridView* view = grid.view();
        view->setFocus();
        // Focus arrives through the event loop, hence the retrying check; a key press sent earlier
        // could miss the current row.
        QTRY_VERIFY(view->hasFocus());
        // The first row is current once the grid has the focus; Down moves to the second.
        QCOMPARE(view->currentIndex().row(), 0);
        QTest::keyClick(view, Qt::Key_Down);
        QCOMPARE(view->currentIndex().row(), 1);
        if (key == Qt::Key_Menu) {
            // What the platform sends for the Menu key.
            QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5), view->mapToGlobal(QPoint(5, 5)));
            // Sent to the viewport because a scroll area receives its context menu events through
            // it.
            QApplication::sendEvent(view->viewport(), &event);
        } else {
            QTest::keyClick(view, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        }
        QMenu* menu = grid.waitForMenu();
        // The test relies on the keyboard menu belonging to the current row, not to the point (5,
        // 5) that the Menu key event carries.
        QVERIFY(menu);
        // The locked second row offers four actions, in order.
        QCOMPARE(Grid::texts(menu), (QStringList{kLabels.at(0), kLabels.at(1), kLabels.at(3), kLabels.at(4)}));
        // One Down reaches the second entry, so the first is already active when the menu opens.
        // Return then runs the delete action on id "2".
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
        // Retries because the tap handler is a coroutine and its entry need not be there as soon
        // as the key press returns.
        QTRY_COMPARE(grid.log, QStringList{kLabels.at(1) + u":2"_qs});
    }

    void aRightClickOpensTheMenuOfThatRow()
    {
        Grid grid;
        QWidget* actions = grid.view()->actionsView()->viewport();
        // Row 2 is not the current row, so the menu has to come from the position of the click.
        const QPoint point = grid.actionsCell(2).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, point, actions->mapToGlobal(point));
        QApplication::sendEvent(actions, &event);
        QMenu* menu = grid.waitForMenu();
        QVERIFY(menu);
        // This row is not locked, so all five labels appear in their original order.
        QCOMPARE(Grid::texts(menu), kLabels);
        menu->actions().at(4)->trigger();
        QTRY_COMPARE(grid.log, QStringList{kLabels.at(4) + u":3"_qs});
    }

    void returnOpensTheRow()
    {
        Grid grid;
        // Return is reported through the same signal as a double click, so the spy has to be
        // connected before the keys are sent.
        QSignalSpy opened(&grid.table, &DataGridTable::rowDoubleClicked);
        grid.view()->setFocus();
        QTRY_VERIFY(grid.view()->hasFocus());
        // Two presses go from row 0 to row 2, the last one.
        QTest::keyClick(grid.view(), Qt::Key_Down);
        QTest::keyClick(grid.view(), Qt::Key_Down);
        QTest::keyClick(grid.view(), Qt::Key_Return);
        QCOMPARE(opened.size(), 1);
        // The signal carries the row index, 2, and not the item's id, which is "3".
        QCOMPARE(opened.at(0).at(0).toInt(), 2);
    }

    // Four or five buttons, every one the same hit-sized square, all inside the cell.
    void buttonsKeepOneSizeAndFitTheColumn_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("roomy") << QSize(1200, 420);
        // Even at 420 pixels five full-size buttons must fit, so the width has to come from other
        // columns and not from the buttons.
        QTest::newRow("narrow") << QSize(420, 420);
    }
    void buttonsKeepOneSizeAndFitTheColumn()
    {
        QFETCH(QSize, size);
        Grid grid(size);
        for (int row = 0; row < 3; ++row) {
            const QRect cell = grid.actionsCell(row);
            // The locked row gets the rectangles of four buttons; the hidden action leaves no gap.
            const int count = row == 1 ? 4 : 5;
            for (int position = 0; position < count; ++position) {
                // Uses the right-to-left direction set on the table, as the rectangles depend on
                // it.
                const QRect button = DataGridActionsDelegate::buttonRect(cell, position, count, Qt::RightToLeft);
                QVERIFY(button.width() >= 28);
                QCOMPARE(button.size(), QSize(DataGridActionsDelegate::kButtonSize, DataGridActionsDelegate::kButtonSize));
                // The message names row and position, since the loops would otherwise hide which
                // button stuck out.
                QVERIFY2(cell.contains(button), qPrintable(QStringLiteral("row %1 button %2").arg(row).arg(position)));
                // Not cut by the edge of the table.
                QVERIFY(grid.view()->actionsView()->viewport()->rect().contains(button));
            }
        }
    }

    // The actions cell says the labels of its buttons, to screen readers and as a tooltip.
    void theActionsCellSaysItsLabels()
    {
        Grid grid;
        // The locked row is chosen so that the text must list the four offered actions and leave
        // out the stock adjustment.
        const QModelIndex cell = grid.model()->index(1, grid.model()->actionsColumn());
        const QString expected = QStringList{kLabels.at(0), kLabels.at(1), kLabels.at(3), kLabels.at(4)}.join(u"، "_qs);
        QCOMPARE(cell.data(Qt::AccessibleTextRole).toString(), expected);
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid.view());
        QVERIFY(table && table->tableInterface());
        // The accessible table is asked with the model's row and column numbers, so the actions
        // column must keep its place there even though a view of its own shows it.
        QAccessibleInterface* accessibleCell = table->tableInterface()->cellAt(1, grid.model()->actionsColumn());
        QVERIFY(accessibleCell);
        QCOMPARE(accessibleCell->text(QAccessible::Name), expected);
    }
};

ZORVEL_TEST_MAIN(DataGridKeyboardTest)
#include "tst_data_grid_keyboard.moc"
