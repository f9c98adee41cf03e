#include "platform/physics/ShapePairDispatcher.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include <gtest/gtest.h>

namespace engine {
namespace {

// Bullet's own callback for a pair, called through one of another name, so that the engine's
// dispatcher leaves the walk over the pairs to Bullet.
void BulletsNearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                         const btDispatcherInfo& info) {
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// A collision world of bead-sized spheres and boxes in a heap, with the engine's dispatcher,
// walking the pairs itself or leaving the walk to Bullet. Some are asleep, pairs of sleepers
// among them, and one pair ignores each other.
class Heap {
public:
    explicit Heap(bool bulletWalks) {
        dispatcher_ = std::make_unique<ShapePairDispatcher>(&configuration_);
        if (bulletWalks) {
            dispatcher_->setNearCallback(&BulletsNearCallback);
        }
        world_ =
            std::make_unique<btCollisionWorld>(dispatcher_.get(), &broadphase_, &configuration_);
        cube_.setMargin(0.004f);
        std::mt19937 random(7);
        std::uniform_real_distribution<btScalar> unit(-1, 1);
        objects_.resize(24);
        for (std::size_t i = 0; i < objects_.size(); ++i) {
            btCollisionObject& object = objects_[i];
            object.setCollisionShape(i % 2 == 0 ? static_cast<btCollisionShape*>(&ball_) : &cube_);
            const btVector3 at(0.35f * unit(random), 0.35f * unit(random), 0.35f * unit(random));
            object.setWorldTransform(btTransform(
                btQuaternion(btVector3(unit(random), 1, unit(random)).normalized(), unit(random)),
                at));
            if (i % 3 == 0) {
                object.setActivationState(ISLAND_SLEEPING);
            }
            world_->addCollisionObject(&object);
        }
        // The pair that ignores each other overlaps.
        btTransform beside = objects_[1].getWorldTransform();
        beside.getOrigin() += btVector3(0.05f, 0, 0);
        objects_[2].setWorldTransform(beside);
        objects_[1].setIgnoreCollisionCheck(&objects_[2], true);
        objects_[2].setIgnoreCollisionCheck(&objects_[1], true);
    }
    ~Heap() {
        for (btCollisionObject& object : objects_) {
            world_->removeCollisionObject(&object);
        }
    }
    Heap(const Heap&) = delete;
    Heap& operator=(const Heap&) = delete;

    ShapePairDispatcher& Dispatcher() { return *dispatcher_; }
    btCollisionWorld& World() { return *world_; }
    btCollisionObject& Object(std::size_t i) { return objects_[i]; }
    void SetAllSleeping(bool sleeping) {
        for (btCollisionObject& object : objects_) {
            object.forceActivationState(sleeping ? ISLAND_SLEEPING : ACTIVE_TAG);
        }
    }

    // Each object's points against each other object, in the order the dispatcher keeps them.
    std::vector<std::vector<btScalar>> Contacts() {
        world_->performDiscreteCollisionDetection();
        std::vector<std::vector<btScalar>> contacts;
        for (int i = 0; i < dispatcher_->getNumManifolds(); ++i) {
            const btPersistentManifold& manifold = *dispatcher_->getManifoldByIndexInternal(i);
            std::vector<btScalar>& row = contacts.emplace_back();
            row.push_back(static_cast<btScalar>(Index(manifold.getBody0())));
            row.push_back(static_cast<btScalar>(Index(manifold.getBody1())));
            for (int p = 0; p < manifold.getNumContacts(); ++p) {
                row.push_back(manifold.getContactPoint(p).getDistance());
            }
        }
        return contacts;
    }

private:
    std::size_t Index(const btCollisionObject* object) const {
        return static_cast<std::size_t>(object - objects_.data());
    }

    btDefaultCollisionConfiguration configuration_;
    btDbvtBroadphase broadphase_;
    std::unique_ptr<ShapePairDispatcher> dispatcher_;
    std::unique_ptr<btCollisionWorld> world_;
    btSphereShape ball_{0.1f};
    btBoxShape cube_{{0.1f, 0.1f, 0.1f}};
    std::vector<btCollisionObject> objects_;
};

// The engine walks the pairs itself: the same pairs meet, in the same order, as in Bullet's
// walk, none of two sleepers and none that ignore each other.
TEST(ShapePairDispatcherTest, ThePairsThatMeetAreBulletsOwn) {
    Heap bullet(true);
    Heap engine(false);
    const auto expected = bullet.Contacts();
    EXPECT_GT(expected.size(), 20u);
    EXPECT_EQ(engine.Contacts(), expected);
}

struct IgnoreContacts final : btCollisionWorld::ContactResultCallback {
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        return 0;
    }
};

std::vector<const btPersistentManifold*> Sorted(const btManifoldArray& manifolds) {
    std::vector<const btPersistentManifold*> sorted(manifolds.size());
    for (int i = 0; i < manifolds.size(); ++i) {
        sorted[static_cast<std::size_t>(i)] = manifolds[i];
    }
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

// Once every pair has a manifold, a pass with a third of the objects awake hands over the
// manifolds of the pairs with an awake side: every one with points, none of two sleepers.
TEST(ShapePairDispatcherTest, TheWalkHandsOverTheManifoldsOfThePairsWithAnAwakeSide) {
    Heap heap(false);
    heap.World().performDiscreteCollisionDetection();  // every pair awake
    heap.SetAllSleeping(true);
    for (std::size_t i = 0; i < 24; i += 3) {
        heap.Object(i).forceActivationState(ACTIVE_TAG);
    }
    heap.World().performDiscreteCollisionDetection();
    const btManifoldArray* walked = heap.Dispatcher().TakeWalkedManifolds();
    ASSERT_NE(walked, nullptr);
    btManifoldArray touching;  // with an awake side and points
    btManifoldArray awake;     // with an awake side
    int sleepersPairs = 0;
    for (int i = 0; i < heap.Dispatcher().getNumManifolds(); ++i) {
        btPersistentManifold* manifold = heap.Dispatcher().getManifoldByIndexInternal(i);
        if (!manifold->getBody0()->isActive() && !manifold->getBody1()->isActive()) {
            sleepersPairs += manifold->getNumContacts() > 0 ? 1 : 0;
            continue;
        }
        awake.push_back(manifold);
        if (manifold->getNumContacts() > 0) {
            touching.push_back(manifold);
        }
    }
    EXPECT_GT(touching.size(), 5);
    EXPECT_GT(sleepersPairs, 5) << "pairs of sleepers touch";
    const auto handed = Sorted(*walked);
    const auto all = Sorted(awake);
    const auto wanted = Sorted(touching);
    EXPECT_TRUE(std::includes(handed.begin(), handed.end(), wanted.begin(), wanted.end()));
    EXPECT_TRUE(std::includes(all.begin(), all.end(), handed.begin(), handed.end()));
}

// The hand-over is refused wherever the manifolds it lists may no longer be the pass's: the
// reader then walks every manifold.
TEST(ShapePairDispatcherTest, TheHandOverIsRefusedWhereItCouldBeStale) {
    enum class After { Nothing, TakenAlready, ObjectRemoved, QueryMade, ManifoldMadeBefore };
    struct Case {
        const char* name;
        bool bulletWalks;
        After after;
        bool handedOver;
    };
    const Case cases[] = {
        {"the engine's walk", false, After::Nothing, true},
        {"Bullet's walk", true, After::Nothing, false},
        {"taken already", false, After::TakenAlready, false},
        {"an object removed after the pass", false, After::ObjectRemoved, false},
        {"a query after the pass", false, After::QueryMade, false},
        {"a manifold made before the pass and still live", false, After::ManifoldMadeBefore, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Heap heap(c.bulletWalks);
        btPersistentManifold* madeBefore = nullptr;
        if (c.after == After::ManifoldMadeBefore) {
            madeBefore = heap.Dispatcher().getNewManifold(&heap.Object(3), &heap.Object(4));
        }
        heap.World().performDiscreteCollisionDetection();
        ASSERT_GT(heap.Dispatcher().getNumManifolds(), 0);
        auto* touching = const_cast<btCollisionObject*>(
            heap.Dispatcher().getManifoldByIndexInternal(0)->getBody0());
        switch (c.after) {
            case After::TakenAlready:
                ASSERT_NE(heap.Dispatcher().TakeWalkedManifolds(), nullptr);
                break;
            case After::ObjectRemoved:
                heap.World().removeCollisionObject(touching);
                break;
            case After::QueryMade: {
                IgnoreContacts ignore;
                heap.World().contactTest(touching, ignore);
                break;
            }
            case After::Nothing:
            case After::ManifoldMadeBefore:
                break;
        }
        EXPECT_EQ(heap.Dispatcher().TakeWalkedManifolds() != nullptr, c.handedOver);
        if (madeBefore != nullptr) {
            heap.Dispatcher().releaseManifold(madeBefore);
            heap.World().performDiscreteCollisionDetection();
            EXPECT_NE(heap.Dispatcher().TakeWalkedManifolds(), nullptr) << "once it is gone";
        }
    }
}

}  // namespace
}  // namespace engine
