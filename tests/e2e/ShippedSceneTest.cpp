// The content the shipped game promises its player, read from assets/scene.json as a level
// designer would: the scene checks prove it is consistent, these prove it is complete.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "app/GameApp.h"
#include "board/BallController.h"
#include "data/BallColor.h"
#include "data/EnumNames.h"
#include "data/SkinObject.h"
#include "e2e/E2eContext.h"
#include "game/GameManager.h"
#include "platform/components/Rigidbody.h"

namespace magbeads::e2e {
namespace {

using Json = nlohmann::json;

// Loads the scene file once for the suite and leaves the tests to read it as plain JSON, so
// references are resolved here by hand instead of by the scene loader. The helpers chain: Level
// goes through Template and Component, and Object walks the tree of live objects. Where Manager,
// Template or Level finds nothing it returns an empty object, while Component and Object return
// null, which the caller has to test for.
class ShippedSceneTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::ifstream f(std::string(MAGBEADS_ASSETS) + "/scene.json");
        // Json::parse throws on text that is not JSON, and the empty input of a file that could
        // not be opened counts as that.
        scene_ = new Json(Json::parse(f));
    }
    static void TearDownTestSuite() {
        // References returned by the helpers point into this tree, so none of them may be kept
        // beyond the suite.
        delete scene_;
        scene_ = nullptr;
    }

    // The GameManager component of the object named "GameManager".
    static const Json& Manager() {
        // This loop looks at the top-level objects and does not go down into children, so the
        // GameManager has to sit at the root of the scene.
        for (const Json& o : (*scene_)["objects"]) {
            if (o["name"] != "GameManager")
                continue;
            for (const Json& c : o["components"]) {
                if (c["class"] == "GameManager")
                    return c;
            }
        }
        // The fallback is static because the function returns a reference, which must stay valid
        // after the call.
        static const Json none = Json::object();
        return none;
    }

    // The template named by a reference "@Name" or "@Name#Class".
    static const Json& Template(const std::string& reference) {
        // Drops the leading "@" and whatever follows the "#". For "@Level3#LevelController" the
        // "#" is at 7, so six characters from position 1 give "Level3". Without a "#", find
        // returns npos and substr cuts the huge length down to the end of the text.
        std::string name = reference.substr(1, reference.find('#') - 1);
        for (const Json& t : (*scene_)["templates"]) {
            if (t["name"] == name)
                return t;
        }
        static const Json none = Json::object();
        return none;
    }

    // Returns the first component of class `cls`, or null. The "components" key is tested first
    // because operator[] on a const Json must not be given a key that is absent.
    static const Json* Component(const Json& object, const std::string& cls) {
        if (!object.contains("components"))
            return nullptr;
        for (const Json& c : object["components"]) {
            if (c["class"] == cls)
                return &c;
        }
        return nullptr;
    }

    // The live object at a reference "/A/B" or "/A/B#Class", or null.
    static const Json* Object(const std::string& reference) {
        // Strips the leading "/" and the "#Class" part, so "/A/B#Button" becomes "A/B" before the
        // walk starts.
        std::string path = reference.substr(1, reference.find('#') - 1);
        const Json* list = &(*scene_)["objects"];
        const Json* found = nullptr;
        // Takes one name per round and steps down a level each time. For "A/B" the first round has
        // start 0 and end 1 and looks up "A", the second has start 2 and end 3 and looks up "B",
        // and start 4 then ends the loop.
        for (size_t start = 0; start <= path.size();) {
            size_t end = std::min(path.find('/', start), path.size());
            std::string name = path.substr(start, end - start);
            // Cleared in each round, since otherwise a missing child would leave its parent in
            // `found` and the wrong object would be returned.
            found = nullptr;
            // The loop does not stop at a match, so among siblings of the same name the last one
            // wins.
            for (const Json& o : *list) {
                if (o["name"] == name)
                    found = &o;
            }
            if (found == nullptr)
                return nullptr;
            static const Json empty = Json::array();
            // An object without children passes on an empty list, so a path that goes deeper finds
            // nothing in the next round and ends in null.
            list = found->contains("children") ? &(*found)["children"] : &empty;
            start = end + 1;
        }
        return found;
    }

    // A template that is missing or has no LevelController yields an empty object, on which
    // value() hands back the default given by the caller.
    static const Json& Level(const std::string& reference) {
        const Json* level = Component(Template(reference), "LevelController");
        static const Json none = Json::object();
        return level != nullptr ? *level : none;
    }

    // Shared by the tests of the suite. It is not const, so operator[] with an absent key such as
    // "objects" yields a null value, over which a range loop simply runs zero times.
    static Json* scene_;
};

