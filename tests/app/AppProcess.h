#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/E2eContext.h"

namespace magbeads::app {

using e2e::RunResult;
using e2e::TempDir;

/// Runs `program` with `args` (each quoted) in `dir`, capturing both streams into files there;
/// `environment` ("NAME=value ...") is set for the program alone.
inline RunResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                            const std::string& dir, const std::string& environment = "") {
    std::string outPath = dir + "/stdout.txt", errPath = dir + "/stderr.txt";
    std::string cmd = "cd '" + dir + "' && " + environment + " '" + program + "'";
    for (const auto& a : args)
        cmd += " '" + a + "'";
    cmd += " >'" + outPath + "' 2>'" + errPath + "' </dev/null";
    int raw = std::system(cmd.c_str());
    RunResult r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    auto slurp = [](const std::string& p) {
        std::ifstream f(p);
        std::stringstream ss;
        ss << f.rdbuf();
        return ss.str();
    };
    r.out = slurp(outPath);
    r.err = slurp(errPath);
    return r;
}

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
