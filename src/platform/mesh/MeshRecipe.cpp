/*
 * Parses a mesh spec such as "Gem:facets=8,cut=drop" into a name and text parameters, then hands
 * them out as typed values. Parse checks only the syntax and fails at once. The typed getters
 * check meaning later: on a bad value they note a problem and return the fallback, so a builder
 * can run to its end without testing each read. Raw, which the getters share, records every key
 * asked for, and Problem uses that record to find parameters nobody read. Problem therefore gives
 * its full answer only after the builder has run.
 */
#include "platform/mesh/MeshRecipe.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace engine {

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// A decimal number written as from_chars reads one (no sign '+', no spaces, no hex), through
// strtof: not every standard library this game builds with has from_chars for float.
bool ParseDecimal(const std::string& text, float& value) {
    // strtof itself would skip leading white space and accept '+' and hex, so these are turned
    // down beforehand.
    if (text.empty() || text.front() == '+' || text.find_first_of(" \t\n\r\f\vxX") != text.npos)
        return false;
    char* end = nullptr;
    // strtof sets errno only on failure, so an old value must be cleared. "1e99" then fails by
    // range, and "1.5m" fails because end stops at the 'm'.
    errno = 0;
    value = std::strtof(text.c_str(), &end);
    return errno == 0 && end == text.c_str() + text.size();
}

// Keeps ':', ',' and '=' out of names and keys, so the text Canonical writes splits at the same
// places when parsed again.
bool IsWord(std::string_view s) {
    if (s.empty())
        return false;
    for (char c : s) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!ok)
            return false;
    }
    return true;
}

std::string Quoted(std::string_view s) {
    return "'" + std::string(s) + "'";
}

}  // namespace

std::optional<MeshRecipe> MeshRecipe::Parse(std::string_view text, std::string* error) {
    auto fail = [&](const std::string& message) -> std::optional<MeshRecipe> {
        if (error)
            *error = "mesh " + Quoted(text) + ": " + message;
        return std::nullopt;
    };
    MeshRecipe spec;
    std::size_t colon = text.find(':');
    // Without a colon, find returns npos and substr takes the whole text as the name.
    std::string_view name = Trim(text.substr(0, colon));
    if (!IsWord(name))
        return fail("the name must be letters and digits");
    spec.name_ = std::string(name);
    if (colon == std::string_view::npos)
        return spec;
    std::string_view rest = text.substr(colon + 1);
    // An empty rest ends the loop, so "Gem:" has no parameters and one trailing comma is accepted.
    // An empty item before a comma, as in "a=1,,b=2", fails for want of '='.
    while (!rest.empty()) {
        std::size_t comma = rest.find(',');
        std::string_view item = Trim(rest.substr(0, comma));
        rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
        std::size_t eq = item.find('=');
        if (eq == std::string_view::npos)
            return fail("parameter " + Quoted(item) + " has no '='");
        // Splits at the first '=', so a value may contain further ones.
        std::string_view key = Trim(item.substr(0, eq)), value = Trim(item.substr(eq + 1));
        if (!IsWord(key))
            return fail("parameter name " + Quoted(key) + " is not a word");
        if (value.empty())
            return fail("parameter " + Quoted(key) + " has no value");
        // emplace leaves an existing key alone and reports false, which makes a repeated key an
        // error instead of letting one value silently win.
        if (!spec.params_.emplace(std::string(key), std::string(value)).second)
            return fail("parameter " + Quoted(key) + " is given twice");
    }
    return spec;
}

// Built from the trimmed parts, so specs that differ only in spaces around them give the same
// text. Values stay as spelled: "8" and "8.0" remain different, and defaults are not filled in.
std::string MeshRecipe::Canonical() const {
    std::string out = name_;
    char sep = ':';
    for (const auto& [key, value] : params_) {
        out += sep;
        out += key;
        out += '=';
        out += value;
        sep = ',';
    }
    return out;
}

