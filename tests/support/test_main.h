#pragma once

#include "tests/support/test_env.h"

namespace testenv {
// Loads the application fonts, as the program does.
void initTestApplication();
} // namespace testenv

// main() for a QtTest class with an isolated home and the program's defaults.
#define ZORVEL_TEST_MAIN(TestObject)                                                                          \
    int main(int argc, char** argv)                                                                          \
    {                                                                                                        \
        testenv::isolateEnvironment();                                                                       \
        QApplication app(argc, argv);                                                                        \
        testenv::initTestApplication();                                                                      \
        TestObject tc;                                                                                       \
        return QTest::qExec(&tc, argc, argv);                                                                \
    }
