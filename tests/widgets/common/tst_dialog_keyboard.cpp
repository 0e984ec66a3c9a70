// A form dialog by keyboard: it opens on its first field (not the close icon
// its header starts with), Return on a focused button presses it even with
// auto-default off, and Tab follows the screen (rows from the top, each from
// the leading side: the right in a right-to-left dialog).
#include "widgets/common/dialog_keyboard.h"
#include "tests/support/test_main.h"

#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A header with a close icon, then two fields side by side made in the
// opposite order of their places, a note field, and a row of buttons whose
// "ثبت" was made before "انصراف" but sits after it.
struct Form {
    explicit Form(Qt::LayoutDirection direction, bool screenOrder = true)
    {
        dialog.setLayoutDirection(direction);
        auto* layout = new QVBoxLayout(&dialog);
        auto* header = new QHBoxLayout;
        close = new QToolButton(&dialog);
        close->setFocusPolicy(Qt::StrongFocus);
        close->setAccessibleName(u"بستن"_qs);
        header->addStretch();
        header->addWidget(close);
        layout->addLayout(header);
        auto* grid = new QGridLayout;
        second = new QLineEdit(&dialog);
        second->setObjectName(u"second"_qs);
        first = new QLineEdit(&dialog);
        first->setObjectName(u"first"_qs);
        grid->addWidget(first, 0, 0);
        grid->addWidget(second, 0, 1);
        layout->addLayout(grid);
        note = new QComboBox(&dialog);
        layout->addWidget(note);
        submit = new QPushButton(u"ثبت"_qs, &dialog);
        cancel = new QPushButton(u"انصراف"_qs, &dialog);
        for (QPushButton* button : {submit, cancel})
            button->setAutoDefault(false);
        auto* buttons = new QHBoxLayout;
        buttons->addWidget(cancel);
        buttons->addWidget(submit);
        layout->addLayout(buttons);
        keepFormKeyboard(&dialog, screenOrder);
        dialog.resize(420, 260);
    }
    void open()
    {
        dialog.open();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QApplication::setActiveWindow(&dialog);
    }

    QDialog dialog;
    QToolButton* close;
    QLineEdit* first;
    QLineEdit* second;
    QComboBox* note;
    QPushButton* submit;
    QPushButton* cancel;
};

QList<QWidget*> tabWalk(QWidget* start, int presses)
{
    QList<QWidget*> walked;
    for (int press = 0; press < presses; ++press) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : start, Qt::Key_Tab);
        walked << QApplication::focusWidget();
    }
    return walked;
}

} // namespace

class DialogKeyboardTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void opensOnItsFirstField()
    {
        Form form(Qt::RightToLeft);
        form.open();
        QTRY_COMPARE(QApplication::focusWidget(), form.first);
        // Typing goes into it; Space no longer closes the dialog.
        QTest::keyClick(form.first, Qt::Key_Space);
        QVERIFY(form.dialog.isVisible());
    }

    void returnPressesTheFocusedButton_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("return") << int(Qt::Key_Return);
        QTest::newRow("enter") << int(Qt::Key_Enter);
    }
    void returnPressesTheFocusedButton()
    {
        QFETCH(int, key);
        Form form(Qt::RightToLeft);
        QSignalSpy submitted(form.submit, &QPushButton::clicked);
        QSignalSpy cancelled(form.cancel, &QPushButton::clicked);
        form.open();
        form.submit->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), form.submit);
        QTest::keyClick(form.submit, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        QCOMPARE(submitted.size(), 1);
        QCOMPARE(cancelled.size(), 0);
        // Return in a field presses nothing.
        form.first->setFocus();
        QTest::keyClick(form.first, Qt::Key_Return);
        QCOMPARE(submitted.size(), 1);
        QCOMPARE(cancelled.size(), 0);
    }

    void tabFollowsTheScreen_data()
    {
        QTest::addColumn<int>("direction");
        QTest::newRow("right to left") << int(Qt::RightToLeft);
        QTest::newRow("left to right") << int(Qt::LeftToRight);
    }
    void tabFollowsTheScreen()
    {
        QFETCH(int, direction);
        Form form{Qt::LayoutDirection(direction)};
        form.open();
        QTRY_COMPARE(QApplication::focusWidget(), form.first);
        form.close->setFocus();
        // The close icon, then the row of fields from the leading side, the
        // choice, then "انصراف" before "ثبت" as they show.
        const QList<QWidget*> expected{form.first, form.second, form.note, form.cancel, form.submit, form.close};
        QCOMPARE(tabWalk(&form.dialog, 6), expected);
        // Their places on screen agree: in a right-to-left dialog the first field is to the right.
        const bool rightToLeft = direction == Qt::RightToLeft;
        QCOMPARE(form.first->x() > form.second->x(), rightToLeft);
        QCOMPARE(form.cancel->x() > form.submit->x(), rightToLeft);
    }
};

ZORVEL_TEST_MAIN(DialogKeyboardTest)
#include "tst_dialog_keyboard.moc"
