/*
 * Tests the integer key-value store that keeps progress in an SQLite file, including what it does
 * when that file is damaged, cannot be written or is cut off by a crash. Most tests shape a file
 * in a temporary folder, open a Store on it, and then compare the values, the log text and the
 * files on disk. Helpers with their own SQLite connections look at the file independently of the
 * store. Writes between BeginFrame and EndFrame must reach the file together or not at all, which
 * the kill and power-loss tests check with forked processes and shortened logs.
 */
#include "platform/store/Store.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/store/MoveAside.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const std::string& path) {
    // A file that can't be opened gives an empty string, the same as an empty file, so callers
    // that care test for existence first.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::string& path, const std::string& bytes) {
    // The temporary stream is closed at the end of the statement, so the bytes can be read back as
    // soon as this returns.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

/// Runs SQL on a connection of its own, the way another program would shape a file.
void Sql(const std::string& path, const std::vector<std::string>& statements,
         bool keepWal = false) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    if (keepWal) {
        // When the last connection closes, SQLite normally folds the -wal file into the database
        // and deletes it. This setting leaves it in place, which imitates a program that died
        // before closing.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    }
    for (const std::string& sql : statements) {
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
            << sql << ": " << (error != nullptr ? error : "");
        // The message is allocated by SQLite and must be released with its own function; on
        // success the pointer is null and freeing it does nothing.
        sqlite3_free(error);
    }
    sqlite3_close(db);
}

/// The first result row of `sql` as text, read without the store; empty when there is none.
std::string Query(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    std::string result;
    // Opening read-only without the create flag keeps a lookup from making a new file. A failed
    // open or statement also leaves the result empty, just like a query without rows.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(statement, 0);
            result = text != nullptr ? reinterpret_cast<const char*>(text) : "";
        }
        sqlite3_finalize(statement);
    }
    // SQLite usually hands back a handle even when opening fails, so it is closed on both paths.
    sqlite3_close(db);
    return result;
}

/// The row under `key` as "type:value", read straight from the file; empty when there is none.
std::string RawRow(const std::string& path, const std::string& key) {
    // The key is pasted into the statement as it stands, so it must not contain a single quote. A
    // stored 250 comes back as "integer:250", which shows the stored type as well as the value.
    return Query(path, "SELECT typeof(value) || ':' || value FROM store WHERE key = '" + key + "'");
}

// Files built by hand use this table together with user_version 1; a file that differs in either
// is one of the damaged cases below.
const std::string kStoreTable = "CREATE TABLE store(key TEXT PRIMARY KEY, value INTEGER NOT NULL)";

/// A sound store with `count` keys, several pages long, in a single file.
void MakeLargeStore(const std::string& path, int count) {
    // All inserts share one transaction, since thousands of separate commits would be slow.
    std::vector<std::string> sql = {kStoreTable, "PRAGMA user_version=1", "BEGIN"};
    for (int i = 0; i < count; ++i) {
        sql.push_back("INSERT INTO store VALUES('Key" + std::to_string(i) + "', " +
                      std::to_string(i) + ")");
    }
    sql.push_back("COMMIT");
    Sql(path, sql);
}

/// A store whose latest rows live only in its -wal file, as after a crash.
void MakeStoreWithWal(const std::string& path) {
    Sql(path,
        {"PRAGMA journal_mode=WAL", kStoreTable, "PRAGMA user_version=1",
         "INSERT INTO store VALUES('CurrentLevel', 4)"},
        true);
}

// The result maps file names to contents, so two snapshots can be compared with one ==. Subfolders
// are skipped.
std::map<std::string, std::string> FilesIn(const std::string& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.is_regular_file()) {
            files[entry.path().filename().string()] = ReadFile(entry.path().string());
        }
    }
    return files;
}

int DamagedFilesIn(const std::string& dir) {
    int count = 0;
    for (const auto& [name, bytes] : FilesIn(dir)) {
        // Companion files moved aside carry the same marker and are counted too, so a database
        // moved with its -wal counts as 2.
        count += name.find(".damaged-") != std::string::npos ? 1 : 0;
    }
    return count;
}

int Lines(const std::string& text) {
    // Newlines are counted, so a message without a closing newline would not show up as a line.
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so the pattern has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/magbeads-store-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        path_ = dir_ + "/save.db";
    }
    void TearDown() override {
        std::error_code error;
        for (const auto& entry : fs::recursive_directory_iterator(dir_, error)) {
            // Some tests make folders read-only, and their contents can't be deleted until the
            // owner may write again. The error code overloads keep a failed cleanup from throwing.
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, error);
        }
        fs::remove_all(dir_, error);
    }

    // Messages from successive opens pile up in log_, so a test that expects silence from a later
    // open clears it first or relies on the earlier ones being silent. The stream is a member and
    // outlives any store that a test holds locally.
    std::unique_ptr<Store> Reopen() { return Store::Open(path_, log_); }

    std::string dir_, path_;
    std::ostringstream log_;
};

TEST_F(StoreTest, AWriteIsVisibleAtOnceAndAfterReopening) {
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    {
        auto store = Reopen();
        ASSERT_FALSE(store->IsInMemory());
        EXPECT_EQ(store->Path(), path_);
        store->SetInt("EarnedCoins", 120);
        EXPECT_EQ(store->GetInt("EarnedCoins", 0), 120);
        store->BeginFrame();
        store->SetInt("EarnedCoins", 95);
        store->SetInt("Lowest", kMin);
        store->SetInt("Highest", kMax);
        store->SetInt("", 3);
        EXPECT_EQ(store->GetInt("EarnedCoins", 0), 95)
            << "a write inside a frame reads back at once";
        store->EndFrame();
    }
    // The first store was destroyed with its block, so these values come from the file and not
    // from anything the old object held.
    auto store = Reopen();
    EXPECT_EQ(store->GetInt("EarnedCoins", 0), 95);
    EXPECT_EQ(store->GetInt("Lowest", 0), kMin);
    EXPECT_EQ(store->GetInt("Highest", 0), kMax);
    EXPECT_EQ(store->GetInt("", 0), 3);
    EXPECT_EQ(log_.str(), "");
}

