#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "support/RunProgram.h"
#include "support/TempDir.h"

namespace magbeads::app {

using support::RunProgram;
using support::RunResult;
using support::TempDir;

/// The magbeads executable under test.
inline std::string Magbeads() {
    return MAGBEADS_BINARY;
}

/// The shipped scene file; empty, with `why` set, when it is missing or fails its checks.
inline std::string ShippedScene(const std::string& dir, std::string& why) {
    std::string path = std::string(MAGBEADS_ASSETS) + "/scene.json";
    if (!std::filesystem::exists(path)) {
        why = "the shipped scene " + path + " does not exist yet";
        return {};
    }
    RunResult check = RunProgram(Magbeads(), {"--check-scene", "--scene", path}, dir);
    if (check.status != 0) {
        why = "the shipped scene fails --check-scene:\n" + check.err;
        return {};
    }
    return path;
}

}  // namespace magbeads::app
