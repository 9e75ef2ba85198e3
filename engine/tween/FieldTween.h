#pragma once
// Tweens of a component's own value member (a float, a vector or an RGBA
// colour), tied to the component: the tween is killed, without touching
// anything, once the component or its object is destroyed (an unloaded
// scene destroys its objects), and TweenManager::Kill(object) finds it.
//
//   TweenField(bullet, &SniperBullet::speed, 0.0f, 0.25f).SetEase(Ease::InCubic);
//   TweenField(icon, &RewardIcon::tint, glm::vec4(1, 1, 1, 0), 0.3f);

#include <concepts>
#include <type_traits>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace engine {

namespace detail {
template <typename V>
concept FieldTweenValue = std::same_as<V, float> || std::same_as<V, glm::vec2> ||
    std::same_as<V, glm::vec3> || std::same_as<V, glm::vec4>;
template <typename C>
concept ComponentKind = std::is_base_of_v<Component, C>;
}  // namespace detail

// The end value takes the member's type (a 0 for a float member is 0.0f).
template <detail::ComponentKind C, typename B, detail::FieldTweenValue V>
Tween TweenField(C& component, V B::*member, const std::type_identity_t<V>& endValue,
                 float duration) {
  // The accessors hold a plain pointer: the manager checks that the
  // component they write through is still there before every read and
  // write, even if the caller ties the tween to another target. A pointer
  // and a member pointer fit in the accessors' own storage, so starting a
  // field tween allocates nothing (a handle would).
  C* const target = &component;
  return To(
             component.GetWorld(), [target, member]() -> V { return target->*member; },
             [target, member](V value) { target->*member = value; }, endValue, duration)
      .SetWritesTo(component)
      .SetTarget(static_cast<Component&>(component));
}

}  // namespace engine
