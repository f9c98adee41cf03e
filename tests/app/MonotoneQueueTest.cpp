#include "app/MonotoneQueue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace magbeads {
namespace {

// A spread's pattern: each key taken lets in a few larger ones, some far larger, some equal to
// keys still waiting; what comes out must be what a sorted list of the same keys gives.
TEST(MonotoneQueueTest, KeysComeOutSmallestFirstAsTheyAreLetIn) {
    std::mt19937_64 random(7);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        MonotoneQueue queue;
        std::vector<std::uint64_t> waiting{round == 0 ? 0u : 12345u};
        queue.Push(waiting.front());
        std::vector<std::uint64_t> taken;
        while (!queue.Empty()) {
            std::uint64_t key = queue.Pop();
            auto smallest = std::min_element(waiting.begin(), waiting.end());
            ASSERT_EQ(key, *smallest);
            waiting.erase(smallest);
            taken.push_back(key);
            if (taken.size() > 2000)
                continue;
            for (int n = static_cast<int>(random() % 4); n > 0; --n) {
                std::uint64_t step =
                    random() % 3 == 0 ? (random() >> 20) >> (random() % 40) : random() % 9;
                std::uint64_t next =
                    random() % 5 == 0 && !waiting.empty() ? waiting.back() : key + step;
                queue.Push(next);
                waiting.push_back(next);
            }
        }
        EXPECT_TRUE(waiting.empty());
        EXPECT_TRUE(std::is_sorted(taken.begin(), taken.end()));
        EXPECT_GT(taken.size(), 100u);
        queue.Clear();
        queue.Push(3);
        queue.Push(1);
        EXPECT_EQ(queue.Pop(), 1u) << "after a clear, keys start again from zero";
    }
}

}  // namespace
}  // namespace magbeads
