#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// Writes RGBA pixels (8 bits a channel, rows from the bottom up, as framebuffers hold them) to a
/// PNG file at `path`; false, with `error`, when the size is wrong or the file cannot be written.
bool WritePng(const std::string& path, int width, int height,
              const std::vector<std::uint8_t>& rgbaBottomUp, std::string* error);

}  // namespace engine
