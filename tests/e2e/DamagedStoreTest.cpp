// Damaged and hostile save files, met by the whole program: each run is the real executable,
// headless, on the shipped scene. Whatever the file holds, the game must not crash, must say
// what it found in one line, and must either set the file aside whole and start afresh, or keep
// it and read its sound values.

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/E2eContext.h"

namespace magbeads::e2e {
namespace {

namespace fs = std::filesystem;

// Used as both the user id and the group id when a run gives up root.
constexpr uid_t kNobody = 65534;
// Counted from the start of the wait in RunGame. A run that takes longer is killed and marked as
// timed out.
constexpr auto kRunTimeout = std::chrono::seconds(240);
constexpr int kFillerRows = 300;  // enough for a store several pages long
constexpr int kExitUnsaved = 3;   // the exit status of a run whose progress was not saved

// A file that is missing or cannot be opened reads as an empty string, not as an error. RunGame
// relies on this when a refused run has written no report.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary, so the file is flushed and closed by the end of the statement and the
// next step can open it.
void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

/// Runs SQL on a connection of its own, as another program would shape the file.
void Sql(const std::string& path, const std::vector<std::string>& statements) {
    // The connection is closed before returning. For a store in WAL mode the last close folds the
    // -wal file into the database and removes it, so callers are left with one complete file to
    // damage or copy.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK) << path;
    for (const std::string& sql : statements) {
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
            << sql << ": " << (error != nullptr ? error : "");
        sqlite3_free(error);
    }
    sqlite3_close(db);
}

// StoreProblem compares this text, character for character, with the statement SQLite kept in its
// schema table. A change in spacing here therefore counts as a different shape.
const std::string kStoreTable = "CREATE TABLE store(key TEXT PRIMARY KEY, value INTEGER NOT NULL)";

// The number is padded to three digits, so 7 gives "Filler007" and text order agrees with number
// order up to 999. The StaleWalOfItsOwn case depends on that when it deletes by key range.
std::string FillerKey(int i) {
    char key[16];
    std::snprintf(key, sizeof key, "Filler%03d", i);
    return key;
}

/// A sound store as the game writes it, at level index 1 with 140 coins, plus `extra` rows.
void MakeStore(const std::string& path, const std::vector<std::string>& extra = {}) {
    // The journal mode is set before BEGIN because SQLite cannot switch to WAL inside a
    // transaction. The rows then go in as one commit.
    std::vector<std::string> sql = {"PRAGMA journal_mode=WAL",
                                    kStoreTable,
                                    "PRAGMA user_version=1",
                                    "BEGIN",
                                    "INSERT INTO store VALUES('CurrentLevel', 1)",
                                    "INSERT INTO store VALUES('EarnedCoins', 140)"};
    // Row i holds the value i, so a test can tell from "Filler150" alone that 150 must be found
    // there.
    for (int i = 0; i < kFillerRows; ++i)
        sql.push_back("INSERT INTO store VALUES('" + FillerKey(i) + "', " + std::to_string(i) +
                      ")");
    // The extra statements run after the base rows are in, so they may update those rows as well
    // as add new ones.
    sql.insert(sql.end(), extra.begin(), extra.end());
    sql.push_back("COMMIT");
    Sql(path, sql);
}

/// A store whose latest rows are still in its -wal file; returns that file's bytes, taken while
/// the connection was open (closing would fold them into the database).
std::string MakeStoreKeepingWal(const std::string& path, int coins) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    // Each value is `coins` plus the row number, so the rows differ from those of MakeStore: with
    // 9000 coins, Filler005 holds 9005. A -wal file replayed into the wrong store would show in
    // the values.
    std::string sql = "PRAGMA journal_mode=WAL;" + kStoreTable +
                      ";PRAGMA user_version=1;INSERT INTO store VALUES('EarnedCoins', " +
                      std::to_string(coins) + ");";
    for (int i = 0; i < kFillerRows; ++i)
        sql +=
            "INSERT INTO store VALUES('" + FillerKey(i) + "', " + std::to_string(coins + i) + ");";
    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    std::string wal = ReadBytes(path + "-wal");
    sqlite3_close(db);
    return wal;
}

// The generator's sequence is fixed by the C++ standard, so one seed gives the same bytes on each
// run.
std::string Garbage(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(random() & 0xff);
    return bytes;
}

/// Flips `count` bits of the file at positions drawn from `seed`, within its first `span` bytes
/// (all of it when 0).
void FlipBits(const std::string& path, unsigned seed, int count, std::size_t span = 0) {
    // The file must not be empty, since the highest position is the size less one. Positions are
    // drawn independently, so one bit may be hit twice and end up unchanged; `count` is an upper
    // limit on the bits that differ.
    std::string bytes = ReadBytes(path);
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::size_t> at(0, (span != 0 ? span : bytes.size()) - 1);
    for (int i = 0; i < count; ++i)
        bytes[at(random)] ^= static_cast<char>(1 << (random() % 8));
    WriteBytes(path, bytes);
}

void Truncate(const std::string& path, std::uintmax_t size) {
    fs::resize_file(path, size);
}

/// What reading the file without the game finds: "" when it is a sound store, else why not.
std::string StoreProblem(const std::string& path) {
    // Checks in order: can it be opened, is its structure intact, is the schema version 1, does
    // the store table have the expected statement. The first failure is the one reported. It uses
    // SQLite directly, so its verdict does not depend on the game's own reading of the file.
    sqlite3* db = nullptr;
    std::string problem;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        problem = "cannot be opened";
    } else {
        // Returns the first column of the first row as text, or "" when the statement fails, has
        // no row or gives NULL. None of the expected answers is empty, so a failed query counts as
        // a problem and cannot pass unnoticed.
        auto first = [&](const char* sql) {
            sqlite3_stmt* statement = nullptr;
            std::string value;
            if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK &&
                sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_text(statement, 0)) {
                value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            }
            sqlite3_finalize(statement);
            return value;
        };
        if (std::string check = first("PRAGMA integrity_check"); check != "ok")
            problem = "integrity_check says " + check;
        else if (first("PRAGMA user_version") != "1")
            problem = "schema version is not 1";
        else if (first("SELECT sql FROM sqlite_schema WHERE name = 'store'") != kStoreTable)
            problem = "has no store table of the store's shape";
    }
    // Runs on the failure path too, because sqlite3_open_v2 can hand back a connection even when
    // opening failed.
    sqlite3_close(db);
    return problem;
}

/// Every row of the store table as key -> "type:value".
std::map<std::string, std::string> StoreRows(const std::string& path) {
    // A file that is missing, locked or without a store table gives an empty or partial map and no
    // error. The signal test uses this to poll a store that the game may not have made yet.
    std::map<std::string, std::string> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        // The type goes in front of the value so that the text "1" and the number 1 stay apart:
        // they read as "text:1" and "integer:1".
        if (sqlite3_prepare_v2(db, "SELECT key, typeof(value) || ':' || value FROM store", -1,
                               &statement, nullptr) == SQLITE_OK) {
            while (sqlite3_step(statement) == SQLITE_ROW) {
                rows[reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))] =
                    reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
            }
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return rows;
}

