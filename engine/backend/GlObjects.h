#pragma once
// Owners of OpenGL objects (one name each, deleted with the owner) and the
// shader-program helper. Internal to the renderer: needs a current context.

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <string>
#include <string_view>
#include <utility>

namespace engine::render {

template <void (*Delete)(GLuint)>
class GlName {
 public:
  GlName() = default;
  explicit GlName(GLuint name) : name_(name) {}
  ~GlName() { Reset(); }
  GlName(GlName&& other) noexcept : name_(std::exchange(other.name_, 0)) {}
  GlName& operator=(GlName&& other) noexcept {
    if (this != &other) {
      Reset();
      name_ = std::exchange(other.name_, 0);
    }
    return *this;
  }
  GlName(const GlName&) = delete;
  GlName& operator=(const GlName&) = delete;

  GLuint get() const { return name_; }
  explicit operator bool() const { return name_ != 0; }
  void Reset() {
    if (name_) Delete(name_);
    name_ = 0;
  }

 private:
  GLuint name_ = 0;
};

namespace detail {
inline void DeleteBuffer(GLuint n) {
  glDeleteBuffers(1, &n);
}
inline void DeleteVertexArray(GLuint n) {
  glDeleteVertexArrays(1, &n);
}
inline void DeleteTexture(GLuint n) {
  glDeleteTextures(1, &n);
}
inline void DeleteSampler(GLuint n) {
  glDeleteSamplers(1, &n);
}
inline void DeleteFramebuffer(GLuint n) {
  glDeleteFramebuffers(1, &n);
}
inline void DeleteProgram(GLuint n) {
  glDeleteProgram(n);
}
}  // namespace detail

using GlBuffer = GlName<detail::DeleteBuffer>;
using GlVertexArray = GlName<detail::DeleteVertexArray>;
using GlTexture = GlName<detail::DeleteTexture>;
using GlSampler = GlName<detail::DeleteSampler>;
using GlFramebuffer = GlName<detail::DeleteFramebuffer>;
using GlProgram = GlName<detail::DeleteProgram>;

inline GlBuffer MakeBuffer() {
  GLuint n = 0;
  glGenBuffers(1, &n);
  return GlBuffer(n);
}
inline GlVertexArray MakeVertexArray() {
  GLuint n = 0;
  glGenVertexArrays(1, &n);
  return GlVertexArray(n);
}
inline GlTexture MakeTexture() {
  GLuint n = 0;
  glGenTextures(1, &n);
  return GlTexture(n);
}
inline GlSampler MakeSampler() {
  GLuint n = 0;
  glGenSamplers(1, &n);
  return GlSampler(n);
}
inline GlFramebuffer MakeFramebuffer() {
  GLuint n = 0;
  glGenFramebuffers(1, &n);
  return GlFramebuffer(n);
}

// Compiles and links a program; on failure an empty program and the
// compiler's words in `error`.
GlProgram BuildProgram(std::string_view vertexSource, std::string_view fragmentSource,
                       std::string& error);

// A buffer that grows to what a frame needs and keeps that size, so that
// warm frames only write into it.
class StreamBuffer {
 public:
  void Create(GLenum target);
  // Binds the buffer and writes `bytes` bytes at its start.
  void Upload(const void* data, std::size_t bytes);
  GLuint get() const { return buffer_.get(); }

 private:
  GlBuffer buffer_;
  GLenum target_ = GL_ARRAY_BUFFER;
  std::size_t capacity_ = 0;
};

}  // namespace engine::render
