#pragma once
// Tweens of interface values: fades, colours, fills, anchored positions,
// sizes and scroll bars. Each is tied to its component's object (it stops,
// without touching anything, once that object is destroyed, and
// TweenManager::Kill(object) kills it) and does nothing once the component
// itself is gone.
//
//   TweenFade(alarmCanvasGroup, 0.0f, 0.5f);
//   TweenFillAmount(reloadImg, 1.0f, time).SetEase(Ease::Linear);

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/tween/Tween.h"

namespace engine {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
class Scrollbar;

Tween TweenFade(CanvasGroup& group, float endAlpha, float duration);
// The graphic's colour alpha.
Tween TweenFade(Graphic& graphic, float endAlpha, float duration);
Tween TweenColor(Graphic& graphic, const glm::vec4& endColor, float duration);
Tween TweenFillAmount(Image& image, float endAmount, float duration);
Tween TweenAnchorPos(RectTransform& rect, glm::vec2 endValue, float duration);
Tween TweenAnchorPosX(RectTransform& rect, float endX, float duration);
Tween TweenAnchorPosY(RectTransform& rect, float endY, float duration);
Tween TweenSizeDelta(RectTransform& rect, glm::vec2 endValue, float duration);
// The bar's value, notifying its listeners (a scroll view follows).
Tween TweenValue(Scrollbar& bar, float endValue, float duration);

}  // namespace engine
