#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace magbeads::e2e {

/// What a run of the executable gave: its exit status (-1 when killed by a signal) and output.
struct RunResult {
    int status = -1;
    std::string out;
    std::string err;
};

/// Runs the magbeads executable with `args` (each quoted), capturing both streams.
inline RunResult RunMagbeads(const std::vector<std::string>& args, const std::string& dir) {
    std::string outPath = dir + "/stdout.txt", errPath = dir + "/stderr.txt";
    std::string cmd = std::string("'") + MAGBEADS_BINARY + "'";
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

/// A fresh temporary folder, removed at the end of the test.
class TempDir {
public:
    TempDir() {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() /
                ("magbeads-e2e-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    [[nodiscard]] std::string Path() const { return path_.string(); }
    [[nodiscard]] std::string File(const std::string& name) const {
        return (path_ / name).string();
    }

private:
    std::filesystem::path path_;
};

/// The lines of a text, without empty ones.
inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream ss(text);
    for (std::string line; std::getline(ss, line);) {
        if (!line.empty())
            lines.push_back(line);
    }
    return lines;
}

}  // namespace magbeads::e2e