Json* ShippedSceneTest::scene_ = nullptr;

// Schemes are looked up by the number of the colour, so the entry at position k must carry the
// k-th enum name. An entry out of place would give a bead the look of another colour.
TEST_F(ShippedSceneTest, ColourSchemesFollowTheColourOrderWithShinyMetallics) {
    const Json& schemes = Manager()["ballColorSchemes"];
    const auto& names = engine::EnumInfo<BallColor>::Names();
    // This has to stop the test on a mismatch, because the loop below reads `names[k]` for as many
    // entries as there are schemes.
    ASSERT_EQ(schemes.size(), static_cast<size_t>(kBallColorCount));
    const Json& materials = (*scene_)["assets"]["materials"];
    std::set<std::string> looks;
    for (size_t k = 0; k < schemes.size(); ++k) {
        EXPECT_EQ(schemes[k]["ballColor"], names[k]) << "scheme " << k;
        const Json& m = materials[schemes[k]["BallColorMaterial"].get<std::string>()];
        // The colour is compared as its JSON text. The set drops duplicates, so two materials of
        // the same colour leave it smaller than the scheme list, even if one is metallic and the
        // other is not.
        looks.insert(m["color"].dump());
        // rfind with start position 0 can match only at the beginning, which makes it a test for
        // the prefix. The material's metallic value, 0 when absent, must exceed 0.5 exactly for
        // the names with that prefix.
        bool metallic = std::string(names[k]).rfind("Metallic", 0) == 0;
        EXPECT_EQ(m.value("metallic", 0.0) > 0.5, metallic) << names[k];
    }
    EXPECT_EQ(looks.size(), schemes.size()) << "two colours share one look";
}

TEST_F(ShippedSceneTest, EveryShapeAndSkinObjectHasABeadTemplateOfItsKind) {
    const Json& prefabs = Manager()["ballPrefabs"];
    ASSERT_EQ(prefabs.size(), 10u);
    // The ASSERT lines inside return from this lambda and not from the test, so one bad bead does
    // not keep the following ones from being checked.
    auto checkBead = [](const Json& bead, bool skin) {
        const Json* ball = Component(bead, "BallController");
        ASSERT_NE(ball, nullptr) << bead["name"];
        // A bead that leaves the flag out counts as a plain one.
        EXPECT_EQ(ball->value("isSkinObject", false), skin) << bead["name"];
        EXPECT_NE(Component(bead, "Rigidbody"), nullptr) << bead["name"];
        // The collider sits on a direct child, as the bead recognition rule wants.
        const std::string collider = (*ball)["collider"];
        // The slash is part of the prefix, so a reference to the bead's own root does not pass,
        // and neither does one into a template whose name merely starts the same way.
        EXPECT_EQ(collider.rfind("@" + bead["name"].get<std::string>() + "/", 0), 0u) << collider;
    };
    for (const Json& p : prefabs)
        checkBead(Template(p), false);

    std::map<std::string, int> kinds;
    for (const Json& s : Manager()["skinObjects"]) {
        ++kinds[s["skinObject"]];
        const Json& bead = Template(s["skinObjectPrefab"]);
        checkBead(bead, true);
        EXPECT_EQ((*Component(bead, "BallController"))["skinObject"], s["skinObject"]);
    }
    // Looking up a kind that was never counted creates an entry of 0, so a missing skin object
    // fails here just as a duplicate with 2 does.
    for (std::string_view kind : engine::EnumInfo<SkinObject>::Names())
        EXPECT_EQ(kinds[std::string(kind)], 1) << kind;
}

