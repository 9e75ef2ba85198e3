#pragma once
// A list of listeners that a widget calls (a button's click, a scroll bar's
// new value). Listeners are removed by the id AddListener gave. A listener
// may add or remove listeners while the list is being called: removed ones
// are not called any more, added ones are first called next time.
//
// Listeners are code wired at run time; a copy of a widget (an instantiated
// panel) starts with none, since its original's listeners point at the
// original's objects.

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

template <typename... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  UiEvent() = default;
  UiEvent(const UiEvent&) {}
  UiEvent& operator=(const UiEvent&) { return *this; }

  int AddListener(Listener listener) {
    const int id = nextId_++;
    entries_.push_back({id, std::make_shared<Listener>(std::move(listener))});
    return id;
  }
  void RemoveListener(int id) {
    for (auto& e : entries_)
      if (e.id == id) {
        e.listener.reset();
        hasHoles_ = true;
      }
    Compact();
  }
  void RemoveAllListeners() {
    for (auto& e : entries_) e.listener.reset();
    hasHoles_ = true;
    Compact();
  }
  int listenerCount() const {
    int n = 0;
    for (const auto& e : entries_) n += e.listener ? 1 : 0;
    return n;
  }

  void Invoke(Args... args) {
    ++invoking_;
    const size_t count = entries_.size();
    for (size_t i = 0; i < count && i < entries_.size(); ++i) {
      // A copy of the pointer keeps the listener alive while it runs, even
      // if it removes itself.
      std::shared_ptr<Listener> listener = entries_[i].listener;
      if (listener) (*listener)(args...);
    }
    --invoking_;
    Compact();
  }

 private:
  struct Entry {
    int id;
    std::shared_ptr<Listener> listener;
  };
  void Compact() {
    if (invoking_ > 0 || !hasHoles_) return;
    std::erase_if(entries_, [](const Entry& e) { return !e.listener; });
    hasHoles_ = false;
  }

  std::vector<Entry> entries_;
  int nextId_ = 1;
  int invoking_ = 0;
  bool hasHoles_ = false;
};

}  // namespace engine
