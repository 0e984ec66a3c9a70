/*
 * Sends each character as a key click that carries its text.
 */
#include "tests/support/test_input.h"

#include <QtTest>

namespace TestInput {

void typeText(QWidget* widget, const QString& text)
{
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

} // namespace TestInput
