#include "scene/ParseSceneJson.h"

#include <algorithm>
#include <string>

#include "platform/reflect/FieldList.h"

namespace magbeads {

namespace {

using engine::Json;

/// Builds the document from the parser's events, in time linear in the text: a key written
/// twice in one object is found by looking it up in the object being built, and reported at its
/// pointer; the later value is kept, as JSON readers do.
class DocumentBuilder final : public Json::json_sax_t {
public:
    explicit DocumentBuilder(std::vector<SceneProblem>& duplicates) : duplicates_(duplicates) {}

    bool null() override { return Put(nullptr) != nullptr; }
    bool boolean(bool v) override { return Put(v) != nullptr; }
    bool number_integer(Json::number_integer_t v) override { return Put(v) != nullptr; }
    bool number_unsigned(Json::number_unsigned_t v) override { return Put(v) != nullptr; }
    bool number_float(Json::number_float_t v, const Json::string_t&) override {
        return Put(v) != nullptr;
    }
    bool string(Json::string_t& v) override { return Put(std::move(v)) != nullptr; }
    bool binary(Json::binary_t& v) override { return Put(Json::binary(std::move(v))) != nullptr; }
    bool start_object(std::size_t) override { return Open(Json::object()); }
    bool start_array(std::size_t) override { return Open(Json::array()); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }
    bool key(Json::string_t& key) override {
        Frame& top = open_.back();
        auto [it, fresh] = top.value->get_ref<Json::object_t&>().try_emplace(key);
        if (!fresh) {
            duplicates_.push_back(
                {PointerOf(open_.size() - 1) + "/" + engine::EscapePointerToken(key),
                 "key \"" + key + "\" is written twice in one object"});
            it->second = nullptr;
        }
        top.slot = &it->second;
        top.token = engine::EscapePointerToken(key);
        return true;
    }
    bool parse_error(std::size_t position, const std::string& lastToken,
                     const Json::exception& e) override {
        // A syntax error counts the characters read; a number that does not fit is known only
        // once its token is read whole, so point at the token's start.
        bool syntax = dynamic_cast<const Json::parse_error*>(&e) != nullptr;
        errorByte =
            syntax || position < lastToken.size() ? position : position - lastToken.size() + 1;
        error = e.what();
        return false;
    }

    /// The document once the parse succeeded.
    Json document;
    /// Characters read up to the error (the offending one is the last), and the parser's text.
    std::size_t errorByte = 0;
    std::string error;

private:
    struct Frame {
        Json* value;
        Json* slot = nullptr;  // in an object, the value of the key read last
        std::string token;     // how this container names the child being read
    };

    /// Places a value where the parser is; returns where it went.
    Json* Put(Json&& value) {
        if (open_.empty()) {
            document = std::move(value);
            return &document;
        }
        Frame& top = open_.back();
        if (top.value->is_array()) {
            top.token = std::to_string(top.value->size());
            top.value->push_back(std::move(value));
            return &top.value->back();
        }
        *top.slot = std::move(value);
        return top.slot;
    }
    bool Open(Json&& container) {
        Json* placed = Put(std::move(container));
        open_.push_back({placed, nullptr, {}});
        return true;
    }
    bool Close() {
        open_.pop_back();
        return true;
    }
    /// The pointer of the container open at `depth` (0: the document).
    std::string PointerOf(size_t depth) const {
        std::string p;
        for (size_t i = 0; i < depth; ++i)
            p += "/" + open_[i].token;
        return p;
    }

    std::vector<SceneProblem>& duplicates_;
    std::vector<Frame> open_;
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
    DocumentBuilder builder(duplicates);
    if (Json::sax_parse(text.begin(), text.end(), &builder)) {
        problems.insert(problems.end(), duplicates.begin(), duplicates.end());
        return std::move(builder.document);
    }
    problems.push_back(SyntaxProblem(text, builder.errorByte, builder.error));
    return std::nullopt;
}

}  // namespace magbeads
