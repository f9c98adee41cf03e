/*
 * Compares, bit for bit, the rows that PresizedConstraintSolver sets up for contacts with those of
 * Bullet's sequential impulse solver. A seeded ContactScene makes the bodies and two equal sets of
 * manifolds. ExpectSameSetUp runs the set-up of each solver over the same bodies and its own set
 * of manifolds, then compares the rows, the solver bodies' velocity deltas and the friction
 * directions written back to the points. The bodies' companion ids must be reset between the two
 * set-ups, since both solvers keep their numbering there.
 */
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/physics/PresizedConstraintSolver.h"

namespace engine {
namespace {

// A solver that only sets a step up, so that its rows can be read before any iteration.
template <class Solver>
struct SetUpOnly : Solver {
    // Passes its arguments on to the solver, so one wrapper serves Bullet's solver, which gets
    // none, and ours, which gets its two capacities.
    template <class... Args>
    explicit SetUpOnly(Args... args) : Solver(args...) {}

    void SetUp(std::vector<btCollisionObject*>& bodies,
               std::vector<btPersistentManifold*>& manifolds, const btContactSolverInfo& info) {
        // `this->` is required because the base class depends on the template parameter. The null
        // pointer and zero after the manifolds mean no joints, and the last null means no debug
        // drawer, so all rows come from contacts.
        this->solveGroupCacheFriendlySetup(bodies.data(), static_cast<int>(bodies.size()),
                                           manifolds.data(), static_cast<int>(manifolds.size()),
                                           nullptr, 0, info, nullptr);
    }
    // These accessors expose the solver's protected pools. The rows are still there after SetUp
    // because the finishing stage, which empties the pools, is not run.
    const btAlignedObjectArray<btSolverBody>& Bodies() const { return this->m_tmpSolverBodyPool; }
    const btConstraintArray& Contacts() const { return this->m_tmpSolverContactConstraintPool; }
    const btConstraintArray& Friction() const {
        return this->m_tmpSolverContactFrictionConstraintPool;
    }
    const btConstraintArray& Rolling() const {
        return this->m_tmpSolverContactRollingFrictionConstraintPool;
    }
};

// What AddBody should make: a box or a sphere, and how it moves. The motion decides the mass, the
// collision flags, whether it gets velocities and whether it joins the island.
struct Kind {
    bool box = false;
    enum { kDynamic, kKinematic, kStatic } motion = kDynamic;
};

// The wall, the paddle and the roller all have zero mass; the last two are kinematic and may still
// carry a velocity, which the wall does not.
constexpr Kind kSphere{false, Kind::kDynamic};
constexpr Kind kCube{true, Kind::kDynamic};
constexpr Kind kWall{true, Kind::kStatic};
constexpr Kind kPaddle{true, Kind::kKinematic};
constexpr Kind kRoller{false, Kind::kKinematic};

// Bodies of varied shape, mass, pose, velocity, load and freedom, and manifolds between them with
// points of varied depth, normal, friction, bounce and warm-start impulses: each manifold
// twice, once for each solver, as the set-up writes the friction directions into the points.
class ContactScene {
public:
    // The seed fixes the whole scene, as every value is drawn from this one generator in call
    // order. One more draw anywhere changes everything drawn after it.
    explicit ContactScene(unsigned seed) : random_(seed) {}

    btScalar Value(btScalar low, btScalar high) {
        return std::uniform_real_distribution<btScalar>(low, high)(random_);
    }
    bool Chance(double p) { return std::bernoulli_distribution(p)(random_); }
    btVector3 Vector(btScalar size) {
        btVector3 v(Value(-size, size), Value(-size, size), Value(-size, size));
        // The fourth lane holds something the set-up must not take for a number.
        v.m_floats[3] = std::numeric_limits<btScalar>::quiet_NaN();
        return v;
    }
    btVector3 Direction() {
        btVector3 v = Vector(1);
        // Draws again when the vector is shorter than 0.1, so that normalising does not divide by
        // a length near zero.
        while (v.length2() < 0.01f) {
            v = Vector(1);
        }
        v.normalize();
        return v;
    }

