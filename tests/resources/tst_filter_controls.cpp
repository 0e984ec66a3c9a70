/*
 * Puts FilterBar and FilterChipRow through the same clicks, typing and date picks, and compares
 * what they store with what they report. A Harness builds one of the two over kFilters and records
 * each reported map, so a test can check both how often the handler ran and what it got. The
 * functions ending in _data fill a table that makes Qt Test run a test once per control;
 * pickerBounds has no table and uses the bar alone. Text tests steer the pause timer: a one-hour
 * pause holds a report back, a zero pause lets it out.
 */
#include "core/util/jalali_calendar.h"
#include "resources/filter_bar.h"
#include "resources/filter_chip_row.h"
#include "resources/filter_controls.h"
#include "resources/jalali_date_picker_dialog.h"
#include "resources/list_filters.h"
#include "tests/resources/engine_test_support.h"
#include "tests/support/test_input.h"
#include "tests/support/test_main.h"

#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

using namespace EngineTest;
using namespace std::chrono_literals;

namespace {

using Entries = QList<std::pair<QString, QString>>;

// Keeps the map's own order, so comparisons check order as well as content. Keys are expected in
// the order they were first set: status, then jalali_month.
Entries entriesOf(const QueryParameters& p)
{
    Entries out;
    for (const auto& [key, value] : p)
        out.append({key, QueryParameters::valueText(value)});
    return out;
}

// Shared by the first two toggles, which is what makes them exclude each other.
const QString kStatus = QStringLiteral("status");
const QString kMonth = QStringLiteral("jalali_month");

// Index of each filter in kFilters.
enum Index { Active, Pending, Month, Date, Name, Count, Unknown };

// Must stay in the order of Index, because the tests pass those values as positions. Month has an
// option with an empty value, and the last entry has a type for which no control is built.
const QList<FilterSpec> kFilters = {
    {.label = QStringLiteral("فعال"), .key = kStatus, .value = QStringLiteral("active")},
    {.label = QStringLiteral("در انتظار"), .key = kStatus, .value = QStringLiteral("pending")},
    {.label = QStringLiteral("ماه"),
     .key = kMonth,
     .type = FilterType::select,
     .options = {{kAllMonthsValue, kAllMonthsLabel},
                 {QStringLiteral("1"), QStringLiteral("فروردین")},
                 {QStringLiteral("12"), QStringLiteral("اسفند")},
                 {QString(), QStringLiteral("بدون ماه")}}},
    {.label = QStringLiteral("تاریخ سررسید"), .key = QStringLiteral("due_date"), .type = FilterType::date},
    {.label = QStringLiteral("نام مشتری"), .key = QStringLiteral("name"), .type = FilterType::text},
    {.label = QStringLiteral("تعداد"), .key = QStringLiteral("count"), .type = FilterType::number},
    {.label = QStringLiteral("نامعلوم"), .key = QStringLiteral("odd"), .type = static_cast<FilterType>(42)},
};

// One control (bar or chip row) over kFilters with its reports recorded.
struct Harness {
    // One element per call of the handler, oldest first; an empty element means an empty map was
    // reported.
    QList<Entries> reports;
    // Declared after reports, so it is destroyed first and the list still exists while the control
    // is torn down.
    std::unique_ptr<QWidget> widget;
    bool chipRow = false;

    explicit Harness(bool chips)
        : chipRow(chips)
    {
        // Captures this, so a Harness must stay at the address where it was built.
        auto onChanged = [this](const QueryParameters& values) { reports.append(entriesOf(values)); };
        if (chips)
            widget = std::make_unique<FilterChipRow>(kFilters, onChanged);
        else
            widget = std::make_unique<FilterBar>(kFilters, onChanged);
        widget->setLayoutDirection(Qt::RightToLeft);
        widget->resize(900, 140);
        // The tests check isVisible(), set focus and click straight after construction, so the
        // window has to be on screen before the constructor ends.
        widget->show();
        QVERIFY(QTest::qWaitForWindowExposed(widget.get()));
    }

