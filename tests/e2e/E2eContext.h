#pragma once

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "support/RunProgram.h"
#include "support/TempDir.h"

namespace magbeads::e2e {

using support::RunResult;
using support::TempDir;

/// Runs the magbeads executable with `args` (each quoted) in `dir`, capturing both streams.
inline RunResult RunMagbeads(const std::vector<std::string>& args, const std::string& dir) {
    return support::RunProgram(MAGBEADS_BINARY, args, dir);
}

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
