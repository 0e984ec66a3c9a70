/*
 * Pins down how two amount formatters rewrite what is typed into a line edit: which characters
 * count, where group marks go, when an edit is refused and where the caret lands. Each formatter
 * is tested twice. First formatEdit is called directly with an old and a new value, which isolates
 * the rule from any widget. Then the formatter is attached to a real QLineEdit and driven by key
 * presses, which also covers the path from key to text. Expected carets follow the digits to the
 * left of the caret, not the raw position, since group marks come and go.
 */
#include "widgets/input/amount_input_formatter.h"
#include "widgets/input/decimal_amount_input_formatter.h"

#include "tests/support/test_input.h"
#include "tests/support/test_main.h"

#include <QLineEdit>
#include <QSignalSpy>

using Mode = AmountInputFormatter::Mode;
using Grouping = DecimalAmountInputFormatter::Grouping;
// Lets the enum travel through a QTest data column, where addColumn and QFETCH store values as
// QVariant.
Q_DECLARE_METATYPE(Mode)
Q_DECLARE_METATYPE(Grouping)

// Shown by QCOMPARE when a value differs.
char* toString(const TextEditValue& value)
{
    // Gives text such as "12,345" caret 6. QTest::toString allocates the result and QCOMPARE
    // deletes it, so a pointer to a local or static buffer must not be returned here.
    return QTest::toString(QStringLiteral("\"%1\" caret %2").arg(value.text).arg(value.cursor));
}

namespace {

// A line edit with a formatter attached, typed into as a keyboard would.
struct Field {
    QLineEdit edit;
    explicit Field(Mode mode) { AmountInputFormatter::attach(&edit, mode); }
    explicit Field(Grouping grouping) { DecimalAmountInputFormatter::attach(&edit, grouping); }

    // Types one character at a time and records the text after each key.
    QStringList type(const QString& keys)
    {
        // Holds one entry per key, including keys that change nothing, so expected lists are as
        // long as the key string.
        QStringList seen;
        for (QChar c : keys) {
            TestInput::typeText(&edit, QString(c));
            seen << edit.text();
        }
        return seen;
    }
    void key(Qt::Key k, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            QTest::keyClick(&edit, k);
    }
};

} // namespace

