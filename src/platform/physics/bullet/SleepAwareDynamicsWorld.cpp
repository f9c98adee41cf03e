#include "platform/physics/bullet/SleepAwareDynamicsWorld.h"

#include <BulletCollision/BroadphaseCollision/btCollisionAlgorithm.h>
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <BulletDynamics/ConstraintSolver/btConstraintSolver.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <algorithm>
#include <cmath>

#include "platform/core/WrittenThrough.h"
#include "platform/physics/bullet/BulletContext.h"
#include "platform/physics/bullet/SphereContacts.h"

namespace engine {

namespace {

// A body that left its window within this many steps counts as moving: it wakes the sleepers it
// reaches. A slow roll leaves a small window only every few steps.
constexpr std::uint8_t kMovingSteps = 8;

bool IsBody(const btCollisionObject& object) {
    return object.getUserIndex2() == kBodyObject && object.getUserIndex() >= 0;
}

bool IsSleepingDynamic(const btCollisionObject& object) {
    return object.getActivationState() == ISLAND_SLEEPING && !object.isStaticOrKinematicObject() &&
           IsBody(object);
}

// Calls fn(sleeper, other) for each overlapping pair of a sleeping body and an awake one that
// collides with it.
template <class Fn>
void ForEachSleeperBesideAwake(btOverlappingPairCache& pairs, Fn&& fn) {
    const int count = pairs.getNumOverlappingPairs();
    btBroadphasePair* pair = count > 0 ? pairs.getOverlappingPairArrayPtr() : nullptr;
    for (int i = 0; i < count; ++i) {
        auto* a = static_cast<btCollisionObject*>(pair[i].m_pProxy0->m_clientObject);
        auto* b = static_cast<btCollisionObject*>(pair[i].m_pProxy1->m_clientObject);
        // Alike, both sleep (or rest, as static objects do) or neither is a sleeper: most pairs
        // of a board at rest are passed over by this one test.
        if (a->getActivationState() == b->getActivationState())
            continue;
        const bool sleepingA = IsSleepingDynamic(*a);
        if (sleepingA == IsSleepingDynamic(*b))
            continue;
        const btCollisionObject& other = sleepingA ? *b : *a;
        if (other.hasContactResponse() && other.isActive())
            fn(sleepingA ? *a : *b, other);
    }
}

// Scales the impulses a manifold's points keep from the last step by `scale`, so that the
// solver, which starts each point from its warm-starting factor times them, starts from all of
// them.
void WarmStartInFull(btPersistentManifold& manifold, btScalar scale) {
    for (int p = 0; p < manifold.getNumContacts(); ++p) {
        btManifoldPoint& point = manifold.getContactPoint(p);
        point.m_appliedImpulse *= scale;
        point.m_appliedImpulseLateral1 *= scale;
        point.m_appliedImpulseLateral2 *= scale;
    }
}

// The mass whose inverse Bullet computes as exactly `inverse`, so that a body given back its mass
// moves as it did.
btScalar MassWithInverse(btScalar inverse) {
    btScalar mass = 1 / inverse;
    for (int i = 0; i < 4 && 1 / mass != inverse; ++i) {
        mass = std::nextafter(mass, 1 / mass > inverse ? HUGE_VALF : 0.0f);
    }
    return mass;
}

// Trace of a * b transposed: 1 + 2 cos of the angle between the two rotations.
btScalar TurnTrace(const btMatrix3x3& a, const btMatrix3x3& b) {
    return a[0].dot(b[0]) + a[1].dot(b[1]) + a[2].dot(b[2]);
}

}  // namespace

SleepAwareDynamicsWorld::SleepAwareDynamicsWorld(btDispatcher* dispatcher,
                                                 btBroadphaseInterface* broadphase,
                                                 btConstraintSolver* solver,
                                                 btCollisionConfiguration* configuration,
                                                 const PhysicsSettings& settings)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration),
      freshSphereContacts_(settings.freshSphereContacts),
      sleepTime_(settings.sleepTime) {
    const float steps = static_cast<float>(settings.sleepSteps);
    const float distance = settings.sleepLinearVelocity * settings.fixedStep * steps;
    const float angle =
        std::min(settings.sleepAngularVelocity * settings.fixedStep * steps, SIMD_PI);
    sleepDistance2_ = distance * distance;
    // No turn at all is allowed when the angle is zero: the trace can never exceed 3.
    sleepTurnTrace_ = angle > 0 ? 1 + 2 * std::cos(angle) : 4.0f;
    // With every overlap pushed apart rather than given velocity (splitImpulseDepth), the push
    // must also turn a body: Bullet turns it by a tenth of the push's turn, and a table on four
    // legs then stays tilted and sinks on one side. At the whole turn a standing capsule rocks
    // through the floor.
    getSolverInfo().m_splitImpulseTurnErp = 0.5f;
    // Written through now, so that a larger level later takes no fresh pages.
    ReserveWrittenThrough(windows_, static_cast<std::size_t>(settings.expectedBodies));
    ReserveWrittenThrough(solverBodies_, static_cast<std::size_t>(settings.expectedBodies));
    ReserveWrittenThrough(solverManifolds_, static_cast<std::size_t>(settings.expectedPairs));
}

