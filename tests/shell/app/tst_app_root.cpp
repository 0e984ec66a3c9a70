/*
 * Drives AppRoot and LanguageChoiceScreen with a fake settings store, checking how the app's
 * language is read at start, chosen, saved and shown. The store answers only after the event loop
 * has run, so tests that act on the language first wait for AppRoot to report one. A choice then
 * runs from the card to the store, on to the state behind selectedLanguageProvider, and from there
 * to AppRoot's layout direction, texts and current page. Failures are set through flags on the
 * fake, before the read or write they are meant to hit.
 */
#include "shell/app/app_root.h"
#include "core/i18n/app_localizations.h"
#include "shell/i18n/language_choice_screen.h"
#include "core/i18n/language_notifier.h"
#include "widgets/nav/navigator.h"
#include "widgets/nav/route_not_found_page.h"
#include "platform/fakes/fake_settings_store.h"
#include "tests/support/test_app.h"
#include "tests/support/test_main.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>

namespace {
// Finds a card by its object name, so "en" looks for "languageCard_en" at any depth under the
// screen. The result is null when no such card exists.
QWidget* card(QWidget* screen, const QString& code)
{
    return screen->findChild<QWidget*>(QStringLiteral("languageCard_") + code);
}
// The language page, opened on its own route (whatever "/" shows).
LanguageChoiceScreen* openLanguagePage(AppRoot& root)
{
    // The cast gives null when the navigator returns some other page, so tests that go on to use
    // the screen verify it first.
    return qobject_cast<LanguageChoiceScreen*>(root.navigator()->pushReplacementNamed(QStringLiteral("/language")));
}
// Clicks the centre in the widget's own coordinates; the widget must not be null, because its
// rectangle is read here.
void tap(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}
QString okButtonText()
{
    // A fresh box is built on every call, so the text shows the language in force at that moment
    // and not one a longer-lived button was made under.
    QDialogButtonBox box(QDialogButtonBox::Ok);
    return box.button(QDialogButtonBox::Ok)->text();
}
} // namespace

class AppRootTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void emptyStoreGivesPersianAndWritesNothing()
    {
        TestApp app;
        AppRoot root;
        auto& language = app.container->read(selectedLanguageProvider);
        QVERIFY(!language.state());   // until the store has answered
        QTRY_COMPARE(language.state(), std::optional<QString>(QStringLiteral("fa")));
        // Persian is only a fallback here: it is not saved, so the store still shows that nobody
        // has chosen.
        QCOMPARE(app.fakes.settings->writeCount, 0);
        QCOMPARE(root.currentLanguage(), QStringLiteral("fa"));
        QCOMPARE(QGuiApplication::layoutDirection(), Qt::RightToLeft);
        // Nothing chosen yet: the choice is offered.
        QTest::qWait(20);
        QVERIFY(openLanguagePage(root));
        // Gives the page time to leave by itself; checking at once could pass before a late
        // replacement happened.
        QTest::qWait(20);
        QVERIFY(qobject_cast<LanguageChoiceScreen*>(root.navigator()->top()));
    }

    void storedLanguageIsTakenAtStart()
    {
        TestApp app;
        // The value has to be in the store before AppRoot is built, because the language is read
        // at start.
        app.fakes.settings->values.insert(QStringLiteral("selected_language"), QStringLiteral("ar"));
        AppRoot root;
        QTRY_COMPARE(root.currentLanguage(), QStringLiteral("ar"));
        QCOMPARE(QGuiApplication::layoutDirection(), Qt::RightToLeft);
        QCOMPARE(translationsOf(&root).translate("confirm"), QStringLiteral("تأكيد"));
        // A language chosen earlier: the choice gives way to the registration page.
        openLanguagePage(root);
        // The page is replaced only once events run, hence the retrying check. The depth of 1 then
        // shows that the new page took its place and was not stacked on it.
        QTRY_VERIFY(!qobject_cast<LanguageChoiceScreen*>(root.navigator()->top()));
        QCOMPARE(root.navigator()->depth(), 1);
    }

    void choosingEnglishSwitchesLiveAndBack()
    {
        TestApp app;
        AppRoot root;
        root.resize(1280, 720);
        root.show();
        QTRY_COMPARE(root.currentLanguage(), QStringLiteral("fa"));
        // Taken before the switch, as the reference for the return to Persian at the end.
        const QString persianOk = okButtonText();

        auto* screen = openLanguagePage(root);
        QVERIFY(screen);
        tap(card(screen, QStringLiteral("en")));
        // From here to the button text nothing waits: the write, the state, the direction and the
        // translations must all be done by the time the click returns. Only the change of page may
        // come later.
        QCOMPARE(app.fakes.settings->values.value(QStringLiteral("selected_language")).toString(),
                 QStringLiteral("en"));
        QCOMPARE(root.currentLanguage(), QStringLiteral("en"));
        QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);
        // The direction is checked on the application and on the root widget, since a widget can
        // hold a direction of its own.
        QCOMPARE(root.layoutDirection(), Qt::LeftToRight);
        QCOMPARE(translationsOf(&root).translate("confirm"), QStringLiteral("Confirm"));
        QCOMPARE(okButtonText(), QStringLiteral("OK"));
        QTRY_VERIFY(!qobject_cast<LanguageChoiceScreen*>(root.navigator()->top()));

        // Back to Persian without a restart.
        QVERIFY(app.container->read(selectedLanguageProvider).setLanguage(QStringLiteral("fa")));
        QCOMPARE(QGuiApplication::layoutDirection(), Qt::RightToLeft);
        QCOMPARE(root.layoutDirection(), Qt::RightToLeft);
        QCOMPARE(okButtonText(), persianOk);
        // Without this, the comparison above would also pass if the button text had never been
        // translated at all.
        QVERIFY(persianOk != QStringLiteral("OK"));
    }

    // The cards are buttons for the keyboard and for assistive tools: Tab
    // reaches each, Enter or Space chooses, and the accessible press action too.
    void chooseWithoutAMouse_data()
    {
        QTest::addColumn<QString>("code");
        // Picks the way of choosing: "accessible" and "enter" are compared by name, and any other
        // value ends up pressing Space.
        QTest::addColumn<QString>("how");
        QTest::newRow("tab and enter") << "en" << "enter";
        QTest::newRow("tab and space") << "ar" << "space";
        QTest::newRow("accessible press") << "en" << "accessible";
    }
    void chooseWithoutAMouse()
    {
        QFETCH(QString, code);
        QFETCH(QString, how);
        TestApp app;
        AppRoot root;
        root.resize(1024, 700);
        root.show();
        // Qt reports a focus widget only while one of its windows is active, and the Tab loop
        // below depends on it.
        QApplication::setActiveWindow(&root);
        QTRY_COMPARE(root.currentLanguage(), QStringLiteral("fa"));
        auto* screen = openLanguagePage(root);
        QVERIFY(screen);
        QWidget* target = card(screen, code);
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(target);
        QVERIFY(face);
        QCOMPARE(face->role(), QAccessible::Button);
        // The accessible name is the language's name in its own script, even while the interface
        // is Persian.
        QCOMPARE(face->text(QAccessible::Name), code == QLatin1String("en") ? QStringLiteral("English")
                                                                              : QStringLiteral("العربية"));
        if (how == QLatin1String("accessible")) {
            QVERIFY(face->actionInterface());
            // Checked first so that a missing press action fails here, and not later as a language
            // that never changed.
            QVERIFY(face->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
            face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        } else {
            // Stops at the target or after six Tabs, so an unreachable card fails the next check
            // instead of looping forever. While nothing has focus, the key goes to the screen.
            for (int i = 0; i < 6 && QApplication::focusWidget() != target; ++i)
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : screen, Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), target);
            QTest::keyClick(target, how == QLatin1String("enter") ? Qt::Key_Return : Qt::Key_Space);
        }
        QTRY_COMPARE(root.currentLanguage(), code);
        QCOMPARE(app.fakes.settings->values.value(QStringLiteral("selected_language")).toString(), code);
        QTRY_VERIFY(!qobject_cast<LanguageChoiceScreen*>(root.navigator()->top()));
    }

    void failedWriteKeepsStateAndPage()
    {
        TestApp app;
        AppRoot root;
        QTRY_COMPARE(root.currentLanguage(), QStringLiteral("fa"));
        auto* screen = openLanguagePage(root);
        QVERIFY(screen);
        // Set after the start has settled, so that the choice is what meets the failure.
        app.fakes.settings->failWrites = true;
        tap(card(screen, QStringLiteral("en")));
        // The checks below expect nothing to change, so a late change must first get time to show
        // itself.
        QTest::qWait(20);
        QCOMPARE(app.container->read(selectedLanguageProvider).state(), std::optional<QString>(QStringLiteral("fa")));
        QCOMPARE(root.currentLanguage(), QStringLiteral("fa"));
        QCOMPARE(root.navigator()->top(), screen);
    }

    void unreadableStoreLeavesNoLanguage()
    {
        TestApp app;
        app.fakes.settings->failReads = true;
        auto& language = app.container->read(selectedLanguageProvider);
        // The state is also empty before the store answers, so only after this wait does the check
        // show that a failed read, unlike an empty store, does not fall back to Persian.
        QTest::qWait(20);
        QVERIFY(!language.state());
    }

    void choiceScreenShowsThreeCardsInOrder()
    {
        TestApp app;
        LanguageChoiceScreen screen;
        const auto& choices = LanguageChoiceScreen::choices();
        // Guards the indexing below, as a failed comparison leaves the test function.
        QCOMPARE(choices.size(), 3);
        QCOMPARE(choices[0].name, QStringLiteral("فارسی"));
        QCOMPARE(choices[1].name, QStringLiteral("العربية"));
        QCOMPARE(choices[2].name, QStringLiteral("English"));
        // Ties the list to the screen: each code must have a card under its object name, and each
        // flag path must load, since a pixmap that fails to load is null.
        for (const auto& choice : choices) {
            QVERIFY(card(&screen, choice.code));
            QVERIFY(!QPixmap(choice.flag).isNull());
        }
        QCOMPARE(screen.findChild<QLabel*>(QStringLiteral("appBarTitle"))->text(), QStringLiteral("انتخاب زبان"));
    }
};

ZORVEL_TEST_MAIN(AppRootTest)
#include "tst_app_root.moc"
