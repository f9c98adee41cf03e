/*
 * Times a stretch of GPU work with a ring of timer queries and hands the results back some frames
 * later, so the CPU does not wait for them. `Begin` and `End` fill the slot at `next_`, `Collect`
 * follows behind with `oldest_`, and `Take` gives out the newest result once.
 */
#include "platform/sdl/GlGpuTimer.h"

#include <cstring>

namespace engine {

namespace {

constexpr GLenum kGpuDisjoint = 0x8FBB;  // GL_GPU_DISJOINT_EXT

bool HasExtension(const char* name) {
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        const auto* e =
            reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        if (e != nullptr && std::strcmp(e, name) == 0)
            return true;
    }
    return false;
}

}  // namespace

std::unique_ptr<GlGpuTimer> GlGpuTimer::Create() {
    bool desktop = HasExtension("GL_ARB_timer_query");
    bool es = !desktop && HasExtension("GL_EXT_disjoint_timer_query");
    if (!desktop && !es)
        return nullptr;
    std::unique_ptr<GlGpuTimer> timer(new GlGpuTimer(es));
    glGenQueries(static_cast<GLsizei>(kQueries), timer->queries_.data());
    if (es) {
        // The flag is cleared by reading it, so an event from before the first query cannot spoil
        // that query's result.
        GLint stale = 0;  // reading the flag clears what happened before
        glGetIntegerv(kGpuDisjoint, &stale);
    }
    return timer;
}

GlGpuTimer::~GlGpuTimer() {
    glDeleteQueries(static_cast<GLsizei>(kQueries), queries_.data());
}

void GlGpuTimer::Begin() {
    Collect();
    // When the slot at `next_` is still in flight the whole ring is, so this frame goes untimed
    // and the matching `End` does nothing.
    if (running_ || inFlight_[next_])
        return;
    glBeginQuery(GL_TIME_ELAPSED, queries_[next_]);
    running_ = true;
}

void GlGpuTimer::End() {
    if (!running_)
        return;
    glEndQuery(GL_TIME_ELAPSED);
    running_ = false;
    inFlight_[next_] = true;
    next_ = (next_ + 1) % kQueries;
}

void GlGpuTimer::Collect() {
    // Slots are emptied in the order they were filled, stopping at the first unfinished one.
    // Asking for `GL_QUERY_RESULT` before it is available would block.
    while (inFlight_[oldest_]) {
        GLuint available = 0;
        glGetQueryObjectuiv(queries_[oldest_], GL_QUERY_RESULT_AVAILABLE, &available);
        if (available == 0)
            return;
        GLuint nanoseconds = 0;
        glGetQueryObjectuiv(queries_[oldest_], GL_QUERY_RESULT, &nanoseconds);
        inFlight_[oldest_] = false;
        oldest_ = (oldest_ + 1) % kQueries;
        // A disjoint operation (a clock change, a power state) spoils what was in flight.
        GLint disjoint = 0;
        if (disjointMatters_)
            glGetIntegerv(kGpuDisjoint, &disjoint);
        if (disjoint == 0)
            latest_ = static_cast<double>(nanoseconds) * 1e-9;
    }
}

std::optional<double> GlGpuTimer::Take() {
    Collect();
    std::optional<double> out = latest_;
    latest_.reset();
    return out;
}

}  // namespace engine
