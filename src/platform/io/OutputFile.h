#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <string_view>

namespace engine {

/// An output file that is there whole or not at all. A regular file (or a name not yet taken) is
/// written to a temporary file beside it and renamed into place by Commit, so a run that fails
/// or dies leaves the old file, never half a new one. Standard output ("-") and what is no
/// regular file (a pipe, a terminal, /dev/null) are written straight. Every failed write is
/// kept, with the system's reason, for Commit to report.
class OutputFile {
public:
    /// Opens `path` ("-" for standard output); nullptr with `error` set ("PATH: reason") when it
    /// cannot be created.
    static std::unique_ptr<OutputFile> Open(const std::string& path, std::string& error);
    /// Removes the temporary file unless Commit put it in place.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    /// Where the output is written.
    [[nodiscard]] std::ostream& Stream() { return stream_; }
    /// Writes what is buffered, syncs and renames the file into place; false with Error() set
    /// ("PATH: reason") when any write failed, and then the old file at the path is untouched.
    bool Commit();
    /// Why the output failed.
    [[nodiscard]] const std::string& Error() const { return error_; }

private:
    class Buffer;
    OutputFile(std::string path, std::string temporary, int fd);

    std::string path_, temporary_;  // temporary_ is empty when written straight
    std::unique_ptr<Buffer> buffer_;
    std::ostream stream_;
    std::string error_;
    bool committed_ = false;
};

/// Writes `bytes` to `path` whole or not at all (OutputFile); false with `error` set on failure.
bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string& error);

}  // namespace engine
