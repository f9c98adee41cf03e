/*
 * Checks the settings of a GameManager and reports what it finds to a CheckContext, going on after
 * an error so that one run can list many. GameManager::Check runs one checker, which looks at the
 * tables first, then the level lists, the test level when test mode is on, and last the
 * alternative levels. Each level goes through CheckLevel, which looks up its board and counts the
 * entries left after the exclusions, then hands these numbers to CheckKinds and CheckDropLists.
 * The steps share only the two references and do not rely on an earlier step having passed, so
 * handles are tested for null again where they are used.
 */
#include <algorithm>
#include <cctype>
#include <set>

#include "board/BoardController.h"
#include "board/MagTubeController.h"
#include "data/LevelController.h"
#include "game/GameManager.h"

namespace magbeads {

namespace {

// Meant for sizes and loop counters. An int of -1 would be converted to size_t here and print as a
// huge number, so fields such as boardIndex go through std::to_string directly.
std::string Str(size_t n) {
    return std::to_string(n);
}

// How a level list is played: with colours, with skin ids, or (bonus and test levels that may
// use skins) both.
struct PlayModes {
    bool colours = true;
    bool skins = false;
};

// Holds references only, so the GameManager and the context must outlive the checker. The manager
// is const: checking reports problems and repairs nothing.
class GameManagerChecker {
public:
    GameManagerChecker(const GameManager& gm, engine::CheckContext& ctx) : gm_(gm), ctx_(ctx) {}

