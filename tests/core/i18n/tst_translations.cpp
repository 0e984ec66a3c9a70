/*
 * Checks how translation tables are parsed, looked up and chosen by locale. The early tests feed
 * hand-written JSON to fromJson, so their result rests on no shipped file, while the last one
 * loads real tables through loadTranslations and walks screenKeys over them. Functions ending in
 * _data fill rows, and Qt Test runs the function of the same name once per row.
 */
#include "core/i18n/app_localizations.h"
#include "tests/support/test_main.h"

#include <stdexcept>

class TranslationsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void missingKeyShowsTheKeyAndValuesBecomeText()
    {
        const auto table = AppLocalizations::fromJson(
            QLocale(QLocale::Persian), R"({"send_button": "ارسال", "count": 5, "ratio": 2.5, "on": true})");
        QCOMPARE(table.translate("send_button"), QStringLiteral("ارسال"));
        QCOMPARE(table.translate("phone_hint"), QStringLiteral("phone_hint"));
        QCOMPARE(table.translate("count"), QStringLiteral("5"));
        QCOMPARE(table.translate("ratio"), QStringLiteral("2.5"));
        QCOMPARE(table.translate("on"), QStringLiteral("true"));
    }

    void malformedFilesFail_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("not json") << QByteArray("{oops");
        QTest::newRow("array") << QByteArray("[1, 2]");
        // Zero bytes are not a JSON document, so an empty file must throw as broken syntax does,
        // not pass as a table without entries.
        QTest::newRow("empty") << QByteArray();
    }
    void malformedFilesFail()
    {
        QFETCH(QByteArray, json);
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, AppLocalizations::fromJson(QLocale(QLocale::Persian), json));
    }

    void supportedLanguages_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<bool>("supported");
        QTest::newRow("fa") << QLocale(QLocale::Persian, QLocale::Iran) << true;
        // A second territory for Persian: support must not hinge on Iran alone.
        QTest::newRow("fa_AF") << QLocale(QLocale::Persian, QLocale::Afghanistan) << true;
        QTest::newRow("ar") << QLocale(QLocale::Arabic, QLocale::Egypt) << true;
        QTest::newRow("en_GB") << QLocale(QLocale::English, QLocale::UnitedKingdom) << true;
        QTest::newRow("de") << QLocale(QLocale::German) << false;
    }
    void supportedLanguages()
    {
        QFETCH(QLocale, locale);
        QTEST(AppLocalizations::isSupported(locale), "supported");
    }

    // Every shipped file is a flat object with a real text for every key a screen reads.
    void shippedFilesHaveEveryKey_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::newRow("fa") << QLocale(QLocale::Persian, QLocale::Iran);
        QTest::newRow("ar") << QLocale(QLocale::Arabic);
        QTest::newRow("en") << QLocale(QLocale::English);
    }
    void shippedFilesHaveEveryKey()
    {
        QFETCH(QLocale, locale);
        const auto table = AppLocalizations::loadTranslations(locale);
        for (const QString& key : AppLocalizations::screenKeys()) {
            const QString text = table.translate(key);
            // A missing key comes back as the key itself, so text equal to its key marks a gap;
            // trimming also rejects a value made of spaces. The failure message names the key.
            QVERIFY2(text != key && !text.trimmed().isEmpty(), qPrintable(key));
        }
        QVERIFY(table.translate("min_length_3").contains(QStringLiteral("{{field}}")));
    }
};

ZORVEL_TEST_MAIN(TranslationsTest)
#include "tst_translations.moc"
