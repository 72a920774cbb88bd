#pragma once
// Runs the command a notice gives, as the user would paste it in a shell: sudo's part as root (the tests run as
// root), the rest as the ordinary user.
#include "kit/store/InChild.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>

inline void runTheCommandOf(const std::string& said) {
    std::smatch command;
    ASSERT_TRUE(std::regex_search(said, command, std::regex("for example with (.*)\\) and restart"))) << said;
    const auto all = command[1].str();
    const auto then = all.find(" and then ");
    for (const auto& step : {all.substr(0, then), then == std::string::npos ? std::string() : all.substr(then + 10)}) {
        if (step.empty()) continue;
        if (step.starts_with("sudo ")) {
            EXPECT_EQ(std::system(step.substr(5).c_str()), 0) << step;
        } else {
            EXPECT_EQ(kit::testing::runAsOrdinaryUser([&] { return std::to_string(std::system(step.c_str())); }, 60),
                      "0")
                << step;
        }
    }
}
