/*
 * Checks the pack rules as plain functions, without a scene: the button state of a pack, the label
 * of a locked pack and the price of the next random unlock. The tests feed in a few values or a
 * table of cases and compare the results.
 */
#include "skins/SkinPackRules.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace magbeads {
namespace {

SkinPack Pack(bool comingSoon, bool random, int afterLevel) {
    SkinPack p;
    p.ComingSoon = comingSoon;
    p.availableForRandomSelection = random;
    p.availableAfterLevel = afterLevel;
    return p;
}

struct StateCase {
    const char* what;
    int skinIndex;
    SkinPack pack;
    bool selected;
    bool acquired;
    int level;
    ButtonState state;
    // True when this call finds the level reached; a pack that is owned already gives false, so an
    // award is not repeated.
    bool earned;
};

// The rows fix the order of the rules: selected first, then default or owned, then coming soon,
// then random-only, then the level. That is why the coming-soon pack, which is also flagged as
// random, is not Unaquired, and why level 50 does nothing for a random-only pack.
TEST(SkinPackRules, EveryPackGetsTheStateOfTheFirstRuleThatApplies) {
    const SkinPack random = Pack(false, true, 0);
    const SkinPack byLevel = Pack(false, false, 12);
    const SkinPack soon = Pack(true, true, 0);
    const StateCase cases[] = {
        {"default pack, not selected", 0, byLevel, false, false, 1, ButtonState::Aquired, false},
        {"default pack, selected", 0, random, true, false, 1, ButtonState::Selected, false},
        {"random-only, not owned", 3, random, false, false, 50, ButtonState::Unaquired, false},
        {"random-only, owned", 3, random, false, true, 1, ButtonState::Aquired, false},
        {"selected without ownership", 3, random, true, false, 1, ButtonState::Selected, false},
        {"by level, one level short", 2, byLevel, false, false, 11, ButtonState::Unaquirable,
         false},
        {"by level, at its level", 2, byLevel, false, false, 12, ButtonState::Aquired, true},
        {"by level, past its level", 2, byLevel, false, false, 40, ButtonState::Aquired, true},
        {"by level, already owned", 2, byLevel, false, true, 40, ButtonState::Aquired, false},
        {"coming soon", 4, soon, false, false, 99, ButtonState::ComingSoon, false},
        {"coming soon but owned", 4, soon, false, true, 1, ButtonState::Aquired, false},
        {"coming soon and selected", 4, soon, true, true, 1, ButtonState::Selected, false},
    };
    for (const StateCase& c : cases) {
        const PackState s = SkinPackState(c.skinIndex, c.pack, c.selected, c.acquired, c.level);
        EXPECT_EQ(s.state, c.state) << c.what;
        EXPECT_EQ(s.earnedByLevel, c.earned) << c.what;
    }
}

TEST(SkinPackRules, TheLevelLabelCountsFromTheRangeStartToTheRangeEnd) {
    SkinPack p = Pack(false, false, 20);
    p.availableAfterLevelRangeStart = 10;
    p.availableAfterLevelRangeEnd = 20;
    // Level 5 lies below the range and is shown as its start, 10.
    EXPECT_EQ(RequiredLevelLabel(p, 5), "10 / 20\nLEVELS");
    EXPECT_EQ(RequiredLevelLabel(p, 10), "10 / 20\nLEVELS");
    EXPECT_EQ(RequiredLevelLabel(p, 15), "15 / 20\nLEVELS");
}

// For example, 300 + 3 * 50 = 450. At INT_MAX purchases the sum no longer fits an int, so the
// price stops at INT_MAX.
TEST(SkinPackRules, TheUnlockPriceRisesByTheIncrementPerPurchaseAndStaysInRange) {
    struct {
        int count;
        int price;
    } const cases[] = {{0, 300}, {1, 350}, {3, 450}, {INT_MAX, INT_MAX}};
    for (const auto& c : cases)
        EXPECT_EQ(RandomUnlockPrice(300, c.count, 50), c.price) << c.count;
}

}  // namespace
}  // namespace magbeads
