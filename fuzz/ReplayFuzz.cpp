// Hostile replay files: every input is read as a recording. The reader must refuse bad input
// with a reason, or give a recording that writes back to bytes it reads the same again; anything
// else aborts the run.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/replay/Replay.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto replay = magbeads::ParseReplay(bytes, &error);
    if (!replay) {
        if (error.empty()) {
            std::fprintf(stderr, "replay reader: refused without a reason\n");
            std::abort();
        }
        return 0;
    }
    const auto again = magbeads::ParseReplay(magbeads::EncodeReplay(*replay), &error);
    if (!again || !(*again == *replay)) {
        std::fprintf(stderr, "replay reader: a recording it read does not read back the same\n");
        std::abort();
    }
    return 0;
}