    // Makes a body with a random pose and, by its kind, random mass, velocity, load and freedom.
    // The reference stays good while more bodies are added, because the list holds pointers and
    // not the bodies. With `moving` false the velocities stay zero, but a dynamic body may still
    // draw a force.
    btRigidBody& AddBody(Kind kind, bool moving = true) {
        btCollisionShape& shape = kind.box ? static_cast<btCollisionShape&>(box_)
                                           : static_cast<btCollisionShape&>(sphere_);
        // Zero mass gives zero inverse mass, so a solver cannot move the body; static and
        // kinematic bodies are alike in this.
        const btScalar mass = kind.motion == Kind::kDynamic ? Value(0.5f, 3) : 0;
        btVector3 inertia(0, 0, 0);
        if (mass > 0) {
            shape.calculateLocalInertia(mass, inertia);
        }
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &shape, inertia);
        btQuaternion turn(Direction(), Value(0, 6.28f));
        info.m_startWorldTransform = btTransform(turn, Vector(3));
        bodies_.push_back(std::make_unique<btRigidBody>(info));
        btRigidBody& body = *bodies_.back();
        if (kind.motion == Kind::kKinematic) {
            // Added to the flags already there, as Bullet has marked the zero-mass body static
            // when it was constructed.
            body.setCollisionFlags(body.getCollisionFlags() |
                                   btCollisionObject::CF_KINEMATIC_OBJECT);
        }
        if (kind.motion != Kind::kStatic && moving) {
            body.setLinearVelocity(Vector(4));
            body.setAngularVelocity(Vector(6));
        }
        if (kind.motion == Kind::kDynamic) {
            // Half the dynamic bodies carry a load, which the set-up turns into a velocity change
            // over the step. It is applied before the factors below, while they are still one, so
            // a body that then has its y axis locked can still hold a force along y.
            if (Chance(0.5)) {
                body.applyCentralForce(Vector(20));
                body.applyTorque(Vector(5));
            }
            if (Chance(0.2)) {
                // One dynamic body in five cannot move along y or turn about x, and turns about z
                // at half effect, so the rows must handle a different factor on each axis.
                body.setLinearFactor(btVector3(1, 0, 1));
                body.setAngularFactor(btVector3(0, 1, 0.5f));
            }
            // Only dynamic bodies are handed over as the island; static and kinematic partners
            // reach the set-up through the manifolds alone.
            island_.push_back(&body);
        }
        return body;
    }

    // A manifold of one to four points between `a` and `b`, some beyond the processing distance.
    void AddManifold(btRigidBody& a, btRigidBody& b, bool slidingFree = false,
                     bool upright = false) {
        // The last argument is the processing distance, 0.02. Depths below are drawn from -0.05 to
        // 0.03, so a point at 0.025 is one that the set-up must pass over.
        auto manifold = std::make_unique<btPersistentManifold>(&a, &b, 0, 0.04f, 0.02f);
        const int points = 1 + static_cast<int>(random_() % 4);
        // The upright normal has a z of about 0.97. Bullet's btPlaneSpace1, which picks tangents
        // where there is no sliding, takes another branch once z passes about 0.707, and this
        // makes sure that branch is reached.
        const btVector3 normal = upright ? btVector3(0.1f, 0.2f, 0.97f).normalized() : Direction();
        for (int i = 0; i < points; ++i) {
            btManifoldPoint point(Vector(1), Vector(1), normal, Value(-0.05f, 0.03f));
            point.m_positionWorldOnB = b.getWorldTransform().getOrigin() + Vector(0.6f);
            point.m_positionWorldOnA = point.m_positionWorldOnB + normal * -point.m_distance1;
            point.m_normalWorldOnB = normal;
            // Set here for both kinds of normal, since the upright one does not come from Vector.
            point.m_normalWorldOnB.m_floats[3] = std::numeric_limits<btScalar>::quiet_NaN();
            point.m_combinedFriction = Value(0, 1);
            point.m_combinedRestitution = Chance(0.3) ? Value(0, 0.9f) : 0;
            // Half the points have rolling friction and about a quarter have spinning friction as
            // well. A point with the first but not the second yields the zero-friction spinning
            // row that ExpectSameSetUp filters out of Bullet's list.
            if (Chance(0.5)) {
                point.m_combinedRollingFriction = Value(0, 0.05f);
                point.m_combinedSpinningFriction = Chance(0.5) ? Value(0, 0.05f) : 0;
            }
            // Impulses left over from an earlier step, for the warm start. The normal one is not
            // negative, as a contact only pushes, while the sideways one may have either sign.
            if (Chance(0.7)) {
                point.m_appliedImpulse = Value(0, 2);
                point.m_appliedImpulseLateral1 = Value(-1, 1);
            }
            // Random, but equal in both copies of the manifold, so a point that only one of the
            // set-ups writes to shows up in the last loop of ExpectSameSetUp.
            point.m_lateralFrictionDir1 = Vector(1);
            point.m_lateralFrictionDir2 = Vector(1);
            // The manifold stores its own copy of the point, so later changes have to go through
            // getContactPoint, as in SoftenLastManifold.
            manifold->addManifoldPoint(point);
        }
        if (slidingFree) {
            // Both bodies still: no sliding velocity, so the friction direction is any along
            // the surface.
            for (btRigidBody* body : {&a, &b}) {
                // The forces go as well, because the set-up adds their effect over the step to the
                // velocity it takes the sliding direction from. This acts on the bodies
                // themselves, so it also affects manifolds added earlier for either of them.
                body->setLinearVelocity(btVector3(0, 0, 0));
                body->setAngularVelocity(btVector3(0, 0, 0));
                body->clearForces();
            }
        }
        // Copied once all points are in. The copy refers to the same two bodies and sits at the
        // same position in its list, which PointIndex and the final comparison rely on.
        auto copy = std::make_unique<btPersistentManifold>(*manifold);
        manifolds_.push_back(std::move(manifold));
        copies_.push_back(std::move(copy));
    }

