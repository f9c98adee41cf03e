#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace magbeads {

/// What one frame in a window cost, seconds.
struct FrameSample {
    /// From the previous frame's start to this one's.
    double wall = 0;
    /// The physics steps.
    double simulation = 0;
    /// The rest of the game's frame: input, per-frame handlers, tweens, the store's commit.
    double game = 0;
    /// CPU time of the main thread building the render list and handing the frame to GL (with a
    /// software renderer, its vertex work too).
    double draw = 0;
    /// The GPU's time on a recent frame's drawing, where the driver has timer queries.
    std::optional<double> gpu;
};

/// Writes --frame-stats: one JSON line a second of play (`t`, `frames`, `fps`, `frameMs` with
/// `p50`, `p95`, `p99`, `max`; mean `simulationMs`, `gameMs`, `drawMs`, `gpuMs` (null without
/// timer queries); `quality` and `renderScale`; the first line also `firstFrameMs`, from the
/// process's start to its first frame on screen), then a last line with `"run": true` over the
/// whole run.
class FrameStats {
public:
    /// Writes to `out` (not owned).
    explicit FrameStats(std::ostream& out) : out_(out) {}

    /// Takes one frame, drawn at `quality` with the world at `renderScale` of the screen.
    void Add(const FrameSample& frame, const std::string& quality, float renderScale);
    /// Writes what is left of the last second and the line over the whole run.
    void Finish();
    /// Every line so far was written.
    [[nodiscard]] bool Ok() const;

private:
    struct Totals {
        std::vector<double> walls;
        double simulation = 0, game = 0, draw = 0, gpu = 0, seconds = 0;
        int gpuFrames = 0;
    };
    void Write(Totals& totals, bool run);
    static void Take(Totals& totals, const FrameSample& frame);

    std::ostream& out_;
    Totals second_, run_;
    double elapsed_ = 0;
    std::optional<double> firstFrameMs_;
    bool firstWritten_ = false;
    std::string quality_;
    float renderScale_ = 1;
};

/// Seconds since this process started (the kernel's start time, to its clock tick).
[[nodiscard]] double SecondsSinceProcessStart();

}  // namespace magbeads
