// The business profile page after a registration, its field check and the
// business details record.

#include "widgets/feedback/feedback.h"
#include "core/i18n/app_localizations.h"
#include "core/net/complete_profile_notifier.h"
#include "shell/profile/business_profile_screen.h"
#include "shell/profile/min_length_validator.h"
#include "shell/profile/profile_field.h"
#include "widgets/common/busy_button.h"
#include "widgets/theme/theme.h"
#include "core/util/json_format_error.h"
#include "tests/shell/profile/page_harness.h"
#include "tests/support/test_input.h"
#include "tests/support/test_main.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

// Test tables below use optional replies and optional texts as column types, and QTest stores
// table cells by metatype.
Q_DECLARE_METATYPE(std::optional<StandinReply>)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// No test here saves a profile under this number, so the start-up rows can count on finding it
// empty. Tests that do save take a number from freshPhone() instead.
const QString kNewOwner = QStringLiteral("09351234567");

// A phone number no account has used yet: a new owner with an empty profile.
QString freshPhone()
{
    // The counter is raised before use, so the first call gives 09360001001. It lives as long as
    // the process: tests that share the one server don't get an account that an earlier test has
    // filled.
    static int next = 1000;
    return QStringLiteral("0936000%1").arg(++next);
}

// Counts the times a widget was shown.
class ShowCounter : public QObject {
public:
    // Counting starts with this call, so the counter has to be in place before the widget can
    // first be shown.
    explicit ShowCounter(QWidget* widget) { widget->installEventFilter(this); }
    int shows = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            ++shows;
        // False passes the event on to the widget; true would swallow it and change what the test
        // observes.
        return false;
    }
};

// Turns the latest save request into "name=value" texts in the order the record holds them, so a
// comparison checks names, values, order and left-out fields at once. At least one save must have
// been recorded, because last() needs a list that isn't empty; callers first wait for the sign
// that the request was answered.
QStringList sentFields(const StandinServer& server)
{
    QStringList sent;
    // A copy: a range over a member of the temporary list would outlive it.
    const StandinRecord last = server.requests(QStringLiteral("/auth/complete-profile")).last();
    for (const auto& [name, value] : last.formFields)
        sent.append(name + u'=' + value);
    return sent;
}

} // namespace

class BusinessProfileTest : public QObject {
    Q_OBJECT

    StandinServer m_server;
    // Remade for each test, while the server above is shared by the whole class.
    std::unique_ptr<PageHarness> m_ui;

    // Searches the page that is on top at the moment of the call. Once the page has given way to
    // the dashboard, the same name yields null, so fields must be read before that.
    ProfileField* field(const char* name) const
    {
        return m_ui->navigator()->top()->findChild<ProfileField*>(QString::fromLatin1(name));
    }
    // Also finds classes derived from QPushButton, which is how failureKeepsTheForm() can cast the
    // save button to BusyButton.
    QPushButton* button(const char* name) const
    {
        return m_ui->navigator()->top()->findChild<QPushButton*>(QString::fromLatin1(name));
    }

    // Opens the page for a fresh owner whose profile is empty and waits for the form.
    BusinessProfileScreen* openForm()
    {
        // The sign-in comes before the page opens, because the page starts its profile request at
        // once and needs the session for it.
        signInOn(m_server, m_ui->net(), freshPhone());
        m_ui->open(QStringLiteral("/complete-profile"));
        auto* screen = m_ui->top<BusinessProfileScreen>();
        // Null means the wrong page is on top or the check took over five seconds; callers wrap
        // the call in QVERIFY. The wait polls the page's own pointer, so it relies on the profile
        // being empty: a filled one would make the page replace itself in the middle of the wait.
        if (!screen || !QTest::qWaitFor([screen] { return !screen->isBusy(); }, 5000))
            return nullptr;
        return screen;
    }

private Q_SLOTS:
    // Runs once before the first init(), which reads the server's origin to build the window.
    void initTestCase() { QVERIFY(m_server.start()); }

    void init()
    {
        // Request counts are compared as absolute numbers, and a leftover script would answer the
        // wrong test, so both are dropped before the new window can send anything.
        m_server.clearScripts();
        m_server.clearRequests();
        m_ui = std::make_unique<PageHarness>(m_server.origin());
        // Lies beneath the page under test, so a replaced page leaves depth 2 and a pushed one
        // would leave 3.
        m_ui->open(QStringLiteral("/base"));
    }

