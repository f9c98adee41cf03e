#include "platform/sdk/SdkLog.h"

#include <algorithm>
#include <ostream>
#include <string>
#include <utility>

namespace engine {

SdkLog::SdkLog(std::size_t kept_) : kept(std::max<std::size_t>(kept_, 1)) {
    entries.reserve(2 * kept);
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
    if (stream != nullptr) {
        // Text from the game may not be valid UTF-8; replace bad bytes instead of throwing.
        *stream << entry.dump(-1, ' ', false, Entry::error_handler_t::replace) << '\n';
        stream->flush();
    }
    if (entries.size() == 2 * kept) {
        // Forget the older half at once: an entry costs the same on average, and the storage
        // taken up front is never outgrown.
        entries.erase(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(kept));
    }
    entries.push_back(std::move(entry));
    ++entryCount;
}

}  // namespace engine
