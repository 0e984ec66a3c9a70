#pragma once

// What the purchase screens' tests share: a window over the stand-in, a
// purchase fetched as the full-screen list hands it over, the stand-in's
// stock of its products, the dialogs a screen opens, a priced line added to
// the editor and the payment form's accounts awaited.
#include "core/async/detached.h"
#include "invoices/invoice_payment_dialog.h"
#include "purchases/purchase_editor_panel.h"
#include "purchases/purchase_invoices_notifier.h"
#include "tests/resources/engine_test_support.h"
#include "tests/support/screen_harness.h"
#include "tests/support/test_async.h"
#include "tests/support/test_input.h"
#include "tools/standin/standin_resources.h"

#include <QApplication>
#include <QDialog>
#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace PurchaseScreens {

inline const QString kPath = QStringLiteral("/purchaseinvoice");

class Harness : public StandinScreenHarness {
public:
    Harness() : StandinScreenHarness(QSize(1024, 700))
    {
        // A page under the tested one, as the list is in the program.
        navigator()->push(standInPage(QStringLiteral("/purchase-invoices")));
    }

    StandinCollection& collection(const QString& path) { return standin().resources().collection(path); }
    QJsonObject stored(const QString& id) { return *collection(kPath).find(id); }

    // The purchase as the list hands it to a page: fetched afresh.
    PurchaseInvoice fetch(const QString& id)
    {
        return TestAsync::await(PurchaseInvoiceListController(container()).getById(id));
    }

    // A seeded purchase with nothing paid and no variants in its lines,
    // made to wait for its goods (in transit, expected tomorrow).
    QJsonObject openPurchase()
    {
        for (QJsonObject p : collection(kPath).records()) {
            if (p.value("payment_status").toString() != "pending" || p.value("paid_amount").toDouble() != 0
                || p.value("items").toArray().isEmpty() || p.value("stock_applied") != QJsonValue(false))
                continue;
            const QJsonArray lines = p.value("items").toArray();
            if (std::any_of(lines.cbegin(), lines.cend(), [](const QJsonValue& line) {
                    const QJsonValue variant = line.toObject().value("variant_id");
                    return !(variant.isNull() || variant.isUndefined());
                }))
                continue;
            p.insert("receipt_status", "pending");
            p.insert("expected_receipt_date", QDateTime::currentDateTimeUtc().addDays(1).toString(Qt::ISODateWithMs));
            collection(kPath).replace(p);
            return p;
        }
        qFatal("no open purchase on its way in the seed");
    }

    // A product without variants, counted in pieces or without unit.
    QJsonObject plainProduct()
    {
        for (const QJsonObject& p : collection("/product").records()) {
            const QString group = p.value("unit_group").toString();
            const bool pieces = group.isEmpty() || (group == "count" && p.value("base_unit_key").toString() == "piece");
            if (!p.value("has_variants").toBool() && pieces)
                return p;
        }
        qFatal("no plain product in the seed");
    }

    // Each product's stock now.
    QMap<QString, double> stocks(const QJsonObject& purchase)
    {
        QMap<QString, double> now;
        const QMap<QString, double> units = lineUnits(purchase);
        for (auto it = units.cbegin(); it != units.cend(); ++it)
            now[it.key()] = collection("/product").find(it.key())->value("current_stock").toDouble();
        return now;
    }
    // What the purchase's lines add to each product (smallest units).
    static QMap<QString, double> lineUnits(const QJsonObject& purchase)
    {
        QMap<QString, double> units;
        for (const QJsonValue& v : purchase.value("items").toArray()) {
            const QJsonObject line = v.toObject();
            const QJsonValue product = line.value("product_id");
            const QString id = product.isObject() ? product.toObject().value("_id").toString() : product.toString();
            units[id] += line.value("quantity").toDouble() * line.value("unit_factor").toDouble(1);
        }
        return units;
    }

    // The requests of `method` to `apiPath` received so far.
    int sent(const QByteArray& method, const QString& apiPath)
    {
        int count = 0;
        for (const StandinRecord& r : standin().requests()) {
            if (r.method == method && r.apiPath == apiPath)
                ++count;
        }
        return count;
    }
};

// The visible dialog of type T, waiting for it (a loaded machine may take a while).
template <typename T>
T* waitDialog(const QString& objectName = {})
{
    for (int i = 0; i < 2000; ++i) {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<T*>(widget);
            if (dialog && dialog->isVisible() && (objectName.isEmpty() || dialog->objectName() == objectName))
                return dialog;
        }
        QTest::qWait(10);
    }
    return nullptr;
}

// Answers the confirmation once it is open.
inline bool answerConfirm(bool yes)
{
    QDialog* confirm = waitDialog<QDialog>(QStringLiteral("resourceConfirmDialog"));
    if (!confirm)
        return false;
    EngineTest::click(confirm->findChild<QPushButton*>(yes ? QStringLiteral("confirmYes") : QStringLiteral("confirmNo")));
    return true;
}

// The product added as the picker hands it over, and its price typed.
inline bool addPriced(PurchaseInvoiceEditorPanel* editor, const QJsonObject& product, const QString& price)
{
    const int before = editor->rowCount();
    runDetached(editor->addProductToPurchase(product), "test");
    for (int i = 0; i < 2000 && editor->rowCount() == before; ++i)
        QTest::qWait(10);
    if (editor->rowCount() == before)
        return false;
    QLineEdit* field = editor->priceField(editor->rowCount() - 1);
    field->setFocus();
    TestInput::typeText(field, price);
    return true;
}

// Waits until the payment form's account list is in.
inline bool waitReady(InvoicePaymentPanelDialog* form)
{
    for (int i = 0; i < 2000 && form->accounts() != InvoicePaymentPanelDialog::Accounts::ready; ++i)
        QTest::qWait(10);
    return form->accounts() == InvoicePaymentPanelDialog::Accounts::ready;
}

} // namespace PurchaseScreens
