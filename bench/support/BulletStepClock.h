#pragma once

namespace magbeads::bench {

/// Time spent inside Bullet's own step (btDiscreteDynamicsWorld::stepSimulation), measured in
/// the benchmarks that link with BulletStepClock.cpp and wrap that function at link time
/// (see bench/CMakeLists.txt). It runs only while a Span is alive.
class BulletStepClock {
public:
    /// Counts Bullet's steps for as long as it lives.
    class Span {
    public:
        Span();
        ~Span();
        Span(const Span&) = delete;
        Span& operator=(const Span&) = delete;
    };
    /// Seconds counted so far.
    [[nodiscard]] static double Seconds();
    /// Bullet steps counted so far.
    [[nodiscard]] static long Steps();
    static void Reset();
};

}  // namespace magbeads::bench
