/*
 * Compiles two shader sources, links them into one program and sets its uniforms by name. A
 * failure at either stage throws with GL's log, so a constructed object has a linked program.
 * Uniform values go to whichever program is current, so Use must come before Set.
 */
#include "host/GlProgram.h"

#include <glm/gtc/type_ptr.hpp>

#include <stdexcept>

namespace Host {
namespace {

// Returns a shader that the caller must delete. On failure the shader is deleted here, after its
// log has been read.
GLuint Compile(GLenum type, const char* source) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint compiled = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (!compiled) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        glDeleteShader(shader);
        throw std::runtime_error(std::string("a shader does not compile: ") + log);
    }
    return shader;
}

} // namespace

GlProgram::GlProgram(const char* vertexSource, const char* fragmentSource) {
    const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource);
    const GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource);
    _program = glCreateProgram();
    glAttachShader(_program, vertex);
    glAttachShader(_program, fragment);
    glLinkProgram(_program);
    // GL keeps an attached shader alive until its program is deleted, so the names can be given up
    // at once, whether or not linking worked.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = 0;
    glGetProgramiv(_program, GL_LINK_STATUS, &linked);
    if (!linked) {
        char log[2048] = {};
        glGetProgramInfoLog(_program, sizeof log, nullptr, log);
        // The destructor does not run when a constructor throws, so the program has to be deleted
        // here.
        glDeleteProgram(_program);
        throw std::runtime_error(std::string("shaders do not link: ") + log);
    }
}

GlProgram::~GlProgram() {
    glDeleteProgram(_program);
}

GLint GlProgram::Location(const char* name) {
    const auto found = _locations.find(name);
    if (found != _locations.end()) {
        return found->second;
    }
    // A name that the program lacks gives -1, which is remembered too. GL ignores a value set at
    // -1, so setting an unused uniform does nothing.
    return _locations[name] = glGetUniformLocation(_program, name);
}

void GlProgram::Set(const char* name, int value) {
    glUniform1i(Location(name), value);
}

void GlProgram::Set(const char* name, float value) {
    glUniform1f(Location(name), value);
}

void GlProgram::Set(const char* name, const Engine::Vec2& value) {
    glUniform2fv(Location(name), 1, glm::value_ptr(value));
}

void GlProgram::Set(const char* name, const Engine::Vec3& value) {
    glUniform3fv(Location(name), 1, glm::value_ptr(value));
}

void GlProgram::Set(const char* name, const Engine::Vec4& value) {
    glUniform4fv(Location(name), 1, glm::value_ptr(value));
}

void GlProgram::Set(const char* name, const glm::mat3& value) {
    glUniformMatrix3fv(Location(name), 1, GL_FALSE, glm::value_ptr(value));
}

void GlProgram::Set(const char* name, const Engine::Mat4& value) {
    glUniformMatrix4fv(Location(name), 1, GL_FALSE, glm::value_ptr(value));
}

} // namespace Host
