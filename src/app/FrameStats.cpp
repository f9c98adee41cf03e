/*
 * Turns the cost of single frames into JSON lines, one for each stretch of about a second and one
 * for the run. Add puts a frame into both totals through Take, and Write prints a total and
 * empties it. The first frame only sets the start-up time, and Finish must come last to write what
 * is still held.
 */
#include "app/FrameStats.h"

#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>

namespace magbeads {

namespace {

// Takes its own copy to sort, so the caller's frame order stays. The rank rounds down: of 5
// values, 0.50 gives 2.5, so index 2, the middle one. The cap keeps q = 1 inside the vector.
double Percentile(std::vector<double> sorted, double q) {
    if (sorted.empty())
        return 0;
    std::sort(sorted.begin(), sorted.end());
    auto rank = static_cast<std::size_t>(q * static_cast<double>(sorted.size()));
    return sorted[std::min(rank, sorted.size() - 1)];
}

double Ms(double seconds) {
    return std::round(seconds * 1e5) / 100;  // to the hundredth of a millisecond
}

}  // namespace

double SecondsSinceProcessStart() {
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The command name may hold spaces: the fields counted here follow its closing bracket.
    auto close = text.rfind(')');
    if (close == std::string::npos)
        return 0;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    // The text after the bracket begins at field 3; field 22 is the start time in clock ticks
    // since boot, hence the boot clock above it.
    for (int i = 3; i <= 22 && fields >> field; ++i) {
        if (i != 22)
            continue;
        timespec now{};
        clock_gettime(CLOCK_BOOTTIME, &now);
        double started = std::stod(field) / static_cast<double>(sysconf(_SC_CLK_TCK));
        return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9 - started;
    }
    return 0;
}

void FrameStats::Take(Totals& totals, const FrameSample& frame) {
    totals.walls.push_back(frame.wall);
    totals.seconds += frame.wall;
    totals.simulation += frame.simulation;
    totals.game += frame.game;
    totals.draw += frame.draw;
    // Frames without a GPU time are left out of the count too, so they do not pull the mean
    // towards zero.
    if (frame.gpu) {
        totals.gpu += *frame.gpu;
        ++totals.gpuFrames;
    }
}

void FrameStats::Add(const FrameSample& frame, const std::string& quality, float renderScale) {
    if (!firstFrameMs_) {
        firstFrameMs_ = Ms(SecondsSinceProcessStart());
        // The first frame's wall time is the start-up itself: it is not a frame time.
        quality_ = quality;
        renderScale_ = renderScale;
        return;
    }
    Take(second_, frame);
    Take(run_, frame);
    quality_ = quality;
    renderScale_ = renderScale;
    // A line closes on the frame that reaches a second, so it can cover more: frames of 0.3 s give
    // a line of four frames and 1.2 s.
    if (second_.seconds >= 1)
        Write(second_, false);
}

void FrameStats::Write(Totals& totals, bool run) {
    auto frames = static_cast<double>(totals.walls.size());
    // Nothing to divide by or take a maximum of. This also makes a second Finish write nothing.
    if (frames == 0)
        return;
    elapsed_ += run ? 0 : totals.seconds;
    nlohmann::ordered_json line;
    if (run)
        line["run"] = true;
    line["t"] = std::round((run ? totals.seconds : elapsed_) * 1000) / 1000;
    line["frames"] = totals.walls.size();
    line["fps"] = std::round(frames / totals.seconds * 10) / 10;
    line["frameMs"] = {{"p50", Ms(Percentile(totals.walls, 0.50))},
                       {"p95", Ms(Percentile(totals.walls, 0.95))},
                       {"p99", Ms(Percentile(totals.walls, 0.99))},
                       {"max", Ms(*std::max_element(totals.walls.begin(), totals.walls.end()))}};
    line["simulationMs"] = Ms(totals.simulation / frames);
    line["gameMs"] = Ms(totals.game / frames);
    line["drawMs"] = Ms(totals.draw / frames);
    line["gpuMs"] = totals.gpuFrames > 0 ? nlohmann::ordered_json(Ms(totals.gpu / totals.gpuFrames))
                                         : nlohmann::ordered_json(nullptr);
    line["quality"] = quality_;
    line["renderScale"] = std::round(static_cast<double>(renderScale_) * 1000) / 1000;
    if (!firstWritten_ || run)
        line["firstFrameMs"] = firstFrameMs_.value_or(0);
    firstWritten_ = true;
    out_ << line.dump() << '\n';
    out_.flush();
    totals = {};
}

bool FrameStats::Ok() const {
    return static_cast<bool>(out_);
}

void FrameStats::Finish() {
    // The unfinished second goes first so that the run line ends the output.
    Write(second_, false);
    Write(run_, true);
}

}  // namespace magbeads
