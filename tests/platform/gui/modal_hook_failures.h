#pragma once
// Included by every test program that drives modal forms through their test
// hooks: a fatal check that fails inside a hook, or a hook that throws, ends
// the form (mrCancel) and fails the test with its message, instead of
// leaving the form open until the run's time-out.
#include <gtest/gtest.h>

#include <string>

#include "platform/gui/component.h"

namespace nv::platform::testing {

class ModalHookFailures : public ::testing::EmptyTestEventListener {
public:
    void OnTestPartResult(const ::testing::TestPartResult& result) override {
        if (result.fatally_failed()) TForm::FailModalHookForTesting();
    }
};

inline void ReportModalHookError(const std::string& what) { ADD_FAILURE() << what; }

inline const bool modalHookFailuresWatched = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new ModalHookFailures);
    TForm::SetModalHookErrorReporterForTesting(ReportModalHookError);
    return true;
}();

}  // namespace nv::platform::testing