TEST_F(StoreTest, KeysNeverWrittenReadAsTheirDefault) {
    auto store = Reopen();
    EXPECT_EQ(store->GetInt("CurrentLevel", 0), 0);
    EXPECT_EQ(store->GetInt("EnableAudio", 1), 1);
    EXPECT_EQ(store->GetInt("SkinAcquired_12", -7), -7);
    EXPECT_FALSE(store->HasKey("CurrentLevel"));
    store->SetInt("CurrentLevel", 0);
    EXPECT_TRUE(store->HasKey("CurrentLevel")) << "a written default is a stored value";
    // The name is the stored key without its last letter, so a lookup by prefix would be caught
    // here.
    EXPECT_FALSE(store->HasKey("CurrentLeve"));
}

TEST_F(StoreTest, AnInMemoryStoreKeepsValuesWithoutAnyFile) {
    auto store = Store::InMemory();
    EXPECT_TRUE(store->IsInMemory());
    EXPECT_EQ(store->Path(), "");
    store->BeginFrame();
    store->SetInt("GiftRevealProgress", 40);
    store->EndFrame();
    EXPECT_EQ(store->GetInt("GiftRevealProgress", 0), 40);
}

TEST_F(StoreTest, AMissingFolderIsNamedAndNotCreated) {
    path_ = dir_ + "/data/magbeads/save.db";
    auto store = Reopen();
    EXPECT_TRUE(store->IsInMemory());
    EXPECT_NE(log_.str().find("is in a folder that does not exist (" + dir_ + "/data/magbeads)"),
              std::string::npos)
        << log_.str();
    EXPECT_FALSE(fs::exists(dir_ + "/data")) << "which folders to make is the caller's choice";
}

TEST_F(StoreTest, AFrameReachesTheFileInOneCommitAtItsEnd) {
    auto store = Reopen();
    store->SetInt("CoinRvCount", 1);
    EXPECT_EQ(RawRow(path_, "CoinRvCount"), "integer:1")
        << "outside a frame a write commits at once";

    store->BeginFrame();
    store->SetInt("EarnedCoins", 250);
    store->SetInt("CurrentLevel", 8);
    store->SetInt("CurrentLevel", 9);
    // RawRow reads through another connection, which sees committed data alone, so an empty result
    // proves that the frame's writes have not reached the file yet.
    EXPECT_EQ(RawRow(path_, "EarnedCoins"), "");
    EXPECT_EQ(RawRow(path_, "CurrentLevel"), "");
    store->EndFrame();
    EXPECT_EQ(RawRow(path_, "EarnedCoins"), "integer:250");
    // CurrentLevel was set to 8 and then to 9 within the frame, and the later value is the one
    // that lands.
    EXPECT_EQ(RawRow(path_, "CurrentLevel"), "integer:9");
    EXPECT_EQ(Query(path_, "PRAGMA integrity_check"), "ok");
}

TEST_F(StoreTest, ClosingInTheMiddleOfAFrameDropsItsWritesAndSaysSo) {
    {
        auto store = Reopen();
        store->SetInt("CurrentLevel", 3);
        store->BeginFrame();
        store->SetInt("CurrentLevel", 4);
        store->SetInt("EarnedCoins", 50);
    }
    // The two dropped writes are CurrentLevel 4 and EarnedCoins 50. CurrentLevel 3 was written
    // before the frame began, so it was committed at once and survives.
    EXPECT_NE(log_.str().find("closed in the middle of a frame; its 2 writes were dropped"),
              std::string::npos)
        << log_.str();
    auto store = Reopen();
    EXPECT_EQ(store->GetInt("CurrentLevel", 0), 3);
    EXPECT_FALSE(store->HasKey("EarnedCoins"));
}

TEST_F(StoreTest, AFailedCommitKeepsItsWritesAndTriesAgainAtTheNextFrame) {
    auto store = Reopen();
    store->SetInt("EarnedCoins", 10);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes SQLite's write lock straight away, so the store's next commit is
    // refused for as long as this connection holds its transaction.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    store->BeginFrame();
    store->SetInt("EarnedCoins", 20);
    store->EndFrame();  // finds the file busy and goes on at once
    EXPECT_EQ(store->GetInt("EarnedCoins", 0), 20);
    EXPECT_EQ(log_.str(), "") << "another program writing for a moment is no failure yet";
    EXPECT_FALSE(store->IsLosingProgress());

    // The failure is expected to stay silent at first and to be reported once it has lasted.
    // Waiting 2.1 seconds moves the next attempt past that point.
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    store->BeginFrame();
    // The frame is empty, so this EndFrame has nothing new to save; it has to retry the 20 left
    // over from the failed commit.
    store->EndFrame();
    EXPECT_EQ(Lines(log_.str()), 1) << log_.str();
    EXPECT_NE(log_.str().find("cannot be saved"), std::string::npos) << log_.str();
    EXPECT_TRUE(store->IsLosingProgress());

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    store->BeginFrame();
    store->EndFrame();
    EXPECT_EQ(RawRow(path_, "EarnedCoins"), "integer:20");
    EXPECT_NE(log_.str().find("saving works again"), std::string::npos) << log_.str();
    EXPECT_FALSE(store->IsLosingProgress());
    // Nothing is pending any more, so Flush must succeed even with no time to wait.
    EXPECT_TRUE(store->Flush(std::chrono::milliseconds(0)));
}

