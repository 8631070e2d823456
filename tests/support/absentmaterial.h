#pragma once

#include <QTest>

// A case that cannot run here because material from outside the project is
// absent (the shared Access files) skips with SKIP_FOR_ABSENT_MATERIAL, not
// with a bare QSKIP. When such a case skipped and none failed, a test program
// whose main is ORVALIS_TEST_MAIN or ORVALIS_GUILESS_TEST_MAIN ends with the
// exit code that ctest reports as "Skipped" (SKIP_RETURN_CODE, set in
// tests/CMakeLists.txt), after a last line "Skipped here: <reason> (<n> cases)"
// for every reason; tests/support/skip-reasons.sh shows those lines after the
// ctest summary. A failure still fails the program.

void noteAbsentMaterial(const char *reason);

// What the test program returns after Qt Test's run ended with `failures`.
int exitCodeAfterTests(int failures);

#define SKIP_FOR_ABSENT_MATERIAL(reason)                                                           \
    do {                                                                                           \
        noteAbsentMaterial(reason);                                                                \
        QSKIP(reason);                                                                             \
    } while (false)

// Qt Test's own mains (QTEST_MAIN, QTEST_GUILESS_MAIN) with the exit code above.
#define ORVALIS_TEST_MAIN_WRAPPER(TestObject, ...)                                                 \
    int main(int argc, char *argv[])                                                               \
    {                                                                                              \
        QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>();                         \
        __VA_ARGS__                                                                                \
        TestObject tc;                                                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return exitCodeAfterTests(QTest::qExec(&tc, argc, argv));                                  \
    }
#define ORVALIS_TEST_MAIN(TestObject) ORVALIS_TEST_MAIN_WRAPPER(TestObject, QTEST_MAIN_SETUP())
#define ORVALIS_GUILESS_TEST_MAIN(TestObject)                                                      \
    ORVALIS_TEST_MAIN_WRAPPER(TestObject, QTEST_QAPP_SETUP(QCoreApplication))
