#pragma once

#include <string>

#include "platform/core/Math.h"

namespace engine {

/// Bullet's own stages in place of the engine's, where the engine's do that stage's work faster
/// with the same numbers: for comparing the two and for finding a fault in one.
struct BulletStages {
    /// Bullet's solver iterations over every row it set up, in place of the inlined iterations
    /// over packed bodies and the dropping of spinning rows with no spinning friction.
    bool solverIterations = false;
};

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
    /// velocity; shallower ones are corrected by velocity. Zero pushes every overlap apart: the
    /// velocity a shallow one was given, a fifth of its depth each step, stayed in the bodies, and
    /// kept the lower layers of a deep pile of small beads moving against each other.
    float splitImpulseDepth = 0;
    /// Sleep is judged by how far a body moved, not by its speed at one instant: a body falls
    /// asleep once it has stayed, for sleepTime, within the distance it would cover in
    /// sleepSteps steps at this speed (world units per second) of where that time began. At rest
    /// in a deep pile a bead still moves by about a step of gravity and back each step (0.01 to
    /// 0.02 units at the game's scale), so that its speed never stays low. Zero: never sleeps.
    float sleepLinearVelocity = 0.16f;
    /// Likewise the turn allowed over sleepTime: sleepSteps steps at this speed, in radians per
    /// second. Zero: never sleeps.
    float sleepAngularVelocity = 1.0f;
    /// Steps' worth of travel at the sleep speeds that a resting body may wander over sleepTime;
    /// 8 steps at the defaults allow 0.021 world units and 0.13 radians.
    int sleepSteps = 8;
    /// Seconds a body must stay within its bounds before it sleeps; zero: never sleeps.
    float sleepTime = 1.0f;
    /// Gives the solver only the contact point found this step between a sphere and a convex
    /// shape. Bullet's older points stay behind a rolling sphere and turn it forward, so that
    /// balls roll on at about 1 world unit per second against drag and rolling friction and a
    /// board of them never sleeps. Off by default for worlds tuned with Bullet's own contacts
    /// (see KeepFreshSphereContact); the game's PhysicsSystem turns it on.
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
    /// Which of Bullet's own stages run in place of the engine's.
    BulletStages bulletStages;
};

/// What is wrong with `settings`, or an empty string when they are usable.
[[nodiscard]] std::string SettingsProblem(const PhysicsSettings& settings);

}  // namespace engine
