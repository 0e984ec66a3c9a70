/*
 * Hands DataList small sets of cheque records through setContent and reads back what it built: the
 * empty text, sort chips, card lines, built cells and action buttons. Each test makes its own
 * Shown, a right-to-left list already on screen, and fills it from columns() and kCheques, so a
 * card's index is its record's index. Labels and buttons are found through the dynamic properties
 * the list puts on them, which ties the helpers to those property names. Taps are followed through
 * the sortRequested signal or the action's own handler.
 */
#include "resources/data_list.h"
#include "tests/resources/engine_test_support.h"
#include "tests/support/test_main.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace EngineTest;

namespace {

// The amount is a QVariant so that a record can have none at all, which is not the same as an
// amount of zero.
struct Cheque {
    QString id;
    QString number;
    QVariant amount;
    QString status;
};

// The two records differ where the tests need it: a negative amount against none, Latin against
// Persian digits, pending against cleared. Changing a status changes which action buttons
// actionsPerRecord finds.
const QList<Cheque> kCheques = {
    {QStringLiteral("c1"), QStringLiteral("1234"), -2500000, QStringLiteral("pending")},
    {QStringLiteral("c2"), QStringLiteral("۵۶۷۸"), QVariant(), QStringLiteral("cleared")},
};

// Tests change these columns by index (0 number, 1 amount, 2 the blank text, 3 bank), so a new
// column belongs at the end. Column 2 returns two spaces, which cardLines expects to be shown as a
// dash.
QList<ColumnSpec<Cheque>> columns()
{
    return {
        {.title = QStringLiteral("شماره"), .value = [](const Cheque& c) { return QVariant(c.number); },
         .sortKey = QStringLiteral("number")},
        {.title = QStringLiteral("مبلغ"), .type = ColumnType::currency, .value = [](const Cheque& c) { return c.amount; },
         .sortKey = QStringLiteral("amount")},
        // Sortable by default, but without a server field: no chip.
        {.title = QStringLiteral("توضیح"), .value = [](const Cheque&) { return QVariant(QStringLiteral("  ")); }},
        // A server field the list may not sort by.
        {.title = QStringLiteral("بانک"), .value = [](const Cheque&) { return QVariant(QStringLiteral("ملت")); },
         .sortKey = QStringLiteral("bank"), .sortable = false},
    };
}

// Flattens a card into title, value, title, value. With no built columns, the value of column i
// sits at 2 * i + 1, so the amount (column 1) is at index 3. Labels without one of the two roles,
// such as built badges and cells, are left out.
QStringList lineTexts(QWidget* card)
{
    QStringList out;
    for (QLabel* label : card->findChildren<QLabel*>()) {
        if (label->property("role").toString() == QLatin1String("cardTitle")
            || label->property("role").toString() == QLatin1String("cardValue"))
            // As read: without the list's leading mark and a Persian text's isolate.
            out.append(label->text().remove(QChar(0x200F)).remove(QChar(0x2067)).remove(QChar(0x2069)));
    }
    return out;
}

QList<QPushButton*> actionButtons(QWidget* card)
{
    QList<QPushButton*> out;
    for (QPushButton* button : card->findChildren<QPushButton*>()) {
        // An unset dynamic property comes back as an invalid QVariant, which keeps other buttons
        // on the card out of the result.
        if (button->property("actionColor").isValid())
            out.append(button);
    }
    return out;
}

// The member initializer creates the list before the constructor body runs. The list has to be
// shown because isVisible() is false for every child of a hidden window, and several tests ask for
// it.
struct Shown {
    std::unique_ptr<DataList> list = std::make_unique<DataList>();
    Shown()
    {
        list->setLayoutDirection(Qt::RightToLeft);
        list->resize(700, 800);
        list->show();
    }
};

} // namespace

class DataListTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void emptyPageShowsOnlyTheEmptyText()
    {
        Shown s;
        // A sort key is passed along with the empty page to show that even a sorted list has no
        // sort bar when it has no records.
        s.list->setContent<Cheque>(columns(), {}, {}, QStringLiteral("number"), true);
        QVERIFY(s.list->emptyLabel()->isVisible());
        QCOMPARE(s.list->emptyLabel()->text(), QStringLiteral("داده‌ای یافت نشد"));
        QCOMPARE(s.list->cardCount(), 0);
        QVERIFY(!s.list->sortBar());
        QVERIFY(s.list->sortChips().isEmpty());

        // Records replace the empty text; an empty page brings it back.
        s.list->setContent(columns(), kCheques, {}, std::nullopt, true);
        QVERIFY(!s.list->emptyLabel()->isVisible());
        QCOMPARE(s.list->cardCount(), 2);
        s.list->setContent<Cheque>(columns(), {}, {}, std::nullopt, true);
        QVERIFY(s.list->emptyLabel()->isVisible());
        QCOMPARE(s.list->cardCount(), 0);
        QVERIFY(!s.list->sortBar());
    }

    void sortChips_data()
    {
        QTest::addColumn<QString>("sortKey"); // empty: none
        QTest::addColumn<bool>("ascending");
        QTest::addColumn<QStringList>("arrows"); // per chip: "", "up" or "down"
        QTest::newRow("no sort") << QString() << true << QStringList{QString(), QString()};
        QTest::newRow("first ascending") << QStringLiteral("number") << true << QStringList{QStringLiteral("up"), QString()};
        QTest::newRow("second descending") << QStringLiteral("amount") << false
                                           << QStringList{QString(), QStringLiteral("down")};
        // The bank column has a server key but is not sortable. Sorting by it is accepted, yet
        // neither chip is marked.
        QTest::newRow("key without a chip") << QStringLiteral("bank") << true << QStringList{QString(), QString()};
    }
    void sortChips()
    {
        QFETCH(QString, sortKey);
        QFETCH(bool, ascending);
        QFETCH(QStringList, arrows);
        Shown s;
        // The empty string in the data row becomes nullopt here, so the list is given no sort key
        // rather than an empty one.
        s.list->setContent(columns(), kCheques, {}, sortKey.isEmpty() ? std::nullopt : std::optional(sortKey),
                           ascending);
        QVERIFY(s.list->sortBar() && s.list->sortBar()->isVisible());
        QVERIFY(s.list->sortBar()->findChild<QLabel*>()->text() == QStringLiteral("مرتب‌سازی:"));
        const QList<QPushButton*> chips = s.list->sortChips();
        // Only the sortable columns with a server field, in column order.
        QCOMPARE(chips.size(), 2);
        QCOMPARE(chips.at(0)->text(), QStringLiteral("شماره"));
        QCOMPARE(chips.at(1)->text(), QStringLiteral("مبلغ"));
        // Arrow, selected state and icon must agree on every chip. For "second descending", chip 0
        // has no arrow, is not selected and has a null icon, while chip 1 has "down", is selected
        // and has an icon.
        for (int i = 0; i < chips.size(); ++i) {
            QCOMPARE(chips.at(i)->property("arrow").toString(), arrows.at(i));
            QCOMPARE(chips.at(i)->property("selected").toBool(), !arrows.at(i).isEmpty());
            QCOMPARE(chips.at(i)->icon().isNull(), arrows.at(i).isEmpty());
        }
    }

    // The chip that is already the sort key asks too, and the signal carries the key without a
    // direction. Nothing answers the signal here, so both taps meet the same chips.
    void chipTapAsksForItsKey()
    {
        Shown s;
        s.list->setContent(columns(), kCheques, {}, QStringLiteral("amount"), true);
        QSignalSpy spy(s.list.get(), &DataList::sortRequested);
        click(s.list->sortChips().at(1));
        click(s.list->sortChips().at(0));
        // The count comes first because the lines after it index into the spy.
        QCOMPARE(spy.size(), 2);
        QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("amount"));
        QCOMPARE(spy.at(1).at(0).toString(), QStringLiteral("number"));
    }

    void noSortableColumnNoBar()
    {
        Shown s;
        QList<ColumnSpec<Cheque>> plain = columns();
        // Column 0 loses its chip by not being sortable, column 1 by having no server key. Columns
        // 2 and 3 never had one, so the bar has nothing left to hold.
        plain[0].sortable = false;
        plain[1].sortKey.reset();
        s.list->setContent(plain, kCheques, {}, std::nullopt, true);
        QVERIFY(!s.list->sortBar());
        QCOMPARE(s.list->cardCount(), 2);
    }

    void cardLines()
    {
        Shown s;
        s.list->setContent(columns(), kCheques, {}, std::nullopt, true);
        // The amount -2500000 is expected with U+200E, the minus sign U+2212, Persian digits in
        // groups of three and the unit. The U+200E stays in the expected text because lineTexts
        // removes just U+200F, U+2067 and U+2069.
        QCOMPARE(lineTexts(s.list->card(0)),
                 (QStringList{QStringLiteral("شماره"), QStringLiteral("1234"), QStringLiteral("مبلغ"),
                              QStringLiteral("\u200E\u2212۲٬۵۰۰٬۰۰۰ تومان"), QStringLiteral("توضیح"), QStringLiteral("—"),
                              QStringLiteral("بانک"), QStringLiteral("ملت")}));
        // No amount: the dash.
        QCOMPARE(lineTexts(s.list->card(1)).at(3), QStringLiteral("—"));
        // Values read in the list's direction, even those that start with digits or a
        // left-to-right mark (a negative amount), so that they line up at the line's end.
        for (QLabel* label : s.list->card(0)->findChildren<QLabel*>()) {
            // isRightToLeft() goes by the first strong character, and digits are not strong, so a
            // bare "1234" would fail. The label's raw text is tested because lineTexts removes the
            // leading mark that decides the direction.
            if (label->property("role").toString() == QLatin1String("cardValue"))
                QVERIFY2(label->text().isRightToLeft(), qPrintable(label->text()));
        }
    }

    void badgeWinsOverCell()
    {
        Shown s;
        QList<ColumnSpec<Cheque>> cols = columns();
        int cellCalls = 0;
        // Column 2 gets both builders. The counter shows that the cell builder is not even called
        // when there is a badge, so no unused widget is made.
        cols[2].cellBuilder = [&cellCalls](QWidget* context, const Cheque& c) -> QWidget* {
            ++cellCalls;
            return new QLabel(QStringLiteral("cell ") + c.id, context);
        };
        cols[2].badgeBuilder = [](QWidget* context, const Cheque& c) -> QWidget* {
            auto* badge = new QLabel(QStringLiteral("badge ") + c.status, context);
            badge->setObjectName(QStringLiteral("badge"));
            return badge;
        };
        // Column 3 has a cell builder alone, so here the cell is used. The object names let
        // findChild tell the two built labels apart.
        cols[3].cellBuilder = [](QWidget* context, const Cheque& c) -> QWidget* {
            auto* cell = new QLabel(QStringLiteral("cell ") + c.id, context);
            cell->setObjectName(QStringLiteral("cell"));
            return cell;
        };
        s.list->setContent(cols, kCheques, {}, std::nullopt, true);
        QCOMPARE(cellCalls, 0);
        QWidget* card = s.list->card(1);
        QCOMPARE(card->findChild<QLabel*>(QStringLiteral("badge"))->text(), QStringLiteral("badge cleared"));
        QCOMPARE(card->findChild<QLabel*>(QStringLiteral("cell"))->text(), QStringLiteral("cell c2"));
        // A widget created under a parent that is already on screen stays hidden until something
        // shows it, so finding the badge is not enough.
        QVERIFY(card->findChild<QLabel*>(QStringLiteral("badge"))->isVisible());
        // Built columns show no title line of their own.
        QCOMPARE(lineTexts(card), (QStringList{QStringLiteral("شماره"), QStringLiteral("۵۶۷۸"),
                                              QStringLiteral("مبلغ"), QStringLiteral("—")}));
    }

    void actionsPerRecord()
    {
        Shown s;
        // Shared, so the handler's copy in the list and the test write to one list of taps,
        // whichever of them lives longer.
        auto tapped = std::make_shared<QStringList>();
        const QList<RowAction<Cheque>> actions = {
            {.label = QStringLiteral("وصول"),
             .tone = ActionTone::pay,
             .visibleWhen = [](const Cheque& c) { return c.status == QLatin1String("pending"); },
             .onTap = [tapped](const Cheque& c) -> QCoro::Task<void> {
                 tapped->append(QStringLiteral("وصول ") + c.id);
                 co_return;
             }},
            // The label does not colour: a "حذف" without a tone is neutral.
            {.label = QStringLiteral("حذف"),
             .visibleWhen = [](const Cheque& c) { return c.status == QLatin1String("pending"); }},
            // An action's own colour is its colour on a card too, as in the grid.
            {.label = QStringLiteral("برگشت"),
             .color = QColor(0x8E, 0x24, 0xAA),
             .visibleWhen = [](const Cheque& c) { return c.status == QLatin1String("pending"); }},
        };
        s.list->setContent(columns(), kCheques, actions, std::nullopt, true);

        QWidget* withActions = s.list->card(0);
        const QList<QPushButton*> buttons = actionButtons(withActions);
        QCOMPARE(buttons.size(), 3);
        QCOMPARE(buttons.at(0)->text(), QStringLiteral("وصول"));
        // The three colours come from three sources: the pay tone, the neutral default of an
        // action without a tone, and the action's own QColor. They are compared as lower-case hex
        // names, the form the style sheet's selector uses as well.
        QCOMPARE(buttons.at(0)->property("actionColor").toString(), QStringLiteral("#4caf50"));
        QCOMPARE(buttons.at(1)->property("actionColor").toString(), QStringLiteral("#607d8b"));
        QCOMPARE(buttons.at(2)->property("actionColor").toString(), QStringLiteral("#8e24aa"));
        // Drawn in that colour: the list's style sheet has its rule.
        QVERIFY(s.list->styleSheet().contains(QStringLiteral("QPushButton[actionColor=\"#8e24aa\"]")));
        QVERIFY(withActions->findChild<QFrame*>(QStringLiteral("actionsDivider")));

        click(buttons.at(0));
        // Keeps the event loop running until the text arrives, so the test does not rely on the
        // handler finishing inside the click.
        QTRY_COMPARE(*tapped, QStringList{QStringLiteral("وصول c1")});
        // An action without a handler does nothing.
        click(buttons.at(1));
        QCOMPARE(tapped->size(), 1);

        // No visible action: neither buttons nor divider.
        QWidget* without = s.list->card(1);
        // Record c2 is cleared, so visibleWhen is false for all three actions.
        QVERIFY(actionButtons(without).isEmpty());
        QVERIFY(!without->findChild<QFrame*>(QStringLiteral("actionsDivider")));
    }

    void tapThatRebuildsTheListIsSafe()
    {
        // A page answers a sort tap by handing the list new content at once.
        Shown s;
        DataList* list = s.list.get();
        // Sender and receiver share a thread, so the connection is direct: setContent replaces the
        // chips while the tapped chip is still emitting its click. A list that deleted its old
        // chips on the spot would return into a destroyed button.
        connect(list, &DataList::sortRequested, list,
                [list](const QString& key) { list->setContent(columns(), kCheques, {}, key, false); });
        list->setContent(columns(), kCheques, {}, std::nullopt, true);
        click(list->sortChips().at(0));
        // The chips are asked for again because a pointer taken before the tap may belong to the
        // replaced set. The handler passed ascending as false, hence "down".
        QCOMPARE(list->sortChips().at(0)->property("arrow").toString(), QStringLiteral("down"));
        // Carries out pending deleteLater() calls now, so a widget deleted by mistake would show
        // up in the card count below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(list->cardCount(), 2);
    }
};

// The class has Q_OBJECT and is defined in a .cpp, so its moc output must be included after it.
ZORVEL_TEST_MAIN(DataListTest)
#include "tst_data_list.moc"