    // QTest calls this after a failed check too, so a broken test doesn't leave its window to the
    // next one.
    void cleanup() { m_ui.reset(); }

    // An absent message means the text is accepted. Blank text passes because the fields are
    // optional; otherwise the length counts after trimming. "  ab  " has six characters but counts
    // as two and is refused, while " abc " counts as three and passes.
    void minLengthValidatorTable_data()
    {
        QTest::addColumn<std::optional<QString>>("text");
        QTest::addColumn<std::optional<QString>>("message");
        const std::optional<QString> refused = QStringLiteral("حوزه فعالیت باید دست‌کم ۳ حرف باشد");
        const std::optional<QString> none;
        QTest::newRow("absent") << std::optional<QString>() << none;
        QTest::newRow("empty") << std::optional<QString>(QString()) << none;
        QTest::newRow("spaces only") << std::optional<QString>(QStringLiteral("   \t ")) << none;
        QTest::newRow("one letter") << std::optional<QString>(QStringLiteral("a")) << refused;
        QTest::newRow("two Persian letters") << std::optional<QString>(QStringLiteral("گل")) << refused;
        QTest::newRow("two letters among spaces") << std::optional<QString>(QStringLiteral("  ab  ")) << refused;
        QTest::newRow("three letters") << std::optional<QString>(QStringLiteral("گلی")) << none;
        QTest::newRow("three among spaces") << std::optional<QString>(QStringLiteral(" abc ")) << none;
        QTest::newRow("long") << std::optional<QString>(QStringLiteral("فروشگاه لوازم خانگی")) << none;
    }

    void minLengthValidatorTable()
    {
        QFETCH(std::optional<QString>, text);
        QFETCH(std::optional<QString>, message);
        // Uses the loaded Persian translations, so the expected text covers both the template and
        // the field's label put into it.
        const auto table = AppLocalizations::loadTranslations(QLocale(QLocale::Persian));
        QCOMPARE(minLengthValidator(text, table, QStringLiteral("job")), message);
    }

    // The table is made by hand here, to test how the message is put together apart from the real
    // wording. With "job" translated as "Line", "{{field}}: {{field}}!" becomes "Line: Line!", so
    // a replacement that stopped after the first placeholder would be noticed. A field without a
    // translation appears under its key, as in "unknown short".
    void minLengthValidatorTranslations_data()
    {
        QTest::addColumn<QString>("template_");
        QTest::addColumn<QString>("fieldKey");
        QTest::addColumn<QString>("message");
        QTest::newRow("every placeholder") << QStringLiteral("{{field}}: {{field}}!") << QStringLiteral("job")
                                           << QStringLiteral("Line: Line!");
        QTest::newRow("no placeholder") << QStringLiteral("Too short") << QStringLiteral("job")
                                        << QStringLiteral("Too short");
        QTest::newRow("no translation of the field") << QStringLiteral("{{field}} short")
                                                     << QStringLiteral("unknown") << QStringLiteral("unknown short");
        QTest::newRow("no translation at all") << QString() << QStringLiteral("job") << QStringLiteral("min_length_3");
    }

    void minLengthValidatorTranslations()
    {
        QFETCH(QString, template_);
        QFETCH(QString, fieldKey);
        QFETCH(QString, message);
        QHash<QString, QString> entries{{QStringLiteral("job"), QStringLiteral("Line")}};
        // An empty template stands for a missing entry. It is left out rather than stored as an
        // empty text, and the message then falls back to the key "min_length_3".
        if (!template_.isEmpty())
            entries.insert(QStringLiteral("min_length_3"), template_);
        const AppLocalizations table(QLocale(QLocale::English), entries);
        // "ab" is too short in every row, so a message is due each time and just its wording
        // varies.
        QCOMPARE(minLengthValidator(QStringLiteral("ab"), table, fieldKey), std::optional<QString>(message));
    }

