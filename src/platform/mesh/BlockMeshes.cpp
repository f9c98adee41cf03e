/*
 * Turns recipe parameters into simple solids and surfaces: boxes, pipes, planes, cones, discs and
 * tori. Each generator reads its sizes and counts with a default and a range, then hands them to a
 * shared shape function or fills a local MeshBuilder. The generators keep no state and are reached
 * through the table at the end, which pairs a name and a help text with each function.
 */
#include <array>
#include <vector>

#include "platform/mesh/MeshGenerator.h"
#include "platform/mesh/MeshShapes.h"

// Board, compartment and tube pieces. Sizes are full lengths in model units, so a piece is
// placed at scale 1 and keeps round corners round.

namespace engine {

namespace {

MeshData Box(MeshRecipe& s) {
    Vec3 size{s.Number("x", 1, 1e-3f, 1e3f), s.Number("y", 1, 1e-3f, 1e3f),
              s.Number("z", 1, 1e-3f, 1e3f)};
    // BoxMesh takes half sizes, so a recipe size of 2 goes in as 1.
    return BoxMesh(size * 0.5f);
}

MeshData RoundedBox(MeshRecipe& s) {
    Vec3 size{s.Number("x", 1, 1e-3f, 1e3f), s.Number("y", 1, 1e-3f, 1e3f),
              s.Number("z", 1, 1e-3f, 1e3f)};
    float radius = s.Number("radius", 0.1f, 0, 1e3f);
    int segments = s.Integer("segments", 4, 1, 16);
    return RoundedBoxMesh(size * 0.5f, radius, segments);
}

MeshData Tube(MeshRecipe& s) {
    // A pipe open at both ends: outer radius, wall thickness, length along y.
    float radius = s.Number("radius", 0.5f, 1e-3f, 1e3f);
    float height = s.Number("height", 1, 1e-3f, 1e3f);
    float thickness = s.Number("thickness", 0.05f, 1e-3f, 1e3f);
    int segments = s.Integer("segments", 40, 3, 256);
    // A wall thicker than the pipe would give a negative inner radius, so a hole of 2% of the
    // radius remains: radius 0.5 with thickness 1 gives 0.01, while the default thickness gives
    // 0.45.
    float inner = std::max(radius - thickness, radius * 0.02f), h = height / 2;
    // The outline runs out along the bottom, up the outside, in across the top and down the
    // inside, which turns each face away from the wall. The first point is repeated to close the
    // loop, and the three creases give four separately shaded bands.
    std::vector<LathePoint> profile = {
        {inner, -h}, {radius, -h, true}, {radius, h, true}, {inner, h, true}, {inner, -h}};
    MeshBuilder b;
    b.Lathe(profile, segments);
    return std::move(b).Build();
}

MeshData Plane(MeshRecipe& s) {
    // One face looking up +y, centred on the origin.
    float hx = s.Number("x", 1, 1e-3f, 1e4f) / 2, hz = s.Number("z", 1, 1e-3f, 1e4f) / 2;
    // The corners run in the order that gives FlatPolygon a normal along +y; reversing them would
    // make the plane face down.
    std::array<Vec3, 4> ring = {Vec3{-hx, 0, -hz}, {-hx, 0, hz}, {hx, 0, hz}, {hx, 0, -hz}};
    MeshBuilder b;
    b.FlatPolygon(ring);
    return std::move(b).Build();
}

MeshData Cone(MeshRecipe& s) {
    float radius = s.Number("radius", 0.5f, 1e-3f, 1e3f);
    float height = s.Number("height", 1, 1e-3f, 1e3f);
    return ConeMesh(radius, height, s.Integer("segments", 32, 3, 256));
}

MeshData Disc(MeshRecipe& s) {
    float radius = s.Number("radius", 0.5f, 1e-3f, 1e3f);
    float height = s.Number("height", 0.1f, 1e-3f, 1e3f);
    float bevel = s.Number("bevel", 0.02f, 0, 1e3f);
    return CylinderMesh(radius, height, bevel, s.Integer("segments", 48, 3, 256));
}

MeshData Torus(MeshRecipe& s) {
    float major = s.Number("major", 0.35f, 1e-3f, 1e3f);
    float minor = s.Number("minor", 0.15f, 1e-3f, 1e3f);
    // Capping minor at major keeps the tube from crossing the centre axis.
    return TorusMesh(major, std::min(minor, major), s.Integer("segments", 40, 3, 256),
                     s.Integer("sides", 20, 3, 128));
}

// The help texts repeat the defaults and some ranges by hand, so a change to a generator's
// arguments needs the same change here.
constexpr MeshGenerator kBlocks[] = {
    {"Box", "x, y, z: full sizes (1)", Box},
    {"RoundedBox", "x, y, z: full sizes (1); radius (0.1); segments per corner 1..16 (4)",
     RoundedBox},
    {"Tube", "radius: outer (0.5); height (1); thickness of the wall (0.05); segments (40)", Tube},
    {"Plane", "x, z: full sizes (1); faces +y", Plane},
    {"Cone", "radius (0.5); height (1); segments (32)", Cone},
    {"Disc", "radius (0.5); height (0.1); bevel (0.02); segments (48)", Disc},
    {"Torus", "major (0.35); minor (0.15); segments (40); sides (20)", Torus},
};

}  // namespace

std::span<const MeshGenerator> BlockMeshGenerators() {
    return kBlocks;
}

}  // namespace engine