void SleepAwareDynamicsWorld::addRigidBody(btRigidBody* body, int group, int mask) {
    btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
    if (!IsBody(*body)) {
        return;
    }
    const auto slot = static_cast<std::size_t>(body->getUserIndex());
    if (slot >= windows_.size()) {
        windows_.resize(slot + 1);
    }
    // A ball turning about its centre moves none of its surface: only where it is counts.
    const bool ball = body->getCollisionShape()->getShapeType() == SPHERE_SHAPE_PROXYTYPE;
    windows_[slot] = {body->getWorldTransform(), kMovingSteps, !ball};
}

SleepAwareDynamicsWorld::SleepWindow* SleepAwareDynamicsWorld::WindowOf(
    const btCollisionObject& object) {
    const auto slot = static_cast<std::size_t>(object.getUserIndex());
    return IsBody(object) && slot < windows_.size() ? &windows_[slot] : nullptr;
}

bool SleepAwareDynamicsWorld::TakeFellAsleep(int slot) {
    const auto index = static_cast<std::size_t>(slot);
    if (index >= windows_.size() || !windows_[index].fellAsleep) {
        return false;
    }
    windows_[index].fellAsleep = false;
    return true;
}

bool SleepAwareDynamicsWorld::IsMoving(const btCollisionObject& object) {
    const SleepWindow* window = WindowOf(object);
    return window == nullptr || window->stepsSinceMoved < kMovingSteps;
}

bool SleepAwareDynamicsWorld::InsideWindow(const SleepWindow& window,
                                           const btTransform& pose) const {
    return (pose.getOrigin() - window.start.getOrigin()).length2() < sleepDistance2_ &&
           (!window.turnCounts ||
            TurnTrace(pose.getBasis(), window.start.getBasis()) > sleepTurnTrace_);
}

void SleepAwareDynamicsWorld::calculateSimulationIslands() {
    // Each body sleeps by its own rule and everything awake is solved at once (SolveAwake): the
    // world has no joints, whose order is all Bullet's islands would decide.
    if (sleepers_ > 0) {
        WakeSleepers();
    }
}

void SleepAwareDynamicsWorld::WakeSleepers() {
    ForEachSleeperBesideAwake(
        *getBroadphase()->getOverlappingPairCache(),
        [this](btCollisionObject& sleeper, const btCollisionObject& other) {
            if (!other.isStaticObject() && (other.isKinematicObject() || IsMoving(other))) {
                sleeper.activate();
            }
        });
}

void SleepAwareDynamicsWorld::Hold(btCollisionObject& object) {
    // Without mass a sleeper is a fixed body to the solver; its neighbours' contacts with it are
    // solved with them.
    btRigidBody* sleeper = btRigidBody::upcast(&object);
    held_.push_back({sleeper, sleeper->getInvMass(), sleeper->getInvInertiaDiagLocal()});
    sleeper->setMassProps(0, btVector3(0, 0, 0));
}

void SleepAwareDynamicsWorld::ReleaseHeldSleepers() {
    for (const HeldSleeper& held : held_) {
        btRigidBody& body = *held.body;
        body.setMassProps(MassWithInverse(held.inverseMass), btVector3(0, 0, 0));
        body.setInvInertiaDiagLocal(held.inverseInertia);
        body.setGravity(body.getGravity());
    }
    held_.clear();
}

void SleepAwareDynamicsWorld::solveConstraints(btContactSolverInfo& info) {
    SolveAwake(info);
    ReleaseHeldSleepers();
}