// The two lists must have the same length because the index of the current level is used for
// either one, depending on whether skin mode is on.
TEST_F(ShippedSceneTest, LevelsRiseInDifficultyAtTheSameIndexesInBothLists) {
    const Json& levels = Manager()["levels"];
    const Json& skinLevels = Manager()["skinLevels"];
    ASSERT_EQ(levels.size(), 30u);
    ASSERT_EQ(skinLevels.size(), levels.size());
    EXPECT_GE(Manager()["bonusLevels"].size(), 5u);
    // Averages the bead counts over `from` up to but not including `to`; a level that gives no
    // BallCount enters the sum as 100.
    auto average = [&](const Json& list, size_t from, size_t to) {
        double sum = 0;
        for (size_t i = from; i < to; ++i)
            sum += Level(list[i]).value("BallCount", 100);
        return sum / static_cast<double>(to - from);
    };
    // Compares levels 25 to 29 with levels 0 to 4. If the first five average 100 beads, the last
    // five need more than 200.
    for (const Json* list : {&levels, &skinLevels})
        EXPECT_GT(average(*list, 25, 30), 2 * average(*list, 0, 5));

    std::set<size_t> colourCounts;
    std::set<std::string> dropModes;
    bool turning = false;
    for (const Json& l : levels) {
        const Json& level = Level(l);
        // Counts the colours really played: a level that lists four and excludes one counts as
        // three.
        colourCounts.insert(level["colorsInLevel"].size() -
                            level.value("colorIndexesToExclude", Json::array()).size());
        // A level without the field counts as "Random", so that mode is covered even if no level
        // spells it out.
        dropModes.insert(level.value("ballDropMode", "Random"));
        // The presence of the key is enough here; its value is not looked at.
        turning = turning || level.contains("boardRotationSpeed");
    }
    // Equality of the sets works both ways: each count from 2 to 6 must occur, and a level with 1
    // or 7 colours would fail.
    EXPECT_EQ(colourCounts, (std::set<size_t>{2, 3, 4, 5, 6}));
    EXPECT_EQ(dropModes.size(), 4u);
    EXPECT_TRUE(turning);
}

TEST_F(ShippedSceneTest, ColourButtonsServeEveryCountAndCallTheirOwnEntry) {
    std::set<int> counts;
    for (const Json& config : Manager()["uiButtonConfigs"]) {
        const int n = config["numColorsForLevel"];
        counts.insert(n);
        // Both sizes are asserted before the loop, which indexes the button list up to n - 1.
        ASSERT_EQ(config["buttons"].size(), static_cast<size_t>(n));
        ASSERT_EQ(config["skinIcons"].size(), static_cast<size_t>(n));
        for (int j = 0; j < n; ++j) {
            const Json* button = Object(config["buttons"][j]);
            ASSERT_NE(button, nullptr) << config["buttons"][j];
            const Json* tap = Component(*button, "Button");
            ASSERT_NE(tap, nullptr) << config["buttons"][j];
            // Methods are numbered from 1 and list positions from 0, so the button at j = 0 must
            // call OnButton1Tapped. A shifted entry would make a tap choose the neighbouring
            // colour.
            EXPECT_EQ((*tap)["onClick"][0]["method"],
                      "OnButton" + std::to_string(j + 1) + "Tapped");
        }
        EXPECT_FALSE(config["SelectedButtonImage"].is_null());
    }
    EXPECT_EQ(counts, (std::set<int>{1, 2, 3, 4, 5, 6}));
}

TEST_F(ShippedSceneTest, SkinPacksAreWonByChanceEarnedAtSeveralLevelsOrAnnounced) {
    const Json& packs = Manager()["skinPacks"];
    ASSERT_GE(packs.size(), 13u);
    int random = 0, soon = 0;
    std::set<int> earnedAt;
    // Pack 0 is left out of these rules, though it still counts in the comparison with the number
    // of select buttons below.
    for (size_t p = 1; p < packs.size(); ++p) {
        const Json& pack = packs[p];
        EXPECT_GE(pack["skinsInPack"].size(), 6u) << pack["name"];
        EXPECT_FALSE(pack["packIcon"].is_null()) << pack["name"];
        // The order of the branches matters: a pack marked as coming soon is counted as such even
        // if it is also open to random selection.
        if (pack.value("ComingSoon", false))
            ++soon;
        else if (pack.value("availableForRandomSelection", false))
            ++random;
        else
            earnedAt.insert(pack.value("availableAfterLevel", 0));
    }
    EXPECT_GE(random, 4);
    // Counts different levels and not packs: packs earned after levels 5, 5 and 10 would give only
    // two.
    EXPECT_GE(earnedAt.size(), 3u);
    EXPECT_GE(soon, 1);
    EXPECT_EQ(Manager()["skinSelectButtons"].size(), packs.size());
}

// Further variants may appear in the list; what matters is that 1 and 2 each have at least one
// alternative.
TEST_F(ShippedSceneTest, AlternativeLevelsCoverBothRemoteVariants) {
    std::set<int> variants;
    for (const Json& alt : Manager()["AbTestAltLevels"])
        variants.insert(alt["AbVariant"].get<int>());
    EXPECT_TRUE(variants.count(1));
    EXPECT_TRUE(variants.count(2));
}

