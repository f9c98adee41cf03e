#pragma once

#include <functional>
#include <iosfwd>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

/// The record of every call between the game and the SDK stand-ins: one JSON object per call
/// with `t` (scene time, seconds), `sdk`, `call` and the call's arguments. Entries are kept in
/// memory and, when a stream is set, written to it as JSON Lines, flushed line by line.
class SdkLog {
public:
    /// One logged call; keys keep the order they were written in.
    using Entry = nlohmann::ordered_json;

    /// Sets the source of `t`, scene time in seconds; empty writes 0.
    void SetClock(std::function<double()> clock);
    /// Sets the stream every later entry is also written to; nullptr writes to none. Not owned.
    void SetStream(std::ostream* stream);
    /// Records a call of `sdk` ("publisher", "ads" or "haptics") with its arguments, a JSON object.
    void Write(std::string_view sdk, std::string_view call,
               const Entry& arguments = Entry::object());
    /// Every entry written so far, oldest first.
    [[nodiscard]] const std::vector<Entry>& Entries() const { return entries; }

private:
    std::function<double()> clock;
    std::ostream* stream = nullptr;
    std::vector<Entry> entries;
};

}  // namespace engine
