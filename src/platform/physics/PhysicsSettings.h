#pragma once

#include <string>

#include "platform/core/Math.h"

namespace engine {

/// How a PhysicsWorld simulates. The defaults suit bodies about 0.2 world units across.
struct PhysicsSettings {
    /// Global gravity in world units per second squared.
    Vec3 gravity{0, -9.81f, 0};
    /// Length of one `Step`, in seconds.
    float fixedStep = 1.0f / 60.0f;
    /// Bullet steps per `Step`, each fixedStep / substeps long; raise it if bodies tunnel.
    int substeps = 1;
    /// Contact solver iterations per Bullet step; cost grows with it, 4 to 8 suit 60 Hz.
    int solverIterations = 6;
    /// Starts each solve from the last step's impulses: steadier piles for free.
    bool warmStarting = true;
    /// Contacts penetrating deeper than this (world units) are pushed apart without adding
    /// velocity; shallower ones are corrected by velocity. Small bodies want it small.
    float splitImpulseDepth = 0.004f;
    /// A body slower than this (world units per second) may fall asleep.
    float sleepLinearVelocity = 0.16f;
    /// A body turning slower than this (radians per second) may fall asleep.
    float sleepAngularVelocity = 1.0f;
    /// Seconds a body must stay slow before it sleeps. Bullet keeps this process-wide, so the
    /// most recently created world sets it for all.
    float sleepTime = 1.0f;
    /// Gives the solver only the contact point found this step between a sphere and a convex
    /// shape. Bullet's older points stay behind a rolling sphere and turn it forward, so that
    /// balls roll on at about 1 world unit per second against drag and rolling friction and a
    /// board of them never sleeps. Off by default for worlds tuned with Bullet's own contacts
    /// (see KeepFreshSphereContacts); the game's PhysicsSystem turns it on.
    bool freshSphereContacts = false;
    /// Collision margin of boxes and hulls in world units (spheres and capsules have none, a
    /// cylinder takes a fifth of its smaller half size); Bullet's 0.04 is a fifth of a small bead.
    float margin = 0.004f;
    /// Sorts Bullet's overlapping pairs each step so that a run can be repeated exactly even when
    /// bodies come and go in a different order; a fresh world repeats exactly without it.
    bool deterministicPairs = false;
    /// Bodies expected at once; sizes the tables and Bullet's pools up front.
    int expectedBodies = 256;
    /// Pairs of colliders expected near each other at once; sizes Bullet's manifold and
    /// collision-algorithm pools, which it fills in full at the start (about 1 KiB a pair), and
    /// the solver's contact pools. Beyond the pools Bullet takes memory from the heap.
    int expectedPairs = 2048;
};

/// What is wrong with `settings`, or an empty string when they are usable.
[[nodiscard]] std::string SettingsProblem(const PhysicsSettings& settings);

}  // namespace engine
