/*
 * Checks that a StepReference sets the editor's step while it lives, puts the previous one back at
 * a normal scope end, and leaves its own in place when an exception unwinds it.
 */
#include "core/step_reference.hpp"

#include <gtest/gtest.h>

#include "platform/dos_error.hpp"
#include "support/harness.hpp"

namespace okupad::test {
namespace {

TEST(StepReference, AFinishedStepGivesBackTheOneBeforeAndAFailedOneStays) {
    TestEditor t;
    t.ed.step = 5101;
    {
        StepReference step(t.ed, 5105);
        step.next(5109);
        EXPECT_EQ(t.ed.step, 5109);
    }
    EXPECT_EQ(t.ed.step, 5101);
    try {
        StepReference step(t.ed, 5305);
        throw DosError(61);
    } catch (const DosError&) {
        EXPECT_EQ(t.ed.step, 5305) << "the error recovery reports the step that failed";
    }
}

}  // namespace
}  // namespace okupad::test
