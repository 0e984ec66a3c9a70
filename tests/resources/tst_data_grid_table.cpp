/*
 * Drives a table widget through its public calls and synthetic mouse events, and checks what the
 * user would see. A typical test builds a fresh Grid, hands setContent() columns, rows and row
 * actions, then reads the outcome back through the model's roles, the geometry of the two views,
 * signal spies or the pixels of a grabbed image. Row actions made by loggingAction() write to a
 * list owned by the test, so a click can be traced from button to handler to record. The tests
 * share no grid, only the theme and right-to-left direction set once at the start, on which the
 * expected colours and positions rest. Two tests leave that pattern: one only writes pictures to
 * disk, the other compares SVG drawing with Qt's own renderer.
 */
#include "widgets/common/bidi_text.h"
#include "widgets/theme/theme.h"
#include "core/util/number_format.h"
#include "resources/data_grid_actions_delegate.h"
#include "resources/data_grid_delegate.h"
#include "resources/data_grid_header.h"
#include "resources/data_grid_model.h"
#include "resources/data_grid_table.h"
#include "resources/data_grid_view.h"
#include "resources/engine_icons.h"
#include "tests/support/test_main.h"

#include <QAccessible>
#include <QAction>
#include <QCoro/QCoroSignal>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSvgRenderer>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>

#include <limits>
#include <memory>
#include <optional>

namespace {

// Price and stock are QVariant rather than numbers so that a test can put text, spaces or nothing
// at all in them. Status comes last and has a default, so rows built from four values are "active"
// and only tests that add a status column need to think of it.
struct Item {
    QString id;
    QString name;
    QVariant price;
    QVariant stock;
    QString status = QStringLiteral("active");
};

// These titles are more than labels: kStock is also the key of a custom cell builder, since its
// column has no sort key, and kName is compared with the header's text.
const QString kName = QStringLiteral("نام کالا");
const QString kPrice = QStringLiteral("قیمت");
const QString kStock = QStringLiteral("موجودی");
const QString kStatus = QStringLiteral("وضعیت");

// Name and price are sortable; stock has no sort key and is keyed by its title.
QList<ColumnSpec<Item>> itemColumns()
{
    // The order is relied on by number throughout the tests: 0 is name, 1 is price, 2 is stock,
    // and a column appended by a test becomes 3. Price and stock return the QVariant untouched, so
    // an absent value reaches the grid as absent and not as zero.
    return {
        {.title = kName, .value = [](const Item& item) { return QVariant(item.name); },
         .sortKey = QStringLiteral("name")},
        {.title = kPrice, .type = ColumnType::currency, .value = [](const Item& item) { return item.price; },
         .sortKey = QStringLiteral("price")},
        {.title = kStock, .type = ColumnType::number, .value = [](const Item& item) { return item.stock; }},
    };
}

// Ids start at 1 while rows start at 0, and stock is three times the row number. Row 0 is id "1"
// with price 1000 and stock 0, row 1 is id "2" with price 2000 and stock 3. Tests depend on both
// facts: a log entry ending in ":2" means row 1, and row 0 is the one without stock.
QList<Item> someItems(int count, const QString& prefix = QStringLiteral("کالای "))
{
    QList<Item> items;
    for (int i = 0; i < count; ++i)
        items.append({QString::number(i + 1), prefix + QString::number(i + 1), 1000 * (i + 1), i * 3});
    return items;
}

// A filled disc: tinted, its centre shows the action's colour exactly.
QIcon discIcon()
{
    // The disc spans 2 to 22 in a 24 pixel square, so the middle is solid and well away from the
    // antialiased rim. That lets a test compare the centre pixel exactly, with no tolerance.
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::black);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRectF(2, 2, 20, 20));
    // Painting is ended before the pixmap is handed to the icon, so it is no longer a live paint
    // target when it is copied.
    painter.end();
    return QIcon(pixmap);
}

// Label and item are taken by value, so the coroutine owns its copies; the log is only a pointer
// and must outlive the call. A QCoro task starts running at once and this one never waits, so the
// entry, such as "حذف:2", is already in the log when the call returns and tests can compare it
// right after a click.
QCoro::Task<void> logTap(QStringList* log, QString label, Item item)
{
    log->append(label + QLatin1Char(':') + item.id);
    co_return;
}

// An empty colour leaves the choice to the tone, and an empty visibleWhen sets no condition on the
// row. The handler keeps the raw log pointer, which is why tests declare their QStringList before
// the Grid: locals are destroyed in reverse order, so the list outlasts the handlers.
RowAction<Item> loggingAction(const QString& label, QStringList* log, std::optional<QColor> color = {},
                              std::function<bool(const Item&)> visibleWhen = {}, ActionTone tone = ActionTone::neutral)
{
    return {.label = label,
            .icon = discIcon(),
            .color = color,
            .tone = tone,
            .visibleWhen = std::move(visibleWhen),
            .onTap = [log, label](const Item& item) { return logTap(log, label, item); }};
}

// A shown grid and the parts a user sees of it.
struct Grid {
    // The table gets a fixed size and is shown and exposed before a test uses it, because cell
    // rectangles, grabbed pixels and click positions mean little for a window that was never laid
    // out.
    Grid()
    {
        table.resize(900, 520);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
    }
    // Model and view are looked up among the table's child objects, so these helpers work only
    // while the table keeps both somewhere in its object tree.
    DataGridModel* model() const { return table.findChild<DataGridModel*>(); }
    DataGridView* view() const { return table.findChild<DataGridView*>(); }
    // The actions column is shown by a second table view over the same model. Clicks, grabs and
    // rectangles for buttons must therefore use this view's viewport, while data cells use the
    // main view's.
    QTableView* actions() const { return view()->actionsView(); }
    QHeaderView* header() const { return view()->horizontalHeader(); }

    // A cell's text as read, without the isolate that keeps a Persian text's direction.
    QString cell(int row, int column) const
    {
        return withoutDirectionMarks(model()->index(row, column).data().toString());
    }
    QList<int> shownActions(int row) const
    {
        // The numbers are positions in model()->actions(), which holds only the actions the model
        // kept, not positions in the list given to setContent(). If the first of four given
        // actions is dropped, the second one is number 0 here.
        return model()->index(row, model()->actionsColumn()).data(DataGridModel::VisibleActionsRole).value<QList<int>>();
    }
    // The centre of the button at `position` in the actions cell of `row`, as painted.
    QPoint buttonCentre(int row, int position) const
    {
        // `position` counts the buttons shown in this row, so it must be below
        // shownActions(row).size(). The rectangle comes from the delegate's own function, which
        // needs the number of buttons and the direction, so the tests repeat none of its
        // arithmetic.
        const QRect cell = actions()->visualRect(model()->index(row, model()->actionsColumn()));
        return DataGridActionsDelegate::buttonRect(cell, position, int(shownActions(row).size()),
                                                   actions()->layoutDirection())
            .center();
    }
    void clickButton(int row, int position) const
    {
        QTest::mouseClick(actions()->viewport(), Qt::LeftButton, {}, buttonCentre(row, position));
    }
    void clickTitle(int column) const
    {
        // Takes the logical column, so it still finds the title after columns have moved. The
        // middle of the title is used because near a section's edge a header can take the press
        // for a resize.
        const int x = header()->sectionViewportPosition(column) + header()->sectionSize(column) / 2;
        QTest::mouseClick(header()->viewport(), Qt::LeftButton, {}, QPoint(x, header()->height() / 2));
    }
    bool showsEmptyText() const
    {
        // Both halves are checked: the text must be visible and the view hidden. A missing label
        // gives false, not a crash.
        auto* text = table.findChild<QLabel*>(QStringLiteral("dataGridEmptyText"));
        return text && text->isVisible() && !view()->isVisible();
    }

