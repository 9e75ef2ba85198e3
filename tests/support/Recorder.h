#pragma once
// A component that writes every life-cycle step it sees into a shared list,
// as "<name>:<step>", so tests can compare whole sequences.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace testing_support {

using Events = std::vector<std::string>;

class Recorder : public engine::Component {
  ENGINE_COMPONENT(Recorder)
  Recorder() = default;
  Recorder(Events* into, std::string label) : events(into), name(std::move(label)) {}

  Events* events = nullptr;
  std::string name;
  bool recordUpdates = true;
  // Runs inside Update, for tests that act in the middle of a frame.
  std::function<void(Recorder&)> onUpdate;
  std::function<void(Recorder&)> onEnable;
  std::function<void(Recorder&)> onStart;

  int updates = 0;

 protected:
  void Push(const char* step) {
    if (events) events->push_back(name + ":" + step);
  }
  void OnCreate() override { Push("create"); }
  void OnEnable() override {
    Push("enable");
    if (onEnable) onEnable(*this);
  }
  void OnStart() override {
    Push("start");
    if (onStart) onStart(*this);
  }
  void FixedUpdate() override {
    if (recordUpdates) Push("fixed");
  }
  void Update() override {
    ++updates;
    if (recordUpdates) Push("update");
    if (onUpdate) onUpdate(*this);
  }
  void LateUpdate() override {
    if (recordUpdates) Push("late");
  }
  void OnDisable() override { Push("disable"); }
  void OnDestroy() override { Push("destroy"); }
  void OnApplicationFocus(bool focus) override { Push(focus ? "focus" : "blur"); }
  void OnApplicationPause(bool paused) override { Push(paused ? "pause" : "resume"); }
  void OnApplicationQuit() override { Push("quit"); }
};

}  // namespace testing_support
