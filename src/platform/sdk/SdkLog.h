#pragma once

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

/// The record of every call between the game and the SDK stand-ins: one JSON object per call
/// with `t` (scene time, seconds), `sdk`, `call` and the call's arguments. The latest entries
/// are kept in memory as text in storage of a fixed size taken up front, so that a run of any
/// length keeps the same memory; when a stream is set, every entry is written to it as JSON
/// Lines, flushed line by line.
class SdkLog {
public:
    /// One logged call; keys keep the order they were written in.
    using Entry = nlohmann::ordered_json;
    /// Bytes of entry text kept unless asked otherwise: some 600 entries, a dozen levels' worth.
    static constexpr std::size_t kDefaultKeptBytes = 64 * 1024;

    /// Keeps the latest entries whose text (a line each) fits in `keptBytes` (at least one
    /// entry, however long).
    explicit SdkLog(std::size_t keptBytes = kDefaultKeptBytes);

    /// Sets the source of `t`, scene time in seconds; empty writes 0.
    void SetClock(std::function<double()> clock);
    /// Sets the stream every later entry is also written to; nullptr writes to none. Not owned.
    void SetStream(std::ostream* stream);
    /// Records a call of `sdk` ("publisher", "ads" or "haptics") with its arguments, a JSON object.
    void Write(std::string_view sdk, std::string_view call,
               const Entry& arguments = Entry::object());
    /// The kept entries, oldest first: all of them while their text fits, else the latest that
    /// do. Valid until the next write.
    [[nodiscard]] const std::vector<Entry>& Entries() const;
    /// How many entries were written, kept or not.
    [[nodiscard]] std::size_t EntryCount() const { return entryCount; }

private:
    void Keep(std::string_view line);

    std::function<double()> clock;
    std::ostream* stream = nullptr;
    /// The latest entries' lines, each ending in '\n', in a ring of fixed size; `end` is where
    /// the next line goes, `start` where the oldest kept one begins.
    std::string ring;
    std::size_t start = 0;
    std::size_t end = 0;
    std::size_t used = 0;
    /// The line of the entry being written.
    std::string line;
    std::size_t entryCount = 0;
    /// The kept lines parsed back, made when asked for after a write.
    mutable std::vector<Entry> parsed;
    mutable bool parsedCurrent = true;
};

}  // namespace engine
