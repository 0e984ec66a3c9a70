/*
 * Shows the two filter controls and a DataList with sample data, and saves pictures of them as PNG
 * files under /tmp/shots. No picture is compared with a stored one; the checks cover showing the
 * window, choosing options and writing the files. Qt Test runs initTestCase first, so theme and
 * right-to-left layout are in place before any widget is built. Each test then builds a page,
 * saves it, changes it and saves it again.
 */
#include "widgets/theme/theme.h"
#include "resources/data_list.h"
#include "resources/engine_icons.h"
#include "resources/filter_bar.h"
#include "resources/filter_chip_row.h"
#include "resources/filter_controls.h"
#include "resources/list_filters.h"
#include "tests/resources/engine_test_support.h"
#include "tests/support/test_main.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

using namespace EngineTest;

namespace {

const QString kShots = QStringLiteral("/tmp/shots");

// Creates the folder if needed, then waits 250 ms with events running so pending layout and
// painting can finish before the grab. The image format follows from the suffix in name, and an
// existing file of that name is replaced. Returns false when the picture cannot be written.
bool save(QWidget* widget, const QString& name)
{
    QDir().mkpath(kShots);
    QTest::qWait(250);
    return widget->grab().save(kShots + QLatin1Char('/') + name);
}

struct Customer {
    QString id;
    QString name;
    QString phone;
    qint64 balance;
    QString status;
};

// Covers toggles, select, date, text and number. The first two toggles share the key balance, with
// the comparison sign inside the value. The test below clicks toggles by position (0 and 2), so
// reordering changes which ones are shown active.
QList<FilterSpec> filters()
{
    return {
        {.label = QStringLiteral("بدهکار"), .key = QStringLiteral("balance"), .value = QStringLiteral(">0")},
        {.label = QStringLiteral("بستانکار"), .key = QStringLiteral("balance"), .value = QStringLiteral("<0")},
        {.label = QStringLiteral("فعال"), .key = QStringLiteral("status"), .value = QStringLiteral("active")},
        {.label = QStringLiteral("ماه"), .key = kJalaliMonthFilterKey, .type = FilterType::select,
         .options = {{kAllMonthsValue, kAllMonthsLabel}, {QStringLiteral("1"), QStringLiteral("فروردین")},
                     {QStringLiteral("2"), QStringLiteral("اردیبهشت")}}},
        {.label = QStringLiteral("تاریخ ثبت"), .key = QStringLiteral("date"), .type = FilterType::date},
        {.label = QStringLiteral("نام"), .key = QStringLiteral("name"), .type = FilterType::text},
        {.label = QStringLiteral("کد"), .key = QStringLiteral("code"), .type = FilterType::number},
    };
}

// Any status other than "active" gets the inactive text and the error colour. The label is a child
// of context, which therefore owns it.
QWidget* statusBadge(QWidget* context, const Customer& c)
{
    const bool active = c.status == QLatin1String("active");
    auto* badge = new QLabel(active ? QStringLiteral("فعال") : QStringLiteral("غیرفعال"), context);
    const QColor colour = active ? Theme::colors().success : Theme::colors().error;
    // The background is the text colour at alpha 30 of 255, about 12 percent. HexArgb is needed to
    // keep that alpha; a plain name() would drop it and give a solid background.
    badge->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 10px; padding: 2px 10px;")
                             .arg(QColor(colour.red(), colour.green(), colour.blue(), 30).name(QColor::HexArgb),
                                  colour.name()));
    return badge;
}

} // namespace

class FiltersScreenshotTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        Theme::apply(*qApp);
        QApplication::setLayoutDirection(Qt::RightToLeft);
    }

    void filterBarAndChipRow()
    {
        // Lives on the stack and is the parent of everything below, so the widgets go away with it
        // at the end of the test.
        QWidget page;
        page.resize(1000, 260);
        auto* layout = new QVBoxLayout(&page);
        auto* bar = new FilterBar(filters(), [](const QueryParameters&) {}, &page);
        auto* row = new FilterChipRow(filters(), [](const QueryParameters&) {}, &page);
        layout->addWidget(new QLabel(QStringLiteral("FilterBar"), &page));
        layout->addWidget(bar);
        layout->addWidget(new QLabel(QStringLiteral("FilterChipRow"), &page));
        layout->addWidget(row);
        layout->addStretch(1);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QVERIFY(save(&page, QStringLiteral("filters_plain.png")));

        // The casts give both elements one type, without which the braced list has no common type
        // to loop over.
        for (QWidget* control : {static_cast<QWidget*>(bar), static_cast<QWidget*>(row)}) {
            const auto combos = control->findChildren<QComboBox*>();
            QVERIFY(chooseOption(combos.first(), QStringLiteral("اردیبهشت")));
            const auto fields = control->findChildren<QLineEdit*>();
            fields.first()->setText(QStringLiteral("رضایی"));
            // setText does not emit textEdited, which Qt keeps for edits by the user, so the
            // signal is sent by hand to make the text count as typed.
            Q_EMIT fields.first()->textEdited(fields.first()->text());
        }
        // Different toggles are used: the first balance toggle in the bar and the status toggle in
        // the chip row.
        click(bar->box(0));
        click(qobject_cast<FilterChipRow*>(row)->control(2));
        QVERIFY(save(&page, QStringLiteral("filters_active.png")));
    }

    void dataList()
    {
        QWidget page;
        page.resize(520, 760);
        auto* layout = new QVBoxLayout(&page);
        auto* list = new DataList(&page);
        layout->addWidget(list);
        // Name and balance have a sort key, phone and status have none. Status also has a badge
        // builder, which receives the whole row.
        const QList<ColumnSpec<Customer>> columns = {
            {.title = QStringLiteral("نام"), .value = [](const Customer& c) { return QVariant(c.name); },
             .sortKey = QStringLiteral("name")},
            {.title = QStringLiteral("تلفن"), .value = [](const Customer& c) { return QVariant(c.phone); }},
            {.title = QStringLiteral("مانده"), .type = ColumnType::currency,
             .value = [](const Customer& c) { return QVariant(c.balance); }, .sortKey = QStringLiteral("balance")},
            {.title = QStringLiteral("وضعیت"), .value = [](const Customer& c) { return QVariant(c.status); },
             .badgeBuilder = statusBadge},
        };
        // Between them the rows have a positive, a zero and a negative balance, an empty phone
        // number and both statuses.
        const QList<Customer> rows = {
            {QStringLiteral("1"), QStringLiteral("علی رضایی"), QStringLiteral("09121234567"), 1250000,
             QStringLiteral("active")},
            {QStringLiteral("2"), QStringLiteral("مریم احمدی"), QString(), 0, QStringLiteral("inactive")},
            {QStringLiteral("3"), QStringLiteral("فروشگاه نور"), QStringLiteral("02188776655"), -380000,
             QStringLiteral("active")},
        };
        // co_return makes this a coroutine that finishes at once, giving onTap the task type it
        // needs without doing any work.
        const auto noop = [](const Customer&) -> QCoro::Task<void> { co_return; };
        // The third action depends on the row: only the second customer has a balance of 0, so it
        // is meant for that row alone.
        const QList<RowAction<Customer>> actions = {
            {.label = QStringLiteral("مشاهده"),
             .icon = engineIcon(QStringLiteral("help"), Qt::black),
             .tone = ActionTone::view,
             .onTap = noop},
            {.label = QStringLiteral("ویرایش"),
             .icon = engineIcon(QStringLiteral("save"), Qt::black),
             .tone = ActionTone::edit,
             .onTap = noop},
            {.label = QStringLiteral("حذف"), .icon = engineIcon(QStringLiteral("close"), Qt::black),
             .tone = ActionTone::danger,
             .visibleWhen = [](const Customer& c) { return c.balance == 0; }, .onTap = noop},
        };
        // The sort key named here must match the sortKey of a column, in this case the currency
        // one.
        list->setContent(columns, rows, actions, QStringLiteral("balance"), false);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QVERIFY(save(&page, QStringLiteral("data_list.png")));

        // Reuses the same list with no rows and no sort key. Customer is spelled out because the
        // compiler cannot deduce it from the empty braces.
        list->setContent<Customer>(columns, {}, actions, std::nullopt, true);
        QVERIFY(save(&page, QStringLiteral("data_list_empty.png")));
    }
};

ZORVEL_TEST_MAIN(FiltersScreenshotTest)
#include "tst_filters_screenshots.moc"
