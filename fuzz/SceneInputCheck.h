#pragma once

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Scene.h"
#include "scene/SceneLoader.h"

namespace magbeads::fuzz {

/// The text as JSON (discarded when it is none), and whether some object in it writes a key twice:
/// the loader then points at the first writing, which the parsed document has lost.
struct ParsedText {
    nlohmann::json doc;
    bool duplicateKeys = false;

    explicit ParsedText(std::string_view text) {
        std::vector<std::set<std::string>> keys;
        auto track = [&](int, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
            using Event = nlohmann::json::parse_event_t;
            if (event == Event::object_start)
                keys.emplace_back();
            else if (event == Event::object_end)
                keys.pop_back();
            else if (event == Event::key && !keys.back().insert(parsed.get<std::string>()).second)
                duplicateKeys = true;
            return true;
        };
        doc = nlohmann::json::parse(text.begin(), text.end(), std::ref(track), false);
    }
};

/// Why one problem fails to say where and what: empty when it names a place in the file
/// (a pointer whose parent is in the document, a line and column inside the text, or the whole
/// file) and says what is wrong there.
inline std::string UnclearProblem(std::string_view text, const ParsedText& parsed,
                                  const SceneProblem& problem) {
    if (problem.message.empty())
        return "a problem without a message";
    if (problem.line > 0) {
        auto lines = std::count(text.begin(), text.end(), '\n') + 1;
        if (!problem.pointer.empty() || problem.column < 1 || problem.line > lines)
            return "line " + std::to_string(problem.line) + ", column " +
                   std::to_string(problem.column) + " is not a place in the text";
        return "";
    }
    if (problem.pointer.empty() || parsed.doc.is_discarded())
        return "";
    try {
        nlohmann::json::json_pointer pointer(problem.pointer);
        // Rules may point at a field the file leaves at its default; its owner must be there.
        if (!parsed.duplicateKeys && !pointer.empty() &&
            !parsed.doc.contains(pointer.parent_pointer()))
            return "pointer " + problem.pointer + " leads nowhere in the file";
    } catch (const nlohmann::json::exception&) {
        return "pointer \"" + problem.pointer + "\" is no JSON pointer";
    }
    return "";
}

/// Why loading `text` into `scene` broke the loader's promises, or empty when it kept them: a
/// refused scene is left empty, every problem says where and what, and text that is no JSON is
/// refused with a line and column.
inline std::string BrokenPromise(std::string_view text, const SceneLoadResult& result,
                                 engine::Scene& scene) {
    if (result.Ok())
        return "";
    if (scene.Root().ChildCount() != 0 || scene.TemplateRoot().ChildCount() != 0)
        return "a refused scene kept objects";
    ParsedText parsed(text);
    bool located = false;
    for (const SceneProblem& problem : result.problems) {
        if (std::string why = UnclearProblem(text, parsed, problem); !why.empty())
            return why + ": " + FormatProblem("scene", problem);
        located = located || problem.line > 0;
    }
    if (parsed.doc.is_discarded() && !located)
        return "text that is no JSON was refused without a line and column";
    return "";
}

}  // namespace magbeads::fuzz
