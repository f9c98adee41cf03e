/*
 * Reads and writes the integers kept in the persistent store, with a default for keys that hold
 * nothing. ReadSaved returns the value as found, while the count, index and choice readers check
 * it and pass a bad one to Correct, which logs, saves and returns the replacement.
 */
#include "data/SavedKeys.h"

#include <ostream>

#include "platform/store/Store.h"

namespace magbeads {

namespace SavedKeys {
SavedKey SkinAcquired(int pack) {
    // The pack index is part of the stored name, so pack 3 uses "SkinAcquired_3"; reordering the
    // packs would attach saved ownership to different ones.
    return {"SkinAcquired_" + std::to_string(pack), 0};
}
SavedKey SkinPrevSelected(int pack) {
    return {"SkinPrevSelected_" + std::to_string(pack), 0};
}
}  // namespace SavedKeys

std::int32_t ReadSaved(const engine::Store& store, const SavedKey& key) {
    return store.GetInt(key.name, key.defaultValue);
}

void WriteSaved(engine::Store& store, const SavedKey& key, std::int32_t value) {
    store.SetInt(key.name, value);
}

bool ReadSavedFlag(const engine::Store& store, const SavedKey& key) {
    return ReadSaved(store, key) == 1;
}

namespace {
std::int32_t Correct(engine::Store& store, const SavedKey& key, std::int32_t found,
                     std::int32_t corrected, const std::string& why, std::ostream& log) {
    log << "magbeads: saved \"" << key.name << "\" is " << found << ", " << why << "; using "
        << corrected << " and saving it\n";
    // Saving the replacement means the next read finds it in place of the bad value.
    WriteSaved(store, key, corrected);
    return corrected;
}
}  // namespace

std::int32_t ReadSavedCount(engine::Store& store, const SavedKey& key, std::ostream& log,
                            std::int32_t maximum) {
    std::int32_t v = ReadSaved(store, key);
    if (v < 0)
        return Correct(store, key, v, key.defaultValue, "which is negative", log);
    if (v > maximum)
        return Correct(store, key, v, maximum, "more than the game can count with", log);
    return v;
}

std::int32_t ReadSavedIndex(engine::Store& store, const SavedKey& key, int count, const char* what,
                            std::ostream& log) {
    std::int32_t v = ReadSaved(store, key);
    // An empty list has no valid index, and the modulo below would divide by zero.
    if (count <= 0)
        return v;
    if (v < 0)
        return Correct(store, key, v, key.defaultValue, "which is negative", log);
    if (v >= count) {
        // Wraps instead of restarting: a saved 7 with 5 entries becomes 2.
        return Correct(store, key, v, v % count,
                       "past the " + std::to_string(count) + " " + what + " in use", log);
    }
    return v;
}

std::int32_t ReadSavedChoice(engine::Store& store, const SavedKey& key, int count, const char* what,
                             std::ostream& log) {
    std::int32_t v = ReadSaved(store, key);
    if (count <= 0 || (v >= 0 && v < count))
        return v;
    // Unlike the wrap in ReadSavedIndex, a saved 7 with 5 entries becomes the key's default, which
    // is not itself checked against count.
    return Correct(store, key, v, key.defaultValue,
                   "outside the " + std::to_string(count) + " " + what + " in use", log);
}

}  // namespace magbeads
