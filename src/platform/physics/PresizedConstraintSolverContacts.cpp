// The contact set-up of PresizedConstraintSolver: each manifold's points become a contact row, a
// friction row and, against a collider with rolling friction, rolling rows, with warm starting,
// number for number as Bullet's convertContact makes them. Bullet's version goes through five
// calls a point, each reading the bodies again and timing itself for its profiler, with scalar
// arithmetic; here a point is one pass, with the bodies read once a manifold and the vector
// arithmetic four lanes at a time. Every product and sum is taken in Bullet's order, so each
// rounds the same.

#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "platform/physics/PresizedConstraintSolver.h"
#include "platform/physics/SolverRows.h"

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

// Bullet's vector arithmetic four lanes at a time. Each lane takes the products and sums of
// Bullet's scalar code in its order, so each rounds the same; the fourth lane is never read back.
namespace lanes {

using rows::Load;

inline void Store(btVector3& v, __m128 x) {
    _mm_storeu_ps(v.m_floats, x);
}

inline __m128 Negate(__m128 v) {
    return _mm_xor_ps(v, _mm_set1_ps(-0.0f));
}

inline __m128 Scale(__m128 v, btScalar s) {
    return _mm_mul_ps(v, _mm_set1_ps(s));
}

// a.cross(b): (a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x).
inline __m128 Cross(__m128 a, __m128 b) {
    const __m128 aYzx = _mm_shuffle_ps(a, a, _MM_SHUFFLE(3, 0, 2, 1));
    const __m128 aZxy = _mm_shuffle_ps(a, a, _MM_SHUFFLE(3, 1, 0, 2));
    const __m128 bYzx = _mm_shuffle_ps(b, b, _MM_SHUFFLE(3, 0, 2, 1));
    const __m128 bZxy = _mm_shuffle_ps(b, b, _MM_SHUFFLE(3, 1, 0, 2));
    return _mm_sub_ps(_mm_mul_ps(aYzx, bZxy), _mm_mul_ps(aZxy, bYzx));
}

// a.dot(b): (a.x * b.x + a.y * b.y) + a.z * b.z.
inline btScalar Dot(__m128 a, __m128 b) {
    const __m128 p = _mm_mul_ps(a, b);
    const __m128 xy = _mm_add_ss(p, _mm_shuffle_ps(p, p, _MM_SHUFFLE(1, 1, 1, 1)));
    return _mm_cvtss_f32(_mm_add_ss(xy, _mm_movehl_ps(p, p)));
}

// A 3 x 3 matrix by its columns, so that matrix times vector is three lanes of row dot vector.
struct Columns {
    __m128 x;
    __m128 y;
    __m128 z;
};

inline Columns ColumnsOf(const btMatrix3x3& m) {
    __m128 x = Load(m[0]);
    __m128 y = Load(m[1]);
    __m128 z = Load(m[2]);
    __m128 w = _mm_setzero_ps();
    _MM_TRANSPOSE4_PS(x, y, z, w);
    return {x, y, z};
}

// m * v: lane i is (m[i].x * v.x + m[i].y * v.y) + m[i].z * v.z.
inline __m128 Times(const Columns& m, __m128 v) {
    const __m128 vx = _mm_shuffle_ps(v, v, _MM_SHUFFLE(0, 0, 0, 0));
    const __m128 vy = _mm_shuffle_ps(v, v, _MM_SHUFFLE(1, 1, 1, 1));
    const __m128 vz = _mm_shuffle_ps(v, v, _MM_SHUFFLE(2, 2, 2, 2));
    return _mm_add_ps(_mm_add_ps(_mm_mul_ps(m.x, vx), _mm_mul_ps(m.y, vy)), _mm_mul_ps(m.z, vz));
}

}  // namespace lanes

// What the rows need of one of their bodies, read once a manifold: its solver body and, for a
// moving or kinematic body, the rigid body's mass, inertia and velocities (the fixed body has
// none).
struct RowBody {
    explicit RowBody(btSolverBody& body) : solver(body), moves(body.m_originalBody != nullptr) {
        if (!moves) {
            return;
        }
        const btRigidBody& rigid = *body.m_originalBody;
        invMass = rigid.getInvMass();
        inertia = lanes::ColumnsOf(rigid.getInvInertiaTensorWorld());
        angularFactor = lanes::Load(rigid.getAngularFactor());
        linearFactor = lanes::Load(body.m_linearFactor);
        linearInvMass = lanes::Load(body.m_invMass);
        linear = lanes::Load(body.m_linearVelocity);
        angular = lanes::Load(body.m_angularVelocity);
        pushed = _mm_add_ps(linear, lanes::Load(body.m_externalForceImpulse));
        turned = _mm_add_ps(angular, lanes::Load(body.m_externalTorqueImpulse));
    }

