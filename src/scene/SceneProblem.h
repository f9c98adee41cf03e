#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace magbeads {

/// One thing wrong with a scene file: where (a JSON pointer into the file, or a line and column
/// when the text is not JSON at all) and what.
struct SceneProblem {
    /// JSON pointer to the offending value ("/objects/2/components/1/BallCount"); "" for the
    /// whole file.
    std::string pointer;
    /// What is wrong, in the level designer's terms.
    std::string message;
    /// 1-based line of a JSON syntax error; 0 when the problem is located by `pointer`.
    int line = 0;
    /// 1-based column of a JSON syntax error.
    int column = 0;
};

/// The problem as one line: "FILE: /pointer: message", "FILE: line L, column C: message", or
/// "FILE: message" for the whole file.
[[nodiscard]] std::string FormatProblem(std::string_view file, const SceneProblem& problem);

/// Every problem, one line each (each ending in a newline).
[[nodiscard]] std::string FormatProblems(std::string_view file,
                                         const std::vector<SceneProblem>& problems);

/// Orders problems by where they are in the file: pointer by pointer, array indexes compared as
/// numbers, so the problems of one object stay together; problems at one place keep their order.
void SortProblems(std::vector<SceneProblem>& problems);

}  // namespace magbeads
