/*
 * Looks an asset up by type, then by name; a miss at either step gives nullptr.
 */
#include "scene/AssetTable.h"

namespace magbeads {

std::shared_ptr<const void> AssetTable::Find(std::type_index type, std::string_view name) const {
    auto kind = byType_.find(type);
    if (kind == byType_.end())
        return nullptr;
    auto it = kind->second.find(name);
    return it == kind->second.end() ? nullptr : it->second;
}

}  // namespace magbeads
