#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace magbeads::support {

/// What a run of a program gave: its exit status (-1 when killed by a signal) and output.
struct RunResult {
    int status = -1;
    std::string out;
    std::string err;
};

/// The whole text of the file at `path`; empty when it cannot be read.
inline std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// Runs `program` with `args` (each quoted) in the folder `dir`, with no input, capturing both
/// streams into files there; `environment` ("NAME=value ...") is set for the program alone.
inline RunResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                            const std::string& dir, const std::string& environment = "") {
    const std::string outPath = dir + "/stdout.txt", errPath = dir + "/stderr.txt";
    std::string command = "cd '" + dir + "' && " + environment + " '" + program + "'";
    for (const std::string& arg : args)
        command += " '" + arg + "'";
    command += " >'" + outPath + "' 2>'" + errPath + "' </dev/null";
    const int raw = std::system(command.c_str());
    RunResult result;
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    result.out = ReadText(outPath);
    result.err = ReadText(errPath);
    return result;
}

}  // namespace magbeads::support
