/*
 * Turns scene text into a JSON document or into reported problems. KeyTracker runs as the parser's
 * callback and collects repeated keys, which reach the caller only when the whole text parses. On
 * failure the exception's text is trimmed and its byte count becomes a line and column; when the
 * exception has no position, ErrorLocator reads the text a second time to find it.
 */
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

    // Keeps one frame for each open object or array. Returning true keeps the parsed value in the
    // document.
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
                // The closed container is itself an element of the array now on top, so the pop
                // must come first. In [[1],2] the outer index is 1 when 2 is reached.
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
        // Elements finished so far, which is also the index of the one being read.
        size_t index = 0;
        std::string key;
        std::set<std::string, std::less<>> keys;
    };

    void OnKey(std::string key) {
        Frame& top = frames_.back();
        // The insert fails when the key was seen before, so a key written three times is reported
        // twice.
        if (!top.keys.insert(key).second) {
            problems_.push_back({PointerOfTop() + "/" + engine::EscapePointerToken(key),
                                 "key \"" + key + "\" is written twice in one object"});
        }
        // Moved last, because the report above still reads it. Pointers to anything nested in this
        // key's value are built from it.
        top.key = std::move(key);
    }
    void NextElement() {
        // An object needs no count, as its position is its key. The stack is empty once the root
        // closes.
        if (!frames_.empty() && frames_.back().array)
            ++frames_.back().index;
    }
    std::string PointerOfTop() const {
        std::string p;
        // The top frame is left out because OnKey adds its key. In {"a":[{"b":1,"b":2}]} this
        // gives "/a/0" and the report points at "/a/0/b".
        for (size_t i = 0; i + 1 < frames_.size(); ++i) {
            const Frame& f = frames_[i];
            p += "/" + (f.array ? std::to_string(f.index) : engine::EscapePointerToken(f.key));
        }
        return p;
    }

    std::vector<SceneProblem>& problems_;
    std::vector<Frame> frames_;
};

/// nlohmann's text is "[json.exception.parse_error.101] parse error at line L, column C: what"
/// or "[json.exception.out_of_range.406] what"; keep the "what".
std::string SyntaxMessage(const std::string& what) {
    std::string message = what;
    if (message.rfind("[json.exception.", 0) == 0) {
        if (size_t end = message.find("] "); end != std::string::npos)
            message.erase(0, end + 2);
    }
    // The position is cut as well, since SyntaxProblem reports it as line and column.
    if (message.rfind("parse error", 0) == 0) {
        if (size_t at = message.find(": "); at != std::string::npos)
            message.erase(0, at + 2);
    }
    return message;
}

/// Reads the text only to learn where the parser gives up: errors such as a number too large for
/// a double come as exceptions that carry no position.
class ErrorLocator : public Json::json_sax_t {
public:
    // These handlers drop what they are given; true lets the parser go on.
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(Json::number_integer_t) override { return true; }
    bool number_unsigned(Json::number_unsigned_t) override { return true; }
    bool number_float(Json::number_float_t, const Json::string_t&) override { return true; }
    bool string(Json::string_t&) override { return true; }
    bool binary(Json::binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(Json::string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t position, const std::string& lastToken,
                     const Json::exception&) override {
        // The position counts through the token's end, so position 10 and a token of 3 characters
        // give 8, its first. The comparison keeps the unsigned subtraction from wrapping.
        byte = position >= lastToken.size() ? position - lastToken.size() + 1 : position;
        return false;
    }

    /// Characters read up to the first of the token the parser gave up on; 0 when it did not.
    std::size_t byte = 0;
};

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
    // Kept apart so that a failed parse reports just the syntax error.
    std::vector<SceneProblem> duplicates;
    KeyTracker tracker(duplicates);
    try {
        // std::ref makes the parser call this tracker and not a copy of it.
        Json doc = Json::parse(text.begin(), text.end(), std::ref(tracker));
        problems.insert(problems.end(), duplicates.begin(), duplicates.end());
        return doc;
    } catch (const Json::parse_error& e) {
        // This handler must stand before the one for the base class, which would also match.
        problems.push_back(SyntaxProblem(text, e.byte, e.what()));
    } catch (const Json::exception& e) {
        ErrorLocator locator;
        Json::sax_parse(text.begin(), text.end(), &locator);
        // Zero means the second read found no failing token, so the message goes out without a
        // position.
        if (locator.byte > 0)
            problems.push_back(SyntaxProblem(text, locator.byte, e.what()));
        else
            problems.push_back({"", SyntaxMessage(e.what())});
    }
    return std::nullopt;
}

}  // namespace magbeads
