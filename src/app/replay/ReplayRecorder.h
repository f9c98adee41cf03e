#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "app/replay/Replay.h"
#include "app/replay/ReplayBytes.h"

namespace magbeads {

/// Writes a run's recording as it happens: the header when created, then each frame and each
/// output line, handed to the system at once so that a crash keeps everything before it.
class ReplayRecorder {
public:
    /// Starts the file at `path` with `header`; nullptr, with `error` saying why, when it cannot
    /// be written.
    static std::unique_ptr<ReplayRecorder> Create(const std::string& path,
                                                  const ReplayHeader& header, std::string* error);
    ~ReplayRecorder();
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    void Frame(float seconds, const engine::InputSnapshot& input);
    void ReportLine(std::string_view line) { Line(kReportRecord, line); }
    void SdkLine(std::string_view line) { Line(kSdkRecord, line); }
    /// Whether every write so far reached the file.
    [[nodiscard]] bool Ok() const { return ok_; }

private:
    explicit ReplayRecorder(std::FILE* file) : file_(file) {}
    void Line(std::uint8_t tag, std::string_view line);
    void Flush();

    std::FILE* file_;
    ByteWriter out_;
    bool ok_ = true;
};

}  // namespace magbeads
