#include "engine/anim/AnimatorController.h"

namespace engine {
namespace {

template <typename List>
int FindByName(const List& list, std::string_view name) {
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].name == name) return static_cast<int>(i);
  return -1;
}

}  // namespace

int AnimatorLayer::FindState(std::string_view stateName) const {
  return FindByName(states, stateName);
}

int AnimatorController::FindParameter(std::string_view parameterName) const {
  return FindByName(parameters, parameterName);
}

int AnimatorController::FindClip(std::string_view clipName) const {
  return FindByName(clips, clipName);
}

int AnimatorController::FindLayer(std::string_view layerName) const {
  return FindByName(layers, layerName);
}

std::string_view ToString(AnimatorParameterType type) {
  switch (type) {
    case AnimatorParameterType::Float:
      return "float";
    case AnimatorParameterType::Int:
      return "int";
    case AnimatorParameterType::Bool:
      return "bool";
    case AnimatorParameterType::Trigger:
      return "trigger";
  }
  return "unknown";
}

}  // namespace engine
