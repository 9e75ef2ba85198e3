#pragma once
// The input model: the frame's touches and keys.
//
// Whoever drives input (the window's event pump, a scenario script, the bot)
// reports what happened with Press, Move, Release, Cancel, PressKey and
// ReleaseKey, at any time. The reports are queued and take effect in the
// input phase of the next frame (FramePhase::Input), so that everything that
// runs in one frame sees the same state:
//
//   frame of the press       Began (delta 0)
//   later frames             Moved when the position changed since the last
//                            frame (delta = that change), else Stationary
//   frame of the release     Ended (or Canceled), at the release position
//   the frame after          gone
//
// A touch pressed and released before a frame ran is still seen: it is Began
// in that frame and Ended in the next, so a tap never goes unnoticed. The
// same holds for a key pressed and released between two frames.
//
// Positions are screen pixels with the origin at the bottom left of the
// screen, x to the right and y up. The mouse is touch 0: its left button is
// the press, and mousePosition() follows every report for id 0, pressed or not.
//
// At most kMaxTouches touches are down at once, as on a touch screen: a press
// beyond them is ignored, with its later reports, and the first one ignored
// while the table is full writes a warning. Keeping the table that small also
// keeps every report's work constant.
//
// Key names are free text ("space", "r", "escape") compared without regard to
// ASCII case. At most kMaxHeldKeys keys are held at once; a key pressed beyond
// them is ignored in the same way as a touch beyond kMaxTouches.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/World.h"

namespace engine {

enum class TouchPhase : std::int32_t {
  Began = 0,
  Moved = 1,
  Stationary = 2,
  Ended = 3,
  Canceled = 4,
};

struct Touch {
  int fingerId = -1;
  TouchPhase phase = TouchPhase::Canceled;
  glm::vec2 position{0.0f};       // screen pixels, origin bottom left
  glm::vec2 deltaPosition{0.0f};  // change since the last frame
  glm::vec2 pressPosition{0.0f};  // where the touch began
};

// Two touches held together, seen as one gesture. It exists only while
// exactly two touches are down: with one there is nothing to pinch, and a
// third finger is no part of a pinch (a palm, a hand changing its grip), so
// the pinch pauses until only two are down again, and takes up from there
// without a jump.
struct Pinch {
  bool active = false;         // exactly two touches are down
  glm::vec2 centre{0.0f};      // midway between them, screen pixels
  float distance = 0.0f;       // between them, pixels
  float deltaDistance = 0.0f;  // change since the last frame: > 0 spreading, < 0 closing
  float scale = 1.0f;          // distance over last frame's distance
};

class Input final : public WorldService {
 public:
  // Ten fingers and the mouse: as many as the window reports.
  static constexpr int kMaxTouches = 11;
  // Every key of a full keyboard, with room to spare.
  static constexpr int kMaxHeldKeys = 128;

  explicit Input(World& world);
  ~Input() override;

  // Reports, taking effect in the next input phase.
  void Press(int id, glm::vec2 position);
  void Move(int id, glm::vec2 position);
  void Release(int id, glm::vec2 position);
  // The system took the touch away (a call, a gesture): it ends as Canceled.
  void Cancel(int id);
  void PressKey(std::string_view name);
  void ReleaseKey(std::string_view name);

  // This frame's touches, in the order they began.
  int touchCount() const { return static_cast<int>(touches_.size()); }
  std::span<const Touch> touches() const { return touches_; }
  // Touch `index` of this frame; a touch with fingerId -1 when out of range.
  Touch GetTouch(int index) const;
  // The touch with this id in this frame, or nullptr.
  const Touch* FindTouch(int id) const;

  // This frame's pinch. In the frame one of its touches begins (or the pair
  // is new, after a third touch lifted) the change is 0 and the scale 1.
  Pinch GetPinch() const;

  // The mouse (touch 0). Only button 0 exists; other buttons read false.
  bool GetMouseButton(int button) const;
  bool GetMouseButtonDown(int button) const;
  bool GetMouseButtonUp(int button) const;
  glm::vec2 mousePosition() const { return mousePosition_; }

  // Held this frame; pressed this frame; released this frame.
  bool GetKey(std::string_view name) const;
  bool GetKeyDown(std::string_view name) const;
  bool GetKeyUp(std::string_view name) const;

  // The input phase's work; runs once per frame from the world's hook.
  void BeginFrame();

 private:
  enum class EventKind : std::uint8_t { Press, Move, Release, Cancel, KeyDown, KeyUp };
  struct Event {
    EventKind kind;
    int id = 0;
    glm::vec2 position{0.0f};
    std::string key;
  };
  struct KeyState {
    std::string name;
    bool held = false;
    std::uint64_t downFrame = 0;
    std::uint64_t upFrame = 0;
  };

  void Queue(EventKind kind, int id, glm::vec2 position, std::string_view key = {});
  // False when the event must wait for the next frame.
  bool ApplyTouch(const Event& e);
  bool ApplyKey(const Event& e);
  Touch* Find(int id);
  KeyState* FindKey(std::string_view name);
  const KeyState* FindKey(std::string_view name) const;
  bool IsBlocked(int id) const;
  int HeldTouchCount() const;
  int HeldKeyCount() const;

  World* world_;
  int hook_ = 0;
  std::uint64_t frame_ = 0;
  std::vector<Touch> touches_;
  std::vector<glm::vec2> previous_;  // each touch's position at the start of the frame
  std::vector<Event> pending_;
  std::vector<Event> working_;
  std::vector<int> blockedTouches_;  // ids whose later reports wait for the next frame
  std::vector<KeyState> keys_;       // held, or released this frame
  std::vector<int> blockedKeys_;     // indices into keys_
  glm::vec2 mousePosition_{0.0f};
  // Whether a press was ignored since the touch or key table last had room.
  bool warnedTouchesFull_ = false;
  bool warnedKeysFull_ = false;
};

}  // namespace engine
