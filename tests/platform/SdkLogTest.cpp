/*
 * Checks how SdkLog keeps recent entries within a byte budget while it counts every entry and
 * streams it as a line of JSON. LineBytes repeats the log's own measure, so the tests can work out
 * which entries should still be kept.
 */
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/sdk/SdkLog.h"

namespace engine {
namespace {

// The bytes an entry's line takes in the log: its JSON text and the line's end.
std::size_t LineBytes(const SdkLog::Entry& e) {
    // Compact output, with invalid UTF-8 replaced instead of raising an exception.
    return e.dump(-1, ' ', false, SdkLog::Entry::error_handler_t::replace).size() + 1;
}

TEST(SdkLogTest, KeepsTheLatestEntriesThatFitInOrderCountsAllAndStreamsEveryOne) {
    constexpr std::size_t keptBytes = 200;  // about four entries, so the ring wraps many times
    SdkLog log(keptBytes);
    std::ostringstream out;
    log.SetStream(&out);
    constexpr int written = 23;
    std::vector<std::size_t> lineBytes;
    for (int i = 0; i < written; ++i) {
        // The padding runs from 0 to 6 characters, so the lines differ in length and the number
        // that fits changes.
        log.Write("haptics", "Play",
                  {{"n", i}, {"pad", std::string(static_cast<size_t>(i % 7), 'x')}});
        const auto& entries = log.Entries();
        ASSERT_FALSE(entries.empty());
        EXPECT_EQ(entries.back()["n"], i) << "the latest entry is kept";
        std::size_t bytes = 0;
        for (std::size_t k = 0; k < entries.size(); ++k) {
            bytes += LineBytes(entries[k]);
            if (k > 0) {
                // Consecutive numbers show that entries are dropped only from the old end.
                EXPECT_EQ(entries[k]["n"].get<int>(), entries[k - 1]["n"].get<int>() + 1);
            }
        }
        EXPECT_LE(bytes, keptBytes);
        lineBytes.push_back(LineBytes(entries.back()));
        const int oldest = entries.front()["n"].get<int>();
        if (oldest > 0) {
            // Entry n has its size at lineBytes[n], so this adds back the newest dropped entry.
            // The total must pass 200, or it was dropped too soon.
            EXPECT_GT(bytes + lineBytes[static_cast<size_t>(oldest - 1)], keptBytes)
                << "the entry before the oldest kept one would not have fitted";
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

TEST(SdkLogTest, KeepsEveryEntryWhileTheyFitAndNoneLongerThanAllTheRoom) {
    SdkLog log;
    std::size_t bytes = 0;
    std::size_t count = 0;
    // Matches what Write stores with no clock set, at time 0.0, so its size predicts when the log
    // is full.
    const SdkLog::Entry one{{"t", 0.0}, {"sdk", "ads"}, {"call", "Show"}};
    while (bytes + LineBytes(one) <= SdkLog::kDefaultKeptBytes) {
        log.Write("ads", "Show");
        bytes += LineBytes(one);
        ++count;
    }
    EXPECT_EQ(log.Entries().size(), count);
    EXPECT_GT(count, 500u) << "a dozen levels' calls";

    // A "Show" line takes 36 bytes with its line end, so 64 bytes hold one but not two.
    SdkLog small(64);
    small.Write("ads", "Show");
    small.Write("publisher", "DesignEvent", {{"name", std::string(100, 'e')}});
    // The long line isn't kept, and the short one before it is gone as well.
    EXPECT_TRUE(small.Entries().empty()) << "a line longer than the room is streamed only";
    small.Write("ads", "Show");
    ASSERT_EQ(small.Entries().size(), 1u);
    EXPECT_EQ(small.Entries()[0]["call"], "Show");
    EXPECT_EQ(small.EntryCount(), 3u);
}

}  // namespace
}  // namespace engine
