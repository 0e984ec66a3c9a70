// The desktop file saver on the real path: the export menu of a list, the
// engine's export request, the save dialog and the write, with the dialog
// driven as a user would and with a seam just below it.
#include "platform/desktop/dialog_file_saver.h"
#include "tests/support/chosen_path_saver.h"
#include "platform/plugin_registry.h"
#include "resources/resource_list_screen.h"
#include "tests/resources/list_fixture.h"
#include "tests/support/test_async.h"
#include "tests/support/test_input.h"
#include "tests/support/test_main.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>

#include <functional>

using namespace ListTest;
using Screen = ResourceListScreen<Gadget>;
using Area = ResourceListView::Area;

namespace {

// Runs `act` on the save dialog once it is shown.
void whenDialogShows(std::function<void(QFileDialog*)> act)
{
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [act, poll] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QFileDialog*>(top);
            if (dialog && dialog->isVisible()) {
                act(dialog);
                // A step that failed leaves the dialog open: cancel it, so the test ends.
                QTimer::singleShot(5000, dialog, [dialog] {
                    if (dialog->isVisible())
                        dialog->reject();
                });
                *poll = {};
                return;
            }
        }
        QTimer::singleShot(10, *poll);
    };
    QTimer::singleShot(0, *poll);
}

// Types `name` into the dialog's name field and presses its Save button.
void typeNameAndSave(QFileDialog* dialog, const QString& name)
{
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QVERIFY(edit);
    if (name.contains(u'/')) {
        // A whole path arrives pasted.
        edit->setText(name);
        QTest::keyClick(edit, Qt::Key_Return);
        return;
    }
    edit->selectAll();
    TestInput::typeText(edit, name);
    auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    QVERIFY(buttons);
    QPushButton* save = buttons->button(QDialogButtonBox::Save);
    QVERIFY(save && save->isEnabled());
    QTest::mouseClick(save, Qt::LeftButton);
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class DialogFileSaverTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { QApplication::setAttribute(Qt::AA_DontUseNativeDialogs); }

    // A name typed into the real dialog is written, as typed (in the dialog's
    // folder) or as a full path; a name without a suffix takes the suggested one.
    void dialogWritesTheTypedName_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::newRow("suggested name") << "" << "محصولات.xlsx";
        QTest::newRow("plain name") << "فروش امروز.xlsx" << "فروش امروز.xlsx";
        QTest::newRow("no suffix") << "report" << "report.xlsx";
        QTest::newRow("full path") << "{dir}/sub/out.xlsx" << "sub/out.xlsx";
    }
    void dialogWritesTheTypedName()
    {
        QFETCH(QString, typed);
        QFETCH(QString, written);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
        typed.replace(QStringLiteral("{dir}"), dir.path());
        QWidget window;
        window.show();
        DialogFileSaver saver;
        whenDialogShows([&](QFileDialog* dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("ذخیره فایل خروجی"));
            QVERIFY(dialog->isModal());
            dialog->setDirectory(dir.path());
            if (typed.isEmpty())
                dialog->selectFile(QStringLiteral("محصولات.xlsx"));
            else
                typeNameAndSave(dialog, typed);
            if (typed.isEmpty())
                QTest::keyClick(dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")), Qt::Key_Return);
        });
        const std::optional<QString> path = TestAsync::await(
            saver.saveFile(&window, QStringLiteral("ذخیره فایل خروجی"), QStringLiteral("محصولات.xlsx"), "PK\x03\x04"));
        QVERIFY(path);
        QCOMPARE(QFileInfo(*path).canonicalFilePath(), QFileInfo(dir.filePath(written)).canonicalFilePath());
        QCOMPARE(readAll(dir.filePath(written)), QByteArray("PK\x03\x04"));
    }

    // Cancelling writes nothing; a dialog closed with the window under it
    // ends the wait as a cancel instead of leaving it open for good.
    void dialogCancelledOrGoneWritesNothing_data()
    {
        QTest::addColumn<bool>("windowCloses");
        QTest::newRow("cancel") << false;
        QTest::newRow("window closes") << true;
    }
    void dialogCancelledOrGoneWritesNothing()
    {
        QFETCH(bool, windowCloses);
        QTemporaryDir dir;
        auto* window = new QWidget;
        window->show();
        DialogFileSaver saver;
        whenDialogShows([&](QFileDialog* dialog) {
            dialog->setDirectory(dir.path());
            if (windowCloses)
                delete window;
            else
                QTest::keyClick(dialog, Qt::Key_Escape);
        });
        const std::optional<QString> path =
            TestAsync::await(saver.saveFile(window, QStringLiteral("t"), QStringLiteral("x.csv"), "a"));
        QVERIFY(!path);
        QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
        if (!windowCloses)
            delete window;
    }

    // A folder that cannot be written is named in the failure.
    void unwritableFolderIsReported()
    {
        QTemporaryDir dir;
        QFile blocker(dir.filePath(QStringLiteral("blocker")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        ChosenPathSaver saver;
        saver.answer = dir.filePath(QStringLiteral("blocker/x.csv"));
        try {
            TestAsync::await(saver.saveFile(nullptr, QStringLiteral("t"), QStringLiteral("x.csv"), "a"));
            QFAIL("no failure");
        } catch (const FileSaveError& error) {
            const QString text = QString::fromUtf8(error.what());
            QVERIFY2(text.contains(QStringLiteral("نمی‌توان فایل نوشت")), qPrintable(text));
            QVERIFY2(text.contains(QStringLiteral("blocker")), qPrintable(text));
        }
    }

    // The whole path from a list's export menu: the file the server made is
    // saved, and the user is told what happened.
    void exportFromTheListReachesTheFile_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("choice");   // "" = cancel
        QTest::addColumn<QString>("suggested");
        QTest::addColumn<QString>("snack");
        QTest::newRow("excel") << 0 << "out.xlsx" << "کالای آزمایشی.xlsx" << "فایل با موفقیت ذخیره شد";
        QTest::newRow("csv") << 1 << "out.csv" << "کالای آزمایشی.csv" << "فایل با موفقیت ذخیره شد";
        QTest::newRow("cancelled") << 1 << "" << "کالای آزمایشی.csv" << "ذخیره‌سازی لغو شد";
        QTest::newRow("folder not writable") << 0 << "blocker/out.xlsx" << "کالای آزمایشی.xlsx"
                                             << "خطا در دریافت خروجی: در پوشه «{dir}/blocker» نمی‌توان فایل نوشت؛ "
                                                "پوشه دیگری را انتخاب کنید";
    }
    void exportFromTheListReachesTheFile()
    {
        QFETCH(int, entry);
        QFETCH(QString, choice);
        QFETCH(QString, suggested);
        QFETCH(QString, snack);
        QTemporaryDir dir;
        QFile blocker(dir.filePath(QStringLiteral("blocker")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        snack.replace(QStringLiteral("{dir}"), dir.path());

        ListHarness h;
        h.seedGadgets(3);
        auto* saver = new ChosenPathSaver;
        if (!choice.isEmpty())
            saver->answer = dir.filePath(choice);
        h.net().app.registry.registerPlugin(QString::fromLatin1(PluginName::fileSaver), saver);
        auto* screen = h.show(new Screen(gadgetDefinition(), gadgetProvider()));
        QVERIFY(waitForArea(screen, Area::content));
        screen->exportMenu()->actions().at(entry)->trigger();
        QTRY_VERIFY(h.snacks()->isShowing());
        QCOMPARE(h.takeSnackTexts(), QStringList{snack});
        QCOMPARE(saver->lastSuggested, suggested);
        const QByteArray bytes = readAll(dir.filePath(choice));
        if (snack.startsWith(QStringLiteral("فایل"))) {
            QVERIFY(!bytes.isEmpty());
            if (entry == 0)
                QVERIFY(bytes.startsWith("PK"));   // an Excel workbook is a zip archive
            else
                QVERIFY(bytes.contains("کالا 1"));
        } else {
            QVERIFY(bytes.isEmpty());
        }
    }
};

ZORVEL_TEST_MAIN(DialogFileSaverTest)
#include "tst_dialog_file_saver.moc"
