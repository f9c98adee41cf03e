// Memory of a ten-level headless run of the magbeads executable (`--headless --autoplay --report
// -`): its peak resident size, and its resident size each time a level is reported won, read
// from /proc while the run goes on. A run that keeps what it no longer needs grows from level to
// level; growth is taken from the report of level 2 to that of level 10 (the same moment of each
// level). The child plays an eleventh level so that level 10's figures are read while it still
// plays, not while it tears down after its last report. Counters in MiB (levelNMiB: when level N
// was reported; peakMiB: the high-water mark then), growth in KiB: growthKiB in all, split into
// anonGrowthKiB (the heap, stacks: what the run allocates) and fileGrowthKiB (pages of the
// program and its libraries first run at a later level). Resident sizes are counted page by page
// (smaps_rollup): the kernel keeps the status file's counts per CPU, and they can be some pages
// off, which is more than the growth looked for.
//
// BM_HeapInUse: the same ten levels played in this process, with the bytes the allocator has
// handed out and not had back (mallinfo2: heap chunks in use plus mapped ones) at each win. The
// resident size moves a page at a time and only when a page is first touched; this moves with
// every allocation, so it tells growth that a later level reuses from growth that stays.
// Counters: heapLevelNKiB, heapGrowthKiB (level 2 to level 10).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "BenchGame.h"
#include "game/GameManager.h"

extern char** environ;

namespace magbeads::bench {
namespace {

constexpr int kLevels = 10;

// A size line of /proc/PID/status ("VmRSS:", "VmHWM:"), KiB; 0 when it cannot be read.
long StatusKiB(pid_t pid, std::string_view key) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with(key))
            return std::strtol(line.c_str() + key.size(), nullptr, 10);
    }
    return 0;
}

std::string ShortRunMessage(size_t levels, int wanted, int exitStatus) {
    return "the run ended after " + std::to_string(levels) + " of " + std::to_string(wanted) +
           " levels (exit status " + std::to_string(exitStatus) + ")";
}

/// The resident size of a process and its anonymous part, KiB, counted page by page; 0 when they
/// cannot be read.
struct Resident {
    long total = 0;
    long anonymous = 0;
};

Resident ResidentKiB(pid_t pid) {
    std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
    Resident r;
    std::string line;
    while (std::getline(rollup, line)) {
        if (line.starts_with("Rss:"))
            r.total = std::strtol(line.c_str() + 4, nullptr, 10);
        else if (line.starts_with("Anonymous:"))
            r.anonymous = std::strtol(line.c_str() + 10, nullptr, 10);
    }
    return r;
}

/// The child's sizes when it reported a level, KiB.
struct LevelMemory {
    long resident = 0;
    long anonymous = 0;
    long file = 0;
    long highWater = 0;
};

struct RunMemory {
    bool ok = false;
    int exitStatus = -1;
    std::vector<LevelMemory> afterLevel;  // when level i + 1 was reported
    double wallSeconds = 0;
};

RunMemory MeasureRun() {
    RunMemory m;
    TempFile save("memory.db");
    const std::string scene = ScenePath();
    const std::string levels = "--autoplay=" + std::to_string(kLevels + 1);
    std::vector<std::string> args{
        MAGBEADS_BINARY, "--headless", levels,      "--report", "-",  "--rv",
        "none",          "--save",     save.Path(), "--scene",  scene};
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    int fds[2];
    if (pipe(fds) != 0)
        return m;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const auto start = std::chrono::steady_clock::now();
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        return m;
    }
    // Each report line is flushed as its level ends: read the child's size right then.
    FILE* out = fdopen(fds[0], "r");
    char line[4096];
    while (std::fgets(line, sizeof line, out) != nullptr) {
        const Resident r = ResidentKiB(pid);
        m.afterLevel.push_back(
            {r.total, r.anonymous, r.total - r.anonymous, StatusKiB(pid, "VmHWM:")});
    }
    std::fclose(out);
    int status = 0;
    waitpid(pid, &status, 0);
    m.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    m.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    m.ok = true;
    return m;
}

void BM_HeadlessRunMemory(benchmark::State& state) {
    RunMemory m;
    for (auto _ : state) {
        m = MeasureRun();
        state.SetIterationTime(m.wallSeconds);
    }
    if (!m.ok) {
        state.SkipWithError("could not start " MAGBEADS_BINARY);
        return;
    }
    // A run cut short measures something else than ten levels: no figures from it.
    if (m.exitStatus != 0 || m.afterLevel.size() <= static_cast<size_t>(kLevels)) {
        state.SkipWithError(
            ShortRunMessage(m.afterLevel.size(), kLevels + 1, m.exitStatus).c_str());
        return;
    }
    const auto mib = [](long kib) { return static_cast<double>(kib) / 1024.0; };
    const LevelMemory& second = m.afterLevel[1];
    const LevelMemory& last = m.afterLevel[kLevels - 1];
    state.counters["peakMiB"] = mib(last.highWater);
    for (size_t i = 0; i < static_cast<size_t>(kLevels); ++i)
        state.counters["level" + std::to_string(i + 1) + "MiB"] = mib(m.afterLevel[i].resident);
    state.counters["growthKiB"] = static_cast<double>(last.resident - second.resident);
    state.counters["anonGrowthKiB"] = static_cast<double>(last.anonymous - second.anonymous);
    state.counters["fileGrowthKiB"] = static_cast<double>(last.file - second.file);
}

long HeapInUseKiB() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long>((info.uordblks + info.hblkhd) / 1024);
}

void BM_HeapInUse(benchmark::State& state) {
    std::vector<long> atWinKiB;
    int exitStatus = -1;
    for (auto _ : state) {
        atWinKiB.clear();
        const auto start = std::chrono::steady_clock::now();
        BenchGame game(GameSetup{.levels = kLevels});
        const GameManager& gm = game.Manager();
        bool wasComplete = false;
        for (bool over = false; !over;) {
            over = game.Step();
            if (gm.levelComplete && !wasComplete)
                atWinKiB.push_back(HeapInUseKiB());
            wasComplete = gm.levelComplete;
        }
        exitStatus = game.ExitStatus();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    if (exitStatus != 0 || atWinKiB.size() < static_cast<size_t>(kLevels)) {
        state.SkipWithError(ShortRunMessage(atWinKiB.size(), kLevels, exitStatus).c_str());
        return;
    }
    for (size_t i = 0; i < atWinKiB.size(); ++i)
        state.counters["heapLevel" + std::to_string(i + 1) + "KiB"] =
            static_cast<double>(atWinKiB[i]);
    if (atWinKiB.size() >= static_cast<size_t>(kLevels))
        state.counters["heapGrowthKiB"] = static_cast<double>(atWinKiB[kLevels - 1] - atWinKiB[1]);
}

}  // namespace
}  // namespace magbeads::bench

BENCHMARK(magbeads::bench::BM_HeapInUse)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(magbeads::bench::BM_HeadlessRunMemory)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
