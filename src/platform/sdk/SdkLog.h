#pragma once

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

/// The record of every call between the game and the SDK stand-ins: one JSON object per call
/// with `t` (scene time, seconds), `sdk`, `call` and the call's arguments. The latest entries
/// are kept in memory, with a fixed bound so that a run of any length keeps the same memory;
/// when a stream is set, every entry is written to it as JSON Lines, flushed line by line.
class SdkLog {
public:
    /// One logged call; keys keep the order they were written in.
    using Entry = nlohmann::ordered_json;
    /// How many of the latest entries are kept unless asked otherwise.
    static constexpr std::size_t kDefaultKept = 4096;

    /// Keeps at least the latest `kept` entries (at least one), and never more than twice that.
    explicit SdkLog(std::size_t kept = kDefaultKept);

    /// Sets the source of `t`, scene time in seconds; empty writes 0.
    void SetClock(std::function<double()> clock);
    /// Sets the stream every later entry is also written to; nullptr writes to none. Not owned.
    void SetStream(std::ostream* stream);
    /// Records a call of `sdk` ("publisher", "ads" or "haptics") with its arguments, a JSON object.
    void Write(std::string_view sdk, std::string_view call,
               const Entry& arguments = Entry::object());
    /// The entries written so far, oldest first: all of them while there are no more than the
    /// number kept, else at least that many of the latest.
    [[nodiscard]] const std::vector<Entry>& Entries() const { return entries; }
    /// How many entries were written, kept or not.
    [[nodiscard]] std::size_t EntryCount() const { return entryCount; }

private:
    std::function<double()> clock;
    std::ostream* stream = nullptr;
    std::vector<Entry> entries;
    std::size_t kept;
    std::size_t entryCount = 0;
};

}  // namespace engine
