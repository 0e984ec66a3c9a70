#pragma once

#include "resources/resource_definition.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QTest>
#include <QWidget>

#include <memory>
#include <optional>

class QAbstractButton;
class QComboBox;
class JalaliDatePickerDialog;
class TimePickerDialog;

namespace EngineTest {

// A record of the test-only definition: a product with one field of every kind.
struct SampleProduct {
    QString id{};
    QString name{};
    double price = 0;
    QString category{};
    QString code{};
    QString expires{};
    QString visit{};
    QString notes{};
    bool active = false;
    QString brand{};
    QString barcode{};

    QJsonObject toJson() const;
    static SampleProduct fromJson(const QJsonObject& json);
};

// Holds a loader's answer back until released (or failed).
class OptionGate : public QObject {
    Q_OBJECT
public:
    int calls = 0;
    void release() { Q_EMIT released(); }
Q_SIGNALS:
    void released();
};

// An option loader that answers `options` at once and counts its calls.
OptionsLoader immediateLoader(FieldOptions options, std::shared_ptr<int> calls = {});
// An option loader that answers `options` when the gate is released.
OptionsLoader gatedLoader(OptionGate* gate, FieldOptions options);
// An option loader that fails when the gate is released.
OptionsLoader failingLoader(OptionGate* gate);

inline const FieldOptions kCategories = {{QStringLiteral("tools"), QStringLiteral("ابزار")},
                                         {QStringLiteral("food"), QStringLiteral("خوراکی")}};
inline const FieldOptions kBrands = {{QStringLiteral("b1"), QStringLiteral("پارس")},
                                     {QStringLiteral("b2"), QStringLiteral("پارس‌خزر")},
                                     {QStringLiteral("b3"), QStringLiteral("ایران")}};

// The test-only definition: one form field of every type, in the order of
// FieldType (text, number, select, plainText, jalaliDate, jalaliDateTime,
// textarea, toggle, searchSelect, barcode). The brand list is loaded with
// `brandLoader`.
ResourceDefinition<SampleProduct> sampleDefinition(OptionsLoader brandLoader);

// The visible dialog of type T (opened by a coroutine), waiting for it up to a second.
template <typename T>
T* findDialog()
{
    for (int i = 0; i < 100; ++i) {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<T*>(widget); dialog && dialog->isVisible())
                return dialog;
        }
        QTest::qWait(10);
    }
    return nullptr;
}

// Clicks a button the way a user does.
void click(QWidget* widget);
// Chooses the option with `label` in a combo box through its popup list.
bool chooseOption(QComboBox* combo, const QString& label);
// In an open picker: shows the month of `date` and taps its day.
bool tapDay(JalaliDatePickerDialog* picker, int year, int month, int day);
// In an open time picker: taps the hour, then the minute on the dial.
void dialTime(TimePickerDialog* picker, int hour, int minute);

} // namespace EngineTest
