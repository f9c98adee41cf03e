#include <array>
#include <cmath>
#include <vector>

#include "platform/mesh/MeshGenerator.h"
#include "platform/mesh/MeshShapes.h"

// Every bead shape fits a unit cube centred on the origin and spans 1 unit along its longest
// axis; flat shapes (coin, donut, ring, star) lie in the xz plane with y as their thin axis.

namespace engine {

namespace {

MeshData Sphere(MeshRecipe&) {
    return SphereMesh(0.5f, 32);
}

MeshData Cube(MeshRecipe&) {
    return RoundedBoxMesh({0.5f, 0.5f, 0.5f}, 0.08f, 4);
}

MeshData Capsule(MeshRecipe&) {
    // Diameter 0.5, length 1 along y.
    std::vector<LathePoint> profile;
    AddArc(profile, {0, -0.25f}, 0.25f, -90, 0, 8);
    AddArc(profile, {0, 0.25f}, 0.25f, 0, 90, 8);
    profile.front().radius = profile.back().radius = 0;
    MeshBuilder b;
    b.Lathe(profile, 32);
    return std::move(b).Build();
}

MeshData Coin(MeshRecipe&) {
    // Diameter 1, thickness 0.18: a sunken face inside a raised rim with a rounded edge.
    const float face = 0.065f, rim = 0.09f;
    std::vector<LathePoint> profile = {{0, -face}, {0.33f, -face, true}, {0.36f, -rim, true}};
    AddArc(profile, {0.41f, 0}, rim, -90, 90, 8);
    profile[3].crease = true;
    profile.back().crease = true;
    profile.push_back({0.36f, rim, true});
    profile.push_back({0.33f, face, true});
    profile.push_back({0, face});
    MeshBuilder b;
    b.Lathe(profile, 48);
    return std::move(b).Build();
}

MeshData Donut(MeshRecipe&) {
    return TorusMesh(0.3f, 0.2f, 40, 20);
}

MeshData Ring(MeshRecipe&) {
    return TorusMesh(0.41f, 0.09f, 48, 16);
}

MeshData Star(MeshRecipe&) {
    // Five points 0.5 from the centre, one pointing along +z; a puffed, facetted top and bottom.
    const float rim = 0.07f, peak = 0.17f;
    std::array<Vec3, 10> outline;
    for (int i = 0; i < 10; ++i) {
        float a = (90.0f + 36.0f * static_cast<float>(i)) * kDegToRad;
        float r = i % 2 == 0 ? 0.5f : 0.21f;
        outline[static_cast<std::size_t>(i)] = {r * std::cos(a), 0, r * std::sin(a)};
    }
    MeshBuilder b;
    for (std::size_t i = 0; i < 10; ++i) {
        Vec3 p = outline[i], q = outline[(i + 1) % 10];
        Vec3 up{0, rim, 0};
        b.FlatTriangle({0, peak, 0}, q + up, p + up);
        b.FlatTriangle({0, -peak, 0}, p - up, q - up);
        std::array<Vec3, 4> wall = {p - up, p + up, q + up, q - up};
        b.FlatPolygon(wall);
    }
    return std::move(b).Build();
}

MeshData Icosphere(MeshRecipe&) {
    return IcosphereMesh(0.5f, 1, true);
}

MeshData Cylinder(MeshRecipe&) {
    return CylinderMesh(0.5f, 1.0f, 0.05f, 40);
}

MeshData Pyramid(MeshRecipe&) {
    // Square base of side 1 at y = -0.4, apex at y = 0.4.
    const Vec3 apex{0, 0.4f, 0};
    const std::array<Vec3, 4> base = {
        Vec3{-0.5f, -0.4f, -0.5f}, {0.5f, -0.4f, -0.5f}, {0.5f, -0.4f, 0.5f}, {-0.5f, -0.4f, 0.5f}};
    MeshBuilder b;
    for (std::size_t i = 0; i < 4; ++i)
        b.FlatTriangle(apex, base[(i + 1) % 4], base[i]);
    b.FlatPolygon(base);
    return std::move(b).Build();
}

constexpr MeshGenerator kBeads[] = {
    {"Sphere", "", Sphere},   {"Cube", "", Cube},           {"Capsule", "", Capsule},
    {"Coin", "", Coin},       {"Donut", "", Donut},         {"Ring", "", Ring},
    {"Star", "", Star},       {"Icosphere", "", Icosphere}, {"Cylinder", "", Cylinder},
    {"Pyramid", "", Pyramid},
};

}  // namespace

std::span<const MeshGenerator> BeadMeshGenerators() {
    return kBeads;
}

}  // namespace engine
