#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/sdk/SdkLog.h"

namespace engine {
namespace {

TEST(SdkLogTest, KeepsTheLatestEntriesInOrderCountsAllAndStreamsEveryOne) {
    constexpr std::size_t kept = 4;
    SdkLog log(kept);
    std::ostringstream out;
    log.SetStream(&out);
    constexpr int written = 23;
    for (int i = 0; i < written; ++i) {
        log.Write("haptics", "Play", {{"n", i}});
        const auto& entries = log.Entries();
        ASSERT_GE(entries.size(), std::min<std::size_t>(kept, log.EntryCount()));
        ASSERT_LE(entries.size(), 2 * kept);
        EXPECT_EQ(entries.back()["n"], i) << "the latest entry is kept";
        for (std::size_t k = 1; k < entries.size(); ++k) {
            EXPECT_EQ(entries[k]["n"].get<int>(), entries[k - 1]["n"].get<int>() + 1);
        }
    }
    EXPECT_EQ(log.EntryCount(), static_cast<std::size_t>(written));

    std::istringstream in(out.str());
    int lines = 0;
    for (std::string line; std::getline(in, line); ++lines) {
        EXPECT_EQ(SdkLog::Entry::parse(line)["n"], lines);
    }
    EXPECT_EQ(lines, written) << "the stream has every entry, kept or not";
}

TEST(SdkLogTest, KeepsEveryEntryUpToTheBound) {
    SdkLog log;
    for (std::size_t i = 0; i < SdkLog::kDefaultKept; ++i) {
        log.Write("ads", "Show");
    }
    EXPECT_EQ(log.Entries().size(), SdkLog::kDefaultKept);
    EXPECT_EQ(log.EntryCount(), SdkLog::kDefaultKept);
}

}  // namespace
}  // namespace engine
