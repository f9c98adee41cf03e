/*
 * Flips a bottom-up RGBA buffer to the top-down row order of PNG, encodes it into a string in
 * memory and hands the finished bytes to WriteWholeFile.
 */
#include "platform/render/RenderPng.h"

#include <algorithm>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

#include "platform/io/OutputFile.h"

namespace engine {

bool WritePng(const std::string& path, int width, int height,
              const std::vector<std::uint8_t>& rgbaBottomUp, std::string* error) {
    // The sign test comes first because a negative int would convert to a huge size_t. The product
    // is taken in size_t so that a large picture cannot overflow int; 2 x 3 pixels need exactly 24
    // bytes.
    if (width <= 0 || height <= 0 ||
        rgbaBottomUp.size() !=
            static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        if (error)
            *error = "screenshot '" + path + "': pixel data does not match the size";
        return false;
    }
    // PNG rows run from the top.
    const auto row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> topDown(rgbaBottomUp.size());
    for (int y = 0; y < height; ++y)
        std::copy_n(
            rgbaBottomUp.begin() +
                static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(height - 1 - y)),
            row, topDown.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y)));
    // Encoded in memory, then written whole: a full disk leaves no truncated picture.
    std::string png;
    // It captures nothing so that it converts to the plain function pointer stb takes, and the
    // string travels through `context` instead. It appends because the encoder may deliver its
    // output in pieces.
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                                   static_cast<std::size_t>(size));
    };
    std::string reason;
    if (!stbi_write_png_to_func(append, &png, width, height, 4, topDown.data(),
                                static_cast<int>(row))) {
        reason = path + ": the picture cannot be encoded";
    } else if (WriteWholeFile(path, png, reason)) {
        return true;
    }
    if (error)
        *error = "screenshot cannot be written: " + reason;
    return false;
}

}  // namespace engine