// The key is recorded even when the parameter is absent. A builder that reads a key only on some
// paths makes Problem call it unknown on the others.
const std::string* MeshRecipe::Raw(std::string_view key) {
    read_.emplace(key);
    auto it = params_.find(key);
    return it == params_.end() ? nullptr : &it->second;
}

// Keeps the first message; later ones are dropped.
void MeshRecipe::Fail(std::string message) {
    if (problem_.empty())
        problem_ = std::move(message);
}

float MeshRecipe::Number(std::string_view key, float fallback, float min, float max) {
    const std::string* raw = Raw(key);
    if (!raw)
        return fallback;
    float value = 0;
    // strtof also reads "inf" and "nan", which the isfinite test rejects. The limits below are
    // inclusive and apply to a given value, not to the fallback.
    if (!ParseDecimal(*raw, value) || !std::isfinite(value)) {
        Fail(std::string(key) + "=" + *raw + " is not a number");
        return fallback;
    }
    if (value < min || value > max) {
        Fail(std::string(key) + "=" + *raw + " is outside " + std::to_string(min) + " to " +
             std::to_string(max));
        return fallback;
    }
    return value;
}

int MeshRecipe::Integer(std::string_view key, int fallback, int min, int max) {
    const std::string* raw = Raw(key);
    if (!raw)
        return fallback;
    int value = 0;
    auto [end, ec] = std::from_chars(raw->data(), raw->data() + raw->size(), value);
    // from_chars stops at the first character it cannot use, so "8.5" leaves ".5" unread and is
    // refused. A number too large for int sets ec and gets the same message.
    if (ec != std::errc{} || end != raw->data() + raw->size()) {
        Fail(std::string(key) + "=" + *raw + " is not a whole number");
        return fallback;
    }
    if (value < min || value > max) {
        Fail(std::string(key) + "=" + *raw + " is outside " + std::to_string(min) + " to " +
             std::to_string(max));
        return fallback;
    }
    return value;
}

std::string MeshRecipe::Choice(std::string_view key, std::string_view fallback,
                               std::initializer_list<std::string_view> options) {
    const std::string* raw = Raw(key);
    if (!raw)
        return std::string(fallback);
    // The match is exact, including case.
    for (std::string_view option : options)
        if (*raw == option)
            return *raw;
    std::string known;
    for (std::string_view option : options)
        known += (known.empty() ? "" : ", ") + std::string(option);
    Fail(std::string(key) + "=" + *raw + " is not one of " + known);
    return std::string(fallback);
}

bool MeshRecipe::Flag(std::string_view key, bool fallback) {
    const std::string* raw = Raw(key);
    if (!raw)
        return fallback;
    if (*raw == "0" || *raw == "1")
        return *raw == "1";
    Fail(std::string(key) + "=" + *raw + " must be 0 or 1");
    return fallback;
}

Color MeshRecipe::Colour(std::string_view key, Color fallback) {
    const std::string* raw = Raw(key);
    if (!raw)
        return fallback;
    unsigned value = 0;
    auto [end, ec] = std::from_chars(raw->data(), raw->data() + raw->size(), value, 16);
    // Exactly six hex digits are required, so neither a short form nor a "0x" prefix passes, and
    // the value cannot overflow.
    if (raw->size() != 6 || ec != std::errc{} || end != raw->data() + raw->size()) {
        Fail(std::string(key) + "=" + *raw + " is not a colour rrggbb");
        return fallback;
    }
    auto channel = [&](int shift) { return static_cast<float>((value >> shift) & 0xffu) / 255.0f; };
    // "ff8000" gives red 255/255 = 1, green 128/255, about 0.5, and blue 0. The text has no alpha,
    // so the fallback's is kept.
    return {channel(16), channel(8), channel(0), fallback.a};
}

std::string MeshRecipe::Problem() const {
    if (!problem_.empty())
        return problem_;
    // A bad value is reported ahead of an unknown key; an empty result means neither was found.
    for (const auto& [key, value] : params_)
        if (!read_.contains(key))
            return "unknown parameter " + Quoted(key);
    return {};
}

}  // namespace engine
