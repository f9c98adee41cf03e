/*
 * Checks how typed save keys are named, read, written and corrected, against a store held in
 * memory. A test that needs a store builds its own, so nothing written in one test reaches
 * another. The correcting readers are checked from two sides: the value they return, and a plain
 * ReadSaved afterwards, which shows that the corrected value went back into the store. Their
 * reports go to a string stream, so silence can be checked as well as wording.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "data/SavedKeys.h"
#include "platform/store/Store.h"

namespace magbeads {
namespace {

TEST(SavedKeys, AFreshStoreReadsEveryDefault) {
    auto store = engine::Store::InMemory();
    EXPECT_EQ(ReadSaved(*store, SavedKeys::CurrentLevel), 0);
    EXPECT_EQ(ReadSaved(*store, SavedKeys::GameIterationCount), 0);
    EXPECT_EQ(ReadSaved(*store, SavedKeys::EarnedCoins), 0);
    EXPECT_TRUE(ReadSavedFlag(*store, SavedKeys::EnableAudio)) << "sound starts on";
    EXPECT_FALSE(ReadSavedFlag(*store, SavedKeys::EnableHaptic)) << "vibration starts off";
    EXPECT_FALSE(ReadSavedFlag(*store, SavedKeys::SkinAcquired(3)));
}

TEST(SavedKeys, PerPackKeysAppendThePlainDecimalIndex) {
    EXPECT_EQ(SavedKeys::SkinAcquired(12).name, "SkinAcquired_12");
    EXPECT_EQ(SavedKeys::SkinPrevSelected(0).name, "SkinPrevSelected_0");
}

TEST(SavedKeys, FlagsReadOnOnlyAtOne) {
    auto store = engine::Store::InMemory();
    // A flag reader that took any nonzero value as on would pass with 1 but fail here.
    WriteSaved(*store, SavedKeys::EnableAudio, 2);
    EXPECT_FALSE(ReadSavedFlag(*store, SavedKeys::EnableAudio));
    WriteSaved(*store, SavedKeys::EnableAudio, 1);
    EXPECT_TRUE(ReadSavedFlag(*store, SavedKeys::EnableAudio));
}

TEST(SavedKeys, IndexesOutsideTheirListAreCorrectedSavedAndReported) {
    struct Case {
        int saved;
        int count;
        int read;
        bool reported;
    };
    // An index past the end wraps: 35 of 30 reads as 5, and 30 of 30 as 0. A negative one does not
    // wrap, so -3 gives 0 and not 27. With a count of 0 there is nothing to wrap into, and 7 comes
    // back unreported.
    const Case cases[] = {{4, 30, 4, false}, {29, 30, 29, false}, {30, 30, 0, true},
                          {35, 30, 5, true}, {-3, 30, 0, true},   {7, 0, 7, false}};
    for (const Case& c : cases) {
        auto store = engine::Store::InMemory();
        WriteSaved(*store, SavedKeys::CurrentLevel, c.saved);
        std::ostringstream log;
        EXPECT_EQ(ReadSavedIndex(*store, SavedKeys::CurrentLevel, c.count, "levels", log), c.read)
            << c.saved << " of " << c.count;
        EXPECT_EQ(ReadSaved(*store, SavedKeys::CurrentLevel), c.read);
        EXPECT_EQ(!log.str().empty(), c.reported) << log.str();
    }
}

TEST(SavedKeys, ANegativeCountTakesTheDefault) {
    auto store = engine::Store::InMemory();
    WriteSaved(*store, SavedKeys::RandomPurchaseCount, -2);
    std::ostringstream log;
    EXPECT_EQ(ReadSavedCount(*store, SavedKeys::RandomPurchaseCount, log), 0);
    EXPECT_EQ(ReadSaved(*store, SavedKeys::RandomPurchaseCount), 0);
    EXPECT_EQ(log.str(),
              "magbeads: saved \"RandomPurchaseCount\" is -2, which is negative; "
              "using 0 and saving it\n");
    WriteSaved(*store, SavedKeys::RandomPurchaseCount, 3);
    EXPECT_EQ(ReadSavedCount(*store, SavedKeys::RandomPurchaseCount, log), 3);
}

}  // namespace
}  // namespace magbeads
