/*
 * Keeps integers by key in memory and writes changes to a store file when there is one. Reads are
 * answered from entries_; SetInt changes an entry at once and queues it in pending_, which is
 * committed straight away or, between BeginFrame and EndFrame, when the frame ends. A failed
 * commit leaves the queue as it was, so the next one tries again with the newest values. failing_
 * and wroteInMemory_ record whether progress is at risk or gone.
 */
#include "platform/store/Store.h"

#include <chrono>

#include "platform/store/OpenStoreFile.h"
#include "platform/store/StoreFile.h"
#include "platform/store/StoreLock.h"

namespace engine {
namespace {

// With 7 bad rows, five keys are named and the line ends in "and 2 more".
constexpr std::size_t kNamedBadRows = 5;
/// How long commits may find the file busy (another program's write) before that counts as
/// progress not being saved.
constexpr auto kBusyGrace = std::chrono::seconds(2);
/// How long a store that closes waits for a busy file to take its last writes.
constexpr auto kCloseWait = std::chrono::milliseconds(5000);

void ReportBadRows(const std::string& path, const std::vector<std::string>& keys,
                   std::ostream& log) {
    log << "store: " << path << ": "
        << (keys.size() == 1
                ? "1 row holds no 32-bit integer and reads as its key's default:"
                : std::to_string(keys.size()) +
                      " rows hold no 32-bit integer and read as their keys' defaults:");
    for (std::size_t i = 0; i < keys.size() && i < kNamedBadRows; ++i) {
        log << (i == 0 ? " \"" : ", \"") << keys[i] << "\"";
    }
    if (keys.size() > kNamedBadRows) {
        log << " and " << keys.size() - kNamedBadRows << " more";
    }
    log << "\n";
}

}  // namespace

std::unique_ptr<Store> Store::Open(const std::string& path, std::ostream& log) {
    OpenedStoreFile opened = OpenStoreFile(path, log, std::chrono::system_clock::now());
    std::unique_ptr<Store> store(new Store(path, std::move(opened.file), &log));
    // The claim on the file is kept in the store, so it outlasts this call.
    store->lock_ = std::move(opened.lock);
    store->Load(std::move(opened.readOnlyRows));
    return store;
}

std::unique_ptr<Store> Store::InMemory() {
    return std::unique_ptr<Store>(new Store("", nullptr, nullptr));
}

Store::Store(std::string path, std::unique_ptr<StoreFile> file, std::ostream* log)
    : path_(std::move(path)), file_(std::move(file)), log_(log) {}

Store::~Store() {
    if (inFrame_ && !pending_.empty() && log_ != nullptr) {
        *log_ << "store: " << path_ << ": closed in the middle of a frame; its " << pending_.size()
              << " writes were dropped\n";
    }
    // Closing inside a frame skips the flush: the frame's changes may be incomplete, and the file
    // would get half of them.
    if (!inFrame_) {
        Flush(kCloseWait);
    }
}

void Store::Load(std::vector<StoreRow> rows) {
    // Rows passed in are for a store without a file; with one, they are read from it. If that
    // fails the file is dropped, and later changes count as written in memory.
    if (file_ != nullptr && !file_->ReadRows(rows)) {
        *log_ << "store: " << path_ << " cannot be read (" << file_->Error()
              << "); progress is kept in memory and is lost when the game closes\n";
        file_.reset();
        return;
    }
    std::vector<std::string> badKeys;
    for (StoreRow& row : rows) {
        if (row.value) {
            entries_.emplace(std::move(row.key), Entry{*row.value, false});
        } else {
            // A bad row gets no entry, so HasKey is false for it and GetInt returns the caller's
            // default.
            badKeys.push_back(std::move(row.key));
        }
    }
    if (!badKeys.empty()) {
        ReportBadRows(path_, badKeys, *log_);
    }
}

std::int32_t Store::GetInt(std::string_view key, std::int32_t defaultValue) const {
    auto found = entries_.find(key);
    return found != entries_.end() ? found->second.value : defaultValue;
}

std::map<std::string, std::int32_t> Store::Values() const {
    std::map<std::string, std::int32_t> values;
    for (const auto& [key, entry] : entries_)
        values.emplace(key, entry.value);
    return values;
}

bool Store::HasKey(std::string_view key) const {
    return entries_.find(key) != entries_.end();
}

void Store::SetInt(std::string_view key, std::int32_t value) {
    auto found = entries_.find(key);
    if (found == entries_.end()) {
        // Added as not pending, so that new and changed entries are queued by the same step below.
        found = entries_.emplace(std::string(key), Entry{value, false}).first;
    } else if (found->second.value == value) {
        return;  // already stored, or already waiting for the commit
    } else {
        found->second.value = value;
    }
    // A key is queued once however often it changes: setting it to 1, 2 and 3 in a frame writes
    // just the 3. The queue points into entries_, so a queued entry must stay where it is until it
    // is committed.
    if (!found->second.pending) {
        found->second.pending = true;
        pending_.push_back(&*found);
    }
    if (!inFrame_) {
        CommitPending();
    }
}

bool Store::Flush(std::chrono::milliseconds patience) {
    if (file_ != nullptr && !pending_.empty()) {
        SqliteWait wait;
        wait.until = std::chrono::steady_clock::now() + patience;
        // Only a flush waits for a busy file; other commits fail at once and are tried again
        // later. The wait is a local, so it must be taken off the connection before this block
        // ends.
        file_->WaitWhenBusy(&wait);
        CommitPending();
        file_->WaitWhenBusy(nullptr);
    }
    if (file_ != nullptr && !pending_.empty()) {
        *log_ << "store: " << path_ << ": " << pending_.size()
              << (pending_.size() == 1 ? " change was" : " changes were") << " never saved ("
              << file_->Error() << "); the progress since saving stopped is lost\n";
        pending_.clear();
        failing_ = false;
        wroteInMemory_ = true;  // lost all the same
    }
    return AllSaved();
}

bool Store::AllSaved() const {
    // A store from InMemory has no log and so does not set wroteInMemory_: its changes count as
    // saved once they are committed.
    return pending_.empty() && !wroteInMemory_;
}

bool Store::IsLosingProgress() const {
    return failing_ || wroteInMemory_;
}

void Store::BeginFrame() {
    inFrame_ = true;
}

void Store::EndFrame() {
    inFrame_ = false;
    // Runs even if this frame changed nothing, which retries what an earlier commit could not
    // save.
    CommitPending();
}

void Store::CommitPending() {
    if (pending_.empty()) {
        return;
    }
    // Without a file there is nothing to write, and the queue is simply cleared below.
    if (file_ != nullptr && !WritePending()) {
        ReportWriteFailure();
        return;  // kept pending: the next commit tries again
    }
    for (Entries::value_type* entry : pending_) {
        entry->second.pending = false;
    }
    pending_.clear();
    // A store opened on a file that runs in memory loses what it is given.
    wroteInMemory_ = wroteInMemory_ || (file_ == nullptr && log_ != nullptr);
    // A success ends the busy spell, so the next one gets the full grace again.
    busySince_.reset();
    if (failing_) {
        failing_ = false;
        *log_ << "store: " << path_
              << ": saving works again; the progress kept meanwhile is saved\n";
    }
}

// Writes the queue as one transaction, so the file gets all of these changes or none. The entries
// are left untouched; CommitPending clears their flags only after success.
bool Store::WritePending() {
    if (!file_->Begin()) {
        return false;
    }
    for (const Entries::value_type* entry : pending_) {
        if (!file_->Put(entry->first, entry->second.value)) {
            file_->Rollback();
            return false;
        }
    }
    if (!file_->Commit()) {
        // A commit that fails, for example on a busy file, can leave the transaction open, which
        // would block the next Begin.
        file_->Rollback();
        return false;
    }
    return true;
}

void Store::ReportWriteFailure() {
    if (file_->Busy()) {
        // Another program writing for a moment is no failure yet.
        const auto now = std::chrono::steady_clock::now();
        // Keeps the time of the first busy failure. If commits fail at 0, 1.5 and 2 seconds, the
        // first two pass silently and the third is reported; errors other than busy skip the
        // grace.
        busySince_ = busySince_.value_or(now);
        if (now - *busySince_ < kBusyGrace) {
            return;
        }
    }
    // Logged once per run of failures, until a commit succeeds and clears failing_.
    if (!failing_) {
        failing_ = true;
        *log_ << "store: " << path_ << " cannot be saved (" << file_->Error()
              << "); progress is not being saved: it is kept and saving is tried again\n";
    }
}

}  // namespace engine