class TestAmountInput : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // ---- AmountInputFormatter: the edit rule -------------------------------

    void amountFormatEdit_data()
    {
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<QString>("oldText");
        QTest::addColumn<int>("oldCursor");
        QTest::addColumn<QString>("newText");
        QTest::addColumn<int>("newCursor");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("cursor");

        // Five digits stand before the caret, and in "12,345" the fifth digit ends at position 6
        // because of the added mark.
        QTest::newRow("persian digits read as ascii") << Mode::Standard << "" << 0 << u"۱۲۳۴۵"_qs << 5 << "12,345" << 6;
        // Arabic-Indic zeros and an ASCII 7 mix in one input: all are read as digits, then the
        // leading zeros go, leaving one digit before the caret.
        QTest::newRow("leading zeros drop") << Mode::Standard << "" << 0 << u"٠٠7"_qs << 3 << "7" << 1;
        QTest::newRow("zero stays") << Mode::Standard << "" << 0 << "0" << 1 << "0" << 1;
        // Stripping leading zeros stops at the last one, so an all-zero input stays a visible "0"
        // and does not become empty.
        QTest::newRow("many zeros become one") << Mode::Standard << "" << 0 << "000" << 3 << "0" << 1;
        QTest::newRow("last digit deleted") << Mode::Standard << "5" << 1 << "" << 0 << "" << 0;
        // The space and the unit are dropped, leaving seven digits; the caret moves from 15 to the
        // end of the nine-character result.
        QTest::newRow("paste with unit") << Mode::Standard << "" << 0 << u"1,234,567 تومان"_qs << 15 << "1,234,567" << 9;
        QTest::newRow("twelve digits accepted") << Mode::Standard << "" << 0 << "123456789012" << 12
                                                << "123,456,789,012" << 15;
        // The edit would make thirteen digits, so the old text and its caret at 3 come back, not
        // the new caret at 4.
        QTest::newRow("thirteenth digit refused") << Mode::Standard << "123,456,789,012" << 3 << "1234,456,789,012" << 4
                                                  << "123,456,789,012" << 3;
        // The length is checked before leading zeros are stripped: "0123456789012" is thirteen
        // digits and is refused, although its value would fit in twelve.
        QTest::newRow("a zero in front counts as a digit") << Mode::Standard << "123,456,789,012" << 0
                                                           << "0123,456,789,012" << 1 << "123,456,789,012" << 0;
        // Two digits, 1 and 5, precede the caret, so it lands at 2, ahead of the group mark.
        QTest::newRow("insert in the middle keeps the caret after it")
            << Mode::Standard << "1,234" << 1 << "15,234" << 2 << "15,234" << 2;
        // The raw text is "1,5|234". Two digits precede the caret, and regrouping to "15,234" puts
        // it at 2, one less than the raw position.
        QTest::newRow("insert right after a group mark")
            << Mode::Standard << "1,234" << 2 << "1,5234" << 3 << "15,234" << 2;
        // The only digit before the caret is the zero that gets stripped, so the caret falls back
        // to 0.
        QTest::newRow("zero typed in front of a number") << Mode::Standard << "5" << 0 << "05" << 1 << "5" << 0;
        QTest::newRow("letters dropped") << Mode::Standard << "12" << 2 << "12x" << 3 << "12" << 2;
        // Plain mode keeps ASCII digits only; Persian ones are dropped like letters, which here
        // leaves an empty text.
        QTest::newRow("plain drops persian digits") << Mode::Plain << "" << 0 << u"۱۲۳"_qs << 3 << "" << 0;
        QTest::newRow("plain groups ascii") << Mode::Plain << "" << 0 << "1234" << 4 << "1,234" << 5;
        // Plain mode has a higher cap, fifteen digits against twelve in Standard. Four group marks
        // bring the caret to 19.
        QTest::newRow("plain takes fifteen digits") << Mode::Plain << "" << 0 << "123456789012345" << 15
                                                    << "123,456,789,012,345" << 19;
        QTest::newRow("plain refuses sixteen") << Mode::Plain << "1" << 1 << "1234567890123456" << 16 << "1" << 1;
    }
    void amountFormatEdit()
    {
        QFETCH(Mode, mode);
        QFETCH(QString, oldText);
        QFETCH(int, oldCursor);
        QFETCH(QString, newText);
        QFETCH(int, newCursor);
        QFETCH(QString, text);
        QFETCH(int, cursor);
        const AmountInputFormatter formatter(mode);
        // TextEditValue compares text and caret together, so a correct text with a misplaced caret
        // still fails.
        QCOMPARE(formatter.formatEdit({oldText, oldCursor}, {newText, newCursor}), (TextEditValue{text, cursor}));
    }

    // ---- AmountInputFormatter on a real field, key by key -------------------

    void amountTypedKeyByKey_data()
    {
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("persian keyboard")
            << Mode::Standard << u"۱۲۳۴۵۶۷"_qs
            << QStringList{"1", "12", "123", "1,234", "12,345", "123,456", "1,234,567"};
        QTest::newRow("arabic keyboard") << Mode::Standard << u"٩٠٠٠"_qs << QStringList{"9", "90", "900", "9,000"};
        // The second zero collapses into the first, then typing 1 makes "01", which becomes "1":
        // the placeholder zero vanishes once a real digit follows.
        QTest::newRow("zeros first") << Mode::Standard << "0012" << QStringList{"0", "0", "1", "12"};
        // The letter, the sign and the space each leave the text as it was, which is why "1" shows
        // three times and "12" twice.
        QTest::newRow("other keys ignored") << Mode::Standard << u"1a-2 ۳"_qs
                                            << QStringList{"1", "1", "1", "12", "12", "123"};
        // Thirteen keys are typed. The last one would exceed the cap, so the final two entries are
        // equal.
        QTest::newRow("cap at twelve digits")
            << Mode::Standard << "9876543210987"
            << QStringList{"9", "98", "987", "9,876", "98,765", "987,654", "9,876,543", "98,765,432",
                           "987,654,321", "9,876,543,210", "98,765,432,109", "987,654,321,098", "987,654,321,098"};
        QTest::newRow("plain ignores persian digits") << Mode::Plain << u"۱2۳4"_qs << QStringList{"", "2", "2", "24"};
    }
    void amountTypedKeyByKey()
    {
        QFETCH(Mode, mode);
        QFETCH(QString, keys);
        QFETCH(QStringList, texts);
        Field field(mode);
        QCOMPARE(field.type(keys), texts);
        // After typing at the end, the caret must still be at the end, even on keys where a group
        // mark was inserted.
        QCOMPARE(field.edit.cursorPosition(), field.edit.text().size());
    }

    void amountEditsInTheMiddle()
    {
        Field field(Mode::Standard);
        field.type("1234567");
        QCOMPARE(field.edit.text(), "1,234,567");

        // After "4": Backspace takes the 4, the caret stays after the 3.
        field.edit.setCursorPosition(5);
        field.key(Qt::Key_Backspace);
        QCOMPARE(field.edit.text(), "123,567");
        QCOMPARE(field.edit.cursorPosition(), 3);

        // Typing there puts the digit back where the caret is.
        field.type(u"۸"_qs);
        QCOMPARE(field.edit.text(), "1,238,567");
        QCOMPARE(field.edit.cursorPosition(), 5);

        // Delete takes the digit after the caret, jumping the group mark.
        field.edit.setCursorPosition(0);
        // Removing the leading 1 leaves ",238,567"; the orphaned mark disappears in the regrouping
        // and the caret has no digits before it.
        field.key(Qt::Key_Delete);
        QCOMPARE(field.edit.text(), "238,567");
        QCOMPARE(field.edit.cursorPosition(), 0);

        // Deleting a group mark alone only moves the caret across it.
        field.edit.setCursorPosition(4);
        field.key(Qt::Key_Backspace);
        QCOMPARE(field.edit.text(), "238,567");
        QCOMPARE(field.edit.cursorPosition(), 3);
    }

    // With twelve digits present, any further digit is refused wherever it is typed. The caret
    // must stay at 5, inside the number, and not jump to the end as a plain text replacement would
    // make it do.
    void amountRefusedEditKeepsTextAndCaret()
    {
        Field field(Mode::Standard);
        field.type("123456789012");
        field.edit.setCursorPosition(5); // after "1,234"
        field.type("9");
        QCOMPARE(field.edit.text(), "123,456,789,012");
        QCOMPARE(field.edit.cursorPosition(), 5);
    }

    void amountDeletingEverythingLeavesEmpty()
    {
        Field field(Mode::Standard);
        field.type("12");
        field.key(Qt::Key_Backspace, 2);
        QCOMPARE(field.edit.text(), QString());
        QCOMPARE(field.edit.cursorPosition(), 0);
        // An empty optional field is still acceptable: Return submits it.
        QSignalSpy submitted(&field.edit, &QLineEdit::returnPressed);
        // QLineEdit emits returnPressed only when its validator accepts the text, so the signal
        // count shows that empty text is acceptable.
        field.key(Qt::Key_Return);
        QCOMPARE(submitted.count(), 1);
    }

    void amountPasteAndSetText()
    {
        Field field(Mode::Standard);
        // Text arrives in one piece, as with a paste. Persian digits are converted, and the Arabic
        // thousands marks, the space and the unit are dropped before grouping.
        field.edit.insert(u"۱٬۲۵۰٬۰۰۰ تومان"_qs);
        QCOMPARE(field.edit.text(), "1,250,000");
        // A value set by the screen is shown grouped as well.
        field.edit.setText("2500000");
        QCOMPARE(field.edit.text(), "2,500,000");
        QVERIFY(field.edit.hasAcceptableInput());
    }

    // ---- DecimalAmountInputFormatter: the edit rule -------------------------

    void decimalFormatEdit_data()
    {
        QTest::addColumn<Grouping>("grouping");
        QTest::addColumn<QString>("oldText");
        QTest::addColumn<QString>("newText");
        QTest::addColumn<int>("newCursor");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("cursor");

        const Grouping g = Grouping::Grouped;
        // Both "/" and the Arabic decimal mark are read as a decimal mark and written out as ".".
        QTest::newRow("slash as decimal mark") << g << "" << u"۸۰/۶"_qs << 4 << "80.6" << 4;
        // A fourth decimal is cut off, not rounded: "5678" becomes "567". The cut character and
        // the added group mark cancel out, so the caret stays at 9.
        QTest::newRow("decimals cut at three") << g << "" << u"1234٫5678"_qs << 9 << "1,234.567" << 9;
        // Unfinished numbers have to survive as typed; removing or completing a bare mark would
        // stop the user from typing ".5" or "5.2" key by key.
        QTest::newRow("mark alone stays") << g << "" << "." << 1 << "." << 1;
        QTest::newRow("trailing mark stays") << g << "" << "5." << 2 << "5." << 2;
        QTest::newRow("leading mark stays") << g << "" << ".5" << 2 << ".5" << 2;
        QTest::newRow("grouping marks accepted") << g << "" << "1,234" << 5 << "1,234" << 5;
        // Both stripped zeros lie before the caret, so it moves from 6 to 4.
        QTest::newRow("leading zeros drop") << g << "" << "0012.5" << 6 << "12.5" << 4;
        QTest::newRow("zero before the mark stays") << g << "" << "0.5" << 3 << "0.5" << 3;
        // The refusal returns "1.2" with the old caret, 3, and discards the raw caret at 5.
        QTest::newRow("second mark refused") << g << "1.2" << "1.2.3" << 5 << "1.2" << 3;
        QTest::newRow("letter refused") << g << "12" << "12a" << 3 << "12" << 2;
        // Only the ASCII comma is accepted as a grouping mark here, whereas the integer formatter
        // in Standard mode drops the Arabic one and reads on.
        QTest::newRow("arabic thousands mark refused") << g << "12" << u"1٬2"_qs << 3 << "12" << 2;
        QTest::newRow("sign refused") << g << "12" << "-12" << 1 << "12" << 2;
        QTest::newRow("space refused") << g << "12" << "12 " << 3 << "12" << 2;
        // The cap of twelve counts the integer part alone, so a full integer part still takes
        // decimals.
        QTest::newRow("twelve integer digits") << g << "" << "123456789012.5" << 14 << "123,456,789,012.5" << 17;
        QTest::newRow("thirteen integer digits refused") << g << "123,456,789,012" << "1234567890123" << 13
                                                         << "123,456,789,012" << 15;
        // The raw text is "1,29|34.5", with three digits before the caret. In "12,934.5" the third
        // digit ends at position 4.
        QTest::newRow("insert in the middle") << g << "1,234.5" << "1,2934.5" << 4 << "12,934.5" << 4;
        QTest::newRow("everything deleted") << g << "5" << "" << 0 << "" << 0;
        const Grouping u = Grouping::Ungrouped;
        // Ungrouped text is kept as typed apart from removed commas: leading zeros stay, and so
        // they also count toward the twelve-digit cap, which is why "0000000000001" is refused.
        QTest::newRow("ungrouped keeps leading zeros") << u << "" << "0012.5" << 6 << "0012.5" << 6;
        QTest::newRow("ungrouped drops grouping marks") << u << "" << "1,234.5" << 7 << "1234.5" << 6;
        QTest::newRow("ungrouped refuses thirteen digits") << u << "1" << "0000000000001" << 13 << "1" << 1;
    }
    void decimalFormatEdit()
    {
        QFETCH(Grouping, grouping);
        QFETCH(QString, oldText);
        QFETCH(QString, newText);
        QFETCH(int, newCursor);
        QFETCH(QString, text);
        QFETCH(int, cursor);
        const DecimalAmountInputFormatter formatter(grouping);
        // The old value has its caret at the end; a refused edit gives it back.
        const TextEditValue old{oldText, static_cast<int>(oldText.size())};
        QCOMPARE(formatter.formatEdit(old, {newText, newCursor}), (TextEditValue{text, cursor}));
    }

    // ---- DecimalAmountInputFormatter on a real field, key by key ------------

    void decimalTypedKeyByKey_data()
    {
        QTest::addColumn<Grouping>("grouping");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("persian quantity with slash")
            << Grouping::Grouped << u"۸۰/۶"_qs << QStringList{"8", "80", "80.", "80.6"};
        // The last key is a fourth decimal; it is cut at once, so the text repeats.
        QTest::newRow("persian decimal mark")
            << Grouping::Grouped << u"۱۲۳۴٫۵۶۷۸"_qs
            << QStringList{"1", "12", "123", "1,234", "1,234.", "1,234.5", "1,234.56", "1,234.567", "1,234.567"};
        // The second mark is refused and the text before it stays, so typing can simply continue.
        QTest::newRow("second mark ignored") << Grouping::Grouped << "1.2." << QStringList{"1", "1.", "1.2", "1.2"};
        QTest::newRow("letters ignored") << Grouping::Grouped << "12a3" << QStringList{"1", "12", "12", "123"};
        QTest::newRow("thirteenth integer digit ignored")
            << Grouping::Grouped << "1234567890123"
            << QStringList{"1", "12", "123", "1,234", "12,345", "123,456", "1,234,567", "12,345,678",
                           "123,456,789", "1,234,567,890", "12,345,678,901", "123,456,789,012", "123,456,789,012"};
        // No zeros are stripped and no marks are added, so each accepted key only appends one
        // character, with "/" shown as ".".
        QTest::newRow("ungrouped as typed") << Grouping::Ungrouped << u"۰۰۱۲/۵"_qs
                                            << QStringList{"0", "00", "001", "0012", "0012.", "0012.5"};
    }
    void decimalTypedKeyByKey()
    {
        QFETCH(Grouping, grouping);
        QFETCH(QString, keys);
        QFETCH(QStringList, texts);
        Field field(grouping);
        QCOMPARE(field.type(keys), texts);
        QCOMPARE(field.edit.cursorPosition(), field.edit.text().size());
    }

    void decimalEditsInTheMiddle()
    {
        Field field(Grouping::Grouped);
        field.type("1234.5");
        QCOMPARE(field.edit.text(), "1,234.5");
        field.edit.setCursorPosition(1); // after "1"
        // The new digit makes 19234.5, so the group mark moves one place to the right and the
        // caret sits just before it.
        field.type(u"۹"_qs);
        QCOMPARE(field.edit.text(), "19,234.5");
        QCOMPARE(field.edit.cursorPosition(), 2);
        // Removing the decimal mark joins the parts.
        field.edit.setCursorPosition(7);
        field.key(Qt::Key_Backspace);
        QCOMPARE(field.edit.text(), "192,345");
        QCOMPARE(field.edit.cursorPosition(), 6);
    }
};

ZORVEL_TEST_MAIN(TestAmountInput)
#include "tst_amount_input.moc"