    // The world inverse inertia times `axis` times the angular factor.
    [[nodiscard]] __m128 AngularComponent(__m128 axis) const {
        return _mm_mul_ps(lanes::Times(inertia, axis), angularFactor);
    }

    // btSolverBody::internalApplyImpulse: the velocity deltas take ((linear * impulse) *
    // linearFactor) and (angular * (impulse * angularFactor)).
    void ApplyImpulse(__m128 linearPart, __m128 angularPart, btScalar impulse) const {
        const __m128 size = _mm_set1_ps(impulse);
        const __m128 mask = rows::XyzMask();
        const __m128 push = _mm_mul_ps(_mm_mul_ps(linearPart, size), linearFactor);
        const __m128 turn = _mm_mul_ps(angularPart, _mm_mul_ps(size, angularFactor));
        lanes::Store(solver.m_deltaLinearVelocity,
                     _mm_add_ps(lanes::Load(solver.m_deltaLinearVelocity), _mm_and_ps(push, mask)));
        lanes::Store(
            solver.m_deltaAngularVelocity,
            _mm_add_ps(lanes::Load(solver.m_deltaAngularVelocity), _mm_and_ps(turn, mask)));
    }

    btSolverBody& solver;
    bool moves;
    btScalar invMass = 0;
    lanes::Columns inertia{};
    __m128 angularFactor = _mm_setzero_ps();
    __m128 linearFactor = _mm_setzero_ps();
    __m128 linearInvMass = _mm_setzero_ps();
    __m128 linear = _mm_setzero_ps();
    __m128 angular = _mm_setzero_ps();
    // Linear velocity plus the step's external force impulse.
    __m128 pushed = _mm_setzero_ps();
    // Angular velocity plus the step's external torque impulse.
    __m128 turned = _mm_setzero_ps();
};

