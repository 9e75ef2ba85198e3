#pragma once
// Scenes the renderer's checks and its screenshot program draw: lit shapes
// with tracers and particles (engine only), the loading screen, and an
// interface panel. Each records where its parts are, so that checks can
// look at those pixels.

#include <memory>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/UiTypes.h"

namespace engine {
class Image;
class Text;
struct Sprite;
}  // namespace engine

namespace demo {

// Colours the checks look for.
inline const glm::vec4 kRed{0.85f, 0.18f, 0.15f, 1.0f};
inline const glm::vec4 kBarFill{0.95f, 0.66f, 0.18f, 1.0f};
inline const glm::vec4 kBarBack{0.07f, 0.09f, 0.06f, 1.0f};
inline const glm::vec4 kButtonGreen{0.30f, 0.62f, 0.25f, 1.0f};
inline const glm::vec4 kPanel{0.17f, 0.21f, 0.14f, 1.0f};

struct ShapesDemo {
  glm::vec3 redBox{0.0f};      // centre of the red crate
  glm::vec3 blueSphere{0.0f};  // centre of the blue ball
  glm::vec3 ground{0.0f};      // a point of open ground in the sun
  glm::vec3 shadowed{0.0f};    // a point of ground in the crate's shadow
};
// A field with crates, barrels, soldiers (capsules), a ball, a ground plane,
// a sun with soft shadows, the three-colour ambient light, tracers flying
// and smoke and sparks. The camera looks at the crate from the south.
ShapesDemo BuildShapes(engine::World& world);

// Screen rectangles (pixels from the bottom left) of an interface's parts.
struct LoadingScreen {
  engine::Rect bar;       // the whole bar
  engine::Rect label;     // the "57%" label
  float progress = 0.0f;  // how much of the bar is filled
};
// The loading screen: a dark field, the game's name, a bar filled to
// `progress` with its percentage written over it, and a caption. Canvas of
// reference 1080 x 1920, matched by width.
LoadingScreen BuildLoadingScreen(engine::World& world, float progress);

struct PanelDemo {
  engine::Rect healthBar;  // filled to healthFill
  float healthFill = 0.0f;
  engine::Rect title;       // the title label
  engine::Rect playButton;  // the green button
  engine::Rect playLabel;   // its label
  engine::Rect clipView;    // the scroll view's window
  engine::Rect clippedRow;  // a row that reaches below the window
};
// An armory panel: title, a weapon list in a scroll view (the last row cut
// by its window), weapon icons, a health bar, a reload ring, rich text with
// coloured words, a faded locked row, and buttons.
PanelDemo BuildPanel(engine::World& world);

// Screen rectangle of an element laid out by the UI service.
engine::Rect ScreenRectOf(engine::GameObject& object);

// The folder of the pictures and sounds the scenes and checks use
// (tests/render/data): the weapon icons of the panel, a sliced button, a
// small clip catalogue with its sounds.
// An object with a shape of that kind, size and colour, placed and turned.
engine::GameObject& Shape(engine::World& world, const char* name, engine::ShapeKind kind,
                          glm::vec3 position, glm::vec3 size, glm::vec4 color,
                          glm::vec3 euler = glm::vec3(0.0f));

std::string DataRoot();

}  // namespace demo
