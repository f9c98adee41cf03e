/*
 * Builds meshes from text specs such as "Gem:cut=heart" through MeshLibrary and checks their
 * geometry. EverySpec supplies the list of specs; the parameterised suite runs its three tests on
 * each of them, looking at normals and winding, at closedness, and at the reduced hull points.
 * WatertightProblem and Support are the measuring helpers behind the last two. The plain tests
 * that follow cover overall size, the sharing of one mesh between spellings of a spec, and the
 * refusal of bad specs.
 */
#include "platform/mesh/MeshLibrary.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <map>
#include <string>
#include <tuple>

namespace engine {
namespace {

using EdgeKey = std::tuple<long long, long long, long long, long long, long long, long long>;

// Rounds to a grid of 1e-4, so 0.12344 becomes 1234. Vertices that share a position but were
// stored apart, for instance to carry different normals, get equal keys, and integers compare
// exactly where floats might differ in the last bit.
std::tuple<long long, long long, long long> Snap(Vec3 p) {
    return {std::llround(p.x * 1e4f), std::llround(p.y * 1e4f), std::llround(p.z * 1e4f)};
}

// Each edge, taken between welded positions, must be crossed once in each direction: the
// surface is closed and every triangle winds the same way as its neighbours.
std::string WatertightProblem(const MeshData& mesh) {
    std::map<EdgeKey, int> edges;
    // The bound t + 2 < size skips an incomplete triple at the end, and an empty index list gives
    // no edges at all.
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        for (int k = 0; k < 3; ++k) {
            auto a = Snap(mesh.positions[mesh.indices[t + k]]);
            auto b = Snap(mesh.positions[mesh.indices[t + (k + 1) % 3]]);
            // An edge whose ends weld to one point has no direction to match. The other two edges
            // of such a collapsed triangle run opposite ways between the same points and balance
            // each other.
            if (a == b)
                continue;
            edges[std::tuple_cat(a, b)] += 1;
        }
    }
    for (const auto& [edge, count] : edges) {
        auto [ax, ay, az, bx, by, bz] = edge;
        auto back = edges.find({bx, by, bz, ax, ay, az});
        // An edge with no partner counts as zero backwards, so the rim of an open surface shows up
        // as 1 against 0. Only equality is required: 2 forwards and 2 backwards passes, as where
        // two closed parts touch along an edge.
        int reverse = back == edges.end() ? 0 : back->second;
        if (count != reverse)
            return "edge (" + std::to_string(ax) + "," + std::to_string(ay) + "," +
                   std::to_string(az) + ")->(" + std::to_string(bx) + "," + std::to_string(by) +
                   "," + std::to_string(bz) + ") used " + std::to_string(count) +
                   " times forwards and " + std::to_string(reverse) + " backwards";
    }
    // Empty text means no problem was found, which is also the answer for a mesh without
    // triangles.
    return {};
}

// Returns how far the points reach along d, as the largest dot product; for a unit d this is a
// distance from the origin. With no points the result stays at -1e30.
float Support(const std::vector<Vec3>& points, Vec3 d) {
    float best = -1e30f;
    for (Vec3 p : points)
        best = std::max(best, p.Dot(d));
    return best;
}

// Every generator with its defaults, and every variant its choices offer.
std::vector<std::string> EverySpec() {
    std::vector<std::string> specs;
    // A bare name leaves every parameter at its default.
    for (const MeshGenerator& g : MeshLibrary::Generators())
        specs.emplace_back(g.name);
    for (const char* shape :
         {"orange", "lemon", "lime", "pear", "peach", "strawberry", "pumpkin", "watermelon",
          "coconut", "banana", "potato", "carrot", "corn", "cucumber"})
        specs.push_back(std::string("Fruit:shape=") + shape);
    for (const char* style : {"swirl", "lollipop", "drop", "bean", "heart"})
        specs.push_back(std::string("Candy:style=") + style);
    for (const char* cut : {"emerald", "heart", "drop"})
        specs.push_back(std::string("Gem:cut=") + cut);
    for (const char* pattern :
         {"basket", "soccer", "volley", "tennis", "baseball", "beach", "golf", "football"})
        specs.push_back(std::string("Ball:pattern=") + pattern);
    for (const char* kind : {"saturn", "sun", "moon"})
        specs.push_back(std::string("Planet:kind=") + kind);
    for (const char* mood : {"laugh", "angry", "love", "like"})
        specs.push_back(std::string("Face:mood=") + mood);
    // These push parameters to small or large counts and switch optional parts off, where a
    // generator is likeliest to leave a gap. The Torus has a minor larger than its major.
    specs.insert(specs.end(), {"Gem:facets=3", "Gem:facets=24", "Fruit:shape=apple,stem=0,leaf=0",
                               "Pie:top=plain", "Sandwich:layers=3", "Bagel:seeds=0", "Can:band=0",
                               "Bottle:label=0,cap=cc2233", "Present:bow=0,ribbon=ffcc00",
                               "Fish:stripes=3,fins=0", "Virus:spikes=0", "Tube:segments=3",
                               "RoundedBox:radius=0", "Torus:major=0.2,minor=0.5"});
    return specs;
}

// GoogleTest accepts only letters, digits and underscores in parameter names, so
// "Fruit:shape=lemon" becomes "Fruit_shape_lemon". Names must also stay distinct: two specs that
// differ only in punctuation would collide.
std::string TestNameOf(const std::string& spec) {
    std::string name;
    for (char c : spec)
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

class EveryGenerator : public testing::TestWithParam<std::string> {
protected:
    // GoogleTest makes a new fixture for every test, so no mesh is carried over from one spec to
    // the next.
    MeshLibrary library;
};

TEST_P(EveryGenerator, BuildsWithDefaultsAndNormalsAgreeWithTheWinding) {
    std::string error;
    const MeshData* mesh = library.Find(GetParam(), &error);
    ASSERT_NE(mesh, nullptr) << error;
    ASSERT_GT(mesh->TriangleCount(), 0u);
    ASSERT_EQ(mesh->normals.size(), mesh->positions.size());
    // Colours are optional, but when present there must be one for each vertex.
    ASSERT_TRUE(mesh->colors.empty() || mesh->colors.size() == mesh->positions.size());
    for (Vec3 n : mesh->normals)
        ASSERT_NEAR(n.Length(), 1.0f, 1e-3f);
    int disagreeing = 0;
    for (std::size_t t = 0; t + 2 < mesh->indices.size(); t += 3) {
        std::uint32_t i0 = mesh->indices[t], i1 = mesh->indices[t + 1], i2 = mesh->indices[t + 2];
        // Has to come before the positions are read: the assertion ends the test on a bad index
        // instead of reading past the array.
        ASSERT_LT(std::max({i0, i1, i2}), mesh->positions.size());
        Vec3 a = mesh->positions[i0], b = mesh->positions[i1], c = mesh->positions[i2];
        // The cross product points to the side from which a, b, c run counter-clockwise, so its
        // direction comes from the index order alone and can be held against the stored normals.
        Vec3 face = (b - a).Cross(c - a);
        Vec3 vertex = mesh->normals[i0] + mesh->normals[i1] + mesh->normals[i2];
        // A cosine below 0.2 means more than about 78 degrees between the face and its summed
        // vertex normals. Smoothed normals may lean away from the face, but not that far.
        if (face.Normalized().Dot(vertex.Normalized()) < 0.2f)
            ++disagreeing;
    }
    EXPECT_EQ(disagreeing, 0) << "triangles whose winding opposes their normals";
}

TEST_P(EveryGenerator, IsClosedAndWoundOutwardsUnlessItIsAPlane) {
    const MeshData* mesh = library.Find(GetParam());
    ASSERT_NE(mesh, nullptr);
    // Skipping comes after the null check, so the plane must still build.
    if (GetParam() == "Plane")
        GTEST_SKIP() << "a plane is one open face";
    EXPECT_EQ(WatertightProblem(*mesh), "");
    // A mesh turned wholly inside out still pairs up its edges and passes the check above; only
    // the sign of the volume tells the two apart.
    EXPECT_GT(mesh->SignedVolume(), 0.0f);
}

TEST_P(EveryGenerator, HullPointsAreFewMeshPointsThatWrapTheMesh) {
    const MeshData* mesh = library.Find(GetParam());
    std::vector<Vec3> hull = library.ConvexHullPoints(GetParam());
    ASSERT_NE(mesh, nullptr);
    ASSERT_FALSE(hull.empty());
    EXPECT_LE(hull.size(), 42u);
    // Along any direction the hull reaches nearly as far as the mesh does.
    float size = mesh->BoundsSize().Length();
    // Spreads 200 directions over the sphere: z steps evenly from 0.995 down to -0.995 while the
    // angle turns about 137.5 degrees each time. Taking r from z keeps d at unit length, so the
    // supports are distances.
    for (int i = 0; i < 200; ++i) {
        float a = static_cast<float>(i) * 2.399963f,
              z = 1.0f - 2.0f * (static_cast<float>(i) + 0.5f) / 200;
        float r = std::sqrt(1 - z * z);
        Vec3 d{r * std::cos(a), z, r * std::sin(a)};
        // Hull points taken from the mesh can't reach beyond it, so the gap may be negative only
        // by rounding. The upper limit allows the reduced hull to fall short by 8% of the bounds'
        // diagonal.
        float gap = Support(mesh->positions, d) - Support(hull, d);
        EXPECT_GE(gap, -1e-5f);
        EXPECT_LE(gap, 0.08f * size) << "direction " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(MeshLibrary, EveryGenerator, testing::ValuesIn(EverySpec()),
                         [](const auto& spec) { return TestNameOf(spec.param); });

TEST(MeshLibrary, BeadShapesSpanOneUnitAboutTheOrigin) {
    const char* beads[] = {"Sphere", "Cube", "Capsule",   "Coin",     "Donut",
                           "Ring",   "Star", "Icosphere", "Cylinder", "Pyramid"};
    MeshLibrary library;
    for (const char* name : beads) {
        const MeshData* mesh = library.Find(name);
        ASSERT_NE(mesh, nullptr) << name;
        Vec3 size = mesh->BoundsSize();
        float longest = std::max({size.x, size.y, size.z});
        // The longest side may fall a little short of one unit but may exceed it only by rounding.
        EXPECT_GT(longest, 0.94f) << name;
        EXPECT_LE(longest, 1.0001f) << name;
        // The star turns about its centre of symmetry, which sits 0.05 off its bounds' centre.
        EXPECT_LT(mesh->BoundsCenter().Length(), 0.05f) << name;
    }
}

TEST(MeshLibrary, SkinObjectsSpanOneUnitAboutTheOrigin) {
    MeshLibrary library;
    for (const std::string& spec : EverySpec()) {
        // Matching by prefix leaves out variants along with the bare name, such as
        // "Tube:segments=3" with "Tube".
        if (spec.starts_with("Box") || spec.starts_with("Rounded") || spec.starts_with("Tube") ||
            spec.starts_with("Plane") || spec.starts_with("Cone") || spec.starts_with("Disc") ||
            spec.starts_with("Torus"))
            continue;
        const MeshData* mesh = library.Find(spec);
        ASSERT_NE(mesh, nullptr) << spec;
        Vec3 size = mesh->BoundsSize();
        EXPECT_LE(std::max({size.x, size.y, size.z}), 1.0001f) << spec;
        EXPECT_GT(std::max({size.x, size.y, size.z}), 0.9f) << spec;
    }
}

TEST(MeshLibrary, FlatBeadsLieInTheGroundPlane) {
    MeshLibrary library;
    for (const char* name : {"Coin", "Donut", "Ring", "Star"}) {
        Vec3 size = library.Find(name)->BoundsSize();
        // The thickness along y must be under half the smaller of the two horizontal sides, so a
        // bead standing upright fails.
        EXPECT_LT(size.y, 0.5f * std::min(size.x, size.z)) << name;
    }
}

TEST(MeshLibrary, ParametersShapeTheMeshAndSpellingsOfOneMeshShareIt) {
    MeshLibrary library;
    const MeshData* a = library.Find("RoundedBox:x=4,y=0.5,z=2,radius=0.2");
    const MeshData* b = library.Find("RoundedBox: z=2, radius=0.2,x=4 ,y=0.5");
    ASSERT_NE(a, nullptr);
    // Compares addresses, not contents: order and spaces in the parameters must not lead to a
    // second mesh.
    EXPECT_EQ(a, b);
    // The sizes asked for include the rounding: x=4 with radius 0.2 measures 4, not 4.4.
    EXPECT_NEAR(a->BoundsSize().x, 4.0f, 1e-4f);
    EXPECT_NEAR(a->BoundsSize().y, 0.5f, 1e-4f);
    EXPECT_NEAR(a->BoundsSize().z, 2.0f, 1e-4f);
    const MeshData* tube = library.Find("Tube:radius=2,height=3,thickness=0.25");
    ASSERT_NE(tube, nullptr);
    // A radius of 2 gives a width of 4, so radius is the outer one and the thickness doesn't add
    // to it.
    EXPECT_NEAR(tube->BoundsSize().x, 4.0f, 1e-3f);
    EXPECT_NEAR(tube->BoundsSize().y, 3.0f, 1e-4f);
    EXPECT_NE(library.Find("Box"), library.Find("Box:x=2"));
}

TEST(MeshLibrary, BadNamesAreRefusedWithAReasonAndTheLibraryCarriesOn) {
    struct Case {
        const char* spec;
        const char* says;
    } cases[] = {
        {"Teapot", "no generator named 'Teapot'"},
        {"", "letters and digits"},
        {"Box:x", "has no '='"},
        {"Box:x=", "has no value"},
        {"Box:x=1,x=2", "given twice"},
        {"Box:x=wide", "not a number"},
        {"Box:x=-1", "outside"},
        {"Box:colour=1", "unknown parameter 'colour'"},
        {"Sphere:segments=8", "takes no parameters"},
        {"Tube:segments=2.5", "not a whole number"},
    };
    MeshLibrary library;
    for (const Case& c : cases) {
        // Declared inside the loop so that a reason left by one case can't satisfy the next.
        std::string error;
        EXPECT_EQ(library.Find(c.spec, &error), nullptr) << c.spec;
        // Looks for a fragment only, so the wording around it may change freely.
        EXPECT_NE(error.find(c.says), std::string::npos) << c.spec << " gave: " << error;
        EXPECT_TRUE(library.ConvexHullPoints(c.spec).empty()) << c.spec;
    }
    // The same library that refused all the specs above must still build a good one.
    EXPECT_NE(library.Find("Box:x=2"), nullptr);
}

}  // namespace
}  // namespace engine