    void businessProfileRecord()
    {
        // A null detail and a missing one both read as absent: "job" is null here and "refer_code"
        // isn't there. The unrelated "is_staff" is ignored.
        const auto read = BusinessProfile::fromJson(
            QJsonObject{{"businessname", "گل‌فروشی رز"}, {"job", QJsonValue::Null}, {"is_staff", false}});
        QCOMPARE(read.businessName, std::optional<QString>(QStringLiteral("گل‌فروشی رز")));
        QCOMPARE(read.job, std::nullopt);
        QCOMPARE(read.referCode, std::nullopt);
        QVERIFY(!read.isEmpty());
        // Writing isn't the exact reverse of reading: the three details are written even when
        // absent, as null, and "is_staff" doesn't come back.
        QCOMPARE(read.toJson(), (QJsonObject{{"businessname", "گل‌فروشی رز"},
                                             {"job", QJsonValue::Null},
                                             {"refer_code", QJsonValue::Null}}));
        // Emptiness is judged after trimming, so a tab or an empty text counts the same as no
        // detail.
        QVERIFY(BusinessProfile::fromJson(QJsonObject{{"job", " \t"}, {"refer_code", ""}}).isEmpty());
        // A detail of the wrong type is refused, not converted: 1234 doesn't become "1234". The
        // start-up check relies on this for its "detail not a text" row.
        QVERIFY_THROWS_EXCEPTION(JsonFormatError, BusinessProfile::fromJson(QJsonObject{{"refer_code", 1234}}));
        QVERIFY_THROWS_EXCEPTION(JsonFormatError, BusinessProfile::fromJson(QJsonObject{{"job", QJsonArray{}}}));
    }

    // A row without a scripted answer lets the server reply from the account of that phone. The
    // page moves on for staff or when at least one detail is filled. Whatever it can't read as
    // such, including an error or an odd status, leads to the form, so a failed check doesn't lock
    // a new owner out of filling it in.
    void startUpCheck_data()
    {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<std::optional<StandinReply>>("answer");
        QTest::addColumn<bool>("toDashboard");
        const auto scripted = [](const QJsonObject& body, int status = 200) {
            return std::optional<StandinReply>(StandinReply::json(status, body));
        };
        QTest::newRow("staff") << StandinAuth::staffPhone << std::optional<StandinReply>() << true;
        QTest::newRow("filled profile") << StandinAuth::ownerPhone << std::optional<StandinReply>() << true;
        QTest::newRow("empty profile") << kNewOwner << std::optional<StandinReply>() << false;
        QTest::newRow("only a job") << kNewOwner
                                    << scripted({{"success", true}, {"user", QJsonObject{{"job", "آرایشگاه"}}}})
                                    << true;
        // With "user" null the profile is taken from "data", and a referral code alone is enough
        // to count as filled. The next row does the same for the staff flag, with no "user" at
        // all.
        QTest::newRow("profile under data")
            << kNewOwner
            << scripted({{"success", true}, {"user", QJsonValue::Null}, {"data", QJsonObject{{"refer_code", "R12"}}}})
            << true;
        QTest::newRow("staff under data")
            << kNewOwner << scripted({{"success", true}, {"data", QJsonObject{{"is_staff", true}}}}) << true;
        QTest::newRow("white space only")
            << kNewOwner
            << scripted({{"success", true},
                         {"user", QJsonObject{{"businessname", "  "}, {"job", "\t"}, {"refer_code", QJsonValue::Null}}}})
            << false;
        // The flag has to be a JSON boolean; the text "true" doesn't make the user staff.
        QTest::newRow("is_staff as text") << kNewOwner
                                          << scripted({{"success", true}, {"user", QJsonObject{{"is_staff", "true"}}}})
                                          << false;
        // This body and that of the next row hold a job that would pass by itself, so the rows
        // show that "success" and a status of exactly 200 are checked as well.
        QTest::newRow("success false")
            << kNewOwner << scripted({{"success", false}, {"user", QJsonObject{{"job", "آرایشگاه"}}}}) << false;
        QTest::newRow("status 201")
            << kNewOwner << scripted({{"success", true}, {"user", QJsonObject{{"job", "آرایشگاه"}}}}, 201) << false;
        QTest::newRow("user not an object") << kNewOwner << scripted({{"success", true}, {"user", "x"}}) << false;
        QTest::newRow("detail not a text")
            << kNewOwner << scripted({{"success", true}, {"user", QJsonObject{{"job", 7}}}}) << false;
        QTest::newRow("server error") << kNewOwner << scripted({{"message", "خطا"}}, 500) << false;
    }

