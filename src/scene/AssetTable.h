#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace magbeads {

/// The scene file's named assets (materials, meshes, sprites, clips), shared with the fields
/// that name them.
class AssetTable {
public:
    /// Adds `asset` under its own name; false when that name is taken for this kind.
    template <class T>
    bool Add(std::shared_ptr<const T> asset) {
        std::string name = asset->name;
        return ByType(typeid(T)).emplace(std::move(name), std::move(asset)).second;
    }
    /// The asset of kind T named `name`, or nullptr.
    template <class T>
    [[nodiscard]] std::shared_ptr<const T> Find(std::string_view name) const {
        return std::static_pointer_cast<const T>(Find(typeid(T), name));
    }
    /// The asset of the given kind named `name`, or nullptr.
    [[nodiscard]] std::shared_ptr<const void> Find(std::type_index type,
                                                   std::string_view name) const;
    /// Every asset of kind T, by name.
    template <class T>
    [[nodiscard]] std::vector<std::shared_ptr<const T>> All() const {
        std::vector<std::shared_ptr<const T>> out;
        auto it = byType_.find(typeid(T));
        if (it != byType_.end()) {
            for (const auto& [name, asset] : it->second)
                out.push_back(std::static_pointer_cast<const T>(asset));
        }
        return out;
    }

private:
    using Named = std::map<std::string, std::shared_ptr<const void>, std::less<>>;
    Named& ByType(std::type_index type) { return byType_[type]; }
    std::map<std::type_index, Named> byType_;
};

}  // namespace magbeads
