#pragma once

#include <QObject>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

// Every Qt Test class of this folder, run one after the other by one executable.
using UiTestFactory = std::function<std::unique_ptr<QObject>()>;
std::vector<UiTestFactory>& UiTests();

template <typename Test>
struct RegisterUiTest {
    RegisterUiTest() { UiTests().push_back([] { return std::make_unique<Test>(); }); }
};
