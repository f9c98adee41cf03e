/*
 * Reads scene files and turns a build's outcome into a started scene or a list of problems.
 * Loading and checking share ReadText and SceneBuilder; they differ in that loading calls EndLoad
 * on a sound scene, while checking builds into a local scene and drops it.
 */
#include "scene/SceneLoader.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

#include "scene/SceneBuilder.h"

namespace magbeads {

namespace {

/// The file's text, or nullopt with a problem saying why it cannot be read.
std::optional<std::string> ReadText(const std::string& path, std::vector<SceneProblem>& problems) {
    std::error_code ec;
    // Tested first because on some platforms a directory opens as a stream and fails only on
    // reading. The error_code overload does not throw: a missing path gives false and fails at the
    // open below.
    if (std::filesystem::is_directory(path, ec)) {
        problems.push_back({"", "cannot read the scene file: it is a directory"});
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        problems.push_back(
            {"", std::string("cannot read the scene file: ") + std::strerror(errno)});
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        problems.push_back({"", "cannot read the scene file"});
        return std::nullopt;
    }
    return text.str();
}

}  // namespace

SceneLoadResult SceneLoader::LoadText(std::string_view text, engine::Scene& scene) const {
    SceneBuilder builder(scene, registry_);
    SceneLoadResult result;
    // Build leaves a sound scene loading, so EndLoad is what starts it. After a failed build there
    // is nothing to end here.
    if (builder.Build(text)) {
        scene.EndLoad();
        result.assets = std::move(builder.Assets());
    }
    result.problems = std::move(builder.Problems());
    return result;
}

SceneLoadResult SceneLoader::LoadFile(const std::string& path, engine::Scene& scene) const {
    SceneLoadResult result;
    if (auto text = ReadText(path, result.problems))
        return LoadText(*text, scene);
    return result;
}

std::vector<SceneProblem> SceneLoader::CheckText(std::string_view text) const {
    // Declared before the builder, which keeps a reference to it and so must be destroyed first.
    engine::Scene scene;
    SceneBuilder builder(scene, registry_);
    builder.Build(text);
    // Problems() returns a reference to a member, so without the move the list would be copied.
    return std::move(builder.Problems());
}

std::vector<SceneProblem> SceneLoader::CheckFile(const std::string& path) const {
    std::vector<SceneProblem> problems;
    if (auto text = ReadText(path, problems))
        return CheckText(*text);
    return problems;
}

int CheckScene(const std::string& path, std::ostream& err, const engine::TypeRegistry& registry) {
    auto problems = SceneLoader(registry).CheckFile(path);
    if (problems.empty())
        return 0;
    err << FormatProblems(path, problems);
    return 2;
}

int CheckScene(const std::string& path) {
    return CheckScene(path, std::cerr);
}

}  // namespace magbeads