    void startUpCheck()
    {
        QFETCH(QString, phone);
        QFETCH(std::optional<StandinReply>, answer);
        QFETCH(bool, toDashboard);
        signInOn(m_server, m_ui->net(), phone);
        if (answer)
            m_server.scriptNext(QStringLiteral("/user/profile"), 1, *answer);
        // Without the delay the answer could arrive before the checks for the ring, which would
        // then fail by chance.
        m_server.delayNext(QStringLiteral("/user/profile"), 1, std::chrono::milliseconds(200));
        m_ui->open(QStringLiteral("/complete-profile"));
        auto* screen = m_ui->top<BusinessProfileScreen>();
        QVERIFY(screen);
        auto* form = screen->findChild<QWidget*>(QStringLiteral("businessProfileForm"));
        // Installed before the event loop gets a turn to deliver the answer, so even a brief flash
        // of the form would be counted.
        ShowCounter counter(form);
        // The ring shows while the check runs.
        QVERIFY(screen->isBusy());
        QVERIFY(screen->findChild<QWidget*>(QStringLiteral("progressRing"))->isVisible());
        QVERIFY(!form->isVisible());
        if (toDashboard) {
            QTRY_COMPARE(m_ui->topStandIn(), QStringLiteral("/dashboard"));
            QCOMPARE(m_ui->navigator()->depth(), 2);   // the page replaced itself
            // From here on the counter is read and not the form, which may have been deleted
            // together with its page. Zero means the user went to the dashboard without seeing the
            // form flicker by.
            QCOMPARE(counter.shows, 0);
        } else {
            QTRY_VERIFY(!screen->isBusy());
            QVERIFY(form->isVisible());
            // Details from a refused answer aren't carried over: in the "success false" row the
            // body holds a job, yet the job field stays empty.
            for (const char* name : {"referCodeField", "jobField", "businessNameField"})
                QCOMPARE(field(name)->text(), QString());
            QCOMPARE(m_ui->takeSnackTexts(), QStringList());   // no message
        }
        // One check per visit, with no silent repeat after a failure.
        QCOMPARE(m_server.requestCount(QStringLiteral("/user/profile")), 1);
    }

    // The two list columns are ordered differently: "errors" follows the page's referral code,
    // job, name, while "sent" follows the request's businessname, job, refer_code.
    void saveChecksAndTrims_data()
    {
        QTest::addColumn<QString>("referCode");
        QTest::addColumn<QString>("job");
        QTest::addColumn<QString>("businessName");
        QTest::addColumn<QStringList>("errors");   // refer, job, name; "" = none
        QTest::addColumn<QStringList>("sent");     // empty with errors: nothing sent
        QTest::newRow("all filled") << QStringLiteral(" R-12 ") << QStringLiteral("گل‌فروشی")
                                    << QStringLiteral("گل‌فروشی رز  ") << QStringList{"", "", ""}
                                    << QStringList{"businessname=گل‌فروشی رز", "job=گل‌فروشی", "refer_code=R-12"};
        // Three spaces pass the check as blank, and blank fields are left out of the request
        // altogether instead of being sent empty, so just the job remains.
        QTest::newRow("spaces pass and are left out")
            << QStringLiteral("   ") << QStringLiteral("آرایشگاه") << QString() << QStringList{"", "", ""}
            << QStringList{"job=آرایشگاه"};
        // Nothing is wrong here, so a request is still expected, one without fields. In the row
        // below the same empty list means that no request goes out.
        QTest::newRow("all empty") << QString() << QString() << QString() << QStringList{"", "", ""} << QStringList{};
        // "R1" and the padded two-letter job are both reported in one go, while "abc" has exactly
        // the three letters needed.
        QTest::newRow("two letters refused")
            << QStringLiteral("R1") << QStringLiteral(" گل ") << QStringLiteral("abc")
            << QStringList{"کد معرف باید دست‌کم ۳ حرف باشد", "حوزه فعالیت باید دست‌کم ۳ حرف باشد", ""}
            << QStringList{};
    }

    void saveChecksAndTrims()
    {
        QFETCH(QString, referCode);
        QFETCH(QString, job);
        QFETCH(QString, businessName);
        QFETCH(QStringList, errors);
        QFETCH(QStringList, sent);
        QVERIFY(openForm());
        TestInput::typeText(field("referCodeField")->lineEdit(), referCode);
        TestInput::typeText(field("jobField")->lineEdit(), job);
        TestInput::typeText(field("businessNameField")->lineEdit(), businessName);
        clickWidget(button("saveButton"));
        // One bad field is enough to hold back the whole save, even if the other two are fine.
        const bool refused = errors != QStringList{"", "", ""};
        QStringList shown;
        for (const char* name : {"referCodeField", "jobField", "businessNameField"})
            shown << field(name)->error().value_or(QString());
        QCOMPARE(shown, errors);
        if (refused) {
            // Lets a request that was sent by mistake reach the server; counting at once could
            // give zero too early.
            QTest::qWait(50);
            QCOMPARE(m_server.requestCount(QStringLiteral("/auth/complete-profile")), 0);
            QVERIFY(m_ui->top<BusinessProfileScreen>());
            return;
        }
        // The page leaves after the server has accepted the save, so by now there is a recorded
        // request for sentFields() to read.
        QTRY_COMPARE(m_ui->topStandIn(), QStringLiteral("/dashboard"));
        QCOMPARE(sentFields(m_server), sent);
    }

