/*
 * Tests the settings one after another and reports the first that is out of range, as a message
 * that usually quotes the value. PhysicsWorld's constructor turns such a message into an exception
 * before it sizes its tables or creates Bullet's world, so the code behind it can rely on these
 * ranges.
 */
#include "platform/physics/PhysicsSettings.h"

#include <cmath>
#include <sstream>

namespace engine {

namespace {

// NaN and infinity both fail, so the range tests built on this need no finite check of their own.
bool AtLeast(float value, float low) {
    return std::isfinite(value) && value >= low;
}

}  // namespace

std::string SettingsProblem(const PhysicsSettings& s) {
    std::ostringstream out;
    if (!std::isfinite(s.gravity.x) || !std::isfinite(s.gravity.y) || !std::isfinite(s.gravity.z)) {
        out << "gravity is not finite";
    } else if (!(AtLeast(s.fixedStep, 0) && s.fixedStep > 0 && s.fixedStep <= 1)) {
        // AtLeast alone would let 0 through, and a step of no length would never advance time;
        // exactly 1 second still passes.
        out << "fixedStep must be above 0 and at most 1 second, got " << s.fixedStep;
    } else if (s.substeps < 1 || s.substeps > 64) {
        out << "substeps must be 1 to 64, got " << s.substeps;
    } else if (s.solverIterations < 1 || s.solverIterations > 1000) {
        out << "solverIterations must be 1 to 1000, got " << s.solverIterations;
    } else if (!AtLeast(s.splitImpulseDepth, 0)) {
        out << "splitImpulseDepth must be 0 or more, got " << s.splitImpulseDepth;
    } else if (!AtLeast(s.sleepLinearVelocity, 0) || !AtLeast(s.sleepAngularVelocity, 0)) {
        out << "sleeping thresholds must be 0 or more";
    } else if (s.sleepSteps < 0 || s.sleepSteps > 600) {
        out << "sleepSteps must be 0 to 600, got " << s.sleepSteps;
    } else if (!AtLeast(s.sleepTime, 0)) {
        out << "sleepTime must be 0 or more, got " << s.sleepTime;
    } else if (!AtLeast(s.margin, 0)) {
        out << "margin must be 0 or more, got " << s.margin;
    } else if (s.expectedBodies < 0) {
        out << "expectedBodies must be 0 or more, got " << s.expectedBodies;
    } else if (s.expectedPairs < 1) {
        out << "expectedPairs must be 1 or more, got " << s.expectedPairs;
    }
    return out.str();
}

}  // namespace engine
