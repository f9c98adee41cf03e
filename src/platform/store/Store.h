#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/store/StoreRow.h"

namespace engine {

class StoreFile;
class StoreLock;

/// The persistent store: string keys to 32-bit signed integers, kept in an SQLite file.
///
/// Reads come from memory and see every earlier write at once. Writes made between BeginFrame
/// and EndFrame are committed together in one transaction at EndFrame, so a killed process keeps
/// or loses a frame's writes whole; a write outside a frame is committed on the spot. A file that
/// is not a sound store is moved aside, never overwritten; when no file can be written the store
/// runs in memory. One game plays on a file at a time: the store claims it (StoreLock) and runs
/// in memory when another game holds it. A file another program holds locked is waited for while
/// the store opens; after that a commit never waits: a busy file keeps the writes pending for
/// the next commit. Single-threaded.
class Store {
public:
    /// Opens (or creates) the store file at `path`. Never fails: problems are reported as one line
    /// each on `log`, which must outlive the store. A sound file that cannot be written is read,
    /// and the store runs on in memory from its values.
    static std::unique_ptr<Store> Open(const std::string& path, std::ostream& log);
    /// A store that lives in memory only, for tests and tools.
    static std::unique_ptr<Store> InMemory();

    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;
    /// Commits writes still waiting outside a frame (Flush); the writes of an unfinished frame
    /// are dropped, as a kill would drop them.
    ~Store();

    /// The value stored under `key`, or `defaultValue` when it holds none.
    [[nodiscard]] std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) const;
    /// Stores `value` under `key`: visible to reads at once, in the file at the end of the frame
    /// (or at once outside a frame).
    void SetInt(std::string_view key, std::int32_t value);
    /// Whether `key` holds a value (a row in the file that is no 32-bit integer does not count).
    [[nodiscard]] bool HasKey(std::string_view key) const;
    /// Every key that holds a value, with its value.
    [[nodiscard]] std::map<std::string, std::int32_t> Values() const;

    /// Starts collecting writes for this frame's transaction.
    void BeginFrame();
    /// Commits the frame's writes in one transaction.
    void EndFrame();

    /// The file the store was opened on; empty for InMemory().
    [[nodiscard]] std::string Path() const { return path_; }
    /// Whether nothing is written to disk (InMemory(), or no file could be used).
    [[nodiscard]] bool IsInMemory() const { return file_ == nullptr; }

    /// Commits what is pending, waiting up to `patience` for a file another program holds, and
    /// says on the log what could not be saved. True when every write made since the store
    /// opened is in its file (always for InMemory()).
    bool Flush(std::chrono::milliseconds patience);
    /// Whether progress is not being saved now: commits fail, or a store opened on a file runs
    /// in memory and has been written to.
    [[nodiscard]] bool IsLosingProgress() const;

private:
    struct Entry {
        std::int32_t value = 0;
        bool pending = false;  // changed since the last successful commit
    };
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const {
            return std::hash<std::string_view>{}(key);
        }
    };
    using Entries = std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>>;

    Store(std::string path, std::unique_ptr<StoreFile> file, std::ostream* log);
    [[nodiscard]] bool AllSaved() const;
    void Load(std::vector<StoreRow> rows);
    void CommitPending();
    bool WritePending();
    void ReportWriteFailure();

    std::string path_;
    std::unique_ptr<StoreFile> file_;
    std::ostream* log_;
    Entries entries_;
    std::vector<Entries::value_type*> pending_;  // nodes of entries_, stable across rehashing
    std::shared_ptr<StoreLock> lock_;            // this game's claim on the file
    bool inFrame_ = false;
    bool failing_ = false;        // the last commit failed and has been reported
    bool wroteInMemory_ = false;  // written to while running in memory instead of on its file
    std::optional<std::chrono::steady_clock::time_point> busySince_;  // commits find the file busy
};

}  // namespace engine
