/*
 * Gathers output in a memory buffer, passes it to a file descriptor and, for a regular file, puts
 * the result in place with one rename. Open picks the route and creates the descriptor; bytes
 * written to the stream then go through overflow and sync to write. The first errno stays in the
 * buffer, so callers need not test the stream after each write: Commit finds it. Commit must come
 * last, because the bytes still buffered are written out there and not on destruction.
 */
#include "platform/io/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <streambuf>
#include <vector>

namespace engine {

namespace fs = std::filesystem;

/// A stream buffer over a file descriptor that remembers the first write that failed.
class OutputFile::Buffer : public std::streambuf {
public:
    Buffer(int fd, bool owned) : fd_(fd), owned_(owned), data_(kSize) {
        setp(data_.data(), data_.data() + data_.size());
    }
    ~Buffer() override {
        if (owned_) {
            close(fd_);
        }
    }
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;

    /// The errno of the first failed write or sync; 0 while all went well.
    [[nodiscard]] int Failure() const { return failure_; }
    /// Writes what is buffered, then syncs a file this buffer owns.
    bool Finish() {
        // A sync that returns 0 means no write has failed so far, so an fsync error recorded here
        // is the first one.
        if (sync() == 0 && owned_ && fsync(fd_) != 0 && failure_ == 0) {
            failure_ = errno;
        }
        return failure_ == 0;
    }

protected:
    // Called when the put area is full. sync empties it first, which guarantees room for c; an eof
    // argument asks for the flush alone, and not_eof then turns it into a value that does not read
    // as failure.
    int_type overflow(int_type c) override {
        if (sync() != 0) {
            return traits_type::eof();
        }
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    // One write may take fewer bytes than asked, so the loop goes on from where the last one
    // stopped and retries when a signal interrupts. A write of 0 bytes sets no errno and counts as
    // EIO, which also ends the loop.
    int sync() override {
        const char* from = pbase();
        while (failure_ == 0 && from < pptr()) {
            const ssize_t wrote = write(fd_, from, static_cast<std::size_t>(pptr() - from));
            if (wrote < 0 && errno == EINTR) {
                continue;
            }
            if (wrote <= 0) {
                failure_ = wrote < 0 ? errno : EIO;
            } else {
                from += wrote;
            }
        }
        // The buffer is emptied after a failure too. failure_ is never cleared, so later calls
        // skip the loop and return -1 again.
        setp(data_.data(), data_.data() + data_.size());
        return failure_ == 0 ? 0 : -1;
    }

private:
    static constexpr std::size_t kSize = 64 * 1024;
    int fd_;
    bool owned_;
    std::vector<char> data_;
    int failure_ = 0;
};

namespace {

/// Whether `path` is written straight: standard output, or something that is no regular file.
bool WrittenStraight(const std::string& path) {
    // With an error code, status reports a missing path as a file type instead of throwing, and
    // such a path takes the temporary file route.
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    return path == "-" || (fs::exists(status) && !fs::is_regular_file(status));
}

/// The mode a new file gets from the process's umask; a replaced file keeps its own.
mode_t ModeFor(const std::string& path) {
    struct stat existing {};
    if (stat(path.c_str(), &existing) == 0) {
        return existing.st_mode & 07777;
    }
    // The umask can only be read by setting it, hence the second call that puts it back. A mask of
    // 022 gives 0644.
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

}  // namespace

// Relies on the declaration order of the members: path_ is filled before it is compared, and
// stream_ is built after the buffer it points to and destroyed before it. Standard output is not
// owned, so it stays open.
OutputFile::OutputFile(std::string path, std::string temporary, int fd)
    : path_(std::move(path)),
      temporary_(std::move(temporary)),
      buffer_(std::make_unique<Buffer>(fd, path_ != "-")),
      stream_(buffer_.get()) {}

std::unique_ptr<OutputFile> OutputFile::Open(const std::string& path, std::string& error) {
    if (path == "-") {
        return std::unique_ptr<OutputFile>(new OutputFile(path, "", STDOUT_FILENO));
    }
    if (WrittenStraight(path)) {
        const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd < 0) {
            error = path + ": " + std::strerror(errno);
            return nullptr;
        }
        return std::unique_ptr<OutputFile>(new OutputFile(path, "", fd));
    }
    const fs::path target(path);
    // The temporary file shares the target's directory because rename cannot cross file systems.
    // For "out/a.txt" the pattern is "out/.a.txt.XXXXXX", and mkostemp overwrites the X's in
    // place, so pattern then holds the real name.
    std::string pattern =
        (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
        error = path + ": " + std::strerror(errno);
        return nullptr;
    }
    // mkostemp creates the file readable and writable by its owner alone, a mode the rename would
    // carry over to the target.
    fchmod(fd, ModeFor(path));
    return std::unique_ptr<OutputFile>(new OutputFile(path, pattern, fd));
}

OutputFile::~OutputFile() {
    if (!committed_ && !temporary_.empty()) {
        unlink(temporary_.c_str());
    }
}

bool OutputFile::Commit() {
    stream_.flush();
    if (!buffer_->Finish()) {
        error_ = path_ + ": " + std::strerror(buffer_->Failure());
        return false;
    }
    // Renaming comes after the data is written and synced, so the target name never points at a
    // partly written file.
    if (!temporary_.empty() && rename(temporary_.c_str(), path_.c_str()) != 0) {
        error_ = path_ + ": " + std::strerror(errno);
        return false;
    }
    committed_ = true;
    return true;
}

bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string& error) {
    std::unique_ptr<OutputFile> file = OutputFile::Open(path, error);
    if (file == nullptr) {
        return false;
    }
    file->Stream().write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file->Commit()) {
        error = file->Error();
        return false;
    }
    return true;
}

}  // namespace engine