void SleepAwareDynamicsWorld::SolveAwake(btContactSolverInfo& info) {
    solverBodies_.clear();
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (!body->isStaticOrKinematicObject() && body->isActive()) {
            solverBodies_.push_back(body);
        }
    }
    solverManifolds_.clear();
    btDispatcher& dispatcher = *getDispatcher();
    const bool warmStarts = (info.m_solverMode & SOLVER_USE_WARMSTARTING) != 0;
    const btScalar fullWarmStart =
        warmStarts && info.m_warmstartingFactor > 0 ? 1 / info.m_warmstartingFactor : 0;
    auto take = [&](btPersistentManifold* manifold) {
        if (manifold->getNumContacts() == 0) {
            return;
        }
        const btCollisionObject* a = manifold->getBody0();
        const btCollisionObject* b = manifold->getBody1();
        const bool awakeA = !a->isStaticOrKinematicObject() && a->isActive();
        const bool awakeB = !b->isStaticOrKinematicObject() && b->isActive();
        if ((awakeA || awakeB) && dispatcher.needsResponse(a, b)) {
            solverManifolds_.push_back(manifold);
            // A sleeper touching an awake body is held still for it; once held it is static.
            if (awakeA && IsSleepingDynamic(*b)) {
                Hold(*const_cast<btCollisionObject*>(b));
            } else if (awakeB && IsSleepingDynamic(*a)) {
                Hold(*const_cast<btCollisionObject*>(a));
            }
            if (freshSphereContacts_) {
                KeepFreshSphereContact(*manifold);
            }
            if (fullWarmStart > 0 && IsBallPair(*a, *b)) {
                WarmStartInFull(*manifold, fullWarmStart);
            }
        }
    };
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        take(dispatcher.getManifoldByIndexInternal(i));
    }
    m_constraintSolver->prepareSolve(static_cast<int>(solverBodies_.size()),
                                     static_cast<int>(solverManifolds_.size()));
    m_constraintSolver->solveGroup(
        solverBodies_.data(), static_cast<int>(solverBodies_.size()), solverManifolds_.data(),
        static_cast<int>(solverManifolds_.size()), nullptr, 0, info, m_debugDrawer, &dispatcher);
    m_constraintSolver->allSolved(info, m_debugDrawer);
}

void SleepAwareDynamicsWorld::CarryWindow(const btCollisionObject& body, const btTransform& delta) {
    if (SleepWindow* window = WindowOf(body)) {
        window->start = delta * window->start;
    }
}

void SleepAwareDynamicsWorld::updateActivationState(btScalar timeStep) {
    sleepers_ = 0;
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody& body = *m_nonStaticRigidBodies[i];
        const int state = body.getActivationState();
        if (body.isStaticOrKinematicObject() || state == DISABLE_DEACTIVATION ||
            state == DISABLE_SIMULATION) {
            continue;
        }
        if (state == ISLAND_SLEEPING) {
            ++sleepers_;
            continue;
        }
        SleepWindow* window = WindowOf(body);
        if (window == nullptr) {
            // Not one of PhysicsWorld's bodies: Bullet's own rule, per body.
            body.updateDeactivation(timeStep);
            body.setActivationState(body.wantsSleeping() ? ISLAND_SLEEPING : ACTIVE_TAG);
            continue;
        }
        const btTransform& pose = body.getWorldTransform();
        if (InsideWindow(*window, pose)) {
            body.setDeactivationTime(body.getDeactivationTime() + timeStep);
            window->stepsSinceMoved =
                std::min<std::uint8_t>(window->stepsSinceMoved + 1, kMovingSteps);
        } else {
            window->start = pose;
            window->stepsSinceMoved = 0;
            body.setDeactivationTime(0);
        }
        if (sleepTime_ > 0 && body.getDeactivationTime() >= sleepTime_) {
            window->fellAsleep = true;
            body.setActivationState(ISLAND_SLEEPING);
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
            ++sleepers_;
        } else {
            body.setActivationState(ACTIVE_TAG);
        }
    }
}

void SleepAwareDynamicsWorld::RemoveRetiredObjects(
    const std::vector<std::unique_ptr<btCollisionObject>>& objects) {
    int kept = 0;
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->getUserIndex2() != kRetiredObject) {
            m_nonStaticRigidBodies[kept++] = body;
        }
    }
    m_nonStaticRigidBodies.resize(kept);
    // What Bullet's removeRigidBody does besides the list.
    for (const std::unique_ptr<btCollisionObject>& object : objects) {
        btCollisionWorld::removeCollisionObject(object.get());
    }
}

void SleepAwareDynamicsWorld::predictUnconstraintMotion(btScalar timeStep) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (!body->isActive() || body->isStaticOrKinematicObject()) {
            continue;
        }
        if (body->getCollisionShape()->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
            // The pose serves the bounds over the step's motion, and a ball's bounds do not
            // turn: its turn (a quaternion product, two conversions) is left out.
            btTransform& pose = body->getInterpolationWorldTransform();
            pose.setOrigin(body->getWorldTransform().getOrigin() +
                           body->getLinearVelocity() * timeStep);
        } else {
            body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
        }
    }
}

void SleepAwareDynamicsWorld::createPredictiveContacts(btScalar timeStep) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        if (m_nonStaticRigidBodies[i]->getCcdSquareMotionThreshold() != 0) {
            btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
            return;
        }
    }
    releasePredictiveContacts();
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        m_nonStaticRigidBodies[i]->setHitFraction(1);
    }
}

}  // namespace engine
