#pragma once
// Makes the interface components known by name to templates.

#include "engine/core/ComponentRegistry.h"

namespace engine {

// RectTransform, Canvas, CanvasScaler, CanvasGroup, RectMask2D, Image, Text,
// Button, Toggle, Scrollbar, ScrollRect, HorizontalLayoutGroup,
// VerticalLayoutGroup, GridLayoutGroup, LayoutElement and ContentSizeFitter.
void RegisterUiComponents(ComponentRegistry& registry = ComponentRegistry::Instance());

}  // namespace engine
