#pragma once

// The harness of the reports' screen tests: a window over a stand-in of its
// own with the reports feature registered.
#include "core/net/api_client.h"
#include "core/util/jalali_calendar.h"
#include "reports/monthly_bar_chart.h"
#include "reports/report_cards.h"
#include "reports/report_period_controls.h"
#include "reports/reports_controller.h"
#include "reports/reports_feature.h"
#include "reports/reports_panel.h"
#include "reports/reports_screen.h"
#include "reports/reports_texts.h"
#include "reports/status_pie_chart.h"
#include "shell/app/feature_registry.h"
#include "tests/support/screen_harness.h"
#include "tools/standin/standin_resources.h"

#include <QComboBox>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include <cmath>

namespace ReportsTest {

class ReportsHarness : public StandinScreenHarness {
public:
    explicit ReportsHarness(QSize size = QSize(1024, 700)) : StandinScreenHarness(size)
    {
        // Cleared first because the registry outlives a harness; the routes are applied last, once
        // the feature has put them in.
        FeatureRegistry::instance().clear();
        registerReportsFeature(FeatureRegistry::instance());
        FeatureRegistry::instance().applyRoutes(routes());
    }

    ReportsController& controller() { return container().read(reportsControllerProvider); }

    template <typename W>
    W* show(W* page)
    {
        navigator()->push(page);
        QCoreApplication::processEvents();
        return page;
    }

    // Waits until the `count`th answer of "/report/<last>" has been taken in.
    bool settled(const QString& last, int count)
    {
        // `count` is the total of requests on that path, not those since this call. A request is
        // counted before its answer is processed, hence the second condition on `loading`. After
        // 30 seconds the result is false.
        return QTest::qWaitFor([&] {
            return standin().requestCount(QStringLiteral("/report/") + last) >= count && !controller().state().loading;
        }, 30000);
    }

    QJsonArray list(const QString& path, const QList<std::pair<QString, QString>>& query)
    {
        // The large limit is meant to bring every row in one answer, so that sums over it are
        // complete. An answer without a "data" list gives an empty array.
        QueryParams params{{QStringLiteral("limit"), QStringLiteral("100000")}};
        for (const auto& p : query)
            params.append(p);
        return await(net().client().get(path, params)).object().value(QLatin1String("data")).toArray();
    }
};

inline QList<QString> visibleTexts(QWidget* root)
{
    QList<QString> texts;
    if (auto* label = qobject_cast<QLabel*>(root))
        texts.append(label->text());
    // Visibility is judged relative to `root`, so labels count even when the window itself is not
    // shown, while those on a hidden inner page are left out.
    for (QLabel* label : root->findChildren<QLabel*>())
        if (label->isVisibleTo(root))
            texts.append(label->text());
    return texts;
}

// Matches part of a label's text. Only QLabel is searched, so a button's caption or painted text
// is not found.
inline bool showsText(QWidget* root, const QString& text)
{
    const QList<QString> texts = visibleTexts(root);
    return std::any_of(texts.begin(), texts.end(), [&](const QString& t) { return t.contains(text); });
}

} // namespace ReportsTest

using namespace ReportsTest;
