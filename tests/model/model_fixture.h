// Common fixture of the model tests: a fresh parameter record and hooks
// that record warnings instead of printing them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/hooks.h"
#include "model/problem.h"

inline std::vector<std::vector<std::string>>& captured_warnings() {
    static std::vector<std::vector<std::string>> w;
    return w;
}

class ModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        RESETPARAMS();
        RESETHOOKS();
        captured_warnings().clear();
        MODELWARNHOOK = [](const std::vector<std::string>& lines) {
            captured_warnings().push_back(lines);
        };
    }
    void TearDown() override { RESETHOOKS(); }
    static const std::vector<std::vector<std::string>>& warnings() { return captured_warnings(); }
};