    // The last manifold's first point gets its own softness, which only Bullet's set-up makes.
    void SoftenLastManifold() {
        // Changes both lists alike, so that the two solvers still get equal input. At least one
        // manifold must have been added.
        for (auto* list : {&manifolds_, &copies_}) {
            btManifoldPoint& point = list->back()->getContactPoint(0);
            // Without these flags Bullet would use the global values and ignore the two set below.
            point.m_contactPointFlags |=
                BT_CONTACT_FLAG_HAS_CONTACT_CFM | BT_CONTACT_FLAG_HAS_CONTACT_ERP;
            point.m_contactCFM = 0.01f;
            point.m_contactERP = 0.4f;
        }
    }

    std::vector<btCollisionObject*>& Island() { return island_; }
    // Plain pointers for the solver interface; the scene keeps ownership and must outlive them.
    // The copies go to our solver and the others to Bullet's.
    std::vector<btPersistentManifold*> Manifolds(bool copies) const {
        std::vector<btPersistentManifold*> list;
        for (const auto& m : copies ? copies_ : manifolds_) {
            list.push_back(m.get());
        }
        return list;
    }
    // A solver leaves its solver-body numbers in the bodies until its step finishes.
    void ForgetSolverBodies() {
        // An id of -1 means that no solver body has been assigned. Were the old id kept, the
        // second solver would take it as an index into its own pool. All bodies are reset, not
        // only those in the island.
        for (auto& body : bodies_) {
            body->setCompanionId(-1);
        }
    }
    // Turns a point's address into a number that means the same in both lists: point 3 of manifold
    // 2 is 11, as a manifold holds at most four points. The result is -1 for an address found in
    // no manifold of the list.
    int PointIndex(const void* point, bool copies) const {
        const auto& list = copies ? copies_ : manifolds_;
        for (std::size_t m = 0; m < list.size(); ++m) {
            for (int i = 0; i < list[m]->getNumContacts(); ++i) {
                if (&list[m]->getContactPoint(i) == point) {
                    return static_cast<int>(m) * 4 + i;
                }
            }
        }
        return -1;
    }

private:
    std::mt19937 random_;
    btSphereShape sphere_{0.3f};
    btBoxShape box_{{0.2f, 0.4f, 0.3f}};
    // Members are destroyed in reverse order, so the manifolds go before the bodies they point to,
    // and the bodies before the two shapes they all share.
    std::vector<std::unique_ptr<btRigidBody>> bodies_;
    std::vector<btCollisionObject*> island_;
    std::vector<std::unique_ptr<btPersistentManifold>> manifolds_;
    std::vector<std::unique_ptr<btPersistentManifold>> copies_;
};

// Unlike ==, this tells 0 from -0 and accepts two NaNs with the same bits.
bool SameBits(btScalar a, btScalar b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The x, y and z lanes; Bullet leaves the fourth lane of some rows' vectors unset.
bool SameBits(const btVector3& a, const btVector3& b) {
    return std::memcmp(a.m_floats, b.m_floats, 3 * sizeof(btScalar)) == 0;
}

std::string Describe(const btVector3& v) {
    return std::to_string(v.x()) + " " + std::to_string(v.y()) + " " + std::to_string(v.z());
}

// Every field a set-up writes and the iterations read, bit for bit.
void ExpectSameRow(const btSolverConstraint& bullet, const btSolverConstraint& ours, bool contact,
                   const ContactScene& scene) {
    // Member pointers let one table name each field and read it from both rows.
    const struct {
        const char* name;
        const btVector3 btSolverConstraint::*field;
    } vectors[] = {
        {"relpos1CrossNormal", &btSolverConstraint::m_relpos1CrossNormal},
        {"contactNormal1", &btSolverConstraint::m_contactNormal1},
        {"relpos2CrossNormal", &btSolverConstraint::m_relpos2CrossNormal},
        {"contactNormal2", &btSolverConstraint::m_contactNormal2},
        {"angularComponentA", &btSolverConstraint::m_angularComponentA},
        {"angularComponentB", &btSolverConstraint::m_angularComponentB},
    };
    for (const auto& v : vectors) {
        EXPECT_TRUE(SameBits(bullet.*v.field, ours.*v.field))
            << v.name << ": " << Describe(bullet.*v.field) << " against "
            << Describe(ours.*v.field);
    }
    // For a row that is not a contact, the last entry pairs Bullet's value with itself, so
    // rhsPenetration is left out of the comparison.
    const struct {
        const char* name;
        btScalar bullet;
        btScalar ours;
    } scalars[] = {
        {"appliedImpulse", bullet.m_appliedImpulse, ours.m_appliedImpulse},
        {"appliedPushImpulse", bullet.m_appliedPushImpulse, ours.m_appliedPushImpulse},
        {"friction", bullet.m_friction, ours.m_friction},
        {"jacDiagABInv", bullet.m_jacDiagABInv, ours.m_jacDiagABInv},
        {"rhs", bullet.m_rhs, ours.m_rhs},
        {"cfm", bullet.m_cfm, ours.m_cfm},
        {"lowerLimit", bullet.m_lowerLimit, ours.m_lowerLimit},
        {"upperLimit", bullet.m_upperLimit, ours.m_upperLimit},
        {"rhsPenetration", bullet.m_rhsPenetration,
         contact ? ours.m_rhsPenetration : bullet.m_rhsPenetration},
    };
    for (const auto& s : scalars) {
        EXPECT_TRUE(SameBits(s.bullet, s.ours))
            << s.name << ": " << s.bullet << " against " << s.ours;
    }
    EXPECT_EQ(bullet.m_frictionIndex, ours.m_frictionIndex);
    // Equal ids mean that both solvers numbered the bodies in the same order, which the comparison
    // of solver bodies by index also depends on.
    EXPECT_EQ(bullet.m_solverBodyIdA, ours.m_solverBodyIdA);
    EXPECT_EQ(bullet.m_solverBodyIdB, ours.m_solverBodyIdB);
    // The rows point into different sets of manifolds, so the addresses differ and only the
    // positions can be compared.
    if (contact) {
        EXPECT_EQ(scene.PointIndex(bullet.m_originalContactPoint, false),
                  scene.PointIndex(ours.m_originalContactPoint, true));
    }
}

void ExpectSameSetUp(ContactScene& scene, const btContactSolverInfo& info) {
    SetUpOnly<btSequentialImpulseConstraintSolver> bullet;
    // Room to spare: the largest scenes below have 17 bodies, or 18 manifolds with at most 72
    // points, so the pools need not grow.
    SetUpOnly<PresizedConstraintSolver> ours(64, 256);
    std::vector<btPersistentManifold*> bulletManifolds = scene.Manifolds(false);
    std::vector<btPersistentManifold*> ourManifolds = scene.Manifolds(true);
    bullet.SetUp(scene.Island(), bulletManifolds, info);
    scene.ForgetSolverBodies();
    ours.SetUp(scene.Island(), ourManifolds, info);
    scene.ForgetSolverBodies();

    // Without any rows the loops below would compare nothing and the test would pass.
    ASSERT_GT(bullet.Contacts().size(), 0);
    ASSERT_EQ(bullet.Contacts().size(), ours.Contacts().size());
    for (int i = 0; i < bullet.Contacts().size(); ++i) {
        SCOPED_TRACE("contact row " + std::to_string(i));
        ExpectSameRow(bullet.Contacts()[i], ours.Contacts()[i], true, scene);
    }
    ASSERT_EQ(bullet.Friction().size(), ours.Friction().size());
    for (int i = 0; i < bullet.Friction().size(); ++i) {
        SCOPED_TRACE("friction row " + std::to_string(i));
        ExpectSameRow(bullet.Friction()[i], ours.Friction()[i], true, scene);
    }
    // Bullet's spinning rows with no spinning friction are left out of ours.
    std::vector<const btSolverConstraint*> rolling;
    // Keeps the order of the remaining rows, so that row i here still belongs with row i of ours.
    for (int i = 0; i < bullet.Rolling().size(); ++i) {
        if (bullet.Rolling()[i].m_friction != 0) {
            rolling.push_back(&bullet.Rolling()[i]);
        }
    }
    ASSERT_EQ(static_cast<int>(rolling.size()), ours.Rolling().size());
    for (int i = 0; i < ours.Rolling().size(); ++i) {
        SCOPED_TRACE("rolling row " + std::to_string(i));
        ExpectSameRow(*rolling[static_cast<std::size_t>(i)], ours.Rolling()[i], false, scene);
    }
    // The warm start is in the solver bodies' velocity deltas.
    ASSERT_EQ(bullet.Bodies().size(), ours.Bodies().size());
    for (int i = 0; i < bullet.Bodies().size(); ++i) {
        SCOPED_TRACE("solver body " + std::to_string(i));
        EXPECT_TRUE(SameBits(bullet.Bodies()[i].m_deltaLinearVelocity,
                             ours.Bodies()[i].m_deltaLinearVelocity));
        EXPECT_TRUE(SameBits(bullet.Bodies()[i].m_deltaAngularVelocity,
                             ours.Bodies()[i].m_deltaAngularVelocity));
    }
    // The friction directions are kept in the points.
    for (std::size_t m = 0; m < bulletManifolds.size(); ++m) {
        for (int i = 0; i < bulletManifolds[m]->getNumContacts(); ++i) {
            const btManifoldPoint& a = bulletManifolds[m]->getContactPoint(i);
            const btManifoldPoint& b = ourManifolds[m]->getContactPoint(i);
            EXPECT_TRUE(SameBits(a.m_lateralFrictionDir1, b.m_lateralFrictionDir1));
            EXPECT_TRUE(SameBits(a.m_lateralFrictionDir2, b.m_lateralFrictionDir2));
        }
    }
}

// Runs five kinds of scene under three solver settings with four seeds each, 60 comparisons in
// all; the trace names the one that failed.
TEST(PresizedConstraintSolverContactsTest, SetsUpTheRowsBulletSetsUpForVariedManifolds) {
    const struct {
        const char* name;
        // A plain function pointer is enough, as none of the lambdas captures anything.
        void (*build)(ContactScene&);
    } cases[] = {
        {"spheres on each other and on a wall",
         [](ContactScene& s) {
             btRigidBody& floor = s.AddBody(kWall);
             for (int i = 0; i < 6; ++i) {
                 btRigidBody& a = s.AddBody(kSphere);
                 btRigidBody& b = s.AddBody(kSphere);
                 s.AddManifold(a, b);
                 s.AddManifold(a, floor);
                 // The floor comes first here and second in the line above, so an immovable body
                 // is met on both sides of a row.
                 s.AddManifold(floor, b);
             }
         }},
        {"boxes turned every way",
         [](ContactScene& s) {
             btRigidBody& floor = s.AddBody(kWall);
             for (int i = 0; i < 6; ++i) {
                 btRigidBody& a = s.AddBody(kCube);
                 btRigidBody& b = s.AddBody(kCube);
                 s.AddManifold(a, b);
                 s.AddManifold(b, floor);
             }
         }},
        {"kinematic partners on either side",
         [](ContactScene& s) {
             btRigidBody& p = s.AddBody(kPaddle);
             btRigidBody& r = s.AddBody(kRoller);
             for (int i = 0; i < 5; ++i) {
                 btRigidBody& a = s.AddBody(i % 2 == 0 ? kSphere : kCube);
                 // The paddle is the second body here and the roller the first in the next
                 // manifold, which gives the moving but unpushable partner both places.
                 s.AddManifold(a, p);
                 s.AddManifold(r, a);
                 s.AddManifold(p, r);  // two bodies that cannot move: no rows
             }
         }},
        {"still bodies, with normals of every slant",
         [](ContactScene& s) {
             btRigidBody& floor = s.AddBody(kWall);
             for (int i = 0; i < 8; ++i) {
                 btRigidBody& a = s.AddBody(i % 2 == 0 ? kSphere : kCube, false);
                 btRigidBody& b = s.AddBody(kSphere, false);
                 // Upright normals go to the floor contacts for i of 0, 1, 4 and 5 and to the
                 // contacts between the bodies otherwise. As the shape alternates with i, spheres
                 // and cubes each meet both kinds of normal.
                 s.AddManifold(a, floor, true, i % 4 < 2);
                 s.AddManifold(b, a, true, i % 4 >= 2);
             }
         }},
        {"soft contacts and anisotropic friction, set up by Bullet beside the others",
         [](ContactScene& s) {
             btRigidBody& floor = s.AddBody(kWall);
             for (int i = 0; i < 6; ++i) {
                 btRigidBody& a = s.AddBody(kSphere);
                 // Of each three spheres the first is plain, the second has anisotropic friction
                 // and the third a softened point, so ordinary and special contacts are mixed in
                 // one set-up and their row order is tested too.
                 if (i % 3 == 1) {
                     a.setAnisotropicFriction(btVector3(1, 0.5f, 0.2f),
                                              btCollisionObject::CF_ANISOTROPIC_ROLLING_FRICTION);
                 }
                 s.AddManifold(a, floor);
                 if (i % 3 == 2) {
                     s.SoftenLastManifold();
                 }
             }
         }},
    };
    // A warm-start factor other than one shows whether the old impulses are scaled, and turning
    // split impulse off moves the penetration part of the correction into the ordinary right-hand
    // side.
    const struct {
        const char* name;
        int mode;
        btScalar warmStartFactor;
        int splitImpulse;
    } infos[] = {
        {"warm started, split impulse", SOLVER_USE_WARMSTARTING | SOLVER_SIMD, 1, 1},
        {"warm started at 0.85, no split impulse", SOLVER_USE_WARMSTARTING | SOLVER_SIMD, 0.85f, 0},
        {"not warm started", SOLVER_SIMD, 1, 1},
    };
    for (const auto& c : cases) {
        for (const auto& i : infos) {
            for (unsigned seed = 1; seed <= 4; ++seed) {
                SCOPED_TRACE(std::string(c.name) + ", " + i.name + ", seed " +
                             std::to_string(seed));
                // Built anew for each setting, because a set-up writes into the points. The same
                // seed gives the same scene under all three settings.
                ContactScene scene(seed);
                c.build(scene);
                btContactSolverInfo info;
                info.m_solverMode = i.mode;
                info.m_warmstartingFactor = i.warmStartFactor;
                info.m_splitImpulse = i.splitImpulse;
                // With depths down to -0.05, both sides of this threshold occur: where split
                // impulse is on, a point at -0.03 is recovered separately and one at -0.005 is
                // not.
                info.m_splitImpulsePenetrationThreshold = -0.01f;
                // Contacts closing slower than 0.5 get no bounce, so points with restitution fall
                // on either side of this as well.
                info.m_restitutionVelocityThreshold = 0.5f;
                // Seeds 2 and 4 soften all contacts slightly, while seeds 1 and 3 leave the global
                // value at zero.
                info.m_globalCfm = seed % 2 == 0 ? 0.001f : 0;
                ExpectSameSetUp(scene, info);
            }
        }
    }
}

}  // namespace
}  // namespace engine
