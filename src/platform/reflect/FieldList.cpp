/*
 * Fills an owner from a JSON object, or remaps the handles it holds, by walking a table of field
 * descriptions. Reading follows the JSON keys, so a field the object leaves out keeps the value
 * the owner already has.
 */
#include "platform/reflect/FieldList.h"

namespace engine {

std::string EscapePointerToken(const std::string& token) {
    std::string out;
    for (char c : token) {
        if (c == '~') {
            // The tilde needs its own escape because it introduces both escapes: "a/b~c" becomes
            // "a~1b~0c".
            out += "~0";
        } else if (c == '/') {
            out += "~1";
        } else {
            out += c;
        }
    }
    return out;
}

void ReadFields(const std::vector<FieldInfo>& fields, void* owner, const Json& j, ReadContext& ctx,
                const std::string& pointer, std::string_view ownerName) {
    if (!j.is_object()) {
        ctx.Error(pointer, "expected an object of " + std::string(ownerName) + " fields, found " +
                               j.type_name());
        return;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        std::string p = pointer + "/" + EscapePointerToken(it.key());
        const FieldInfo* f = nullptr;
        for (const auto& candidate : fields) {
            if (candidate.name == it.key()) {
                f = &candidate;
                break;
            }
        }
        if (f == nullptr) {
            ctx.Error(p, "unknown field \"" + it.key() + "\" of " + std::string(ownerName));
            // An unknown key costs only itself; the remaining keys are still read.
            continue;
        }
        f->read(owner, it.value(), ctx, p);
    }
}

void RemapFields(const std::vector<FieldInfo>& fields, void* owner, const HandleRemapper& r) {
    for (const auto& f : fields) {
        if (f.remap)
            f.remap(owner, r);
    }
}

}  // namespace engine
