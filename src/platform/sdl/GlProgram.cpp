/*
 * Compiles and links a vertex and fragment shader pair and sets the uniforms of the result.
 * `Create` either returns a linked program or frees what it made and reports the log. The `Set`
 * overloads go through `Uniform`, which remembers each location, and they act on the program in
 * use, so `Use` must come first.
 */
#include "platform/sdl/GlProgram.h"

#include <string>
#include <vector>

namespace engine {

namespace {

std::string InfoLog(GLuint id, bool program) {
    GLint length = 0;
    program ? glGetProgramiv(id, GL_INFO_LOG_LENGTH, &length)
            : glGetShaderiv(id, GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed byte is kept, so that an empty log still reads as an empty string.
    std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)));
    program ? glGetProgramInfoLog(id, length, nullptr, log.data())
            : glGetShaderInfoLog(id, length, nullptr, log.data());
    return log.data();
}

// The shaders are written once, for GLSL 3.30 core, in what GLSL ES 3.00 also has; an OpenGL ES
// context is given them under its own version line, with the default precisions it asks for.
std::string ForContext(std::string_view source) {
    constexpr std::string_view kCore = "#version 330 core\n";
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // Only sources that open with the exact core line are rewritten; any other text, or a context
    // without a version string, gets the source as written.
    if (version == nullptr || !std::string_view(version).starts_with("OpenGL ES") ||
        !source.starts_with(kCore))
        return std::string(source);
    return "#version 300 es\nprecision highp float;\nprecision highp int;\n"
           "precision highp sampler2DShadow;\n" +
           std::string(source.substr(kCore.size()));
}

GLuint Compile(GLenum kind, std::string_view written, std::string* error) {
    GLuint shader = glCreateShader(kind);
    const std::string source = ForContext(written);
    const char* text = source.data();
    // The length is passed along, so GL does not look for a terminating zero.
    auto length = static_cast<GLint>(source.size());
    glShaderSource(shader, 1, &text, &length);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        if (error)
            *error = InfoLog(shader, false);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

std::unique_ptr<GlProgram> GlProgram::Create(std::string_view name, std::string_view vertex,
                                             std::string_view fragment, std::string* error) {
    std::string log;
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex, &log);
    // The fragment shader is tried only when the vertex shader compiled, so `log` holds the first
    // failure.
    GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, fragment, &log) : 0;
    if (!vs || !fs) {
        if (vs)
            glDeleteShader(vs);
        if (error)
            *error = "shader '" + std::string(name) + "' does not compile: " + log;
        return nullptr;
    }
    GLuint id = glCreateProgram();
    glAttachShader(id, vs);
    glAttachShader(id, fs);
    glLinkProgram(id);
    // An attached shader is only marked for deletion here, and GL frees it together with the
    // program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (!ok) {
        if (error)
            *error = "shader '" + std::string(name) + "' does not link: " + InfoLog(id, true);
        glDeleteProgram(id);
        return nullptr;
    }
    return std::unique_ptr<GlProgram>(new GlProgram(id));
}

GlProgram::~GlProgram() {
    glDeleteProgram(id_);
}

void GlProgram::Use() const {
    glUseProgram(id_);
}

GLint GlProgram::Uniform(const char* name) {
    auto it = uniforms_.find(name);
    if (it != uniforms_.end())
        return it->second;
    GLint location = glGetUniformLocation(id_, name);
    // A name the linked program does not use gives -1, which is remembered too. GL ignores values
    // set at -1, so callers may set uniforms that a shader variant leaves out.
    uniforms_.emplace(name, location);
    return location;
}

void GlProgram::Set(const char* name, int value) {
    glUniform1i(Uniform(name), value);
}
void GlProgram::Set(const char* name, float value) {
    glUniform1f(Uniform(name), value);
}
void GlProgram::Set(const char* name, Vec2 v) {
    glUniform2f(Uniform(name), v.x, v.y);
}
void GlProgram::Set(const char* name, Vec3 v) {
    glUniform3f(Uniform(name), v.x, v.y, v.z);
}
void GlProgram::Set(const char* name, Color c) {
    glUniform4f(Uniform(name), c.r, c.g, c.b, c.a);
}
void GlProgram::Set(const char* name, const Mat4& m) {
    // `GL_FALSE` means no transposing: the sixteen floats are passed as they lie, column by
    // column.
    glUniformMatrix4fv(Uniform(name), 1, GL_FALSE, m.m);
}

}  // namespace engine