TEST_F(StoreTest, RowsThatAreNo32BitIntegersReadAsDefaultAndStayInTheFile) {
    // SQLite's integer affinity converts a value when nothing is lost, so '42' is stored as an
    // integer while 'abc' stays text and 1.5 stays real. The two numbers outside the range are
    // -2147483649, one below the 32-bit minimum, and 5000000000, well above the maximum of
    // 2147483647.
    Sql(path_,
        {kStoreTable, "PRAGMA user_version=1", "INSERT INTO store VALUES('Text', 'abc')",
         "INSERT INTO store VALUES('Real', 1.5)", "INSERT INTO store VALUES('Huge', 5000000000)",
         "INSERT INTO store VALUES('BelowMin', -2147483649)",
         "INSERT INTO store VALUES('Blob', x'0102')", "INSERT INTO store VALUES('Good', 7)",
         "INSERT INTO store VALUES('Min', -2147483648)",
         "INSERT INTO store VALUES('Digits', '42')"});
    {
        auto store = Reopen();
        ASSERT_FALSE(store->IsInMemory());
        for (const char* bad : {"Text", "Real", "Huge", "BelowMin", "Blob"}) {
            EXPECT_EQ(store->GetInt(bad, -1), -1) << bad;
            EXPECT_FALSE(store->HasKey(bad)) << bad;
        }
        EXPECT_EQ(store->GetInt("Good", 0), 7);
        EXPECT_EQ(store->GetInt("Min", 0), std::numeric_limits<std::int32_t>::min());
        EXPECT_EQ(store->GetInt("Digits", 0), 42) << "the column's integer affinity converts '42'";
        store->SetInt("Good", 8);
        store->SetInt("Huge", 9);
    }
    EXPECT_EQ(Lines(log_.str()), 1) << log_.str();
    // The five are Text, Real, Huge, BelowMin and Blob. Huge is still counted although it is
    // rewritten later, because the single line is expected to describe the file as it was opened.
    EXPECT_NE(log_.str().find("5 rows hold no 32-bit integer"), std::string::npos) << log_.str();
    EXPECT_NE(log_.str().find("\"Text\""), std::string::npos) << log_.str();
    EXPECT_EQ(RawRow(path_, "Text"), "text:abc");
    EXPECT_EQ(RawRow(path_, "BelowMin"), "integer:-2147483649");
    EXPECT_EQ(RawRow(path_, "Huge"), "integer:9") << "a bad row rewritten by the game is replaced";
    EXPECT_EQ(DamagedFilesIn(dir_), 0) << "a file with odd rows is still a sound store";
}

TEST_F(StoreTest, TheLogStaysSmallHoweverManyFramesAreWritten) {
    // Each frame adds a page to the -wal; the log is folded into the file long before it nears
    // the megabytes a long session would otherwise leave beside the store.
    auto store = Reopen();
    std::uintmax_t largest = 0;
    // If the log were not folded back, 700 frames of at least one 4096-byte page would take more
    // than 2.8 million bytes, far past the limit of 1100 * 1024 = 1126400. The size is sampled
    // after every frame, so a log that grew and shrank again is noticed as well.
    for (std::int32_t frame = 1; frame <= 700; ++frame) {
        store->BeginFrame();
        store->SetInt("EarnedCoins", frame);
        store->EndFrame();
        largest = std::max(largest, fs::file_size(path_ + "-wal"));
    }
    EXPECT_LT(largest, 1100u * 1024) << "the -wal grew to " << largest << " bytes";
    // The first store is still open here, so this also shows that a second one can read the
    // committed value beside it.
    EXPECT_EQ(Reopen()->GetInt("EarnedCoins", 0), 700);
}

TEST_F(StoreTest, AnEmptyFileAloneIsAFreshStoreAndNoDamage) {
    // A first start that died before its first commit leaves one; it holds no progress.
    WriteFile(path_, "");
    {
        auto store = Reopen();
        ASSERT_FALSE(store->IsInMemory()) << log_.str();
        EXPECT_FALSE(store->HasKey("CurrentLevel"));
        store->SetInt("CurrentLevel", 3);
    }
    EXPECT_EQ(log_.str(), "");
    EXPECT_EQ(DamagedFilesIn(dir_), 0);
    EXPECT_EQ(Reopen()->GetInt("CurrentLevel", 0), 3);
}

// ---- Damaged files ----

struct DamagedCase {
    // The name becomes part of the test's name, so it must be unique and made of letters, digits
    // or underscores.
    const char* name;
    // Builds the damaged file, with any companions, at the given path in an otherwise empty
    // folder.
    std::function<void(const std::string& path)> make;
    // Text that the store's one log line must contain for this case.
    const char* finding;
};

std::string Garbage(std::size_t size) {
    std::string bytes(size, '\0');
    // The starting value is fixed, so each run gets the same bytes and a failure can be repeated.
    // The unsigned arithmetic wraps by definition, and the top 8 bits are used because the low
    // bits of such a generator repeat after short cycles.
    std::uint32_t state = 12345;
    for (char& byte : bytes) {
        state = state * 1664525u + 1013904223u;
        byte = static_cast<char>(state >> 24);
    }
    return bytes;
}

