/*
 * Works out which colours and skins a level really plays, and looks up the templates and skin data
 * for them. The two Init methods filter the level's lists into the final lists, so they have to
 * run again after a list or its exclusions change. The lookups change nothing and answer a failed
 * search with an empty handle, a null pointer or `NonSkinObject`.
 */
#include <algorithm>
#include <array>
#include <cstdint>

#include "game/GameManager.h"

namespace magbeads {

namespace {
// Colours move on by this many values per completed pass through the level list.
constexpr std::int64_t kColorShiftPerPass = 12;

// Position in `ballPrefabs` of each shape's template, by shape value.
constexpr std::array<int, kBallShapeCount> kPrefabPositionOfShape{0, 3, 1, 2, 4, 5, 6, 7, 8, 9};

bool Contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}
}  // namespace

// Excludes by position in `ballColorsInLevel`, whereas `InitFinalSkinsInLevel` excludes by the id
// itself. Both keep the order and any duplicates that remain.
void GameManager::InitFinalColorsInLevel() {
    std::vector<BallColor> final;
    for (size_t i = 0; i < ballColorsInLevel.size(); ++i) {
        if (!Contains(ColorIndexesToExclude, static_cast<int>(i)))
            final.push_back(ballColorsInLevel[i]);
    }
    finalColorsInLevel = std::move(final);
}

void GameManager::InitFinalSkinsInLevel() {
    std::vector<int> final;
    for (int id : skinIdsInLevel) {
        if (!Contains(skinIdsToExclude, id))
            final.push_back(id);
    }
    finalSkinIdsInLevel = std::move(final);
}

bool GameManager::isColorIndexExcludedFromLevel(int index) const {
    return Contains(ColorIndexesToExclude, index);
}

bool GameManager::isSkinIdExcludedFromLevel(int index) const {
    return Contains(skinIdsToExclude, index);
}

// With 20 schemes, colour 5 after two passes becomes 5 + 24 = 29, then 29 % 20 = 9. The sum is
// made in 64 bits so a large pass count cannot overflow it, and with no schemes the wrap is
// skipped to avoid dividing by zero.
BallColor GameManager::GetLevelColorWithIterationOffset(BallColor ballColor) const {
    auto n = static_cast<std::int64_t>(ballColorSchemes.size());
    std::int64_t v = static_cast<std::int64_t>(ballColor) +
                     kColorShiftPerPass * static_cast<std::int64_t>(completeGameIterationCount);
    if (n > 0 && v >= n)
        v %= n;
    return static_cast<BallColor>(static_cast<std::int32_t>(v));
}

engine::Handle<engine::Object> GameManager::GetBallPrefabFromShape(BallShape shape) const {
    // A negative shape turns into a huge unsigned value, so the single upper test rejects it as
    // well.
    auto s = static_cast<size_t>(shape);
    if (s >= kPrefabPositionOfShape.size())
        return {};
    auto position = static_cast<size_t>(kPrefabPositionOfShape[s]);
    return position < ballPrefabs.size() ? ballPrefabs[position] : engine::Handle<engine::Object>();
}

// Returns the first match as a pointer into `skinObjects`, so it must not be kept across a change
// to that vector.
const SkinObjectData* GameManager::GetSkinObjectData(SkinObject skinObject) const {
    for (const SkinObjectData& data : skinObjects) {
        if (data.skinObject == skinObject)
            return &data;
    }
    return nullptr;
}

SkinObject GameManager::GetSkinObjectOfSkinId(int skinId) const {
    if (currentSkinPackIndex < 0 || currentSkinPackIndex >= static_cast<int>(skinPacks.size()))
        return SkinObject::NonSkinObject;
    const auto& kinds = skinPacks[currentSkinPackIndex].skinsInPack;
    if (skinId < 0 || skinId >= static_cast<int>(kinds.size()))
        return SkinObject::NonSkinObject;
    return kinds[skinId];
}

}  // namespace magbeads