TEST_F(ShippedSceneTest, TheInterfaceTheFlowShowsIsAllThere) {
    for (const char* field : {"SplashScreenPanel",
                              "SplashScreenImage",
                              "SkipButton",
                              "LevelText",
                              "TapToStartImage",
                              "TapToStartText",
                              "progressFillImage",
                              "ProgressContainer",
                              "HudCoinCountText",
                              "GameCompletePanel",
                              "WinText",
                              "WinCoinCount",
                              "WinCelebration",
                              "GoToNextButton",
                              "BonusLevel10xButton",
                              "BonusLevel10xButtonCoinCount",
                              "SkipBonusLevelRewardText",
                              "BonusLevelOfferPanel",
                              "BonusLevelOfferPanelStartPosition",
                              "BonusLevelOfferPanelEndPosition",
                              "Sunrays",
                              "GiftBackground",
                              "GiftFill",
                              "GiftPercentageText",
                              "GiftSkinImageContainer",
                              "GiftSkinImage",
                              "GetTheGiftButton",
                              "LoseTheGiftText",
                              "openSkinsUIButton",
                              "skinsUiPanel",
                              "HudAlertImage",
                              "skinButtonsContainer",
                              "skinsUiCoinCountText",
                              "skinsUiUnlockRandomButton",
                              "skinsUnlockRandomButtonCoinCountText",
                              "skinsUiWatchRVButton",
                              "skinsUiWatchRVButtonCoinCountText",
                              "SettingsButton",
                              "PrivacyPolicyButton",
                              "DataSettingsButton",
                              "EnableVibrateButton",
                              "DisableVibrateButton",
                              "EnableAudioButton",
                              "DisableAudioButton",
                              "audioSuction",
                              "audioWoodHit",
                              "audioCounterTick",
                              "audioWin",
                              "Surface",
                              "beaconPrefab"}) {
        // The key must be known to exist before the next line indexes the const object with it. A
        // missing field therefore ends the test at once, whereas a field that is present but null
        // is reported and the loop goes on.
        ASSERT_TRUE(Manager().contains(field)) << field;
        EXPECT_FALSE(Manager()[field].is_null()) << field;
    }
    EXPECT_GE(Manager()["WinTexts"].size(), 5u);
}

TEST(ShippedBoardTest, ABeadThatLandsOnTheFarWallRollsBackOntoTheBoard) {
    // The far wall's collider runs on past the board and past the tube's reach; its top sheds
    // beads dropped from the tube above it instead of keeping them there.
    TempDir dir;
    std::ostringstream err;
    Options o;
    o.headless = true;
    // The store lies in a fresh directory, so the game starts without earlier progress. `dir` is
    // declared before `app` and locals are destroyed in reverse order, so the directory outlives
    // the game that uses it.
    o.savePath = dir.File("save.db");
    auto app = GameApp::Create(o, err);
    ASSERT_NE(app, nullptr) << err.str();
    constexpr float kFrame = 1.0f / 60.0f;
    // Runs 300 frames, five seconds of game time, before any bead is moved.
    for (int i = 0; i < 5 * 60; ++i)
        app->Frame(kFrame);
    GameManager* gm = app->Manager();
    ASSERT_NE(gm, nullptr);
    // Dropped over the wall's top, and thrown at its outer end from beyond the board.
    struct Drop {
        float z, y, vz;
    };
    // Five beads fall from rest at heights of 2.5 along the wall's top, and the last starts lower,
    // beyond its outer end, moving towards the board at speed 4.
    const Drop drops[] = {{9.8f, 2.5f, 0},  {10.2f, 2.5f, 0},  {10.5f, 2.5f, 0},
                          {10.7f, 2.5f, 0}, {10.95f, 2.5f, 0}, {11.3f, 1.0f, -4}};
    ASSERT_GE(gm->balls.size(), std::size(drops));
    for (size_t i = 0; i < std::size(drops); ++i) {
        BallController* bead = gm->balls[i].Get();
        // The beads are spaced 1.6 apart in x, from -4 to 4, so each one comes down on its own
        // stretch of the wall.
        bead->GetTransform().SetPosition(
            {-4 + 1.6f * static_cast<float>(i), drops[i].y, drops[i].z});
        // Setting the velocity also wipes out the motion the bead had before it was moved.
        bead->GetObject().GetComponent<engine::Rigidbody>()->SetVelocity({0, 0, drops[i].vz});
    }
    for (int i = 0; i < 4 * 60; ++i)
        app->Frame(kFrame);
    for (size_t i = 0; i < std::size(drops); ++i) {
        engine::Vec3 p = gm->balls[i].Get()->GetTransform().Position();
        // The limit lies below the smallest starting z of 9.8, so even the nearest bead must have
        // travelled back to pass. The height limit then rules out one still resting up high.
        EXPECT_LT(p.z, 9.75f) << "dropped at z " << drops[i].z;
        EXPECT_LT(p.y, 0.5f) << "dropped at z " << drops[i].z;
    }
}

}  // namespace
}  // namespace magbeads::e2e