    void successShowsTheServersMessageOverTheWorkspace()
    {
        QVERIFY(openForm());
        // A text of the test's own, so the snack bar can have got it from nowhere but the answer.
        m_server.scriptNext(QStringLiteral("/auth/complete-profile"), 1,
                            StandinReply::json({{"success", true}, {"message", "خوش آمدید!"}}));
        TestInput::typeText(field("jobField")->lineEdit(), QStringLiteral("کافه"));
        clickWidget(button("saveButton"));
        QTRY_COMPARE(m_ui->topStandIn(), QStringLiteral("/dashboard"));
        QCOMPARE(m_ui->navigator()->depth(), 2);
        // Read after the page has been replaced, which shows that the message outlives the page
        // that asked for it.
        const auto snacks = m_ui->takeSnacks();
        QCOMPARE(snacks.size(), 1);
        QCOMPARE(snacks[0].text, QStringLiteral("خوش آمدید!"));
        QCOMPARE(snacks[0].color, Theme::colors().success);
    }

    void failureKeepsTheForm()
    {
        QVERIFY(openForm());
        // Holds the answer back long enough to look at the disabled buttons while the save is
        // running.
        m_server.delayNext(QStringLiteral("/auth/complete-profile"), 1, std::chrono::milliseconds(300));
        m_server.scriptNext(QStringLiteral("/auth/complete-profile"), 1,
                            StandinReply::failure(422, QStringLiteral("کد معرف پیدا نشد")));
        TestInput::typeText(field("referCodeField")->lineEdit(), QStringLiteral("ZZ9"));
        clickWidget(button("saveButton"));
        // Saving: ring in the save button, both buttons disabled.
        auto* save = qobject_cast<BusyButton*>(button("saveButton"));
        QVERIFY(save->isBusy());
        QVERIFY(!save->isEnabled());
        QVERIFY(!button("skipButton")->isEnabled());
        QTRY_VERIFY(!save->isBusy());
        QVERIFY(save->isEnabled());
        QVERIFY(button("skipButton")->isEnabled());
        QVERIFY(m_ui->top<BusinessProfileScreen>());
        // What was typed must survive the failure, so that the user can correct it and save again.
        QCOMPARE(field("referCodeField")->text(), QStringLiteral("ZZ9"));
        const auto snacks = m_ui->takeSnacks();
        QCOMPARE(snacks.size(), 1);
        // The server's message stands alone here; the profile page puts a prefix before its own.
        QCOMPARE(snacks[0].text, QStringLiteral("کد معرف پیدا نشد"));
        QCOMPARE(snacks[0].color, errorSnackColor);
    }

    void skipSendsNothing()
    {
        QVERIFY(openForm());
        TestInput::typeText(field("jobField")->lineEdit(), QStringLiteral("نانوایی"));
        clickWidget(button("skipButton"));
        // Compared without waiting: skipping involves no request, so the page changes within the
        // click itself.
        QCOMPARE(m_ui->topStandIn(), QStringLiteral("/dashboard"));
        QCOMPARE(m_ui->navigator()->depth(), 2);
        // As in the refused save, a request sent by mistake gets time to show up before the count.
        QTest::qWait(50);
        QCOMPARE(m_server.requestCount(QStringLiteral("/auth/complete-profile")), 0);
        QCOMPARE(m_ui->takeSnackTexts(), QStringList());
    }

    void screenshots()
    {
        QVERIFY(openForm());
        // Two letters are too few, so the save is refused, the page stays open and the picture
        // includes the message under the field.
        TestInput::typeText(field("jobField")->lineEdit(), QStringLiteral("گل"));
        TestInput::typeText(field("businessNameField")->lineEdit(), QStringLiteral("گل‌فروشی رز"));
        clickWidget(button("saveButton"));
        QVERIFY(m_ui->saveShot(QStringLiteral("profile-business-form")));
    }
};

ZORVEL_TEST_MAIN(BusinessProfileTest)
#include "tst_business_profile.moc"
