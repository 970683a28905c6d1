/*
 * Keeps GPU copies of meshes, textures and UI images in maps keyed by the CPU object's address,
 * and sizes the framebuffers for the scene and the shadow maps. A lookup returns the cached copy
 * while its recorded version still matches, and otherwise uploads again into the same GL names.
 * SweepCaches later deletes the copies whose source has expired, or, for UI images, has gone
 * unused. Uploads and resizes leave their texture or framebuffer bound while cache hits bind
 * nothing, so callers must bind what they need themselves.
 */
#include <algorithm>
#include <cstring>

#include "platform/engine/Log.h"
#include "platform/render/GlBackend.h"
#include "platform/render/Texture.h"
#include "platform/ui/DrawList.h"

namespace tv {
namespace {
// One interleaved vertex as it lies in the vertex buffer. MeshFor describes these fields to GL as
// attributes 0 to 3, in this order, so a change here must be matched there.
struct PackedVertex {
    float position[3];
    float normal[3];
    float uv[2];
    std::uint32_t color;
};
// Eight floats and one packed colour: 12 + 12 + 8 + 4 = 36 bytes, which leaves no padding to
// upload.
static_assert(sizeof(PackedVertex) == 36);

// GL ignores the name 0, so this also works on an entry that never got buffers. Zeroing the names
// matters: vao == 0 is how MeshFor knows it has to create them again.
void DeleteMesh(GpuMesh& m) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
    m.vao = m.vbo = m.ibo = 0;
}
}  // namespace