void Truncate(const std::string& path, std::size_t size) {
    fs::resize_file(path, size);
}

/// Fills the pages from `first` up to `end` (counted from 0, 4096 bytes each) with one byte.
void OverwritePages(const std::string& path, std::size_t first, std::size_t end) {
    // For first 3 and end 4 the bytes 12288 to 16383 are overwritten. The file must already reach
    // the end page, as nothing here extends it.
    std::string bytes = ReadFile(path);
    std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(first * 4096),
              bytes.begin() + static_cast<std::ptrdiff_t>(end * 4096), '\xa5');
    WriteFile(path, bytes);
}

const DamagedCase kDamagedCases[] = {
    {"ZeroLengthFileWithItsLog",
     [](const std::string& path) {
         MakeStoreWithWal(path);
         Truncate(path, 0);
     },
     "is an empty file but its -wal file is still there"},
    {"GarbageBytes", [](const std::string& path) { WriteFile(path, Garbage(5000)); },
     "is not an SQLite database"},
    {"JsonText",
     [](const std::string& path) { WriteFile(path, R"({"CurrentLevel": 3, "EarnedCoins": 120})"); },
     "is not an SQLite database"},
    {"TruncatedDatabase",
     [](const std::string& path) {
         MakeLargeStore(path, 3000);
         // The file is a whole number of 4096-byte pages, so half of it is a multiple of 2048.
         // Adding 100 therefore makes the cut fall inside a page.
         Truncate(path, fs::file_size(path) / 2 + 100);
     },
     "is a damaged database"},
    {"OverwrittenPage",
     [](const std::string& path) {
         MakeLargeStore(path, 3000);
         // Page 0 with the SQLite header is left alone, so the file still looks like a database
         // and the damage has to be found further in.
         OverwritePages(path, 3, 4);
     },
     "is a damaged database"},
    {"TableOfTheWrongShape",
     [](const std::string& path) {
         Sql(path, {"CREATE TABLE store(key TEXT PRIMARY KEY, value TEXT)", "PRAGMA user_version=1",
                    "INSERT INTO store VALUES('CurrentLevel', '4')"});
     },
     "has a store table of the wrong shape (key TEXT PRIMARY KEY, value TEXT)"},
    {"NoStoreTable",
     [](const std::string& path) {
         Sql(path, {"CREATE TABLE settings(name TEXT, level INTEGER)", "PRAGMA user_version=1"});
     },
     "is a database without a store table"},
    {"WalModeFileOfAnotherProgram",
     [](const std::string& path) {
         Sql(path, {"PRAGMA journal_mode=WAL", "CREATE TABLE notes(text TEXT)",
                    "INSERT INTO notes VALUES('mine')"});
     },
     "is a database without a store table"},
    {"WrongSchemaVersion",
     [](const std::string& path) {
         // The table is right and the version alone is wrong, which separates this check from
         // those on the table's shape.
         Sql(path,
             {kStoreTable, "PRAGMA user_version=7", "INSERT INTO store VALUES('CurrentLevel', 4)"});
     },
     "has schema version 7, expected 1"},
    {"DamagedPageWithAWal",
     [](const std::string& path) {
         MakeLargeStore(path, 3000);
         // The insert stays in the -wal file because keepWal is set, so the check must cope with a
         // pending log and the log must be moved along with the database.
         Sql(path, {"PRAGMA journal_mode=WAL", "INSERT INTO store VALUES('Extra', 1)"}, true);
         OverwritePages(path, 3, 5);
     },
     "is a damaged database"},
    {"WalWithoutItsDatabase",
     [](const std::string& path) {
         MakeStoreWithWal(path);
         fs::remove(path);
     },
     "is missing but its -wal file is still there"},
};

/// The damaged name a "moved it to NAME" log line names.
std::string MovedTo(const std::string& log) {
    const std::string marker = "moved it to ";
    std::size_t start = log.find(marker);
    if (start == std::string::npos) {
        return "";
    }
    start += marker.size();
    // The name ends at the next space, so this works for paths without spaces, such as those the
    // fixture makes.
    return log.substr(start, log.find(' ', start) - start);
}

class DamagedStoreTest : public StoreTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedStoreTest, IsMovedAsideWholeAndAFreshStoreStarts) {
    GetParam().make(path_);
    // The snapshot is taken before the store opens the file, so any byte changed by the inspection
    // itself shows up in the comparison further down.
    const std::map<std::string, std::string> before = FilesIn(dir_);
    ASSERT_FALSE(before.empty());

    auto store = Reopen();
    ASSERT_FALSE(store->IsInMemory()) << log_.str();
    EXPECT_EQ(store->GetInt("CurrentLevel", -1), -1) << "the store starts fresh";
    EXPECT_EQ(Lines(log_.str()), 1) << log_.str();
    EXPECT_NE(log_.str().find(GetParam().finding), std::string::npos) << log_.str();
    EXPECT_NE(log_.str().find("started a fresh store"), std::string::npos) << log_.str();