/// The regular files in `dir`, by name.
std::map<std::string, std::string> FilesIn(const fs::path& dir) {
    // Takes whole contents, so comparing two of these maps finds files that were added, removed or
    // changed. Subfolders are not entered, and pipes are left out, since reading one could block
    // the test. A folder that cannot be listed gives an empty map.
    std::map<std::string, std::string> files;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(dir, error)) {
        if (entry.is_regular_file())
            files[entry.path().filename().string()] = ReadBytes(entry.path());
    }
    return files;
}

/// One run of the executable.
struct GameRun {
    // A run killed at the deadline also carries SIGKILL in `signal`, so this has to be looked at
    // first to tell a hang from a crash.
    bool timedOut = false;
    /// The signal that ended it; 0 when it exited.
    int signal = 0;
    // Stays at -1 when the game was ended by a signal or could not be forked, so it cannot be
    // taken for a real exit status.
    int status = -1;
    std::string err;
    /// The report lines, parsed.
    std::vector<nlohmann::json> reports;

    /// The store's messages on standard error: a line "store: ...", with the lines that go on
    /// from it (SQLite's own reports can span several).
    [[nodiscard]] std::vector<std::string> StoreLines() const {
        // Groups lines while remembering whether the last one belonged to a store message. For
        // example, "store: a", "b", "magbeads: c", "d" give the one message "store: a\nb": the
        // third line ends the message, and "d" is dropped because nothing is open any more.
        std::vector<std::string> messages;
        std::istringstream in(err);
        bool inStoreMessage = false;
        for (std::string line; std::getline(in, line);) {
            const bool starts = line.rfind("store: ", 0) == 0;
            // Lines that start with a slash or with "magbeads" come from elsewhere, so they end a
            // store message instead of extending it.
            const bool other = line.rfind("/", 0) == 0 || line.rfind("magbeads", 0) == 0;
            if (starts)
                messages.push_back(line);
            else if (inStoreMessage && !other)
                messages.back() += "\n" + line;
            inStoreMessage = starts || (inStoreMessage && !other);
        }
        return messages;
    }
};

/// How a run is started beyond its save.
struct RunSettings {
    /// Run as the user nobody when the test runs as root (root may write to read-only files).
    bool unprivileged = false;
    /// Arguments in place of one simulated second of play (`--max-sim-seconds 1`).
    std::vector<std::string> play = {"--max-sim-seconds", "1"};
    /// Called with the game's process id once it has started.
    std::function<void(pid_t)> whileRunning = {};
};

/// Runs `magbeads --headless --save SAVE` for one simulated second of play (or as `settings`
/// say), writing its outputs into `outDir`.
GameRun RunGame(const std::string& save, const fs::path& outDir, const RunSettings& settings = {}) {
    const std::string report = (outDir / "report.jsonl").string();
    // Several tests run the game twice with one output folder. Without this, a run that writes no
    // report would be credited with the lines of the run before it.
    fs::remove(report);
    std::vector<std::string> args = {MAGBEADS_BINARY, "--headless", "--save",   save,
                                     "--seed",        "7",          "--report", report};
    args.insert(args.end(), settings.play.begin(), settings.play.end());
    // These pointers lead into the strings of `args`, so `args` must not change or go away before
    // execv. The list has to end with a null pointer.
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    const std::string outPath = (outDir / "stdout.txt").string();
    const std::string errPath = (outDir / "stderr.txt").string();
    // Only root can change its user. A test started by an ordinary user is already held to file
    // permissions and runs the game as it is.
    const bool dropRoot = settings.unprivileged && geteuid() == 0;

    GameRun run;
    pid_t pid = fork();
    // A failed fork returns the defaults: no signal, no timeout and status -1, which fails a
    // caller's check on the exit status.
    if (pid < 0)
        return run;
    if (pid == 0) {
        int in = open("/dev/null", O_RDONLY);
        // The outputs are opened before root is given up, so writing them does not depend on the
        // rights of the user the game runs as.
        int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 ||
            dup2(err, 2) < 0) {
            // _exit ends the child without running the exit handlers or flushing the buffered
            // output it copied from the test process. Statuses 126 and 127 follow the shell's
            // custom for a program that could not be run.
            _exit(126);
        }
        // The order matters: groups go first and the user last, because after setuid the process
        // no longer has the right to change its groups.
        if (dropRoot &&
            (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0))
            _exit(126);
        execv(argv[0], argv.data());
        _exit(127);
    }
    // Called on the test's own thread, so the wait starts after it returns, and the time it takes
    // is not counted against the deadline. The game may still be starting up when the call begins.
    if (settings.whileRunning)
        settings.whileRunning(pid);
    const auto deadline = std::chrono::steady_clock::now() + kRunTimeout;
    int status = 0;
    // Polls every five milliseconds, since a blocking wait could not keep to the deadline.
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            // SIGKILL cannot be ignored, so this blocking wait ends, and it also reaps the child.
            waitpid(pid, &status, 0);
            run.timedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    run.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.err = ReadBytes(errPath);
    std::istringstream lines(ReadBytes(report));
    for (std::string line; std::getline(lines, line);) {
        // Parsing is told not to throw. A line cut short gives a discarded value, which is not an
        // object and is skipped, so `reports` holds complete entries.
        nlohmann::json parsed = nlohmann::json::parse(line, nullptr, false);
        if (parsed.is_object())
            run.reports.push_back(std::move(parsed));
    }
    return run;
}

/// The damaged name a "moved it to NAME" line gives.
std::string MovedTo(const std::string& line) {
    // Takes the text from the marker up to the next space: "moved it to /t/save.db.damaged-1 and"
    // gives "/t/save.db.damaged-1". A path with a space would be cut short. Without the marker the
    // result is "".
    const std::string marker = "moved it to ";
    std::size_t start = line.find(marker);
    if (start == std::string::npos)
        return "";
    start += marker.size();
    return line.substr(start, line.find(' ', start) - start);
}

// Tells whether the scene is among the assets. Where it is not, the checks on the exit status
// after play are left out.
bool SceneShips() {
    return fs::exists(fs::path(MAGBEADS_ASSETS) / "scene.json");
}

