// The contact set-up of PresizedConstraintSolver: each manifold's points become a contact row, a
// friction row and, against a collider with rolling friction, rolling rows, with warm starting,
// number for number as Bullet's convertContact makes them. Bullet's version goes through five
// calls a point, each reading the bodies again and timing itself for its profiler; here a point
// is one pass. Every product and sum is taken in Bullet's order, so each rounds the same.

#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "platform/physics/PresizedConstraintSolver.h"

namespace engine {

namespace {

// Solver modes whose friction directions the own set-up does not make.
constexpr int kOtherFrictionModes = SOLVER_ENABLE_FRICTION_DIRECTION_CACHING |
                                    SOLVER_USE_2_FRICTION_DIRECTIONS |
                                    SOLVER_DISABLE_VELOCITY_DEPENDENT_FRICTION_DIRECTION;

// Point flags that change a contact's softness or friction, which the own set-up leaves to
// Bullet.
constexpr int kTunedPointFlags = BT_CONTACT_FLAG_HAS_CONTACT_CFM | BT_CONTACT_FLAG_HAS_CONTACT_ERP |
                                 BT_CONTACT_FLAG_CONTACT_STIFFNESS_DAMPING |
                                 BT_CONTACT_FLAG_FRICTION_ANCHOR;

constexpr int kAnisotropic =
    btCollisionObject::CF_ANISOTROPIC_FRICTION | btCollisionObject::CF_ANISOTROPIC_ROLLING_FRICTION;

bool PlainManifold(const btPersistentManifold& manifold) {
    if (manifold.getBody0()->hasAnisotropicFriction(kAnisotropic) ||
        manifold.getBody1()->hasAnisotropicFriction(kAnisotropic)) {
        return false;
    }
    for (int i = 0; i < manifold.getNumContacts(); ++i) {
        if ((manifold.getContactPoint(i).m_contactPointFlags & kTunedPointFlags) != 0) {
            return false;
        }
    }
    return true;
}

// What a row needs of one of its bodies: its solver body and, for a moving or kinematic body,
// the rigid body (null for the fixed body).
struct RowBody {
    btSolverBody& solver;
    const btRigidBody* rigid;
};

// The world inverse inertia times `axis` times the angular factor, or zero for the fixed body.
btVector3 AngularComponent(const RowBody& body, const btVector3& axis) {
    if (body.rigid == nullptr) {
        return btVector3(0, 0, 0);
    }
    return body.rigid->getInvInertiaTensorWorld() * axis * body.rigid->getAngularFactor();
}

// A friction row along `axis` (Bullet's setupFrictionConstraint without a target velocity, slip
// or anchor).
void SetUpFrictionRow(btSolverConstraint& row, const btVector3& axis, const RowBody& a,
                      const RowBody& b, const btVector3& relA, const btVector3& relB,
                      btScalar relaxation) {
    row.m_originalContactPoint = nullptr;
    row.m_appliedImpulse = 0;
    row.m_appliedPushImpulse = 0;
    if (a.rigid != nullptr) {
        row.m_contactNormal1 = axis;
        row.m_relpos1CrossNormal = relA.cross(row.m_contactNormal1);
        row.m_angularComponentA = a.rigid->getInvInertiaTensorWorld() * row.m_relpos1CrossNormal *
                                  a.rigid->getAngularFactor();
    } else {
        row.m_contactNormal1.setZero();
        row.m_relpos1CrossNormal.setZero();
        row.m_angularComponentA.setZero();
    }
    if (b.rigid != nullptr) {
        row.m_contactNormal2 = -axis;
        row.m_relpos2CrossNormal = relB.cross(row.m_contactNormal2);
        row.m_angularComponentB = b.rigid->getInvInertiaTensorWorld() * row.m_relpos2CrossNormal *
                                  b.rigid->getAngularFactor();
    } else {
        row.m_contactNormal2.setZero();
        row.m_relpos2CrossNormal.setZero();
        row.m_angularComponentB.setZero();
    }
    btScalar denomA = 0;
    btScalar denomB = 0;
    btScalar velocityA = 0;
    btScalar velocityB = 0;
    if (a.rigid != nullptr) {
        denomA = a.rigid->getInvMass() + axis.dot(row.m_angularComponentA.cross(relA));
        velocityA =
            row.m_contactNormal1.dot(a.solver.m_linearVelocity + a.solver.m_externalForceImpulse) +
            row.m_relpos1CrossNormal.dot(a.solver.m_angularVelocity);
    }
    if (b.rigid != nullptr) {
        denomB = b.rigid->getInvMass() + axis.dot((-row.m_angularComponentB).cross(relB));
        velocityB =
            row.m_contactNormal2.dot(b.solver.m_linearVelocity + b.solver.m_externalForceImpulse) +
            row.m_relpos2CrossNormal.dot(b.solver.m_angularVelocity);
    }
    row.m_jacDiagABInv = relaxation / (denomA + denomB);
    const btScalar velocityError = btScalar(0) - (velocityA + velocityB);
    row.m_rhs = btScalar(0) + velocityError * row.m_jacDiagABInv;
    row.m_rhsPenetration = 0;
    row.m_cfm = 0;
    row.m_lowerLimit = -row.m_friction;
    row.m_upperLimit = row.m_friction;
}

// A rolling or spinning row about `axis` (Bullet's setupTorsionalFrictionConstraint without a
// target velocity or slip). Its contact normals are zero, so its linear velocity terms add only
// zeros, which Bullet's sum then loses: they are left out.
void SetUpTorsionalRow(btSolverConstraint& row, const btVector3& axis, const RowBody& a,
                       const RowBody& b) {
    const btVector3 none(0, 0, 0);
    row.m_contactNormal1 = none;
    row.m_contactNormal2 = -none;
    row.m_originalContactPoint = nullptr;
    row.m_appliedImpulse = 0;
    row.m_appliedPushImpulse = 0;
    row.m_relpos1CrossNormal = -axis;
    row.m_relpos2CrossNormal = axis;
    btVector3 turnA(0, 0, 0);
    btVector3 turnB(0, 0, 0);
    btScalar velocityA = 0;
    btScalar velocityB = 0;
    if (a.rigid != nullptr) {
        turnA = a.rigid->getInvInertiaTensorWorld() * row.m_relpos1CrossNormal;
        row.m_angularComponentA = turnA * a.rigid->getAngularFactor();
        velocityA = row.m_relpos1CrossNormal.dot(a.solver.m_angularVelocity);
    } else {
        row.m_angularComponentA = none;
    }
    if (b.rigid != nullptr) {
        turnB = b.rigid->getInvInertiaTensorWorld() * row.m_relpos2CrossNormal;
        row.m_angularComponentB = turnB * b.rigid->getAngularFactor();
        velocityB = row.m_relpos2CrossNormal.dot(b.solver.m_angularVelocity);
    } else {
        row.m_angularComponentB = none;
    }
    btScalar sum = 0;
    sum += turnA.dot(row.m_relpos1CrossNormal);
    sum += turnB.dot(row.m_relpos2CrossNormal);
    row.m_jacDiagABInv = btScalar(1) / sum;
    const btScalar velocityError = btScalar(0) - (velocityA + velocityB);
    row.m_rhs = velocityError * row.m_jacDiagABInv;
    row.m_rhsPenetration = 0;
    row.m_cfm = 0;
    row.m_lowerLimit = -row.m_friction;
    row.m_upperLimit = row.m_friction;
}

// Bullet's restitution curve: no bounce below the threshold speed, and never a pull.
btScalar Bounce(btScalar closingSpeed, btScalar restitution, btScalar threshold) {
    if (btFabs(closingSpeed) < threshold) {
        return 0;
    }
    const btScalar bounce = restitution * -closingSpeed;
    return bounce <= 0 ? 0 : bounce;
}

// The contact row of a point (Bullet's setupContactConstraint with the solver's own softness),
// warm started into the bodies' velocity deltas.
void SetUpContactRow(btSolverConstraint& row, const RowBody& a, const RowBody& b,
                     const btManifoldPoint& point, const btContactSolverInfo& info,
                     const btVector3& relA, const btVector3& relB) {
    const btScalar invTimeStep = btScalar(1) / info.m_timeStep;
    const btScalar cfm = info.m_globalCfm * invTimeStep;
    const btScalar erp = info.m_erp2;
    const btVector3& normal = point.m_normalWorldOnB;

    const btVector3 torqueA = relA.cross(normal);
    row.m_angularComponentA = AngularComponent(a, torqueA);
    const btVector3 torqueB = relB.cross(normal);
    row.m_angularComponentB = AngularComponent(b, -torqueB);
    btScalar denomA = 0;
    btScalar denomB = 0;
    if (a.rigid != nullptr) {
        denomA = a.rigid->getInvMass() + normal.dot(row.m_angularComponentA.cross(relA));
    }
    if (b.rigid != nullptr) {
        denomB = b.rigid->getInvMass() + normal.dot((-row.m_angularComponentB).cross(relB));
    }
    row.m_jacDiagABInv = info.m_sor / (denomA + denomB + cfm);

    if (a.rigid != nullptr) {
        row.m_contactNormal1 = normal;
        row.m_relpos1CrossNormal = torqueA;
    } else {
        row.m_contactNormal1.setZero();
        row.m_relpos1CrossNormal.setZero();
    }
    if (b.rigid != nullptr) {
        row.m_contactNormal2 = -normal;
        row.m_relpos2CrossNormal = -torqueB;
    } else {
        row.m_contactNormal2.setZero();
        row.m_relpos2CrossNormal.setZero();
    }
    row.m_friction = point.m_combinedFriction;

    // With no restitution the bounce is zero whatever the closing speed, so it is not taken.
    btScalar restitution = 0;
    if (point.m_combinedRestitution != 0) {
        const btVector3 velocityA =
            a.rigid != nullptr ? a.rigid->getVelocityInLocalPoint(relA) : btVector3(0, 0, 0);
        const btVector3 velocityB =
            b.rigid != nullptr ? b.rigid->getVelocityInLocalPoint(relB) : btVector3(0, 0, 0);
        restitution = Bounce(normal.dot(velocityA - velocityB), point.m_combinedRestitution,
                             info.m_restitutionVelocityThreshold);
    }

    if ((info.m_solverMode & SOLVER_USE_WARMSTARTING) != 0) {
        row.m_appliedImpulse = point.m_appliedImpulse * info.m_warmstartingFactor;
        if (a.rigid != nullptr) {
            a.solver.internalApplyImpulse(row.m_contactNormal1 * a.solver.internalGetInvMass(),
                                          row.m_angularComponentA, row.m_appliedImpulse);
        }
        if (b.rigid != nullptr) {
            b.solver.internalApplyImpulse(-row.m_contactNormal2 * b.solver.internalGetInvMass(),
                                          -row.m_angularComponentB, -row.m_appliedImpulse);
        }
    } else {
        row.m_appliedImpulse = 0;
    }
    row.m_appliedPushImpulse = 0;

    // The fixed body's terms are zero vectors dotted with zero vectors: plus zero.
    btScalar velocityA = 0;
    btScalar velocityB = 0;
    if (a.rigid != nullptr) {
        velocityA =
            row.m_contactNormal1.dot(a.solver.m_linearVelocity + a.solver.m_externalForceImpulse) +
            row.m_relpos1CrossNormal.dot(a.solver.m_angularVelocity +
                                         a.solver.m_externalTorqueImpulse);
    }
    if (b.rigid != nullptr) {
        velocityB =
            row.m_contactNormal2.dot(b.solver.m_linearVelocity + b.solver.m_externalForceImpulse) +
            row.m_relpos2CrossNormal.dot(b.solver.m_angularVelocity +
                                         b.solver.m_externalTorqueImpulse);
    }
    const btScalar penetration = point.getDistance() + info.m_linearSlop;
    btScalar positionalError = 0;
    btScalar velocityError = restitution - (velocityA + velocityB);
    if (penetration > 0) {
        velocityError -= penetration * invTimeStep;
    } else {
        positionalError = -penetration * erp * invTimeStep;
    }
    const btScalar penetrationImpulse = positionalError * row.m_jacDiagABInv;
    const btScalar velocityImpulse = velocityError * row.m_jacDiagABInv;
    if (info.m_splitImpulse == 0 || penetration > info.m_splitImpulsePenetrationThreshold) {
        row.m_rhs = penetrationImpulse + velocityImpulse;
        row.m_rhsPenetration = 0;
    } else {
        row.m_rhs = velocityImpulse;
        row.m_rhsPenetration = penetrationImpulse;
    }
    row.m_cfm = cfm * row.m_jacDiagABInv;
    row.m_lowerLimit = 0;
    row.m_upperLimit = 1e10f;
}

}  // namespace

int PresizedConstraintSolver::SolverBodyId(btCollisionObject& object, btScalar timeStep) {
    const int id = object.getCompanionId();
    return id >= 0 ? id : getOrInitSolverBody(object, timeStep);
}

bool PresizedConstraintSolver::OwnContactSetUp(const btContactSolverInfo& info) {
    return (info.m_solverMode & kOtherFrictionModes) == 0;
}

void PresizedConstraintSolver::ConvertManifold(btPersistentManifold& manifold,
                                               const btContactSolverInfo& info) {
    if (!PlainManifold(manifold)) {
        const int rollingBefore = m_tmpSolverContactRollingFrictionConstraintPool.size();
        convertContact(&manifold, info);
        DropIdleSpinningRows(rollingBefore);
        return;
    }
    btCollisionObject& objectA = *const_cast<btCollisionObject*>(manifold.getBody0());
    btCollisionObject& objectB = *const_cast<btCollisionObject*>(manifold.getBody1());
    const int idA = SolverBodyId(objectA, info.m_timeStep);
    const int idB = SolverBodyId(objectB, info.m_timeStep);
    const RowBody a{m_tmpSolverBodyPool[idA], m_tmpSolverBodyPool[idA].m_originalBody};
    const RowBody b{m_tmpSolverBodyPool[idB], m_tmpSolverBodyPool[idB].m_originalBody};
    // No response between two bodies that cannot move.
    if (a.solver.m_invMass.fuzzyZero() && b.solver.m_invMass.fuzzyZero()) {
        return;
    }
    const btScalar relaxation = info.m_sor;
    for (int j = 0; j < manifold.getNumContacts(); ++j) {
        btManifoldPoint& point = manifold.getContactPoint(j);
        if (!(point.getDistance() <= manifold.getContactProcessingThreshold())) {
            continue;
        }
        const int contactIndex = m_tmpSolverContactConstraintPool.size();
        btSolverConstraint& contact = m_tmpSolverContactConstraintPool.expandNonInitializing();
        contact.m_solverBodyIdA = idA;
        contact.m_solverBodyIdB = idB;
        contact.m_originalContactPoint = &point;
        const btVector3 relA =
            point.getPositionWorldOnA() - objectA.getWorldTransform().getOrigin();
        const btVector3 relB =
            point.getPositionWorldOnB() - objectB.getWorldTransform().getOrigin();
        btVector3 velocityA;
        btVector3 velocityB;
        a.solver.getVelocityInLocalPointNoDelta(relA, velocityA);
        b.solver.getVelocityInLocalPointNoDelta(relB, velocityB);
        const btVector3 velocity = velocityA - velocityB;
        const btVector3& normal = point.m_normalWorldOnB;
        const btScalar closing = normal.dot(velocity);

        SetUpContactRow(contact, a, b, point, info, relA, relB);
        contact.m_frictionIndex = m_tmpSolverContactFrictionConstraintPool.size();

        if (point.m_combinedRollingFriction > 0) {
            auto addTorsional = [&](const btVector3& axis, btScalar friction) {
                btSolverConstraint& row =
                    m_tmpSolverContactRollingFrictionConstraintPool.expandNonInitializing();
                row.m_frictionIndex = contactIndex;
                row.m_solverBodyIdA = idA;
                row.m_solverBodyIdB = idB;
                row.m_friction = friction;
                SetUpTorsionalRow(row, axis, a, b);
            };
            // A spinning row with no spinning friction holds its impulse at zero: left out.
            if (point.m_combinedSpinningFriction != 0) {
                addTorsional(normal, point.m_combinedSpinningFriction);
            }
            btVector3 axis0(0, 0, 0);
            btVector3 axis1(0, 0, 0);
            btPlaneSpace1(normal, axis0, axis1);
            axis0.normalize();
            axis1.normalize();
            if (axis0.length() > 0.001) {
                addTorsional(axis0, point.m_combinedRollingFriction);
            }
            if (axis1.length() > 0.001) {
                addTorsional(axis1, point.m_combinedRollingFriction);
            }
        }

        // The friction direction: against the sliding velocity, or any direction along the
        // surface when there is none.
        point.m_lateralFrictionDir1 = velocity - normal * closing;
        const btScalar sliding = point.m_lateralFrictionDir1.length2();
        if (sliding > SIMD_EPSILON) {
            point.m_lateralFrictionDir1 *= 1.f / btSqrt(sliding);
        } else {
            btPlaneSpace1(normal, point.m_lateralFrictionDir1, point.m_lateralFrictionDir2);
        }
        btSolverConstraint& friction =
            m_tmpSolverContactFrictionConstraintPool.expandNonInitializing();
        friction.m_frictionIndex = contactIndex;
        friction.m_solverBodyIdA = idA;
        friction.m_solverBodyIdB = idB;
        friction.m_friction = point.m_combinedFriction;
        // Bullet starts friction rows cold, warm starting or not.
        SetUpFrictionRow(friction, point.m_lateralFrictionDir1, a, b, relA, relB, relaxation);
    }
}

}  // namespace engine
