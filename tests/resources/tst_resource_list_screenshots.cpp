// Pictures of the resource lists as a shop owner sees them (written to
// /tmp/shots, or ZORVEL_SHOTS_DIR): the full-screen page, the workspace
// panel, an empty panel and the delete question.

#include "resources/data_grid_table.h"
#include "resources/data_list.h"
#include "resources/resource_list_screen.h"
#include "resources/resource_list_view_icons.h"
#include "resources/resource_panel.h"
#include "tests/resources/list_fixture.h"
#include "tests/support/test_main.h"

#include <QPushButton>
#include <QToolButton>

using namespace ListTest;
using Area = ResourceListView::Area;

namespace {

// Seeds twelve goods, two more than a page of the full-screen list holds, so that picture has a
// second page while the panel shows them in one go. Active and inactive items and filled and empty
// notes are mixed to show the different looks of a row.
void seedShop(ListHarness& h)
{
    struct Item {
        const char* name;
        double price;
        bool active;
        const char* note;
    };
    const Item items[] = {
        {"چای سبز ممتاز ۵۰۰ گرمی", 185000, true, "پرفروش"},
        {"قهوه اسپرسو ۲۵۰ گرمی", 420000, true, ""},
        {"عسل طبیعی کوهستان", 650000, true, "بسته‌بندی شیشه‌ای"},
        {"زعفران نیم مثقالی", 390000, false, "موجودی تمام شده"},
        {"خرمای مضافتی بم", 98000, true, ""},
        {"پسته اکبری درجه یک", 1250000, true, "کیلویی"},
        {"برنج هاشمی ۱۰ کیلویی", 1890000, true, ""},
        {"روغن زیتون فرابکر", 560000, false, ""},
        {"نبات چوبی زعفرانی", 75000, true, ""},
        {"گلاب کاشان", 64000, true, "دو آتیشه"},
        {"کشمش پلویی", 142000, true, ""},
        {"آب‌نبات سنتی", 38000, true, ""},
    };
    QList<QJsonObject> records;
    for (const Item& item : items) {
        // The names are UTF-8 byte strings, so they are converted explicitly before they go into
        // the record.
        QJsonObject record = gadgetJson(QString::fromUtf8(item.name), item.price,
                                        item.active ? QStringLiteral("active") : QStringLiteral("inactive"));
        record.insert(QStringLiteral("note"), QString::fromUtf8(item.note));
        records.append(record);
    }
    h.collection().seed(records);
}

// Adds one action of the definition's own, with an icon and the view tone, so the pictures show it
// beside edit and delete. Its handler does nothing, as no test taps it.
GadgetSetup shopSetup()
{
    GadgetSetup setup;
    setup.title = QStringLiteral("کالاها");
    setup.rowActions = {RowAction<Gadget>{.label = QStringLiteral("مشاهده"),
                                          .icon = listIcon(ListIcon::search, Qt::black),
                                          .tone = ActionTone::view,
                                          .onTap = [](const Gadget&) -> QCoro::Task<void> { co_return; }}};
    return setup;
}

} // namespace

class ResourceListScreenshotTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void page()
    {
        ListHarness h(QSize(1100, 820));
        seedShop(h);
        auto* screen = h.show(new ResourceListScreen<Gadget>(gadgetDefinition(shopSetup()), gadgetProvider(),
                                                             {.showMainMenu = true}));
        QVERIFY(waitForArea(screen, Area::content));
        // The add button waits for the permissions. Without this wait the picture could be taken
        // before the controls are there.
        QTRY_VERIFY(screen->addButton()->isVisible());
        // Ten of the twelve goods are on the first page.
        QCOMPARE(screen->dataList()->cardCount(), 10);
        QVERIFY(h.saveShot(QStringLiteral("resource_list_page")));
    }

    void panel()
    {
        ListHarness h(QSize(1280, 760));
        seedShop(h);
        auto* panel = h.show(new ResourcePanel<Gadget>(gadgetDefinition(shopSetup()), gadgetProvider()));
        QVERIFY(waitForArea(panel, Area::content));
        QTRY_VERIFY(panel->addButton()->isVisible());
        // The panel fits all twelve goods on one page, unlike the full-screen list with its ten.
        QCOMPARE(panel->grid()->rowCount(), 12);
        QVERIFY(h.saveShot(QStringLiteral("resource_panel")));
    }

    void emptyPanel()
    {
        ListHarness h(QSize(1280, 560));
        auto* panel = h.show(new ResourcePanel<Gadget>(gadgetDefinition(shopSetup()), gadgetProvider()));
        // Nothing was seeded. The panel reports an area of its own for an empty list, whereas the
        // full-screen page stays in the content area.
        QVERIFY(waitForArea(panel, Area::empty));
        QVERIFY(h.saveShot(QStringLiteral("resource_panel_empty")));
    }

    void deleteQuestion()
    {
        ListHarness h(QSize(1100, 820));
        seedShop(h);
        auto* screen = h.show(new ResourceListScreen<Gadget>(gadgetDefinition(shopSetup()), gadgetProvider()));
        QVERIFY(waitForArea(screen, Area::content));
        // The delete button is on the card only once the permissions have arrived, so the lookup
        // is repeated until it finds one.
        QTRY_VERIFY(cardButton(screen->dataList()->card(0), QStringLiteral("حذف")));
        QTest::mouseClick(cardButton(screen->dataList()->card(0), QStringLiteral("حذف")), Qt::LeftButton);
        QWidget* question = nullptr;
        // The dialog opens some time after the click. The assignment inside the condition keeps
        // the pointer that ended the polling, so that the picture can be taken of the dialog
        // itself.
        QTRY_VERIFY((question = shownDialog(QStringLiteral("resourceConfirmDialog"))));
        QVERIFY(h.saveShot(QStringLiteral("resource_delete_question"), question));
        // Declines the question, so the test ends without confirming the delete.
        QVERIFY(answerConfirmation(false));
    }
};

ZORVEL_TEST_MAIN(ResourceListScreenshotTest)
#include "tst_resource_list_screenshots.moc"
