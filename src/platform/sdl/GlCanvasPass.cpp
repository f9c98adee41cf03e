/*
 * Uploads a canvas's vertices into one streaming buffer and issues one draw call per canvas draw,
 * in list order, so later draws land on top. Textures come from the shared cache: a font atlas for
 * text, a sprite otherwise. Creation builds the program and vertex layout once, and the drawing
 * step then reuses them, changing only uniforms and the bound texture between draws.
 */
#include "platform/sdl/GlCanvasPass.h"

#include <cstddef>

#include "platform/sdl/GlShaders.h"

namespace engine {

std::unique_ptr<GlCanvasPass> GlCanvasPass::Create(GlTextureCache& textures, std::string* error) {
    std::unique_ptr<GlCanvasPass> pass(new GlCanvasPass(textures));
    pass->program_ =
        GlProgram::Create("canvas", shaders::kCanvasVertex, shaders::kCanvasFragment, error);
    // Returning here destroys the pass while its buffer names are still zero, which the GL delete
    // calls ignore.
    if (!pass->program_)
        return nullptr;
    glGenVertexArrays(1, &pass->vertexArray_);
    glGenBuffers(1, &pass->vertexBuffer_);
    glBindVertexArray(pass->vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, pass->vertexBuffer_);
    // Each pointer call records the array buffer bound at that moment, so both the vertex array
    // and the buffer must be bound before this runs.
    auto attribute = [](GLuint location, GLint size, std::size_t offset) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, sizeof(CanvasVertex),
                              BufferOffset(offset));
    };
    attribute(0, 2, offsetof(CanvasVertex, position));
    attribute(1, 2, offsetof(CanvasVertex, uv));
    attribute(2, 2, offsetof(CanvasVertex, local));
    attribute(3, 4, offsetof(CanvasVertex, color));
    glBindVertexArray(0);
    return pass;
}

GlCanvasPass::~GlCanvasPass() {
    glDeleteVertexArrays(1, &vertexArray_);
    glDeleteBuffers(1, &vertexBuffer_);
}

void GlCanvasPass::Draw(const RenderCanvas& canvas, Vec2 size, std::vector<std::string>& problems) {
    const std::vector<CanvasVertex>& vertices = canvas.Vertices();
    if (vertices.empty())
        return;
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    // Storage grows to twice the need and never shrinks: 300 vertices allocate room for 600, and
    // later canvases of up to 600 only overwrite the contents.
    if (vertices.size() > capacity_) {
        capacity_ = vertices.size() * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * sizeof(CanvasVertex)),
                     nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0,
                    static_cast<GLsizeiptr>(vertices.size() * sizeof(CanvasVertex)),
                    vertices.data());

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // These factors expect colours already multiplied by their alpha; straight colours would come
    // out too bright at translucent edges.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program_->Use();
    program_->Set("uScreen", size);
    program_->Set("uTexture", 0);
    glActiveTexture(GL_TEXTURE0);
    for (const CanvasDraw& draw : canvas.Draws()) {
        GLuint texture = 0;
        if (draw.kind == CanvasDraw::Kind::Text) {
            const RenderFont* font = canvas.Face(draw.bold);
            // Text without a face is skipped silently, while a sprite that fails is reported and
            // the remaining draws go on.
            if (!font)
                continue;
            texture = textures_.FontAtlas(*font);
        } else {
            std::string error;
            texture = textures_.Sprite(draw.sprite, &error);
            if (!texture) {
                problems.push_back(error);
                continue;
            }
        }
        glBindTexture(GL_TEXTURE_2D, texture);
        program_->Set("uText", draw.kind == CanvasDraw::Kind::Text ? 1 : 0);
        program_->Set("uFillMethod", static_cast<int>(draw.fillMethod));
        program_->Set("uFillAmount", draw.fillAmount);
        program_->Set("uFillOrigin", draw.fillOrigin);
        program_->Set("uFillClockwise", draw.fillClockwise ? 1 : 0);
        program_->Set("uOutlineColor", draw.outlineColor);
        program_->Set("uOutlineEdge", draw.outlineEdge);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(draw.first),
                     static_cast<GLsizei>(draw.count));
    }
    // Blending is switched off again, but depth testing and culling stay disabled, so a pass that
    // needs them must enable them itself.
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

}  // namespace engine