    // The casts rely on chipRow still matching the type built in the constructor. Gives null for a
    // filter without a control, and must not be called once widget has been reset.
    QWidget* control(int index) const
    {
        if (chipRow)
            return static_cast<FilterChipRow*>(widget.get())->control(index);
        return static_cast<FilterBar*>(widget.get())->box(index);
    }
    // Null when the control is not a FilterBox, so toggles in the chip row are read through
    // toggleShownActive instead.
    FilterBox* box(int index) const { return qobject_cast<FilterBox*>(control(index)); }
    // Reads the stored map directly; while a pause runs it can be ahead of the last report.
    Entries values() const
    {
        return entriesOf(chipRow ? static_cast<FilterChipRow*>(widget.get())->values()
                                 : static_cast<FilterBar*>(widget.get())->values());
    }
    // Also affects a pause that is already running: tests type under 1h, then pass 0ms to release
    // the pending report.
    void setPause(std::chrono::milliseconds pause)
    {
        if (chipRow)
            static_cast<FilterChipRow*>(widget.get())->setPauseInterval(pause);
        else
            static_cast<FilterBar*>(widget.get())->setPauseInterval(pause);
    }
    // Looks below FilterControls first, so a timer owned by some other part of the widget is not
    // picked up.
    QTimer* pauseTimer() const { return widget->findChild<FilterControls*>()->findChild<QTimer*>(); }
    // Asks what the toggle displays, not what is stored, so the tests notice when the two
    // disagree.
    bool toggleShownActive(int index) const
    {
        if (auto* chip = qobject_cast<FilterToggleChip*>(control(index)))
            return chip->isSelected();
        return box(index)->isActive();
    }
    // This lookup and the two after it dereference the control, so index must name a filter that
    // has one; Unknown would not do.
    QLineEdit* field(int index) const { return control(index)->findChild<QLineEdit*>(); }
    QComboBox* combo(int index) const { return control(index)->findChild<QComboBox*>(); }
    QToolButton* clearButton(int index) const
    {
        return control(index)->findChild<QToolButton*>(QStringLiteral("filterClear"));
    }
};

// The column name must equal the name given to QFETCH in the tests.
void addKinds()
{
    QTest::addColumn<bool>("chipRow");
    QTest::newRow("filter bar") << false;
    QTest::newRow("chip row") << true;
}

} // namespace

