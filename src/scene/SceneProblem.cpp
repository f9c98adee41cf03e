/*
 * Formats problems as lines of text and sorts them by JSON pointer, comparing the pointers token
 * by token.
 */
#include "scene/SceneProblem.h"

#include <algorithm>

namespace magbeads {

std::string FormatProblem(std::string_view file, const SceneProblem& problem) {
    std::string out(file);
    out += ": ";
    if (problem.line > 0) {
        out += "line " + std::to_string(problem.line) + ", column " +
               std::to_string(problem.column) + ": ";
    } else if (!problem.pointer.empty()) {
        out += problem.pointer + ": ";
    }
    return out + problem.message;
}

std::string FormatProblems(std::string_view file, const std::vector<SceneProblem>& problems) {
    std::string out;
    for (const auto& p : problems)
        out += FormatProblem(file, p) + "\n";
    return out;
}

namespace {

// Splits "/objects/10/name" into "objects", "10" and "name"; an empty pointer gives no tokens. Any
// other must start with a slash, as its first character is dropped unseen. The views refer to the
// caller's text.
std::vector<std::string_view> Tokens(std::string_view pointer) {
    std::vector<std::string_view> tokens;
    while (!pointer.empty()) {
        pointer.remove_prefix(1);  // the leading '/'
        size_t end = pointer.find('/');
        tokens.push_back(pointer.substr(0, end));
        pointer = end == std::string_view::npos ? std::string_view{} : pointer.substr(end);
    }
    return tokens;
}

// At most nine digits, so the value fits even a 32-bit long and stol in TokenLess cannot go out of
// range.
bool IsIndex(std::string_view token) {
    return !token.empty() && token.size() < 10 &&
           std::all_of(token.begin(), token.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool TokenLess(std::string_view a, std::string_view b) {
    // Puts "2" before "10", which a text comparison would reverse.
    if (IsIndex(a) && IsIndex(b))
        return std::stol(std::string(a)) < std::stol(std::string(b));
    return a < b;
}

// A prefix sorts first, so "/objects/2" precedes "/objects/2/name". Comparing whole strings would
// let "/a-b" fall between "/a" and "/a/b", since "-" sorts below "/".
bool PointerLess(std::string_view a, std::string_view b) {
    auto ta = Tokens(a);
    auto tb = Tokens(b);
    return std::lexicographical_compare(ta.begin(), ta.end(), tb.begin(), tb.end(), TokenLess);
}

}  // namespace

void SortProblems(std::vector<SceneProblem>& problems) {
    std::stable_sort(problems.begin(), problems.end(),
                     [](const SceneProblem& a, const SceneProblem& b) {
                         return PointerLess(a.pointer, b.pointer);
                     });
}

}  // namespace magbeads
