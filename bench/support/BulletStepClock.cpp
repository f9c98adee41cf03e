#include "BulletStepClock.h"

#include <chrono>

class btDiscreteDynamicsWorld;

namespace {

using Clock = std::chrono::steady_clock;

bool counting = false;
double seconds = 0;
long steps = 0;

}  // namespace

namespace magbeads::bench {

BulletStepClock::Span::Span() {
    counting = true;
}

BulletStepClock::Span::~Span() {
    counting = false;
}

double BulletStepClock::Seconds() {
    return seconds;
}

long BulletStepClock::Steps() {
    return steps;
}

void BulletStepClock::Reset() {
    seconds = 0;
    steps = 0;
}

}  // namespace magbeads::bench

// The linker sends every call of btDiscreteDynamicsWorld::stepSimulation made from this
// program's own code (the engine's world reaches it through its vtable) here instead
// (-Wl,--wrap); the real one is reached as __real_. The names are the member's mangled name.
extern "C" int __real__ZN23btDiscreteDynamicsWorld14stepSimulationEfif(btDiscreteDynamicsWorld*,
                                                                       float, int, float);

extern "C" int __wrap__ZN23btDiscreteDynamicsWorld14stepSimulationEfif(
    btDiscreteDynamicsWorld* world, float timeStep, int maxSubSteps, float fixedTimeStep) {
    if (!counting)
        return __real__ZN23btDiscreteDynamicsWorld14stepSimulationEfif(world, timeStep, maxSubSteps,
                                                                       fixedTimeStep);
    const auto start = Clock::now();
    const int done = __real__ZN23btDiscreteDynamicsWorld14stepSimulationEfif(
        world, timeStep, maxSubSteps, fixedTimeStep);
    seconds += std::chrono::duration<double>(Clock::now() - start).count();
    ++steps;
    return done;
}
