#pragma once
// A member that a copy of its component does not take over: the routine or
// tween of a running effect, a callback wired to the original's objects. A
// panel made from a template starts with a default one.

#include <utility>

namespace game {

template <typename T>
class FreshOnCopy {
 public:
  FreshOnCopy() = default;
  FreshOnCopy(const FreshOnCopy&) {}
  FreshOnCopy& operator=(const FreshOnCopy&) { return *this; }
  FreshOnCopy& operator=(T value) {
    value_ = std::move(value);
    return *this;
  }

  T& operator*() { return value_; }
  const T& operator*() const { return value_; }
  T* operator->() { return &value_; }
  const T* operator->() const { return &value_; }

 private:
  T value_{};
};

}  // namespace game
