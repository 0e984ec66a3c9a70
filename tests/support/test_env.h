#pragma once

#include <QApplication>
#include <QtTest>

namespace TestEnv {
// Points HOME, XDG_* and the runtime folder at a fresh temporary folder that
// lives until the process ends; offscreen, Tehran time. Call before the
// QApplication exists.
void isolateEnvironment();
} // namespace TestEnv

// main() for tests that do not link the application code.
#define ZORVEL_PLAIN_TEST_MAIN(TestObject)                                                                    \
    int main(int argc, char** argv)                                                                          \
    {                                                                                                        \
        TestEnv::isolateEnvironment();                                                                       \
        QApplication app(argc, argv);                                                                        \
        TestObject tc;                                                                                       \
        return QTest::qExec(&tc, argc, argv);                                                                \
    }
