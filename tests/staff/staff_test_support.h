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

// A window over the stand-in with the staff routes, signed in as `phone`
// (StaffHarness), or reaching it through a FaultProxy as the owner
// (ProxiedStaffHarness, with the client's time-out).
template <typename Base>
class StaffHarnessOn : public Base {
public:
    template <typename... Args>
    explicit StaffHarnessOn(Args... args) : Base(QSize(1024, 700), args...)
    {
        registerStaffFeature(FeatureRegistry::instance());
        FeatureRegistry::instance().applyRoutes(this->routes());
    }

    StandinStaff& staff() { return *this->server->template module<StandinStaff>(); }
    StandinMoney* money() { return this->server->template module<StandinMoney>(); }
    StandinCollection& collection(const QString& path) { return this->server->resources().collection(path); }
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
            texts = this->takeSnackTexts();
            if (texts.isEmpty())
                QTest::qWait(10);
        }
        return texts;
    }

    template <typename W>
    W* show(W* page)
    {
        this->navigator()->push(page);
        QCoreApplication::processEvents();
        return page;
    }
};
using StaffHarness = StaffHarnessOn<StandinScreenHarness>;
using ProxiedStaffHarness = StaffHarnessOn<ProxiedScreenHarness>;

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
