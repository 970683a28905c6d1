/*
 * Finishes a frame in window space. DrawPost brings the offscreen scene colour to the target, by a
 * plain blit when no effect is wanted and otherwise through a Post shader variant. DrawUi then
 * fits its role on top: it asks the renderer's provider for a draw list, checks it, uploads it and
 * draws its commands in list order, so later ones cover earlier ones. Both change global GL state
 * and leave depth testing and culling off after drawing.
 */
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"
#include "platform/render/GlBackend.h"
#include "platform/render/Renderer.h"
#include "platform/ui/DrawList.h"

namespace tv {

void GlBackend::DrawPost(Renderer& r, glm::ivec2 target, bool withVignette) {
    const Vignette& v = r.postProcess().vignette;
    // The bits pick the shader variant. withVignette brings in the vignette code even when the
    // settings have it off; the strength sent below is then 0.
    std::uint32_t features = 0;
    if (r.quality().colourGrade) features |= shader_features::kGrade;
    if ((v.enabled && v.intensity > 0.0f) || withVignette) features |= shader_features::kVignette;
    if (features == 0) {
        // Only scaling: the driver's blit does it for a fraction of a full-screen draw's cost.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // The scissor test also clips blits, so a rectangle left over from earlier drawing would
        // cut the image.
        glDisable(GL_SCISSOR_TEST);
        glBlitFramebuffer(0, 0, sceneSize_.x, sceneSize_.y, 0, 0, target.x, target.y, GL_COLOR_BUFFER_BIT,
                          GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return;
    }
    GlProgram& p = Program(ShaderProgramId::Post, features);
    glUseProgram(p.id);
    // The third component is the aspect ratio, 1920 by 1080 giving about 1.78; a zero height
    // divides by 1 instead.
    glUniform4f(p.Loc("uVignette"), v.enabled ? std::clamp(v.intensity, 0.0f, 1.0f) : 0.0f,
                std::clamp(v.smoothness, 0.0f, 1.0f), float(target.x) / float(std::max(target.y, 1)), 0.0f);
    glUniform3f(p.Loc("uVignetteColor"), v.color.r, v.color.g, v.color.b);
    glUniform2f(p.Loc("uVignetteCenter"), v.center.x, v.center.y);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sceneColor_);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    // Three vertices are drawn with no buffer bound here, but a core profile still demands a
    // vertex array object.
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // Depth clears obey the write mask too, so leaving it off would stop the next one from
    // working.
    glDepthMask(GL_TRUE);
}

void GlBackend::DrawUi(Renderer& r, glm::ivec2 target, RenderStats& stats) {
    if (!r.uiProvider) return;
    const ui::DrawList* list = r.uiProvider(glm::vec2(target));
    if (!list || list->commands.empty() || list->vertices.empty() || list->indices.empty()) return;
    // An index past the vertices would make the GPU read outside the buffer: refuse the whole list.
    const std::size_t vertexCount = list->vertices.size();
    for (std::uint32_t i : list->indices) {
        if (i >= vertexCount) {
            // A bad list may come back every frame, so the flag limits the error to one log entry.
            if (!badUiListLogged_)
                Log::Error("Renderer: UI draw list has index {} past its {} vertices; not drawn", i,
                           vertexCount);
            badUiListLogged_ = true;
            return;
        }
    }
    const glm::vec2 space = glm::max(list->screenSize, glm::vec2(1));
    // Converts list units to framebuffer pixels: a 960 by 540 list on a 1920 by 1080 target scales
    // by 2.
    const glm::vec2 toPixels = glm::vec2(target) / space;

    // Panels and shapes have no image: their program samples nothing.
    GlProgram* programs[2] = {&Program(ShaderProgramId::Ui, 0),
                              &Program(ShaderProgramId::Ui, shader_features::kMainTexture)};
    // Uniforms belong to a program object, so both variants need the screen size.
    for (GlProgram* p : programs) {
        glUseProgram(p->id);
        glUniform2f(p->Loc("uScreenSize"), space.x, space.y);
    }
    // Matches neither variant, so the first drawn command selects its program.
    int bound = -1;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Straight alpha for colour; alpha itself accumulates the usual way.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_SCISSOR_TEST);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(list->vertices.size() * sizeof(ui::DrawVertex)),
                 list->vertices.data(), GL_STREAM_DRAW);
    // The element buffer binding is stored in the vertex array, so uiVao_ has to be bound before
    // this.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(list->indices.size() * 4), list->indices.data(),
                 GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    const std::size_t indexCount = list->indices.size();
    for (const ui::DrawCommand& cmd : list->commands) {
        // A command that reaches past the index list is cut short, never read out of bounds.
        if (cmd.indexCount == 0 || cmd.indexOffset >= indexCount) continue;
        const std::uint32_t count =
            std::uint32_t(std::min<std::size_t>(cmd.indexCount, indexCount - cmd.indexOffset));
        glm::vec2 lo = glm::vec2(cmd.clip.x, cmd.clip.y) * toPixels;
        glm::vec2 hi = glm::vec2(cmd.clip.x + cmd.clip.z, cmd.clip.y + cmd.clip.w) * toPixels;
        // Rounding outwards keeps partly covered edge pixels. Clamping to the target can leave
        // nothing, and such commands are skipped.
        lo = glm::clamp(glm::floor(lo), glm::vec2(0), glm::vec2(target));
        hi = glm::clamp(glm::ceil(hi), glm::vec2(0), glm::vec2(target));
        if (hi.x <= lo.x || hi.y <= lo.y) continue;
        // GL scissor is bottom-up; the UI is top-down.
        glScissor(GLint(lo.x), GLint(target.y - hi.y), GLsizei(hi.x - lo.x), GLsizei(hi.y - lo.y));
        const int textured = cmd.texture ? 1 : 0;
        if (textured != bound) {
            glUseProgram(programs[textured]->id);
            bound = textured;
        }
        if (cmd.texture) glBindTexture(GL_TEXTURE_2D, UiTextureFor(cmd.texture));
        // Leftover indices that make no whole triangle are dropped, 10 becoming 9. The last
        // argument is a byte offset, so index 6 starts at byte 24.
        glDrawElements(GL_TRIANGLES, GLsizei(count - count % 3), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(std::uintptr_t(cmd.indexOffset) * 4));
        ++stats.uiCommands;
        ++stats.drawCalls;
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
}

}  // namespace tv