    const std::string damaged = MovedTo(log_.str());
    // rfind with position 0 can match at the start alone, which makes it a prefix test.
    ASSERT_EQ(damaged.rfind(path_ + ".damaged-", 0), 0u) << log_.str();
    // The fixed length also excludes a counter such as -2, which a fresh folder gives no cause
    // for.
    ASSERT_EQ(damaged.size(), path_.size() + std::string(".damaged-20240101T000000Z").size())
        << "the name carries a UTC time stamp";
    for (const auto& [name, bytes] : before) {
        // Cutting off "save.db" leaves nothing for the database and "-wal" for its log, so each
        // file is looked for under the damaged name with the same ending.
        std::string suffix = name.substr(std::string("save.db").size());
        ASSERT_TRUE(fs::exists(damaged + suffix)) << name << " was not moved along";
        EXPECT_TRUE(ReadFile(damaged + suffix) == bytes) << name << " changed on its way aside";
    }
    // SQLite may create companions while a file is examined. One may appear under the damaged name
    // if it was there beforehand, and otherwise its presence fails the test.
    for (std::string_view suffix : kDatabaseCompanions) {
        EXPECT_TRUE(before.count("save.db" + std::string(suffix)) ||
                    !fs::exists(damaged + std::string(suffix)))
            << "the check left a new " << suffix << " beside the damaged file";
    }

