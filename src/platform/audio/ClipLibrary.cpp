/*
 * Keeps clips in a map sorted by name and looks them up by exact name or by numbered family. The
 * constructor feeds its clips through Add, so the same name checks apply and the first refused
 * clip ends construction with an exception. Map entries stay where they are as others are added,
 * so pointers from Find and Variants survive later calls to Add.
 */
#include "platform/audio/ClipLibrary.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <utility>

namespace engine {

namespace {

bool IsVariantOf(std::string_view name, std::string_view family) {
    // The length test demands at least one character after the underscore and keeps the index
    // below in range: "coin_2" belongs to "coin", "coin_" does not.
    if (name.size() <= family.size() + 1 || !name.starts_with(family) ||
        name[family.size()] != '_') {
        return false;
    }
    std::string_view number = name.substr(family.size() + 1);
    return std::all_of(number.begin(), number.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

}  // namespace

ClipLibrary::ClipLibrary(std::vector<AudioClip> newClips) {
    for (AudioClip& clip : newClips) {
        Add(std::move(clip));
    }
}

const AudioClip& ClipLibrary::Add(AudioClip clip) {
    if (clip.Name().empty()) {
        throw std::invalid_argument("audio clip without a name");
    }
    if (clips.contains(clip.Name())) {
        throw std::invalid_argument("audio clip '" + clip.Name() + "' is already in the library");
    }
    std::string name = clip.Name();
    return clips.emplace(std::move(name), std::move(clip)).first->second;
}

const AudioClip* ClipLibrary::Find(std::string_view name) const {
    auto it = clips.find(name);
    return it == clips.end() ? nullptr : &it->second;
}

std::vector<const AudioClip*> ClipLibrary::Variants(std::string_view family) const {
    std::vector<const AudioClip*> found;
    // Names with a common prefix are neighbours in the sorted map, so the scan can stop at the
    // first one without it; IsVariantOf drops others in that run, such as "coin_big".
    for (auto it = clips.lower_bound(family); it != clips.end() && it->first.starts_with(family);
         ++it) {
        if (IsVariantOf(it->first, family)) {
            found.push_back(&it->second);
        }
    }
    // Same prefix, so shorter numbers first gives numeric order ("_2" before "_10").
    std::stable_sort(found.begin(), found.end(), [](const AudioClip* a, const AudioClip* b) {
        // Names of equal length keep the map's order, which is already numeric for equal digit
        // counts.
        return a->Name().size() < b->Name().size();
    });
    return found;
}

std::vector<std::string> ClipLibrary::Names() const {
    std::vector<std::string> names;
    names.reserve(clips.size());
    for (const auto& entry : clips) {
        names.push_back(entry.first);
    }
    return names;
}

}  // namespace engine
