/*
 * Builds tweens for interface values, each from two small functions that read and write one
 * property. Make wraps the pair around a pointer to the component and ties the tween to it. Apart
 * from a canvas group's alpha, which is a plain field, values are written through the component's
 * setters.
 */
#include "engine/ui/UiTweens.h"

#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"

namespace engine {

namespace {

// The manager checks the component the accessors write through before every
// read and write (whatever target the caller sets), so the accessors hold a
// plain pointer: that fits in their own storage, and starting a fade or a
// fill allocates nothing.
template <typename T, typename V, typename Get, typename Set>
Tween Make(T& component, Get get, Set set, V endValue, float duration) {
  // V is deduced from endValue alone and fixes the type that both accessors exchange.
  T* const c = &component;
  return To(
             component.GetWorld(), [c, get]() -> V { return get(*c); },
             [c, set](V v) { set(*c, v); }, endValue, duration)
      .SetWritesTo(component)
      .SetTarget(static_cast<Component&>(component));
}

}  // namespace

// The new alpha reaches the graphics at the next layout pass, which clamps it to 0..1, so an ease
// overshooting to 1.1 shows as 1.
Tween TweenFade(CanvasGroup& group, float endAlpha, float duration) {
  return Make(
      group, [](CanvasGroup& g) { return g.alpha; }, [](CanvasGroup& g, float v) { g.alpha = v; },
      endAlpha, duration);
}

Tween TweenFade(Graphic& graphic, float endAlpha, float duration) {
  return Make(
      graphic, [](Graphic& g) { return g.color().w; }, [](Graphic& g, float v) { g.SetAlpha(v); },
      endAlpha, duration);
}

// Writes all four channels, so a TweenFade running on the same graphic competes with it for alpha.
Tween TweenColor(Graphic& graphic, const glm::vec4& endColor, float duration) {
  return Make(
      graphic, [](Graphic& g) { return g.color(); }, [](Graphic& g, glm::vec4 v) { g.SetColor(v); },
      endColor, duration);
}

Tween TweenFillAmount(Image& image, float endAmount, float duration) {
  return Make(
      image, [](Image& i) { return i.fillAmount(); }, [](Image& i, float v) { i.SetFillAmount(v); },
      endAmount, duration);
}

Tween TweenAnchorPos(RectTransform& rect, glm::vec2 endValue, float duration) {
  return Make(
      rect, [](RectTransform& r) { return r.anchoredPosition(); },
      [](RectTransform& r, glm::vec2 v) { r.SetAnchoredPosition(v); }, endValue, duration);
}

Tween TweenAnchorPosX(RectTransform& rect, float endX, float duration) {
  return Make(
      rect, [](RectTransform& r) { return r.anchoredPosition().x; },
      [](RectTransform& r, float v) {
        // Reads y afresh at each write, so X and Y tweens can run together: from (10, 20), X
        // writes (15, 20), then Y writes (15, 30).
        r.SetAnchoredPosition({v, r.anchoredPosition().y});
      },
      endX, duration);
}

Tween TweenAnchorPosY(RectTransform& rect, float endY, float duration) {
  return Make(
      rect, [](RectTransform& r) { return r.anchoredPosition().y; },
      [](RectTransform& r, float v) {
        // Keeps the current x for the same reason.
        r.SetAnchoredPosition({r.anchoredPosition().x, v});
      },
      endY, duration);
}

// Changes the size relative to the anchors: stretched across a parent of 400, a delta of -40 gives
// 360. A content size fitter active on an axis sets that axis again in each layout pass and
// overrides the tween there.
Tween TweenSizeDelta(RectTransform& rect, glm::vec2 endValue, float duration) {
  return Make(
      rect, [](RectTransform& r) { return r.sizeDelta(); },
      [](RectTransform& r, glm::vec2 v) { r.SetSizeDelta(v); }, endValue, duration);
}

Tween TweenValue(Scrollbar& bar, float endValue, float duration) {
  return Make(
      bar, [](Scrollbar& b) { return b.value(); }, [](Scrollbar& b, float v) { b.SetValue(v); },
      endValue, duration);
}

}  // namespace engine
