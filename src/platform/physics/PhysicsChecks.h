#pragma once

#include <cmath>
#include <sstream>
#include <stdexcept>
#include <string>

#include "platform/core/Math.h"
#include "platform/physics/PhysicsPose.h"

namespace engine::physics_checks {

// Contract checks for values handed to PhysicsWorld; each throws std::invalid_argument naming
// the operation and the value, before anything has changed.

[[noreturn]] inline void Refuse(const char* operation, const std::string& problem) {
    throw std::invalid_argument(std::string(operation) + ": " + problem);
}

inline bool IsFinite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

inline void CheckFinite(const char* operation, const char* what, Vec3 v) {
    if (!IsFinite(v)) {
        Refuse(operation, std::string(what) + " is not finite");
    }
}

inline void CheckAtLeastZero(const char* operation, const char* what, float value) {
    if (!(std::isfinite(value) && value >= 0)) {
        std::ostringstream out;
        out << what << " must be 0 or more, got " << value;
        Refuse(operation, out.str());
    }
}

inline void CheckPositive(const char* operation, const char* what, float value) {
    if (!(std::isfinite(value) && value > 0)) {
        std::ostringstream out;
        out << what << " must be a positive number, got " << value;
        Refuse(operation, out.str());
    }
}

/// The pose with its rotation normalised; refuses non-finite poses and zero rotations.
inline PhysicsPose CheckedPose(const char* operation, const PhysicsPose& pose) {
    const Quat& q = pose.rotation;
    const bool finiteRotation =
        std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
    if (!IsFinite(pose.position) || !finiteRotation || q.Dot(q) < 1e-12f) {
        Refuse(operation, "pose is not a finite placement");
    }
    return {pose.position, q.Normalized()};
}

}  // namespace engine::physics_checks
