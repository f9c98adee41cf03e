#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

namespace magbeads {

// The replay file's layout: the magic, the format version and the header's length (u32), the
// header as JSON, then records, each a tag byte and its fields, little-endian.
inline constexpr std::string_view kReplayMagic = "MBREPLAY";
inline constexpr std::uint8_t kFrameRecord = 'F';
inline constexpr std::uint8_t kReportRecord = 'R';
inline constexpr std::uint8_t kSdkRecord = 'S';

/// Appends fields to a byte string.
class ByteWriter {
public:
    void U8(std::uint8_t v) { out_.push_back(static_cast<char>(v)); }
    void U32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            U8(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
    void F32(float v) { U32(std::bit_cast<std::uint32_t>(v)); }
    void Bytes(std::string_view s) { out_.append(s); }
    /// Takes what was written and starts afresh.
    std::string Take() { return std::exchange(out_, {}); }

private:
    std::string out_;
};

/// Reads fields from a byte string; each read says whether the bytes were there.
class ByteReader {
public:
    explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}

    [[nodiscard]] bool AtEnd() const { return at_ >= bytes_.size(); }
    [[nodiscard]] std::size_t Offset() const { return at_; }
    [[nodiscard]] bool U8(std::uint8_t& v) {
        if (bytes_.size() - at_ < 1)
            return false;
        v = static_cast<std::uint8_t>(bytes_[at_++]);
        return true;
    }
    [[nodiscard]] bool U32(std::uint32_t& v) {
        if (bytes_.size() - at_ < 4)
            return false;
        v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes_[at_++])) << (8 * i);
        return true;
    }
    [[nodiscard]] bool I32(std::int32_t& v) {
        std::uint32_t u = 0;
        if (!U32(u))
            return false;
        v = static_cast<std::int32_t>(u);
        return true;
    }
    [[nodiscard]] bool F32(float& v) {
        std::uint32_t u = 0;
        if (!U32(u))
            return false;
        v = std::bit_cast<float>(u);
        return true;
    }
    [[nodiscard]] bool Bytes(std::size_t n, std::string& out) {
        if (bytes_.size() - at_ < n)
            return false;
        out.assign(bytes_.substr(at_, n));
        at_ += n;
        return true;
    }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

struct ReplayFrame;
struct ReplayHeader;

/// Writes the file's opening: the magic, the format version and the header.
void AppendHeader(ByteWriter& out, const ReplayHeader& header);
/// Writes one frame record.
void AppendFrame(ByteWriter& out, const ReplayFrame& frame);
/// Writes one output line record (`kReportRecord` or `kSdkRecord`).
void AppendLine(ByteWriter& out, std::uint8_t tag, std::string_view line);

}  // namespace magbeads
