/*
 * Turns a recording into bytes and back. On the writing side AppendHeader comes first and once,
 * then frames and lines in whatever order they arise, each led by its tag byte. ReadReplay loads a
 * file in chunks and hands it to ParseReplay, which checks the opening and then sorts the records
 * by tag into frames, report lines and SDK lines. No binary field names itself, so the order and
 * width of fields in the Append functions and in ReadFrame and ReadLine must change together.
 */
#include "app/replay/Replay.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/replay/ReplayBytes.h"

namespace magbeads {

namespace {

using Json = nlohmann::json;

// Ceilings on what a file may claim or hold: 16 MiB for the header, 1 MiB for one line, 512 MiB
// for the whole file. A size exactly at its ceiling still passes.
constexpr std::size_t kMaxHeaderBytes = 16u << 20;
constexpr std::size_t kMaxLineBytes = 1u << 20;
constexpr std::size_t kMaxFileBytes = 512u << 20;

// Throws on a missing key, a value of the wrong JSON type or a number out of range; ParseReplay
// catches these as std::exception. Keys not named here are ignored.
ReplayHeader HeaderFromJson(const Json& j) {
    ReplayHeader h;
    h.gameVersion = j.at("gameVersion").get<std::string>();
    h.sceneHash = j.at("sceneHash").get<std::string>();
    h.seed = j.at("seed").get<std::uint64_t>();
    h.store = j.at("store").get<std::map<std::string, std::int32_t>>();
    // Any word but the expected one reads as false, here and for the outcome below.
    h.rewardedVideoAvailable = j.at("rv").get<std::string>() == "available";
    h.rewardedVideoWatched = j.at("rvOutcome").get<std::string>() == "watched";
    h.remote = j.at("remote").get<std::map<std::string, std::string>>();
    const Json& screen = j.at("screen");
    h.screenWidth = screen.at(0).get<int>();
    h.screenHeight = screen.at(1).get<int>();
    h.maxSimSeconds = j.at("maxSimSeconds").get<double>();
    if (h.screenWidth < 16 || h.screenHeight < 16 || h.screenWidth > 16384 ||
        h.screenHeight > 16384)
        throw std::out_of_range("screen size out of range");
    // NaN <= 0 is false, so the sign test alone would let NaN through.
    if (!std::isfinite(h.maxSimSeconds) || h.maxSimSeconds <= 0)
        throw std::out_of_range("maxSimSeconds out of range");
    return h;
}

// A float that a hostile file may have made NaN, infinite or absurd.
bool Sane(float v, float limit) {
    return std::isfinite(v) && std::abs(v) <= limit;
}

// Truncated means the bytes ran out, and ParseReplay keeps the records before; Bad means the bytes
// are there but wrong, and the whole replay is refused.
enum class Read { Ok, Truncated, Bad };

// Reads what follows the tag: 14 bytes, then 21 for each touch, so a frame with two touches takes
// 56. The frame may be half filled on any result but Ok, and `why` is written only for Bad.
Read ReadFrame(ByteReader& in, ReplayFrame& f, std::string& why) {
    constexpr float kMaxPixels = 1e6f;
    std::uint8_t flags = 0, touches = 0;
    if (!in.F32(f.seconds) || !in.F32(f.input.position.x) || !in.F32(f.input.position.y) ||
        !in.U8(flags) || !in.U8(touches))
        return Read::Truncated;
    // A step may last from 0 to 1 second, both included. The three button bits add up to at most 1
    // + 2 + 4 = 7, so a larger value has a bit that AppendFrame does not set.
    if (!Sane(f.seconds, 1) || f.seconds < 0 || !Sane(f.input.position.x, kMaxPixels) ||
        !Sane(f.input.position.y, kMaxPixels) || flags > 7) {
        why = "a frame with an impossible time step, pointer or button state";
        return Read::Bad;
    }
    f.input.down = (flags & 1) != 0;
    f.input.up = (flags & 2) != 0;
    f.input.held = (flags & 4) != 0;
    for (int i = 0; i < touches; ++i) {
        engine::Touch t;
        std::int32_t id = 0;
        std::uint8_t phase = 0;
        if (!in.I32(id) || !in.U8(phase) || !in.F32(t.position.x) || !in.F32(t.position.y) ||
            !in.F32(t.deltaPosition.x) || !in.F32(t.deltaPosition.y))
            return Read::Truncated;
        // The phase is compared as a number before the cast below, so no value past Canceled gets
        // into the enum.
        if (phase > static_cast<std::uint8_t>(engine::TouchPhase::Canceled) ||
            !Sane(t.position.x, kMaxPixels) || !Sane(t.position.y, kMaxPixels) ||
            !Sane(t.deltaPosition.x, kMaxPixels) || !Sane(t.deltaPosition.y, kMaxPixels)) {
            why = "a touch with an impossible phase or position";
            return Read::Bad;
        }
        t.fingerId = id;
        t.phase = static_cast<engine::TouchPhase>(phase);
        f.input.touches.push_back(t);
    }
    return Read::Ok;
}

Read ReadLine(ByteReader& in, std::string& line, std::string& why) {
    std::uint32_t length = 0;
    if (!in.U32(length))
        return Read::Truncated;
    // Checked before the bytes are asked for: an absurd length would otherwise run past the end
    // and pass for a truncated last record, which is forgiven.
    if (length > kMaxLineBytes) {
        why = "an output line longer than any the game writes";
        return Read::Bad;
    }
    return in.Bytes(length, line) ? Read::Ok : Read::Truncated;
}

}  // namespace

std::string SceneFileHash(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f)
        return {};
    // FNV-1a, 64 bits: enough to tell one scene file from another.
    std::uint64_t h = 0xcbf29ce484222325ull;
    char buffer[1 << 14];
    // The last read usually comes up short and fails the stream, but gcount still tells how many
    // bytes arrived; the next read gets none and ends the loop. A file of no bytes keeps the start
    // value, cbf29ce484222325.
    while (f.read(buffer, sizeof buffer) || f.gcount() > 0) {
        for (std::streamsize i = 0; i < f.gcount(); ++i) {
            // Goes through unsigned char because a negative char would be sign-extended and flip
            // the upper 56 bits as well.
            h ^= static_cast<unsigned char>(buffer[i]);
            h *= 0x100000001b3ull;
        }
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    return hex;
}

std::string ReplayHeaderJson(const ReplayHeader& h) {
    Json j;
    j["gameVersion"] = h.gameVersion;
    j["sceneHash"] = h.sceneHash;
    j["seed"] = h.seed;
    j["store"] = h.store;
    j["rv"] = h.rewardedVideoAvailable ? "available" : "none";
    j["rvOutcome"] = h.rewardedVideoWatched ? "watched" : "closed";
    j["remote"] = h.remote;
    j["screen"] = {h.screenWidth, h.screenHeight};
    j["maxSimSeconds"] = h.maxSimSeconds;
    return j.dump();
}

void AppendHeader(ByteWriter& out, const ReplayHeader& header) {
    const std::string json = ReplayHeaderJson(header);
    out.Bytes(kReplayMagic);
    out.U32(kReplayFormatVersion);
    out.U32(static_cast<std::uint32_t>(json.size()));
    out.Bytes(json);
}

void AppendFrame(ByteWriter& out, const ReplayFrame& frame) {
    const engine::InputSnapshot& input = frame.input;
    out.U8(kFrameRecord);
    out.F32(frame.seconds);
    out.F32(input.position.x);
    out.F32(input.position.y);
    out.U8(static_cast<std::uint8_t>((input.down ? 1 : 0) | (input.up ? 2 : 0) |
                                     (input.held ? 4 : 0)));
    // The count is a single byte, so touches past the 255th are dropped. Without the cap 300
    // touches would be counted as 44, and the reader would take the rest for new records.
    const std::size_t touches = std::min<std::size_t>(input.touches.size(), 255);
    out.U8(static_cast<std::uint8_t>(touches));
    for (std::size_t i = 0; i < touches; ++i) {
        const engine::Touch& t = input.touches[i];
        out.I32(t.fingerId);
        out.U8(static_cast<std::uint8_t>(t.phase));
        out.F32(t.position.x);
        out.F32(t.position.y);
        out.F32(t.deltaPosition.x);
        out.F32(t.deltaPosition.y);
    }
}

// The length in front lets a line hold any byte, newlines included, without escaping.
void AppendLine(ByteWriter& out, std::uint8_t tag, std::string_view line) {
    out.U8(tag);
    out.U32(static_cast<std::uint32_t>(line.size()));
    out.Bytes(line);
}

// Groups the records by kind, while ReplayRecorder writes them as they happen. Both parse to the
// same Replay, because only the order within a kind is kept.
std::string EncodeReplay(const Replay& replay) {
    ByteWriter out;
    AppendHeader(out, replay.header);
    for (const ReplayFrame& f : replay.frames)
        AppendFrame(out, f);
    for (const std::string& line : replay.reportLines)
        AppendLine(out, kReportRecord, line);
    for (const std::string& line : replay.sdkLines)
        AppendLine(out, kSdkRecord, line);
    return out.Take();
}

std::optional<Replay> ParseReplay(const std::string& bytes, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<Replay> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    ByteReader in(bytes);
    std::string magic;
    std::uint32_t version = 0, headerLength = 0;
    if (!in.Bytes(kReplayMagic.size(), magic) || magic != kReplayMagic)
        return fail("not a magbeads replay");
    if (!in.U32(version) || !in.U32(headerLength))
        return fail("the file ends inside its header");
    // Comes before the header text is touched, so a mismatch is reported as such and not as
    // damage.
    if (version != kReplayFormatVersion)
        return fail("replay format " + std::to_string(version) + ", this game reads " +
                    std::to_string(kReplayFormatVersion));
    std::string headerText;
    if (headerLength > kMaxHeaderBytes || !in.Bytes(headerLength, headerText))
        return fail("the file ends inside its header");
    Replay replay;
    // With exceptions turned off, a syntax error comes back as a discarded value instead of being
    // thrown.
    const Json header = Json::parse(headerText, nullptr, false);
    if (header.is_discarded() || !header.is_object())
        return fail("damaged header: not a JSON object");
    try {
        replay.header = HeaderFromJson(header);
    } catch (const std::exception& e) {
        return fail(std::string("damaged header: ") + e.what());
    }
    while (!in.AtEnd()) {
        // Taken before the tag is read, so an error names the record's first byte: after a
        // 100-byte header the first record is at 8 + 4 + 4 + 100 = 116.
        const std::size_t at = in.Offset();
        std::uint8_t tag = 0;
        (void)in.U8(tag);
        // These defaults stand for an unrecognised tag. Such a record has no known length to skip
        // by, so reading cannot go on past it.
        Read r = Read::Bad;
        std::string why = "unknown record";
        if (tag == kFrameRecord) {
            ReplayFrame f;
            r = ReadFrame(in, f, why);
            if (r == Read::Ok)
                replay.frames.push_back(std::move(f));
        } else if (tag == kReportRecord || tag == kSdkRecord) {
            std::string line;
            r = ReadLine(in, line, why);
            if (r == Read::Ok)
                (tag == kReportRecord ? replay.reportLines : replay.sdkLines).push_back(line);
        }
        if (r == Read::Truncated)
            break;  // the run stopped in the middle of writing its last record
        if (r == Read::Bad)
            return fail("byte " + std::to_string(at) + ": " + why);
    }
    return replay;
}

std::optional<Replay> ReadReplay(const std::string& path, std::string* error) {
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        if (error)
            *error = std::string("cannot read: ") + std::strerror(errno);
        return std::nullopt;
    }
    std::string bytes;
    char buffer[1 << 16];
    while (f.read(buffer, sizeof buffer) || f.gcount() > 0) {
        bytes.append(buffer, static_cast<std::size_t>(f.gcount()));
        // Tested after each 64 KiB chunk, so no more than one chunk is read past the limit,
        // however large the file.
        if (bytes.size() > kMaxFileBytes) {
            if (error)
                *error = "larger than any recording the game writes";
            return std::nullopt;
        }
    }
    return ParseReplay(bytes, error);
}

}  // namespace magbeads