// The result points into meshes_. An unordered_map keeps its elements in place when it grows, so
// the pointer stays good until SweepCaches erases the entry. Null means there is nothing to draw:
// no mesh, no positions or indices, or data that failed validation.
const GpuMesh* GlBackend::MeshFor(const std::shared_ptr<Mesh>& mesh) {
    if (!mesh) return nullptr;
    // Looked up first: a mesh released after its upload has no arrays left and still draws.
    if (auto it = meshes_.find(mesh.get()); it != meshes_.end()) {
        GpuMesh& g = it->second;
        // An expired source at this address means a new mesh took the old one's memory.
        if (g.vao && !g.source.expired() && g.source.lock().get() == mesh.get() &&
            g.version == mesh->version())
            return &g;
    }
    if (mesh->positions.empty() || mesh->indices.empty()) return nullptr;
    GpuMesh& g = meshes_[mesh.get()];
    // Must be worked out before g.source is overwritten. A new entry has an expired source and so
    // counts as different, which gets its first failure logged whatever its version is.
    bool sameSource = !g.source.expired() && g.source.lock().get() == mesh.get();
    if (std::string why = mesh->Validate(); !why.empty()) {
        if (g.version != mesh->version() || !sameSource)
            Log::Error("Renderer: mesh \"{}\" is not drawn: {}", mesh->name, why);
        // The rejected mesh is remembered without buffers. It is validated again on the next call,
        // but the error is not repeated until its version changes or another mesh takes the
        // address.
        g.source = mesh;
        g.version = mesh->version();
        if (g.vao) DeleteMesh(g);
        return nullptr;
    }
    // The vertex array stores the attribute layout and the index buffer binding, so both are set
    // up once, while it is bound.
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        const GLsizei s = sizeof(PackedVertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, s,
                              reinterpret_cast<void*>(offsetof(PackedVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, s,
                              reinterpret_cast<void*>(offsetof(PackedVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, s,
                              reinterpret_cast<void*>(offsetof(PackedVertex, uv)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, s,
                              reinterpret_cast<void*>(offsetof(PackedVertex, color)));
    } else {
        glBindVertexArray(g.vao);
        // The GL_ARRAY_BUFFER binding is not part of the vertex array, unlike the index buffer, so
        // it has to be restored before the upload.
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    }
    const Mesh* src = mesh.get();
    Mesh withNormals;
    // Missing or miscounted normals are computed on a temporary mesh, which leaves the caller's
    // mesh unchanged.
    if (mesh->normals.size() != mesh->positions.size()) {
        withNormals.positions = mesh->positions;
        withNormals.indices = mesh->indices;
        withNormals.RecalculateNormals();
    }
    const auto& normals = src->normals.size() == src->positions.size() ? src->normals : withNormals.normals;
    std::vector<PackedVertex> verts(src->positions.size());
    for (std::size_t i = 0; i < verts.size(); ++i) {
        auto& v = verts[i];
        std::memcpy(v.position, &src->positions[i], sizeof(v.position));
        std::memcpy(v.normal, &normals[i], sizeof(v.normal));
        // UVs and colours may be shorter than the positions: the remaining vertices get UV (0, 0)
        // and opaque white.
        glm::vec2 uv = i < src->uvs.size() ? src->uvs[i] : glm::vec2(0);
        v.uv[0] = uv.x;
        v.uv[1] = uv.y;
        v.color = i < src->colors.size() ? src->colors[i] : 0xffffffffu;
    }
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(verts.size() * sizeof(PackedVertex)), verts.data(),
                 GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(src->indices.size() * 4), src->indices.data(),
                 GL_STATIC_DRAW);
    // Unbound so that a later index buffer binding cannot replace the one stored in this mesh's
    // vertex array.
    glBindVertexArray(0);
    g.source = mesh;
    g.version = mesh->version();
    // Counted before the release below, after which the mesh may have no indices left to count.
    g.indexCount = src->indices.size();
    if (mesh->releaseAfterUpload) mesh->ReleaseCpuCopy();
    return &g;
}

// Falls back to the white texture when there is no texture or too few pixels; at four bytes a
// pixel, a 2x2 image needs 16. The caller always gets a name it can bind.
GLuint GlBackend::TextureFor(const std::shared_ptr<Texture>& texture) {
    if (!texture) return whiteTexture_;
    // Looked up first: a texture released after its upload has no pixels left and still draws.
    if (auto it = textures_.find(texture.get()); it != textures_.end()) {
        const GpuTexture& g = it->second;
        if (g.id && !g.source.expired() && g.source.lock().get() == texture.get() &&
            g.version == texture->version())
            return g.id;
    }
    if (texture->image.empty() ||
        texture->image.rgba.size() < std::size_t(texture->width()) * texture->height() * 4)
        return whiteTexture_;
    GpuTexture& g = textures_[texture.get()];
    if (!g.id) glGenTextures(1, &g.id);
    glBindTexture(GL_TEXTURE_2D, g.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Material colours are authored in sRGB; the sampler hands the shader linear values.
    glTexImage2D(GL_TEXTURE_2D, 0, texture->srgb ? GL_SRGB8_ALPHA8 : GL_RGBA8, texture->width(),
                 texture->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, texture->image.rgba.data());
    GLint wrap = texture->wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    GLint mag = texture->linearFilter ? GL_LINEAR : GL_NEAREST;
    // Without mipmaps the minifying filter must be a plain one, since GL treats a texture with a
    // mipmap filter and missing levels as incomplete.
    GLint min = !texture->mipmaps        ? mag
                : !texture->linearFilter ? GL_NEAREST_MIPMAP_NEAREST
                : texture->blendMips     ? GL_LINEAR_MIPMAP_LINEAR
                                         : GL_LINEAR_MIPMAP_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    // The smaller levels are derived from level 0, so they are rebuilt after every upload.
    if (texture->mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    g.source = texture;
    g.version = texture->version();
    // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
    // The version is untouched, so later lookups still hit the cache.
    if (texture->releaseAfterUpload) std::vector<std::uint8_t>().swap(texture->image.rgba);
    return g.id;
}

GLuint GlBackend::UiTextureFor(const ui::ImageData* image) {
    if (!image || image->width <= 0 || image->height <= 0 ||
        image->rgba.size() < std::size_t(image->width) * image->height * 4)
        return whiteTexture_;
    GpuUiTexture& g = uiTextures_[image];
    // Stamped on cache hits too, because SweepCaches judges by this alone whether the image is
    // still in use.
    g.lastFrame = frame_;
    if (g.id && g.version == image->version && g.width == image->width && g.height == image->height)
        return g.id;
    if (!g.id) glGenTextures(1, &g.id);
    glBindTexture(GL_TEXTURE_2D, g.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Stored as plain RGBA8, so the sampler returns UI colours as they are, with no sRGB
    // conversion.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image->width, image->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image->rgba.data());
    GLint f = image->linearFilter ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    g.version = image->version;
    g.width = image->width;
    g.height = image->height;
    return g.id;
}

// Erasing entries invalidates pointers handed out by MeshFor, so this must not run while collected
// draw items still hold them.
void GlBackend::SweepCaches() {
    // Casters not seen for a while (gone, or out of the light's square) are forgotten.
    std::erase_if(motion_, [&](const auto& e) { return frame_ - e.second.seenFrame > 120; });
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.source.expired()) {
            DeleteMesh(it->second);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.source.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
    // UI images are not reference counted: drop what the UI stopped drawing a while ago.
    for (auto it = uiTextures_.begin(); it != uiTextures_.end();) {
        // An image last drawn in frame 100 is kept through frame 160 and deleted by a sweep in
        // frame 161. If it is drawn again later, it is simply uploaded again.
        if (frame_ - it->second.lastFrame > 60) {
            glDeleteTextures(1, &it->second.id);
            it = uiTextures_.erase(it);
        } else {
            ++it;
        }
    }
}

// The GL names are made once and a new size only replaces their storage, which loses the old
// picture. The size is recorded even if the framebuffer turns out incomplete, so the error is
// logged once per resize and not every frame.
void GlBackend::EnsureSceneTarget(glm::ivec2 size) {
    if (sceneFbo_ && size == sceneSize_) return;
    if (!sceneFbo_) {
        glGenFramebuffers(1, &sceneFbo_);
        glGenTextures(1, &sceneColor_);
        glGenRenderbuffers(1, &sceneDepth_);
    }
    sceneSize_ = size;
    glBindTexture(GL_TEXTURE_2D, sceneColor_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mipmaps, which this texture does not have.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size.x, size.y);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Error("Renderer: the {}x{} scene target is incomplete", size.x, size.y);
}

// Sizes two depth maps alike: the one for the complete shadows and the one holding only the
// casters that stand still.
void GlBackend::EnsureShadowMap(int size) {
    if (shadowFbo_ && size == shadowSize_) return;
    if (!shadowFbo_) {
        glGenFramebuffers(1, &shadowFbo_);
        glGenTextures(1, &shadowDepth_);
        glGenFramebuffers(1, &stillFbo_);
        glGenTextures(1, &stillDepth_);
    }
    shadowSize_ = size;
    // New storage discards both maps' contents, so neither may be reused on the strength of an
    // equal ShadowKey until it has been drawn again.
    shadowValid_ = false;
    stillValid_ = false;
    shadowTexture_ = 0;
    for (auto [fbo, depth] : {std::pair{shadowFbo_, shadowDepth_}, std::pair{stillFbo_, stillDepth_}}) {
        glBindTexture(GL_TEXTURE_2D, depth);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Hardware depth comparison: each tap is already a 2x2 filtered lookup.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        // A lookup passes when the compared depth is no greater than the stored one: against a
        // stored 0.5, a depth of 0.4 gives 1 (lit) and 0.6 gives 0 (shadowed).
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth, 0);
        GLenum none = GL_NONE;
        // These framebuffers have no colour attachment, so colour drawing and reading are turned
        // off. The setting belongs to the bound framebuffer and is therefore made for each of the
        // two.
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            Log::Error("Renderer: the {}px shadow map is incomplete", size);
    }
}

}  // namespace tv
