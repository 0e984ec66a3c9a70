/*
 * Renders the resource forms and the date and time pickers and saves each as a PNG for someone to
 * look at. The tests check that the pictures could be written, not what is in them. The theme and
 * the right-to-left direction are set once before the first test. The form tests then create a
 * TestApp and replace its scan button factory before they build a dialog, so that the form can
 * pick up both.
 */
#include "widgets/theme/theme.h"
#include "resources/barcode_scan_button_factory.h"
#include "resources/engine_icons.h"
#include "resources/field_box.h"
#include "resources/jalali_date_picker_dialog.h"
#include "resources/resource_field_slot.h"
#include "resources/resource_form_dialog.h"
#include "resources/resource_panel_form_dialog.h"
#include "resources/time_picker_dialog.h"
#include "tests/resources/engine_test_support.h"
#include "tests/support/test_app.h"
#include "tests/support/test_main.h"

#include <QDir>
#include <QLineEdit>
#include <QToolButton>

using namespace EngineTest;

namespace {

const QString kShots = QStringLiteral("/tmp/shots");

// Completes at once without calling SetErrors, so a submit would count as accepted.
QCoro::Task<void> acceptAll(FormValues, SetErrors)
{
    co_return;
}

void useRoundScanButton(TestApp& app)
{
    // The scan callback is ignored, so this button is for show and delivers no code. A radius of
    // 22 on a 44 pixel square makes it round.
    app.container->read(barcodeScanButtonFactoryProvider).make =
        [](QWidget* parent, std::function<void(const QString&)>) -> QWidget* {
        auto* button = new QToolButton(parent);
        button->setIcon(engineIcon(QStringLiteral("barcode"), Theme::colors().primary));
        button->setIconSize(QSize(22, 22));
        button->setFixedSize(44, 44);
        button->setStyleSheet(QStringLiteral("QToolButton { background: white; border: 1px solid %1; border-radius: 22px; }")
                                  .arg(Theme::colors().outlineVariant.name()));
        return button;
    };
}

// The keys are the form's field keys. The times are in UTC: at UTC+3:30, 20:30 on 20 March is
// midnight starting 21 March, and 06:30 is 10:00.
const QJsonObject kProduct{
    {QStringLiteral("name"), QStringLiteral("چای سبز ممتاز")},
    {QStringLiteral("price"), 185000.0},
    {QStringLiteral("category"), QStringLiteral("food")},
    {QStringLiteral("code"), QStringLiteral("TG-204")},
    {QStringLiteral("expires"), QStringLiteral("2026-03-20T20:30:00.000Z")},
    {QStringLiteral("visit"), QStringLiteral("2025-12-24T06:30:00.000Z")},
    {QStringLiteral("notes"), QStringLiteral("بسته‌بندی ۵۰۰ گرمی، نگهداری در جای خشک و خنک")},
    {QStringLiteral("active"), true},
    {QStringLiteral("brand"), QStringLiteral("b2")},
    {QStringLiteral("barcode"), QStringLiteral("6260123456789")},
};

bool save(QWidget* widget, const QString& name)
{
    QDir().mkpath(kShots);
    // Lets the event loop finish pending layout and polish work before the grab. If the folder
    // could not be made, save() returns false and the caller's QVERIFY fails.
    QTest::qWait(50);
    return widget->grab().save(kShots + QLatin1Char('/') + name);
}

} // namespace

class EngineScreenshotTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        Theme::apply(*qApp);
        QApplication::setLayoutDirection(Qt::RightToLeft);
    }

    void pageForm()
    {
        TestApp app;
        useRoundScanButton(app);
        QJsonObject product = kProduct;
        // The price is left out so that the form is grabbed with that field empty and already
        // validated.
        product.remove(QStringLiteral("price"));
        ResourceFormDialog dialog(resourceFormTitle(false, QStringLiteral("کالا")),
                                  sampleDefinition(immediateLoader(kBrands)).formFields, product, {}, acceptAll);
        dialog.show();
        dialog.form()->validateShownFields();
        QVERIFY(save(&dialog, QStringLiteral("engine-form-page.png")));
        // The rest of the form, scrolled to its end.
        dialog.resize(dialog.width(), 1400);
        // resize() is bounded by the maximum height, so the limit is raised first and the resize
        // repeated to reach 1400.
        dialog.setMaximumHeight(1400);
        dialog.resize(dialog.width(), 1400);
        QVERIFY(save(&dialog, QStringLiteral("engine-form-page-full.png")));
    }

    void panelForm()
    {
        TestApp app;
        useRoundScanButton(app);
        QList<FieldSpec> fields = sampleDefinition(immediateLoader(kBrands)).formFields;
        // Field 2 takes its options from a loader instead of its fixed list and is disabled
        // throughout, to get that state into the picture.
        fields[2].optionsLoader = immediateLoader(kCategories);
        fields[2].options.reset();
        fields[2].disabledWhen = [](const FormValues&, const FormRow&) { return true; };
        ResourcePanelFormDialog dialog(resourceFormTitle(true, QStringLiteral("کالا")), fields, kProduct,
                                       SampleProduct{.id = QStringLiteral("1")}, acceptAll);
        dialog.show();
        dialog.form()->setErrors({{QStringLiteral("code"), QStringLiteral("این کد قبلاً ثبت شده است")}});
        QVERIFY(save(&dialog, QStringLiteral("engine-form-panel.png")));
    }

    void datePicker()
    {
        JalaliDatePickerDialog picker(JalaliDateTime::startOfDay({1400, 1, 1}), JalaliDateTime::startOfDay({1405, 9, 12}),
                                      JalaliDateTime::startOfDay({1405, 9, 28}));
        picker.show();
        QVERIFY(save(&picker, QStringLiteral("engine-date-picker.png")));
        // The date picker is still open here, but grab() renders just the widget it is called on.
        TimePickerDialog time(QTime(14, 30));
        time.show();
        QVERIFY(save(&time, QStringLiteral("engine-time-picker.png")));
    }
};

ZORVEL_TEST_MAIN(EngineScreenshotTest)
#include "tst_engine_screenshots.moc"
