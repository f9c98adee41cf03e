// What a reload costs: Reset then LoadLevel of a 100-bead level, with the end-of-frame
// destruction of the beads it removes, next to making and removing the same bead objects and
// bodies by hand (objects, rigid bodies, sphere colliders and renderers added one by one, no
// template copy, no game logic), and to plain Bullet creating and removing as many sphere bodies.
// Between timed reloads one untimed frame runs, as the game would.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <memory>
#include <vector>

#include "BenchGame.h"
#include "SphereBoxRegistration.h"
#include "board/BallController.h"
#include "board/BoardController.h"
#include "game/GameManager.h"
#include "platform/components/Collider.h"
#include "platform/components/MeshRenderer.h"
#include "platform/components/Rigidbody.h"
#include "platform/core/Scene.h"

namespace magbeads::bench {
namespace {

using Clock = std::chrono::steady_clock;
using engine::Vec3;

// BallCount 100: spawning makes one more.
constexpr int kBeads = 101;

double Seconds(Clock::time_point start, Clock::time_point end) {
    return std::chrono::duration<double>(end - start).count();
}

// A game with its first level in play.
std::unique_ptr<BenchGame> GameInPlay() {
    // Sixty reloads are registered below, far fewer than the 1000 levels asked for here.
    auto game = std::make_unique<BenchGame>(GameSetup{.levels = 1000, .beads = kBeads});
    GameManager& gm = game->Manager();
    game->RunUntil([&] { return gm.gameInProgress; });
    return game;
}

// The game is built once, before the loop, so each iteration reloads a board that already holds
// beads and pays for both clearing and filling it.
void BM_ResetLoadLevel(benchmark::State& state) {
    auto game = GameInPlay();
    GameManager& gm = game->Manager();
    engine::Scene& scene = game->Scene();
    for (auto _ : state) {
        const auto start = Clock::now();
        gm.Reset();
        gm.LoadLevel();
        // Flushing before the clock stops charges the removal of the old beads to this reload;
        // left out, that work would slip into the untimed frame.
        scene.FlushDestroyed();
        const auto end = Clock::now();
        state.SetIterationTime(Seconds(start, end));
        game->Frame();
    }
    state.counters["beads"] = game->Beads();
}

// The bead as the level's template has it: body, collider and look.
struct BeadRecipe {
    // These defaults stand for whatever RecipeOf cannot read from a live bead. Radius 0.1 under
    // scale 2 makes a sphere of 0.2, the radius BM_BulletBodies uses.
    float mass = 0.01f, drag = 0, angularDrag = 0;
    float radius = 0.1f, friction = 0.5f, bounciness = 0, rollingFriction = 0;
    std::shared_ptr<const engine::Mesh> mesh;
    std::shared_ptr<const engine::Material> material;
    Vec3 scale{2, 2, 2};
    std::vector<Vec3> positions;
};

// Takes a position from every live bead but the look and physics values from the first one only,
// so the rebuilt beads are all alike. Empty handles are skipped, so there can be fewer positions
// than entries in balls.
BeadRecipe RecipeOf(GameManager& gm) {
    BeadRecipe r;
    for (const auto& handle : gm.balls) {
        BallController* ball = handle.Get();
        if (ball == nullptr)
            continue;
        r.positions.push_back(ball->GetTransform().Position());
        // The position is already pushed, so the size is 1 for the first live bead, which goes on
        // to fill the recipe, and 2 or more for the later ones, which stop here.
        if (r.positions.size() > 1)
            continue;
        r.scale = ball->GetTransform().LocalScale();
        if (const engine::Rigidbody* body = ball->Body()) {
            r.mass = body->mass;
            r.drag = body->drag;
            r.angularDrag = body->angularDrag;
        }
        if (const auto* sphere =
                dynamic_cast<const engine::SphereCollider*>(ball->collider.Get())) {
            r.radius = sphere->radius;
            r.friction = sphere->friction;
            r.bounciness = sphere->bounciness;
            r.rollingFriction = sphere->rollingFriction;
        }
        if (const engine::MeshRenderer* mesh = ball->Renderer()) {
            r.mesh = mesh->mesh;
            r.material = mesh->sharedMaterial;
        }
    }
    return r;
}

// The first iteration has nothing to destroy and only creates; each of the other 59 also removes
// the set made before it.
void BM_HandBuiltLevel(benchmark::State& state) {
    auto game = GameInPlay();
    GameManager& gm = game->Manager();
    engine::Scene& scene = game->Scene();
    const BeadRecipe recipe = RecipeOf(gm);
    engine::Object* board = gm.board ? &gm.board->GetObject() : nullptr;
    std::vector<engine::Object*> made;
    for (auto _ : state) {
        const auto start = Clock::now();
        for (engine::Object* o : made)
            scene.Destroy(o);
        // The pointers are dropped before the flush below, so none is left in the list to an
        // object that has been destroyed.
        made.clear();
        for (Vec3 at : recipe.positions) {
            engine::Object* bead = scene.CreateObject("Bead", board);
            bead->GetTransform().SetPosition(at);
            bead->GetTransform().SetLocalScale(recipe.scale);
            auto* body = bead->AddComponent<engine::Rigidbody>();
            body->mass = recipe.mass;
            body->drag = recipe.drag;
            body->angularDrag = recipe.angularDrag;
            // The collider and renderer sit on a child while the body is on the bead itself, so
            // each bead costs two objects.
            engine::Object* model = scene.CreateObject("Model", bead);
            auto* sphere = model->AddComponent<engine::SphereCollider>();
            sphere->radius = recipe.radius;
            sphere->friction = recipe.friction;
            sphere->bounciness = recipe.bounciness;
            sphere->rollingFriction = recipe.rollingFriction;
            auto* renderer = model->AddComponent<engine::MeshRenderer>();
            renderer->mesh = recipe.mesh;
            renderer->SetMaterial(recipe.material);
            made.push_back(bead);
        }
        scene.FlushDestroyed();
        const auto end = Clock::now();
        state.SetIterationTime(Seconds(start, end));
        game->Frame();
    }
    state.counters["beads"] = static_cast<double>(made.size());
}

// The world is declared after the dispatcher, broadphase and solver it points to, so it is
// destroyed before them. Keep that order.
void BM_BulletBodies(benchmark::State& state) {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    SphereBoxRegistration sphereBox(dispatcher);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
    struct Body {
        // The body keeps a raw pointer to the shape. Members are destroyed in reverse order, so
        // the body goes first.
        std::unique_ptr<btSphereShape> shape;
        std::unique_ptr<btRigidBody> body;
    };
    std::vector<Body> bodies;
    for (auto _ : state) {
        const auto start = Clock::now();
        // The world holds raw pointers to the bodies, so each must leave it before clear() frees
        // them.
        for (Body& b : bodies)
            world.removeRigidBody(b.body.get());
        bodies.clear();
        for (int i = 0; i < kBeads; ++i) {
            Body b;
            b.shape = std::make_unique<btSphereShape>(0.2f);
            btVector3 inertia;
            b.shape->calculateLocalInertia(0.01f, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(0.01f, nullptr, b.shape.get(), inertia);
            // Rows of ten: i = 57 lands at x = 7 * 0.45 = 3.15, z = 5 * 0.45 = 2.25. The 0.45
            // spacing exceeds the 0.4 diameter, so neighbours start without touching.
            info.m_startWorldTransform.setOrigin(btVector3(static_cast<float>(i % 10) * 0.45f, 0.5f,
                                                           static_cast<float>(i / 10) * 0.45f));
            b.body = std::make_unique<btRigidBody>(info);
            world.addRigidBody(b.body.get());
            // Moving the pair hands over the pointers but leaves the heap objects in place, so the
            // address given to the world stays valid, even when the vector grows.
            bodies.push_back(std::move(b));
        }
        const auto end = Clock::now();
        state.SetIterationTime(Seconds(start, end));
        // Zero substeps makes Bullet advance by exactly the time passed, in one step, without
        // accumulating a remainder.
        world.stepSimulation(1.0f / 60.0f, 0, 1.0f / 60.0f);
    }
    // The last set is still in the world, and bodies, declared later, is destroyed before it.
    for (Body& b : bodies)
        world.removeRigidBody(b.body.get());
    state.counters["beads"] = kBeads;
}

}  // namespace
}  // namespace magbeads::bench

// Manual time reports only what SetIterationTime was given, so the frame or step after each reload
// stays out of the figure.
BENCHMARK(magbeads::bench::BM_ResetLoadLevel)
    ->UseManualTime()
    ->Iterations(60)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(magbeads::bench::BM_HandBuiltLevel)
    ->UseManualTime()
    ->Iterations(60)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(magbeads::bench::BM_BulletBodies)
    ->UseManualTime()
    ->Iterations(60)
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
