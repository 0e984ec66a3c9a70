// The products panel as a screen reader and a keyboard use it, against the
// stand-in: every field and button of the panel and of its form has a name in
// Qt's accessibility tree; text put into the form through the accessibility
// interface reaches the server; prices and stock typed in Persian digits
// arrive as numbers; the row actions open from the keyboard; names and
// messages holding markup are shown as they stand.
#include "products/product_texts.h"
#include "products/products_feature.h"
#include "shell/app/feature_registry.h"
#include "shell/workspace/menu_group_tile.h"
#include "shell/workspace/workspace_shell.h"
#include "shell/workspace/workspace_side_menu.h"
#include "resources/data_grid_header.h"
#include "products/products_panel.h"
#include "products/products_resource.h"
#include "products/products_screen.h"
#include "resources/data_grid_table.h"
#include "resources/data_grid_view.h"
#include "resources/data_list.h"
#include "resources/resource_field_slot.h"
#include "resources/resource_form.h"
#include "resources/resource_panel_form_dialog.h"
#include "resources/save_button.h"
#include "tests/products/catalog_harness.h"
#include "tests/resources/engine_test_support.h"
#include "tests/support/test_input.h"
#include "tests/support/test_main.h"

#include <QAccessible>
#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>

using namespace CatalogTest;
using Area = ResourceListView::Area;

namespace {

bool isControl(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::SpinBox:
    case QAccessible::ButtonDropDown:
    case QAccessible::ButtonMenu:
    case QAccessible::Slider:
        return true;
    default:
        return false;
    }
}

QString describe(QAccessibleInterface* node)
{
    QObject* object = node->object();
    return QStringLiteral("%1 '%2' (role %3)")
        .arg(object ? QString::fromLatin1(object->metaObject()->className()) : QStringLiteral("?"),
             object ? object->objectName() : QString())
        .arg(int(node->role()));
}

// The shown controls under `root` in the accessibility tree that have no name.
QStringList unnamedControls(QWidget* root, int* controls)
{
    QStringList unnamed;
    QList<QAccessibleInterface*> pending{QAccessible::queryAccessibleInterface(root)};
    while (!pending.isEmpty()) {
        QAccessibleInterface* node = pending.takeFirst();
        if (!node || !node->isValid() || node->state().invisible)
            continue;
        if (isControl(node->role())) {
            ++*controls;
            QString name = node->text(QAccessible::Name);
            // On Linux a combo box's name is its current value; its caption
            // is the widget's accessible name.
            if (name.trimmed().isEmpty() && node->role() == QAccessible::ComboBox)
                if (auto* widget = qobject_cast<QWidget*>(node->object()))
                    name = widget->accessibleName();
            if (name.trimmed().isEmpty())
                unnamed.append(describe(node));
        }
        for (int i = 0; i < node->childCount(); ++i)
            pending.append(node->child(i));
    }
    return unnamed;
}

void setAccessibly(QLineEdit* line, const QString& text)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(line);
    QVERIFY(accessible);
    accessible->setText(QAccessible::Value, text);
}

ResourcePanelFormDialog* openAddForm(ProductsPanel* panel)
{
    for (int i = 0; i < 200 && !panel->addButton()->isVisible(); ++i)
        QTest::qWait(10);
    EngineTest::click(panel->addButton());
    return waitForTopLevel<ResourcePanelFormDialog>();
}

} // namespace

class ProductsAccessibilityTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { registerProductsFeature(FeatureRegistry::instance()); }
    void init() { qRegisterMetaType<const void*>(); }

    // From a small window to a large one the toolbar stays whole: it wraps
    // rather than squeezing the search field, and no column title is cut.
    void theToolbarAndTitlesFitEveryWindow_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1024x700") << QSize(1024, 700);
        QTest::newRow("1366x800") << QSize(1366, 800);
        QTest::newRow("1920x1080") << QSize(1920, 1080);
    }
    void theToolbarAndTitlesFitEveryWindow()
    {
        QFETCH(QSize, size);
        CatalogHarness h(size);
        auto* shell = h.show(new WorkspaceShell);
        QTRY_COMPARE(shell->count(), 1);
        WorkspaceSideMenu* menu = shell->sideMenu();
        menu->setAnimated(false);
        MenuGroupTile* products = menu->tile(3);
        QTRY_VERIFY(products->isVisible());
        EngineTest::click(products->header());
        EngineTest::click(products->item());
        auto* panel = qobject_cast<ProductsPanel*>(shell->currentPage());
        QVERIFY(panel);
        QVERIFY(waitForArea(panel, Area::content));
        QTest::qWait(50);
        h.saveShot(u"products_panel_%1x%2"_qs.arg(size.width()).arg(size.height()));

        QVERIFY2(panel->searchField()->width() >= 160, qPrintable(QString::number(panel->searchField()->width())));
        auto* card = panel->findChild<QWidget*>(u"resourcePanelCard"_qs);
        QVERIFY(card);
        for (QAbstractButton* button : card->findChildren<QAbstractButton*>()) {
            const bool inToolbar = button->parentWidget()->objectName() == u"resourcePanelTools"_qs
                || button == panel->addButton();
            if (!button->isVisible() || !inToolbar)
                continue;
            const QRect inCard(button->mapTo(card, QPoint(0, 0)), button->size());
            QVERIFY2(card->rect().contains(inCard), qPrintable(button->objectName() + button->text()));
        }
        auto* view = panel->grid()->findChild<DataGridView*>();
        auto* header = qobject_cast<DataGridHeader*>(view->horizontalHeader());
        QVERIFY(header);
        for (int column = 0; column < header->count() - 1; ++column)
            QVERIFY2(header->sectionSize(column) >= header->titleWidth(column),
                     qPrintable(header->model()->headerData(column, Qt::Horizontal).toString()));
    }

    // Every field and button of the panel, its grid and its form says a name.
    void everyControlHasAName()
    {
        CatalogHarness h;
        auto* panel = h.show(new ProductsPanel);
        QVERIFY(waitForArea(panel, Area::content));
        int controls = 0;
        QStringList unnamed = unnamedControls(panel, &controls);
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(u"\n"_qs)));
        QVERIFY(controls >= 6);   // search, clear, pager, add, export...

        QPointer<ResourcePanelFormDialog> dialog = openAddForm(panel);
        QVERIFY(dialog);
        ResourceForm* form = dialog->form();
        QTRY_COMPARE(form->slot(u"unit_group"_qs)->options(), ResourceFieldSlot::Options::ready);
        controls = 0;
        unnamed = unnamedControls(dialog, &controls);
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(u"\n"_qs)));
        QVERIFY(controls >= 8);
        // The fields say their captions, not their hints.
        for (const QString& key : {u"name"_qs, u"sell_price"_qs, u"buy_price"_qs, u"current_stock"_qs}) {
            QLineEdit* line = form->slot(key)->lineEdit();
            QCOMPARE(QAccessible::queryAccessibleInterface(line)->text(QAccessible::Name), form->field(key)->label);
        }
        dialog->close();
    }

    // Text set through the accessibility interface (as dictation does) and
    // Persian digits typed from the keyboard reach the server as numbers.
    void theFormSendsWhatItShows()
    {
        CatalogHarness h;
        auto* panel = h.show(new ProductsPanel);
        QVERIFY(waitForArea(panel, Area::content));
        QPointer<ResourcePanelFormDialog> dialog = openAddForm(panel);
        QVERIFY(dialog);
        ResourceForm* form = dialog->form();
        setAccessibly(form->slot(u"name"_qs)->lineEdit(), u"زعفران سرگل"_qs);
        TestInput::typeText(form->slot(u"sell_price"_qs)->lineEdit(), u"۲۵۰۰۰۰"_qs);
        TestInput::typeText(form->slot(u"current_stock"_qs)->lineEdit(), u"۱۲٫۵"_qs);
        setAccessibly(form->slot(u"buy_price"_qs)->lineEdit(), u"۱۸۰۰۰۰"_qs);
        // What the user sees stays in their digits.
        QCOMPARE(form->slot(u"sell_price"_qs)->lineEdit()->text(), u"۲۵۰٬۰۰۰"_qs);
        QCOMPARE(form->slot(u"current_stock"_qs)->lineEdit()->text(), u"۱۲٫۵"_qs);
        h.saveShot(u"product_form_persian_digits"_qs, dialog);

        EngineTest::click(form->saveButton());
        QTRY_VERIFY_WITH_TIMEOUT(!dialog || !dialog->isVisible(), 3000);
        const QJsonObject stored = h.storedProduct(u"زعفران سرگل"_qs);
        QVERIFY(!stored.isEmpty());
        QCOMPARE(stored.value("sell_price").toDouble(), 250000.0);
        QCOMPARE(stored.value("buy_price").toDouble(), 180000.0);
        QCOMPARE(stored.value("current_stock").toDouble(), 12.5);
    }

    // The Menu key on a row of the grid lists its actions by name.
    void rowActionsOpenFromTheKeyboard()
    {
        CatalogHarness h;
        auto* panel = h.show(new ProductsPanel);
        QVERIFY(waitForArea(panel, Area::content));
        auto* view = panel->grid()->findChild<DataGridView*>();
        QVERIFY(view);
        view->setFocus();
        QTRY_VERIFY(view->hasFocus());
        QTest::keyClick(view, Qt::Key_F10, Qt::ShiftModifier);
        QTRY_VERIFY(view->rowMenu() && view->rowMenu()->isVisible());
        QStringList labels;
        for (const QAction* action : view->rowMenu()->actions())
            labels.append(action->text());
        QVERIFY2(labels.contains(ProductTexts::stockHistoryAction), qPrintable(labels.join(u", "_qs)));
        QVERIFY(labels.contains(ProductTexts::variantsAction));
        QVERIFY(labels.size() >= 4);
        for (const QString& label : labels)
            QVERIFY(!label.isEmpty());
        h.saveShot(u"products_row_menu"_qs);
        view->rowMenu()->close();
    }

    // A message or a name holding markup is shown as it stands.
    void aMessageWithMarkupIsShownAsItStands()
    {
        CatalogHarness h;
        h.standin().scriptNext(kProductsPath, 1, StandinReply::failure(500, u"<b>x</b>"_qs));
        auto* panel = h.show(new ProductsPanel);
        QVERIFY(waitForArea(panel, Area::error));
        auto* error = panel->findChild<QLabel*>(u"listError"_qs);
        QVERIFY(error);
        QVERIFY2(error->text().contains(u"<b>x</b>"_qs), qPrintable(error->text()));
        QCOMPARE(error->textFormat(), Qt::PlainText);
    }

    void aNameWithMarkupIsShownAsItStands()
    {
        CatalogHarness h;
        auto* panel = h.show(new ProductsPanel);
        QVERIFY(waitForArea(panel, Area::content));
        QPointer<ResourcePanelFormDialog> dialog = openAddForm(panel);
        QVERIFY(dialog);
        setAccessibly(dialog->form()->slot(u"name"_qs)->lineEdit(), u"<b>x</b>"_qs);
        setAccessibly(dialog->form()->slot(u"sell_price"_qs)->lineEdit(), u"1000"_qs);
        EngineTest::click(dialog->form()->saveButton());
        QTRY_VERIFY_WITH_TIMEOUT(!dialog || !dialog->isVisible(), 3000);
        QVERIFY(!h.storedProduct(u"<b>x</b>"_qs).isEmpty());

        // The page's cards show it as a plain text.
        auto* screen = h.show(new ProductsScreen);
        QVERIFY(waitForArea(screen, Area::content));
        screen->searchField()->setText(u"<b>x</b>"_qs);
        QTest::keyClick(screen->searchField(), Qt::Key_Return);
        QList<QLabel*> shown;
        for (int i = 0; i < 200 && shown.isEmpty(); ++i) {
            QTest::qWait(10);
            for (QLabel* label : screen->dataList()->findChildren<QLabel*>()) {
                if (label->text().contains(u"<b>x</b>"_qs))
                    shown.append(label);
            }
        }
        QVERIFY(!shown.isEmpty());
        for (QLabel* label : shown)
            QCOMPARE(label->textFormat(), Qt::PlainText);
    }
};

ZORVEL_TEST_MAIN(ProductsAccessibilityTest)
#include "tst_products_accessibility.moc"
