#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace magbeads {

/// A queue of 64-bit keys that hands out the smallest first, for keys that never come in below
/// the last one taken (as in a spread of costs from a start, where each step adds a cost): a
/// radix heap. Keys sit in buckets by the highest bit in which they differ from the last one
/// taken; taking one empties the lowest bucket into lower ones, so each key moves at most 64
/// times, and a put is one bucket append.
class MonotoneQueue {
public:
    [[nodiscard]] bool Empty() const { return size_ == 0; }
    /// Empties the queue; keys may start again from zero.
    void Clear() {
        for (auto& b : buckets_)
            b.clear();
        last_ = 0;
        size_ = 0;
    }
    /// Adds a key no smaller than the last one taken.
    void Push(std::uint64_t key) {
        buckets_[BucketOf(key)].push_back(key);
        ++size_;
    }
    /// Takes the smallest key; the queue must not be empty.
    std::uint64_t Pop() {
        if (buckets_[0].empty()) {
            size_t i = 1;
            while (buckets_[i].empty())
                ++i;
            std::vector<std::uint64_t>& from = buckets_[i];
            last_ = *std::min_element(from.begin(), from.end());
            for (std::uint64_t key : from)
                buckets_[BucketOf(key)].push_back(key);
            from.clear();
        }
        std::uint64_t key = buckets_[0].back();
        buckets_[0].pop_back();
        --size_;
        return key;
    }

private:
    [[nodiscard]] size_t BucketOf(std::uint64_t key) const {
        return key == last_ ? 0 : static_cast<size_t>(64 - std::countl_zero(key ^ last_));
    }

    std::array<std::vector<std::uint64_t>, 65> buckets_;
    std::uint64_t last_ = 0;
    size_t size_ = 0;
};

}  // namespace magbeads
