#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

namespace engine {

class Entity;

/// What reading a field from the scene file needs from the loader: a place for problems, a way
/// to resolve references once the whole file is read, and the named assets.
class ReadContext {
public:
    virtual ~ReadContext() = default;
    /// Records a problem at a JSON pointer ("/objects/0/components/1/BallCount").
    virtual void Error(const std::string& pointer, const std::string& message) = 0;
    /// Resolves `path` ("/Canvas/Button" or "/Canvas/Button#Image", templates as "@Bead") after
    /// the file is read and hands the target to `assign`; `className` is the component class
    /// wanted, empty for an object. `accepts` says whether a found component is of the wanted
    /// type.
    virtual void DeferReference(const std::string& pointer, std::string path, std::string className,
                                std::function<bool(Entity*)> accepts,
                                std::function<void(Entity*)> assign) = 0;
    /// The named asset of the given type, or nullptr (the caller reports the error).
    virtual std::shared_ptr<const void> FindAsset(std::type_index type, std::string_view name) = 0;
};

}  // namespace engine