    store->SetInt("CurrentLevel", 5);
    // The fresh store is closed and the log emptied, so the next check sees only what the second
    // opening reports.
    store.reset();
    log_.str("");
    EXPECT_EQ(Reopen()->GetInt("CurrentLevel", 0), 5);
    EXPECT_EQ(log_.str(), "") << "the fresh store is sound";
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedStoreTest, ::testing::ValuesIn(kDamagedCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(DamagedNameTest, NeverTakesANameAlreadyUsedByAFileOrItsCompanions) {
    using namespace std::chrono;
    // The time lies 100 milliseconds before March 1, so rounding to the nearest second would give
    // 20240301T000000Z. The expected stamp shows that fractions are dropped.
    const auto when = sys_days{2024y / February / 29} + 23h + 59min + 59s + 900ms;
    char pattern[] = "/tmp/magbeads-damaged-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string path = std::string(pattern) + "/save.db";
    const std::string stamp = path + ".damaged-20240229T235959Z";

    WriteFile(path, "first");
    MovedAside first = MoveAside(path, when);
    EXPECT_EQ(first.name, stamp);

    WriteFile(path, "second");
    WriteFile(path + "-wal", "second log");
    MovedAside second = MoveAside(path, when);
    // The plain stamp is already taken by the first file, so the counter starts at 2, and the -wal
    // file gets the same counter as its database.
    EXPECT_EQ(second.name, stamp + "-2");
    EXPECT_EQ(second.companions, std::vector<std::string>{"-wal"});

    WriteFile(stamp + "-3-shm", "stray");
    WriteFile(path, "third");
    // Nothing is called -3 itself, but its -shm companion is in use. Taking that name would pair
    // the third file with a stranger's companion, so the counter must go on to 4.
    EXPECT_EQ(MoveAside(path, when).name, stamp + "-4");

    EXPECT_EQ(ReadFile(stamp), "first");
    EXPECT_EQ(ReadFile(stamp + "-2"), "second");
    EXPECT_EQ(ReadFile(stamp + "-2-wal"), "second log");
    EXPECT_EQ(ReadFile(stamp + "-3-shm"), "stray");
    EXPECT_EQ(ReadFile(stamp + "-4"), "third");
    EXPECT_FALSE(fs::exists(path));
    fs::remove_all(pattern);
}

// ---- Places that cannot be written ----

struct Outcome {
    bool inMemory = false;
    std::int32_t found = 0;  // "EarnedCoins" as opened, -1 when absent
    std::int32_t readBack = 0;
    std::string log;
};

Outcome OpenAndWrite(const std::string& path) {
    std::ostringstream log;
    auto store = Store::Open(path, log);
    // The old value has to be read before 30 is written over it. The log is copied while the store
    // is still open, so anything it might report on closing is not part of the outcome.
    const std::int32_t found = store->GetInt("EarnedCoins", -1);
    store->SetInt("EarnedCoins", 30);
    return {store->IsInMemory(), found, store->GetInt("EarnedCoins", 0), log.str()};
}

/// OpenAndWrite in a child process that gives up root first, since root may write anywhere.
Outcome OpenAndWriteUnprivileged(const std::string& path) {
    int channel[2];
    if (pipe(channel) != 0) {
        // The empty outcome has inMemory false, so a test that could not start its child fails
        // instead of passing by accident.
        return {};
    }
    pid_t pid = fork();
    if (pid == 0) {
        close(channel[0]);
        // The order matters: the user id goes last, because a process that has given up root may
        // no longer change its groups.
        if (geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)) {
            // _exit ends the child without running the exit handlers and buffered output it
            // inherited from the test program.
            _exit(3);
        }
        Outcome outcome = OpenAndWrite(path);
        std::string report = std::to_string(outcome.inMemory) + " " +
                             std::to_string(outcome.found) + " " +
                             std::to_string(outcome.readBack) + "\n" + outcome.log;
        ssize_t written = write(channel[1], report.data(), report.size());
        _exit(written == static_cast<ssize_t>(report.size()) ? 0 : 4);
    }
    // The parent must close its own copy of the write end, since read reports the end of the data
    // once every copy is closed; with this one open the loop would wait forever.
    close(channel[1]);
    std::string report;
    char buffer[512];
    for (ssize_t got; (got = read(channel[0], buffer, sizeof buffer)) > 0;) {
        report.append(buffer, static_cast<std::size_t>(got));
    }
    close(channel[0]);
    int status = 0;
    // The pipe is drained before waiting. In the other order a long report could fill the pipe and
    // leave the child blocked in write while the parent waits for it to end.
    waitpid(pid, &status, 0);
    Outcome outcome;
    std::istringstream in(report);
    int inMemory = 0;
    in >> inMemory >> outcome.found >> outcome.readBack;
    outcome.inMemory = inMemory != 0;
    // A report looks like "1 75 30" on one line with the log below it. The first getline takes
    // what is left of the number line, and the second reads on to a zero byte, which a text log
    // lacks, so it keeps every log line.
    std::getline(in, outcome.log);
    std::getline(in, outcome.log, '\0');
    return outcome;
}

// Describes one place where saving is impossible and what the store is expected to say about it.
struct UnwritableCase {
    const char* name;
    std::function<std::string(const std::string& dir)> make;  // returns the store path
    // Set where permission bits are what blocks the write, as root is not held back by them.
    bool unprivileged;
    const char* finding;
    // The -1 matches the default that OpenAndWrite passes to GetInt, so it means that no saved
    // coins were found.
    std::int32_t found = -1;  // the saved coins the run goes on from
};

/// A sound store holding 75 coins, closed (so in one file, without companions).
std::string StoreWith75Coins(const std::string& path) {
    std::ostringstream ignored;
    // The temporary store lives until the end of the statement. SetInt outside a frame commits at
    // once, and closing then leaves the single file.
    Store::Open(path, ignored)->SetInt("EarnedCoins", 75);
    return path;
}

const UnwritableCase kUnwritableCases[] = {
    {"NoPathGiven", [](const std::string&) { return std::string(); }, false,
     "store: no file path was given;"},
    {"PathIsADirectory",
     [](const std::string& dir) {
         fs::create_directory(dir + "/save.db");
         return dir + "/save.db";
     },
     false, "save.db is a directory"},
    {"FolderIsAFile",
     [](const std::string& dir) {
         WriteFile(dir + "/data", "not a folder");
         return dir + "/data/save.db";
     },
     false, "is in a folder that is no folder"},
    {"FolderIsReadOnly",
     [](const std::string& dir) {
         fs::create_directory(dir + "/locked");
         // Mode 0555 allows listing and entering the folder but not creating files in it, so
         // neither a new database nor a -wal file can be made there.
         fs::permissions(dir + "/locked", fs::perms(0555));
         return dir + "/locked/save.db";
     },
     true, "cannot be written"},
    {"FolderIsReadOnlyAndHoldsAStore",
     [](const std::string& dir) {
         fs::create_directory(dir + "/locked");
         StoreWith75Coins(dir + "/locked/save.db");
         fs::permissions(dir + "/locked", fs::perms(0555));
         return dir + "/locked/save.db";
     },
     true, "locked/save.db cannot be written", 75},
    {"FileIsReadOnly",
     [](const std::string& dir) {
         StoreWith75Coins(dir + "/save.db");
         fs::permissions(dir + "/save.db", fs::perms(0444));
         return dir + "/save.db";
     },
     true, "save.db cannot be written (the file is read-only); its progress was read", 75},
    {"FileIsReadOnlyAndHoldsNoTableYet",
     [](const std::string& dir) {
         // Creating a table and dropping it again leaves a valid database file that is neither
         // empty nor holds a store table, so it is read without finding coins.
         Sql(dir + "/save.db", {"CREATE TABLE scratch(x)", "DROP TABLE scratch"});
         fs::permissions(dir + "/save.db", fs::perms(0444));
         return dir + "/save.db";
     },
     true, "its progress was read"},
    {"FolderIsReadOnlyAndHoldsAnEmptyFile",
     [](const std::string& dir) {
         fs::create_directory(dir + "/locked");
         WriteFile(dir + "/locked/save.db", "");
         fs::permissions(dir + "/locked", fs::perms(0555));
         return dir + "/locked/save.db";
     },
     true, "locked/save.db cannot be written"},
    {"FileIsReadOnlyWithItsLog",
     [](const std::string& dir) {
         Sql(dir + "/save.db",
             {"PRAGMA journal_mode=WAL", kStoreTable, "PRAGMA user_version=1",
              "INSERT INTO store VALUES('EarnedCoins', 75)"},
             true);
         // The database and every companion left beside it become read-only, and the 75 coins,
         // which were committed to the log, must still be found.
         for (const auto& entry : fs::directory_iterator(dir)) {
             fs::permissions(entry.path(), fs::perms(0444));
         }
         return dir + "/save.db";
     },
     true, "its progress was read", 75},
};

class UnwritableStoreTest : public StoreTest,
                            public ::testing::WithParamInterface<UnwritableCase> {};

TEST_P(UnwritableStoreTest, RunsInMemoryAndSaysSoOnce) {
    // mkdtemp makes the folder accessible to its owner alone, and the unprivileged child would not
    // even get in. Mode 0755 lets it enter and read, so the case's own obstacle is what it meets.
    fs::permissions(dir_, fs::perms(0755));
    const std::string path = GetParam().make(dir_);
    // With no path, or with a file where the folder should be, there is no directory to list and
    // the snapshot stays empty.
    const std::map<std::string, std::string> before = fs::is_directory(fs::path(path).parent_path())
                                                          ? FilesIn(fs::path(path).parent_path())
                                                          : std::map<std::string, std::string>{};

    Outcome outcome = GetParam().unprivileged ? OpenAndWriteUnprivileged(path) : OpenAndWrite(path);
    EXPECT_TRUE(outcome.inMemory);
    EXPECT_EQ(outcome.found, GetParam().found) << "a sound file is read, though not written";
    EXPECT_EQ(outcome.readBack, 30) << "writes still read back for the rest of the run";
    EXPECT_EQ(Lines(outcome.log), 1) << outcome.log;
    EXPECT_NE(outcome.log.find(GetParam().finding), std::string::npos) << outcome.log;
    EXPECT_NE(outcome.log.find("kept in memory"), std::string::npos) << outcome.log;
    if (fs::is_directory(fs::path(path).parent_path())) {
        EXPECT_TRUE(FilesIn(fs::path(path).parent_path()) == before)
            << "nothing on disk changed or appeared";
    }
}

INSTANTIATE_TEST_SUITE_P(Places, UnwritableStoreTest, ::testing::ValuesIn(kUnwritableCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// ---- Kills ----

bool SendInt(int fd, std::int32_t value) {
    // The number travels as raw bytes, which is enough between a process and its own fork. A write
    // this small to a pipe is not split up.
    return write(fd, &value, sizeof value) == static_cast<ssize_t>(sizeof value);
}

std::optional<std::int32_t> ReceiveInt(int fd) {
    std::int32_t value = 0;
    // A closed far end gives zero bytes and so nullopt, which is how one process learns that the
    // other has gone.
    if (read(fd, &value, sizeof value) != static_cast<ssize_t>(sizeof value)) {
        return std::nullopt;
    }
    return value;
}

/// A forked process running `body(toParent, fromParent)` until the test kills it with SIGKILL.
class Child {
public:
    explicit Child(const std::function<void(int toParent, int fromParent)>& body) {
        // "up" carries numbers from the child to the test and "down" from the test to the child.
        int up[2], down[2];
        if (pipe(up) != 0 || pipe(down) != 0) {
            return;
        }
        pid_ = fork();
        if (pid_ == 0) {
            // Each side closes the ends it does not use. If the child kept the write end of
            // "down", its own copy would hide the test's departure and a waiting read would not
            // return.
            close(up[0]);
            close(down[1]);
            body(up[1], down[0]);
            // The child must not return from the constructor, or it would carry on running the
            // test alongside the parent.
            _exit(0);
        }
        close(up[1]);
        close(down[0]);
        fromChild_ = up[0];
        toChild_ = down[1];
    }
    // A failed ASSERT leaves the test early, so the destructor ends a child that is still running
    // and no process stays behind.
    ~Child() {
        if (pid_ > 0) {
            Kill();
        }
        close(fromChild_);
        close(toChild_);
    }
    std::optional<std::int32_t> Receive() { return ReceiveInt(fromChild_); }
    void Send(std::int32_t value) { SendInt(toChild_, value); }
    /// Kills the child with SIGKILL and reports whether that is what ended it.
    bool Kill() {
        if (pid_ <= 0) {
            return false;  // never signal a process group or every process
        }
        kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
        // After waitpid the system may give the number to another process. Clearing it keeps the
        // destructor from sending a second signal there.
        pid_ = -1;
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

private:
    pid_t pid_ = -1;
    int fromChild_ = -1, toChild_ = -1;
};

constexpr int kKeysPerFrame = 20;

std::string FrameKey(int index) {
    return "Key" + std::to_string(index);
}

/// One frame that writes `value` under every frame key and under "Frame".
void WriteFrame(Store& store, std::int32_t value, int keys = kKeysPerFrame) {
    // With the default count a frame holds 21 writes, the 20 numbered keys and "Frame", and they
    // all become durable at EndFrame.
    store.BeginFrame();
    for (int i = 0; i < keys; ++i) {
        store.SetInt(FrameKey(i), value);
    }
    store.SetInt("Frame", value);
    store.EndFrame();
}

/// The one value every frame key holds, or nullopt when they differ (half a frame landed).
std::optional<std::int32_t> WholeFrame(Store& store) {
    // Absent keys read as 0, so an untouched store counts as whole with value 0. If Key0 held 2
    // while "Frame" still held 1, the first comparison would fail and give nullopt.
    std::int32_t value = store.GetInt("Frame", 0);
    for (int i = 0; i < kKeysPerFrame; ++i) {
        if (store.GetInt(FrameKey(i), 0) != value) {
            return std::nullopt;
        }
    }
    return value;
}

TEST_F(StoreTest, AKillAfterAFrameEndsKeepsEveryWriteOfThatFrame) {
    {
        Child child([&](int toParent, int fromParent) {
            std::ostringstream log;
            // The store is opened after the fork, inside the child, because an SQLite connection
            // must not be carried from one process into another.
            auto store = Store::Open(path_, log);
            for (std::int32_t frame = 1;; ++frame) {
                WriteFrame(*store, frame);
                // The number is sent after EndFrame has returned, so once the test receives it
                // that frame has to survive the kill.
                SendInt(toParent, frame);
                if (!ReceiveInt(fromParent)) {
                    return;
                }
            }
        });
        for (std::int32_t frame = 1; frame <= 3; ++frame) {
            ASSERT_EQ(child.Receive(), frame);
            // No answer is sent after frame 3. The child is then left waiting in ReceiveInt and
            // can't begin a fourth frame, so exactly 3 is expected later.
            if (frame < 3) {
                child.Send(1);
            }
        }
        ASSERT_TRUE(child.Kill());
    }
    // SIGKILL gave the child no chance to close its store, and closing is when the log would have
    // been folded in and removed.
    ASSERT_TRUE(fs::exists(path_ + "-wal")) << "the frames were left in the log, not checkpointed";
    EXPECT_EQ(Query(path_, "PRAGMA integrity_check"), "ok");
    auto store = Reopen();
    EXPECT_EQ(WholeFrame(*store), 3);
    EXPECT_EQ(log_.str(), "") << "a killed store's file and log are sound";
}

TEST_F(StoreTest, AKillInTheMiddleOfAFrameKeepsNoneOfIt) {
    {
        Child child([&](int toParent, int fromParent) {
            std::ostringstream log;
            auto store = Store::Open(path_, log);
            WriteFrame(*store, 1);
            store->BeginFrame();
            // Ten of the twenty keys are set to 2 and the frame is left open. Had any of them
            // landed, WholeFrame would find a mixture and return nullopt.
            for (int i = 0; i < kKeysPerFrame / 2; ++i) {
                store->SetInt(FrameKey(i), 2);
            }
            SendInt(toParent, 2);
            // The child waits here with its store open, so the kill arrives before the frame ends
            // or the store closes.
            ReceiveInt(fromParent);
        });
        ASSERT_EQ(child.Receive(), 2);
        ASSERT_TRUE(child.Kill());
    }
    EXPECT_EQ(Query(path_, "PRAGMA integrity_check"), "ok");
    auto store = Reopen();
    EXPECT_EQ(WholeFrame(*store), 1);
}

TEST_F(StoreTest, KillsAtAnyMomentLeaveOnlyWholeFrames) {
    // The child writes frames without pause; the kill lands wherever it happens to be, often in
    // the middle of a commit. Whatever the timing, the file must hold one whole frame, at least
    // the last one the child reported as ended.
    for (int round = 0; round < 12; ++round) {
        // The target runs through 1, 2, 3 and 4 in turn, so the kills come after differing numbers
        // of frames.
        const std::int32_t target = 1 + round % 4;
        std::int32_t lastEnded = 0;
        {
            Child child([&](int toParent, int) {
                std::ostringstream log;
                auto store = Store::Open(path_, log);
                // Every round goes on from the frame the file already holds, so the numbers rise
                // from round to round and an older state would be noticed.
                for (std::int32_t frame = store->GetInt("Frame", 0) + 1;; ++frame) {
                    WriteFrame(*store, frame);
                    if (!SendInt(toParent, frame)) {
                        return;
                    }
                }
            });
            for (std::int32_t seen = 0; seen < target; ++seen) {
                std::optional<std::int32_t> frame = child.Receive();
                ASSERT_TRUE(frame.has_value()) << "the child stopped early";
                lastEnded = *frame;
            }
            ASSERT_TRUE(child.Kill());
        }
        ASSERT_EQ(Query(path_, "PRAGMA integrity_check"), "ok") << "round " << round;
        auto store = Reopen();
        std::optional<std::int32_t> kept = WholeFrame(*store);
        ASSERT_TRUE(kept.has_value()) << "half a frame landed in round " << round;
        // The child does not wait for an answer, so it may have committed further frames whose
        // reports were not read. More than lastEnded is therefore fine, and less would be a lost
        // frame.
        EXPECT_GE(*kept, lastEnded) << "round " << round;
        EXPECT_EQ(log_.str(), "") << "round " << round;
    }
}

// ---- Power loss ----

TEST_F(StoreTest, APowerLossThatCutsTheLogAnywhereLeavesTheLastWholeFrameBeforeTheCut) {
    // The disk keeps the database file and only the first bytes of the -wal: whatever the cut,
    // the store must come back with whole frames, never fewer than an earlier cut kept.
    constexpr std::int32_t kFrames = 30;
    std::string database, log;
    {
        auto store = Reopen();
        for (std::int32_t frame = 1; frame <= kFrames; ++frame) {
            WriteFrame(*store, frame);
        }
        // Both files are copied while the store is open, since closing it would fold the log into
        // the database and leave nothing to cut.
        database = ReadFile(path_);
        log = ReadFile(path_ + "-wal");
    }
    ASSERT_GT(log.size(), 32u * 1024) << "the frames are still in the log";

    // The seed is fixed, so the same library draws the same cuts on each run.
    std::mt19937 random(7);
    // A -wal file begins with a 32-byte header, so the chosen cuts leave no log, an incomplete
    // header, a header alone, a log short of its last byte and the full log.
    std::vector<std::size_t> cuts = {0, 31, 32, log.size() - 1, log.size()};
    for (int i = 0; i < 60; ++i) {
        cuts.push_back(std::uniform_int_distribution<std::size_t>(0, log.size())(random));
    }
    // The cuts must rise, because each result is compared with that of the shorter log before it.
    std::sort(cuts.begin(), cuts.end());
    const std::string copy = dir_ + "/copy.db";
    std::int32_t previous = 0;
    for (std::size_t cut : cuts) {
        // The empty suffix removes the copy itself. A leftover -shm file would index the previous
        // round's log, so it has to go before the new pair is written.
        for (std::string_view suffix : {"", "-wal", "-shm"}) {
            fs::remove(copy + std::string(suffix));
        }
        WriteFile(copy, database);
        WriteFile(copy + "-wal", log.substr(0, cut));
        // Declared before the store, so the stream is still there when the store is destroyed at
        // the end of the round.
        std::ostringstream messages;
        auto store = Store::Open(copy, messages);
        ASSERT_FALSE(store->IsInMemory()) << messages.str();
        std::optional<std::int32_t> kept = WholeFrame(*store);
        ASSERT_TRUE(kept.has_value()) << "half a frame came back from a cut at byte " << cut;
        EXPECT_GE(*kept, previous) << "a longer log kept less, at byte " << cut;
        EXPECT_EQ(messages.str(), "") << "a cut log is no damage, at byte " << cut;
        previous = *kept;
    }
    // The last cut after sorting is the full length of the log, so previous now holds the result
    // for the whole log.
    EXPECT_EQ(previous, kFrames) << "the whole log keeps every frame";
}

}  // namespace
}  // namespace engine