/// A fresh folder tree for one test: `save/` for the store, `out/` for the run's outputs, both
/// open to the unprivileged user.
class StoreRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name into this buffer, so it must be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/magbeads-e2e-store-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        saveDir_ = root_ / "save";
        outDir_ = root_ / "out";
        fs::create_directories(saveDir_);
        fs::create_directories(outDir_);
        // mkdtemp makes a folder that only its owner may enter. Without this wider mode, the user
        // nobody could not reach the folders below it.
        fs::permissions(root_, fs::perms(0755));
        fs::permissions(saveDir_, fs::perms(0777));
        fs::permissions(outDir_, fs::perms(0777));
    }
    void TearDown() override {
        std::error_code error;
        // Some tests take away write permission, and an ordinary user could then not delete what
        // is inside. The rights are given back to a folder before the iterator steps into it.
        // Errors go into `error`, so cleaning up does not throw.
        for (const auto& entry : fs::recursive_directory_iterator(root_, error))
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, error);
        fs::remove_all(root_, error);
    }

    /// The run must end by itself, by exiting; with the shipped scene it must also have played.
    static void ExpectAnOrdinaryEnd(const GameRun& run) {
        // A failed ASSERT leaves just this helper. A test that must stop as well wraps the call in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_FALSE(run.timedOut) << "the game hung\n" << run.err;
        ASSERT_EQ(run.signal, 0) << "the game was ended by signal " << strsignal(run.signal) << "\n"
                                 << run.err;
        if (SceneShips()) {
            // Statuses 2 and 3 are the ones other tests expect for a refused start and for unsaved
            // progress, so neither is accepted here.
            EXPECT_TRUE(run.status == 0 || run.status == 1)
                << "a store problem never stops the game; exit " << run.status << "\n"
                << run.err;
        }
    }

    /// The file at `save` is a sound store that starts afresh: none of the damaged rows.
    static void ExpectFreshStore(const std::string& save, const GameRun& run) {
        EXPECT_EQ(StoreProblem(save), "") << "the fresh store is sound";
        // Filler000 is in each store that MakeStore builds, so finding it would mean that old rows
        // had leaked into the new file.
        EXPECT_EQ(StoreRows(save).count(FillerKey(0)), 0u) << "the fresh store holds no old rows";
        if (!run.reports.empty()) {
            // The fallback of -1 makes a report without the field fail, where a fallback of 0
            // would pass.
            EXPECT_EQ(run.reports.front().value("currentLevelIndex", -1), 0) << run.reports.front();
            EXPECT_EQ(run.reports.front().value("gameIterationCount", -1), 0);
        }
    }

    fs::path root_, saveDir_, outDir_;
};

// ---- The table of damaged files ----

enum class Expect {
    MovedAside,   ///< One line naming the finding; the file and companions moved whole.
    Kept,         ///< The file stays and is read; `line` is the one line expected, if any.
    MovedOrKept,  ///< Damage SQLite may not see (a flipped bit in unused space): either.
    InMemory,     ///< Nothing on disk can be used: one line, and nothing on disk changes.
    ReadOnly,     ///< A sound file that cannot be written: read, one line, nothing on disk changes.
};

// One row of the table. The fields after `line` have defaults, so a row that needs nothing special
// may stop there.
struct DamageCase {
    const char* name;
    /// Shapes the place; returns the store path to pass to --save.
    std::function<std::string(const fs::path& saveDir)> make;
    // With Kept, an empty `line` is a stricter demand: the test then expects no store message at
    // all.
    Expect expect;
    /// What the one store line must say ("" for any wording).
    const char* line;
    /// Raw rows ("type:value") that must still be in the file after a Kept run.
    std::vector<std::pair<std::string, std::string>> rowsKept = {};
    /// Run as nobody, for the places root could write anyway.
    bool unprivileged = false;
    /// The level index a Kept file resumes at.
    int resumesAt = 1;
};

std::string SaveIn(const fs::path& dir) {
    return (dir / "save.db").string();
}

std::string SoundStore(const fs::path& dir) {
    MakeStore(SaveIn(dir));
    return SaveIn(dir);
}

/// A sound store with some of its bytes then changed by `damage`.
std::function<std::string(const fs::path&)> Damaged(
    std::function<void(const std::string&)> damage) {
    // `damage` is captured by value because the returned function is called long after Damaged has
    // returned. The store is complete and closed before the damage is done, so SQLite cannot
    // repair or overwrite it on closing.
    return [damage](const fs::path& dir) {
        std::string save = SoundStore(dir);
        damage(save);
        return save;
    };
}

// The first, a middle and the last of the 300 filler rows. This has to stand above the table that
// copies it, since objects in one source file are initialised in the order in which they are
// written.
const std::vector<std::pair<std::string, std::string>> kFillersKept = {
    {"Filler000", "integer:0"}, {"Filler150", "integer:150"}, {"Filler299", "integer:299"}};

