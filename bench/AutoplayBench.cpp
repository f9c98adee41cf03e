// How fast the game plays without a window, and how fast it starts.
//
// BM_Autoplay: the built-in player plays the first ten levels in this process (offers declined,
// no videos); the time is the wall time of the frames from the scene's start to the tenth win.
// Counters: simSeconds (scene time), realTimes (simulated seconds per wall second), allWon,
// frames; where the wall time goes: bulletShare (Bullet's own step, timed inside the frames),
// playerShare (the built-in player's input before each frame), restShare (everything else: the
// engine's and the game's part of the frames, the reports); bulletRealTimes (simulated seconds
// per second of Bullet's step alone, the most the rest could reach); awake (mean awake bodies);
// yardstickStepsPerSimSecond (what a simulated second costs in steps of the yardstick, Yardstick.h,
// measured right after).
//
// BM_StartToFirstBeads: a new process (this program again, in a mode of its own that does what
// `magbeads --headless --autoplay` does) from its spawn until the first level's beads are on the
// board: loading, scene file, runtime, splash and start-up delays, level load.

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>

#include "BenchGame.h"
#include "BulletStepClock.h"
#include "Yardstick.h"
#include "game/GameManager.h"
#include "platform/components/PhysicsSystem.h"
#include "platform/core/Scene.h"

extern char** environ;

namespace magbeads::bench {
namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kChildFlag = "--first-beads-child";

double MonotonicSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void BM_Autoplay(benchmark::State& state) {
    const int levels = static_cast<int>(state.range(0));
    double sim = 0, wall = 0, player = 0, awake = 0;
    long frames = 0;
    int won = 0;
    BulletStepClock::Reset();
    for (auto _ : state) {
        BenchGame game(GameSetup{.levels = levels});
        const engine::PhysicsWorld& world = game.App().Runtime().Physics().World();
        BulletStepClock::Span bullet;
        double seconds = 0;
        for (bool over = false; !over;) {
            const auto start = Clock::now();
            game.BeforeFrame();
            const auto played = Clock::now();
            game.Frame();
            over = game.AfterFrame();
            const auto end = Clock::now();
            player += std::chrono::duration<double>(played - start).count();
            seconds += std::chrono::duration<double>(end - start).count();
            awake += static_cast<double>(world.AwakeBodyCount());  // outside the timed part
        }
        state.SetIterationTime(seconds);
        wall += seconds;
        sim += game.Scene().time.time;
        frames += game.Scene().time.frameCount;
        won += game.ExitStatus() == 0 ? levels : 0;
    }
    const double n = static_cast<double>(state.iterations());
    const double bullet = BulletStepClock::Seconds();
    state.counters["simSeconds"] = sim / n;
    state.counters["realTimes"] = wall > 0 ? sim / wall : 0;
    state.counters["frames"] = static_cast<double>(frames) / n;
    state.counters["allWon"] = won == levels * static_cast<int>(state.iterations()) ? 1 : 0;
    state.counters["bulletShare"] = wall > 0 ? bullet / wall : 0;
    state.counters["playerShare"] = wall > 0 ? player / wall : 0;
    state.counters["restShare"] = wall > 0 ? (wall - bullet - player) / wall : 0;
    state.counters["bulletRealTimes"] = bullet > 0 ? sim / bullet : 0;
    state.counters["awake"] = frames > 0 ? awake / static_cast<double>(frames) : 0;
    // What a simulated second costs, in steps of the yardstick measured right after.
    const double yardstick = YardstickStepSeconds();
    state.counters["yardstickUs"] = yardstick * 1e6;
    state.counters["yardstickStepsPerSimSecond"] = sim > 0 ? wall / sim / yardstick : 0;
}

// The child: start the game as the executable does and print the moment the beads are there.
int FirstBeadsChild() {
    try {
        BenchGame game(GameSetup{.levels = 1});
        GameManager& gm = game.Manager();
        if (!game.RunUntil([&] { return !gm.balls.empty(); }))
            return 1;
        std::printf("%.9f\n", MonotonicSeconds());
        std::fflush(stdout);
        _exit(0);  // the figure is taken: skip the teardown
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}

// Seconds from spawning the child to its beads, or a negative number when it failed.
double SpawnToFirstBeads(const char* self) {
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    char* argv[] = {const_cast<char*>(self), const_cast<char*>(kChildFlag), nullptr};
    pid_t pid = 0;
    const double start = MonotonicSeconds();
    const int spawned = posix_spawn(&pid, self, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        return -1;
    }
    std::string out;
    char buffer[128];
    for (ssize_t got; (got = read(fds[0], buffer, sizeof buffer)) > 0;)
        out.append(buffer, static_cast<size_t>(got));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || out.empty())
        return -1;
    return std::strtod(out.c_str(), nullptr) - start;
}

const char* gSelf = nullptr;

void BM_StartToFirstBeads(benchmark::State& state) {
    for (auto _ : state) {
        const double seconds = SpawnToFirstBeads(gSelf);
        if (seconds < 0) {
            state.SkipWithError("the child did not reach the first level");
            return;
        }
        state.SetIterationTime(seconds);
    }
}

}  // namespace
}  // namespace magbeads::bench

BENCHMARK(magbeads::bench::BM_Autoplay)
    ->Arg(10)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(magbeads::bench::BM_StartToFirstBeads)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], magbeads::bench::kChildFlag) == 0)
        return magbeads::bench::FirstBeadsChild();
    magbeads::bench::gSelf = "/proc/self/exe";
    static std::string self;
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n > 0) {
        self.assign(path, static_cast<size_t>(n));
        magbeads::bench::gSelf = self.c_str();
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
