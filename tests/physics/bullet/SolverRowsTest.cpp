/*
 * Gives identical inputs to the engine's constraint rows and to Bullet's, then compares the
 * results byte for byte. The first test fills bodies and constraints with random numbers, copies
 * them, runs one row function on each copy and compares the returned residuals and the complete
 * structs. The second does the same for the limit function alone, against a plain branching
 * reference, with chosen edge cases before random ones. The seeds are fixed, so a failing row
 * number can be reproduced.
 */
#include "platform/physics/bullet/SolverRows.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

#include <gtest/gtest.h>

namespace engine {
namespace {

// Bullet's own scalar rows, the reference the SSE rows must match number for number.
struct BulletRows : btSequentialImpulseConstraintSolver {
    btSingleConstraintRowSolver Bounded() { return getScalarConstraintRowSolverGeneric(); }
    btSingleConstraintRowSolver Contact() { return getScalarConstraintRowSolverLowerLimit(); }
    // This function has no public getter, only a protected member of the solver, hence the
    // inheritance.
    btSingleConstraintRowSolver Push() const { return m_resolveSplitPenetrationImpulse; }
};

// All values come from one generator, so adding, removing or reordering a draw changes every input
// after it.
class Filler {
public:
    explicit Filler(unsigned seed) : random_(seed) {}

