#pragma once

#include "engine/base/Math.h"

#include <GLES3/gl3.h>

#include <string>
#include <unordered_map>

namespace Host {

/// A linked pair of shaders, with its uniforms found by name.
class GlProgram {
public:
    /// Throws with the compiler's log when either shader is wrong.
    GlProgram(const char* vertexSource, const char* fragmentSource);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    void Use() const { glUseProgram(_program); }

    void Set(const char* name, int value);
    void Set(const char* name, float value);
    void Set(const char* name, const Engine::Vec2& value);
    void Set(const char* name, const Engine::Vec3& value);
    void Set(const char* name, const Engine::Vec4& value);
    void Set(const char* name, const glm::mat3& value);
    void Set(const char* name, const Engine::Mat4& value);

private:
    GLint Location(const char* name);

    GLuint _program = 0;
    std::unordered_map<std::string, GLint> _locations;
};

} // namespace Host