// Each run builds its own Harness, so no filter state passes from one test or row to the next.
class FilterControlsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void startsEmptyAndShowsEachKnownType_data() { addKinds(); }
    void startsEmptyAndShowsEachKnownType()
    {
        QFETCH(bool, chipRow);
        Harness h(chipRow);
        QVERIFY(h.values().isEmpty());
        QVERIFY(h.reports.isEmpty());
        // Runs over positions 0 to 5 and stops before Unknown, which is checked separately for
        // having no control.
        for (int i = Active; i <= Count; ++i)
            QVERIFY2(h.control(i) && h.control(i)->isVisible(), qPrintable(kFilters.at(i).label));
        // A type without a control shows nothing.
        QVERIFY(!h.control(Unknown));
        QCOMPARE(h.field(Name)->width(), 120);
        QCOMPARE(h.field(Count)->width(), 100);
        if (chipRow) {
            QVERIFY(qobject_cast<FilterToggleChip*>(h.control(Active)));
            QCOMPARE(h.control(Active)->cursor().shape(), Qt::PointingHandCursor);
        }
    }

    void togglesOnOneKeyChooseOne_data() { addKinds(); }
    void togglesOnOneKeyChooseOne()
    {
        QFETCH(bool, chipRow);
        Harness h(chipRow);
        // A toggle reports within the click itself, so no wait is needed before comparing.
        click(h.control(Active));
        QCOMPARE(h.reports, (QList<Entries>{{{kStatus, QStringLiteral("active")}}}));
        QVERIFY(h.toggleShownActive(Active));
        QVERIFY(!h.toggleShownActive(Pending));

        // Replacing a value on the same key gives one report, not a removal followed by a new
        // value: the count goes from 1 to 2.
        click(h.control(Pending));
        QCOMPARE(h.reports.size(), 2);
        QCOMPARE(h.reports.last(), (Entries{{kStatus, QStringLiteral("pending")}}));
        QVERIFY(!h.toggleShownActive(Active));
        QVERIFY(h.toggleShownActive(Pending));

        // Clicking the chosen toggle again removes the key, and the now empty map is still
        // reported.
        click(h.control(Pending));
        QCOMPARE(h.reports.size(), 3);
        QCOMPARE(h.reports.last(), Entries{});
        QVERIFY(!h.toggleShownActive(Pending));
    }

    void selectStoresAndClears_data() { addKinds(); }
    void selectStoresAndClears()
    {
        QFETCH(bool, chipRow);
        Harness h(chipRow);
        // Sets another key first, so each later report also shows that the select leaves status
        // alone. Clearing the list makes the counts below start from zero.
        click(h.control(Active));
        h.reports.clear();
        QComboBox* combo = h.combo(Month);
        QCOMPARE(combo->placeholderText(), QStringLiteral("ماه"));
        // A screen reader hears the filter's name, before and after a choice.
        QCOMPARE(combo->accessibleName(), QStringLiteral("ماه"));
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(combo);
        QVERIFY(accessible);
        const auto labels = accessible->relations(QAccessible::Label);
        QVERIFY(!labels.isEmpty());
        QCOMPARE(labels.first().first->text(QAccessible::Name), QStringLiteral("ماه"));
        // Index -1 means nothing is chosen, which is when the combo box shows its placeholder.
        QCOMPARE(combo->currentIndex(), -1);
        QVERIFY(h.clearButton(Month)->isHidden());

        QVERIFY(chooseOption(combo, QStringLiteral("اسفند")));
        QCOMPARE(h.reports, (QList<Entries>{{{kStatus, QStringLiteral("active")}, {kMonth, QStringLiteral("12")}}}));
        QVERIFY(h.box(Month)->isActive());
        QVERIFY(!h.clearButton(Month)->isHidden());

        // "All months" is a choice like any other: shown, with its clear icon.
        QVERIFY(chooseOption(combo, kAllMonthsLabel));
        QCOMPARE(h.reports.last(), (Entries{{kStatus, QStringLiteral("active")}, {kMonth, kAllMonthsValue}}));
        QCOMPARE(combo->currentText(), kAllMonthsLabel);
        QVERIFY(!h.clearButton(Month)->isHidden());

        // Third report of this test, after Esfand and "All months". Clearing drops jalali_month
        // and keeps status.
        click(h.clearButton(Month));
        QCOMPARE(h.reports.size(), 3);
        QCOMPARE(h.reports.last(), (Entries{{kStatus, QStringLiteral("active")}}));
        QCOMPARE(combo->currentIndex(), -1);
        QVERIFY(h.clearButton(Month)->isHidden());
        QVERIFY(!h.box(Month)->isActive());

        // An option with an empty value removes the key.
        QVERIFY(chooseOption(combo, QStringLiteral("فروردین")));
        chooseOption(combo, QStringLiteral("بدون ماه"));
        // Choosing Farvardin and then the empty option adds one report each, taking the count from
        // 3 to 5. The combo box ends up as if cleared, not showing the chosen option's label.
        QCOMPARE(h.reports.size(), 5);
        QCOMPARE(combo->currentIndex(), -1);
        QCOMPARE(h.reports.last(), (Entries{{kStatus, QStringLiteral("active")}}));
        QVERIFY(h.clearButton(Month)->isHidden());
    }

    void textReportsOnceAfterThePause_data() { addKinds(); }
    void textReportsOnceAfterThePause()
    {
        QFETCH(bool, chipRow);
        Harness h(chipRow);
        // One hour cannot run out during the test, so any report seen before the pause is changed
        // has another cause.
        h.setPause(1h);
        QLineEdit* field = h.field(Name);
        field->setFocus();
        TestInput::typeText(field, QStringLiteral("علی "));
        // Gives an undelayed report the chance to arrive, so that the empty list below proves
        // something.
        QCoreApplication::processEvents();
        // Stored at once, as typed (not trimmed), but not reported yet.
        QCOMPARE(h.values(), (Entries{{QStringLiteral("name"), QStringLiteral("علی ")}}));
        QVERIFY(h.reports.isEmpty());
        QVERIFY(h.pauseTimer()->isActive());
        QVERIFY(h.box(Name)->isActive());

        // A toggle reports the whole map at once, typed text included.
        click(h.control(Active));
        // One report, not two: the pending text goes out together with the toggle. Name comes
        // first because it was stored first.
        QCOMPARE(h.reports.size(), 1);
        QCOMPARE(h.reports.last(),
                 (Entries{{QStringLiteral("name"), QStringLiteral("علی ")}, {kStatus, QStringLiteral("active")}}));

        // Typed after the trailing space kept from before, so the value becomes both words with
        // one space between. Changing name leaves it ahead of status in the map.
        TestInput::typeText(field, QStringLiteral("رضا"));
        QCOMPARE(h.reports.size(), 1);
        h.setPause(0ms); // ends the pause now
        QTRY_COMPARE(h.reports.size(), 2);
        QCOMPARE(h.reports.last(), (Entries{{QStringLiteral("name"), QStringLiteral("علی رضا")},
                                            {kStatus, QStringLiteral("active")}}));
        // With the pause at zero, a timer that repeated would add more reports in these 20 ms.
        QTest::qWait(20);
        QCOMPARE(h.reports.size(), 2);
    }

    void eachEditPostponesTheReport_data() { addKinds(); }
    void eachEditPostponesTheReport()
    {
        QFETCH(bool, chipRow);
        Harness h(chipRow);
        h.setPause(1h);
        QLineEdit* field = h.field(Count);
        field->setFocus();
        QTest::keyClick(field, Qt::Key_1);
        // Lets the remaining time drop measurably; without the gap both readings could be equal
        // and the strict comparison would fail.
        QTest::qWait(30);
        const int leftBefore = h.pauseTimer()->remainingTime();
        QTest::keyClick(field, Qt::Key_2);
        // The pause started again with the second edit.
        QVERIFY2(h.pauseTimer()->remainingTime() > leftBefore, "the pending report was not postponed");
        QVERIFY(h.reports.isEmpty());
        h.setPause(0ms);
        QTRY_COMPARE(h.reports.size(), 1);
        // Both digits arrive in one report as "12", with none for "1" alone.
        QCOMPARE(h.reports.last(), (Entries{{QStringLiteral("count"), QStringLiteral("12")}}));
    }

    void emptyingTextRemovesTheKey_data() { addKinds(); }
    void emptyingTextRemovesTheKey()
    {
        QFETCH(bool, chipRow);
        Harness h(chipRow);
        h.setPause(1ms);
        QLineEdit* field = h.field(Name);
        field->setFocus();
        TestInput::typeText(field, QStringLiteral("ab"));
        QTRY_COMPARE(h.reports.size(), 1);
        // Lengthened before deleting, so that the step from "ab" to "a" cannot report by itself
        // and the count ends at exactly 2.
        h.setPause(1h);
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClick(field, Qt::Key_Backspace);
        QVERIFY(h.values().isEmpty());
        QVERIFY(!h.box(Name)->isActive());
        h.setPause(0ms);
        QTRY_COMPARE(h.reports.size(), 2);
        QCOMPARE(h.reports.last(), Entries{});
    }

    void noReportAfterTheControlIsGone_data() { addKinds(); }
    void noReportAfterTheControlIsGone()
    {
        QFETCH(bool, chipRow);
        auto h = std::make_unique<Harness>(chipRow);
        // Points into the Harness, which stays alive; only its widget is destroyed below.
        QList<Entries>* reports = &h->reports;
        h->setPause(5ms);
        QLineEdit* field = h->field(Name);
        field->setFocus();
        TestInput::typeText(field, QStringLiteral("x"));
        QList<Entries> seen;
        // The handler outlives the control here; it must not be called.
        h->widget.reset();
        seen = *reports;
        // Ten times the 5 ms pause, so a timer that survived the control would have fired by now.
        QTest::qWait(50);
        QCOMPARE(*reports, seen);
        QVERIFY(reports->isEmpty());
    }

    void datePickedIsStoredInGregorian_data() { addKinds(); }
    void datePickedIsStoredInGregorian()
    {
        QFETCH(bool, chipRow);
        Harness h(chipRow);
        FilterBox* box = h.box(Date);
        auto* text = box->findChild<QLabel*>(QStringLiteral("filterDateText"));
        QCOMPARE(text->text(), QStringLiteral("تاریخ سررسید"));
        QVERIFY(h.clearButton(Date)->isHidden());

        // The click returns while the picker is still open, which lets the test find the dialog
        // and work in it.
        click(box);
        auto* picker = findDialog<JalaliDatePickerDialog>();
        QVERIFY(picker);
        // Opens on today, within 1400/01/01 .. 1410/12/01.
        QCOMPARE(picker->selected().date, gregorianToJalali(QDate::currentDate()));
        // 1 Farvardin 1403 is 20 March 2024, so the 7th is 26 March. The map holds the Gregorian
        // date and the label shows the Jalali one.
        QVERIFY(tapDay(picker, 1403, 1, 7));
        click(picker->confirmButton());
        QTRY_COMPARE(h.reports.size(), 1);
        QCOMPARE(h.reports.last(), (Entries{{QStringLiteral("due_date"), QStringLiteral("2024-03-26")}}));
        QCOMPARE(text->text(), QStringLiteral("1403/01/07"));
        QVERIFY(box->isActive());
        QVERIFY(!h.clearButton(Date)->isHidden());

        // Cancelling changes nothing.
        click(box);
        picker = findDialog<JalaliDatePickerDialog>();
        QVERIFY(picker);
        // A different day from the stored one, so a choice that leaked through Cancel would change
        // the values below.
        QVERIFY(tapDay(picker, 1404, 12, 29));
        click(picker->cancelButton());
        QTRY_VERIFY(!picker->isVisible());
        // Leaves time for a late report before the count is checked.
        QTest::qWait(20);
        QCOMPARE(h.reports.size(), 1);
        QCOMPARE(h.values(), (Entries{{QStringLiteral("due_date"), QStringLiteral("2024-03-26")}}));

        click(h.clearButton(Date));
        QCOMPARE(h.reports.size(), 2);
        QCOMPARE(h.reports.last(), Entries{});
        QCOMPARE(text->text(), QStringLiteral("تاریخ سررسید"));
        QVERIFY(!box->isActive());
    }

    // Taps both ends of the range in one dialog. Only the last tap is confirmed, so a single date
    // is reported.
    void pickerBounds()
    {
        Harness h(false);
        click(h.box(Date));
        auto* picker = findDialog<JalaliDatePickerDialog>();
        QVERIFY(picker);
        // The first month offered is Farvardin 1400, the last Esfand 1410.
        QVERIFY(tapDay(picker, 1400, 1, 1));
        QVERIFY(!picker->previousMonthButton()->isEnabled());
        QVERIFY(tapDay(picker, 1410, 12, 1));
        QVERIFY(!picker->nextMonthButton()->isEnabled());
        click(picker->confirmButton());
        QTRY_COMPARE(h.reports.size(), 1);
        // 1 Farvardin 1410 is 21 March 2031; 1 Esfand comes 336 days later (6 months of 31 days, 5
        // of 30), on 20 February 2032.
        QCOMPARE(h.reports.last(), (Entries{{QStringLiteral("due_date"), QStringLiteral("2032-02-20")}}));
    }
};

ZORVEL_TEST_MAIN(FilterControlsTest)
#include "tst_filter_controls.moc"
