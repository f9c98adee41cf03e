/*
 * Checks where a reported problem goes: to the error stream as a prefixed line, or into the
 * innermost live capture instead. The precondition tests then check Expect, whose failure depends
 * on the build: with NDEBUG it reports and returns false, without it the process dies.
 */
#include "platform/core/Diagnostics.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

TEST(DiagnosticsTest, EachProblemIsOnePrefixedLineOnTheErrorStream) {
    testing::internal::CaptureStderr();
    // This text ends its own line while the Report call below does not, and both must come out as
    // exactly one line.
    Warn() << "skin id " << 7 << " is unknown\n";
    Diagnostics::Report(Severity::Error, "no level to load");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "magbeads: skin id 7 is unknown\nmagbeads: no level to load\n");
}

TEST(DiagnosticsTest, ACaptureTakesTheLinesWithTheirLevelsUntilItEnds) {
    // Spans the captures' whole lifetime, so the final check also proves that captured lines never
    // reached the stream.
    testing::internal::CaptureStderr();
    {
        DiagnosticsCapture outer;
        Note() << "reloaded";
        {
            DiagnosticsCapture inner;
            Error() << "cannot draw";
            ASSERT_EQ(inner.Lines().size(), 1u);
            EXPECT_EQ(inner.Lines()[0].severity, Severity::Error);
        }
        Warn() << "kept";
        // Two lines, not three: the error went to the inner capture alone, and the outer one took
        // over again when that ended.
        ASSERT_EQ(outer.Lines().size(), 2u);
        EXPECT_EQ(outer.Lines()[0].severity, Severity::Note);
        EXPECT_EQ(outer.Text(), "magbeads: reloaded\nmagbeads: kept\n");
    }
    Warn() << "after";
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "magbeads: after\n");
}

TEST(DiagnosticsTest, AKeptPreconditionSaysNothing) {
    DiagnosticsCapture problems;
    EXPECT_TRUE(Expect(true, "never shown"));
    EXPECT_TRUE(problems.Lines().empty());
}

#ifdef NDEBUG
TEST(DiagnosticsTest, ABrokenPreconditionIsReportedAndRefusedInRelease) {
    DiagnosticsCapture problems;
    EXPECT_FALSE(Expect(false, "cannot parent an object under itself"));
    ASSERT_EQ(problems.Lines().size(), 1u);
    EXPECT_EQ(problems.Lines()[0].severity, Severity::Error);
    // The stored message has no prefix; Text() is where it appears.
    EXPECT_EQ(problems.Lines()[0].message, "cannot parent an object under itself");
}
#else
TEST(DiagnosticsDeathTest, ABrokenPreconditionStopsADebugBuild) {
    EXPECT_DEATH((void)Expect(false, "cannot parent an object under itself"),
                 "cannot parent an object under itself");
}
#endif

}  // namespace
}  // namespace engine