const DamageCase kDamageCases[] = {
    {"SoundStore", SoundStore, Expect::Kept, "", kFillersKept},
    {"EmptyDatabase",
     [](const fs::path& dir) {
         // Making and dropping a table leaves a real SQLite file that holds no tables, unlike the
         // next case, where the file has no bytes at all. Neither holds progress, so both resume
         // at level 0.
         Sql(SaveIn(dir), {"CREATE TABLE scratch(x)", "DROP TABLE scratch"});
         return SaveIn(dir);
     },
     Expect::Kept,
     "",
     {},
     false,
     0},
    {"ZeroLength",
     [](const fs::path& dir) {
         WriteBytes(SaveIn(dir), "");
         return SaveIn(dir);
     },
     Expect::Kept,
     "",
     {},
     false,
     0},
    {"TruncatedInTheHeader", Damaged([](const std::string& s) { Truncate(s, 50); }),
     Expect::MovedAside, ""},
    {"TruncatedAfterTheFirstPage", Damaged([](const std::string& s) { Truncate(s, 4096); }),
     Expect::MovedAside, "is a damaged database"},
    {"TruncatedInTheMiddle",
     Damaged([](const std::string& s) { Truncate(s, fs::file_size(s) / 2 + 100); }),
     Expect::MovedAside, "is a damaged database"},
    {"BitFlipsSeed1", Damaged([](const std::string& s) { FlipBits(s, 1, 24); }),
     Expect::MovedOrKept, ""},
    {"BitFlipsSeed2", Damaged([](const std::string& s) { FlipBits(s, 2, 24); }),
     Expect::MovedOrKept, ""},
    {"BitFlipsSeed3", Damaged([](const std::string& s) { FlipBits(s, 3, 200); }),
     Expect::MovedOrKept, ""},
    {"BitFlipsInTheHeader", Damaged([](const std::string& s) { FlipBits(s, 4, 6, 100); }),
     Expect::MovedOrKept, ""},
    {"HeaderOverwritten", Damaged([](const std::string& s) {
         // As many bytes are put back as are taken out, so the length and everything after the
         // first 100 bytes stay as they were.
         std::string bytes = ReadBytes(s);
         bytes.replace(0, 100, Garbage(100, 5));
         WriteBytes(s, bytes);
     }),
     Expect::MovedAside, "is not an SQLite database"},
    {"RandomBytes",
     [](const fs::path& dir) {
         WriteBytes(SaveIn(dir), Garbage(8192, 6));
         return SaveIn(dir);
     },
     Expect::MovedAside, "is not an SQLite database"},
    {"JsonInItsPlace",
     [](const fs::path& dir) {
         WriteBytes(SaveIn(dir), R"({"CurrentLevel": 3, "EarnedCoins": 120})");
         return SaveIn(dir);
     },
     Expect::MovedAside, "is not an SQLite database"},
    {"WalOfAnotherStore",
     [](const fs::path& dir) {
         // The first store is deleted apart from its -wal bytes, so the folder ends up with files
         // named after the save. The parameterised test needs that when it works out the
         // companions' names.
         std::string other = MakeStoreKeepingWal((dir / "other.db").string(), 9000);
         fs::remove(dir / "other.db");
         fs::remove(dir / "other.db-shm");
         std::string save = SoundStore(dir);
         // Written after SoundStore has closed its connection. Put there earlier, it would be read
         // or replaced while the store was being made.
         WriteBytes(save + "-wal", other);
         return save;
     },
     Expect::MovedOrKept, ""},
    {"StaleWalOfItsOwn",
     [](const fs::path& dir) {
         std::string save = SaveIn(dir);
         std::string stale = MakeStoreKeepingWal(save, 10);
         fs::remove(save + "-shm");
         // The -wal bytes were copied before these changes, so they are older than the database.
         // Filler150 goes from 160 to 161 here, and Filler201 to Filler299, 99 rows, are deleted;
         // the old log still holds them as they were. The checkpoint moves the changes into the
         // database itself before the old log is put back.
         Sql(save, {"BEGIN", "UPDATE store SET value = value + 1",
                    "DELETE FROM store WHERE "
                    "key > 'Filler200'",
                    "COMMIT", "PRAGMA wal_checkpoint(TRUNCATE)"});
         WriteBytes(save + "-wal", stale);
         return save;
     },
     Expect::MovedOrKept, ""},
    {"GarbageWal",
     [](const fs::path& dir) {
         std::string save = SoundStore(dir);
         // SQLite checks a log's header and checksums and ignores content that does not match, so
         // the database beside it still holds all its rows.
         WriteBytes(save + "-wal", Garbage(4096 * 3, 7));
         return save;
     },
     Expect::Kept, "", kFillersKept},
    {"GarbageShm",
     [](const fs::path& dir) {
         std::string save = SoundStore(dir);
         // The -shm file is just an index into the -wal file, and SQLite can build it again, so
         // garbage in it costs no data.
         WriteBytes(save + "-shm", Garbage(32768, 8));
         return save;
     },
     Expect::Kept, "", kFillersKept},
    {"WalWithoutItsDatabase",
     [](const fs::path& dir) {
         std::string save = SaveIn(dir);
         // MakeStoreKeepingWal closes the store, which removes its -wal file, so the saved bytes
         // are written back once the database is gone.
         std::string wal = MakeStoreKeepingWal(save, 10);
         fs::remove(save);
         fs::remove(save + "-shm");
         WriteBytes(save + "-wal", wal);
         return save;
     },
     Expect::MovedAside, "is missing but its -wal file is still there"},
    {"DirectoryInItsPlace",
     [](const fs::path& dir) {
         fs::create_directory(SaveIn(dir));
         return SaveIn(dir);
     },
     Expect::InMemory, "is a directory"},
    {"PipeInItsPlace",
     [](const fs::path& dir) {
         // FilesIn leaves pipes out, so for this case the test's check that the path still exists
         // is what shows that the pipe was left alone.
         mkfifo(SaveIn(dir).c_str(), 0666);
         return SaveIn(dir);
     },
     Expect::InMemory, "is not a regular file"},
    {"ReadOnlyFile",
     [](const fs::path& dir) {
         std::string save = SoundStore(dir);
         fs::permissions(save, fs::perms(0444));
         return save;
     },
     Expect::ReadOnly,
     "read-only); its progress was read",
     {},
     true},
    {"ReadOnlyFolder",
     [](const fs::path& dir) {
         // The store gets a folder of its own, which is locked once the file is in it. The file
         // keeps its normal mode; it is the folder that prevents SQLite from making its companion
         // files.
         fs::create_directory(dir / "locked");
         std::string save = SoundStore(dir / "locked");
         fs::permissions(dir / "locked", fs::perms(0555));
         return save;
     },
     Expect::ReadOnly,
     "its progress was read",
     {},
     true},
    {"TableMissing",
     [](const fs::path& dir) {
         // The version is set to the expected 1, so the missing table is the one thing left to
         // find. The next case does the same for a table of the wrong shape.
         Sql(SaveIn(dir),
             {"CREATE TABLE settings(name TEXT, level INTEGER)",
              "INSERT INTO settings VALUES('CurrentLevel', 4)", "PRAGMA user_version=1"});
         return SaveIn(dir);
     },
     Expect::MovedAside, "is a database without a store table"},
    {"DifferentSchema",
     [](const fs::path& dir) {
         Sql(SaveIn(dir),
             {"CREATE TABLE store(key TEXT PRIMARY KEY, value TEXT, saved REAL)",
              "PRAGMA user_version=1", "INSERT INTO store VALUES('CurrentLevel', '4', 0)"});
         return SaveIn(dir);
     },
     Expect::MovedAside, "has a store table of the wrong shape"},
    {"NewerSchemaVersion",
     [](const fs::path& dir) {
         // Sound in all other ways, so the version alone has to be enough to set the file aside.
         std::string save = SoundStore(dir);
         Sql(save, {"PRAGMA user_version=2"});
         return save;
     },
     Expect::MovedAside, "has schema version 2, expected 1"},
    {"TextValues",
     [](const fs::path& dir) {
         // An INTEGER column in SQLite still accepts these: 'abc' stays text, the blob stays a
         // blob, and 1.5 stays real because it is no whole number. That makes the three rows the
         // message must count.
         MakeStore(SaveIn(dir), {"INSERT INTO store VALUES('WinTextIndex', 'abc')",
                                 "INSERT INTO store VALUES('CoinRvCount', x'00ff')",
                                 "INSERT INTO store VALUES('RandomPurchaseCount', 1.5)"});
         return SaveIn(dir);
     },
     Expect::Kept,
     "3 rows hold no 32-bit integer",
     {{"WinTextIndex", "text:abc"},
      {"RandomPurchaseCount", "real:1.5"},
      {"Filler150", "integer:150"}}},
    {"ValuesPast32Bits",
     [](const fs::path& dir) {
         // The largest 32-bit value is 2147483647, so 5000000000 is far past it, and -2147483649
         // is one below the smallest. CurrentLevel is not touched, so the game still resumes at 1.
         MakeStore(SaveIn(dir), {"UPDATE store SET value = 5000000000 WHERE key = 'EarnedCoins'",
                                 "INSERT INTO store VALUES('CurrentBonusLevel', -2147483649)"});
         return SaveIn(dir);
     },
     Expect::Kept,
     "2 rows hold no 32-bit integer",
     {{"EarnedCoins", "integer:5000000000"}, {"CurrentBonusLevel", "integer:-2147483649"}}},
    {"UnknownKeys",
     [](const fs::path& dir) {
         // Keys the game does not know, among them an empty one and one outside ASCII, must come
         // through the run unchanged and without a message.
         MakeStore(SaveIn(dir), {"INSERT INTO store VALUES('AnotherGamesKey', 7)",
                                 "INSERT INTO store VALUES('', 8)",
                                 "INSERT INTO store VALUES('Ünïcode key', 9)"});
         return SaveIn(dir);
     },
     Expect::Kept,
     "",
     {{"AnotherGamesKey", "integer:7"}, {"", "integer:8"}, {"Ünïcode key", "integer:9"}}},
};

