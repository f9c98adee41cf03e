#include "scene/SceneLoader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <optional>

#include "scene/SceneBuilder.h"

namespace magbeads {

namespace {

std::string Reason(const char* what) {
    return std::string("cannot read the scene file: ") + what;
}

/// What kind of file `mode` is, when it is not a regular file.
const char* NotRegular(mode_t mode) {
    if (S_ISDIR(mode))
        return "it is a directory";
    if (S_ISFIFO(mode))
        return "it is a pipe, not a regular file";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "it is a device, not a regular file";
    if (S_ISSOCK(mode))
        return "it is a socket, not a regular file";
    return S_ISREG(mode) ? nullptr : "it is not a regular file";
}

/// Closes the descriptor when it goes.
struct FileDescriptor {
    int fd;
    ~FileDescriptor() {
        if (fd >= 0)
            ::close(fd);
    }
};

/// The file's text, or nullopt with a problem saying why it cannot be read. Only a regular file
/// of at most kMaxSceneFileBytes is read; anything else is refused at once, without waiting on a
/// pipe's writer or reading a device.
std::optional<std::string> ReadText(const std::string& path, std::vector<SceneProblem>& problems) {
    // O_NONBLOCK: opening a pipe nobody writes to would otherwise wait for a writer.
    FileDescriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    struct stat info {};
    if (file.fd < 0 || ::fstat(file.fd, &info) != 0) {
        problems.push_back({"", Reason(std::strerror(errno))});
        return std::nullopt;
    }
    if (const char* why = NotRegular(info.st_mode)) {
        problems.push_back({"", Reason(why)});
        return std::nullopt;
    }
    if (static_cast<uintmax_t>(info.st_size) > kMaxSceneFileBytes) {
        problems.push_back({"", "the scene file is " + std::to_string(info.st_size) +
                                    " bytes, more than the " + std::to_string(kMaxSceneFileBytes) +
                                    " a scene file may have"});
        return std::nullopt;
    }
    // Read until the end, or one byte past the limit for a file that grew since fstat.
    std::string text(static_cast<size_t>(info.st_size), '\0');
    size_t got = 0;
    for (;;) {
        if (got == text.size()) {
            if (got > kMaxSceneFileBytes)
                break;
            text.resize(std::min(std::max<size_t>(2 * got, 4096), kMaxSceneFileBytes + 1));
        }
        ssize_t n = ::read(file.fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            problems.push_back({"", Reason(std::strerror(errno))});
            return std::nullopt;
        }
        if (n == 0)
            break;
        got += static_cast<size_t>(n);
    }
    if (got > kMaxSceneFileBytes) {
        problems.push_back({"", "the scene file grew past the " +
                                    std::to_string(kMaxSceneFileBytes) +
                                    " bytes a scene file may have while it was read"});
        return std::nullopt;
    }
    text.resize(got);
    return text;
}

}  // namespace

SceneLoadResult SceneLoader::LoadText(std::string_view text, engine::Scene& scene) const {
    SceneBuilder builder(scene, registry_, requiredClasses_);
    SceneLoadResult result;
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
    engine::Scene scene;
    SceneBuilder builder(scene, registry_, requiredClasses_);
    builder.Build(text);
    return std::move(builder.Problems());
}

std::vector<SceneProblem> SceneLoader::CheckFile(const std::string& path) const {
    std::vector<SceneProblem> problems;
    if (auto text = ReadText(path, problems))
        return CheckText(*text);
    return problems;
}

int CheckScene(const std::string& path, std::ostream& err, const SceneLoader& loader) {
    auto problems = loader.CheckFile(path);
    if (problems.empty())
        return 0;
    err << FormatProblems(path, problems);
    return 2;
}

}  // namespace magbeads
