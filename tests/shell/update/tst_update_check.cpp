// The update check: its strict answer, the request, the dashboard's banner,
// the dialog and the version changes page.

#include "widgets/feedback/feedback.h"
#include "core/net/api_client.h"
#include "widgets/theme/theme.h"
#include "shell/update/app_version_model.h"
#include "shell/update/app_version_provider.h"
#include "shell/update/download_link.h"
#include "shell/update/update_banner.h"
#include "shell/update/update_dialog.h"
#include "shell/update/update_texts.h"
#include "shell/update/version_changes_page.h"
#include "shell/update/version_details.h"
#include "core/util/date_format.h"
#include "core/util/json_format_error.h"
#include "platform/fakes/fake_device_info.h"
#include "tests/shell/profile/page_harness.h"
#include "tests/support/test_main.h"
#include "tools/standin/standin_app_version.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

// Follows the update check from the server's answer to the screen: the answer is parsed into an
// AppVersionModel, held by a provider, and shown by the dashboard's banner, a dialog and a page.
// The server is shared by all tests, while the harness with its provider is rebuilt for each one,
// so every test starts with a check that has not run. Answers and delays must be scripted before a
// page opens, because that starts the check and later readers share its result. Download clicks
// end in a launcher that records links. The metatype lets the model be a column in a test table.
Q_DECLARE_METATYPE(AppVersionModel)

namespace {

using Offer = StandinAppVersion::Offer;

// The same address serves as the expected link for the server's own answers, so it has to agree
// with what StandinAppVersion puts in download_url.
const QString kDownload = QStringLiteral("https://download.zorvel.app/windows/zorvel-setup-2.3.0.exe");

StandinReply answerOf(Offer offer)
{
    return StandinReply::json(StandinAppVersion::answer(offer));
}

// Searches the whole application, because the dialog is a top-level window and not a child of the
// page. Hidden dialogs are passed over: a closed one may still exist until it is deleted. Gives
// null when none is visible.
UpdateDialog* openDialog()
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<UpdateDialog*>(top); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

} // namespace

class UpdateCheckTest : public QObject {
    Q_OBJECT

    StandinServer m_server;
    std::unique_ptr<PageHarness> m_ui;

    // The reference belongs to the current harness's container and must not be kept beyond the
    // test, since init() builds a new one.
    AppVersionNotifier& notifier() { return m_ui->container().read(appVersionProvider); }

    // Waits for the end of the check, not for its success: an error also ends loading, and callers
    // look at the state themselves. Reading the provider here starts the check if no page has done
    // so.
    bool waitForAnswer()
    {
        auto& holder = notifier();
        // The limit of 5000 ms has to stay well above the 2000 ms delay that some tests put on the
        // answer.
        return QTest::qWaitFor([&holder] { return !holder.state().isLoading(); }, 5000);
    }

    // Returns the banner even when it is hidden or the check failed, so callers test its
    // visibility. Null means that the page has no banner or that no answer came in time.
    UpdateBanner* openDashboard()
    {
        m_ui->open(QStringLiteral("/dashboard"));
        auto* banner = m_ui->navigator()->top()->findChild<UpdateBanner*>();
        return banner && waitForAnswer() ? banner : nullptr;
    }

    // Goes the user's way through the View button. A hidden banner gives null, so this helper
    // suits just the answers that offer an update. The dialog must be visible as soon as the click
    // returns; after that only its exposure is waited for.
    UpdateDialog* openDialogFromTheBanner()
    {
        UpdateBanner* banner = openDashboard();
        if (!banner || !banner->isVisible())
            return nullptr;
        clickWidget(banner->viewButton());
        UpdateDialog* dialog = openDialog();
        return dialog && QTest::qWaitForWindowExposed(dialog) ? dialog : nullptr;
    }

    // The page reads the same provider as the dashboard, so opening it after openDashboard() shows
    // the result that is already there.
    VersionChangesPage* openPage()
    {
        m_ui->open(QStringLiteral("/version-changes"));
        auto* page = m_ui->top<VersionChangesPage>();
        return page && waitForAnswer() ? page : nullptr;
    }