// A friction row along `axis` (Bullet's setupFrictionConstraint without a target velocity, slip
// or anchor).
void SetUpFrictionRow(btSolverConstraint& row, __m128 axis, const RowBody& a, const RowBody& b,
                      __m128 relA, __m128 relB, btScalar relaxation) {
    row.m_originalContactPoint = nullptr;
    row.m_appliedImpulse = 0;
    row.m_appliedPushImpulse = 0;
    const __m128 zero = _mm_setzero_ps();
    btScalar denomA = 0;
    btScalar denomB = 0;
    btScalar velocityA = 0;
    btScalar velocityB = 0;
    if (a.moves) {
        const __m128 torque = lanes::Cross(relA, axis);
        const __m128 angular = a.AngularComponent(torque);
        lanes::Store(row.m_contactNormal1, axis);
        lanes::Store(row.m_relpos1CrossNormal, torque);
        lanes::Store(row.m_angularComponentA, angular);
        denomA = a.invMass + lanes::Dot(axis, lanes::Cross(angular, relA));
        velocityA = lanes::Dot(axis, a.pushed) + lanes::Dot(torque, a.angular);
    } else {
        lanes::Store(row.m_contactNormal1, zero);
        lanes::Store(row.m_relpos1CrossNormal, zero);
        lanes::Store(row.m_angularComponentA, zero);
    }
    if (b.moves) {
        const __m128 normal = lanes::Negate(axis);
        const __m128 torque = lanes::Cross(relB, normal);
        const __m128 angular = b.AngularComponent(torque);
        lanes::Store(row.m_contactNormal2, normal);
        lanes::Store(row.m_relpos2CrossNormal, torque);
        lanes::Store(row.m_angularComponentB, angular);
        denomB = b.invMass + lanes::Dot(axis, lanes::Cross(lanes::Negate(angular), relB));
        velocityB = lanes::Dot(normal, b.pushed) + lanes::Dot(torque, b.angular);
    } else {
        lanes::Store(row.m_contactNormal2, zero);
        lanes::Store(row.m_relpos2CrossNormal, zero);
        lanes::Store(row.m_angularComponentB, zero);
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
void SetUpTorsionalRow(btSolverConstraint& row, __m128 axis, const RowBody& a, const RowBody& b) {
    const __m128 zero = _mm_setzero_ps();
    const __m128 turnAxisA = lanes::Negate(axis);
    lanes::Store(row.m_contactNormal1, zero);
    lanes::Store(row.m_contactNormal2, lanes::Negate(zero));
    row.m_originalContactPoint = nullptr;
    row.m_appliedImpulse = 0;
    row.m_appliedPushImpulse = 0;
    lanes::Store(row.m_relpos1CrossNormal, turnAxisA);
    lanes::Store(row.m_relpos2CrossNormal, axis);
    __m128 turnA = zero;
    __m128 turnB = zero;
    btScalar velocityA = 0;
    btScalar velocityB = 0;
    if (a.moves) {
        turnA = lanes::Times(a.inertia, turnAxisA);
        lanes::Store(row.m_angularComponentA, _mm_mul_ps(turnA, a.angularFactor));
        velocityA = lanes::Dot(turnAxisA, a.angular);
    } else {
        lanes::Store(row.m_angularComponentA, zero);
    }
    if (b.moves) {
        turnB = lanes::Times(b.inertia, axis);
        lanes::Store(row.m_angularComponentB, _mm_mul_ps(turnB, b.angularFactor));
        velocityB = lanes::Dot(axis, b.angular);
    } else {
        lanes::Store(row.m_angularComponentB, zero);
    }
    btScalar sum = 0;
    sum += lanes::Dot(turnA, turnAxisA);
    sum += lanes::Dot(turnB, axis);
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
                     const btManifoldPoint& point, const btContactSolverInfo& info, __m128 relA,
                     __m128 relB) {
    const btScalar invTimeStep = btScalar(1) / info.m_timeStep;
    const btScalar cfm = info.m_globalCfm * invTimeStep;
    const btScalar erp = info.m_erp2;
    const __m128 zero = _mm_setzero_ps();
    const __m128 normal = lanes::Load(point.m_normalWorldOnB);
    const __m128 normalB = lanes::Negate(normal);

    const __m128 torqueA = lanes::Cross(relA, normal);
    const __m128 torqueB = lanes::Negate(lanes::Cross(relB, normal));
    const __m128 angularA = a.moves ? a.AngularComponent(torqueA) : zero;
    const __m128 angularB = b.moves ? b.AngularComponent(torqueB) : zero;
    lanes::Store(row.m_angularComponentA, angularA);
    lanes::Store(row.m_angularComponentB, angularB);
    btScalar denomA = 0;
    btScalar denomB = 0;
    if (a.moves) {
        denomA = a.invMass + lanes::Dot(normal, lanes::Cross(angularA, relA));
    }
    if (b.moves) {
        denomB = b.invMass + lanes::Dot(normal, lanes::Cross(lanes::Negate(angularB), relB));
    }
    row.m_jacDiagABInv = info.m_sor / (denomA + denomB + cfm);

    if (a.moves) {
        row.m_contactNormal1 = point.m_normalWorldOnB;
        lanes::Store(row.m_relpos1CrossNormal, torqueA);
    } else {
        lanes::Store(row.m_contactNormal1, zero);
        lanes::Store(row.m_relpos1CrossNormal, zero);
    }
    if (b.moves) {
        lanes::Store(row.m_contactNormal2, normalB);
        lanes::Store(row.m_relpos2CrossNormal, torqueB);
    } else {
        lanes::Store(row.m_contactNormal2, zero);
        lanes::Store(row.m_relpos2CrossNormal, zero);
    }
    row.m_friction = point.m_combinedFriction;

    // With no restitution the bounce is zero whatever the closing speed, so it is not taken.
    btScalar restitution = 0;
    if (point.m_combinedRestitution != 0) {
        const __m128 velocityA =
            a.moves ? _mm_add_ps(a.linear, lanes::Cross(a.angular, relA)) : zero;
        const __m128 velocityB =
            b.moves ? _mm_add_ps(b.linear, lanes::Cross(b.angular, relB)) : zero;
        restitution = Bounce(lanes::Dot(normal, _mm_sub_ps(velocityA, velocityB)),
                             point.m_combinedRestitution, info.m_restitutionVelocityThreshold);
    }

    if ((info.m_solverMode & SOLVER_USE_WARMSTARTING) != 0) {
        row.m_appliedImpulse = point.m_appliedImpulse * info.m_warmstartingFactor;
        if (a.moves) {
            a.ApplyImpulse(_mm_mul_ps(normal, a.linearInvMass), angularA, row.m_appliedImpulse);
        }
        if (b.moves) {
            // -(-normal) is the normal again, bit for bit.
            b.ApplyImpulse(_mm_mul_ps(normal, b.linearInvMass), lanes::Negate(angularB),
                           -row.m_appliedImpulse);
        }
    } else {
        row.m_appliedImpulse = 0;
    }
    row.m_appliedPushImpulse = 0;

    // The fixed body's terms are zero vectors dotted with zero vectors: plus zero.
    btScalar velocityA = 0;
    btScalar velocityB = 0;
    if (a.moves) {
        velocityA = lanes::Dot(normal, a.pushed) + lanes::Dot(torqueA, a.turned);
    }
    if (b.moves) {
        velocityB = lanes::Dot(normalB, b.pushed) + lanes::Dot(torqueB, b.turned);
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
    // No response between two bodies that cannot move.
    if (m_tmpSolverBodyPool[idA].m_invMass.fuzzyZero() &&
        m_tmpSolverBodyPool[idB].m_invMass.fuzzyZero()) {
        return;
    }
    const RowBody a(m_tmpSolverBodyPool[idA]);
    const RowBody b(m_tmpSolverBodyPool[idB]);
    const __m128 originA = lanes::Load(objectA.getWorldTransform().getOrigin());
    const __m128 originB = lanes::Load(objectB.getWorldTransform().getOrigin());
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
        const __m128 relA = _mm_sub_ps(lanes::Load(point.getPositionWorldOnA()), originA);
        const __m128 relB = _mm_sub_ps(lanes::Load(point.getPositionWorldOnB()), originB);
        // The bodies' velocities at the point with this step's external impulses.
        const __m128 zero = _mm_setzero_ps();
        const __m128 velocityA =
            a.moves ? _mm_add_ps(a.pushed, lanes::Cross(a.turned, relA)) : zero;
        const __m128 velocityB =
            b.moves ? _mm_add_ps(b.pushed, lanes::Cross(b.turned, relB)) : zero;
        const __m128 velocity = _mm_sub_ps(velocityA, velocityB);
        const __m128 normal = lanes::Load(point.m_normalWorldOnB);
        const btScalar closing = lanes::Dot(normal, velocity);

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
                SetUpTorsionalRow(row, lanes::Load(axis), a, b);
            };
            // A spinning row with no spinning friction holds its impulse at zero: left out.
            if (point.m_combinedSpinningFriction != 0) {
                addTorsional(point.m_normalWorldOnB, point.m_combinedSpinningFriction);
            }
            btVector3 axis0(0, 0, 0);
            btVector3 axis1(0, 0, 0);
            btPlaneSpace1(point.m_normalWorldOnB, axis0, axis1);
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
        __m128 lateral = _mm_sub_ps(velocity, lanes::Scale(normal, closing));
        const btScalar sliding = lanes::Dot(lateral, lateral);
        if (sliding > SIMD_EPSILON) {
            lateral = lanes::Scale(lateral, 1.f / btSqrt(sliding));
            lanes::Store(point.m_lateralFrictionDir1, lateral);
        } else {
            btPlaneSpace1(point.m_normalWorldOnB, point.m_lateralFrictionDir1,
                          point.m_lateralFrictionDir2);
            lateral = lanes::Load(point.m_lateralFrictionDir1);
        }
        btSolverConstraint& friction =
            m_tmpSolverContactFrictionConstraintPool.expandNonInitializing();
        friction.m_frictionIndex = contactIndex;
        friction.m_solverBodyIdA = idA;
        friction.m_solverBodyIdB = idB;
        friction.m_friction = point.m_combinedFriction;
        // Bullet starts friction rows cold, warm starting or not.
        SetUpFrictionRow(friction, lateral, a, b, relA, relB, relaxation);
    }
}

}  // namespace engine