// GoogleTest finds this by the argument's type and prints the case's name; otherwise it would
// print the raw bytes of the struct.
void PrintTo(const DamageCase& c, std::ostream* out) {
    *out << c.name;
}

class DamagedStoreRunTest : public StoreRunTest,
                            public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedStoreRunTest, IsSetAsideWholeOrReadForItsSoundValuesAndTheGameRunsOn) {
    const DamageCase& c = GetParam();
    const std::string save = c.make(saveDir_);
    const fs::path folder = fs::path(save).parent_path();
    // Taken after the case has shaped the folder, so any companion files it planted are part of
    // what must be kept. The folder comes from the path, because one case puts its store a level
    // deeper.
    const std::map<std::string, std::string> before = FilesIn(folder);

    const GameRun run = RunGame(save, outDir_, {.unprivileged = c.unprivileged});
    ASSERT_NO_FATAL_FAILURE(ExpectAnOrdinaryEnd(run));
    const std::vector<std::string> lines = run.StoreLines();
    ASSERT_LE(lines.size(), 1u) << "one clear message at most\n" << run.err;
    const std::string line = lines.empty() ? "" : lines.front();
    // Searching for an empty text succeeds at position 0, so a case with an empty `line` passes
    // here whatever was printed.
    EXPECT_NE(line.find(c.line), std::string::npos) << line;

    Expect outcome = c.expect;
    // For damage that SQLite may or may not notice, the game's own message picks the outcome. The
    // run then has to meet the full set of checks for that outcome, so it cannot say one thing and
    // do another.
    if (outcome == Expect::MovedOrKept)
        outcome = line.find("moved it to") != std::string::npos ? Expect::MovedAside : Expect::Kept;

    if (outcome == Expect::MovedAside) {
        ASSERT_EQ(lines.size(), 1u) << run.err;
        EXPECT_NE(line.find("started a fresh store"), std::string::npos) << line;
        const std::string damaged = MovedTo(line);
        ASSERT_EQ(damaged.rfind(save + ".damaged-", 0), 0u) << line;
        for (const auto& [name, bytes] : before) {
            // What follows the save's name is carried over: "save.db-wal" leaves "-wal", so the
            // copy is looked for under the damaged name plus "-wal". This needs each file in the
            // folder to start with the save's name.
            const std::string suffix = name.substr(fs::path(save).filename().string().size());
            ASSERT_TRUE(fs::exists(damaged + suffix)) << name << " was not kept aside";
            // Compared inside EXPECT_TRUE so that a failure does not print two whole binary files.
            EXPECT_TRUE(ReadBytes(damaged + suffix) == bytes)
                << name << " changed on its way aside";
        }
        ExpectFreshStore(save, run);
    } else if (outcome == Expect::Kept) {
        if (c.expect == Expect::Kept && *c.line == '\0') {
            EXPECT_TRUE(lines.empty()) << run.err;
        }
        for (const auto& [name, bytes] : FilesIn(folder))
            EXPECT_EQ(name.find(".damaged-"), std::string::npos) << name;
        EXPECT_EQ(StoreProblem(save), "");
        const std::map<std::string, std::string> rows = StoreRows(save);
        // Compared as raw rows, so a value the game cannot use must still be in the file with its
        // type unchanged.
        for (const auto& [key, value] : c.rowsKept) {
            ASSERT_TRUE(rows.count(key)) << "row \"" << key << "\" was lost";
            EXPECT_EQ(rows.at(key), value) << key;
        }
        // Left out for MovedOrKept cases, where a flipped bit may have changed the level itself
        // without SQLite noticing.
        if (c.expect == Expect::Kept && !run.reports.empty()) {
            EXPECT_EQ(run.reports.front().value("currentLevelIndex", -1), c.resumesAt)
                << run.reports.front();
        }
    } else {
        ASSERT_EQ(lines.size(), 1u) << run.err;
        EXPECT_NE(line.find("kept in memory"), std::string::npos) << line;
        // Covers the directory and the pipe, which FilesIn does not list.
        EXPECT_TRUE(fs::exists(save)) << "what was there is still there";
        const std::map<std::string, std::string> after = FilesIn(folder);
        for (const auto& [name, bytes] : before) {
            ASSERT_TRUE(after.count(name)) << name << " is gone";
            EXPECT_TRUE(after.at(name) == bytes) << name << " changed";
        }
        // Also catches companion, lock or temporary files that the run left behind.
        for (const auto& [name, bytes] : after)
            EXPECT_TRUE(before.count(name)) << name << " appeared";
        if (!run.reports.empty()) {
            // A store that can be read resumes at its own level, while one that can't be used at
            // all starts at 0.
            EXPECT_EQ(run.reports.front().value("currentLevelIndex", -1),
                      outcome == Expect::ReadOnly ? c.resumesAt : 0)
                << "a file that can only be read is played on from; " << run.reports.front();
        }
    }
}

// The names become part of the test names, so they must differ from each other and be made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Saves, DamagedStoreRunTest, ::testing::ValuesIn(kDamageCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// Short of one byte, this store's key index loses a row: only SQLite's full integrity check,
// which compares indexes with their tables, sees it.
TEST_F(StoreRunTest, DamageOnlyAFullCheckSeesIsSetAside) {
    const std::string save = SoundStore(saveDir_);
    Truncate(save, fs::file_size(save) - 1);
    // Makes sure of the premise: if the cut had done no damage, the rest of the test would prove
    // nothing.
    ASSERT_NE(StoreProblem(save), "");
    GameRun run = RunGame(save, outDir_);
    ASSERT_NO_FATAL_FAILURE(ExpectAnOrdinaryEnd(run));
    ASSERT_EQ(run.StoreLines().size(), 1u) << run.err;
    EXPECT_NE(run.StoreLines().front().find("moved it to"), std::string::npos) << run.err;
    ExpectFreshStore(save, run);
}

// SQLite's report of a damaged page spans several lines; the store writes it as one.
TEST_F(StoreRunTest, ADamagedFileIsReportedOnOneLine) {
    const std::string save = SoundStore(saveDir_);
    // The same flips as in the BitFlipsSeed1 case, but here a message is required and its form is
    // checked.
    FlipBits(save, 1, 24);
    GameRun run = RunGame(save, outDir_);
    ASSERT_NO_FATAL_FAILURE(ExpectAnOrdinaryEnd(run));
    ASSERT_EQ(run.StoreLines().size(), 1u) << run.err;
    // StoreLines joins continuation lines with a line break, so a break inside the message means
    // that it was printed over several lines.
    EXPECT_EQ(run.StoreLines().front().find('\n'), std::string::npos) << run.StoreLines().front();
}

// ---- More than one run ----

