#pragma once

#include <array>
#include <memory>
#include <optional>

#include "platform/sdl/GlApi.h"

namespace engine {

/// GPU time of a frame's drawing from timer queries, read a few frames late so that asking never
/// waits for the GPU. Only where the driver has them (GL_ARB_timer_query, core in desktop GL 3.3;
/// GL_EXT_disjoint_timer_query on GLES).
class GlGpuTimer {
public:
    /// Needs a current GL context; nullptr when the driver has no timer queries.
    static std::unique_ptr<GlGpuTimer> Create();
    ~GlGpuTimer();
    GlGpuTimer(const GlGpuTimer&) = delete;
    GlGpuTimer& operator=(const GlGpuTimer&) = delete;

    /// Starts timing this frame's drawing, unless every query is still in flight.
    void Begin();
    /// Ends what `Begin` started.
    void End();
    /// GPU seconds of the newest frame whose time has come back, if one has since the last ask.
    [[nodiscard]] std::optional<double> Take();

private:
    explicit GlGpuTimer(bool disjointMatters) : disjointMatters_(disjointMatters) {}
    void Collect();

    static constexpr std::size_t kQueries = 4;
    std::array<GLuint, kQueries> queries_{};
    std::array<bool, kQueries> inFlight_{};
    std::size_t next_ = 0;    // the query the next frame starts
    std::size_t oldest_ = 0;  // the oldest one in flight
    bool running_ = false;
    bool disjointMatters_;
    std::optional<double> latest_;
};

}  // namespace engine
