#pragma once

#include "shell/app/feature_registry.h"
#include "staff/staff_feature.h"
#include "tests/support/screen_harness.h"
#include "tools/standin/standin_money.h"
#include "tools/standin/standin_resources.h"
#include "tools/standin/standin_staff.h"

#include <QApplication>
#include <QDialog>
#include <QTest>

// A window over the stand-in with the staff routes, signed in as `phone`.
class StaffHarness : public StandinScreenHarness {
public:
    explicit StaffHarness(const QString& phone = StandinAuth::ownerPhone)
        : StandinScreenHarness(QSize(1024, 700), phone)
    {
        registerStaffFeature(FeatureRegistry::instance());
        FeatureRegistry::instance().applyRoutes(routes());
    }

    StandinStaff& staff() { return *server->module<StandinStaff>(); }
    StandinMoney* money() { return server->module<StandinMoney>(); }
    StandinCollection& collection(const QString& path) { return server->resources().collection(path); }
    double balance(const QString& path, const QString& id)
    {
        return collection(path).find(id)->value(QLatin1String("final_balance")).toDouble();
    }
    void setBalance(const QString& path, const QString& id, double balance)
    {
        QJsonObject record = *collection(path).find(id);
        record.insert(QStringLiteral("final_balance"), balance);
        collection(path).replace(record);
    }

    // The snack bars shown from now on, waiting up to three seconds for one.
    QStringList waitForSnacks()
    {
        QStringList texts;
        for (int i = 0; i < 300 && texts.isEmpty(); ++i) {
            texts = takeSnackTexts();
            if (texts.isEmpty())
                QTest::qWait(10);
        }
        return texts;
    }

    template <typename W>
    W* show(W* page)
    {
        navigator()->push(page);
        QCoreApplication::processEvents();
        return page;
    }
};

// The visible top-level widget of type T with `name` (any when empty),
// waiting up to three seconds.
template <typename T>
T* waitForTop(const QString& name = {})
{
    for (int i = 0; i < 300; ++i) {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* widget = qobject_cast<T*>(top);
                widget && widget->isVisible() && (name.isEmpty() || widget->objectName() == name))
                return widget;
        QTest::qWait(10);
    }
    return nullptr;
}
