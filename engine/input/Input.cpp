/*
 * Turns input reports that arrive at any moment into one state per frame. Reports only append to a
 * queue; the world's input-phase hook ages the touch and key tables, then replays the queue in
 * order, and the getters read the result. A report that would hide a state from the frame, such as
 * a release right after its press, goes back to the queue, and a blocked list holds that touch's
 * or key's later reports behind it. touches_ and previous_ are parallel: one index means the same
 * touch in both.
 */
#include "engine/input/Input.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/Log.h"

namespace engine {

namespace {

char Lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameKey(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

bool IsOver(TouchPhase phase) {
  return phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
}

}  // namespace

Input::Input(World& world) : world_(&world) {
  // A touch that ended is still in the table in its last frame, next to a
  // full set of held ones.
  touches_.reserve(2 * kMaxTouches);
  previous_.reserve(2 * kMaxTouches);
  pending_.reserve(32);
  working_.reserve(32);
  blockedTouches_.reserve(2 * kMaxTouches);
  blockedKeys_.reserve(2 * kMaxHeldKeys);
  keys_.reserve(2 * kMaxHeldKeys);
  hook_ = world.AddHook(FramePhase::Input, [this] { BeginFrame(); });
}

Input::~Input() {
  // The hook's lambda captures this, so it must not outlive the object.
  world_->RemoveHook(hook_);
}

void Input::Queue(EventKind kind, int id, glm::vec2 position, std::string_view key) {
  Event e{kind, id, position, std::string(key)};
  pending_.push_back(std::move(e));
}

void Input::Press(int id, glm::vec2 position) {
  Queue(EventKind::Press, id, position);
}
void Input::Move(int id, glm::vec2 position) {
  Queue(EventKind::Move, id, position);
}
void Input::Release(int id, glm::vec2 position) {
  Queue(EventKind::Release, id, position);
}
void Input::Cancel(int id) {
  Queue(EventKind::Cancel, id, {});
}
void Input::PressKey(std::string_view name) {
  Queue(EventKind::KeyDown, 0, {}, name);
}
void Input::ReleaseKey(std::string_view name) {
  Queue(EventKind::KeyUp, 0, {}, name);
}

Touch* Input::Find(int id) {
  for (auto& t : touches_)
    if (t.fingerId == id) return &t;
  return nullptr;
}

const Touch* Input::FindTouch(int id) const {
  for (const auto& t : touches_)
    if (t.fingerId == id) return &t;
  return nullptr;
}

Touch Input::GetTouch(int index) const {
  if (index < 0 || index >= touchCount()) return Touch{};
  return touches_[static_cast<size_t>(index)];
}

int Input::HeldKeyCount() const {
  return static_cast<int>(
      std::count_if(keys_.begin(), keys_.end(), [](const KeyState& k) { return k.held; }));
}

int Input::HeldTouchCount() const {
  return static_cast<int>(std::count_if(touches_.begin(), touches_.end(),
                                        [](const Touch& t) { return !IsOver(t.phase); }));
}

bool Input::IsBlocked(int id) const {
  return std::find(blockedTouches_.begin(), blockedTouches_.end(), id) != blockedTouches_.end();
}

Input::KeyState* Input::FindKey(std::string_view name) {
  for (auto& k : keys_)
    if (SameKey(k.name, name)) return &k;
  return nullptr;
}

const Input::KeyState* Input::FindKey(std::string_view name) const {
  for (const auto& k : keys_)
    if (SameKey(k.name, name)) return &k;
  return nullptr;
}

void Input::BeginFrame() {
  ++frame_;
  // Touches that ended last frame are gone; the others stand still until a
  // report moves them.
  for (size_t i = 0; i < touches_.size();) {
    if (IsOver(touches_[i].phase)) {
      // Erasing in place, not swapping with the last, keeps touches in the order they began, and
      // previous_ must lose the same index. i stays put because the next touch slides into it.
      touches_.erase(touches_.begin() + static_cast<std::ptrdiff_t>(i));
      previous_.erase(previous_.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    touches_[i].phase = TouchPhase::Stationary;
    touches_[i].deltaPosition = glm::vec2(0.0f);
    previous_[i] = touches_[i].position;
    ++i;
  }
  blockedTouches_.clear();
  blockedKeys_.clear();
  // A key released last frame has nothing more to say; forgetting it keeps
  // the table to the keys held.
  std::erase_if(keys_, [](const KeyState& k) { return !k.held; });
  // Room in the table re-arms the warning, so each stretch of a full table logs once.
  if (HeldTouchCount() < kMaxTouches) warnedTouchesFull_ = false;
  if (HeldKeyCount() < kMaxHeldKeys) warnedKeysFull_ = false;

  // Reports that must wait go back to the queue, ahead of anything reported
  // later, so their order is kept.
  working_.swap(pending_);
  pending_.clear();
  for (auto& e : working_) {
    const bool isKey = e.kind == EventKind::KeyDown || e.kind == EventKind::KeyUp;
    const bool applied = isKey ? ApplyKey(e) : ApplyTouch(e);
    if (!applied) pending_.push_back(std::move(e));
  }
  working_.clear();
}

bool Input::ApplyTouch(const Event& e) {
  // A cancel carries no real position and would throw the mouse to (0, 0). This comes before the
  // blocked check, so the mouse follows even a report that has to wait.
  if (e.id == 0 && e.kind != EventKind::Cancel) mousePosition_ = e.position;
  if (IsBlocked(e.id)) return false;
  Touch* t = Find(e.id);
  const auto index = t ? static_cast<size_t>(t - touches_.data()) : 0;
  switch (e.kind) {
    case EventKind::Press:
      // Touches that ended this frame don't count, so a new finger can land in the frame another
      // lifts. Returning true drops the press for good; its later moves and release then find no
      // touch and do nothing.
      if (!t && HeldTouchCount() >= kMaxTouches) {
        if (!warnedTouchesFull_)
          Log::Warning("Touch {} ignored: {} touches are already down", e.id, kMaxTouches);
        warnedTouchesFull_ = true;
        return true;
      }
      if (!t) {
        touches_.push_back(Touch{e.id, TouchPhase::Began, e.position, glm::vec2(0.0f), e.position});
        previous_.push_back(e.position);
        return true;
      }
      [[fallthrough]];  // pressed while held: a move
    case EventKind::Move:
      if (!t) return true;  // hover without a press: only the mouse position changes
      t->position = e.position;
      // A touch in its first frame keeps Began and a zero delta while its position follows;
      // pressPosition stays at the press.
      if (t->phase != TouchPhase::Began) {
        // Measured from the start of the frame, not from the last report, so several moves add up:
        // x going 10, 13, 18 gives 8, and going back to 10 gives Stationary again.
        t->deltaPosition = e.position - previous_[index];
        t->phase = t->deltaPosition == glm::vec2(0.0f) ? TouchPhase::Stationary : TouchPhase::Moved;
      }
      return true;
    case EventKind::Release:
    case EventKind::Cancel:
      if (!t) return true;
      if (t->phase == TouchPhase::Began) {
        // Began this frame: it ends next frame, and so does whatever follows.
        blockedTouches_.push_back(e.id);
        return false;
      }
      // A cancel has no position to take, so the touch ends where it last was.
      if (e.kind == EventKind::Release) {
        t->position = e.position;
        t->deltaPosition = e.position - previous_[index];
      }
      t->phase = e.kind == EventKind::Release ? TouchPhase::Ended : TouchPhase::Canceled;
      // A new press of this id must wait until the ended entry is erased at the start of the next
      // frame; applied now, it would be taken as a move of the ended touch.
      blockedTouches_.push_back(e.id);
      return true;
    default:
      return true;
  }
}

bool Input::ApplyKey(const Event& e) {
  KeyState* k = FindKey(e.key);
  if (!k) {
    if (e.kind == EventKind::KeyUp) return true;  // never seen held
    if (HeldKeyCount() >= kMaxHeldKeys) {
      if (!warnedKeysFull_)
        Log::Warning("Key {} ignored: {} keys are already held", e.key, kMaxHeldKeys);
      warnedKeysFull_ = true;
      return true;
    }
    keys_.push_back(KeyState{e.key, false, 0, 0});
    k = &keys_.back();
  }
  // An index, unlike a pointer, survives keys_ growing. It holds for the whole replay because
  // entries are erased only before it, when blockedKeys_ is cleared too.
  const int index = static_cast<int>(k - keys_.data());
  if (std::find(blockedKeys_.begin(), blockedKeys_.end(), index) != blockedKeys_.end())
    return false;
  if (e.kind == EventKind::KeyDown) {
    // A repeated down keeps the first downFrame, so GetKeyDown is true in one frame only.
    if (k->held) return true;
    k->held = true;
    k->downFrame = frame_;
    return true;
  }
  if (!k->held) return true;
  if (k->downFrame == frame_) {
    // Down this frame: up in the next, so both are seen.
    blockedKeys_.push_back(index);
    return false;
  }
  // The entry stays, no longer held, until the next BeginFrame, so GetKeyUp can find it.
  k->held = false;
  k->upFrame = frame_;
  blockedKeys_.push_back(index);
  return true;
}

Pinch Input::GetPinch() const {
  Pinch pinch;
  // The two held touches, in the order they began.
  size_t held[2] = {0, 0};
  int count = 0;
  for (size_t i = 0; i < touches_.size(); ++i) {
    if (IsOver(touches_[i].phase)) continue;
    if (count == 2) return pinch;
    held[count++] = i;
  }
  if (count != 2) return pinch;
  const Touch& a = touches_[held[0]];
  const Touch& b = touches_[held[1]];
  pinch.active = true;
  pinch.centre = (a.position + b.position) * 0.5f;
  pinch.distance = glm::distance(a.position, b.position);
  if (a.phase == TouchPhase::Began || b.phase == TouchPhase::Began) return pinch;
  // previous_ is refreshed every frame, pinch or not, so the change covers one frame: going from
  // 100 to 150 pixels apart gives 50 and a scale of 1.5. Two touches that were on one point leave
  // the scale at 1, avoiding a division by zero.
  const float before = glm::distance(previous_[held[0]], previous_[held[1]]);
  pinch.deltaDistance = pinch.distance - before;
  if (before > 0.0f) pinch.scale = pinch.distance / before;
  return pinch;
}

bool Input::GetMouseButton(int button) const {
  if (button != 0) return false;
  const Touch* t = FindTouch(0);
  return t && !IsOver(t->phase);
}

bool Input::GetMouseButtonDown(int button) const {
  if (button != 0) return false;
  const Touch* t = FindTouch(0);
  return t && t->phase == TouchPhase::Began;
}

bool Input::GetMouseButtonUp(int button) const {
  if (button != 0) return false;
  const Touch* t = FindTouch(0);
  // A canceled touch counts as button up too.
  return t && IsOver(t->phase);
}

bool Input::GetKey(std::string_view name) const {
  const KeyState* k = FindKey(name);
  return k && k->held;
}

bool Input::GetKeyDown(std::string_view name) const {
  const KeyState* k = FindKey(name);
  return k && k->downFrame == frame_ && frame_ != 0;
}

bool Input::GetKeyUp(std::string_view name) const {
  const KeyState* k = FindKey(name);
  return k && k->upFrame == frame_ && frame_ != 0;
}

}  // namespace engine
