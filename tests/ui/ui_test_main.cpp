/*
 * Holds the list of registered test classes and runs them in one process, returning 0 only if no
 * test failed.
 */
#include "tests/ui/ui_test_registry.h"

#include <QApplication>
#include <QTest>

#include <cstring>

std::vector<UiTestFactory>& UiTests()
{
    // Created on the first call, so static registrations in other source files can use it before
    // main(), in whatever order they run.
    static std::vector<UiTestFactory> tests;
    return tests;
}

// Runs every test class; "ui_tests ClassName [Qt Test options]" runs one of them.
int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const char* onlyClass = argc > 1 && argv[1][0] != '-' ? argv[1] : nullptr;
    int failures = 0;
    for (const UiTestFactory& make : UiTests()) {
        const std::unique_ptr<QObject> test = make();
        if (onlyClass == nullptr) {
            failures += QTest::qExec(test.get(), argc, argv);
        } else if (std::strcmp(test->metaObject()->className(), onlyClass) == 0) {
            // Drops the class name: "ui_tests ClassName -v2" reaches Qt Test as "ui_tests -v2".
            argv[1] = argv[0];
            failures += QTest::qExec(test.get(), argc - 1, argv + 1);
        }
    }
    return failures == 0 ? 0 : 1;
}
