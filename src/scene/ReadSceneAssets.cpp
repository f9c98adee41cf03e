/*
 * Fills the asset table from a JSON object that holds one section for each kind of asset.
 * ReadSceneAssets picks the type and the reader from the section's key, and ReadSection walks the
 * names inside. Materials are read field by field, the other kinds from a single string. Problems
 * go to the context with the pointer of the entry at fault, and reading goes on, so one run can
 * report several.
 */
#include "scene/ReadSceneAssets.h"

#include "platform/assets/AudioClipAsset.h"
#include "platform/assets/Material.h"
#include "platform/assets/Mesh.h"
#include "platform/assets/Sprite.h"
#include "platform/reflect/FieldList.h"
#include "scene/SuggestName.h"

namespace magbeads {

using engine::Json;

namespace {

// The list is built on the first call and shared by all materials read afterwards.
const engine::FieldList<engine::Material>& MaterialFields() {
    static const engine::FieldList<engine::Material> fields = [] {
        engine::FieldList<engine::Material> f;
        f.Field("color", &engine::Material::color)
            .Field("emissionColor", &engine::Material::emissionColor)
            .Field("transparent", &engine::Material::transparent)
            .Field("smoothness", &engine::Material::smoothness, {0, 1})
            .Field("metallic", &engine::Material::metallic, {0, 1});
        return f;
    }();
    return fields;
}

/// Walks one section, a JSON object of assets by name; `read` makes the asset from its value
/// or returns nullptr after reporting why not.
template <class T, class Read>
void ReadSection(const Json& section, const std::string& pointer, engine::ReadContext& ctx,
                 AssetTable& table, Read read) {
    if (!section.is_object()) {
        return ctx.Error(pointer, std::string("expected an object of ") + T::kAssetKind +
                                      "s by name, found " + section.type_name());
    }
    for (auto it = section.begin(); it != section.end(); ++it) {
        // The name is escaped because a slash in it would otherwise read as a further level of the
        // pointer.
        std::string p = pointer + "/" + engine::EscapePointerToken(it.key());
        if (it.key().empty()) {
            ctx.Error(p, engine::detail::WithArticle(T::kAssetKind) + " needs a name");
            continue;
        }
        // A null asset has already been reported by the reader, so it is left out and the next
        // entry follows.
        if (auto asset = read(it.key(), it.value(), p))
            table.Add<T>(std::move(asset));
    }
}

/// Meshes, sprites and clips are a generator text each.
template <class T>
std::shared_ptr<const T> ReadGenerated(const std::string& name, const Json& j, const std::string& p,
                                       engine::ReadContext& ctx, std::string T::*text) {
    // The type test must come first, since get<std::string> throws on any other type.
    if (!j.is_string() || j.get<std::string>().empty()) {
        // An empty string is spelled out because its type name alone would look like the right
        // kind of value.
        ctx.Error(p, "expected the generator text of " +
                         engine::detail::WithArticle(T::kAssetKind) + ", found " +
                         (j.is_string() ? "an empty string" : j.type_name()));
        return nullptr;
    }
    auto asset = std::make_shared<T>();
    asset->name = name;
    // The member pointer lets one function fill the differently named text fields of the three
    // types. It is applied to the raw pointer because shared_ptr has no ->* operator. The text is
    // stored as it stands and not checked here.
    asset.get()->*text = j.get<std::string>();
    return asset;
}

}  // namespace

void ReadSceneAssets(const Json& assets, const std::string& pointer, engine::ReadContext& ctx,
                     AssetTable& table) {
    if (!assets.is_object()) {
        return ctx.Error(pointer, std::string("expected an object with materials, meshes, "
                                              "sprites and clips, found ") +
                                      assets.type_name());
    }
    // No section is required: an empty object adds nothing and reports nothing.
    for (auto it = assets.begin(); it != assets.end(); ++it) {
        const std::string& kind = it.key();
        std::string p = pointer + "/" + engine::EscapePointerToken(kind);
        if (kind == "materials") {
            ReadSection<engine::Material>(
                it.value(), p, ctx, table, [&](const std::string& name, const Json& j, auto& at) {
                    auto m = std::make_shared<engine::Material>();
                    m->name = name;
                    // Field problems go to the context, but the material is still returned and
                    // added, so a later lookup of its name finds it.
                    engine::ReadFields(MaterialFields().All(), m.get(), j, ctx, at, "material");
                    return std::shared_ptr<const engine::Material>(std::move(m));
                });
        } else if (kind == "meshes") {
            ReadSection<engine::Mesh>(
                it.value(), p, ctx, table, [&](auto& name, auto& j, auto& at) {
                    return ReadGenerated(name, j, at, ctx, &engine::Mesh::generator);
                });
        } else if (kind == "sprites") {
            ReadSection<engine::Sprite>(
                it.value(), p, ctx, table, [&](auto& name, auto& j, auto& at) {
                    return ReadGenerated(name, j, at, ctx, &engine::Sprite::generator);
                });
        } else if (kind == "clips") {
            ReadSection<engine::AudioClipAsset>(
                it.value(), p, ctx, table, [&](auto& name, auto& j, auto& at) {
                    return ReadGenerated(name, j, at, ctx, &engine::AudioClipAsset::synth);
                });
        } else {
            // The contents of an unknown section are not read; the hint is drawn from the four
            // known keys.
            ctx.Error(p, "unknown asset kind \"" + kind + "\"" +
                             DidYouMean(kind, {"materials", "meshes", "sprites", "clips"}));
        }
    }
}

}  // namespace magbeads
