#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/core/Math.h"
#include "platform/sdl/GlApi.h"

namespace engine {

/// A linked shader program with its uniform locations looked up by name.
class GlProgram {
public:
    /// Compiles and links; nullptr with `error` holding the driver's log when it fails.
    static std::unique_ptr<GlProgram> Create(std::string_view name, std::string_view vertex,
                                             std::string_view fragment, std::string* error);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    /// Makes this the current program.
    void Use() const;
    /// Location of a uniform, -1 when the program has none of that name.
    GLint Uniform(const char* name);

    void Set(const char* name, int value);
    void Set(const char* name, float value);
    void Set(const char* name, Vec2 value);
    void Set(const char* name, Vec3 value);
    void Set(const char* name, Color value);
    void Set(const char* name, const Mat4& value);

private:
    explicit GlProgram(GLuint id) : id_(id) {}
    GLuint id_;
    std::unordered_map<std::string, GLint> uniforms_;
};

}  // namespace engine