    btScalar Value() { return std::uniform_real_distribution<btScalar>(-2, 2)(random_); }
    // The fourth lane holds something the rows must leave alone.
    btVector3 Vector() {
        btVector3 v(Value(), Value(), Value());
        // A row that lets this lane into a sum turns its result into NaN, which then differs from
        // Bullet's.
        v.m_floats[3] = std::numeric_limits<btScalar>::quiet_NaN();
        return v;
    }
    void Fill(btSolverBody& body, btRigidBody* original) {
        // Cleared first because the test compares the whole struct, including the fields that are
        // not set below.
        std::memset(static_cast<void*>(&body), 0, sizeof body);
        for (btVector3* v :
             {&body.m_deltaLinearVelocity, &body.m_deltaAngularVelocity, &body.m_angularFactor,
              &body.m_linearFactor, &body.m_invMass, &body.m_pushVelocity, &body.m_turnVelocity}) {
            *v = Vector();
        }
        // A null pointer marks the fixed world; Bullet's rows skip the impulse for such a body.
        body.m_originalBody = original;
    }
    void Fill(btSolverConstraint& c, bool penetrating) {
        std::memset(static_cast<void*>(&c), 0, sizeof c);
        for (btVector3* v : {&c.m_relpos1CrossNormal, &c.m_contactNormal1, &c.m_relpos2CrossNormal,
                             &c.m_contactNormal2, &c.m_angularComponentA, &c.m_angularComponentB}) {
            *v = Vector();
        }
        c.m_appliedImpulse = Value();
        c.m_appliedPushImpulse = Value();
        // Kept at 0.1 or more, so the inverse is positive as in a real row.
        c.m_jacDiagABInv = std::abs(Value()) + 0.1f;
        c.m_rhs = Value();
        c.m_cfm = Value() * 0.1f;
        // Bullet's push row returns early on zero, so both that path and the full one are needed.
        c.m_rhsPenetration = penetrating ? Value() : 0;
        // Narrow limits around the applied impulse, so that every case is met: below, inside
        // and above.
        c.m_lowerLimit = c.m_appliedImpulse + Value() * 0.5f;
        // Never below the lower limit. With an applied impulse of 1 and draws of 0.4 and -0.6 the
        // limits are 1.2 and 1.5, so the impulse starts out below its range.
        c.m_upperLimit = c.m_lowerLimit + std::abs(Value()) * 0.5f;
    }

private:
    std::mt19937 random_;
};

// Stricter than ==, which takes 0 and -0 for equal, and unlike == it accepts two NaNs with the
// same bits.
bool SameBytes(const void* a, const void* b, std::size_t size) {
    return std::memcmp(a, b, size) == 0;
}

using Row = btScalar (*)(btSolverBody&, btSolverBody&, btSolverConstraint&);

struct RowCase {
    const char* name;
    Row ours;
    // Fetches Bullet's function from a solver object instead of naming it, since the solver hands
    // these functions out.
    btSingleConstraintRowSolver (*bullet)(BulletRows&);
    // A rolling or spinning row: no linear part.
    bool turning = false;
};

TEST(SolverRowsTest, EveryRowGivesBulletsOwnNumbersToTheBit) {
    BulletRows bullet;
    btSphereShape shape(1);
    btRigidBody original(1, nullptr, &shape);
    const RowCase cases[] = {
        {"bounded", SolveBoundedRow, [](BulletRows& b) { return b.Bounded(); }},
        {"contact", SolveContactRow, [](BulletRows& b) { return b.Contact(); }},
        {"push", SolvePushRow, [](BulletRows& b) { return b.Push(); }},
        {"turning",
         [](btSolverBody& a, btSolverBody& b, btSolverConstraint& c) {
             // This row takes its limits as arguments. Passing the constraint's own makes it
             // comparable with Bullet's bounded row.
             return SolveTurnRow(a, b, c, c.m_lowerLimit, c.m_upperLimit);
         },
         [](BulletRows& b) { return b.Bounded(); }, true},
    };
    for (const RowCase& row : cases) {
        // Reseeded for each kind of row, so all kinds meet the same 2000 inputs.
        Filler filler(7);
        for (int i = 0; i < 2000; ++i) {
            SCOPED_TRACE(testing::Message() << row.name << " row " << i);
            // Either body may be the fixed world, which takes no impulse.
            btSolverBody a[2];
            // Element 0 goes through our row, element 1 through Bullet's.
            btSolverBody b[2];
            btSolverConstraint c[2];
            // The first body is fixed at i = 3, 10, 17 and so on, the second at 1, 6, 11. At i =
            // 31 both are.
            filler.Fill(a[0], i % 7 == 3 ? nullptr : &original);
            filler.Fill(b[0], i % 5 == 1 ? nullptr : &original);
            filler.Fill(c[0], i % 4 != 0);
            if (row.turning) {
                c[0].m_contactNormal1 = btVector3(0, 0, 0);
                // The minus yields negative zeros, so the signs of zeros are tested too. This has
                // to come before the copies are made.
                c[0].m_contactNormal2 = -btVector3(0, 0, 0);
            }
            a[1] = a[0];
            b[1] = b[0];
            c[1] = c[0];
            const btScalar ourResidual = row.ours(a[0], b[0], c[0]);
            const btScalar bulletResidual = row.bullet(bullet)(a[1], b[1], c[1]);
            EXPECT_TRUE(SameBytes(&ourResidual, &bulletResidual, sizeof ourResidual))
                << ourResidual << " against " << bulletResidual;
            // Comparing complete structs also catches a write to a field that Bullet's row leaves
            // alone.
            EXPECT_TRUE(SameBytes(&a[0], &a[1], sizeof a[0]));
            EXPECT_TRUE(SameBytes(&b[0], &b[1], sizeof b[0]));
            EXPECT_TRUE(SameBytes(&c[0], &c[1], sizeof c[0]));
            // Checked after all four comparisons, so the first bad row is reported in full and the
            // later ones stay quiet.
            if (HasFailure()) {
                return;
            }
        }
    }
}

// Bullet's limit taken as its own code takes it: the reference for both limit functions.
btScalar BulletLimit(btScalar& applied, btScalar delta, btScalar lower, btScalar upper) {
    // Both comparisons are strict, so a sum exactly on a limit is kept as it is, and so is one
    // tested against NaN limits, where each comparison is false.
    const btScalar sum = applied + delta;
    if (sum < lower) {
        delta = lower - applied;
        applied = lower;
    } else if (sum > upper) {
        // The change is cut to what still fits, before applied is overwritten: 0.5 + 1 with an
        // upper limit of 1 returns 0.5 and stores 1.
        delta = upper - applied;
        applied = upper;
    } else {
        applied = sum;
    }
    return delta;
}

TEST(SolverRowsTest, LimitsInOrderHoldAnImpulseAsBulletDoesToTheBit) {
    constexpr btScalar kNan = std::numeric_limits<btScalar>::quiet_NaN();
    constexpr btScalar kInf = std::numeric_limits<btScalar>::infinity();
    // applied, delta, lower, upper: below, inside, above, on a limit, zeros of both signs, a
    // zero-wide range, limits that are not numbers and infinite changes.
    const btScalar cases[][4] = {
        {0.5f, -1.0f, 0, 1},         {0.5f, 0.25f, 0, 1},         {0.5f, 1.0f, 0, 1},
        {0.5f, 0.5f, 0, 1},          {0.5f, -0.5f, 0, 1},         {-0.0f, 0.0f, -0.0f, 0.0f},
        {0.0f, -0.0f, -0.0f, 0.0f},  {-0.0f, -0.0f, -0.0f, 0.0f}, {0.2f, 0.1f, -0.0f, 0.0f},
        {-0.2f, -0.1f, -0.0f, 0.0f}, {0.1f, 0.2f, -kNan, kNan},   {0.1f, kInf, -1, 1},
        {0.1f, -kInf, -1, 1},        {0.3f, 0.1f, -kInf, kInf},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c[0] << " + " << c[1] << " in " << c[2] << ", " << c[3]);
        btScalar ours = c[0];
        btScalar bullets = c[0];
        // Updates the impulse in place and returns the change really made, so both must match. For
        // 0.1 plus infinity within -1 to 1 they are 1 and 0.9.
        const btScalar ourDelta = rows::LimitInOrder(ours, c[1], c[2], c[3]);
        const btScalar bulletDelta = BulletLimit(bullets, c[1], c[2], c[3]);
        EXPECT_TRUE(SameBytes(&ours, &bullets, sizeof ours)) << ours << " against " << bullets;
        EXPECT_TRUE(SameBytes(&ourDelta, &bulletDelta, sizeof ourDelta))
            << ourDelta << " against " << bulletDelta;
    }
    std::mt19937 random(11);
    std::uniform_real_distribution<btScalar> value(-2, 2);
    for (int i = 0; i < 5000; ++i) {
        // Limits symmetric about zero, as friction has them. The starting impulse is drawn
        // separately and may already lie outside.
        const btScalar most = std::abs(value(random));
        btScalar ours = value(random);
        btScalar bullets = ours;
        const btScalar delta = value(random);
        const btScalar ourDelta = rows::LimitInOrder(ours, delta, -most, most);
        const btScalar bulletDelta = BulletLimit(bullets, delta, -most, most);
        ASSERT_TRUE(SameBytes(&ours, &bullets, sizeof ours) &&
                    SameBytes(&ourDelta, &bulletDelta, sizeof ourDelta))
            << "case " << i;
    }
}

}  // namespace
}  // namespace engine