TEST_F(StoreRunTest, TwoDamagedFilesInOneSecondAreBothKeptAside) {
    const std::string save = SaveIn(saveDir_);
    // Neither text is an SQLite file, so both runs must set it aside. Different contents show
    // which copy is which.
    WriteBytes(save, "first");
    GameRun first = RunGame(save, outDir_);
    ExpectAnOrdinaryEnd(first);
    WriteBytes(save, "second");
    GameRun second = RunGame(save, outDir_);
    ExpectAnOrdinaryEnd(second);

    ASSERT_EQ(first.StoreLines().size(), 1u) << first.err;
    ASSERT_EQ(second.StoreLines().size(), 1u) << second.err;
    const std::string firstAside = MovedTo(first.StoreLines().front());
    const std::string secondAside = MovedTo(second.StoreLines().front());
    // The names must differ even when both runs fall in the same second; otherwise the second file
    // would replace the first.
    EXPECT_NE(firstAside, secondAside);
    EXPECT_EQ(ReadBytes(firstAside), "first");
    EXPECT_EQ(ReadBytes(secondAside), "second");
    ExpectFreshStore(save, second);
}

TEST_F(StoreRunTest, AStoreMovedAsideOnceIsSoundForTheNextRun) {
    const std::string save = SaveIn(saveDir_);
    WriteBytes(save, Garbage(3000, 9));
    ExpectAnOrdinaryEnd(RunGame(save, outDir_));
    GameRun next = RunGame(save, outDir_);
    ExpectAnOrdinaryEnd(next);
    // The first run replaced the garbage with a new store, so the second has nothing left to
    // report.
    EXPECT_TRUE(next.StoreLines().empty()) << next.err;
    EXPECT_EQ(StoreProblem(save), "");
}

// ---- A full disk ----