    DataGridTable table;
};

// A double click as the user makes it: a click, then the second press and its release.
void doubleClick(QWidget* widget, const QPoint& point)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, point);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, point);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, point);
}

// Folder where screenshot() puts its pictures. It is created when absent, and pictures from an
// earlier run are overwritten.
const QString kShots = QStringLiteral("/tmp/shots");

} // namespace

// Qt Test runs the private slots as tests in the order they stand here, with initTestCase() once
// before them. A slot ending in _data is not a test: it fills the table for the slot of the same
// name, which then runs once per row and reads its values with QFETCH, so the column names and
// types in both must agree.
class DataGridTableTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Both settings belong to the application and must be in place before the first grid is made.
    // Without right-to-left, the tests that expect the first button on the right or the actions at
    // the left edge would fail.
    void initTestCase()
    {
        Theme::apply(*qApp);
        QApplication::setLayoutDirection(Qt::RightToLeft);
    }

    // `column` picks the field under test: 0 name, 1 price, 2 stock. Expected amounts are made
    // with the same formatters the application offers, so no digits or separators are spelled out
    // here. The rows fix the edge cases: zero is a real amount and not a dash, blank or absent
    // values give the dash, text that is no number stays as it is, and a text column keeps its
    // outer spaces.
    void plainCellsShowTheFormattedValue_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("currency zero is an amount") << 1 << QVariant(0) << formatToman(0);
        QTest::newRow("currency from text") << 1 << QVariant(QStringLiteral("1250000")) << formatToman(1250000);
        QTest::newRow("currency only spaces") << 1 << QVariant(QStringLiteral("   ")) << QStringLiteral("—");
        QTest::newRow("currency not a number") << 1 << QVariant(QStringLiteral("توافقی")) << QStringLiteral("توافقی");
        QTest::newRow("number grouped") << 2 << QVariant(1234567) << formatFaNumber(1234567);
        QTest::newRow("number absent") << 2 << QVariant() << QStringLiteral("—");
        QTest::newRow("text unchanged") << 0 << QVariant(QStringLiteral(" چای  ")) << QStringLiteral(" چای  ");
    }
    void plainCellsShowTheFormattedValue()
    {
        QFETCH(int, column);
        QFETCH(QVariant, value);
        QFETCH(QString, expected);
        // The record starts with ordinary values and only the field under test is replaced, so a
        // wrong result can come from that field alone.
        Item item{QStringLiteral("1"), QStringLiteral("چای"), 5, 5};
        if (column == 0)
            item.name = value.toString();
        else if (column == 1)
            item.price = value;
        else
            item.stock = value;
        Grid grid;
        grid.table.setContent(itemColumns(), QList<Item>{item}, QList<RowAction<Item>>{});
        QCOMPARE(grid.cell(0, column), expected);
    }

    // An invalid QColor stands for "no colour of its own". The last two rows separate the rules:
    // the same label with a neutral tone stays grey, so the wording decides nothing, and a colour
    // given by the action beats even the danger tone.
    void actionButtonsTakeTheirColour_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<ActionTone>("tone");
        QTest::addColumn<QColor>("own");
        QTest::addColumn<QColor>("expected");
        const QColor none;
        const QColor red(0xE5, 0x39, 0x35), blue(0x1E, 0x88, 0xE5), teal(0x00, 0x89, 0x7B), grey(0x61, 0x61, 0x61);
        QTest::newRow("danger") << QStringLiteral("حذف موقت کالا") << ActionTone::danger << none << red;
        QTest::newRow("edit") << QStringLiteral("ویرایش قیمت") << ActionTone::edit << none << blue;
        QTest::newRow("send") << QStringLiteral("ارسال پیامک") << ActionTone::send << none << teal;
        QTest::newRow("view") << QStringLiteral("مشاهده") << ActionTone::view << none << grey;
        QTest::newRow("a label alone does not colour") << QStringLiteral("حذف") << ActionTone::neutral << none << grey;
        QTest::newRow("own colour wins") << QStringLiteral("حذف") << ActionTone::danger << QColor(0x8E, 0x24, 0xAA)
                                         << QColor(0x8E, 0x24, 0xAA);
    }
    void actionButtonsTakeTheirColour()
    {
        QFETCH(QString, label);
        QFETCH(ActionTone, tone);
        QFETCH(QColor, own);
        QFETCH(QColor, expected);
        QStringList log;
        Grid grid;
        // An invalid colour is turned into an empty optional here. Passed on as it is, it would be
        // an optional that holds a value, which is not the same as having no colour.
        grid.table.setContent(itemColumns(), someItems(1),
                              {loggingAction(label, &log, own.isValid() ? std::optional(own) : std::nullopt, {}, tone)});
        // The colour is checked twice: first as the model settled it, then as painted. A failure
        // here points at the choice of colour, one further down at the painting.
        QCOMPARE(grid.model()->actions().size(), 1);
        QCOMPARE(grid.model()->actions().at(0).color, expected);

        // The icon is painted in that colour.
        const QImage shot = grid.actions()->viewport()->grab().toImage();
        // The grabbed image is in device pixels while the button's centre is in widget
        // coordinates, so the point is scaled first. On a screen with ratio 2, the centre (40, 20)
        // is read at pixel (80, 40).
        const QPoint centre = grid.buttonCentre(0, 0) * shot.devicePixelRatio();
        QCOMPARE(QColor(shot.pixel(centre)), expected);
    }

    void buttonsRunInOrderFromTheStartSide()
    {
        // Two actions side by side: the first is on the right in a right-to-left grid.
        QStringList log;
        const QColor red(0xE5, 0x39, 0x35), blue(0x1E, 0x88, 0xE5);
        Grid grid;
        grid.table.setContent(itemColumns(), someItems(2),
                              {loggingAction(QStringLiteral("حذف"), &log, {}, {}, ActionTone::danger),
                               loggingAction(QStringLiteral("ویرایش"), &log, {}, {}, ActionTone::edit)});
        const QPoint first = grid.buttonCentre(1, 0), second = grid.buttonCentre(1, 1);
        QVERIFY(first.x() > second.x());
        const QImage shot = grid.actions()->viewport()->grab().toImage();
        QCOMPARE(QColor(shot.pixel(first * shot.devicePixelRatio())), red);
        QCOMPARE(QColor(shot.pixel(second * shot.devicePixelRatio())), blue);

        // The second button is clicked before the first, so the log can match only if each
        // position runs its own action. Clicking in list order would not tell position from mere
        // sequence.
        QTest::mouseClick(grid.actions()->viewport(), Qt::LeftButton, {}, second);
        QTest::mouseClick(grid.actions()->viewport(), Qt::LeftButton, {}, first);
        QCOMPARE(log, (QStringList{QStringLiteral("ویرایش:2"), QStringLiteral("حذف:2")}));
    }

    void onlyActionsWithAHandlerThatHoldForTheRowShow_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("position");
        QTest::addColumn<QList<int>>("shown");
        QTest::addColumn<QString>("runs");
        // Actions: "بدون اجرا" (no handler), "ویرایش" (every row), "حذف" (only rows with stock),
        // "آرشیو" (never).
        QTest::newRow("row with stock, first button") << 1 << 0 << QList<int>{0, 1} << QStringLiteral("ویرایش:2");
        QTest::newRow("row with stock, second button") << 1 << 1 << QList<int>{0, 1} << QStringLiteral("حذف:2");
        QTest::newRow("row without stock has one button") << 0 << 0 << QList<int>{0} << QStringLiteral("ویرایش:1");
    }
    void onlyActionsWithAHandlerThatHoldForTheRowShow()
    {
        QFETCH(int, row);
        QFETCH(int, position);
        QFETCH(QList<int>, shown);
        QFETCH(QString, runs);
        QStringList log;
        Grid grid;
        // Built by hand, without onTap, because loggingAction() always adds a handler.
        RowAction<Item> withoutHandler{.label = QStringLiteral("بدون اجرا"), .icon = discIcon()};
        grid.table.setContent(
            itemColumns(), someItems(3),
            {withoutHandler, loggingAction(QStringLiteral("ویرایش"), &log),
             loggingAction(QStringLiteral("حذف"), &log, {}, [](const Item& item) { return item.stock.toInt() > 0; }),
             loggingAction(QStringLiteral("آرشیو"), &log, {}, [](const Item&) { return false; })});
        // Four actions go in and three are kept. The one without a handler is dropped from the
        // list as a whole, while "آرشیو", which holds for no row, stays in it and is left out row
        // by row. That is why "ویرایش" has index 0 and "حذف" index 1 in the expected lists.
        QCOMPARE(grid.model()->actions().size(), 3);
        QCOMPARE(grid.shownActions(row), shown);
        grid.clickButton(row, position);
        QCOMPARE(log, QStringList{runs});
    }

    void buttonsShowTheirLabelAndAHandCursor()
    {
        QStringList log;
        Grid grid;
        grid.table.setContent(itemColumns(), someItems(2),
                              {loggingAction(QStringLiteral("مشاهده"), &log), loggingAction(QStringLiteral("حذف"), &log)});
        QWidget* viewport = grid.actions()->viewport();
        const QPoint second = grid.buttonCentre(1, 1);
        // The events are built and sent straight to the viewport, so they are handled before the
        // next line and do not depend on where the real pointer is.
        QMouseEvent move(QEvent::MouseMove, second, viewport->mapToGlobal(second), Qt::NoButton, Qt::NoButton, {});
        QApplication::sendEvent(viewport, &move);
        QCOMPARE(viewport->cursor().shape(), Qt::PointingHandCursor);
        QHelpEvent help(QEvent::ToolTip, second, viewport->mapToGlobal(second));
        QApplication::sendEvent(viewport, &help);
        // Polled rather than compared once, because the tooltip's text may change a moment after
        // the event; further down the same goes for its disappearance.
        QTRY_COMPARE(QToolTip::text(), QStringLiteral("حذف"));

        // Beside the buttons: an ordinary cursor and no tooltip.
        const QRect cell = grid.actions()->visualRect(grid.model()->index(1, grid.model()->actionsColumn()));
        const QPoint beside(cell.left() + 3, cell.center().y());
        QMouseEvent away(QEvent::MouseMove, beside, viewport->mapToGlobal(beside), Qt::NoButton, Qt::NoButton, {});
        QApplication::sendEvent(viewport, &away);
        QCOMPARE(viewport->cursor().shape(), Qt::ArrowCursor);
        QHelpEvent noHelp(QEvent::ToolTip, beside, viewport->mapToGlobal(beside));
        QApplication::sendEvent(viewport, &noHelp);
        QTRY_VERIFY(QToolTip::text().isEmpty());
        // Hovering and asking for a tooltip must not run a handler.
        QVERIFY(log.isEmpty());
    }

    // The three widths cover the three outcomes. For a text 200 pixels wide they give 240, where
    // the font stays as it is, 184, where a smaller font is enough, and 80, where shrinking alone
    // does not do and the text is also cut.
    void longTextsShrinkThenElide_data()
    {
        QTest::addColumn<qreal>("widthShare"); // the cell's width as a share of the text's natural width
        QTest::addColumn<bool>("smaller");
        QTest::addColumn<bool>("elided");
        QTest::newRow("fits") << 1.2 << false << false;
        QTest::newRow("a little too long: smaller font") << 0.92 << true << false;
        QTest::newRow("far too long: smaller and cut") << 0.4 << true << true;
    }
    void longTextsShrinkThenElide()
    {
        QFETCH(qreal, widthShare);
        QFETCH(bool, smaller);
        QFETCH(bool, elided);
        const QFont base = QApplication::font();
        const QString text = QStringLiteral("روغن آفتابگردان ۱.۵ لیتری خانواده");
        // The width is derived from the text's own width in the current font, so the cases hold
        // whichever font the machine has.
        const int width = int(QFontMetrics(base).horizontalAdvance(text) * widthShare);
        bool cut = false;
        const QFont font = DataGridCellDelegate::fittingFont(base, text, width, &cut);
        QCOMPARE(font.pointSizeF() < base.pointSizeF(), smaller);
        QCOMPARE(cut, elided);
        // Only a text reported as whole has to fit. A cut one is still too wide in the returned
        // font, which is exactly what the flag tells the caller.
        if (!cut)
            QVERIFY(QFontMetrics(font).horizontalAdvance(text) <= width);
    }

    // Columns take widths by their values: where the room holds every value
    // whole, a long name gets the width it needs and the short figures give
    // way, instead of three equal columns that cut the name.
    void columnsTakeTheWidthOfTheirValues()
    {
        Grid grid;
        const QString longName = QStringLiteral("روغن آفتابگردان یک و نیم لیتری خانواده با درب پیچی");
        QList<Item> items = someItems(3);
        // The long name goes in the middle row, so a width taken from the first row alone would
        // not pass.
        items[1].name = longName;
        grid.table.setLayoutDirection(Qt::RightToLeft);
        grid.table.setContent(itemColumns(), items, QList<RowAction<Item>>{});
        const QFontMetrics metrics(grid.view()->font());
        // Measured on the text the model gives for the cell and not on the raw name, with the
        // delegate's padding counted once for each side.
        const int nameWidth = metrics.horizontalAdvance(grid.model()->cellText(1, 0)) + 2 * DataGridLook::cellPadding;
        QVERIFY(nameWidth < 320);
        // Room for the name and two minimum columns, and a little more.
        const int room = nameWidth + 2 * DataGridLook::dataColumnMinWidth + 40 + grid.view()->actionsWidth();
        // The wish is for a viewport of `room` pixels, but only the whole table can be resized, so
        // the difference between table and viewport is added. With a table of 900 and a viewport
        // of 880, the table becomes room + 20 wide. The checks below poll, as the new layout may
        // need a turn of the event loop.
        grid.table.resize(room + (grid.table.width() - grid.view()->viewport()->width()), 400);
        QTRY_VERIFY(grid.view()->viewport()->width() >= room);
        QTRY_VERIFY2(grid.header()->sectionSize(0) >= nameWidth,
                     qPrintable(QStringLiteral("%1 < %2").arg(grid.header()->sectionSize(0)).arg(nameWidth)));
        for (int column = 1; column < 3; ++column)
            QVERIFY(grid.header()->sectionSize(column) >= DataGridLook::dataColumnMinWidth);
        // No sideways scrolling: the columns fill the room and no more.
        QVERIFY(grid.header()->length() <= grid.view()->viewport()->width());
    }

    void aRowWithoutActionsHasAnEmptyCell()
    {
        QStringList log;
        Grid grid;
        grid.table.setContent(itemColumns(), someItems(2),
                              {loggingAction(QStringLiteral("حذف"), &log, {}, [](const Item&) { return false; })});
        QVERIFY(grid.shownActions(0).isEmpty());
        const QRect cell = grid.actions()->visualRect(grid.model()->index(0, grid.model()->actionsColumn()));
        // Nothing but the row's white background, and a click anywhere in it does nothing.
        const QImage shot = grid.actions()->viewport()->grab().toImage();
        // Samples the middle line every three pixels and keeps two pixels off the cell's edges, so
        // that borders do not count. The clicks that follow walk the same line in steps of six.
        for (int x = cell.left() + 2; x < cell.right() - 2; x += 3)
            QCOMPARE(QColor(shot.pixel(QPoint(x, cell.center().y()) * shot.devicePixelRatio())), QColor(Qt::white));
        for (int x = cell.left() + 2; x < cell.right() - 2; x += 6)
            QTest::mouseClick(grid.actions()->viewport(), Qt::LeftButton, {}, QPoint(x, cell.center().y()));
        QVERIFY(log.isEmpty());
    }

    void actionsWithoutAnyHandlerLeaveTheCellsEmpty()
    {
        Grid grid;
        // A pathBuilder does not count as a handler: with onTap absent the model keeps no action
        // at all, so no row has a button to show.
        grid.table.setContent(itemColumns(), someItems(2),
                              {RowAction<Item>{.label = QStringLiteral("ویرایش"), .icon = discIcon(),
                                               .pathBuilder = [](const Item&) { return QStringLiteral("/x"); }}});
        QVERIFY(grid.model()->actions().isEmpty());
        QVERIFY(grid.shownActions(0).isEmpty());
    }

    void aTapOutlivesThePageItCameFrom()
    {
        // The handler awaits (a dialog, a request) while a new page replaces
        // the rows; the record it was given stays intact.
        // A public signal: awaiting a private one (objectNameChanged) trips
        // the undefined-behaviour check inside the coroutine library.
        auto gate = std::make_unique<QAction>();
        QStringList seen;
        // The handler itself is an ordinary lambda that returns the task of an inner one. The
        // inner coroutine captures nothing and takes all it needs as parameters, because captures
        // live in the lambda object and would be gone with it after the first wait, while
        // parameters are kept with the coroutine.
        RowAction<Item> slow{.label = QStringLiteral("ویرایش"), .icon = discIcon(),
                             .onTap = [&seen, gateObject = gate.get()](const Item& item) -> QCoro::Task<void> {
                                 // The item is taken by reference on purpose: the coroutine holds
                                 // no copy, so the name it reads after waiting is intact only if
                                 // the grid keeps the tapped record alive until the task has
                                 // ended.
                                 return [](QStringList* seen, QAction* gate, const Item& item) -> QCoro::Task<void> {
                                     co_await qCoro(gate, &QAction::triggered);
                                     seen->append(item.name);
                                 }(&seen, gateObject, item);
                             }};
        Grid grid;
        {
            // The first page lives in this inner block only. Once it is gone and the grid has its
            // second page, neither the test nor the rows on show hold the tapped record any more.
            const QList<Item> page = someItems(3, QStringLiteral("صفحه اول "));
            grid.table.setContent(itemColumns(), page, {slow});
            grid.clickButton(2, 0);
        }
        grid.table.setContent(itemColumns(), someItems(3, QStringLiteral("صفحه دوم ")), {slow});
        QVERIFY(seen.isEmpty());
        // Resumes the waiting handler. It has to report "صفحه اول 3", the record of row 2 at the
        // time of the click, although that row now shows the second page.
        gate->trigger();
        QTRY_COMPARE(seen, QStringList{QStringLiteral("صفحه اول 3")});
    }

    void theSameListChangesNothingAnotherListReplacesTheRows()
    {
        QStringList log;
        Grid grid;
        QList<Item> page = someItems(5);
        grid.table.setContent(itemColumns(), page, {loggingAction(QStringLiteral("ویرایش"), &log)});
        // The spies start after the first fill, so they count only what the later calls cause.
        QSignalSpy removed(grid.model(), &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserted(grid.model(), &QAbstractItemModel::rowsInserted);
        QSignalSpy reset(grid.model(), &QAbstractItemModel::modelReset);

        grid.table.setContent(itemColumns(), page, {loggingAction(QStringLiteral("ویرایش"), &log)});
        // Copying a QList shares its storage, so this is the same list as far as the grid is
        // concerned. The copy further down is built element by element and gets storage of its
        // own; equal contents do not make it the same list.
        const QList<Item> shared = page; // the same list object, shared
        grid.table.setContent(itemColumns(), shared, {loggingAction(QStringLiteral("ویرایش"), &log)});
        QCOMPARE(removed.size(), 0);
        QCOMPARE(inserted.size(), 0);

        // A new list with the same records replaces every row.
        const QList<Item> copy(page.cbegin(), page.cend());
        grid.table.setContent(itemColumns(), copy, {loggingAction(QStringLiteral("ویرایش"), &log)});
        QCOMPARE(removed.size(), 1);
        QCOMPARE(inserted.size(), 1);
        // Argument 2 of rowsInserted is the last new row, so 4 means that rows 0 to 4 arrived in a
        // single insertion.
        QCOMPARE(inserted.at(0).at(2).toInt(), 4);

        // A changed copy is another list: its rows show.
        QList<Item> changed = copy;
        // Writing through the non-const list detaches it from `copy`, so the grid's current rows
        // are untouched until setContent() is called with the changed list.
        changed[0].name = QStringLiteral("قهوه");
        changed.removeLast();
        grid.table.setContent(itemColumns(), changed, {loggingAction(QStringLiteral("ویرایش"), &log)});
        QCOMPARE(grid.table.rowCount(), 4);
        QCOMPARE(grid.cell(0, 0), QStringLiteral("قهوه"));
        // Counted over the whole test: rows are swapped by removing and inserting. A model reset
        // would make the attached views start afresh.
        QCOMPARE(reset.size(), 0);
    }

    void actionsFollowEachCallOnTheSameRows()
    {
        // Permissions can arrive after the page: the same rows gain their buttons.
        QStringList log;
        Grid grid;
        const QList<Item> page = someItems(2);
        grid.table.setContent(itemColumns(), page, QList<RowAction<Item>>{});
        QVERIFY(grid.shownActions(1).isEmpty());
        QSignalSpy inserted(grid.model(), &QAbstractItemModel::rowsInserted);
        grid.table.setContent(itemColumns(), page, {loggingAction(QStringLiteral("حذف"), &log)});
        // An unchanged list must not end setContent() early: the rows stay, yet the new actions
        // still have to be taken over.
        QCOMPARE(inserted.size(), 0);
        QCOMPARE(grid.shownActions(1), QList<int>{0});
        grid.clickButton(1, 0);
        QCOMPARE(log, QStringList{QStringLiteral("حذف:2")});
    }

    void columnsAreTakenTheFirstTimeOnly()
    {
        Grid grid;
        grid.table.setContent(itemColumns(), someItems(1), QList<RowAction<Item>>{});
        QList<ColumnSpec<Item>> other = itemColumns();
        other.removeLast();
        other[0].title = QStringLiteral("عنوان دیگر");
        grid.table.setContent(other, someItems(2), QList<RowAction<Item>>{});
        QCOMPARE(grid.model()->dataColumnCount(), 3);
        QCOMPARE(grid.model()->headerData(0, Qt::Horizontal).toString(), kName);
        // The second call offers two columns and another title. Three columns and the old title
        // remain, but its rows are taken: row 1 did not exist before, and its stock of 3 appears
        // in a column the second call did not even list.
        QCOMPARE(grid.cell(1, 2), formatFaNumber(3));
    }

    // `asked` lists the fields requested, in order, and arrowOn is the column with the arrow, -1
    // for none. For the clicks 0, 0, 1 the first sorts by name ascending, the second turns it to
    // descending, and the third moves to price and begins ascending again. A title without sort
    // key asks for nothing and gets no arrow.
    void sortableTitlesAskForSorting_data()
    {
        QTest::addColumn<QList<int>>("clicks");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<int>("arrowOn");
        QTest::addColumn<bool>("ascending");
        QTest::newRow("price") << QList<int>{1} << QStringList{QStringLiteral("price")} << 1 << true;
        QTest::newRow("name twice flips") << QList<int>{0, 0} << QStringList{QStringLiteral("name"), QStringLiteral("name")}
                                          << 0 << false;
        QTest::newRow("another column starts ascending")
            << QList<int>{0, 0, 1} << QStringList{QStringLiteral("name"), QStringLiteral("name"), QStringLiteral("price")}
            << 1 << true;
        QTest::newRow("column without sort key") << QList<int>{2} << QStringList{} << -1 << true;
    }
    void sortableTitlesAskForSorting()
    {
        QFETCH(QList<int>, clicks);
        QFETCH(QStringList, asked);
        QFETCH(int, arrowOn);
        QFETCH(bool, ascending);
        Grid grid;
        const QList<Item> page = someItems(3);
        grid.table.setContent(itemColumns(), page, QList<RowAction<Item>>{});
        QSignalSpy sorts(&grid.table, &DataGridTable::sortRequested);
        QSignalSpy inserted(grid.model(), &QAbstractItemModel::rowsInserted);
        for (int column : clicks)
            grid.clickTitle(column);
        QStringList fields;
        // The field name is the first argument of sortRequested.
        for (const QList<QVariant>& call : sorts)
            fields.append(call.at(0).toString());
        QCOMPARE(fields, asked);
        auto* header = qobject_cast<DataGridHeader*>(grid.header());
        QCOMPARE(header->sortedSection(), arrowOn);
        QCOMPARE(header->ascending(), ascending);
        // The server sorts: the grid keeps its rows as they are.
        QCOMPARE(inserted.size(), 0);
        QCOMPARE(grid.cell(0, 0), page.at(0).name);
    }

    void aColumnWithoutSortKeyIsKeyedByItsTitle()
    {
        Grid grid;
        // The builder is registered under the title, because that is the field name of a column
        // without a sort key. Price, which has one, is known as "price".
        DataGridCustomCells custom{{kStock, [](const QVariant& value, QWidget* parent) -> QWidget* {
                                        auto* label = new QLabel(QStringLiteral("#") + value.toString(), parent);
                                        label->setObjectName(QStringLiteral("stockCell"));
                                        return label;
                                    }}};
        grid.table.setContent(itemColumns(), someItems(2), QList<RowAction<Item>>{}, custom);
        QCOMPARE(grid.model()->headerData(2, Qt::Horizontal, DataGridModel::FieldRole).toString(), kStock);
        QCOMPARE(grid.model()->headerData(2, Qt::Horizontal, DataGridModel::SortableRole).toBool(), false);
        QCOMPARE(grid.model()->headerData(1, Qt::Horizontal, DataGridModel::FieldRole).toString(),
                 QStringLiteral("price"));
        QWidget* cell = grid.view()->indexWidget(grid.model()->index(1, 2));
        QVERIFY(cell);
        // findChild() searches only below the cell, so this also shows that the widget set on the
        // index is a holder and the built label sits inside it.
        auto* label = cell->findChild<QLabel*>(QStringLiteral("stockCell"));
        QVERIFY(label);
        QCOMPARE(label->text(), QStringLiteral("#3"));
        QVERIFY(grid.cell(1, 2).isEmpty()); // the widget, not painted text
    }

    void widgetCellsFirstMatchWins_data()
    {
        QTest::addColumn<bool>("badge");
        QTest::addColumn<bool>("builder");
        QTest::addColumn<bool>("custom");
        QTest::addColumn<QString>("shown");
        QTest::newRow("badge over builder and custom") << true << true << true << QStringLiteral("badge");
        QTest::newRow("builder over custom") << false << true << true << QStringLiteral("builder");
        QTest::newRow("custom") << false << false << true << QStringLiteral("custom");
        QTest::newRow("plain text") << false << false << false << QString();
    }
    void widgetCellsFirstMatchWins()
    {
        QFETCH(bool, badge);
        QFETCH(bool, builder);
        QFETCH(bool, custom);
        QFETCH(QString, shown);
        // Each label carries the name of the builder that made it as its object name, so the test
        // can tell afterwards which one was chosen.
        const auto make = [](const QString& name) {
            return [name](QWidget* context, const Item&) -> QWidget* {
                auto* label = new QLabel(name, context);
                label->setObjectName(name);
                return label;
            };
        };
        QList<ColumnSpec<Item>> columns = itemColumns();
        ColumnSpec<Item> status{.title = kStatus, .value = [](const Item& item) { return QVariant(item.status); },
                                .sortKey = QStringLiteral("status")};
        if (badge)
            status.badgeBuilder = make(QStringLiteral("badge"));
        if (builder)
            status.cellBuilder = make(QStringLiteral("builder"));
        columns.append(status);
        DataGridCustomCells cells;
        if (custom) {
            // Here the key is the sort key, "status", since this column has one.
            cells.insert(QStringLiteral("status"), [](const QVariant&, QWidget* parent) -> QWidget* {
                auto* label = new QLabel(QStringLiteral("custom"), parent);
                label->setObjectName(QStringLiteral("custom"));
                return label;
            });
        }
        Grid grid;
        grid.table.setContent(columns, someItems(2), QList<RowAction<Item>>{}, cells);
        // Whatever draws the cell, a screen reader hears what it shows.
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid.view());
        QVERIFY(table && table->tableInterface());
        // Asked through the accessibility interface before the cases part, so it covers widget
        // cells and painted text alike. Column 3 is the status column added above.
        QAccessibleInterface* accessibleCell = table->tableInterface()->cellAt(0, 3);
        QVERIFY(accessibleCell);
        QCOMPARE(withoutDirectionMarks(accessibleCell->text(QAccessible::Name)), QStringLiteral("active"));
        QWidget* cell = grid.view()->indexWidget(grid.model()->index(0, 3));
        // With no builder there is no cell widget, and the text comes from the model instead.
        if (shown.isEmpty()) {
            QVERIFY(!cell);
            QCOMPARE(grid.cell(0, 3), QStringLiteral("active"));
            return;
        }
        QVERIFY(cell);
        const QList<QLabel*> labels = cell->findChildren<QLabel*>();
        // Exactly one label means that the builders lower in the order added nothing to the cell
        // beside the winner.
        QCOMPARE(labels.size(), 1);
        QCOMPARE(labels.at(0)->objectName(), shown);
        QVERIFY(cell->geometry().intersects(grid.view()->visualRect(grid.model()->index(0, 3))));
    }

    void widgetCellsAreMadeForTheRowsInView()
    {
        int made = 0;
        QList<ColumnSpec<Item>> columns = itemColumns();
        // Counts the builder's calls, which is how the test sees how many cell widgets were really
        // made.
        columns.append({.title = kStatus, .badgeBuilder = [&made](QWidget* context, const Item& item) -> QWidget* {
                            ++made;
                            return new QLabel(item.status, context);
                        }});
        Grid grid;
        grid.table.setContent(columns, someItems(2000), QList<RowAction<Item>>{});
        QVERIFY(made > 0);
        // The list has 2000 rows, so a count under 100 shows that the number of widgets follows
        // the visible rows and not the data. A change that builds widgets ahead for rows out of
        // view has to stay under this bound.
        QVERIFY(made < 100);
        QVERIFY(grid.view()->indexWidget(grid.model()->index(0, 3)));
        QVERIFY(!grid.view()->indexWidget(grid.model()->index(1999, 3)));
        grid.view()->scrollToBottom();
        // There is no wait after scrolling: the widgets for the newly visible rows must exist by
        // the time scrollToBottom() returns.
        QVERIFY(grid.view()->indexWidget(grid.model()->index(1999, 3)));
    }

    void doubleClickGivesTheRowIndex_data()
    {
        QTest::addColumn<bool>("onActions");
        QTest::newRow("data cell") << false;
        QTest::newRow("beside the buttons") << true;
    }
    void doubleClickGivesTheRowIndex()
    {
        QFETCH(bool, onActions);
        QStringList log;
        Grid grid;
        grid.table.setContent(itemColumns(), someItems(4), {loggingAction(QStringLiteral("ویرایش"), &log)});
        QSignalSpy doubled(&grid.table, &DataGridTable::rowDoubleClicked);
        if (onActions) {
            // Four pixels in from the cell's left edge lies beside the button, so the double click
            // belongs to the row although it lands in the actions view.
            const QRect cell = grid.actions()->visualRect(grid.model()->index(2, grid.model()->actionsColumn()));
            doubleClick(grid.actions()->viewport(), QPoint(cell.left() + 4, cell.center().y()));
        } else {
            doubleClick(grid.view()->viewport(), grid.view()->visualRect(grid.model()->index(2, 1)).center());
        }
        QCOMPARE(doubled.size(), 1);
        QCOMPARE(doubled.at(0).at(0).toInt(), 2);
        QVERIFY(log.isEmpty());
    }

    void doubleClickOnAButtonIsOneTap()
    {
        QStringList log;
        Grid grid;
        grid.table.setContent(itemColumns(), someItems(4), {loggingAction(QStringLiteral("حذف"), &log)});
        QSignalSpy doubled(&grid.table, &DataGridTable::rowDoubleClicked);
        doubleClick(grid.actions()->viewport(), grid.buttonCentre(1, 0));
        // The click runs the action and the second press must neither run it again nor count as a
        // double click on the row. Otherwise a hurried user would delete twice, or open the row as
        // well.
        QCOMPARE(doubled.size(), 0);
        QCOMPARE(log, QStringList{QStringLiteral("حذف:2")});
    }

    void emptyRowsShowTheEmptyText()
    {
        Grid grid;
        grid.table.setContent(itemColumns(), QList<Item>{}, QList<RowAction<Item>>{});
        QVERIFY(grid.showsEmptyText());
        QCOMPARE(grid.table.findChild<QLabel*>(QStringLiteral("dataGridEmptyText"))->text(),
                 QStringLiteral("داده\u200Cای یافت نشد"));

        // Goes from empty to filled and back on one grid, since the view hidden for the empty
        // state has to come back and be hidden again.
        grid.table.setContent(itemColumns(), someItems(3), QList<RowAction<Item>>{});
        QVERIFY(!grid.showsEmptyText());
        QVERIFY(grid.view()->isVisible());
        QCOMPARE(grid.table.rowCount(), 3);

        grid.table.setContent(itemColumns(), QList<Item>{}, QList<RowAction<Item>>{});
        QVERIFY(grid.showsEmptyText());
        QCOMPARE(grid.table.rowCount(), 0);
    }

    void actionsStayAtTheEndSideWhenTheGridScrollsSideways()
    {
        QStringList log;
        QList<ColumnSpec<Item>> columns = itemColumns();
        // More columns than even their titles need fit in the window.
        for (int i = 0; i < 12; ++i) {
            ColumnSpec<Item> extra;
            extra.title = kStatus + QString::number(i);
            extra.value = [](const Item& item) { return QVariant(item.status); };
            columns.append(extra);
        }
        Grid grid;
        grid.table.resize(640, 400);
        grid.table.setContent(columns, someItems(5), {loggingAction(QStringLiteral("ویرایش"), &log)});
        // Lets pending layout events run, so that the scroll bar's range is up to date before it
        // is read.
        QTest::qWait(0);
        QScrollBar* sideways = grid.view()->horizontalScrollBar();
        QVERIFY(sideways->maximum() > 0);
        const QRect viewport = grid.view()->viewport()->geometry();
        // The start, middle and end of the range. At each the actions view must sit at the same
        // edge and its button must still take a click, hence three log entries for three
        // positions.
        for (int value : {sideways->minimum(), sideways->maximum() / 2, sideways->maximum()}) {
            sideways->setValue(value);
            QCOMPARE(grid.actions()->geometry().left(), viewport.left()); // the left edge, right to left
            grid.clickButton(0, 0);
        }
        QCOMPARE(log.size(), 3);
    }

    // Data columns share the viewport: in a wide one each keeps at least the
    // usual minimum; in a narrow one they shrink toward their titles so that
    // every column shows; when even the titles do not fit, each keeps its
    // title and the grid scrolls sideways.
    void columnsFitTheViewport_data()
    {
        QTest::addColumn<QString>("fit");
        QTest::newRow("wide") << "wide";
        QTest::newRow("between the titles and the minimum") << "narrow";
        QTest::newRow("just the titles") << "titles";
        QTest::newRow("narrower than the titles") << "scrolls";
    }
    void columnsFitTheViewport()
    {
        QFETCH(QString, fit);
        QList<ColumnSpec<Item>> columns = itemColumns();
        for (int i = 0; i < 6; ++i)
            columns.append({.title = kStatus + QString::number(i), .value = [](const Item& item) { return QVariant(item.status); }});
        QStringList log;
        Grid grid;
        grid.table.resize(1400, 400);
        grid.table.setContent(columns, someItems(3), {loggingAction(QStringLiteral("ویرایش"), &log)});
        QTest::qWait(0);
        DataGridView* view = grid.view();
        // The actions column comes right after the data columns, so its index is also their
        // number: nine here, three usual ones and six added.
        const int dataColumns = grid.model()->actionsColumn();
        int titles = 0;
        int minimums = 0;
        for (int column = 0; column < dataColumns; ++column) {
            // Two sums over the data columns: the least room that shows the titles whole, and the
            // room that also grants each the usual minimum. If that minimum were 100, titles of 60
            // and 130 would add 190 to the first sum and 230 to the second.
            titles += view->header()->titleWidth(column);
            minimums += std::max(DataGridLook::dataColumnMinWidth, view->header()->titleWidth(column));
        }
        // The "narrow" case needs a width strictly between the two sums, so there must be a gap.
        QVERIFY(titles < minimums);

        // The room the data columns get: the viewport less the actions column.
        const auto room = [&] { return view->viewport()->width() - view->actionsWidth(); };
        int target = room();
        if (fit == QLatin1String("narrow"))
            target = (titles + minimums) / 2;
        else if (fit == QLatin1String("titles"))
            target = titles;
        else if (fit == QLatin1String("scrolls"))
            target = titles - 40;
        // The table is changed by the difference between the present room and the wanted one: with
        // 1200 now and 900 wanted, it gets 300 narrower. The comparison after the wait confirms
        // that the target was met exactly, as the checks below depend on it.
        grid.table.resize(grid.table.width() - (room() - target), 400);
        QTest::qWait(0);
        QCOMPARE(room(), target);

        int total = 0;
        int narrowest = std::numeric_limits<int>::max();
        for (int column = 0; column < dataColumns; ++column) {
            const int size = grid.header()->sectionSize(column);
            QVERIFY2(size >= view->header()->titleWidth(column), qPrintable(QStringLiteral("column %1 cuts its title").arg(column)));
            total += size;
            narrowest = std::min(narrowest, size);
        }
        if (fit == QLatin1String("scrolls")) {
            // Each column was just found at least as wide as its title, so a total equal to the
            // sum of the titles means that each has exactly its title's width.
            QCOMPARE(total, titles);
            QVERIFY(view->horizontalScrollBar()->maximum() > 0);
            return;
        }
        // Every column in view, the viewport filled.
        QCOMPARE(total, target);
        QCOMPARE(view->horizontalScrollBar()->maximum(), 0);
        // Only the wide case keeps the minimum everywhere. In the other two the room is below the
        // sum of the minimums, so at least one column has to be narrower.
        if (fit == QLatin1String("wide"))
            QVERIFY(narrowest >= DataGridLook::dataColumnMinWidth);
        else
            QVERIFY(narrowest < DataGridLook::dataColumnMinWidth);
    }

    void dataColumnsMoveButTheActionsStayLast()
    {
        QStringList log;
        Grid grid;
        grid.table.setContent(itemColumns(), someItems(3), {loggingAction(QStringLiteral("ویرایش"), &log)});
        QHeaderView* header = grid.header();
        const int actions = grid.model()->actionsColumn();
        // Drag the first title to the far end of the titles.
        const QPoint from(header->sectionViewportPosition(0) + header->sectionSize(0) / 2, header->height() / 2);
        // The drop point lies four pixels inside the actions column itself, so the drag really
        // tries to take its place.
        const QPoint to(header->sectionViewportPosition(actions) + 4, header->height() / 2);
        QTest::mousePress(header->viewport(), Qt::LeftButton, {}, from);
        // Moves in ten small steps, because a header starts dragging only once the pointer has
        // travelled some distance with the button down. Multiplying before dividing keeps rounding
        // small, and step 10 lands exactly on the target.
        for (int step = 1; step <= 10; ++step)
            QTest::mouseMove(header->viewport(), from + (to - from) * step / 10);
        QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, to);
        // Moving changes the visual index only. The logical index 0 still means the name column,
        // which is why the cell read below is addressed as before.
        QVERIFY(header->visualIndex(0) != 0);
        QCOMPARE(header->visualIndex(actions), header->count() - 1);
        // Moving a title is not a sort request and keeps the rows.
        QCOMPARE(grid.cell(0, 0), someItems(1).at(0).name);
    }

    void screenshot()
    {
        // Twenty believable rows, for looking at the grid.
        struct Product {
            // A second record type, local to this test, goes through the same setContent() as Item
            // does.
            QString id, name, code, category;
            qint64 price;
            int stock;
            bool active;
        };
        const QStringList names = {
            QStringLiteral("چای سبز ممتاز"), QStringLiteral("قهوه ترک ۲۵۰ گرمی"), QStringLiteral("برنج هاشمی گیلان"),
            QStringLiteral("روغن آفتابگردان ۱.۵ لیتری"), QStringLiteral("عسل طبیعی کوهستان"),
            QStringLiteral("زعفران سرگل یک مثقالی"), QStringLiteral("شکلات تلخ ۷۰ درصد"), QStringLiteral("پنیر لیقوان"),
            QStringLiteral("ماکارونی فرمی"), QStringLiteral("رب گوجه‌فرنگی ۸۰۰ گرمی")};
        const QStringList categories = {QStringLiteral("نوشیدنی"), QStringLiteral("خواربار"), QStringLiteral("لبنیات")};
        QList<Product> products;
        // The remainders vary the figures without chance, so each run draws the same rows. For i =
        // 2 the price is 85000 + 37500 * (14 % 13) = 122500 and the stock is 22; rows 0, 4, 8 and
        // so on are inactive.
        for (int i = 0; i < 20; ++i)
            products.append({QString::number(i), names.at(i % names.size()), QStringLiteral("PR-%1").arg(1040 + i),
                             categories.at(i % categories.size()), 85000 + 37500LL * (i * 7 % 13), (i * 11) % 40,
                             i % 4 != 0});
        // Wraps a path in an SVG with a black outline on a transparent ground. The path is placed
        // between single quotes, so it must not contain one itself.
        const auto icon = [](const QByteArray& path) {
            QSvgRenderer renderer(QByteArray("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 24 24'><path d='")
                                  + path + "' fill='none' stroke='black' stroke-width='1.8' stroke-linecap='round' "
                                           "stroke-linejoin='round'/></svg>");
            QPixmap pixmap(48, 48);
            pixmap.fill(Qt::transparent);
            QPainter painter(&pixmap);
            renderer.render(&painter);
            painter.end();
            return QIcon(pixmap);
        };
        // Does nothing, but it has to be there: an action without a handler would be dropped and
        // its button would be missing from the picture.
        const auto noop = [](const Product&) -> QCoro::Task<void> { co_return; };
        QList<RowAction<Product>> actions = {
            {.label = QStringLiteral("مشاهده"), .icon = icon("M2 12s3.5-7 10-7 10 7 10 7-3.5 7-10 7S2 12 2 12zM12 9a3 3 0 1 0 0 6 3 3 0 0 0 0-6z"),
             .onTap = noop},
            {.label = QStringLiteral("ویرایش"), .icon = icon("M4 20h4L19 9l-4-4L4 16v4zM13.5 6.5l4 4"), .onTap = noop},
            {.label = QStringLiteral("حذف"), .icon = icon("M4 7h16M9 7V4h6v3M6 7l1 13h10l1-13"), .onTap = noop,
             },
        };
        QList<ColumnSpec<Product>> columns = {
            {.title = QStringLiteral("کد"), .value = [](const Product& p) { return QVariant(p.code); },
             .sortKey = QStringLiteral("code")},
            {.title = QStringLiteral("نام کالا"), .value = [](const Product& p) { return QVariant(p.name); },
             .sortKey = QStringLiteral("name")},
            {.title = QStringLiteral("دسته‌بندی"), .value = [](const Product& p) { return QVariant(p.category); }},
            {.title = QStringLiteral("قیمت فروش"), .type = ColumnType::currency,
             .value = [](const Product& p) { return QVariant(p.price); }, .sortKey = QStringLiteral("price")},
            {.title = QStringLiteral("موجودی"), .type = ColumnType::number,
             .value = [](const Product& p) { return QVariant(p.stock); }, .sortKey = QStringLiteral("stock")},
            {.title = QStringLiteral("وضعیت"),
             .badgeBuilder = [](QWidget* context, const Product& p) -> QWidget* {
                 auto* badge = new QLabel(p.active ? QStringLiteral("فعال") : QStringLiteral("غیرفعال"), context);
                 badge->setStyleSheet(p.active ? QStringLiteral("background:#E3F4EC;color:#1B7F55;border-radius:10px;padding:2px 12px;")
                                               : QStringLiteral("background:#FDECEA;color:#C62828;border-radius:10px;padding:2px 12px;"));
                 return badge;
             }},
        };
        QWidget window;
        window.setStyleSheet(QStringLiteral("background: #F5FBF7;"));
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(24, 24, 24, 24);
        // Has no parent at first; adding it to the layout makes it a child of the window, which
        // then destroys it.
        auto* table = new DataGridTable;
        layout->addWidget(table);
        window.resize(1280, 720);
        table->setContent(columns, products, actions);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* view = table->findChild<DataGridView*>();
        // Column 3 is the sale price. Clicking its title and then moving the pointer over row 2
        // brings the sorted header and the hovered row into the picture.
        const int x = view->horizontalHeader()->sectionViewportPosition(3) + 20;
        QTest::mouseClick(view->horizontalHeader()->viewport(), Qt::LeftButton, {}, QPoint(x, 20));
        const QPoint hovered = view->visualRect(view->model()->index(2, 1)).center();
        QMouseEvent move(QEvent::MouseMove, hovered, view->viewport()->mapToGlobal(hovered), Qt::NoButton,
                         Qt::NoButton, {});
        QApplication::sendEvent(view->viewport(), &move);
        QTest::qWait(50);
        QDir().mkpath(kShots);
        QVERIFY(window.grab().save(kShots + QStringLiteral("/data_grid.png")));

        auto* empty = new DataGridTable;
        empty->setContent(columns, QList<Product>{}, actions);
        // replaceWidget() returns the layout item of the replaced widget, not the widget. Deleting
        // the item leaves the first table alive as a child of the window.
        delete layout->replaceWidget(table, empty); // the old item is ours to delete
        // The first table is out of the layout but still a visible child, so without hiding it
        // would be drawn in the second picture too.
        table->hide();
        QTest::qWait(20);
        QVERIFY(window.grab().save(kShots + QStringLiteral("/data_grid_empty.png")));
    }

    // The icons are drawn through Qt's SVG image plug-in (so the SVG library
    // loads on demand) and look as the SVG library draws them itself.
    void svgIconsDrawAsTheSvgLibraryDoes()
    {
        // Combines strokes in one colour with a half-transparent disc in another, so that a wrong
        // channel order or wrong handling of alpha would show as a difference.
        const QByteArray svg = "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 24 24'><path d='M4 12h16M12 4v16"
                               "M6 6l12 12' fill='none' stroke='#3355aa' stroke-width='1.8' stroke-linecap='round'/>"
                               "<circle cx='12' cy='12' r='5' fill='#cc2200' fill-opacity='0.5'/></svg>";
        for (int side : {16, 24, 48}) {
            const QImage drawn = svgImage(svg, side);
            QCOMPARE(drawn.size(), QSize(side, side));
            QImage expected(side, side, QImage::Format_ARGB32_Premultiplied);
            expected.fill(Qt::transparent);
            QPainter painter(&expected);
            painter.setRenderHint(QPainter::Antialiasing);
            QSvgRenderer(svg).render(&painter);
            painter.end();
            int worst = 0;
            for (int y = 0; y < side; ++y) {
                for (int x = 0; x < side; ++x) {
                    const QRgb a = drawn.pixel(x, y), b = expected.pixel(x, y);
                    // Keeps the largest difference found in any channel of any pixel, so one bad
                    // pixel is enough and cannot vanish in an average.
                    worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                      std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
                }
            }
            // Two steps out of 255 are allowed for rounding: a red of 204 against 202 passes, 204
            // against 201 does not.
            QVERIFY2(worst <= 2, qPrintable(QStringLiteral("%1 px: a channel %2 apart").arg(side).arg(worst)));
        }
        // Bytes that are no SVG and a resource that does not exist both give a null result, which
        // callers can test for. The last check makes sure that a known icon name does give a
        // picture.
        QVERIFY(svgImage("not an svg", 24).isNull());
        QVERIFY(tintedSvgIcon(QStringLiteral(":/no/such.svg"), Qt::black).isNull());
        QVERIFY(!engineIcon(QStringLiteral("close"), Qt::black).pixmap(24, 24).isNull());
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the code moc generates for it has to be
// included below, after the full definition; without it the test would not link.
ZORVEL_TEST_MAIN(DataGridTableTest)
#include "tst_data_grid_table.moc"
