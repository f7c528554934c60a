#include "tests/ui/ui_test_registry.h"

#include <QApplication>
#include <QTest>

std::vector<UiTestFactory>& UiTests()
{
    static std::vector<UiTestFactory> tests;
    return tests;
}

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    int failures = 0;
    for (const UiTestFactory& make : UiTests()) {
        const std::unique_ptr<QObject> test = make();
        failures += QTest::qExec(test.get(), argc, argv);
    }
    return failures == 0 ? 0 : 1;
}
