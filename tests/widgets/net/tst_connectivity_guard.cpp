// ensureConnected and NoInternetDialog over a fake connectivity monitor.

#include "widgets/net/connectivity_guard.h"
#include "widgets/net/no_internet_dialog.h"
#include "platform/fakes/fake_connectivity.h"
#include "tests/support/net_harness.h"
#include "tests/support/test_main.h"

#include <QLabel>
#include <QPushButton>

// Each test gets a new TestApp and a shown screen, then moves the fake monitor between online and
// offline. Two results are watched: what the guard answers at once, and how often the retry
// callback runs afterwards.
class ConnectivityGuardTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestApp> m_app;
    std::unique_ptr<QWidget> m_screen;
    int m_retries = 0;

    FakeConnectivity& monitor() { return *m_app->fakes.connectivity; }

    // True means the caller may go on. When offline it gives false while the dialog stays open,
    // and the callback runs later, if the connection returns.
    bool guard() { return await(ensureConnected(m_screen.get(), [this] { ++m_retries; })); }

    NoInternetDialog* openDialog() const
    {
        // The dialog is a child of the screen. A closed one can remain a child until its deferred
        // deletion, so visibility decides.
        const auto dialogs = m_screen->findChildren<NoInternetDialog*>();
        for (auto* dialog : dialogs) {
            if (dialog->isVisible())
                return dialog;
        }
        return nullptr;
    }

    // Offline, with the dialog shown.
    NoInternetDialog* goOffline()
    {
        // The monitor must be offline before the guard asks. A null result tells the caller that
        // no dialog appeared.
        monitor().setOffline();
        if (guard())
            return nullptr;
        return openDialog();
    }

private Q_SLOTS:
    void init()
    {
        m_app = std::make_unique<TestApp>();
        m_screen = std::make_unique<QWidget>();
        m_screen->resize(800, 600);
        m_screen->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_screen.get()));
        m_retries = 0;
    }

    void cleanup()
    {
        // The screen goes first: it owns any open dialog, which is subscribed to the monitor held
        // by the app's fakes.
        m_screen.reset();
        m_app.reset();
    }

    void onlineGoesOn()
    {
        QVERIFY(guard());
        QCOMPARE(openDialog(), nullptr);
        QCOMPARE(m_retries, 0);
    }

    void offlineShowsTheNotice()
    {
        auto* dialog = goOffline();
        QVERIFY(dialog);
        QVERIFY(dialog->isModal());
        QCOMPARE(m_retries, 0);
        const auto labels = dialog->findChildren<QLabel*>();
        QStringList texts;
        for (auto* label : labels)
            texts.append(label->text());
        QVERIFY(texts.contains(NoInternetDialog::titleText));
        QVERIFY(texts.contains(NoInternetDialog::messageText));
        QCOMPARE(dialog->retryButton()->text(), NoInternetDialog::retryText);
        QCOMPARE(monitor().subscriberCount(), 1);
    }

    void returningConnectionClosesAndRetriesOnce()
    {
        auto* dialog = goOffline();
        QVERIFY(dialog);
        // Deletion happens later in the event loop, so the raw pointer cannot show it; the
        // QPointer turns null when it does.
        const QPointer<NoInternetDialog> watched(dialog);
        monitor().setKinds({Connectivity::Kind::None});   // still offline: nothing happens
        QVERIFY(dialog->isVisible());
        QCOMPARE(m_retries, 0);

        monitor().setKinds({Connectivity::Kind::Ethernet});
        // Checked without waiting, because the retry runs inside the change report itself.
        QCOMPARE(m_retries, 1);
        QTRY_VERIFY(!watched);
        QCOMPARE(monitor().subscriberCount(), 0);
        // Later changes have no effect.
        monitor().setKinds({Connectivity::Kind::Wifi});
        monitor().setOffline();
        monitor().setOnline();
        QCOMPARE(m_retries, 1);
    }

    void retryButtonWaitsForTheConnection()
    {
        auto* dialog = goOffline();
        QVERIFY(dialog);
        QTest::mouseClick(dialog->retryButton(), Qt::LeftButton);
        // Gives the button's check time to finish before asserting that nothing changed.
        QTest::qWait(20);
        QVERIFY(dialog->isVisible());
        QCOMPARE(m_retries, 0);

        // Back online without a change report: the button finds out.
        monitor().kinds = {Connectivity::Kind::Wifi};
        QTest::mouseClick(dialog->retryButton(), Qt::LeftButton);
        QTRY_COMPARE(m_retries, 1);
        QVERIFY(!dialog->isVisible());
        QCOMPARE(monitor().subscriberCount(), 0);
    }

    void changeAndButtonTogetherRetryOnce()
    {
        auto* dialog = goOffline();
        QVERIFY(dialog);
        monitor().kinds = {Connectivity::Kind::Wifi};
        QTest::mouseClick(dialog->retryButton(), Qt::LeftButton);
        // Two triggers now compete: the click's own check and the change report. Whichever comes
        // first must disarm the other, so the count ends at 1.
        monitor().setOnline();
        QTest::qWait(50);
        QCOMPARE(m_retries, 1);
    }

    void onlyTheConnectionClosesIt()
    {
        auto* dialog = goOffline();
        QVERIFY(dialog);
        QTest::keyClick(dialog, Qt::Key_Escape);
        // QWidget::close returns false when the close event is ignored, so Escape, closing and
        // reject are all covered here.
        QVERIFY(!dialog->close());
        dialog->reject();
        QVERIFY(dialog->isVisible());
        // Shown again, it still holds one subscription.
        dialog->hide();
        dialog->show();
        QCOMPARE(monitor().subscriberCount(), 1);
        QCOMPARE(m_retries, 0);
    }

    void noRetryCallbackJustCloses()
    {
        monitor().setOffline();
        // The callback is optional; without it the guard still answers false and the dialog still
        // closes on reconnection.
        QVERIFY(!await(ensureConnected(m_screen.get())));
        auto* dialog = openDialog();
        QVERIFY(dialog);
        monitor().setOnline();
        QVERIFY(!dialog->isVisible());
    }

    void screenAlreadyGoneGoesOn()
    {
        monitor().setOffline();
        // With no screen to hold a dialog, the guard answers true even offline, and the callback
        // is not run.
        QVERIFY(await(ensureConnected(nullptr, [this] { ++m_retries; })));
        QCOMPARE(m_retries, 0);
    }
};

ZORVEL_TEST_MAIN(ConnectivityGuardTest)
#include "tst_connectivity_guard.moc"