    // The window with the dialog drawn where it stands, for the screenshots.
    bool saveWindowWithDialog(const QString& name, QWidget* dialog)
    {
        // Lets pending layout and paint events finish before the picture is taken.
        QCoreApplication::processEvents();
        QPixmap shot = m_ui->window()->grab();
        QPainter painter(&shot);
        // The dialog is a separate window and so is missing from the grab of the main one. Its
        // corner is taken through global coordinates: with the window's corner at (100, 50) and
        // the dialog's at (340, 170), it is drawn at (240, 120).
        const QPoint at = m_ui->window()->mapFromGlobal(dialog->mapToGlobal(QPoint(0, 0)));
        painter.drawPixmap(at, dialog->grab());
        // Painting on the pixmap has to end before it is saved.
        painter.end();
        const QString folder = qEnvironmentVariable("ZORVEL_SHOTS_DIR", QStringLiteral("/tmp/shots"));
        QDir().mkpath(folder);
        return shot.save(QDir(folder).filePath(name + QStringLiteral(".png")));
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_server.start()); }

    void init()
    {
        // The server outlives the test, so an answer scripted but never requested would otherwise
        // be given to the next test, and old requests would spoil its counts.
        m_server.clearScripts();
        m_server.clearRequests();
        m_ui = std::make_unique<PageHarness>(m_server.origin());
        m_ui->open(QStringLiteral("/base"));
    }

    void cleanup()
    {
        // A test may end with its dialog open, some on purpose. It is closed before the harness
        // goes, and openDialog() in the next test cannot find it.
        if (UpdateDialog* dialog = openDialog())
            dialog->reject();
        m_ui.reset();
    }

    void modelReadsStrictly_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<AppVersionModel>("model");
        // A fixed time makes the fallback for released_at predictable. The test function has to
        // use the same value, since the expected models are built with this one.
        const QDateTime now(QDate(2026, 12, 17), QTime(10, 0));
        // Builds an expected model. A release time left out becomes now, just as fromJson() is
        // expected to fill it in.
        const auto model = [now](bool has, QString version, qint64 build, bool force, QString url = {},
                                 QString description = {}, QDateTime released = {}) {
            AppVersionModel m;
            m.hasUpdate = has;
            m.latestVersion = version;
            m.latestBuild = build;
            m.forceUpdate = force;
            m.downloadUrl = url;
            m.description = description;
            m.releasedAt = released.isValid() ? released : now;
            return m;
        };
        QTest::newRow("empty: defaults, released now") << QJsonObject{} << true << model(false, {}, 0, false);
        // An explicit null counts as a missing field, not as a wrong type, so this row expects the
        // same model as the empty object.
        QTest::newRow("nulls are defaults")
            << QJsonObject{{"has_update", QJsonValue::Null}, {"latest_build", QJsonValue::Null},
                           {"changes", QJsonValue::Null}, {"released_at", QJsonValue::Null}}
            << true << model(false, {}, 0, false);
        AppVersionModel full = model(true, QStringLiteral("2.3.0"), 14, true, kDownload, QStringLiteral("• الف"),
                                     QDateTime(QDate(2026, 12, 10), QTime(9, 30), Qt::UTC));
        // The helper has no parameter for the title, so it is set afterwards. The critical flag,
        // the changes list and the file's type and size are in the JSON below but not in this
        // model, and the two must still compare equal.
        full.title = QStringLiteral("زورول 2.3.0");
        QTest::newRow("full")
            << QJsonObject{{"has_update", true}, {"latest_version", "2.3.0"}, {"latest_build", 14},
                           {"force_update", true}, {"is_critical", true}, {"title", "زورول 2.3.0"},
                           {"description", "• الف"}, {"changes", QJsonArray{"الف", "ب"}},
                           {"download_url", kDownload}, {"file_type", "exe"}, {"file_size_mb", 48.6},
                           {"released_at", "2026-12-10T09:30:00Z"}}
            << true << full;
        // JSON has a single number type, so 12.0 is accepted as the whole number 12, while 3.5 is
        // refused further down.
        QTest::newRow("integral build as 12.0") << QJsonObject{{"latest_build", 12.0}} << true
                                                << model(false, {}, 12, false);
        // Text that is not a time falls back to now without failing the answer; a number in the
        // same field is refused, as the last invalid row shows.
        QTest::newRow("released_at not a time: now")
            << QJsonObject{{"has_update", true}, {"released_at", "دیروز"}} << true << model(true, {}, 0, false);
        // Without a zone, 08:00 means 08:00 on this machine, whereas the Z in the full row makes
        // 09:30 a UTC time.
        QTest::newRow("released_at without zone: local")
            << QJsonObject{{"released_at", "2026-12-10T08:00:00"}} << true
            << model(false, {}, 0, false, {}, {}, QDateTime(QDate(2026, 12, 10), QTime(8, 0)));
        // The expected model is unused in these rows, but a table row needs a value for every
        // column. Each row has a single wrong field, so the refusal can be traced to it.
        const auto invalid = [&](const char* row, const QJsonObject& json) {
            QTest::newRow(row) << json << false << AppVersionModel{};
        };
        invalid("has_update as text", {{"has_update", "true"}});
        invalid("has_update as number", {{"has_update", 1}});
        invalid("latest_build as text", {{"latest_build", "3"}});
        invalid("latest_build fractional", {{"latest_build", 3.5}});
        invalid("latest_version as number", {{"latest_version", 2}});
        invalid("force_update as text", {{"force_update", "false"}});
        invalid("is_critical as text", {{"is_critical", "no"}});
        invalid("title as number", {{"title", 5}});
        invalid("description as list", {{"description", QJsonArray{"x"}}});
        invalid("changes as text", {{"changes", "x"}});
        // The list itself has the right type and its first entry is text; one wrong entry is
        // enough to refuse the whole answer.
        invalid("a number in changes", {{"changes", QJsonArray{"x", 2}}});
        invalid("download_url as object", {{"download_url", QJsonObject{}}});
        invalid("file_type as number", {{"file_type", 2}});
        invalid("file_size_mb as text", {{"file_size_mb", "48"}});
        invalid("released_at as number", {{"released_at", 1765000000}});
    }

    void modelReadsStrictly()
    {
        QFETCH(QJsonObject, json);
        QFETCH(bool, valid);
        QFETCH(AppVersionModel, model);
        const QDateTime now(QDate(2026, 12, 17), QTime(10, 0));
        // A wrong type has to throw. Falling back to a default here would turn a broken answer
        // into "no update".
        if (!valid) {
            QVERIFY_THROWS_EXCEPTION(JsonFormatError, AppVersionModel::fromJson(json, now));
            return;
        }
        const AppVersionModel read = AppVersionModel::fromJson(json, now);
        // The text form goes first because a mismatch then prints both sides. It covers three
        // fields only, so the release time and the full equality follow.
        QCOMPARE(read.toString(), model.toString());
        QCOMPARE(read.releasedAt, model.releasedAt);
        QVERIFY(read == model);
    }

    void modelTextForm()
    {
        AppVersionModel model;
        model.hasUpdate = true;
        model.latestVersion = QStringLiteral("2.3.0");
        model.latestBuild = 14;
        // The short form leaves out the remaining fields, so two models with the same text can
        // still differ.
        QCOMPARE(model.toString(), QStringLiteral("AppVersionModel(hasUpdate: true, latestVersion: 2.3.0, latestBuild: 14)"));
    }

    void downloadLinksAreWebLinksOnly_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("opened");
        QTest::newRow("https") << kDownload << true;
        QTest::newRow("http") << QStringLiteral("http://dl.example.ir/setup.exe") << true;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("file") << QStringLiteral("file:///home/user/setup.exe") << false;
        // The scheme is a web one but the three slashes leave the host empty, so having https is
        // not enough.
        QTest::newRow("no host") << QStringLiteral("https:///setup.exe") << false;
        QTest::newRow("other scheme") << QStringLiteral("zorvel-run:setup") << false;
        // Plain text has no scheme at all and gives no link.
        QTest::newRow("not a link") << QStringLiteral("دانلود") << false;
    }

    void downloadLinksAreWebLinksOnly()
    {
        QFETCH(QString, address);
        QFETCH(bool, opened);
        QCOMPARE(downloadLink(address).has_value(), opened);
    }

    void checkSendsPlatformAndVersion_data()
    {
        QTest::addColumn<QString>("build");
        QTest::addColumn<QByteArray>("target");
        QTest::newRow("with build") << QStringLiteral("1")
                                    << QByteArray("/api/v1/appversion/version?platform=windows&current_version=2.2.6"
                                                  "&current_build=1");
        // Without a build number the parameter is still sent, with nothing after the equals sign.
        QTest::newRow("no build") << QString()
                                  << QByteArray("/api/v1/appversion/version?platform=windows&current_version=2.2.6"
                                                "&current_build=");
    }

    void checkSendsPlatformAndVersion()
    {
        QFETCH(QString, build);
        QFETCH(QByteArray, target);
        // Changed before the provider is first read, because that read starts the check with the
        // build found at that moment.
        m_ui->net().app.fakes.deviceInfo->build = build;
        // Two readers share one check.
        auto& first = notifier();
        auto& second = m_ui->container().read(appVersionProvider);
        // Equal addresses show that both reads reach one notifier, and the single request counted
        // below shows that the second read started no check of its own.
        QCOMPARE(&first, &second);
        QVERIFY(waitForAnswer());
        QVERIFY(first.hasUpdate());
        const auto requests = m_server.requests(QStringLiteral("/appversion/version"));
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests[0].target, target);
        // The header joins version and build with a plus sign: build 1 gives 2.2.6+1, and an empty
        // build leaves 2.2.6+ with the sign still there.
        QCOMPARE(requests[0].header("X-App-Version"), QByteArray("2.2.6+") + build.toLatin1());
        QCOMPARE(first.state().value()->latestVersion, StandinAppVersion::latestVersion);
    }

    void badAnswersFailTheCheck_data()
    {
        QTest::addColumn<StandinReply>("answer");
        // The rows fail at different stages: a wrong field type, a wrong top-level type, a body
        // that is not JSON, and an error status. The outcome must be the same for all.
        QTest::newRow("has_update as text") << StandinReply::json({{"has_update", "true"}});
        QTest::newRow("latest_build as text") << StandinReply::json({{"has_update", true}, {"latest_build", "12"}});
        QTest::newRow("a list") << StandinReply::json(200, QJsonArray{QJsonObject{{"has_update", true}}});
        QTest::newRow("not JSON") << StandinReply::raw(200, "<html>", "text/html");
        QTest::newRow("server error") << StandinReply::failure(500, QStringLiteral("خطا"));
    }

    void badAnswersFailTheCheck()
    {
        QFETCH(StandinReply, answer);
        m_server.scriptNext(QStringLiteral("/appversion/version"), 1, answer);
        // No banner on the dashboard, and no message there.
        UpdateBanner* banner = openDashboard();
        QVERIFY(banner);
        // Checked before visibility, because a hidden banner alone could also mean that the
        // version is up to date.
        QVERIFY(notifier().state().hasError());
        QVERIFY(!banner->isVisible());
        QCOMPARE(m_ui->takeSnackTexts(), QStringList());
        // The page says it failed.
        VersionChangesPage* page = openPage();
        QVERIFY(page);
        // The page opens on top of the dashboard and finds the failed result in the provider.
        QCOMPARE(page->details()->view(), VersionDetails::View::Message);
        QCOMPARE(page->details()->messageText(), QStringLiteral("خطا در دریافت اطلاعات نسخه"));
        // Still one request after two screens: opening the page does not repeat a failed check.
        QCOMPARE(m_server.requestCount(QStringLiteral("/appversion/version")), 1);
    }

    void bannerShowsOnlyForAnUpdate_data()
    {
        QTest::addColumn<StandinReply>("answer");
        QTest::addColumn<bool>("shown");
        QTest::newRow("optional update") << answerOf(Offer::OptionalUpdate) << true;
        QTest::newRow("forced update") << answerOf(Offer::ForcedUpdate) << true;
        QTest::newRow("up to date") << answerOf(Offer::UpToDate) << false;
        // An answer with no other field is still a valid one, so the banner is hidden because of
        // the flag and not because of an error.
        QTest::newRow("has_update false only") << StandinReply::json({{"has_update", false}}) << false;
    }

    void bannerShowsOnlyForAnUpdate()
    {
        QFETCH(StandinReply, answer);
        QFETCH(bool, shown);
        // Scripted before the dashboard opens, since opening it sends the request.
        m_server.scriptNext(QStringLiteral("/appversion/version"), 1, answer);
        // Long enough that opening the page (which runs the event loop) cannot
        // see the answer arrive, even on a loaded machine.
        m_server.delayNext(QStringLiteral("/appversion/version"), 1, std::chrono::milliseconds(2000));
        m_ui->open(QStringLiteral("/dashboard"));
        auto* banner = m_ui->navigator()->top()->findChild<UpdateBanner*>();
        QVERIFY(banner);
        QVERIFY(!banner->isVisible());   // hidden while the check runs
        QVERIFY(waitForAnswer());
        QCOMPARE(banner->isVisible(), shown);
        // The texts are set whether or not the banner is shown, so they are compared in the hidden
        // rows too.
        QCOMPARE(banner->titleLabel()->text(), QStringLiteral("به‌روزرسانی جدید زورول"));
        QCOMPARE(banner->subtitleLabel()->text(), QStringLiteral("برای دیدن تغییرات نسخه کلیک کنید"));
        QCOMPARE(banner->viewButton()->text(), QStringLiteral("مشاهده"));
    }

    void dialogShowsTheUpdate_data()
    {
        // The two offers differ in the sentence about the requirement and its colour; the
        // remaining checks expect the same content for both.
        QTest::addColumn<Offer>("offer");
        QTest::addColumn<QString>("sentence");
        QTest::addColumn<QColor>("tone");
        QTest::newRow("optional") << Offer::OptionalUpdate << QStringLiteral("این به‌روزرسانی اختیاری است.")
                                  << Theme::colors().success;
        QTest::newRow("required") << Offer::ForcedUpdate << QStringLiteral("این به‌روزرسانی ضروری است.")
                                  << Theme::colors().error;
    }

    void dialogShowsTheUpdate()
    {
        QFETCH(Offer, offer);
        QFETCH(QString, sentence);
        QFETCH(QColor, tone);
        m_server.scriptNext(QStringLiteral("/appversion/version"), 1, answerOf(offer));
        UpdateDialog* dialog = openDialogFromTheBanner();
        QVERIFY(dialog);
        // These are upper limits, so the dialog may be smaller when its content is short.
        QVERIFY(dialog->width() <= 520 && dialog->height() <= 600);
        VersionDetails* details = dialog->details();
        QCOMPARE(details->view(), VersionDetails::View::Details);
        QCOMPARE(details->findChild<QLabel*>(QStringLiteral("dialogTitle"))->text(), QStringLiteral("تغییرات نسخه"));
        QCOMPARE(details->versionLabel()->text(), QStringLiteral("نسخه جدید: 2.3.0"));
        // 2026-12-10T09:30Z is 19 Azar 1405 in Tehran.
        QCOMPARE(details->releaseLabel()->text(), QStringLiteral("تاریخ انتشار: 19 آذر 1405"));
        QCOMPARE(details->requirementLabel()->text(), sentence);
        // The theme colours the line by its tone.
        QLabel* requirement = details->requirementLabel();
        // Style colours reach the palette when a widget is polished, so this is forced before the
        // palette is read.
        requirement->ensurePolished();
        QCOMPARE(requirement->palette().color(requirement->foregroundRole()), tone);
        QVERIFY(details->descriptionLabel()->text().contains(QStringLiteral("گزارش سود و زیان ماهانه")));
        QCOMPARE(details->downloadButton()->text(), QStringLiteral("دانلود نسخه جدید"));
        if (offer == Offer::ForcedUpdate)
            QVERIFY(saveWindowWithDialog(QStringLiteral("update-dialog-required"), dialog));
        else
            QVERIFY(saveWindowWithDialog(QStringLiteral("update-dialog"), dialog));

        // A required update still lets the user close the dialog and go on.
        clickWidget(details->closeButton());
        // Closing is awaited first and the shade's removal after it, because a shade left behind
        // would still cover the window and take its clicks.
        QTRY_VERIFY(!openDialog());
        QVERIFY(m_ui->window()->isEnabled());
        QTRY_VERIFY(!m_ui->window()->findChild<QWidget*>(QStringLiteral("dismissBarrier")));
        m_ui->open(QStringLiteral("/support"));
        // /base, /dashboard and /support make 3, so closing the dialog left the dashboard in
        // place.
        QCOMPARE(m_ui->navigator()->depth(), 3);
    }

    void dialogClosesWithAClickOutsideOrEsc_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("click outside") << "click";
        QTest::newRow("Esc in the dialog") << "dialog";
        QTest::newRow("Esc in the window under it") << "window";
    }

    void dialogClosesWithAClickOutsideOrEsc()
    {
        QFETCH(QString, how);
        // The forced offer is the stricter case: even a required update can be dismissed in each
        // of the three ways.
        m_server.scriptNext(QStringLiteral("/appversion/version"), 1, answerOf(Offer::ForcedUpdate));
        UpdateDialog* dialog = openDialogFromTheBanner();
        QVERIFY(dialog);
        auto* barrier = m_ui->window()->findChild<QWidget*>(QStringLiteral("dismissBarrier"));
        QVERIFY(barrier && barrier->isVisible());
        // The shade has to cover the whole window, or a click near an edge would reach the page
        // below.
        QCOMPARE(barrier->geometry(), m_ui->window()->rect());
        if (how == QLatin1String("dialog")) {
            QTest::keyClick(dialog, Qt::Key_Escape);
        } else if (how == QLatin1String("window")) {
            // The keyboard focus left in the window: its keys reach the shade.
            QCOMPARE(m_ui->window()->focusWidget(), barrier);
            // The key is sent to the focused widget of the main window, not to the dialog, so the
            // shade has to handle Esc itself.
            QTest::keyClick(m_ui->window()->focusWidget(), Qt::Key_Escape);
        } else
            QTest::mouseClick(barrier, Qt::LeftButton, {}, QPoint(10, 10));
        QTRY_VERIFY(!openDialog());
        QTRY_VERIFY(!m_ui->window()->findChild<QWidget*>(QStringLiteral("dismissBarrier")));
        // The click did not reach the page under the shade.
        QCOMPARE(m_ui->topStandIn(), QStringLiteral("/dashboard"));
    }

    void dialogDownloadOpensTheAnswersLink_data()
    {
        // The launcher is first asked whether a link can be opened and launches it only after a
        // yes. The rows separate these two steps.
        QTest::addColumn<bool>("handler");
        QTest::newRow("a browser is there") << true;
        QTest::newRow("nothing opens web links") << false;
    }

    void dialogDownloadOpensTheAnswersLink()
    {
        QFETCH(bool, handler);
        // No answer is scripted in this test, so the server's own one supplies the link.
        if (!handler)
            m_ui->launcher().missingHandlers.insert(QStringLiteral("https"));
        UpdateDialog* dialog = openDialogFromTheBanner();
        QVERIFY(dialog);
        clickWidget(dialog->details()->downloadButton());
        // Comparing the whole list also shows that the click asked exactly once, and for the
        // address from the answer.
        QTRY_COMPARE(m_ui->launcher().checked, QList<QUrl>{QUrl(kDownload)});
        if (handler) {
            QTRY_COMPARE(m_ui->launcher().launched.size(), 1);
            QCOMPARE(m_ui->launcher().launched[0].url, QUrl(kDownload));
            QCOMPARE(m_ui->launcher().launched[0].mode, UrlLauncher::Mode::ExternalApplication);
        } else {
            // Gives a launch that should not happen 30 ms to show up before the list is checked.
            QTest::qWait(30);
            QVERIFY(m_ui->launcher().launched.isEmpty());
        }
        // Nothing is said and the dialog stays open either way.
        QCOMPARE(m_ui->takeSnackTexts(), QStringList());
        // Compares with the first pointer, so a dialog closed and opened anew would not pass.
        QVERIFY(openDialog() == dialog);
    }

    void bareUpdateAnswer()
    {
        // The smallest answer that still offers an update: every other field falls back to its
        // default, and the dialog has to cope with that.
        m_server.scriptNext(QStringLiteral("/appversion/version"), 1, StandinReply::json({{"has_update", true}}));
        UpdateDialog* dialog = openDialogFromTheBanner();
        QVERIFY(dialog);
        VersionDetails* details = dialog->details();
        QCOMPARE(details->versionLabel()->text(), QStringLiteral("نسخه جدید: "));
        // With released_at missing the model takes the present time, so the label shows today's
        // date in the Jalali calendar.
        QCOMPARE(details->releaseLabel()->text(),
                 QStringLiteral("تاریخ انتشار: ") + jalaliLongDate(QDateTime::currentDateTime()));
        // A missing force_update reads as false, which makes the update optional.
        QCOMPARE(details->requirementLabel()->text(), QStringLiteral("این به‌روزرسانی اختیاری است."));
        QCOMPARE(details->descriptionLabel()->text(), QString());
        clickWidget(details->downloadButton());
        QTest::qWait(30);
        // An empty address gives no link, so the launcher is not even asked whether it could open
        // one.
        QVERIFY(m_ui->launcher().checked.isEmpty());
        QVERIFY(m_ui->launcher().launched.isEmpty());
        QCOMPARE(m_ui->takeSnackTexts(), QStringList());
    }

    void pageStates_data()
    {
        QTest::addColumn<StandinReply>("answer");
        QTest::addColumn<QString>("text");
        // Both rows end in the message view and differ in the text alone, so a failed check cannot
        // pass for an up-to-date version.
        QTest::newRow("up to date") << answerOf(Offer::UpToDate) << QStringLiteral("نسخه فعلی شما آخرین نسخه است.");
        QTest::newRow("failed") << StandinReply::failure(503, QStringLiteral("خطا"))
                                << QStringLiteral("خطا در دریافت اطلاعات نسخه");
    }

    void pageStates()
    {
        QFETCH(StandinReply, answer);
        QFETCH(QString, text);
        m_server.scriptNext(QStringLiteral("/appversion/version"), 1, answer);
        // Long enough that opening the page (which runs the event loop) cannot
        // see the answer arrive, even on a loaded machine.
        m_server.delayNext(QStringLiteral("/appversion/version"), 1, std::chrono::milliseconds(2000));
        m_ui->open(QStringLiteral("/version-changes"));
        auto* page = m_ui->top<VersionChangesPage>();
        QVERIFY(page);
        // This state exists only until the answer arrives, which is why the delay above is set
        // before the page opens.
        QCOMPARE(page->details()->view(), VersionDetails::View::Loading);
        QCOMPARE(page->findChild<QLabel*>(QStringLiteral("appBarTitle"))->text(), QStringLiteral("تغییرات نسخه"));
        QVERIFY(waitForAnswer());
        // The page was not opened again: it moves from loading to the message by itself when the
        // provider's state changes.
        QCOMPARE(page->details()->view(), VersionDetails::View::Message);
        QCOMPARE(page->details()->messageText(), text);
    }

    void pageDownloadOpensTheAnswersLink()
    {
        // With nothing scripted, the server's own answer offers an update, so the page shows the
        // details and a download button.
        VersionChangesPage* page = openPage();
        QVERIFY(page);
        QCOMPARE(page->details()->view(), VersionDetails::View::Details);
        QCOMPARE(page->findChild<QLabel*>(QStringLiteral("newVersionReady"))->text(),
                 QStringLiteral("نسخه جدید آماده است"));
        QVERIFY(m_ui->saveShot(QStringLiteral("update-version-changes")));
        clickWidget(page->details()->downloadButton());
        QTRY_COMPARE(m_ui->launcher().launched.size(), 1);
        QCOMPARE(m_ui->launcher().launched[0].url, QUrl(kDownload));
        QCOMPARE(m_ui->launcher().launched[0].mode, UrlLauncher::Mode::ExternalApplication);
        // A message would come after the launch, so it gets 30 ms to appear before its absence is
        // checked.
        QTest::qWait(30);
        QCOMPARE(m_ui->takeSnackTexts(), QStringList());
    }

    void pageSaysWhenTheLinkCannotBeOpened_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("handler");
        QTest::addColumn<int>("checks");
        // The count tells the reasons apart. A proper link is checked once and refused by the
        // launcher; an empty or local address is dropped before the launcher is asked, giving 0
        // although a handler is there.
        QTest::newRow("no browser") << kDownload << false << 1;
        QTest::newRow("no address") << QString() << true << 0;
        QTest::newRow("a local file") << QStringLiteral("file:///tmp/setup.exe") << true << 0;
    }

    void pageSaysWhenTheLinkCannotBeOpened()
    {
        QFETCH(QString, address);
        QFETCH(bool, handler);
        QFETCH(int, checks);
        // Starts from a complete offer and replaces the address alone, so the page still shows its
        // details and the button.
        QJsonObject answer = StandinAppVersion::answer(Offer::OptionalUpdate);
        answer.insert(QStringLiteral("download_url"), address);
        m_server.scriptNext(QStringLiteral("/appversion/version"), 1, StandinReply::json(answer));
        if (!handler)
            m_ui->launcher().missingHandlers.insert(QStringLiteral("https"));
        VersionChangesPage* page = openPage();
        QVERIFY(page);
        clickWidget(page->details()->downloadButton());
        // The page reports a link that cannot be opened, whereas the dialog stays silent in the
        // same situation.
        QTRY_VERIFY(m_ui->snacks()->isShowing());
        const auto snacks = m_ui->takeSnacks();
        QCOMPARE(snacks.size(), 1);
        QCOMPARE(snacks[0].text, QStringLiteral("امکان باز کردن لینک وجود ندارد"));
        QVERIFY(!snacks[0].color.isValid());   // a plain snack bar
        QCOMPARE(m_ui->launcher().checked.size(), checks);
        // Whatever the reason for the message, nothing may have been launched.
        QVERIFY(m_ui->launcher().launched.isEmpty());
    }

    void pageClosedBeforeTheAnswerSaysNothing()
    {
        // With no handler the answer will be a no, which makes an open page show a message.
        // Silence below is therefore due to the page being closed.
        m_ui->launcher().missingHandlers.insert(QStringLiteral("https"));
        m_ui->launcher().holdAnswers = true;
        VersionChangesPage* page = openPage();
        QVERIFY(page);
        clickWidget(page->details()->downloadButton());
        // The question to the launcher has to be pending before the page is popped; its answer is
        // held until releaseAnswers().
        QTRY_COMPARE(m_ui->launcher().checked.size(), 1);
        QVERIFY(m_ui->navigator()->pop());
        // Destroys the popped page now, so the answer arrives when its receiver no longer exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_ui->launcher().releaseAnswers();
        QTest::qWait(30);
        QCOMPARE(m_ui->takeSnackTexts(), QStringList());
    }

    void dashboardShot()
    {
        // The server's own answer offers an update, so the banner is visible without any script.
        UpdateBanner* banner = openDashboard();
        QVERIFY(banner);
        QVERIFY(banner->isVisible());
        QVERIFY(m_ui->saveShot(QStringLiteral("update-banner")));
    }
};

ZORVEL_TEST_MAIN(UpdateCheckTest)
#include "tst_update_check.moc"
