#pragma once

#include <QString>

class QWidget;

namespace TestInput {
// Types text one character at a time, as a keyboard would; works for Persian
// letters (QTest::keyClicks only knows Latin-1 keys).
void typeText(QWidget* widget, const QString& text);
} // namespace TestInput
