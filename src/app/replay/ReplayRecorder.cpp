/*
 * Builds each record in out_ with the Append functions and flushes it before the call returns, so
 * a crash costs at most the record being written.
 */
#include "app/replay/ReplayRecorder.h"

#include <cerrno>
#include <cstring>

namespace magbeads {

std::unique_ptr<ReplayRecorder> ReplayRecorder::Create(const std::string& path,
                                                       const ReplayHeader& header,
                                                       std::string* error) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        if (error)
            *error = std::strerror(errno);
        return nullptr;
    }
    std::unique_ptr<ReplayRecorder> r(new ReplayRecorder(file));
    AppendHeader(r->out_, header);
    r->Flush();
    if (!r->ok_) {
        // errno is read while r still holds the file: returning destroys r, and its fclose may
        // change errno.
        if (error)
            *error = std::strerror(errno);
        return nullptr;
    }
    return r;
}

ReplayRecorder::~ReplayRecorder() {
    std::fclose(file_);
}

void ReplayRecorder::Frame(float seconds, const engine::InputSnapshot& input) {
    AppendFrame(out_, {seconds, input});
    Flush();
}

void ReplayRecorder::Line(std::uint8_t tag, std::string_view line) {
    AppendLine(out_, tag, line);
    Flush();
}

void ReplayRecorder::Flush() {
    const std::string bytes = out_.Take();
    // A failure turns ok_ false for good, though later records are still tried.
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size() ||
        std::fflush(file_) != 0)
        ok_ = false;
}

}  // namespace magbeads
