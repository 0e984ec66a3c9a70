// The profile page: loading, its error views, saving (an emptied field is
// cleared on the server) and signing out.

#include "widgets/feedback/feedback.h"
#include "core/net/complete_profile_notifier.h"
#include "widgets/net/no_internet_dialog.h"
#include "shell/profile/logout_button.h"
#include "shell/profile/logout_confirm_dialog.h"
#include "shell/profile/profile_field.h"
#include "shell/profile/profile_screen.h"
#include "shell/profile/profile_texts.h"
#include "widgets/common/busy_button.h"
#include "widgets/theme/theme.h"
#include "tests/shell/profile/page_harness.h"
#include "tests/support/test_input.h"
#include "tests/support/test_main.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QtTest>

// Lets the table of error answers hold replies as a column.
Q_DECLARE_METATYPE(StandinReply)

namespace {

// The first call gives 09370002001. Saved details stay with the account on the shared server, so
// tests that store a profile need a number of their own.
QString freshPhone()
{
    static int next = 2000;
    return QStringLiteral("0937000%1").arg(++next);
}

// Lists the latest save as "name=value", which makes the difference between "refer_code=" (sent
// empty) and no such entry (not sent) visible to a comparison. Call it after waiting for the
// request count, as last() needs a recorded request.
QStringList sentFields(const StandinServer& server)
{
    QStringList sent;
    // A copy: a range over a member of the temporary list would outlive it.
    const StandinRecord last = server.requests(QStringLiteral("/auth/complete-profile")).last();
    for (const auto& [name, value] : last.formFields)
        sent.append(name + u'=' + value);
    return sent;
}

// Empties the field by keyboard, as a user would. A QLineEdit reports textEdited for key input but
// not for changes made from code, so clear() wouldn't take the same path.
void clearField(QLineEdit* edit)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
}

} // namespace

class ProfileScreenTest : public QObject {
    Q_OBJECT

    StandinServer m_server;
    // Replaced for every test; unreachableServerShowsTheConnectionText() swaps it once more in
    // mid-test.
    std::unique_ptr<PageHarness> m_ui;

    // Null when another page is on top. The helpers below use the result unchecked, so they may be
    // called just while the profile page is showing.
    ProfileScreen* screen() const { return m_ui->top<ProfileScreen>(); }
    ProfileField* field(const char* name) const
    {
        return screen()->findChild<ProfileField*>(QString::fromLatin1(name));
    }
    // Order on the page: referral code, job, name. sentFields() lists the request's order, which
    // starts with the name.
    QStringList fieldTexts() const
    {
        return {field("referCodeField")->text(), field("jobField")->text(), field("businessNameField")->text()};
    }
    BusyButton* saveButton() const { return screen()->findChild<BusyButton*>(QStringLiteral("saveButton")); }
    LogoutButton* logoutButton() const { return screen()->findChild<LogoutButton*>(QStringLiteral("logoutButton")); }
    // The form and the error view are pages of one stack, so exactly one is current; the two
    // checks below tell them apart by object name.
    QWidget* shownContent() const
    {
        return screen()->findChild<QStackedWidget*>(QStringLiteral("profileContent"))->currentWidget();
    }
    bool formShown() const { return shownContent()->objectName() == QLatin1String("profileFormScroll"); }
    bool errorShown() const { return shownContent()->objectName() == QLatin1String("profileErrorView"); }

    // Signs `phone` in, opens the page over two others and waits until it has loaded.
    ProfileScreen* openProfile(const QString& phone)
    {
        signInOn(m_server, m_ui->net(), phone);
        // With "/base" below, this makes the profile the third page, the depth that the sign-out
        // tests start from.
        m_ui->open(QStringLiteral("/dashboard"));
        m_ui->open(QStringLiteral("/profile"));
        ProfileScreen* page = screen();
        // Waits for the end of loading, not for success: a page that shows an error is returned as
        // well. Null stands for a wrong page or a timeout.
        if (!page || !QTest::qWaitFor([page] { return !page->isLoading(); }, 5000))
            return nullptr;
        return page;
    }

