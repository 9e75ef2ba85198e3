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
  // The handle keeps the accessors from reaching a component that has gone
  // even before the manager notices.
  const Handle<C> handle(&component);
  return To(
             component.GetWorld(),
             [handle, member]() -> V {
               const C* c = handle.Get();
               return c ? c->*member : V{};
             },
             [handle, member](V value) {
               if (C* c = handle.Get()) c->*member = value;
             },
             endValue, duration)
      .SetTarget(static_cast<Component&>(component));
}

}  // namespace engine
