/*
 * Runs Bullet's sequential impulse iterations over pools reserved up front, with loops of its own
 * for groups that hold contacts and no joints. ContactsOnly decides per call; a group it turns
 * down goes to Bullet's base methods. The main path copies body velocities into packed arrays
 * (Pack), pushes penetrating bodies apart (PushApartPacked), repeats SolvePackedIteration until
 * the change is small enough, and copies the velocities back (Unpack). If Pack refuses, Bullet's
 * loop runs and calls the two overrides here that work on Bullet's solver bodies directly. Both
 * routes share SolveRowsInOrder, so rows are taken in one order.
 */
#include "platform/physics/bullet/PresizedConstraintSolver.h"

#include <algorithm>

#include "platform/core/WrittenThrough.h"

namespace engine {

namespace {

template <class T>
T* Data(btAlignedObjectArray<T>& array) {
    // Indexing element 0 of an empty array is not allowed, so an empty pool gives null; the loops
    // using it then run zero times.
    return array.size() > 0 ? &array[0] : nullptr;
}

// A vector's x, y and z, its fourth lane zero.
lanes::Lanes Lanes(const btVector3& v) {
    return lanes::Xyz(lanes::Load(v));
}

// Whether each of x, y and z is 0 or 1.
bool NoughtOrOne(const btVector3& v) {
    return lanes::XyzNoughtOrOne(lanes::Load(v));
}

// Whether no row's friction coefficient is below zero.
bool NoneBelowZero(const btConstraintArray& rows) {
    bool none = true;
    for (int i = 0; i < rows.size(); ++i) {
        none &= !(rows[i].m_friction < 0);
    }
    return none;
}

}  // namespace

PresizedConstraintSolver::PresizedConstraintSolver(int bodies, int contacts, bool bulletIterations,
                                                   int ownIterationsFrom)
    : bulletIterations_(bulletIterations), ownIterationsFrom_(ownIterationsFrom) {
    // A solver body for each moving body and one for the fixed world; a friction constraint
    // for each contact point, and up to three rolling and spinning ones.
    m_tmpSolverBodyPool.reserve(bodies + 1);
    m_tmpSolverContactConstraintPool.reserve(contacts);
    m_tmpSolverContactFrictionConstraintPool.reserve(contacts);
    m_tmpSolverContactRollingFrictionConstraintPool.reserve(3 * contacts);
    m_orderTmpConstraintPool.reserve(contacts);
    m_orderFrictionConstraintPool.reserve(contacts);
    pushRows_.reserve(contacts);
    // Written through now, so that a larger level later takes no fresh pages.
    ReserveWrittenThrough(packedVelocities_, static_cast<std::size_t>(bodies) + 1);
    ReserveWrittenThrough(packedPushes_, static_cast<std::size_t>(bodies) + 1);
}

int PresizedConstraintSolver::ContactCapacity() const {
    // The pools grow separately, so the smallest tells how many contacts fit before one of them
    // has to allocate.
    return std::min({m_tmpSolverContactConstraintPool.capacity(),
                     m_tmpSolverContactFrictionConstraintPool.capacity(),
                     m_orderTmpConstraintPool.capacity(),
                     m_orderFrictionConstraintPool.capacity()});
}

int PresizedConstraintSolver::RollingFrictionCapacity() const {
    return m_tmpSolverContactRollingFrictionConstraintPool.capacity();
}

int PresizedConstraintSolver::BodyCapacity() const {
    return m_tmpSolverBodyPool.capacity();
}

void PresizedConstraintSolver::convertContacts(btPersistentManifold** manifolds, int manifoldCount,
                                               const btContactSolverInfo& info) {
    btSequentialImpulseConstraintSolver::convertContacts(manifolds, manifoldCount, info);
    if (!bulletIterations_) {
        DropIdleSpinningRows(0);
    }
}

void PresizedConstraintSolver::DropIdleSpinningRows(int from) {
    // Bullet adds a spinning row with every rolling one, with the pair's spinning friction as its
    // limit: at zero the row's impulse stays zero. Nothing refers to a rolling row by its index.
    btConstraintArray& rolling = m_tmpSolverContactRollingFrictionConstraintPool;
    // Kept rows slide down over dropped ones without changing their order: coefficients 0.1, 0,
    // 0.2 leave 0.1, 0.2 and kept = 2. Shrinking frees no memory, so the reserved capacity stays.
    int kept = from;
    for (int i = from; i < rolling.size(); ++i) {
        if (rolling[i].m_friction != 0) {
            if (kept != i) {
                rolling[kept] = rolling[i];
            }
            ++kept;
        }
    }
    rolling.resizeNoInitialize(kept);
}

bool PresizedConstraintSolver::ContactsOnly(int constraintCount,
                                            const btContactSolverInfo& info) const {
    // Groups with fewer solver bodies than ownIterationsFrom_ stay with Bullet. So do groups with
    // joints, since SolveRowsInOrder covers contact, friction and rolling rows and nothing else,
    // and modes that shuffle rows or interleave friction with contacts, since its order is fixed.
    return !bulletIterations_ && m_tmpSolverBodyPool.size() >= ownIterationsFrom_ &&
           constraintCount == 0 && m_tmpSolverNonContactConstraintPool.size() == 0 &&
           (info.m_solverMode &
            (SOLVER_RANDMIZE_ORDER | SOLVER_INTERLEAVE_CONTACT_AND_FRICTION_CONSTRAINTS)) == 0;
}

void PresizedConstraintSolver::solveGroupCacheFriendlySplitImpulseIterations(
    btCollisionObject** bodies, int bodyCount, btPersistentManifold** manifolds, int manifoldCount,
    btTypedConstraint** constraints, int constraintCount, const btContactSolverInfo& info,
    btIDebugDraw* debugDrawer) {
    // Bullet's base loop calls this, so it runs for groups that the packed path turned down;
    // PushApartPacked is its counterpart there.
    if (!ContactsOnly(constraintCount, info)) {
        btSequentialImpulseConstraintSolver::solveGroupCacheFriendlySplitImpulseIterations(
            bodies, bodyCount, manifolds, manifoldCount, constraints, constraintCount, info,
            debugDrawer);
        return;
    }
    if (info.m_splitImpulse == 0) {
        return;
    }
    // Only rows with a penetration to recover take part, in the same order: the others change no
    // velocity and add a zero to the residual, which starts at zero.
    pushRows_.resizeNoInitialize(0);
    for (int j = 0; j < m_tmpSolverContactConstraintPool.size(); ++j) {
        const int index = m_orderTmpConstraintPool[j];
        if (m_tmpSolverContactConstraintPool[index].m_rhsPenetration != 0) {
            pushRows_.push_back(index);
        }
    }
    if (pushRows_.size() == 0) {
        return;
    }
    btSolverBody* const solverBodies = Data(m_tmpSolverBodyPool);
    btSolverConstraint* const contacts = Data(m_tmpSolverContactConstraintPool);
    const int* const order = Data(pushRows_);
    const int count = pushRows_.size();
    for (int iteration = 0; iteration < info.m_numIterations; ++iteration) {
        btScalar residual = 0;
        for (int j = 0; j < count; ++j) {
            btSolverConstraint& row = contacts[order[j]];
            const btScalar r = SolvePushRow(solverBodies[row.m_solverBodyIdA],
                                            solverBodies[row.m_solverBodyIdB], row);
            // The largest squared change in a pass is the residual: changes of 0.1 and -0.3 give
            // 0.09. The loop stops once it is within the threshold, or after m_numIterations
            // passes.
            residual = btMax(residual, r * r);
        }
        if (residual <= info.m_leastSquaresResidualThreshold ||
            iteration >= info.m_numIterations - 1) {
            break;
        }
    }
}

// One iteration over a step's rows in Bullet's order: the contacts, then the friction and
// rolling rows of the contacts that push, each held within its contact's impulse times its
// coefficient (rolling at most its coefficient, as Bullet caps it). Returns the largest
// squared change, Bullet's residual.
template <class Contact, class Bounded, class Turn>
btScalar PresizedConstraintSolver::SolveRowsInOrder(Contact contact, Bounded bounded, Turn turn) {
    // The pools are read through plain pointers: the rows' lane stores may alias anything, so
    // through the arrays every row would load the arrays' sizes and data again.
    btSolverConstraint* const contacts = Data(m_tmpSolverContactConstraintPool);
    const int* const contactOrder = Data(m_orderTmpConstraintPool);
    const int contactCount = m_tmpSolverContactConstraintPool.size();
    btSolverConstraint* const friction = Data(m_tmpSolverContactFrictionConstraintPool);
    const int* const frictionOrder = Data(m_orderFrictionConstraintPool);
    const int frictionCount = m_tmpSolverContactFrictionConstraintPool.size();
    btSolverConstraint* const rolling = Data(m_tmpSolverContactRollingFrictionConstraintPool);
    const int rollingCount = m_tmpSolverContactRollingFrictionConstraintPool.size();
    btScalar residual = 0;
    for (int j = 0; j < contactCount; ++j) {
        // A contact is solved with the velocities that earlier rows have just changed, so the
        // order of the rows affects the result.
        const btScalar r = contact(contacts[contactOrder[j]]);
        residual = btMax(residual, r * r);
    }
    for (int j = 0; j < frictionCount; ++j) {
        btSolverConstraint& row = friction[frictionOrder[j]];
        // The contact's impulse is the one this same pass just updated, which is why contacts come
        // first. With a coefficient of 0.5 and an impulse of 4 the row may hold between -2 and 2.
        // When the contact does not push, the row is skipped and keeps the impulse it had.
        const btScalar pressure = contacts[row.m_frictionIndex].m_appliedImpulse;
        if (pressure > 0) {
            const btScalar most = row.m_friction * pressure;
            const btScalar r = bounded(row, -most, most);
            residual = btMax(residual, r * r);
        }
    }
    for (int j = 0; j < rollingCount; ++j) {
        btSolverConstraint& row = rolling[j];
        const btScalar pressure = contacts[row.m_frictionIndex].m_appliedImpulse;
        if (pressure > 0) {
            // With a coefficient of 0.1, an impulse of 0.5 gives a limit of 0.05, while an impulse
            // of 4 would give 0.4 and is capped to 0.1.
            btScalar most = row.m_friction * pressure;
            if (most > row.m_friction) {
                most = row.m_friction;
            }
            const btScalar r = turn(row, -most, most);
            residual = btMax(residual, r * r);
        }
    }
    return residual;
}

btScalar PresizedConstraintSolver::solveSingleIteration(
    int iteration, btCollisionObject** bodies, int bodyCount, btPersistentManifold** manifolds,
    int manifoldCount, btTypedConstraint** constraints, int constraintCount,
    const btContactSolverInfo& info, btIDebugDraw* debugDrawer) {
    if (!ContactsOnly(constraintCount, info)) {
        return btSequentialImpulseConstraintSolver::solveSingleIteration(
            iteration, bodies, bodyCount, manifolds, manifoldCount, constraints, constraintCount,
            info, debugDrawer);
    }
    // Bullet's loop runs for the larger of the override count and m_numIterations; contact rows
    // take part in the first m_numIterations passes, and later ones report no change.
    if (iteration >= info.m_numIterations) {
        return 0;
    }
    btSolverBody* const solverBodies = Data(m_tmpSolverBodyPool);
    return SolveRowsInOrder(
        [solverBodies](btSolverConstraint& row) {
            return SolveContactRow(solverBodies[row.m_solverBodyIdA],
                                   solverBodies[row.m_solverBodyIdB], row);
        },
        [solverBodies](btSolverConstraint& row, btScalar lower, btScalar upper) {
            return SolveBoundedRow(solverBodies[row.m_solverBodyIdA],
                                   solverBodies[row.m_solverBodyIdB], row, lower, upper);
        },
        [solverBodies](btSolverConstraint& row, btScalar lower, btScalar upper) {
            return SolveTurnRow(solverBodies[row.m_solverBodyIdA],
                                solverBodies[row.m_solverBodyIdB], row, lower, upper);
        });
}

btScalar PresizedConstraintSolver::solveGroupCacheFriendlyIterations(
    btCollisionObject** bodies, int bodyCount, btPersistentManifold** manifolds, int manifoldCount,
    btTypedConstraint** constraints, int constraintCount, const btContactSolverInfo& info,
    btIDebugDraw* debugDrawer) {
    // Pack runs after ContactsOnly has agreed, and it only reads Bullet's pools, so when it
    // refuses, Bullet's loop starts from unchanged data.
    if (!ContactsOnly(constraintCount, info) || !Pack()) {
        return btSequentialImpulseConstraintSolver::solveGroupCacheFriendlyIterations(
            bodies, bodyCount, manifolds, manifoldCount, constraints, constraintCount, info,
            debugDrawer);
    }
    // Penetration is recovered in the push velocities, apart from the real ones, so this pass adds
    // no motion to the velocities solved below.
    if (info.m_splitImpulse != 0) {
        PushApartPacked(info);
    }
    const int iterations = std::max(m_maxOverrideNumSolverIterations, info.m_numIterations);
    for (int iteration = 0; iteration < iterations; ++iteration) {
        // Passes beyond m_numIterations count as no change, as in solveSingleIteration, so a
        // threshold of zero or more ends the loop there.
        m_leastSquaresResidual = iteration < info.m_numIterations ? SolvePackedIteration() : 0;
        if (m_leastSquaresResidual <= info.m_leastSquaresResidualThreshold ||
            iteration >= iterations - 1) {
            m_analyticsData.m_numSolverCalls++;
            // The analytics are filled on the pass that ends the loop: stopping at iteration 3
            // records 4 used. A group with no bodies is given island -2.
            m_analyticsData.m_numIterationsUsed = iteration + 1;
            m_analyticsData.m_islandId = bodyCount > 0 ? bodies[0]->getCompanionId() : -2;
            m_analyticsData.m_numBodies = bodyCount;
            m_analyticsData.m_numContactManifolds = manifoldCount;
            m_analyticsData.m_remainingLeastSquaresResidual = m_leastSquaresResidual;
            break;
        }
    }
    // Bullet's finishing step reads the velocities from its own solver bodies, so they must be
    // back before returning. The impulses need no copy, as the packed passes are given Bullet's
    // own rows.
    Unpack();
    return 0;
}

bool PresizedConstraintSolver::Pack() {
    const int bodyCount = m_tmpSolverBodyPool.size();
    const btSolverBody* const bodies = Data(m_tmpSolverBodyPool);
    // The packed pools only grow; the bodies are written in place, which takes fewer steps than
    // appending them.
    if (packedVelocities_.size() < static_cast<std::size_t>(bodyCount)) {
        // Both arrays are resized together, so the test on one covers both. Entries past bodyCount
        // may be left from a larger group.
        packedVelocities_.resize(static_cast<std::size_t>(bodyCount));
        packedPushes_.resize(static_cast<std::size_t>(bodyCount));
    }
    PackedBody* const velocities = packedVelocities_.data();
    PackedBody* const pushes = packedPushes_.data();
    for (int i = 0; i < bodyCount; ++i) {
        const btSolverBody& body = bodies[i];
        // Bullet multiplies the inverse mass by the linear factor when it sets a solver body up,
        // and again when it applies an impulse. With 0 or 1 the second time changes nothing, so
        // the factors are not packed; with 0.5 it would matter, 0.25 against 0.5, so the whole
        // group goes back to Bullet. A solver body with no original body is not tested.
        if (body.m_originalBody != nullptr &&
            !(NoughtOrOne(body.m_linearFactor) && NoughtOrOne(body.m_angularFactor))) {
            return false;
        }
        // The same inverse mass goes into both arrays, so a velocity pass and a push pass can each
        // work on one array.
        const lanes::Lanes invMass = Lanes(body.m_invMass);
        velocities[i].linear = Lanes(body.m_deltaLinearVelocity);
        velocities[i].angular = Lanes(body.m_deltaAngularVelocity);
        velocities[i].invMass = invMass;
        pushes[i].linear = Lanes(body.m_pushVelocity);
        pushes[i].angular = Lanes(body.m_turnVelocity);
        pushes[i].invMass = invMass;
    }
    // A friction, rolling or spinning row is held between -most and most, most its coefficient
    // times a positive impulse (no more than the coefficient for rolling): in order unless a
    // coefficient is below zero.
    frictionInOrder_ = NoneBelowZero(m_tmpSolverContactFrictionConstraintPool) &&
                       NoneBelowZero(m_tmpSolverContactRollingFrictionConstraintPool);
    return true;
}

void PresizedConstraintSolver::PushApartPacked(const btContactSolverInfo& info) {
    // As solveGroupCacheFriendlySplitImpulseIterations: only the rows with a penetration.
    btSolverConstraint* const contacts = Data(m_tmpSolverContactConstraintPool);
    const int* const order = Data(m_orderTmpConstraintPool);
    const int contactCount = m_tmpSolverContactConstraintPool.size();
    // The list is shared with the split impulse override above and is rebuilt from empty on each
    // use; it keeps its memory.
    pushRows_.resizeNoInitialize(0);
    for (int j = 0; j < contactCount; ++j) {
        if (contacts[order[j]].m_rhsPenetration != 0) {
            pushRows_.push_back(order[j]);
        }
    }
    const int count = pushRows_.size();
    if (count == 0) {
        return;
    }
    const int* const rows = Data(pushRows_);
    PackedBody* const pushes = packedPushes_.data();
    for (int iteration = 0; iteration < info.m_numIterations; ++iteration) {
        btScalar residual = 0;
        for (int j = 0; j < count; ++j) {
            const btScalar r = SolvePackedPush(pushes, contacts[rows[j]]);
            residual = btMax(residual, r * r);
        }
        if (residual <= info.m_leastSquaresResidualThreshold ||
            iteration >= info.m_numIterations - 1) {
            break;
        }
    }
}

btScalar PresizedConstraintSolver::SolvePackedIteration() {
    // The flag Pack worked out picks the instantiation once per pass, not per row. A coefficient
    // of -0.5 under an impulse of 4 gives the limits 2 and -2, which are out of order and need the
    // false form.
    return frictionInOrder_ ? SolvePackedRows<true>() : SolvePackedRows<false>();
}

template <bool InOrder>
btScalar PresizedConstraintSolver::SolvePackedRows() {
    PackedBody* const bodies = packedVelocities_.data();
    return SolveRowsInOrder(
        [bodies](btSolverConstraint& row) { return SolvePackedContact(bodies, row); },
        [bodies](btSolverConstraint& row, btScalar lower, btScalar upper) {
            return SolvePackedBounded<InOrder>(bodies, row, lower, upper);
        },
        [bodies](btSolverConstraint& row, btScalar lower, btScalar upper) {
            return SolvePackedTurn<InOrder>(bodies, row, lower, upper);
        });
}

void PresizedConstraintSolver::Unpack() {
    btSolverBody* const bodies = Data(m_tmpSolverBodyPool);
    const PackedBody* const velocities = packedVelocities_.data();
    const PackedBody* const pushes = packedPushes_.data();
    const int bodyCount = m_tmpSolverBodyPool.size();
    for (int i = 0; i < bodyCount; ++i) {
        btSolverBody& body = bodies[i];
        // Writes x, y and z and leaves the vector's fourth lane as it was. Indices match those of
        // Pack, so the solver body pool must not change between the two.
        lanes::StoreXyz(body.m_deltaLinearVelocity, velocities[i].linear);
        lanes::StoreXyz(body.m_deltaAngularVelocity, velocities[i].angular);
        lanes::StoreXyz(body.m_pushVelocity, pushes[i].linear);
        lanes::StoreXyz(body.m_turnVelocity, pushes[i].angular);
    }
}

}  // namespace engine