    // A fresh owner whose profile holds the given details.
    QString ownerWith(const BusinessProfile& profile)
    {
        const QString phone = freshPhone();
        signInOn(m_server, m_ui->net(), phone);
        // Saves through the program's own notifier and waits for it, so the server holds the
        // details before the page opens. This counts as one request to "/auth/complete-profile",
        // and tests that use this helper start their counts from 1.
        await(m_ui->container().read(completeProfileProvider).completeProfile(profile));
        return phone;
    }

    LogoutConfirmDialog* pressLogout()
    {
        clickWidget(logoutButton());
        LogoutConfirmDialog* dialog = nullptr;
        // The dialog may appear some time after the click, so it is looked up afresh on each try.
        // After two seconds the caller gets null, which it checks with QVERIFY.
        const bool shown = QTest::qWaitFor([&] {
            dialog = screen()->findChild<LogoutConfirmDialog*>();
            return dialog && dialog->isVisible();
        }, 2000);
        return shown ? dialog : nullptr;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_server.start()); }

    void init()
    {
        // Clears what an earlier test left on the shared server, so that the counts below can be
        // exact.
        m_server.clearScripts();
        m_server.clearRequests();
        m_ui = std::make_unique<PageHarness>(m_server.origin());
        m_ui->open(QStringLiteral("/base"));
    }

    void cleanup() { m_ui.reset(); }

    void loadFillsTheFields()
    {
        // The details are given as name, job, referral code, the reverse of fieldTexts(). The
        // absent job has to show as an empty field.
        const QString phone = ownerWith({QStringLiteral("کافه نارنج"), std::nullopt, QStringLiteral("R-100")});
        QVERIFY(openProfile(phone));
        QVERIFY(formShown());
        QCOMPARE(fieldTexts(), (QStringList{"R-100", "", "کافه نارنج"}));
        QCOMPARE(screen()->findChild<QLabel*>(QStringLiteral("appBarTitle"))->text(), QStringLiteral("پروفایل"));
        QCOMPARE(saveButton()->label(), QStringLiteral("ذخیره تغییرات"));
    }

    // The rows fall into three groups. An answer that isn't a plain success (no "success", status
    // 201, a body that is a list) gives the general text. A success without a profile object under
    // "user" or "data" gives "not found". A refusal with a message, or a detail of the wrong type,
    // gives the prefix and the reason.
    void errorViewsOfferRetry_data()
    {
        QTest::addColumn<StandinReply>("answer");
        QTest::addColumn<QString>("text");
        QTest::newRow("success false") << StandinReply::json({{"success", false}}) << ProfileScreenTexts::fetchFailed;
        QTest::newRow("status 201") << StandinReply::json(201, QJsonObject{{"success", true}, {"user", QJsonObject{}}})
                                    << ProfileScreenTexts::fetchFailed;
        QTest::newRow("body not an object") << StandinReply::json(200, QJsonArray{1, 2})
                                            << ProfileScreenTexts::fetchFailed;
        QTest::newRow("no user, no data") << StandinReply::json({{"success", true}}) << ProfileScreenTexts::notFound;
        QTest::newRow("data not an object")
            << StandinReply::json({{"success", true}, {"user", QJsonValue::Null}, {"data", "x"}})
            << ProfileScreenTexts::notFound;
        QTest::newRow("refused with a message") << StandinReply::failure(500, QStringLiteral("سرور موقتاً در دسترس نیست"))
                                                << QStringLiteral("خطا در دریافت پروفایل: سرور موقتاً در دسترس نیست");
        // The number 12 isn't turned into a text; the whole profile is refused and the message
        // names the key "job".
        QTest::newRow("detail not a text")
            << StandinReply::json({{"success", true}, {"user", QJsonObject{{"job", 12}}}})
            << QStringLiteral("خطا در دریافت پروفایل: مقدار «job» در پاسخ سرور متن نیست");
    }

    void errorViewsOfferRetry()
    {
        QFETCH(StandinReply, answer);
        QFETCH(QString, text);
        // Scripted for one request, so the retry is answered by the server from the real account.
        m_server.scriptNext(QStringLiteral("/user/profile"), 1, answer);
        QVERIFY(openProfile(StandinAuth::ownerPhone));
        QVERIFY(errorShown());
        // Checked twice, as the page's state and as the label the user reads, because one could
        // change without the other.
        QCOMPARE(screen()->errorText(), std::optional<QString>(text));
        QCOMPARE(screen()->findChild<QLabel*>(QStringLiteral("errorText"))->text(), text);
        auto* retry = screen()->findChild<QPushButton*>(QStringLiteral("retryButton"));
        QCOMPARE(retry->text(), QStringLiteral("تلاش مجدد"));

        // The retry loads again, through the progress ring, into the form.
        m_server.delayNext(QStringLiteral("/user/profile"), 1, std::chrono::milliseconds(200));
        clickWidget(retry);
        // The held-back answer keeps the page loading long enough for this to be seen; without the
        // delay the form could be there already.
        QVERIFY(screen()->isLoading());
        QTRY_VERIFY(formShown());
        QCOMPARE(screen()->errorText(), std::nullopt);
        QCOMPARE(field("businessNameField")->text(), QStringLiteral("فروشگاه نمونه"));
        // The failed load and one retry: the page doesn't try again by itself.
        QCOMPARE(m_server.requestCount(QStringLiteral("/user/profile")), 2);
    }

    void unreachableServerShowsTheConnectionText()
    {
        // The origin is fixed when a harness is built, so the one from init() is replaced by one
        // that points to a port where nothing listens. There is no server to sign in to, so the
        // page is opened directly.
        m_ui = std::make_unique<PageHarness>(QStringLiteral("http://127.0.0.1:%1").arg(closedPort()));
        m_ui->open(QStringLiteral("/profile"));
        QTRY_VERIFY(!screen()->isLoading());
        QVERIFY(errorShown());
        QCOMPARE(screen()->errorText(),
                 std::optional<QString>(QStringLiteral("خطا در دریافت پروفایل: ارتباط با سرور برقرار نشد")));
    }

    // Follows the referral code through three states: filled when loaded, emptied by the user, and
    // blank from the start on the next visit. The second must reach the server as an empty value,
    // or the old code would stay there; the third is left out of the request.
    void emptiedFieldIsClearedOnTheServer()
    {
        const QString phone =
            ownerWith({QStringLiteral("آرایشگاه مهتاب"), QStringLiteral("آرایشگاه"), QStringLiteral("R-777")});
        QVERIFY(openProfile(phone));
        QCOMPARE(fieldTexts(), (QStringList{"R-777", "آرایشگاه", "آرایشگاه مهتاب"}));

        clearField(field("referCodeField")->lineEdit());
        clearField(field("businessNameField")->lineEdit());
        TestInput::typeText(field("businessNameField")->lineEdit(), QStringLiteral("  سالن مهتاب "));
        clickWidget(saveButton());
        // The first request was the set-up in ownerWith().
        QTRY_COMPARE(m_server.requestCount(QStringLiteral("/auth/complete-profile")), 2);
        // The code was filled when the page loaded, so its removal is sent as "refer_code=". The
        // job goes along though it wasn't touched, and the name is trimmed.
        QCOMPARE(sentFields(m_server), (QStringList{"businessname=سالن مهتاب", "job=آرایشگاه", "refer_code="}));
        QTRY_VERIFY(m_ui->snacks()->isShowing());
        const auto snacks = m_ui->takeSnacks();
        QCOMPARE(snacks.size(), 1);
        QCOMPARE(snacks[0].text, QStringLiteral("پروفایل با موفقیت به‌روزرسانی شد."));
        QCOMPARE(snacks[0].color, Theme::colors().success);
        QVERIFY(screen());   // the page stays, with what was typed
        // Trimming applies to what is sent, not to the field: the spaces stay until the profile is
        // loaded again.
        QCOMPARE(fieldTexts(), (QStringList{"", "آرایشگاه", "  سالن مهتاب "}));

        // The server no longer holds the referral code: a new visit shows it empty.
        const auto account = m_server.auth().account(phone);
        QVERIFY(account);
        // A missing code and an empty one both count as cleared.
        QVERIFY(account->referCode.value_or(QString()).isEmpty());
        // Leaving the page and opening it again forces a new load, so the fields now show what the
        // server holds, with the name trimmed.
        m_ui->navigator()->pop();
        m_ui->open(QStringLiteral("/profile"));
        QTRY_VERIFY(!screen()->isLoading());
        QCOMPARE(fieldTexts(), (QStringList{"", "آرایشگاه", "سالن مهتاب"}));

        // Saving again sends the same; a field that was never filled is not sent.
        clickWidget(saveButton());
        QTRY_COMPARE(m_server.requestCount(QStringLiteral("/auth/complete-profile")), 3);
        // The referral code was blank on loading and is blank now, so there is nothing to clear
        // and it is left out.
        QCOMPARE(sentFields(m_server), (QStringList{"businessname=سالن مهتاب", "job=آرایشگاه"}));
    }

    void offlineSaveIsSentWhenTheConnectionReturns()
    {
        const QString phone = ownerWith({QStringLiteral("نانوایی سنگک"), QStringLiteral("نانوایی"), std::nullopt});
        QVERIFY(openProfile(phone));
        // Set after the page has loaded, so just the save meets the lost connection.
        m_ui->connectivity().setOffline();
        clearField(field("jobField")->lineEdit());
        clickWidget(saveButton());
        QTRY_VERIFY(m_ui->window()->findChild<NoInternetDialog*>());
        // Gives a save that ignored the lost connection time to reach the server before the count.
        QTest::qWait(50);
        QCOMPARE(m_server.requestCount(QStringLiteral("/auth/complete-profile")), 1);   // only the set-up
        m_ui->connectivity().setOnline();
        // No second click is made: the save that was waiting goes out by itself once the
        // connection is back.
        QTRY_COMPARE(m_server.requestCount(QStringLiteral("/auth/complete-profile")), 2);
        // The same rule holds for a delayed save: the emptied job is sent as "job=", while the
        // referral code, which had no value, isn't sent.
        QCOMPARE(sentFields(m_server), (QStringList{"businessname=نانوایی سنگک", "job="}));
        QTRY_VERIFY(m_ui->snacks()->isShowing());
        QCOMPARE(m_ui->takeSnackTexts(), QStringList{ProfileScreenTexts::updated});
    }

    void saveFailureIsPrefixed()
    {
        QVERIFY(openProfile(StandinAuth::ownerPhone));
        m_server.scriptNext(QStringLiteral("/auth/complete-profile"), 1,
                            StandinReply::failure(422, QStringLiteral("نام کسب‌وکار تکراری است")));
        // Keeps the save running while the buttons are checked. Sign-out is disabled too, so the
        // session can't end in the middle of a save.
        m_server.delayNext(QStringLiteral("/auth/complete-profile"), 1, std::chrono::milliseconds(300));
        TestInput::typeText(field("referCodeField")->lineEdit(), QStringLiteral("R-1"));
        clickWidget(saveButton());
        // While it runs both buttons are disabled.
        QVERIFY(saveButton()->isBusy());
        QVERIFY(!saveButton()->isEnabled());
        QVERIFY(!logoutButton()->isEnabled());
        QTRY_VERIFY(!saveButton()->isBusy());
        QVERIFY(saveButton()->isEnabled());
        QVERIFY(logoutButton()->isEnabled());
        const auto snacks = m_ui->takeSnacks();
        QCOMPARE(snacks.size(), 1);
        // The page's own prefix comes first, then the server's message unchanged.
        QCOMPARE(snacks[0].text, QStringLiteral("خطا در ذخیره پروفایل: نام کسب‌وکار تکراری است"));
        QCOMPARE(snacks[0].color, errorSnackColor);
        // The failed save doesn't load the profile again, which would have wiped out the typed
        // code.
        QCOMPARE(field("referCodeField")->text(), QStringLiteral("R-1"));
    }

    void twoLettersAreRefusedUnderTheField()
    {
        QVERIFY(openProfile(StandinAuth::ownerPhone));
        clearField(field("jobField")->lineEdit());
        // Four characters with the spaces, but two after trimming, so one short of the minimum.
        TestInput::typeText(field("jobField")->lineEdit(), QStringLiteral(" کف "));
        clickWidget(saveButton());
        QCOMPARE(field("jobField")->error(), std::optional<QString>(QStringLiteral("حوزه فعالیت باید دست‌کم ۳ حرف باشد")));
        // The message appears under the offending field alone, though it stops the save as a
        // whole.
        QCOMPARE(field("businessNameField")->error(), std::nullopt);
        // Time for a wrongly sent request to arrive before zero is accepted.
        QTest::qWait(50);
        QCOMPARE(m_server.requestCount(QStringLiteral("/auth/complete-profile")), 0);
    }

    // Closing the dialog with Esc has to mean the same as its cancel button, so both run through
    // the same checks.
    void cancellingTheSignOutKeepsTheSession_data()
    {
        QTest::addColumn<bool>("byEscape");
        QTest::newRow("cancel button") << false;
        QTest::newRow("closed with Esc") << true;
    }

    void cancellingTheSignOutKeepsTheSession()
    {
        QFETCH(bool, byEscape);
        QVERIFY(openProfile(StandinAuth::ownerPhone));
        // Taken before the dialog opens, to be compared once it has been dismissed.
        const auto tokenBefore = m_ui->net().stored(QStringLiteral("access_token"));
        LogoutConfirmDialog* dialog = pressLogout();
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("خروج از حساب"));
        QVERIFY(dialog->findChild<QLabel*>(QStringLiteral("dialogMessage"))->text()
                == QStringLiteral("مطمئنی می‌خواهی از حساب کاربری خارج شوی؟"));
        if (byEscape)
            QTest::keyClick(dialog, Qt::Key_Escape);
        else
            clickWidget(dialog->cancelButton());
        // Waits until the dialog is gone from the page's children; being hidden isn't enough.
        QTRY_VERIFY(!screen()->findChild<LogoutConfirmDialog*>());
        QVERIFY(!screen()->isLoggingOut());
        QVERIFY(logoutButton()->isEnabled());
        QCOMPARE(m_ui->net().stored(QStringLiteral("access_token")), tokenBefore);
        // Without this check, two absent tokens would compare as equal and the test would pass
        // without a session.
        QVERIFY(tokenBefore.has_value());
        QCOMPARE(m_server.requestCount(QStringLiteral("/auth/logout")), 0);
        QCOMPARE(m_ui->navigator()->depth(), 3);
    }

    void signOutLeavesNoWayBack()
    {
        QVERIFY(openProfile(StandinAuth::ownerPhone));
        QCOMPARE(m_ui->navigator()->depth(), 3);
        // The sign-out waits for this answer, which leaves time to look at the button in its busy
        // state.
        m_server.delayNext(QStringLiteral("/auth/logout"), 1, std::chrono::milliseconds(300));
        LogoutConfirmDialog* dialog = pressLogout();
        QVERIFY(dialog);
        clickWidget(dialog->confirmButton());
        // Signing out: ring and "در حال خروج...", only this button disabled.
        QTRY_VERIFY(screen() && screen()->isLoggingOut());
        QCOMPARE(logoutButton()->text(), QStringLiteral("در حال خروج..."));
        QVERIFY(!logoutButton()->isEnabled());
        // Unlike a save, which disables both buttons, a sign-out leaves the save button enabled.
        QVERIFY(saveButton()->isEnabled());

        // From here on the profile page is gone and screen() is null, so the remaining checks go
        // through the harness.
        QTRY_COMPARE(m_ui->topStandIn(), QStringLiteral("/loginwithpassword"));
        // Down from 3 to 1: the whole stack was replaced, not just the top page, so the dashboard
        // can't be reached again.
        QCOMPARE(m_ui->navigator()->depth(), 1);
        QVERIFY(!m_ui->navigator()->canPop());
        QVERIFY(!m_ui->navigator()->pop());
        QCOMPARE(m_ui->topStandIn(), QStringLiteral("/loginwithpassword"));
        QCOMPARE(m_ui->net().stored(QStringLiteral("access_token")), std::nullopt);
        // Both tokens have to go; one left in the store would be a remainder of the old session.
        QCOMPARE(m_ui->net().stored(QStringLiteral("refresh_token")), std::nullopt);
        QCOMPARE(m_server.requestCount(QStringLiteral("/auth/logout")), 1);
    }

    void signOutFailureLetsTheUserTryAgain()
    {
        QVERIFY(openProfile(StandinAuth::ownerPhone));
        // Set after the sign-in, which has to store its tokens first. From now on the store can't
        // be changed, and the sign-out has to be reported as failed.
        m_ui->net().storage().failWrites = true;
        LogoutConfirmDialog* dialog = pressLogout();
        QVERIFY(dialog);
        clickWidget(dialog->confirmButton());
        QTRY_VERIFY(m_ui->snacks()->isShowing());
        const auto snacks = m_ui->takeSnacks();
        QCOMPARE(snacks.size(), 1);
        QCOMPARE(snacks[0].text, QStringLiteral("خروج انجام نشد. دوباره تلاش کن."));
        QCOMPARE(snacks[0].color, errorSnackColor);
        QVERIFY(screen());
        // The page must return to its resting state, with the button enabled and its first label
        // back, or a second try would be impossible.
        QVERIFY(!screen()->isLoggingOut());
        QVERIFY(logoutButton()->isEnabled());
        QCOMPARE(logoutButton()->text(), QStringLiteral("خروج از حساب"));
    }

    void screenshots()
    {
        QVERIFY(openProfile(StandinAuth::ownerPhone));
        QVERIFY(m_ui->saveShot(QStringLiteral("profile-screen")));
        // The two-letter job makes the save fail its check, so the second picture shows the
        // message under the field and the page stays open.
        clearField(field("jobField")->lineEdit());
        TestInput::typeText(field("jobField")->lineEdit(), QStringLiteral("کف"));
        clickWidget(saveButton());
        QVERIFY(m_ui->saveShot(QStringLiteral("profile-screen-check")));
        LogoutConfirmDialog* dialog = pressLogout();
        QVERIFY(dialog);
        // The dialog is passed along so that the picture is taken of it and not of the main
        // window.
        QVERIFY(m_ui->saveShot(QStringLiteral("profile-logout-dialog"), dialog));
        clickWidget(dialog->cancelButton());

        // The page loads when it is opened, so it is left and opened again to meet the scripted
        // failure and show the error view.
        m_ui->navigator()->pop();
        m_server.scriptNext(QStringLiteral("/user/profile"), 1,
                            StandinReply::failure(500, QStringLiteral("سرور موقتاً در دسترس نیست")));
        m_ui->open(QStringLiteral("/profile"));
        QTRY_VERIFY(!screen()->isLoading());
        QVERIFY(m_ui->saveShot(QStringLiteral("profile-screen-error")));
    }
};

ZORVEL_TEST_MAIN(ProfileScreenTest)
#include "tst_profile_screen.moc"
