/*
 * Exercises the transient messages, the export save prompt and the small dialog helpers without
 * waiting on real files or users. Messages raised from any widget inside a window reach the
 * SnackHost built on that window, so each snack test makes the host first and then reads its
 * state. The host shows one message and queues the rest. Export tests need a TestApp alive before
 * the call, because its fake saver both supplies the answer and records what it was asked.
 */
#include "widgets/feedback/feedback.h"
#include "widgets/feedback/snack_host.h"
#include "platform/fakes/fake_file_saver.h"
#include "tests/support/test_app.h"
#include "tests/support/test_async.h"
#include "tests/support/test_main.h"

#include <QDialog>

class FeedbackTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void snacksQueueAndShowFourSecondsEach()
    {
        QWidget window;
        window.resize(800, 600);
        SnackHost host(&window);
        auto* screen = new QWidget(&window);
        showErrorSnack(screen, QStringLiteral("ذخیره نشد"));
        showSnackMessage(screen, QStringLiteral("ذخیره شد"));
        QCOMPARE(host.currentText(), QStringLiteral("ذخیره نشد"));
        QCOMPARE(host.currentBackground(), std::optional<QColor>(QColor(0xF4, 0x43, 0x36)));
        QCOMPARE(host.durationMs(), 4000);
        QCOMPARE(host.pendingCount(), 1);
        // Ends the current snack by hand, so the queue moves on without a real wait; the pending
        // message then gets its own full 4000 ms.
        host.expireCurrent();   // four seconds later
        QCOMPARE(host.currentText(), QStringLiteral("ذخیره شد"));
        QCOMPARE(host.currentBackground(), std::nullopt);
        QCOMPARE(host.durationMs(), 4000);
        host.expireCurrent();
        QVERIFY(!host.isShowing());
    }

    void snackTimerEndsTheSnack()
    {
        QWidget window;
        SnackHost host(&window);
        showColoredSnack(&window, QStringLiteral("انجام شد"), Qt::green);
        QVERIFY(host.isShowing());
        // The real timer runs here, and 6000 ms leaves two seconds of slack over the 4000 ms
        // duration.
        QTRY_VERIFY_WITH_TIMEOUT(!host.isShowing(), 6000);
    }

    void errorSnackAfterTheScreenClosedShowsNothing()
    {
        QWidget window;
        SnackHost host(&window);
        // QPointer turns null when the widget is deleted, which is how the helper can tell that
        // the screen has gone.
        QPointer<QWidget> screen = new QWidget(&window);
        delete screen.data();
        showErrorSnackIfMounted(screen, QStringLiteral("خطا"));
        QVERIFY(!host.isShowing());
    }

    void snackActionRunsOnce()
    {
        QWidget window;
        SnackHost host(&window);
        int runs = 0;
        host.show({QStringLiteral("خطا در اتصال به سرور"), std::nullopt, QStringLiteral("تلاش مجدد"), [&] { ++runs; }});
        host.triggerAction();
        QCOMPARE(runs, 1);
        QVERIFY(!host.isShowing());
    }

    void exportSaveFileAsksWithTitleAndName()
    {
        TestApp app;
        auto path = TestAsync::await(exportSaveFile(nullptr, QByteArrayLiteral("x"), QStringLiteral("محصولات.csv")));
        QCOMPARE(path, std::optional<QString>(QStringLiteral("/tmp/saved")));
        QCOMPARE(app.fakes.fileSaver->lastTitle, QStringLiteral("ذخیره فایل خروجی"));
        QCOMPARE(app.fakes.fileSaver->lastName, QStringLiteral("محصولات.csv"));
        QCOMPARE(app.fakes.fileSaver->lastBytes, QByteArrayLiteral("x"));
    }

    void exportSaveFileCancelledGivesNone()
    {
        TestApp app;
        // An empty answer stands for the user cancelling, and it must come back as no path.
        app.fakes.fileSaver->answer = std::nullopt;
        QCOMPARE(TestAsync::await(exportSaveFile(nullptr, "x", QStringLiteral("a.xlsx"))), std::nullopt);
    }

    void cardLookAndDialogClosers()
    {
        const CardDecoration look = cardDecoration();
        QCOMPARE(look.background, QColor(Qt::white));
        QCOMPARE(look.radius, 16);
        // QColor stores alpha as an integer, so 0.05 comes back slightly rounded and needs a
        // tolerance.
        QVERIFY(qAbs(look.shadowColor.alphaF() - 0.05f) < 0.001f);
        QCOMPARE(look.shadowOffsetY, 4);
        QCOMPARE(look.shadowBlur, 10);

        QDialog confirm;
        confirm.open();
        popWithTrue(&confirm);
        QCOMPARE(confirm.result(), int(QDialog::Accepted));
        confirm.open();
        popWithFalse(&confirm);
        QCOMPARE(confirm.result(), int(QDialog::Rejected));
    }
};

ZORVEL_TEST_MAIN(FeedbackTest)
#include "tst_feedback.moc"
