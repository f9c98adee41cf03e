/*
 * Builds an object's scene path by climbing its parents, and reads colours from hex text or number
 * arrays. A colour that fails a check is reported and leaves the target as it was.
 */
#include "platform/reflect/FieldCodec.h"

namespace engine {

std::string ReferencePath(const Object& object) {
    std::string path;
    const Object* o = &object;
    // The climb stops at the root, whose name stays out of the path: B under A gives "/A/B", or
    // "@A/B" below the template root.
    for (; o->Parent() != nullptr; o = o->Parent())
        path.insert(0, "/" + o->name);
    if (!path.empty() && o == &object.GetScene().TemplateRoot())
        path[0] = '@';
    return path.empty() ? "/" : path;
}

void FieldCodec<Color>::Read(Color& v, const Json& j, ReadContext& ctx, const std::string& ptr,
                             const Range&) {
    if (j.is_string()) {
        auto s = j.get<std::string>();
        bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                  s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
        if (!ok)
            return ctx.Error(ptr, "expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
        auto byte = [&](size_t at) {
            return static_cast<float>(std::stoi(s.substr(at, 2), nullptr, 16)) / 255.0f;
        };
        v = {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
        return;
    }
    // Alpha starts at 1, not v.a, so a three-number array gives an opaque colour.
    float f[4] = {v.r, v.g, v.b, 1.0f};
    if (!detail::ReadFloats(f, 3, j, ctx, ptr))
        return;
    for (float c : f) {
        if (c < 0 || c > 1)
            return ctx.Error(ptr, "colour channels lie in 0..1");
    }
    v = {f[0], f[1], f[2], f[3]};
}

}  // namespace engine
