#pragma once
// Identity for everything that can be destroyed while others still point at
// it (game objects and components), and the handles that point at it.
//
// Each object owns a small anchor block that records where it lives. Handles
// share the anchor, never the object: when the object dies the anchor is
// cleared and every handle reads as empty, with no dangling pointer anywhere.

#include <cstdint>
#include <memory>

namespace engine {

class Object;

namespace detail {
struct Anchor {
  Object* target = nullptr;
};
}  // namespace detail

class Object {
 public:
  Object() : anchor_(std::make_shared<detail::Anchor>(detail::Anchor{this})) {}
  // A copy is a new object: identity is never copied.
  Object(const Object&) : Object() {}
  Object& operator=(const Object&) { return *this; }
  virtual ~Object() { anchor_->target = nullptr; }

  // A stable number for logs and traces, unique within the process.
  std::uintptr_t InstanceId() const { return reinterpret_cast<std::uintptr_t>(anchor_.get()); }

 private:
  template <typename T>
  friend class Handle;
  std::shared_ptr<detail::Anchor> anchor_;
};

// A reference to an object that reads as empty once the object is destroyed.
template <typename T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* target) {  // NOLINT: implicit on purpose, like a pointer
    if (target) anchor_ = static_cast<const Object*>(target)->anchor_;
  }
  Handle(T& target) : Handle(&target) {}
  template <typename U>
  requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other) : Handle(other.Get()) {}

  T* Get() const {
    if (!anchor_ || !anchor_->target) return nullptr;
    return static_cast<T*>(anchor_->target);
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool IsEmpty() const { return Get() == nullptr; }
  void Reset() { anchor_.reset(); }

  // Two handles are equal when they were made from the same object, even
  // after it died (so a dead entry can still be found and removed).
  friend bool operator==(const Handle& a, const Handle& b) { return a.anchor_ == b.anchor_; }
  friend bool operator==(const Handle& a, const T* b) { return a.Get() == b && (b || !a.anchor_); }

 private:
  template <typename U>
  friend class Handle;
  std::shared_ptr<detail::Anchor> anchor_;
};

}  // namespace engine
