// The support page, its contacts and openExternalLink.

#include "shell/support/open_external_link.h"
#include "shell/support/support_contact_card.h"
#include "shell/support/support_contacts.h"
#include "shell/support/support_screen.h"
#include "tests/shell/profile/page_harness.h"
#include "tests/support/test_main.h"

#include <QLabel>
#include <QRegularExpression>
#include <QtTest>

// Checks the support contacts as plain data first, then the page that shows them, then what a
// click does through openExternalLink. The page harness is rebuilt for every test and its launcher
// records links instead of opening them, so a test sets the launcher's behaviour, clicks a card,
// and reads back the recorded launches and the snack bars. Launches finish asynchronously, so
// their results are polled for and not read straight after the click.
class SupportPageTest : public QObject {
    Q_OBJECT

    StandinServer m_server;
    std::unique_ptr<PageHarness> m_ui;

    // Gives null when the top page is not a SupportScreen, so callers verify the pointer before
    // using it. The page sits above /base and can therefore be popped.
    SupportScreen* openSupport()
    {
        m_ui->open(QStringLiteral("/support"));
        return m_ui->top<SupportScreen>();
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_server.start()); }

    void init()
    {
        m_ui = std::make_unique<PageHarness>(m_server.origin());
        // A page below the one under test leaves the navigator something to return to after a pop.
        m_ui->open(QStringLiteral("/base"));
    }

    void cleanup() { m_ui.reset(); }

    void contactsFollowTheSupportNumber()
    {
        const QString national = supportPhoneNational();
        // The national form is a 0 and ten digits, 11 characters in all. The checks below rely on
        // that leading 0.
        QVERIFY2(QRegularExpression(QStringLiteral("^0\\d{10}$")).match(national).hasMatch(), qPrintable(national));
        const QString international = supportPhoneInternational();
        // The international form swaps the leading 0 for 98: 11 characters less one, plus two,
        // gives the 12 checked next.
        QCOMPARE(international, QStringLiteral("98") + national.mid(1));
        QCOMPARE(international.size(), 12);

        const QList<SupportContact> contacts = supportContacts();
        QCOMPARE(contacts.size(), 4);
        // The order is part of the contract: the tests below pick cards by index, such as 1 for
        // Telegram and 3 for the phone.
        const QList<SupportChannel> order{SupportChannel::WhatsApp, SupportChannel::Telegram, SupportChannel::Bale,
                                          SupportChannel::Phone};
        for (int i = 0; i < 4; ++i)
            QCOMPARE(contacts[i].channel, order[i]);
        // Messenger chats are web links on the messengers' short-link hosts.
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(contacts[i].link.scheme(), QStringLiteral("https"));
            QVERIFY(!contacts[i].link.host().isEmpty());
            QCOMPARE(contacts[i].mode, UrlLauncher::Mode::ExternalApplication);
        }
        QCOMPARE(contacts[0].link.path(), u'/' + international);
        // Telegram's path has a plus sign before the number, while the paths at index 0 and 2
        // start with the bare digits.
        QCOMPARE(contacts[1].link.path(), QStringLiteral("/+") + international);
        QCOMPARE(contacts[2].link.path(), u'/' + international);
        // The phone link keeps the national form with its leading 0, unlike the three chats.
        QCOMPARE(contacts[3].link, QUrl(QStringLiteral("tel:") + national));
        QCOMPARE(contacts[3].mode, UrlLauncher::Mode::PlatformDefault);
        QCOMPARE(contacts[0].title, QStringLiteral("ارتباط از طریق واتساپ"));
        QCOMPARE(contacts[2].subtitle, QStringLiteral("مناسب زمانی که اینترنت بین‌الملل قطع است"));
        QCOMPARE(contacts[3].title, QStringLiteral("تماس تلفنی"));
    }

    void pageShowsTheFourCards()
    {
        SupportScreen* screen = openSupport();
        QVERIFY(screen);
        QCOMPARE(screen->findChild<QLabel*>(QStringLiteral("appBarTitle"))->text(), QStringLiteral("پشتیبانی"));
        QCOMPARE(screen->findChild<QLabel*>(QStringLiteral("supportHeading"))->text(),
                 QStringLiteral("چطور می‌تونیم کمکتون کنیم؟"));
        QCOMPARE(screen->findChild<QLabel*>(QStringLiteral("supportIntro"))->text(),
                 QStringLiteral("برای ارتباط با پشتیبانی، یکی از روش‌های زیر را انتخاب کنید"));
        QCOMPARE(screen->findChild<QLabel*>(QStringLiteral("supportClosing"))->text(),
                 QStringLiteral("پشتیبانی زورول همیشه کنار شماست"));
        // Reading the titles from the cards shows that the page keeps the order of
        // supportContacts().
        QStringList titles;
        for (SupportContactCard* card : screen->cards())
            titles << card->titleLabel()->text();
        QCOMPARE(titles, (QStringList{"ارتباط از طریق واتساپ", "ارتباط از طریق تلگرام", "ارتباط از طریق بله",
                                      "تماس تلفنی"}));
        QVERIFY(m_ui->saveShot(QStringLiteral("support-page")));
    }

    void cardsOpenTheirLinks()
    {
        SupportScreen* screen = openSupport();
        QVERIFY(screen);
        const QList<SupportContact> contacts = supportContacts();
        for (int i = 0; i < 4; ++i)
            clickWidget(screen->cards()[i]);
        // All four clicks are made before any result is awaited, so the launches must also be
        // recorded in click order for the comparison by index to hold.
        QTRY_COMPARE(m_ui->launcher().launched.size(), 4);
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(m_ui->launcher().launched[i].url, contacts[i].link);
            QCOMPARE(m_ui->launcher().launched[i].mode, contacts[i].mode);
        }
        // A launch that succeeds leaves no message.
        QCOMPARE(m_ui->takeSnackTexts(), QStringList());
        // A second quick tap opens the link again; the page does not change.
        clickWidget(screen->cards()[0]);
        clickWidget(screen->cards()[0]);
        // Four launches from the loop and two from the quick taps make 6; a card that ignored a
        // repeated tap would stop at 5.
        QTRY_COMPARE(m_ui->launcher().launched.size(), 6);
        QCOMPARE(m_ui->top<SupportScreen>(), screen);
    }

    void cardOpensFromTheKeyboard()
    {
        SupportScreen* screen = openSupport();
        QVERIFY(screen);
        // The key goes to the focused card, so this covers the path without a mouse: Return has to
        // do the same as a click.
        screen->cards()[1]->setFocus();
        QTest::keyClick(screen->cards()[1], Qt::Key_Return);
        QTRY_COMPARE(m_ui->launcher().launched.size(), 1);
        QCOMPARE(m_ui->launcher().launched[0].url, supportContacts()[1].link);
    }

    void phoneCardWithoutATelephoneApplication()
    {
        // Makes the launcher behave as if nothing handles tel links. It is set before the click,
        // since the card's launch meets it then.
        m_ui->launcher().missingHandlers.insert(QStringLiteral("tel"));
        SupportScreen* screen = openSupport();
        QVERIFY(screen);
        clickWidget(screen->cards()[3]);
        QTRY_VERIFY(m_ui->snacks()->isShowing());
        QVERIFY(m_ui->saveShot(QStringLiteral("support-no-phone-app")));
        const auto snacks = m_ui->takeSnacks();
        // One click gives one message, even though the launch did not succeed.
        QCOMPARE(snacks.size(), 1);
        QCOMPARE(snacks[0].text, QStringLiteral("برنامهٔ مورد نظر روی این دستگاه نصب نیست"));
        // An invalid colour means that none was set for this snack bar.
        QVERIFY(!snacks[0].color.isValid());   // plain
    }

    void openExternalLinkOutcomes_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("fail");
        QTest::addColumn<QStringList>("snacks");
        // The two flags give three outcomes: success is silent, a refused launch says that the
        // application is not installed, and a failed one says that the link could not be opened.
        QTest::newRow("opened") << true << false << QStringList{};
        QTest::newRow("not opened") << false << false
                                    << QStringList{QStringLiteral("برنامهٔ مورد نظر روی این دستگاه نصب نیست")};
        // The answer is true here as well, so the message can come only from the failure and not
        // from a refusal.
        QTest::newRow("failed") << true << true << QStringList{QStringLiteral("باز کردن این لینک ممکن نشد")};
    }

    void openExternalLinkOutcomes()
    {
        QFETCH(bool, answer);
        QFETCH(bool, fail);
        QFETCH(QStringList, snacks);
        QWidget* screen = m_ui->navigator()->top();
        m_ui->launcher().launchAnswer = answer;
        m_ui->launcher().fail = fail;
        // Waits for the whole operation, so the launches and snack bars can be read at once
        // without polling.
        await(openExternalLink(screen, QUrl(QStringLiteral("https://example.ir/chat"))));
        // The launcher records the attempt in all three rows, including the refused and the failed
        // one.
        QCOMPARE(m_ui->launcher().launched.size(), 1);
        // No mode is passed above, so this also pins the default of openExternalLink.
        QCOMPARE(m_ui->launcher().launched[0].mode, UrlLauncher::Mode::ExternalApplication);
        QCOMPARE(m_ui->takeSnackTexts(), snacks);
    }

    void nothingIsSaidOnceTheScreenHasClosed_data()
    {
        QTest::addColumn<bool>("fail");
        QTest::newRow("not opened") << false;
        QTest::newRow("failed") << true;
    }

    void nothingIsSaidOnceTheScreenHasClosed()
    {
        QFETCH(bool, fail);
        SupportScreen* screen = openSupport();
        QVERIFY(screen);
        // Holds the launcher's answer back so that the page can be closed while the launch is
        // still pending. Both rows would lead to a message if the page were still open.
        m_ui->launcher().holdAnswers = true;
        m_ui->launcher().launchAnswer = false;
        m_ui->launcher().fail = fail;
        clickWidget(screen->cards()[0]);
        // The launch has to be under way before the page is popped; otherwise the test would not
        // cover an answer that arrives late.
        QTRY_COMPARE(m_ui->launcher().launched.size(), 1);
        QVERIFY(m_ui->navigator()->pop());
        // Popping may leave the page waiting for deletion. Running the deferred deletes makes sure
        // that it is really gone before the answer is released.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTRY_VERIFY(!m_ui->navigator()->findChild<SupportScreen*>());
        m_ui->launcher().releaseAnswers();
        // The absence of a message cannot be polled for, so a late one gets 30 ms to appear.
        QTest::qWait(30);
        QCOMPARE(m_ui->takeSnackTexts(), QStringList());
    }
};

ZORVEL_TEST_MAIN(SupportPageTest)
#include "tst_support_page.moc"
