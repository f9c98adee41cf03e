#include "platform/sdk/SdkLog.h"

#include <algorithm>
#include <ostream>
#include <utility>

namespace engine {

namespace {
/// Room for the longest line a call writes, so that the line's storage never grows.
constexpr std::size_t kLineBytes = 512;
}  // namespace

SdkLog::SdkLog(std::size_t keptBytes) : ring(std::max<std::size_t>(keptBytes, 1), '\0') {
    line.reserve(kLineBytes);
}

void SdkLog::SetClock(std::function<double()> newClock) {
    clock = std::move(newClock);
}

void SdkLog::SetStream(std::ostream* newStream) {
    stream = newStream;
}

void SdkLog::Write(std::string_view sdk, std::string_view call, const Entry& arguments) {
    Entry entry;
    entry["t"] = clock ? clock() : 0.0;
    entry["sdk"] = std::string(sdk);
    entry["call"] = std::string(call);
    for (const auto& [key, value] : arguments.items()) {
        entry[key] = value;
    }
    // Text from the game may not be valid UTF-8; replace bad bytes instead of throwing.
    // The line goes into storage kept from entry to entry (the dump itself is freed at once).
    line.assign(entry.dump(-1, ' ', false, Entry::error_handler_t::replace));
    line += '\n';
    if (stream != nullptr) {
        *stream << line;
        stream->flush();
    }
    Keep(line);
    ++entryCount;
    parsedCurrent = false;
}

void SdkLog::Keep(std::string_view text) {
    const std::size_t size = ring.size();
    if (text.size() > size) {
        // Longer than all the room there is: nothing older is the latest any more.
        start = end = used = 0;
        return;
    }
    while (size - used < text.size()) {
        // Forget the oldest line.
        std::size_t n = 0;
        while (ring[(start + n) % size] != '\n')
            ++n;
        start = (start + n + 1) % size;
        used -= n + 1;
    }
    const std::size_t first = std::min(text.size(), size - end);
    std::copy_n(text.begin(), first, ring.begin() + static_cast<std::ptrdiff_t>(end));
    std::copy(text.begin() + static_cast<std::ptrdiff_t>(first), text.end(), ring.begin());
    end = (end + text.size()) % size;
    used += text.size();
}

const std::vector<SdkLog::Entry>& SdkLog::Entries() const {
    if (!parsedCurrent) {
        parsed.clear();
        std::string one;
        for (std::size_t i = 0; i < used; ++i) {
            const char c = ring[(start + i) % ring.size()];
            if (c != '\n') {
                one += c;
                continue;
            }
            parsed.push_back(Entry::parse(one));
            one.clear();
        }
        parsedCurrent = true;
    }
    return parsed;
}

}  // namespace engine
