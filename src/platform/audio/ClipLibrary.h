#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace engine {

/// Owns the game's clips and finds them by name. A clip's address stays valid for the library's
/// life, so plays in flight may read it; keep the library alive longer than every audio output.
class ClipLibrary {
public:
    ClipLibrary() = default;
    /// Adds every clip of `clips`; throws std::invalid_argument on a repeated name.
    explicit ClipLibrary(std::vector<AudioClip> clips);

    ClipLibrary(const ClipLibrary&) = delete;
    ClipLibrary& operator=(const ClipLibrary&) = delete;
    ClipLibrary(ClipLibrary&&) = default;
    ClipLibrary& operator=(ClipLibrary&&) = default;

    /// Adds `clip`; throws std::invalid_argument, keeping the library as it was, when its name is
    /// empty or already taken.
    const AudioClip& Add(AudioClip clip);
    /// The clip called `name`, or nullptr when there is none.
    [[nodiscard]] const AudioClip* Find(std::string_view name) const;
    /// The variants of a family in numeric order: the clips named `family` + "_" + a number.
    [[nodiscard]] std::vector<const AudioClip*> Variants(std::string_view family) const;
    /// Every name in the library, sorted.
    [[nodiscard]] std::vector<std::string> Names() const;
    [[nodiscard]] std::size_t Size() const { return clips.size(); }

private:
    std::map<std::string, AudioClip, std::less<>> clips;
};

}  // namespace engine
