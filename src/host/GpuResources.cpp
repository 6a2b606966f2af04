/*
 * Keeps one GPU copy per mesh or texture, keyed by the original's address and guarded by a weak
 * pointer and a version. Find goes through Lookup, which decides whether the copy is stale and
 * frees it if so, and then Upload fills it again. Sweep drops the copies whose originals are gone.
 * All of this calls GL, so a context must be current, in the destructor too.
 */
#include "host/GpuResources.h"

#include <algorithm>

namespace Host {
namespace {

/// GL takes an offset into the bound buffer where it asks for a pointer.
const void* BufferOffset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes); // NOLINT(performance-no-int-to-ptr)
}

} // namespace

GpuResources::~GpuResources() {
    for (auto& [key, entry] : _meshes) {
        Release(entry.copy);
    }
    for (auto& [key, entry] : _textures) {
        Release(entry.copy);
    }
}

// Finds or creates the entry for an original and sets renew when the caller must upload again. By
// then the old copy is released and the new version noted, so a failed upload is not tried again
// until the version changes. The original must not be null, since its version is read.
template <class Original, class Copy>
GpuResources::Entry<Original, Copy>&
GpuResources::Lookup(std::unordered_map<const Original*, Entry<Original, Copy>>& entries,
                     const std::shared_ptr<const Original>& original, bool& renew) {
    auto& entry = entries[original.get()];
    // A new original at the address of one that is gone is not the old one.
    const bool same = !entry.original.expired() && entry.original.lock() == original;
    renew = !same || entry.version != original->version;
    if (renew) {
        Release(entry.copy);
        entry.original = original;
        entry.version = original->version;
    }
    return entry;
}

// The returned pointer stays good while other meshes are added, because an unordered_map does not
// move its elements. It ends when Sweep erases the entry, and its contents change when the mesh is
// renewed.
const GpuMesh* GpuResources::Find(const std::shared_ptr<const Engine::Mesh>& mesh) {
    bool renew = false;
    auto& entry = Lookup(_meshes, mesh, renew);
    if (renew) {
        entry.valid = Upload(*mesh, entry.copy);
    }
    return entry.valid ? &entry.copy : nullptr;
}

const GpuTexture* GpuResources::Find(const std::shared_ptr<const Engine::Texture>& texture) {
    bool renew = false;
    auto& entry = Lookup(_textures, texture, renew);
    if (renew) {
        entry.valid = Upload(*texture, entry.copy, texture->IsTarget());
        // This has to follow Upload, which still reads the pixels.
        texture->DropDecoded();
    }
    return entry.valid ? &entry.copy : nullptr;
}

const GpuTexture* GpuResources::FindTarget(const std::shared_ptr<const Engine::Texture>& texture) {
    const GpuTexture* copy = Find(texture);
    // An ordinary texture has framebuffer 0 and so gives null here, even when its copy is valid.
    return copy && copy->framebuffer ? copy : nullptr;
}

void GpuResources::Sweep() {
    const auto sweep = [](auto& entries) {
        // Erasing returns the next entry, so the iterator advances in only one of the two
        // branches.
        for (auto entry = entries.begin(); entry != entries.end();) {
            if (entry->second.original.expired()) {
                Release(entry->second.copy);
                entry = entries.erase(entry);
            } else {
                ++entry;
            }
        }
    };
    sweep(_meshes);
    sweep(_textures);
}

// GL ignores the name 0 when deleting, so an entry that was never uploaded can be released as
// well. Resetting the struct makes a second release harmless.
void GpuResources::Release(GpuMesh& mesh) {
    glDeleteVertexArrays(1, &mesh.vertexArray);
    glDeleteBuffers(1, &mesh.vertices);
    glDeleteBuffers(1, &mesh.indices);
    mesh = {};
}

void GpuResources::Release(GpuTexture& texture) {
    glDeleteFramebuffers(1, &texture.framebuffer);
    glDeleteRenderbuffers(1, &texture.depth);
    glDeleteTextures(1, &texture.texture);
    texture = {};
}

