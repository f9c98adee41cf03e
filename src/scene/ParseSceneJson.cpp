#include "scene/ParseSceneJson.h"

#include <algorithm>
#include <functional>
#include <set>
#include <string>

#include "platform/reflect/FieldList.h"

namespace magbeads {

namespace {

using engine::Json;

/// Follows the parser through the document to know the pointer of each key it meets.
class KeyTracker {
public:
    explicit KeyTracker(std::vector<SceneProblem>& problems) : problems_(problems) {}

    bool operator()(int /*depth*/, Json::parse_event_t event, Json& parsed) {
        switch (event) {
            case Json::parse_event_t::object_start:
                frames_.emplace_back().array = false;
                break;
            case Json::parse_event_t::array_start:
                frames_.emplace_back().array = true;
                break;
            case Json::parse_event_t::key:
                OnKey(parsed.get<std::string>());
                break;
            case Json::parse_event_t::object_end:
            case Json::parse_event_t::array_end:
                frames_.pop_back();
                NextElement();
                break;
            case Json::parse_event_t::value:
                NextElement();
                break;
        }
        return true;
    }

private:
    struct Frame {
        bool array = false;
        size_t index = 0;
        std::string key;
        std::set<std::string, std::less<>> keys;
    };

    void OnKey(std::string key) {
        Frame& top = frames_.back();
        if (!top.keys.insert(key).second) {
            problems_.push_back({PointerOfTop() + "/" + engine::EscapePointerToken(key),
                                 "key \"" + key + "\" is written twice in one object"});
        }
        top.key = std::move(key);
    }
    void NextElement() {
        if (!frames_.empty() && frames_.back().array)
            ++frames_.back().index;
    }
    std::string PointerOfTop() const {
        std::string p;
        for (size_t i = 0; i + 1 < frames_.size(); ++i) {
            const Frame& f = frames_[i];
            p += "/" + (f.array ? std::to_string(f.index) : engine::EscapePointerToken(f.key));
        }
        return p;
    }

    std::vector<SceneProblem>& problems_;
    std::vector<Frame> frames_;
};

/// nlohmann's text is "[json.exception.parse_error.101] parse error at line L, column C: what";
/// keep the "what".
std::string SyntaxMessage(const std::string& what) {
    size_t at = what.find(": ");
    return at == std::string::npos ? what : what.substr(at + 2);
}

SceneProblem SyntaxProblem(std::string_view text, size_t byte, const std::string& what) {
    // `byte` counts the characters read, so the offending one is at byte - 1 (or the end).
    size_t at = std::min(byte > 0 ? byte - 1 : 0, text.size());
    std::string_view before = text.substr(0, at);
    size_t lastBreak = before.rfind('\n');
    size_t lineStart = lastBreak == std::string_view::npos ? 0 : lastBreak + 1;
    SceneProblem p;
    p.message = SyntaxMessage(what);
    p.line = static_cast<int>(1 + std::count(before.begin(), before.end(), '\n'));
    p.column = static_cast<int>(at - lineStart + 1);
    return p;
}

}  // namespace

std::optional<engine::Json> ParseSceneJson(std::string_view text,
                                           std::vector<SceneProblem>& problems) {
    std::vector<SceneProblem> duplicates;
    KeyTracker tracker(duplicates);
    try {
        Json doc = Json::parse(text.begin(), text.end(), std::ref(tracker));
        problems.insert(problems.end(), duplicates.begin(), duplicates.end());
        return doc;
    } catch (const Json::parse_error& e) {
        problems.push_back(SyntaxProblem(text, e.byte, e.what()));
    } catch (const Json::exception& e) {
        problems.push_back({"", SyntaxMessage(e.what())});
    }
    return std::nullopt;
}

}  // namespace magbeads
