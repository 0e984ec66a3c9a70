/*
 * Checks the desktop services against real temporary files, real Qt dialogs, the kernel's routing
 * tables and the libraries mapped into the process. The cases build their own stores, pickers and
 * registries, and files are written in temporary folders, so no value passes from one case to the
 * next. What they do share is the process: a library loaded by one case stays visible to later
 * ones. The checks that a network plug-in or the devices library is absent therefore also depend
 * on what ran before them.
 */
#include "platform/barcode_scanner.h"
#include "platform/desktop/default_route.h"
#include "platform/desktop/desktop_plugins.h"
#include "platform/desktop/network_connectivity.h"
#include "platform/desktop/dialog_file_saver.h"
#include "platform/desktop/dialog_image_picker.h"
#include "platform/desktop/ini_settings_store.h"
#include "platform/device_info.h"
#include "platform/file_saver.h"
#include "platform/image_picker.h"
#include "platform/plugin_registry.h"
#include "platform/printing.h"
#include "platform/private_files.h"
#include "platform/settings_store.h"
#include "platform/version_block.h"
#include "tests/support/test_env.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <dlfcn.h>

// Qt Test runs a slot once for each row of the slot with the same name and the ending _data, and a
// slot without such a partner once.
class PlatformServicesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void versionSplitsAtPlus_data()
    {
        QTest::addColumn<QString>("product");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("build");
        QTest::newRow("with build") << "2.2.6+1" << "2.2.6" << "1";
        // Without a plus sign the whole text is the version and the build number is empty, not a
        // default such as 0.
        QTest::newRow("without build") << "2.2.6" << "2.2.6" << "";
    }
    void versionSplitsAtPlus()
    {
        QFETCH(QString, product);
        VersionBlock block;
        block.productVersion = product;
        // QTEST compares with the named column of the current row, which is why only the product
        // column is fetched above.
        QTEST(block.version(), "version");
        QTEST(block.buildNumber(), "build");
    }

    void settingsKeepTextsNumbersFlagsAndLists()
    {
        QTemporaryDir dir;
        // The first store lives in a block of its own, so it is gone before the second one opens
        // the same path and the values compared below must have come from the file.
        const QString path = dir.filePath(QStringLiteral("settings.ini"));
        {
            IniSettingsStore store(path);
            QVERIFY(!store.read(QStringLiteral("selected_language")).present());
            // A key that was never written is not an error: the read succeeds and merely has no
            // value. A caller can tell this apart from a failed read by looking at ok.
            QVERIFY(store.read(QStringLiteral("selected_language")).ok);
            QVERIFY(store.write(QStringLiteral("selected_language"), QStringLiteral("fa")));
            QVERIFY(store.write(QStringLiteral("store_name"), QStringLiteral("فروشگاه نمونه")));
            QVERIFY(store.write(QStringLiteral("receipt_copies"), 3));
            QVERIFY(store.write(QStringLiteral("receipt_silent"), true));
            QVERIFY(store.write(QStringLiteral("calendar.notif.types"), QStringList{"cheque", "چک"}));
        }
        IniSettingsStore reopened(path);
        QCOMPARE(reopened.read(QStringLiteral("store_name")).value.toString(), QStringLiteral("فروشگاه نمونه"));
        // The number and the flag are compared after toInt and toBool, so the checks hold whether
        // the store gives back the original type or its text form.
        QCOMPARE(reopened.read(QStringLiteral("receipt_copies")).value.toInt(), 3);
        QCOMPARE(reopened.read(QStringLiteral("receipt_silent")).value.toBool(), true);
        QCOMPARE(reopened.read(QStringLiteral("calendar.notif.types")).value.toStringList(),
                 (QStringList{"cheque", "چک"}));
        QVERIFY(reopened.keys().contains(QStringLiteral("selected_language")));
        QVERIFY(reopened.remove(QStringLiteral("selected_language")));
        QVERIFY(!reopened.read(QStringLiteral("selected_language")).present());
    }

    void failedWriteIsReportedAndChangesNothing()
    {
        QTemporaryDir dir;
        // The settings file's folder is a plain file: nothing can be written.
        QFile blocker(dir.filePath(QStringLiteral("blocker")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        IniSettingsStore store(dir.filePath(QStringLiteral("blocker/settings.ini")));
        QVERIFY(!store.write(QStringLiteral("selected_language"), QStringLiteral("en")));
        // The refused value must not be kept in memory either, or the running program would show a
        // setting that is lost at the next start.
        QVERIFY(!store.read(QStringLiteral("selected_language")).present());
    }

    // A settings file that cannot be read (a line without "=", a link in its
    // place) is moved aside as settings.ini.bad, the store starts empty and
    // works, says so once, and no other file is touched.
    void unreadableSettingsAreSetAside_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("link");
        QTest::newRow("line without =") << QByteArray("[General]\nselected_language=fa\nbroken line\n") << false;
        // The content of this row is well formed, so the link alone is the reason for setting the
        // file aside. In the first row it is the line without an equals sign.
        QTest::newRow("link to another file") << QByteArray("[General]\nselected_language=fa\n") << true;
    }
    void unreadableSettingsAreSetAside()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, link);
        QTemporaryDir dir;
        const QString data = dir.filePath(QStringLiteral("data"));
        QVERIFY(QDir().mkpath(data));
        const QString path = data + QStringLiteral("/settings.ini");
        const QString other = dir.filePath(QStringLiteral("other.ini"));
        // Returns a bool instead of using QVERIFY, which on failure would only leave the lambda
        // and let the test go on. The file is closed on return, so the bytes are on disk before a
        // store opens it.
        const auto writeFile = [](const QString& file, const QByteArray& bytes) {
            QFile out(file);
            return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
        };
        // In the link case the content goes to the other file and the settings path becomes a link
        // to it. Otherwise the content is written at the settings path itself.
        QVERIFY(writeFile(link ? other : path, content));
        if (link)
            QVERIFY(QFile::link(other, path));
        {
            IniSettingsStore store(path);
            QCOMPARE(store.takeSetAside(), std::optional<QString>(path + QStringLiteral(".bad")));
            QCOMPARE(store.takeSetAside(), std::nullopt);   // said once
            QVERIFY(store.read(QStringLiteral("selected_language")).ok);
            // The old file held fa for this key, so a missing value shows that nothing was taken
            // over from it. It also means that the fa read at the end can only come from the write
            // below.
            QVERIFY(!store.read(QStringLiteral("selected_language")).present());
            QVERIFY(store.write(QStringLiteral("selected_language"), QStringLiteral("fa")));
        }
        QFileInfo written(path);
        QVERIFY(!written.isSymLink());
        // The mask keeps just the group and other bits, and comparing with an empty set requires
        // all of them to be off. The owner's own bits are left out of the check.
        QCOMPARE(written.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                 QFile::Permissions());
        QCOMPARE(QFileInfo(data).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::ExeOther),
                 QFile::Permissions());
        QFile aside(path + QStringLiteral(".bad"));
        if (link) {
            // The link itself was renamed, not a copy of what it points to, so the file set aside
            // is still a link.
            QVERIFY(QFileInfo(aside.fileName()).isSymLink());
            QFile target(other);
            QVERIFY(target.open(QIODevice::ReadOnly));
            QCOMPARE(target.readAll(), content);   // the linked file is left whole
        } else {
            QVERIFY(aside.open(QIODevice::ReadOnly));
            QCOMPARE(aside.readAll(), content);
        }
        // The replacement is a regular, readable file, so a third store sets nothing aside and
        // finds the value that the second one wrote.
        IniSettingsStore again(path);
        QCOMPARE(again.takeSetAside(), std::nullopt);
        QCOMPARE(again.read(QStringLiteral("selected_language")).value.toString(), QStringLiteral("fa"));
    }

    // A private file replaces a link in its place (the target stays as it
    // was), is the owner's alone, and a failed write leaves the old file.
    void privateFilesNeverGoThroughALink()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("elsewhere.txt"));
        const QString path = dir.filePath(QStringLiteral("reminders.json"));
        {
            QFile out(target);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write("keep me");
        }
        // The link has to exist before the write: opening the path in the ordinary way would
        // follow it and overwrite the text in the target.
        QVERIFY(QFile::link(target, path));
        QVERIFY(writePrivateFile(path, "[]"));
        QVERIFY(!QFileInfo(path).isSymLink());
        QFile written(path);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), QByteArray("[]"));
        QCOMPARE(QFileInfo(path).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
        QFile kept(target);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("keep me"));
        QString error;
        // The missing parent folders are not created here. The call returns false and puts the
        // reason into the error text.
        QVERIFY(!writePrivateFile(dir.filePath(QStringLiteral("no/such/folder/x.json")), "x", &error));
        QVERIFY(!error.isEmpty());
        // Neither data nor inner exists yet, so one call has to create both levels. The
        // permissions are then checked on the inner one.
        QVERIFY(makePrivateFolder(dir.filePath(QStringLiteral("data/inner"))));
        QCOMPARE(QFileInfo(dir.filePath(QStringLiteral("data/inner"))).permissions()
                     & (QFile::ReadGroup | QFile::ReadOther | QFile::ExeGroup | QFile::ExeOther),
                 QFile::Permissions());
    }

    void fileSaverWritesAtomicallyOrThrows()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("فروش.csv"));
        // The static function does the write without a dialog, so the bytes and the failure can be
        // checked directly.
        DialogFileSaver::writeAtomically(path, QByteArrayLiteral("a,b\n1,2\n"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArrayLiteral("a,b\n1,2\n"));
        // Passes only if a FileSaveError is thrown: a normal return or another exception type
        // fails the test.
        QVERIFY_THROWS_EXCEPTION(FileSaveError,
                                 DialogFileSaver::writeAtomically(dir.filePath(QStringLiteral("no/such/dir/x.csv")), "x"));
    }

    // The image picker's open dialog: image files only, the chosen file's
    // path, nothing when cancelled.
    void imagePickerDialog()
    {
        QTemporaryDir dir;
        const QString photo = dir.filePath(QStringLiteral("photo.jpg"));
        {
            QFile file(photo);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("jpeg");
        }
        DialogImagePicker picker;
        // The picker does not hand out its dialog, so it is searched for by object name among the
        // top-level widgets. The visibility test keeps a closed dialog of the first round from
        // being taken for that of the second.
        const auto openDialog = []() -> QFileDialog* {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<QFileDialog*>(widget);
                if (dialog && dialog->objectName() == QLatin1String("imagePickDialog") && dialog->isVisible())
                    return dialog;
            }
            return nullptr;
        };
        for (const bool choose : {true, false}) {
            // The placeholder differs from both expected results, the photo's path and no value,
            // so neither comparison can pass before the picker has answered.
            std::optional<QString> chosen = QStringLiteral("<not yet>");
            bool done = false;
            // A coroutine lambda reads its captures from the lambda object, so run has to stay
            // alive until the coroutine ends. Written as a temporary that is called at once, it
            // would leave the resumed code with dangling references.
            auto run = [&]() -> QCoro::Task<void> {
                chosen = co_await picker.pickImage(nullptr, QStringLiteral("انتخاب تصویر"));
                done = true;
            };
            // The call returns when the coroutine first suspends, and the waiting check below then
            // runs the event loop in which the dialog appears.
            QCoro::Task<void> running = run();
            QTRY_VERIFY(openDialog());
            QFileDialog* dialog = openDialog();
            QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFile);
            QCOMPARE(dialog->windowTitle(), QStringLiteral("انتخاب تصویر"));
            const QString filter = dialog->nameFilters().join(u' ');
            for (const char* suffix : {"*.png", "*.jpg", "*.jpeg", "*.webp"})
                QVERIFY2(filter.contains(QLatin1String(suffix)), suffix);
            if (choose) {
                dialog->selectFile(photo);
                // QFileDialog makes accept protected while QDialog has it public, hence the cast.
                // The call is virtual and still runs the file dialog's own version.
                static_cast<QDialog*>(dialog)->accept();   // as the dialog's open button does
            } else {
                dialog->reject();
            }
            // The flag is set after the result is stored, so once it is true the result is final.
            QTRY_VERIFY(done);
            QCOMPARE(chosen, choose ? std::optional<QString>(photo) : std::nullopt);
        }
    }

    void defaultRouteFromTheKernelTables_data()
    {
        QTest::addColumn<QByteArray>("ipv4");
        QTest::addColumn<QByteArray>("ipv6");
        QTest::addColumn<bool>("connected");
        const QByteArray header = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
        // This route is up, with flags 0001, but its destination and mask are not zero. It reaches
        // one subnet and must not count as a default route.
        const QByteArray subnet = "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n";
        // The first line is a host route, since its prefix length of hex 80 is 128 bits. The
        // second has an all-zero destination with prefix length 00, as a default route has, but
        // its flags 00200200 contain the reject bit 0200 and lack the up bit 0001. Neither may
        // count as a connection.
        const QByteArray loopback6 =
            "00000000000000000000000000000001 80 00000000000000000000000000000000 00 "
            "00000000000000000000000000000000 00000000 00000006 00000000 80200001       lo\n"
            // The kernel's own "unreachable" default, on the loopback interface.
            "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
            "00000000000000000000000000000000 ffffffff 00000001 00000000 00200200       lo\n";
        // Flags 0003 are up (0001) plus gateway (0002), and destination and mask are all zero, so
        // this is a usable default route.
        QTest::newRow("ipv4 default") << header + "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n" + subnet
                                      << loopback6 << true;
        QTest::newRow("a subnet only") << header + subnet << loopback6 << false;
        // The same route with flags 0002 keeps the gateway bit but has lost the up bit, so it does
        // not count.
        QTest::newRow("ipv4 default down") << header + "eth0\t00000000\t010200C0\t0002\t0\t0\t0\t00000000\t0\t0\t0\n"
                                           << loopback6 << false;
        // Flags 0201 are up plus reject (0200): the kernel refuses traffic on this route although
        // it is up.
        QTest::newRow("ipv4 default rejected") << header + "eth0\t00000000\t00000000\t0201\t0\t0\t0\t00000000\t0\t0\t0\n"
                                               << QByteArray() << false;
        // A default route in one of the two tables is enough. The added IPv6 line has prefix
        // length 00 and flags 00000003, while the IPv4 table holds just the subnet.
        QTest::newRow("ipv6 default only") << header + subnet
            << loopback6 + "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
                           "fd000000000000000000000000000001 00000400 00000004 00000000 00000003     eth0\n"
            << true;
        QTest::newRow("nothing readable") << QByteArray() << QByteArray() << false;
        // Both lines begin like a default route but end before the flags field. Such a line is to
        // be passed over, not read past its end or taken as connected.
        QTest::newRow("cut lines") << header + "eth0\t00000000\n" << QByteArray("00000000000000000000000000000000 00\n") << false;
    }

    void defaultRouteFromTheKernelTables()
    {
        QFETCH(QByteArray, ipv4);
        QFETCH(QByteArray, ipv6);
        QFETCH(bool, connected);
        QCOMPARE(hasDefaultRoute(ipv4, ipv6), connected);
    }

    // The state follows this computer's routing tables; they are read again
    // only while someone listens for changes, and no network monitor plug-in
    // (with the GLib it maps) is loaded for it.
    void connectivityReadsTheRoutesAndWatchesOnlyWhileListened()
    {
#if !defined(Q_OS_LINUX)
        QSKIP("the routing tables are read on Linux only");
#endif
        const auto slurp = [](const char* path) {
            QFile file(QString::fromLatin1(path));
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        // The expected state is worked out from the live tables, so the test holds on a computer
        // with or without a network. They are read just before the object is asked, so that both
        // see the same routes.
        const bool connected = hasDefaultRoute(slurp("/proc/net/route"), slurp("/proc/net/ipv6_route"));
        NetworkConnectivity network;
        QCOMPARE(Connectivity::isOffline(network.current()), !connected);
        QVERIFY(!network.isWatching());
        {
            // The spy's connection to the signal is what counts as listening. Its destruction at
            // the end of the block disconnects it, and the watching has to stop after that.
            QSignalSpy changes(&network, &Connectivity::changed);
            QTRY_VERIFY(network.isWatching());
        }
        QTRY_VERIFY(!network.isWatching());
        // The process map lists the path of each mapped file, so a loaded plug-in would show up by
        // its folder or file name.
        QFile maps(QStringLiteral("/proc/self/maps"));
        QVERIFY(maps.open(QIODevice::ReadOnly));
        const QByteArray mapped = maps.readAll();
        QVERIFY2(!mapped.contains("networkinformation"), "a network monitor plug-in was loaded");
    }

    void desktopPluginsAreRegisteredUnderTheirNames()
    {
        VersionBlock version;
        version.productVersion = QStringLiteral("2.2.6+1");
        version.companyName = QStringLiteral("Zorvel");
        version.productName = QStringLiteral("zorvel");
        PluginRegistry registry;
        registerDesktopPlugins(registry, version);
        QVERIFY(registry.get<SettingsStore>(QString::fromLatin1(PluginName::settingsStore)));
        QVERIFY(registry.get<FileSaver>(QString::fromLatin1(PluginName::fileSaver)));
        QVERIFY(registry.get<ImagePicker>(QString::fromLatin1(PluginName::imagePicker)));
        auto* device = registry.get<DeviceInfo>(QString::fromLatin1(PluginName::deviceInfo));
        QVERIFY(device);
        // The product version 2.2.6+1 has to arrive split, with 2.2.6 here and 1 as the build
        // number.
        QCOMPARE(device->appVersion(), QStringLiteral("2.2.6"));
        QCOMPARE(device->buildNumber(), QStringLiteral("1"));
        // The model depends on the computer that runs the test, so it is only required not to be
        // empty.
        QVERIFY(!device->deviceModel().isEmpty());
        QVERIFY(userDataFolder(version).endsWith(QStringLiteral("/Zorvel/zorvel")));
        QVERIFY(QDir(userDataFolder(version)).exists());
    }

    // The printers and the camera scanner come from the devices library, which
    // is loaded on the first controller asked for, not when they are registered.
    void deviceServicesLoadTheirLibraryOnFirstUse()
    {
        const auto devicesLoaded = [] {
            // With RTLD_NOLOAD the call never loads the library and gives a handle only if it is
            // already in the process. That handle counts as one more reference, which dlclose
            // gives back.
            void* handle = dlopen(ZORVEL_BIN_DIR "/libzorvel_platform_devices.so", RTLD_LAZY | RTLD_NOLOAD);
            if (handle)
                dlclose(handle);
            return handle != nullptr;
        };
        PluginRegistry registry;
        registerDesktopPlugins(registry, VersionBlock());
        QVERIFY(registry.get<Printing>(QString::fromLatin1(PluginName::printing)));
        auto* scanner = registry.get<BarcodeScanner>(QString::fromLatin1(PluginName::barcodeScanner));
        QVERIFY(scanner);
        // This has to stand before createController, since the library remains loaded afterwards.
        // It shows that registering the plug-ins and fetching both interfaces was not enough to
        // load it.
        QVERIFY(!devicesLoaded());

        BarcodeScannerSettings settings;
        // With automatic start off, the new controller is expected to stay idle, as checked below.
        settings.autoStart = false;
        // As the parent, it deletes the controller at the end of the test. Being declared after
        // the registry, it is destroyed first, so the controller goes before the registry does.
        QObject owner;
        BarcodeScannerController* controller = scanner->createController(settings, &owner);
        QVERIFY(controller);
        QVERIFY(devicesLoaded());
        QCOMPARE(controller->state(), BarcodeScannerController::State::idle);
        QCOMPARE(controller->parent(), &owner);
    }
};

ZORVEL_PLAIN_TEST_MAIN(PlatformServicesTest)
#include "tst_platform_services.moc"