// Checks the whole mesh before creating any GL object, so a refused mesh leaves the copy empty.
// Colours and uvs may be missing, but when present they must match the positions in number. An
// index outside the vertices would make the GPU read past the buffer.
bool GpuResources::Upload(const Engine::Mesh& mesh, GpuMesh& copy) {
    const std::size_t count = mesh.positions.size();
    const bool fits = count > 0 && mesh.normals.size() == count &&
                      (mesh.colors.empty() || mesh.colors.size() == count) &&
                      (mesh.uvs.empty() || mesh.uvs.size() == count) && mesh.indices.size() % 3 == 0 &&
                      std::ranges::all_of(mesh.indices, [count](std::uint32_t index) { return index < count; });
    if (!fits) {
        return false;
    }
    // Floats per vertex: 3 for position, 3 for normal, 4 for colour and 2 for uv. The insert below
    // and the attribute offsets must keep to this order.
    constexpr int Stride = 12;
    std::vector<float> vertices;
    vertices.reserve(count * Stride);
    Engine::Vec3 low = mesh.positions[0];
    Engine::Vec3 high = low;
    for (std::size_t i = 0; i < count; ++i) {
        const Engine::Color color = mesh.colors.empty() ? Engine::Color{} : mesh.colors[i];
        const Engine::Vec2 uv = mesh.uvs.empty() ? Engine::Vec2(0) : mesh.uvs[i];
        const Engine::Vec3& p = mesh.positions[i];
        const Engine::Vec3& n = mesh.normals[i];
        vertices.insert(vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z, color.r, color.g, color.b, color.a, uv.x, uv.y});
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    // The sphere goes round the bounding box, so it holds every vertex but may be larger than
    // needed. Corners (0,0,0) and (2,4,4) give the centre (1,2,2) and the radius 6 * 0.5 = 3.
    copy.centre = (low + high) * 0.5f;
    copy.radius = glm::length(high - low) * 0.5f;
    glGenVertexArrays(1, &copy.vertexArray);
    glBindVertexArray(copy.vertexArray);
    glGenBuffers(1, &copy.vertices);
    glBindBuffer(GL_ARRAY_BUFFER, copy.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &copy.indices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, copy.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    const auto attribute = [](GLuint index, GLint size, int offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, Stride * sizeof(float),
                              BufferOffset(offset * sizeof(float)));
    };
    // Location, number of floats, and first float within the vertex. The uv starts at float 10,
    // which is byte 40 of a 48-byte vertex. The locations must match those in the vertex shaders.
    attribute(0, 3, 0);
    attribute(1, 3, 3);
    attribute(2, 4, 6);
    attribute(3, 2, 10);
    // The vertex array remembers its index buffer, so it is unbound before later code can bind
    // another one into it.
    glBindVertexArray(0);
    copy.indexCount = static_cast<GLsizei>(mesh.indices.size());
    return true;
}

bool GpuResources::Upload(const Engine::Texture& texture, GpuTexture& copy, bool target) {
    const bool coverage = texture.format == Engine::Texture::Format::Alpha;
    // Negative sides count as 0, which makes the size empty and refuses the texture. A 10 by 4
    // texture needs 40 bytes as Alpha and 160 otherwise.
    const std::size_t bytes = static_cast<std::size_t>(std::max(texture.width, 0)) *
                              static_cast<std::size_t>(std::max(texture.height, 0)) * (coverage ? 1 : 4);
    const std::vector<std::uint8_t>& pixels = texture.Pixels();
    if (bytes == 0 || (!target && pixels.size() != bytes)) {
        return false;
    }
    copy.size = {texture.width, texture.height};
    // A target is stored as RGBA whatever its format says, so it is never treated as coverage.
    copy.coverage = coverage && !target;
    glGenTextures(1, &copy.texture);
    glBindTexture(GL_TEXTURE_2D, copy.texture);
    // Rows are packed tightly. With GL's default alignment of 4, an Alpha row 5 pixels wide would
    // be read as 8 bytes, and the image would come out skewed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (copy.coverage) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, texture.width, texture.height, 0, GL_RED, GL_UNSIGNED_BYTE,
                     pixels.data());
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width, texture.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     target ? nullptr : pixels.data());
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // A target gets a depth buffer of its own size, so that what is drawn into it can be depth
    // tested. If the framebuffer is incomplete, the GL names stay in the copy and are freed by a
    // later Release.
    if (target) {
        glGenRenderbuffers(1, &copy.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, copy.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, texture.width, texture.height);
        glGenFramebuffers(1, &copy.framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, copy.framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, copy.texture, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, copy.depth);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return complete;
    }
    return true;
}

} // namespace Host
