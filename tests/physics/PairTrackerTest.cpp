#include "platform/physics/PairTracker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace engine {
namespace {

using Key = std::pair<ColliderId, ColliderId>;

struct Report {
    char kind;  // 'E'nter, 'S'tay, 'L'eave
    Key pair;
    float x;  // the point's x: the step's first point for an enter
    bool operator==(const Report&) const = default;
};

// Colliders move in twos, as pieces of one body do: a pair may have one watch on both sides.
std::uint32_t WatchOf(ColliderId collider) {
    return collider.index / 2;
}

std::string Describe(const std::vector<Report>& reports) {
    std::string out;
    for (const Report& r : reports) {
        out += r.kind;
        out += "(" + std::to_string(r.pair.first.index) + "." +
               std::to_string(r.pair.first.generation) + "," + std::to_string(r.pair.second.index) +
               "." + std::to_string(r.pair.second.generation) + ") ";
    }
    return out;
}

// Many steps of random touching pairs (repeats, shuffled, colliders whose slots are reused with
// a new generation, pairs at rest, forgotten colliders, notes kept, lost and gone stale, stays
// wanted for some pairs only) against a plain set of what touches.
TEST(PairTracker, ReportsEntersStaysAndLeavesInPairOrderAsASetOfTouchingPairsWould) {
    std::mt19937 random(7);
    std::vector<Key> pool;
    for (std::uint32_t a = 0; a < 40; ++a) {
        for (std::uint32_t b = a + 1; b < 40; b += 3) {
            const std::uint32_t generation = 1 + (a + b) % 2;
            pool.push_back({{a, generation}, {b, 1}});
            if (b % 5 == 0) {
                pool.push_back({{a, generation + 1}, {b, 1}});  // the same slots, reused
            }
        }
    }
    PairTracker tracker;
    tracker.Reserve(4, 2);  // far too few: the tracker must grow
    std::set<Key> touching;
    // Which pairs' stays are wanted: asked at the enter, and again when the rule changes.
    int rule = 0;
    auto wantsThem = [&rule](const Key& pair) {
        return (pair.first.index + pair.second.index) % 3 != static_cast<std::uint32_t>(rule);
    };
    std::set<Key> wantsStays;
    // The caller's notes, as Bullet's manifolds keep them: mostly kept, sometimes made afresh
    // (0), sometimes left naming another pair's slot.
    std::map<Key, int> notes;
    for (int step = 0; step < 300; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        // Touching sets that grow large and shrink again.
        const std::size_t wanted = (step / 50) % 2 == 0 ? pool.size() * 3 / 4 : pool.size() / 8;
        // Every third step only pairs that touch already, all of them or most: no enters.
        std::vector<Key> found;
        if (step % 3 == 1) {
            found.assign(touching.begin(), touching.end());
            std::shuffle(found.begin(), found.end(), random);
            if (step % 2 == 1) {
                found.resize(found.size() * 7 / 8);
            }
            const std::size_t touched = found.size();
            for (std::size_t i = 0; i < touched; i += 3) {
                found.push_back(found[i]);
            }
        } else {
            std::uniform_int_distribution<std::size_t> pick(0, pool.size() - 1);
            for (std::size_t i = 0; i < wanted; ++i) {
                found.push_back(pool[pick(random)]);
            }
        }
        // Watches asleep in this step; a pair of two is at rest.
        std::set<std::uint32_t> asleep;
        for (std::uint32_t watch = 0; watch < 20; ++watch) {
            if (random() % 2 == 0) {
                asleep.insert(watch);
            }
        }
        auto atRest = [&](const Key& pair) {
            return asleep.contains(WatchOf(pair.first)) && asleep.contains(WatchOf(pair.second));
        };
        std::set<ColliderId> forgotten;
        if (step % 7 == 2) {
            forgotten.insert({static_cast<std::uint32_t>(random() % 40), 1});
        }

        // Between steps, as a handler would: a collider's pairs end at once, or a single pair.
        if (step % 11 == 5) {
            const ColliderId gone{static_cast<std::uint32_t>(random() % 40), 1};
            std::set<Key> dropped;
            tracker.Forget(gone, [&](const TouchingPair& p) { dropped.insert({p.a, p.b}); });
            std::set<Key> expectedDropped;
            std::erase_if(touching, [&](const Key& pair) {
                const bool names = pair.first == gone || pair.second == gone;
                if (names) {
                    expectedDropped.insert(pair);
                }
                return names;
            });
            ASSERT_EQ(dropped, expectedDropped);
        }
        if (step % 13 == 8 && !touching.empty()) {
            const Key pair = *touching.begin();
            tracker.ForgetPair(pair.first, pair.second);
            touching.erase(pair);
        }

        for (ColliderId collider : forgotten) {
            tracker.ForgetLater(collider);
        }
        std::map<Key, float> firstPoint;
        tracker.BeginStep();
        for (std::size_t i = 0; i < found.size(); ++i) {
            const float x = static_cast<float>(i);
            firstPoint.emplace(found[i], x);
            int& note = notes[found[i]];
            if (random() % 10 == 0) {
                note = random() % 3 == 0 ? 0 : static_cast<int>(random() % 200) - 5;
            }
            bool asked = false;
            tracker.Add(found[i].first, found[i].second, note, [&] {
                asked = true;
                return TouchingPair{
                    found[i].first, found[i].second,         {x, 0, 0},
                    {0, 1, 0},      WatchOf(found[i].first), WatchOf(found[i].second)};
            });
            const bool isNew = !touching.contains(found[i]) || forgotten.contains(found[i].first) ||
                               forgotten.contains(found[i].second);
            ASSERT_EQ(asked, isNew && firstPoint[found[i]] == x)
                << "the point is asked for once, for a pair that starts touching";
        }
        if (step % 17 == 3) {
            rule = (rule + 1) % 3;
            std::set<Key> asked;
            tracker.AskStays([&](const TouchingPair& p) {
                asked.insert({p.a, p.b});
                return wantsThem({p.a, p.b});
            });
            std::set<Key> kept(touching);
            std::erase_if(kept, [&](const Key& pair) {
                return forgotten.contains(pair.first) || forgotten.contains(pair.second);
            });
            ASSERT_EQ(asked, kept) << "every touching pair is asked once";
            wantsStays.clear();
            for (const Key& pair : kept) {
                if (wantsThem(pair)) {
                    wantsStays.insert(pair);
                }
            }
        }

        std::erase_if(touching, [&](const Key& pair) {
            return forgotten.contains(pair.first) || forgotten.contains(pair.second);
        });
        std::set<Key> all(touching);
        all.insert(found.begin(), found.end());
        std::vector<Report> expected;
        std::set<Key> next;
        for (const Key& pair : all) {
            const bool isFound = firstPoint.contains(pair);
            if (!touching.contains(pair)) {
                expected.push_back({'E', pair, firstPoint[pair]});
                next.insert(pair);
                if (wantsThem(pair)) {
                    wantsStays.insert(pair);
                }
            } else if (isFound || atRest(pair)) {
                if (wantsStays.contains(pair)) {
                    expected.push_back({'S', pair, 0});
                }
                next.insert(pair);
            } else {
                expected.push_back({'L', pair, 0});
            }
        }
        touching = std::move(next);
        std::erase_if(wantsStays, [&](const Key& pair) { return !touching.contains(pair); });

        std::vector<Report> reports;
        tracker.EndStep(
            [&](const TouchingPair& p) {
                reports.push_back({'E', {p.a, p.b}, p.point.x});
                return wantsThem({p.a, p.b});
            },
            [&](const TouchingPair& p) {
                reports.push_back({'S', {p.a, p.b}, 0});
            },
            [&](const TouchingPair& p) {
                reports.push_back({'L', {p.a, p.b}, 0});
            },
            [&](std::uint32_t watch) { return !asleep.contains(watch); });
        ASSERT_EQ(reports, expected)
            << "got      " << Describe(reports) << "\nexpected " << Describe(expected);
        ASSERT_EQ(tracker.Size(), touching.size());
    }
}

}  // namespace
}  // namespace engine