    void Run() {
        CheckTables();
        // The braces give colours first, then skins. For bonusLevels the skins value is only a
        // starting point, as CheckLevelList replaces it level by level.
        CheckLevelList("levels", gm_.levels, {true, false});
        CheckLevelList("skinLevels", gm_.skinLevels, {false, true});
        CheckLevelList("bonusLevels", gm_.bonusLevels, {true, false});
        // currentLevel is looked at only in test mode; otherwise an empty handle there is no
        // error.
        if (gm_.enableTestLevel) {
            if (const LevelController* test = gm_.currentLevel.Get())
                CheckLevel(*test, "currentLevel", {true, test->bonusLevelUseSkins});
            else
                ctx_.Error("currentLevel", "test mode is on but no test level is set");
        }
        CheckAlternatives();
    }

private:
    void CheckTables() {
        if (gm_.levels.empty())
            ctx_.Error("levels", "there must be at least one regular level");
        if (gm_.boards.empty())
            ctx_.Error("boards", "there must be at least one board");
        if (gm_.magTubes.empty())
            ctx_.Error("magTubes", "there must be at least one magnet tube");
        // A single skin pack counts as having no skins, so skinLevels may then be empty. From two
        // packs on, it needs at least as many levels as the regular list: 40 skin levels beside 50
        // regular ones is an error, 60 is not.
        if (gm_.skinPacks.size() > 1 && gm_.skinLevels.size() < gm_.levels.size()) {
            ctx_.Error("skinLevels", "has " + Str(gm_.skinLevels.size()) +
                                         " levels, fewer than the " + Str(gm_.levels.size()) +
                                         " regular levels");
        }
        if (gm_.ballColorSchemes.empty())
            ctx_.Error("ballColorSchemes", "there must be at least one colour scheme");
        if (gm_.ballColorSchemes.size() > static_cast<size_t>(kBallColorCount)) {
            ctx_.Error("ballColorSchemes", "has " + Str(gm_.ballColorSchemes.size()) +
                                               " schemes, more than the " + Str(kBallColorCount) +
                                               " colours");
        }
        // An empty slot is reported by its index, so boards/2 means the third entry. CheckLevel
        // meets the same empty slot again and then skips its board-related checks.
        for (size_t i = 0; i < gm_.boards.size(); ++i) {
            if (!gm_.boards[i])
                ctx_.Error("boards/" + Str(i), "is not a board");
        }
        for (size_t i = 0; i < gm_.magTubes.size(); ++i) {
            const MagTubeController* tube = gm_.magTubes[i].Get();
            if (tube == nullptr)
                ctx_.Error("magTubes/" + Str(i), "is not a magnet tube");
            else
                CheckTubeLayers(*tube);
        }
        // The button count has to equal numColorsForLevel exactly, because CheckKinds picks a
        // layout by that number alone and does not look at the buttons.
        for (size_t i = 0; i < gm_.uiButtonConfigs.size(); ++i) {
            const UIButtonConfig& c = gm_.uiButtonConfigs[i];
            if (static_cast<int>(c.buttons.size()) != c.numColorsForLevel) {
                ctx_.Error("uiButtonConfigs/" + Str(i) + "/buttons",
                           "has " + Str(c.buttons.size()) + " buttons for " +
                               std::to_string(c.numColorsForLevel) + " colours");
            }
        }
        // Starts at 1 because pack 0 is not required to have skin objects; CheckSkinId skips it in
        // the same way.
        for (size_t p = 1; p < gm_.skinPacks.size(); ++p) {
            const auto& kinds = gm_.skinPacks[p].skinsInPack;
            for (size_t k = 0; k < kinds.size(); ++k) {
                // A null result means the kind has no entry, which is reported apart from an entry
                // whose template is unset. The null test has to come first, since the second
                // branch dereferences data.
                const SkinObjectData* data = gm_.GetSkinObjectData(kinds[k]);
                std::string where = "skinPacks/" + Str(p) + "/skinsInPack/" + Str(k);
                if (data == nullptr) {
                    ctx_.Error(where, "skin object " + std::string(EnumName(kinds[k])) +
                                          " has no entry in skinObjects");
                } else if (!data->skinObjectPrefab) {
                    ctx_.Error(where, "skin object " + std::string(EnumName(kinds[k])) +
                                          " has no template in skinObjects");
                }
            }
        }
        if (gm_.WinTexts.empty())
            ctx_.Error("WinTexts", "there must be at least one win text");
        if (gm_.LevelRewardVariation.empty())
            ctx_.Error("LevelRewardVariation", "there must be at least one entry");
        const std::string& key = gm_.adMediationAppKey;
        // all_of is true for an empty key, and the size test below lets an empty key pass too. The
        // cast to unsigned char is needed because isxdigit is undefined for negative char values.
        bool hex = std::all_of(key.begin(), key.end(),
                               [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
        if (!key.empty() && (key.size() != 8 || !hex))
            ctx_.Error("adMediationAppKey", "must be 8 hexadecimal characters");
    }

    void CheckLevelList(const std::string& field,
                        const std::vector<engine::Handle<LevelController>>& list, PlayModes modes) {
        for (size_t i = 0; i < list.size(); ++i) {
            const LevelController* level = list[i].Get();
            // A null entry is reported and skipped, so the levels after it are still checked.
            if (level == nullptr) {
                ctx_.Error(field + "/" + Str(i), "is not a level");
                continue;
            }
            // Copied for each level, so that the skin setting of one bonus level does not carry
            // over to the next.
            PlayModes m = modes;
            if (field == "bonusLevels")
                m.skins = level->bonusLevelUseSkins;
            CheckLevel(*level, field + "/" + Str(i), m);
        }
    }

    void CheckLevel(const LevelController& level, const std::string& where, PlayModes modes) {
        // Stays null when the index is past the end or the slot is empty. The checks that compare
        // against the board are then skipped, so one bad board does not cause a string of false
        // errors about compartments.
        const BoardController* board = nullptr;
        if (level.boardIndex >= static_cast<int>(gm_.boards.size())) {
            LevelError(level, "boardIndex",
                       where + ": board " + std::to_string(level.boardIndex) + " of " +
                           Str(gm_.boards.size()) + " boards does not exist");
        } else {
            board = gm_.boards[level.boardIndex].Get();
        }
        if (level.magTubeIndex >= static_cast<int>(gm_.magTubes.size())) {
            LevelError(level, "magTubeIndex",
                       where + ": magnet tube " + std::to_string(level.magTubeIndex) + " of " +
                           Str(gm_.magTubes.size()) + " tubes does not exist");
        }
        const size_t compartments = board ? board->homeCompartments.size() : 0;
        // The two modes are separate tests, not alternatives: a bonus level with skins must pass
        // both, each with its own count of entries.
        if (modes.colours) {
            if (!gm_.GetBallPrefabFromShape(level.ballShape)) {
                LevelError(level, "ballShape",
                           where + ": no template in ballPrefabs for the shape " +
                               std::string(EnumName(level.ballShape)));
            }
            // Counts the positions that are not excluded. Exclusions name positions, not colours,
            // and duplicates or positions past the end change nothing: five colours with
            // exclusions {1, 1, 7} leave n = 4.
            size_t n = 0;
            for (size_t i = 0; i < level.colorsInLevel.size(); ++i) {
                int pos = static_cast<int>(i);
                if (std::find(level.colorIndexesToExclude.begin(),
                              level.colorIndexesToExclude.end(),
                              pos) == level.colorIndexesToExclude.end())
                    ++n;
            }
            CheckKinds(level, where, "colorsInLevel", level.colorsInLevel.size(), n, compartments,
                       board != nullptr);
        }
        if (modes.skins) {
            // Unlike the colours, skins are excluded by id and not by position: ids {2, 5, 7} with
            // exclusion {5} leave 2 and 7, so n = 2. Excluded ids still go through CheckSkinId.
            std::set<int> excluded(level.skinIdsToExclude.begin(), level.skinIdsToExclude.end());
            size_t n = 0;
            for (int id : level.skinIdsInLevel) {
                if (!excluded.count(id))
                    ++n;
                CheckSkinId(level, where, id);
            }
            CheckKinds(level, where, "skinIdsInLevel", level.skinIdsInLevel.size(), n, compartments,
                       board != nullptr);
        }
        if (board != nullptr)
            CheckDropLists(level, where, compartments);
    }

    // Held beads pass the boundary layer and nothing else: sharing a layer between free beads,
    // held beads and the walls would let beads through walls or keep held ones from passing.
    void CheckTubeLayers(const MagTubeController& tube) {
        // The three tests cover each pair of the three layers, so a tube using one layer for
        // everything gets three errors. Errors are attached to the tube, not to the GameManager.
        if (tube.defaultLayer == gm_.boundaryLayer) {
            ctx_.ErrorAt(tube, "defaultLayer",
                         "is the GameManager's boundaryLayer: free beads would pass the walls");
        }
        if (tube.noCollideWithBoundary == gm_.boundaryLayer) {
            ctx_.ErrorAt(tube, "noCollideWithBoundary",
                         "is the GameManager's boundaryLayer: held beads would not pass the walls");
        }
        if (tube.noCollideWithBoundary == tube.defaultLayer) {
            ctx_.ErrorAt(tube, "noCollideWithBoundary",
                         "is also defaultLayer: free beads would pass the walls as held ones do");
        }
    }

    // Takes two counts: listed includes the excluded entries and is held against the compartments,
    // while played leaves them out and decides the button layout and the swap limits.
    void CheckKinds(const LevelController& level, const std::string& where, const char* field,
                    size_t listed, size_t played, size_t compartments, bool haveBoard) {
        // Returns early, as with nothing to play the checks below would only repeat the same
        // problem in other words.
        if (played == 0) {
            LevelError(level, field, where + ": nothing is left to play after the exclusions");
            return;
        }
        if (haveBoard && listed > compartments) {
            LevelError(level, field,
                       where + ": " + Str(listed) + " entries for a board of " + Str(compartments) +
                           " home compartments");
        }
        bool layout = std::any_of(gm_.uiButtonConfigs.begin(), gm_.uiButtonConfigs.end(),
                                  [&](const UIButtonConfig& c) {
                                      return c.numColorsForLevel == static_cast<int>(played);
                                  });
        if (!layout) {
            LevelError(level, field,
                       where + ": no entry of uiButtonConfigs serves " + Str(played) + " colours");
        }
        // Swap may have at most one compartment more than the entries played: with 5 played, 6
        // compartments pass and 7 fail.
        if (level.ballDropMode == DropMode::Swap && haveBoard && compartments > played + 1) {
            LevelError(level, "ballDropMode",
                       where + ": Swap drops on " + Str(compartments) + " compartments but only " +
                           Str(played) + " entries are played");
        }
        // Needs no board, since it compares the length of the list with the entries played: 4 drop
        // steps with 3 played is an error.
        if (level.ballDropMode == DropMode::SwapFromList &&
            level.swapDropPointIndexes.size() > played) {
            LevelError(level, "swapDropPointIndexes",
                       where + ": " + Str(level.swapDropPointIndexes.size()) +
                           " drop steps but only " + Str(played) + " entries are played");
        }
    }

    // A skin id is an index into skinsInPack and has to fit every pack from 1 on, so the shortest
    // one sets the limit. With packs of 9 and 6 objects, id 6 passes the first and fails the
    // second. The return keeps it to one error per id.
    void CheckSkinId(const LevelController& level, const std::string& where, int id) {
        for (size_t p = 1; p < gm_.skinPacks.size(); ++p) {
            if (id >= static_cast<int>(gm_.skinPacks[p].skinsInPack.size())) {
                LevelError(level, "skinIdsInLevel",
                           where + ": skin id " + std::to_string(id) + " is past the " +
                               Str(gm_.skinPacks[p].skinsInPack.size()) +
                               " skin objects of skin pack " + Str(p));
                return;
            }
        }
    }

    void CheckDropLists(const LevelController& level, const std::string& where,
                        size_t compartments) {
        // A list may be empty unless the drop mode uses it, but its entries are range-checked in
        // either case, so a list kept for another mode must fit the board as well.
        auto check = [&](const char* field, const std::vector<int>& list, bool used) {
            if (used && list.empty())
                LevelError(level, field, where + ": the drop mode needs this list");
            for (size_t i = 0; i < list.size(); ++i) {
                if (list[i] >= static_cast<int>(compartments)) {
                    LevelError(level, field,
                               where + ": compartment " + std::to_string(list[i]) +
                                   " of a board of " + Str(compartments) + " compartments");
                }
            }
        };
        check("randomDropPointIndexes", level.randomDropPointIndexes,
              level.ballDropMode == DropMode::RandomFromList);
        check("swapDropPointIndexes", level.swapDropPointIndexes,
              level.ballDropMode == DropMode::SwapFromList);
    }

    // LevelIndex has to lie within levels. AltLevelIndex must also lie within skinLevels once
    // there is more than one skin pack: with 50 levels and 45 skin levels, 47 is an error with
    // skins and fine without.
    void CheckAlternatives() {
        const size_t regular = gm_.levels.size();
        const bool skins = gm_.skinPacks.size() > 1;
        for (size_t i = 0; i < gm_.AbTestAltLevels.size(); ++i) {
            const AbTestAltLevel& alt = gm_.AbTestAltLevels[i];
            std::string where = "AbTestAltLevels/" + Str(i);
            if (alt.LevelIndex >= static_cast<int>(regular)) {
                ctx_.Error(where + "/LevelIndex", "names level " + std::to_string(alt.LevelIndex) +
                                                      " of " + Str(regular) + " regular levels");
            }
            if (alt.AltLevelIndex >= static_cast<int>(regular) ||
                (skins && alt.AltLevelIndex >= static_cast<int>(gm_.skinLevels.size()))) {
                ctx_.Error(where + "/AltLevelIndex",
                           "level " + std::to_string(alt.AltLevelIndex) +
                               " is past the end of levels or skinLevels");
            }
        }
    }

    // Attaches the error to the level itself. As one level can be named by several lists, callers
    // put the list entry at the front of the message.
    void LevelError(const LevelController& level, const char* field, const std::string& message) {
        ctx_.ErrorAt(level, field, message);
    }

    const GameManager& gm_;
    engine::CheckContext& ctx_;
};

}  // namespace

void GameManager::Check(const GameManager& gm, engine::CheckContext& ctx) {
    GameManagerChecker(gm, ctx).Run();
}

}  // namespace magbeads
