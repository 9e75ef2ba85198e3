/*
 * Compiles and links shader programs and refills per-frame vertex buffers. BuildProgram passes
 * each stage to Compile and returns an owning GlProgram, or an empty one with the driver's log in
 * error. StreamBuffer needs Create before Upload, which leaves its buffer bound so that callers
 * can set vertex attributes at once.
 */
#include "engine/backend/GlObjects.h"

#include <algorithm>
#include <vector>

namespace engine::render {

namespace {

GLuint Compile(GLenum type, std::string_view source, std::string& error) {
  const GLuint shader = glCreateShader(type);
  const GLchar* text = source.data();
  const auto length = static_cast<GLint>(source.size());
  // A string_view need not end in a zero byte, so its length is passed.
  glShaderSource(shader, 1, &text, &length);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    GLint size = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &size);
    // At least one zeroed character, so an empty log still reads as a terminated string.
    std::vector<GLchar> log(static_cast<size_t>(std::max(size, 1)));
    glGetShaderInfoLog(shader, size, nullptr, log.data());
    error = std::string(type == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") +
            log.data();
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

GlProgram BuildProgram(std::string_view vertexSource, std::string_view fragmentSource,
                       std::string& error) {
  const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, error);
  if (!vs) return {};
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
  if (!fs) {
    glDeleteShader(vs);
    return {};
  }
  GlProgram program(glCreateProgram());
  glAttachShader(program.get(), vs);
  glAttachShader(program.get(), fs);
  glLinkProgram(program.get());
  // Attached shaders are only marked here and go when the program is deleted.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program.get(), GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    GLint size = 0;
    glGetProgramiv(program.get(), GL_INFO_LOG_LENGTH, &size);
    std::vector<GLchar> log(static_cast<size_t>(std::max(size, 1)));
    glGetProgramInfoLog(program.get(), size, nullptr, log.data());
    error = std::string("link: ") + log.data();
    return {};
  }
  return program;
}

void StreamBuffer::Create(GLenum target) {
  target_ = target;
  buffer_ = MakeBuffer();
  capacity_ = 0;
}

// A first upload of 1000 bytes reserves 1500, so a later one of 1400 keeps that size. Zero bytes
// only binds and orphans, and data may then be null.
void StreamBuffer::Upload(const void* data, std::size_t bytes) {
  glBindBuffer(target_, buffer_.get());
  // Half again as much as asked, so a slowly growing scene does not
  // reallocate every frame.
  if (bytes > capacity_) capacity_ = bytes + bytes / 2;
  // Orphaning lets the driver hand out fresh memory while the GPU still
  // reads last frame's.
  glBufferData(target_, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
  if (bytes > 0) glBufferSubData(target_, 0, static_cast<GLsizeiptr>(bytes), data);
}

}  // namespace engine::render
