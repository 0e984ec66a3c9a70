#pragma once

#include "tests/support/test_env.h"

namespace TestEnv {
// Loads the application fonts, as the program does.
void initTestApplication();
} // namespace TestEnv

// main() for a QtTest class with an isolated home and the program's defaults.
#define ZORVEL_TEST_MAIN(TestObject)                                                                          \
    int main(int argc, char** argv)                                                                          \
    {                                                                                                        \
        TestEnv::isolateEnvironment();                                                                       \
        QApplication app(argc, argv);                                                                        \
        TestEnv::initTestApplication();                                                                      \
        TestObject tc;                                                                                       \
        return QTest::qExec(&tc, argc, argv);                                                                \
    }
