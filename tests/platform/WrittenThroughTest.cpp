#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/WrittenThrough.h"

namespace engine {
namespace {

TEST(WrittenThroughTest, ReservesTheRoomAndKeepsTheElementsAsTheyWere) {
    struct Case {
        std::vector<std::string> start;
        std::size_t count;
    };
    const Case cases[] = {
        {{}, 100},             // an empty table
        {{"a", "b"}, 1000},    // elements kept, in order
        {{"a", "b", "c"}, 2},  // fewer than it holds: nothing to do
    };
    for (const Case& c : cases) {
        std::vector<std::string> v = c.start;
        ReserveWrittenThrough(v, c.count);
        EXPECT_EQ(v, c.start);
        EXPECT_GE(v.capacity(), c.count);
        const auto* storage = v.data();
        while (v.size() < c.count)
            v.emplace_back("x");
        EXPECT_EQ(v.data(), storage) << "growing to the count does not move the storage";
    }
}

}  // namespace
}  // namespace engine
