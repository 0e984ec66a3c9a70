// The desktop link opener asks the system whether an application handles a
// scheme before it opens such a link.

#include "platform/desktop/desktop_url_launcher.h"
#include "tests/support/test_async.h"
#include "tests/support/test_main.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using TestAsync::await;

namespace {

// Puts a stand-in `xdg-mime` that prints `answer` first on PATH.
class FakeXdgMime {
public:
    // The script appends its arguments as one line to the file asked in its own folder, then
    // prints the answer. The answer stands between single quotes in the shell text, so it must not
    // contain one itself.
    explicit FakeXdgMime(const QByteArray& answer, int exitCode = 0) : m_oldPath(qgetenv("PATH"))
    {
        QFile script(m_dir.filePath(QStringLiteral("xdg-mime")));
        script.open(QIODevice::WriteOnly);
        script.write("#!/bin/sh\necho \"$@\" >> \"$(dirname \"$0\")/asked\"\nprintf '%s' '" + answer + "'\nexit "
                     + QByteArray::number(exitCode) + "\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The old PATH stays behind the new folder because the script still has to find dirname.
        qputenv("PATH", m_dir.path().toLocal8Bit() + ':' + m_oldPath);
    }
    ~FakeXdgMime() { qputenv("PATH", m_oldPath); }

    // Empty when the script never ran, because its first run creates the file. Each run adds a
    // line, so a comparison with one line also shows that there was one query.
    QByteArray asked() const
    {
        QFile log(m_dir.filePath(QStringLiteral("asked")));
        return log.open(QIODevice::ReadOnly) ? log.readAll().trimmed() : QByteArray();
    }

private:
    QTemporaryDir m_dir;
    QByteArray m_oldPath;
};

} // namespace

class DesktopUrlLauncherTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void schemesWithoutAnApplication_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<bool>("canLaunch");
        QTest::newRow("no handler") << QByteArray() << 0 << false;
        QTest::newRow("a handler") << QByteArray("org.example.Dialer.desktop\n") << 0 << true;
        // Exit code 3 with no output still gives true: a failed query does not prove that no
        // application exists, while the same empty output with exit code 0 does.
        QTest::newRow("the query failed") << QByteArray() << 3 << true;
    }

    void schemesWithoutAnApplication()
    {
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
        QSKIP("the handler query of this system is not a program");
#endif
        QFETCH(QByteArray, answer);
        QFETCH(int, exitCode);
        QFETCH(bool, canLaunch);
        FakeXdgMime xdgMime(answer, exitCode);
        DesktopUrlLauncher launcher;
        QCOMPARE(await(launcher.canLaunch(QUrl(QStringLiteral("tel:09120000000")))), canLaunch);
        QCOMPARE(xdgMime.asked(), QByteArray("query default x-scheme-handler/tel"));
        if (!canLaunch) {
            // Nothing is started for a link that nothing can open.
            QVERIFY(!await(launcher.launch(QUrl(QStringLiteral("tel:09120000000")), UrlLauncher::Mode::PlatformDefault)));
        }
    }

    void webLinksNeedNoQuery()
    {
        // An empty answer would make a queried scheme fail, so a true result together with an
        // empty log shows that https skips the query. The braces keep this from being parsed as a
        // function declaration.
        FakeXdgMime xdgMime{QByteArray()};
        DesktopUrlLauncher launcher;
        QVERIFY(await(launcher.canLaunch(QUrl(QStringLiteral("https://example.ir/a")))));
        QCOMPARE(xdgMime.asked(), QByteArray());
    }

    void invalidLinks()
    {
        DesktopUrlLauncher launcher;
        QVERIFY(!await(launcher.canLaunch(QUrl())));
        // This parses as a relative link with an empty scheme, a different case from the invalid
        // empty QUrl above.
        QVERIFY(!await(launcher.canLaunch(QUrl(QStringLiteral("no-scheme")))));
        QVERIFY(!await(launcher.launch(QUrl(), UrlLauncher::Mode::ExternalApplication)));
    }
};

ZORVEL_TEST_MAIN(DesktopUrlLauncherTest)
#include "tst_desktop_url_launcher.moc"