/// A tmpfs of `kilobytes` mounted over `dir` for the test's life; skips the test where mounting
/// is not permitted.
class SmallDisk {
public:
    SmallDisk(const fs::path& dir, int kilobytes) : dir_(dir) {
        fs::create_directories(dir);
        const std::string options = "size=" + std::to_string(kilobytes) + "k,mode=0777";
        // Mounting needs rights that a test run may lack, so a failure is kept for the caller to
        // look at and not raised here.
        mounted_ = mount("tmpfs", dir.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
        error_ = mounted_ ? "" : std::strerror(errno);
    }
    // The detaching unmount works even if a file on the disk is still open. It runs when the test
    // body ends, before TearDown removes the folder tree.
    ~SmallDisk() {
        if (mounted_)
            umount2(dir_.c_str(), MNT_DETACH);
    }
    // A copy would unmount the same folder a second time.
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    [[nodiscard]] bool Mounted() const { return mounted_; }
    [[nodiscard]] const std::string& Error() const { return error_; }
    /// Writes a file that takes every free block.
    void Fill() const {
        std::ofstream filler(dir_ / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        // Flushing after each block brings the write error to the surface as soon as the disk is
        // full. The stream then stays failed and the next write ends the loop.
        while (filler.write(block.data(), block.size()))
            filler.flush();
    }
    void Free() const { fs::remove(dir_ / "filler"); }

private:
    fs::path dir_;
    bool mounted_ = false;
    std::string error_;
};

TEST_F(StoreRunTest, AFullDiskLosesNoSavedProgressAndTheStoreWorksOnceThereIsRoom) {
    SmallDisk disk(saveDir_ / "disk", 256);
    if (!disk.Mounted())
        GTEST_SKIP() << "cannot mount a small tmpfs here: " << disk.Error();
    const std::string save = SaveIn(saveDir_ / "disk");
    MakeStore(save);
    // Read before the disk is filled, while the closed store is a single complete file, to be
    // compared after the run.
    const std::string stored = ReadBytes(save);
    disk.Fill();

    // One level is played to its win, so there is progress to lose; a run that changed nothing
    // could not show whether the failure is reported.
    GameRun full = RunGame(save, outDir_, {.play = {"--autoplay=1"}});
    ASSERT_FALSE(full.timedOut) << full.err;
    EXPECT_EQ(full.status, kExitUnsaved) << "a won level that could not be saved\n" << full.err;
    EXPECT_EQ(full.StoreLines().size(), 1u) << full.err;
    EXPECT_TRUE(ReadBytes(save) == stored) << "the store file is as it was";
    // Rules out a .damaged copy as well as leftover -wal, -shm, -journal and lock files.
    for (const auto& [name, bytes] : FilesIn(saveDir_ / "disk"))
        EXPECT_TRUE(name == "save.db" || name == "filler")
            << "a full disk is no damage, and a failed start leaves nothing: " << name;

    disk.Free();
    GameRun roomy = RunGame(save, outDir_);
    ExpectAnOrdinaryEnd(roomy);
    EXPECT_TRUE(roomy.StoreLines().empty()) << roomy.err;
    EXPECT_EQ(StoreProblem(save), "");
    EXPECT_EQ(StoreRows(save).at(FillerKey(kFillerRows - 1)), "integer:299");
    if (!roomy.reports.empty()) {
        // The level won on the full disk was not saved, so the game resumes at index 1, where
        // MakeStore put it.
        EXPECT_EQ(roomy.reports.front().value("currentLevelIndex", -1), 1);
    }
}

TEST_F(StoreRunTest, AFullDiskWithoutAStoreRunsInMemoryAndTheNextRunStartsOne) {
    SmallDisk disk(saveDir_ / "disk", 128);
    if (!disk.Mounted())
        GTEST_SKIP() << "cannot mount a small tmpfs here: " << disk.Error();
    const std::string save = SaveIn(saveDir_ / "disk");
    // The disk is full before any store exists, so the game can't make its file and has to play
    // without one.
    disk.Fill();

    GameRun full = RunGame(save, outDir_);
    ExpectAnOrdinaryEnd(full);
    ASSERT_EQ(full.StoreLines().size(), 1u) << full.err;
    EXPECT_NE(full.StoreLines().front().find("kept in memory"), std::string::npos) << full.err;

    for (const auto& [name, bytes] : FilesIn(saveDir_ / "disk"))
        EXPECT_EQ(name, "filler") << "the failed first start left " << name << " behind";

    disk.Free();
    GameRun roomy = RunGame(save, outDir_);
    ExpectAnOrdinaryEnd(roomy);
    EXPECT_TRUE(roomy.StoreLines().empty()) << roomy.err;
    EXPECT_EQ(StoreProblem(save), "") << "the run with room has a sound store";
}

TEST_F(StoreRunTest, ADiskThatFillsDuringPlaySaysSoAtTheStartAndTheEndAndTheExitStatusTellsIt) {
    // Fill is not called here: the game itself has to use up the 64 kilobytes with its writes
    // while it plays three levels.
    SmallDisk disk(saveDir_ / "disk", 64);
    if (!disk.Mounted())
        GTEST_SKIP() << "cannot mount a small tmpfs here: " << disk.Error();
    const std::string save = SaveIn(saveDir_ / "disk");
    GameRun run = RunGame(save, outDir_, {.play = {"--autoplay=3"}});
    ASSERT_FALSE(run.timedOut) << run.err;
    EXPECT_EQ(run.status, kExitUnsaved) << run.err;
    const std::vector<std::string> lines = run.StoreLines();
    ASSERT_EQ(lines.size(), 2u) << "one line when saving stops, one at the end\n" << run.err;
    EXPECT_NE(lines[0].find("progress is not being saved"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("never saved"), std::string::npos) << lines[1];
}

// ---- What people do: two games on one save, outputs that name it, locks, signals, paths ----

/// Holds the lock that says a game plays on `save`, as a running game does.
class OtherGame {
public:
    // flock belongs to the opened file, not to the process, so a game that opens the lock file
    // anew is refused even though the test process started it. LOCK_NB makes a taken lock fail at
    // once instead of waiting.
    explicit OtherGame(const std::string& save)
        : fd_(open((save + ".lock").c_str(), O_RDWR | O_CREAT, 0644)) {
        locked_ = fd_ >= 0 && flock(fd_, LOCK_EX | LOCK_NB) == 0;
    }
    ~OtherGame() {
        // Closing the descriptor lets go of the lock; the lock file itself stays on disk.
        if (fd_ >= 0)
            close(fd_);
    }
    OtherGame(const OtherGame&) = delete;
    OtherGame& operator=(const OtherGame&) = delete;
    [[nodiscard]] bool Locked() const { return locked_; }

private:
    int fd_;
    bool locked_ = false;
};

TEST_F(StoreRunTest, ASecondGameOnASaveInPlayIsRefusedAndTouchesNothing) {
    const std::string save = SoundStore(saveDir_);
    // Two passes: first with a store in place, then with the store removed, where the refused game
    // must not make a new one.
    for (const bool fresh : {false, true}) {
        if (fresh)
            fs::remove(save);
        OtherGame other(save);
        ASSERT_TRUE(other.Locked());
        // Taken once the lock is held, so the lock file is part of both listings.
        const std::map<std::string, std::string> before = FilesIn(saveDir_);
        GameRun run = RunGame(save, outDir_, {.play = {"--autoplay=1"}});
        EXPECT_EQ(run.status, 2) << run.err;
        EXPECT_EQ(run.err, "magbeads: another magbeads is playing with " + save + "\n");
        EXPECT_EQ(FilesIn(saveDir_), before) << (fresh ? "a missing store" : "a store");
        // RunGame removes an old report before it starts, so one found here would have been made
        // by the refused game.
        EXPECT_FALSE(fs::exists(outDir_ / "report.jsonl")) << "nothing was opened";
    }
}

struct ClashCase {
    const char* name;
    /// Makes the output path in `dir` beside the store `save`.
    std::function<std::string(const std::string& save, const fs::path& dir)> output;
    const char* flag = "--report";
};

const ClashCase kClashCases[] = {
    {"TheStoreItself", [](const std::string& save, const fs::path&) { return save; }},
    {"ItsLogByAnotherSpelling",
     [](const std::string& save, const fs::path&) {
         // The extra "." gives a path that differs as text but names the same file, so comparing
         // strings would miss the clash.
         return (fs::path(save).parent_path() / "." / "save.db-wal").string();
     },
     "--sdk-log"},
    {"ItsIndex", [](const std::string& save, const fs::path&) { return save + "-shm"; }},
    {"ItsJournal", [](const std::string& save, const fs::path&) { return save + "-journal"; }},
    {"ItsJournalAsARecording",
     [](const std::string& save, const fs::path&) { return save + "-journal"; }, "--record"},
    {"ItsLock", [](const std::string& save, const fs::path&) { return save + ".lock"; }},
    {"ALinkToIt",
     [](const std::string& save, const fs::path& dir) {
         fs::create_symlink(save, dir / "link");
         return (dir / "link").string();
     },
     "--sdk-log"},
    {"ALinkToItsLogNotYetThere",
     [](const std::string& save, const fs::path& dir) {
         // The link points to a -wal file that does not exist yet, so the clash shows only when
         // the link is followed by name; there is no file to compare.
         fs::create_symlink(save + "-wal", dir / "link");
         return (dir / "link").string();
     }},
    {"AHardLinkToIt",
     [](const std::string& save, const fs::path& dir) {
         // A hard link has its own name and nothing to follow. The clash shows only because both
         // names lead to the same file on disk.
         fs::create_hard_link(save, dir / "hard");
         return (dir / "hard").string();
     }},
};

void PrintTo(const ClashCase& c, std::ostream* out) {
    *out << c.name;
}

class OutputClashTest : public StoreRunTest, public ::testing::WithParamInterface<ClashCase> {};

TEST_P(OutputClashTest, IsRefusedBeforeAnythingIsOpened) {
    const std::string save = SoundStore(saveDir_);
    // Made after the store, because a hard link needs a file that is already there, and before the
    // listing below is taken.
    const std::string output = GetParam().output(save, outDir_);
    const std::map<std::string, std::string> before = FilesIn(saveDir_);
    RunResult run = RunMagbeads(
        {"--headless", "--autoplay=1", "--save", save, GetParam().flag, output}, outDir_.string());
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_NE(
        run.err.find(std::string(GetParam().flag) + ": " + output + " would write over the save"),
        std::string::npos)
        << run.err;
    EXPECT_EQ(FilesIn(saveDir_), before) << "the save is as it was";
}

INSTANTIATE_TEST_SUITE_P(Outputs, OutputClashTest, ::testing::ValuesIn(kClashCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(StoreRunTest, AScreenshotNamingTheSaveIsRefusedBeforeAWindowOpens) {
    const std::string save = SoundStore(saveDir_);
    const std::string stored = ReadBytes(save);
    // Runs without --headless, so the refusal must come before the game needs a display.
    RunResult run = RunMagbeads({"--save", save, "--screenshot", save, "--screenshot-at", "1"},
                                outDir_.string());
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_NE(run.err.find("--screenshot: " + save + " would write over the save"),
              std::string::npos)
        << run.err;
    EXPECT_TRUE(ReadBytes(save) == stored);
}

TEST_F(StoreRunTest, AnOutputThatCannotBeWrittenIsReportedAndTheExitStatusSaysSo) {
    const std::string save = SaveIn(saveDir_);
    for (const char* flag : {"--report", "--sdk-log"}) {
        // /dev/full can be opened but refuses each write with "no space left", so the error
        // appears when the output is written and not when it is opened.
        RunResult run = RunMagbeads(
            {"--headless", "--autoplay=1", "--save", save, flag, "/dev/full"}, outDir_.string());
        EXPECT_EQ(run.status, 2) << run.err;
        EXPECT_NE(
            run.err.find(std::string(flag) + ": cannot write /dev/full: No space left on device"),
            std::string::npos)
            << run.err;
    }
    EXPECT_EQ(StoreRows(save).count("CurrentLevel"), 1u)
        << "the won levels were saved all the same";
}

TEST_F(StoreRunTest, AnOutputIsWrittenWholeInPlaceOfTheOldOne) {
    const std::string save = SaveIn(saveDir_);
    const fs::path report = outDir_ / "levels.jsonl";
    // Stands for the report of an earlier run. One played level must leave one line, with nothing
    // of the old text before or after it.
    WriteBytes(report, "old\n");
    RunResult run =
        RunMagbeads({"--headless", "--autoplay=1", "--save", save, "--report", report.string()},
                    outDir_.string());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Lines(ReadBytes(report)).size(), 1u) << ReadBytes(report);
    EXPECT_EQ(ReadBytes(report).find("old"), std::string::npos);
    for (const auto& [name, bytes] : FilesIn(outDir_))
        EXPECT_EQ(name.find("levels.jsonl."), std::string::npos)
            << "a temporary was left: " << name;
}

TEST_F(StoreRunTest, ALockHeldByAnotherProgramAtStartIsWaitedForAndEveryWinIsSaved) {
    const std::string save = SoundStore(saveDir_);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(save.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    // RunGame calls this once the game is started, so the lock is held for the game's first three
    // seconds and must be waited out.
    auto letGo = [other](pid_t) {
        std::this_thread::sleep_for(std::chrono::seconds(3));
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    };
    GameRun run = RunGame(save, outDir_, {.play = {"--autoplay=2"}, .whileRunning = letGo});
    sqlite3_close(other);
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.StoreLines().size(), 1u) << run.err;
    EXPECT_NE(run.StoreLines().front().find("is locked by another program; waiting for it"),
              std::string::npos)
        << run.err;
    ASSERT_EQ(run.reports.size(), 2u);
    // The store starts at level index 1, and two wins take it to 3. A win dropped during the wait
    // would leave a smaller number.
    EXPECT_EQ(StoreRows(save).at("CurrentLevel"), "integer:3") << "both wins were saved";
}

// Another program's first start, caught half way: an empty file with its -journal, locked.
TEST_F(StoreRunTest, AFileAnotherProgramHoldsIsWaitedForAndNeverSetAside) {
    const std::string save = SaveIn(saveDir_);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(save.c_str(), &other), SQLITE_OK);
    // The table is made inside a transaction that is not committed, so its changes are not in the
    // file yet and the journal is beside it, which could be taken for damage.
    ASSERT_EQ(
        sqlite3_exec(other, "BEGIN EXCLUSIVE; CREATE TABLE scratch(x)", nullptr, nullptr, nullptr),
        SQLITE_OK);
    ASSERT_TRUE(fs::exists(save + "-journal"));
    auto letGo = [other](pid_t) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        // Rolling back leaves no scratch table, so the game goes on to build its store in the same
        // file.
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    };
    GameRun run = RunGame(save, outDir_, {.play = {"--autoplay=1"}, .whileRunning = letGo});
    sqlite3_close(other);
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.StoreLines().size(), 1u) << run.err;
    EXPECT_NE(run.StoreLines().front().find("waiting for it"), std::string::npos) << run.err;
    for (const auto& [name, bytes] : FilesIn(saveDir_))
        EXPECT_EQ(name.find(".damaged-"), std::string::npos) << name;
    EXPECT_EQ(StoreProblem(save), "");
    EXPECT_EQ(StoreRows(save).count("CurrentLevel"), 1u) << "the win was saved";
}

TEST_F(StoreRunTest, SigtermAndSigintEndAHeadlessRunCleanlyWithItsWritesCommitted) {
    for (const int signal : {SIGTERM, SIGINT}) {
        const std::string save = SaveIn(saveDir_);
        // Each signal starts without a store, so a CurrentLevel row can only come from a win in
        // this run.
        fs::remove(save);
        auto stop = [signal, &save](pid_t pid) {
            // Once a level is won and saved, somewhere in the levels after it.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
            // StoreRows gives an empty map until the store and its table exist, so the loop can
            // start polling at once. The deadline keeps a game that saves nothing from holding up
            // the test for good.
            while (StoreRows(save).count("CurrentLevel") == 0 &&
                   std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            kill(pid, signal);
        };
        GameRun run = RunGame(save, outDir_, {.play = {"--autoplay=60"}, .whileRunning = stop});
        ASSERT_EQ(run.signal, 0) << strsignal(signal);
        EXPECT_EQ(run.status, 0) << run.err;
        ASSERT_FALSE(run.reports.empty()) << "the report is put in place";
        ASSERT_LT(run.reports.size(), 60u) << "the signal came too late to test anything";
        // SQLite removes the -wal file when the last connection closes properly, so one left
        // behind would mean that the game ended without closing its store.
        EXPECT_FALSE(fs::exists(save + "-wal")) << "the store was closed as it should be";
        EXPECT_FALSE(fs::exists(save + ".lock"));
        // If the last reported level has index 4, the store must hold 5. The fallback of -9 would
        // ask for -8, so a report without the field fails.
        EXPECT_EQ(
            StoreRows(save).at("CurrentLevel"),
            "integer:" + std::to_string(run.reports.back().value("currentLevelIndex", -9) + 1))
            << "the store stands just past the last level reported won";
    }
}

TEST_F(StoreRunTest, SavePathsAreCheckedBeforeAnythingIsMade) {
    RunResult empty = RunMagbeads({"--headless", "--save", ""}, outDir_.string());
    EXPECT_EQ(empty.status, 2);
    EXPECT_NE(empty.err.find("bad value \"\" for --save"), std::string::npos) << empty.err;

    // Two folder levels are missing, and the check on the upper one below shows that not even part
    // of the path was made.
    const fs::path missing = saveDir_ / "missing" / "dir";
    RunResult explicitPath =
        RunMagbeads({"--headless", "--save", (missing / "s.db").string()}, outDir_.string());
    EXPECT_EQ(explicitPath.status, 2);
    EXPECT_NE(explicitPath.err.find("--save: the folder " + missing.string() + " does not exist"),
              std::string::npos)
        << explicitPath.err;
    EXPECT_FALSE(fs::exists(saveDir_ / "missing")) << "a --save folder is never made";

    // Without --save the game uses its default place, which XDG_DATA_HOME moves into the test's
    // folder. Here the missing folders are made, unlike those of an explicit path.
    RunResult byDefault = support::RunProgram(
        MAGBEADS_BINARY, {"--headless", "--max-sim-seconds", "1"}, outDir_.string(),
        "XDG_DATA_HOME='" + (saveDir_ / "data").string() + "'");
    EXPECT_TRUE(fs::exists(saveDir_ / "data" / "magbeads" / "save.db")) << byDefault.err;
}

TEST_F(StoreRunTest, AFolderThatCannotBeWrittenIsSaidToBeOne) {
    fs::create_directory(saveDir_ / "locked");
    fs::permissions(saveDir_ / "locked", fs::perms(0555));
    // Run as nobody when the test is root, since root could write to the folder whatever its mode.
    GameRun run = RunGame(SaveIn(saveDir_ / "locked"), outDir_, {.unprivileged = true});
    ASSERT_EQ(run.StoreLines().size(), 1u) << run.err;
    EXPECT_NE(run.StoreLines().front().find("Permission denied"), std::string::npos) << run.err;
    // The cause must be the missing permission. "No such file" would send the player looking for a
    // file when the folder is what needs changing.
    EXPECT_EQ(run.StoreLines().front().find("No such file"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace magbeads::e2e
