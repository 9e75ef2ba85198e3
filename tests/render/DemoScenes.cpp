/*
 * Builds three fixed scenes in code, a small 3D battlefield, a loading screen and an armory panel,
 * and reports where their notable parts ended up. The battlefield returns world positions, which
 * are written down as the shapes are placed. The two UI scenes return screen rectangles, so they
 * first create all their elements, then run the layout once, and only then measure. Small helpers
 * create an object, give it a rectangle and put an image or text on it, and the builders nest
 * these calls to form the element trees.
 */
#include "DemoScenes.h"

#include <cmath>
#include <string>

#include <fmt/format.h>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleRenderer.h"
#include "engine/render/RenderScene.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiService.h"

namespace demo {

using namespace engine;

namespace {

// Reads red, green and blue from the high to the low byte: 0x4F7FC0 gives about 0.31, 0.50 and
// 0.75. Alpha comes from its own argument, so the number must not carry one.
glm::vec4 Hex(unsigned rgb, float alpha = 1.0f) {
  return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f,
          static_cast<float>((rgb >> 8) & 0xFF) / 255.0f, static_cast<float>(rgb & 0xFF) / 255.0f,
          alpha};
}

// Flies a tracer from `from` along `direction` at `speed`, starting over
// every `period` seconds, the way a pooled tracer is fired again and again.
class Flyer final : public Component {
  ENGINE_COMPONENT(Flyer)
  glm::vec3 from{0.0f};
  glm::vec3 direction{0, 0, 1};
  float speed = 60.0f;
  float period = 0.6f;
  // Shifts this flyer within its period, so that several with the same period do not start
  // together.
  float offset = 0.0f;

 protected:
  void Update() override {
    // The position depends on world time alone, not on summed steps. With speed 35 and period 0.5,
    // time 1.2 gives t = 0.2 and a place 7 units along the path.
    const float t = std::fmod(static_cast<float>(GetWorld().GetTime().time) + offset, period);
    auto* trail = GetGameObject().GetComponent<TrailRenderer>();
    // A smaller t means a new flight has begun. The trail is cleared before the jump back, or it
    // would draw a streak from the end of the path to its start. This notices a restart as long as
    // a frame is shorter than the period.
    if (trail && t < last_) trail->Clear();
    last_ = t;
    GetTransform().SetPosition(from + direction * (speed * t));
  }

 private:
  float last_ = 0.0f;
};

// Each call makes a new sprite, even for the same name. The border is the same width on all four
// edges.
std::shared_ptr<Sprite> MakeSprite(const char* atlas, const char* name, const char* shape,
                                   glm::vec2 size, float border = 0.0f) {
  auto s = std::make_shared<Sprite>();
  s->atlas = atlas;
  s->name = name;
  s->shape = shape;
  s->size = size;
  s->border = glm::vec4(border);
  return s;
}

// An element under `parent`, anchored at `anchor` of it (a point), its
// pivot there too, moved by `position`, of `size`.
GameObject& Element(GameObject& parent, const char* name, glm::vec2 anchor, glm::vec2 position,
                    glm::vec2 size) {
  // Since pivot and anchor coincide, the position is the gap between the same corner or edge of
  // parent and child, with y pointing up. Anchor (0, 1) with position (48, -280) puts the left
  // edge 48 units in and the top edge 280 units down.
  GameObject& o = parent.CreateChild(name);
  auto& rt = o.AddComponent<RectTransform>();
  rt.SetAnchors(anchor, anchor);
  rt.SetPivot(anchor);
  rt.SetSizeDelta(size);
  rt.SetAnchoredPosition(position);
  return o;
}

// Stretched over its parent, `inset` units inside every edge.
GameObject& Filler(GameObject& parent, const char* name, float inset) {
  GameObject& o = parent.CreateChild(name);
  auto& rt = o.AddComponent<RectTransform>();
  rt.SetAnchors({0, 0}, {1, 1});
  rt.SetOffsetMin({inset, inset});
  // Offsets are measured from the anchors, here the parent's corners, so the upper one has to be
  // negative to move inwards. An inset of 26 in a parent 380 wide leaves 380 - 52 = 328.
  rt.SetOffsetMax({-inset, -inset});
  return o;
}

// Without a sprite the image is left a plain rectangle of the given colour.
Image& Paint(GameObject& o, glm::vec4 color, std::shared_ptr<Sprite> sprite = nullptr) {
  auto& img = o.AddComponent<Image>();
  img.SetColor(color);
  if (sprite) img.SetSprite(std::move(sprite));
  return img;
}

Text& Write(GameObject& o, const std::string& text, float size, glm::vec4 color,
            TextAnchor alignment = TextAnchor::MiddleCenter) {
  auto& t = o.AddComponent<Text>();
  t.SetText(text);
  t.SetFontSize(size);
  t.SetColor(color);
  t.SetAlignment(alignment);
  // Text stays out of pointer hit tests, so a label lying over a button does not catch the press
  // meant for it.
  t.raycastTarget = false;
  return t;
}

// Sizes on this canvas are in units of a screen 1080 wide. A match value of 0 scales by width
// alone: a screen 540 pixels wide gives a scale of 0.5, while the height available to the layout
// varies with the screen's shape.
GameObject& MakeCanvas(World& world, const char* name, int order) {
  GameObject& c = world.CreateObject(name);
  c.AddComponent<RectTransform>();
  c.AddComponent<Canvas>().sortingOrder = order;
  auto& scaler = c.AddComponent<CanvasScaler>();
  scaler.uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
  scaler.referenceResolution = {1080.0f, 1920.0f};
  scaler.matchWidthOrHeight = 0.0f;
  return c;
}

// A filled bar: a dark pill with a pill of `color` inside filled from the left.
Image& Bar(GameObject& parent, const char* name, glm::vec2 anchor, glm::vec2 position,
           glm::vec2 size, float fill, glm::vec4 color, GameObject** barOut = nullptr) {
  GameObject& back = Element(parent, name, anchor, position, size);
  Paint(back, kBarBack, MakeSprite("Demo", "Pill", "pill", {64, 64}));
  // The rim grows with the height of the bar: one 64 high gets about 9 units on each side.
  GameObject& f = Filler(back, "Fill", size.y * 0.14f);
  Image& img = Paint(f, color, MakeSprite("Demo", "Pill", "pill", {64, 64}));
  img.type = ImageType::Filled;
  img.fillMethod = FillMethod::Horizontal;
  img.fillOrigin = 0;
  img.SetFillAmount(fill);
  // Hands out the back, not the fill, so that the caller can measure the whole bar whatever its
  // fill amount.
  if (barOut) *barOut = &back;
  return img;
}

GameObject& MakeButton(GameObject& parent, const char* name, glm::vec2 anchor, glm::vec2 position,
                       glm::vec2 size, glm::vec4 color, const std::string& label, bool enabled,
                       GameObject** labelOut = nullptr) {
  GameObject& b = Element(parent, name, anchor, position, size);
  // The border keeps the rounded corners at their own size while the middle stretches to the size
  // of the button.
  Paint(b, color, MakeSprite("Demo", "Button", "roundRect", {96, 96}, 28.0f));
  auto& button = b.AddComponent<Button>();
  button.interactable = enabled;
  // With no inset the label's rectangle equals the button's, and the text is centred in it. The
  // font follows the height: 140 gives 58.8.
  GameObject& text = Filler(b, "Label", 0.0f);
  Write(text, label, size.y * 0.42f, Hex(0xFFFFFF));
  if (labelOut) *labelOut = &text;
  return b;
}

}  // namespace

// The position is the centre of the shape, so something standing on the ground needs half its
// height as y. The size goes to the renderer and the transform's scale stays untouched.
GameObject& Shape(World& world, const char* name, ShapeKind kind, glm::vec3 position,
                  glm::vec3 size, glm::vec4 color, glm::vec3 euler) {
  GameObject& o = world.CreateObject(name);
  o.GetTransform().SetPosition(position);
  o.GetTransform().SetEulerAngles(euler);
  auto& m = o.AddComponent<MeshRenderer>();
  m.shape = kind;
  m.size = size;
  m.color = color;
  return o;
}

// The path is fixed when the program is built, by a macro that the build has to define as a
// string.
std::string DataRoot() {
  return MF_RENDER_DATA_DIR;
}

// The object must have a RectTransform, as the pointer is used unchecked, and the layout must have
// run since the object was created or changed.
Rect ScreenRectOf(GameObject& object) {
  return GetScreenRect(*RectTransform::Of(object));
}

// The places in the result are the same values the shapes are built from, so moving a shape
// through them keeps the two in step. Literal positions further down depend on each other and have
// to be changed together.
ShapesDemo BuildShapes(World& world) {
  ShapesDemo d;
  SceneEnvironment& env = world.GetActiveScene().environment;
  env.skyTop = Hex(0x4F7FC0);
  env.skyHorizon = Hex(0xCFD8D4);
  env.trilight = true;
  env.ambientSky = Hex(0x7C8FA8);
  env.ambientEquator = Hex(0x5E6658);
  env.ambientGround = Hex(0x3A3428);

  GameObject& cam = world.CreateObject("Main Camera");
  cam.SetTag("MainCamera");
  cam.GetTransform().SetPosition({0.0f, 6.5f, -10.5f});
  // Turns the camera from where it stands now, so the position has to be set first.
  cam.GetTransform().LookAt({0.0f, 0.6f, 3.0f});
  cam.AddComponent<Camera>().fieldOfView = 60.0f;

  GameObject& sun = world.CreateObject("Sun");
  sun.GetTransform().SetEulerAngles({50.0f, -40.0f, 0.0f});
  auto& light = sun.AddComponent<Light>();
  light.intensity = 1.05f;
  light.shadowDistance = 40.0f;

  Shape(world, "Ground", ShapeKind::Plane, {0, 0, 0}, {400, 1, 400}, Hex(0x6F7A48));
  // A dirt road across the field.
  Shape(world, "Road", ShapeKind::Box, {0, 0.01f, 5.5f}, {400, 0.02f, 3.0f}, Hex(0x8B7A5A));
  // The centre is at 0.75, half the crate's height of 1.5, so it rests on the ground.
  d.redBox = {-1.1f, 0.75f, 0.5f};
  Shape(world, "Crate", ShapeKind::Box, d.redBox, {1.5f, 1.5f, 1.5f}, kRed, {0, 20, 0});
  Shape(world, "Crate2", ShapeKind::Box, {-3.0f, 0.5f, 2.6f}, {1, 1, 1}, Hex(0x9A7B4F),
        {0, -10, 0});
  // Rests on the crate before it: that one's top is at 1.0, and half of 0.9 added gives 1.45.
  Shape(world, "Crate3", ShapeKind::Box, {-2.9f, 1.45f, 2.5f}, {0.9f, 0.9f, 0.9f}, Hex(0xB08D5A),
        {0, 25, 0});
  d.blueSphere = {1.7f, 0.6f, -0.6f};
  Shape(world, "Ball", ShapeKind::Sphere, d.blueSphere, {1.2f, 1.2f, 1.2f}, Hex(0x2F6FD0));
  // The middle barrel, i = 1, is the red one and stands at x = 2.35, z = 2.95 with its top at 1.2.
  // The smoke and sparks below repeat that spot as a literal, so they have to move along with it.
  for (int i = 0; i < 3; ++i)
    Shape(world, "Barrel", ShapeKind::Cylinder, {1.4f + 0.95f * i, 0.6f, 2.6f + 0.35f * i},
          {0.8f, 1.2f, 0.8f}, i == 1 ? Hex(0xC0392B) : Hex(0x4E6E3A));
  // Soldiers: a capsule body and a sphere helmet each.
  const glm::vec3 soldiers[] = {{-3.2f, 0, 9.0f}, {0.2f, 0, 10.5f}, {3.4f, 0, 9.5f}};
  // Each entry is the point between the soldier's feet. The body is 1.7 high and so centred at
  // 0.85. The helmet spans 1.67 to 1.97 and overlaps the top of the body, which leaves no gap.
  for (const glm::vec3& s : soldiers) {
    Shape(world, "Soldier", ShapeKind::Capsule, s + glm::vec3(0, 0.85f, 0), {0.55f, 1.7f, 0.55f},
          Hex(0x55603F));
    Shape(world, "Helmet", ShapeKind::Sphere, s + glm::vec3(0, 1.82f, 0), {0.42f, 0.3f, 0.42f},
          Hex(0x3F4A30));
  }
  Shape(world, "Wall", ShapeKind::Box, {0.0f, 0.6f, 13.0f}, {16, 1.2f, 0.6f}, Hex(0x8F8A80));
  Shape(world, "Post", ShapeKind::Cylinder, {-4.5f, 1.5f, 12.0f}, {0.4f, 3.0f, 0.4f},
        Hex(0x6B5B45));
  Shape(world, "Lamp", ShapeKind::Sphere, {-4.5f, 3.2f, 12.0f}, {0.5f, 0.5f, 0.5f}, Hex(0xFFE9A0))
      .GetComponent<MeshRenderer>()
      ->unlit = true;
  // A spot of open ground. Shadows run towards -x and +z, so those of the shapes above do not
  // reach it.
  d.ground = {2.6f, 0.0f, -3.0f};
  // The crate's shadow falls away from the sun, along the ground.
  glm::vec3 away = sun.GetTransform().forward();
  // The sun's direction also points down, so the height is dropped before normalizing. Otherwise
  // the step of 1.4 would shrink to about 0.9 along the ground. With the sun's yaw of -40 degrees
  // this is about (-0.64, 0, 0.77), and the point lands near (-2.0, 0, 1.57), outside the crate
  // itself.
  away = glm::normalize(glm::vec3(away.x, 0.0f, away.z));
  d.shadowed = glm::vec3(d.redBox.x, 0.0f, d.redBox.z) + away * 1.4f;

  // Tracers from the soldiers towards the player, and his aim back at them.
  for (int i = 0; i < 3; ++i) {
    // One tracer for each soldier, so the loop count has to match the length of the soldiers
    // array.
    GameObject& t = world.CreateObject("Tracer");
    auto& f = t.AddComponent<Flyer>();
    f.from = soldiers[i] + glm::vec3(0, 1.4f, -0.5f);
    // The sideways share grows with the soldier's distance from the middle, so the paths meet near
    // the camera's side of the field. From x = -3.2 the drift is 0.384 for each unit of z, which
    // brings the tracer close to x = 0 after 8.5 units.
    f.direction = glm::normalize(glm::vec3(-soldiers[i].x * 0.12f, -0.08f, -1.0f));
    f.speed = 35.0f;
    // Together with the speed this sets the length of a flight: 35 * 0.5 = 17.5 units before it
    // starts over.
    f.period = 0.5f;
    f.offset = 0.13f * static_cast<float>(i);
    auto& trail = t.AddComponent<TrailRenderer>();
    // At speed 35 a tail lasting 0.15 s is about 5 units long.
    trail.time = 0.15f;
    trail.startWidth = 0.1f;
  }
  GameObject& beam = world.CreateObject("Aim");
  auto& line = beam.AddComponent<LineRenderer>();
  line.positions = {{0.4f, 1.3f, -4.0f}, {0.2f, 1.5f, 10.0f}};
  line.startWidth = 0.04f;
  line.endWidth = 0.015f;
  line.startColor = Hex(0xFF5040, 0.9f);
  line.endColor = Hex(0xFF5040, 0.25f);
  line.additive = true;

  // Smoke rising from the red barrel, sparks off it.
  const glm::vec3 top(2.35f, 1.25f, 2.95f);
  GameObject& smoke = world.CreateObject("Smoke");
  smoke.GetTransform().SetPosition(top);
  // Particles leave along the object's forward axis. A pitch of -90 degrees turns that straight
  // up, and the -70 used for the sparks leans them 20 degrees off the vertical.
  smoke.GetTransform().SetEulerAngles({-90.0f, 0, 0});
  auto& ps = smoke.AddComponent<ParticleSystem>();
  ps.startLifetime = MinMaxFloat(2.0f, 3.0f);
  ps.startSpeed = MinMaxFloat(0.8f, 1.4f);
  ps.startSize = MinMaxFloat(0.6f, 1.1f);
  ps.startColor = MinMaxColor(Hex(0x6A6A66, 0.7f), Hex(0x9A9A94, 0.6f));
  // With lifetimes of 2 to 3 s this settles at roughly 40 live particles.
  ps.emission.rateOverTime = 16.0f;
  ps.shape.angle = 12.0f;
  ps.shape.radius = 0.2f;
  ps.simulationSpace = SimulationSpace::World;
  ps.colorOverLifetime.enabled = true;
  // Multiplies the start colour: white keeps the hue, and the alpha falling to 0 lets a puff fade
  // out instead of vanishing at the end of its life.
  ps.colorOverLifetime.gradient = {{0.0f, glm::vec4(1.0f)}, {1.0f, glm::vec4(1, 1, 1, 0)}};
  ps.sizeOverLifetime.enabled = true;
  // A factor on the start size, so a puff of size 1.0 is born at 0.6 and has grown to 1.8 when it
  // dies.
  ps.sizeOverLifetime.curve = {{0.0f, 0.6f}, {1.0f, 1.8f}};

  GameObject& sparks = world.CreateObject("Sparks");
  sparks.GetTransform().SetPosition(top);
  sparks.GetTransform().SetEulerAngles({-70.0f, 0, 0});
  auto& sp = sparks.AddComponent<ParticleSystem>();
  sp.startLifetime = MinMaxFloat(0.3f, 0.7f);
  sp.startSpeed = MinMaxFloat(3.0f, 6.0f);
  sp.startSize = MinMaxFloat(0.06f, 0.12f);
  sp.startColor = MinMaxColor(Hex(0xFFD27A), Hex(0xFF8A2A));
  // Full gravity bends the sparks back down, while the smoke above has none set and keeps rising.
  sp.gravityModifier = 1.0f;
  sp.emission.rateOverTime = 60.0f;
  sp.shape.angle = 35.0f;
  sp.shape.radius = 0.1f;
  sp.simulationSpace = SimulationSpace::World;
  auto& look = sparks.AddComponent<ParticleRenderer>();
  look.blend = ParticleBlend::Additive;
  look.velocityStretch = 0.04f;

  // A health bar over the middle soldier, on a world-space canvas.
  GameObject& hud = world.CreateObject("HealthBarCanvas");
  auto& hudRect = hud.AddComponent<RectTransform>();
  hud.AddComponent<Canvas>().renderMode = RenderMode::WorldSpace;
  // Sized after it stops being a screen canvas (those cover the screen).
  hudRect.SetSizeDelta({140, 20});
  hud.GetTransform().SetPosition(soldiers[1] + glm::vec3(0, 2.35f, 0));
  // Turns canvas units into world units: 140 by 20 becomes a bar 1.4 wide and 0.2 high. At 2.35
  // above the feet it clears the helmet, which ends at 1.97.
  hud.GetTransform().SetLocalScale(glm::vec3(0.01f));
  Paint(Filler(hud, "Back", 0.0f), kBarBack, MakeSprite("Demo", "Pill", "pill", {64, 64}));
  Image& hp =
      Paint(Filler(hud, "Fill", 3.0f), Hex(0xE04A3A), MakeSprite("Demo", "Pill", "pill", {64, 64}));
  hp.type = ImageType::Filled;
  hp.fillMethod = FillMethod::Horizontal;
  hp.SetFillAmount(0.6f);
  return d;
}

// Progress is a fraction from 0 to 1. The same value drives the bar and the percentage, so the two
// agree.
LoadingScreen BuildLoadingScreen(World& world, float progress) {
  LoadingScreen s;
  s.progress = progress;
  GameObject& canvas = MakeCanvas(world, "LoadingCanvas", 100);
  // Created first because later siblings are drawn over earlier ones. The rest of the screen would
  // be hidden if this came last.
  Paint(Filler(canvas, "Background", 0.0f), Hex(0x1B2417));
  // A band of lighter field behind the emblem.
  GameObject& band = Element(canvas, "Band", {0.5f, 0.5f}, {0, 330}, {1080, 520});
  band.GetComponent<RectTransform>()->SetPivot({0.5f, 0.5f});
  Paint(band, Hex(0x222E1C));
  GameObject& emblem = Element(canvas, "Emblem", {0.5f, 0.5f}, {0, 380}, {380, 380});
  Paint(emblem, Hex(0x34452B), MakeSprite("Demo", "Disc", "circle", {64, 64}));
  GameObject& inner = Filler(emblem, "Inner", 26.0f);
  Paint(inner, Hex(0x26331F), MakeSprite("Demo", "Disc", "circle", {64, 64}));
  Write(Filler(inner, "Star", 0.0f), "\xE2\x98\x85", 230.0f, Hex(0xE8D9A8));
  Write(Element(canvas, "Title", {0.5f, 0.5f}, {0, 60}, {1000, 150}), "<b>MARROWFIELD</b>", 112.0f,
        Hex(0xE8D9A8));
  Write(Element(canvas, "Subtitle", {0.5f, 0.5f}, {0, -50}, {1000, 70}), "Normandy, 1944", 46.0f,
        Hex(0xA9B48F));
  GameObject* bar = nullptr;
  Bar(canvas, "Bar", {0.5f, 0.5f}, {0, -460}, {820, 64}, progress, kBarFill, &bar);
  GameObject& label = Element(canvas, "Percent", {0.5f, 0.5f}, {0, -360}, {300, 90});
  // Rounds to the nearest whole percent instead of cutting off: 0.375 shows as 38%.
  Write(label, fmt::format("<b>{}%</b>", static_cast<int>(std::lround(progress * 100.0f))), 64.0f,
        Hex(0xF4EBD0));
  Write(Element(canvas, "Caption", {0.5f, 0.5f}, {0, -560}, {900, 70}), "Loading mission...", 42.0f,
        Hex(0xC8CCB4));
  // Tied to the bottom edge, unlike the elements above, which are placed from the centre. On a
  // taller screen the tip stays 120 units from the bottom and the gap above it grows.
  Write(Element(canvas, "Tip", {0.5f, 0.0f}, {0, 120}, {900, 130}),
        "Tip: hold <color=#F2A83A>FIRE</color> to lean out of cover and shoot.", 38.0f,
        Hex(0x9DA58A));
  // Rectangles are worked out by the layout pass, and no frame has run yet. Measuring before this
  // call would not give the final places.
  world.Service<UiService>().UpdateLayout();
  s.bar = ScreenRectOf(*bar);
  s.label = ScreenRectOf(label);
  return s;
}

// Element pointers are collected while the tree is built and measured at the end, after the
// layout. An element added after that point would have no settled rectangle.
PanelDemo BuildPanel(World& world) {
  PanelDemo p;
  GameObject& canvas = MakeCanvas(world, "PanelCanvas", 10);
  Paint(Filler(canvas, "Background", 0.0f), Hex(0x10150E));
  GameObject& panel = Element(canvas, "Panel", {0.5f, 0.5f}, {0, 0}, {980, 1640});
  panel.GetComponent<RectTransform>()->SetPivot({0.5f, 0.5f});
  Paint(panel, kPanel, MakeSprite("Demo", "Panel", "roundRect", {128, 128}, 44.0f));

  // The width of 932 leaves 24 units on either side of the 980 wide panel, the same as the gap at
  // the top.
  GameObject& header = Element(panel, "Header", {0.5f, 1.0f}, {0, -24}, {932, 150});
  Paint(header, Hex(0x3D4A30), MakeSprite("Demo", "Header", "roundRect", {96, 96}, 30.0f));
  GameObject& title = Filler(header, "Title", 0.0f);
  Write(title, "<b>ARMORY</b>", 84.0f, Hex(0xE8D9A8));
  GameObject& close = Element(header, "Close", {1.0f, 0.5f}, {-24, 0}, {104, 104});
  close.GetComponent<RectTransform>()->SetPivot({1.0f, 0.5f});
  Paint(close, Hex(0x9A3324), MakeSprite("Demo", "Disc", "circle", {64, 64}));
  close.AddComponent<Button>();
  Write(Filler(close, "X", 0.0f), "<b>X</b>", 56.0f, Hex(0xFFFFFF));

  // Health of the soldier, and a reload ring.
  Write(Element(panel, "HealthLabel", {0.0f, 1.0f}, {48, -200}, {600, 60}),
        "Soldier health  <color=#9FE870>72</color> / 100", 40.0f, Hex(0xD8DCC8),
        TextAnchor::MiddleLeft);
  GameObject* health = nullptr;
  // The label above spells out 72 as text, so the two have to be changed together.
  p.healthFill = 0.72f;
  Bar(panel, "Health", {0.0f, 1.0f}, {48, -280}, {700, 52}, p.healthFill, kRed, &health);
  GameObject& ringBack = Element(panel, "RingBack", {1.0f, 1.0f}, {-48, -184}, {150, 150});
  Paint(ringBack, kBarBack, MakeSprite("Demo", "Disc", "circle", {64, 64}));
  GameObject& ring = Filler(ringBack, "Ring", 10.0f);
  Image& ringImg = Paint(ring, Hex(0x7FC8FF), MakeSprite("Demo", "Disc", "circle", {64, 64}));
  ringImg.type = ImageType::Filled;
  ringImg.fillMethod = FillMethod::Radial360;
  ringImg.fillOrigin = 2;
  ringImg.SetFillAmount(0.65f);
  // Painted in the panel's colour, this disc covers the middle of the filled one and makes it look
  // like a ring. The insets of 10 and 30 leave a band 20 units wide.
  GameObject& hole = Filler(ringBack, "Hole", 30.0f);
  Paint(hole, kPanel, MakeSprite("Demo", "Disc", "circle", {64, 64}));
  Write(Filler(hole, "Reload", 0.0f), "<b>R</b>", 44.0f, Hex(0x7FC8FF));

  // The weapon list: five rows in a window four and a half rows high.
  GameObject& view = Element(panel, "View", {0.5f, 1.0f}, {0, -370}, {900, 790});
  Paint(view, Hex(0x1A2115));
  // Cuts the rows off at the edge of the view. Without it the last row would hang out below the
  // window.
  view.AddComponent<RectMask2D>();
  struct Row {
    const char* icon;
    const char* name;
    int damage;
    int rate;
    float level;
  };
  const Row rows[] = {{"Icon_SMG_Brenner", "Brenner SMG", 24, 650, 0.8f},
                      {"Icon_SG_Bulldog", "Bulldog Shotgun", 90, 70, 0.5f},
                      {"Icon_SR_Eagle", "Eagle Rifle", 160, 40, 0.35f},
                      {"Icon_MG_Anvil", "Anvil Machine Gun", 30, 900, 0.2f},
                      {"Icon_Rocket", "Tiger Rocket", 400, 12, 0.1f}};
  GameObject* fifth = nullptr;
  for (int i = 0; i < 5; ++i) {
    // Rows are 160 high with gaps of 16, hence the step of 176. The fifth starts 16 + 4 * 176 =
    // 720 units down in a view 790 high, so only its top 70 units show.
    GameObject& row = Element(view, "Row", {0.5f, 1.0f},
                              {0, -16.0f - 176.0f * static_cast<float>(i)}, {868, 160});
    Paint(row, Hex(0x27311F), MakeSprite("Demo", "Row", "roundRect", {64, 64}, 22.0f));
    GameObject& iconBack = Element(row, "IconBack", {0.0f, 0.5f}, {14, 0}, {264, 136});
    Paint(iconBack, Hex(0x33402A), MakeSprite("Demo", "Slot", "roundRect", {64, 64}, 18.0f));
    auto icon = std::make_shared<Sprite>();
    icon->atlas = "Weapon_Icon";
    icon->name = rows[i].icon;
    icon->size = {256, 128};
    icon->color = Hex(0x8A9470);
    icon->shape = "roundRect";
    Image& iconImg = Paint(Filler(iconBack, "Icon", 6.0f), glm::vec4(1.0f), icon);
    // The slot inside its inset is 252 by 124, while the icon is twice as wide as high. Keeping
    // the ratio draws it 248 by 124 instead of stretching it.
    iconImg.preserveAspect = true;
    Write(Element(row, "Name", {0.0f, 1.0f}, {300, -14}, {540, 60}),
          fmt::format("<b>{}</b>", rows[i].name), 42.0f, Hex(0xF0E6C8), TextAnchor::MiddleLeft);
    Write(Element(row, "Stats", {0.0f, 1.0f}, {300, -74}, {540, 44}),
          fmt::format("Damage <color=#F2A83A>{}</color>   Rate <color=#7FC8FF>{}</color>",
                      rows[i].damage, rows[i].rate),
          32.0f, Hex(0xB9C0A6), TextAnchor::MiddleLeft);
    Bar(row, "Level", {0.0f, 0.0f}, {300, 14}, {420, 26}, rows[i].level, Hex(0x9FE870));
    if (i == 3) {
      // Not yet unlocked: the row is faded as a whole.
      row.AddComponent<CanvasGroup>().alpha = 0.45f;
      // A child of the row, so the group's alpha of 0.45 fades this label along with the rest.
      Write(Element(row, "Locked", {1.0f, 0.5f}, {-20, 0}, {160, 50}), "<b>LOCKED</b>", 30.0f,
            Hex(0xFF6A50), TextAnchor::MiddleRight);
    }
    // Kept for measuring after the layout, since this is the row that the view cuts through.
    if (i == 4) fifth = &row;
  }

  GameObject* playLabel = nullptr;
  // Centres at -225 and 225 with a width of 420 leave a gap of 30 between this button and the
  // next. The wide one above them starts at 230, which is 30 over their top edge at 200.
  GameObject& play = MakeButton(panel, "Play", {0.5f, 0.0f}, {-225, 60}, {420, 140}, kButtonGreen,
                                "<b>PLAY</b>", true, &playLabel);
  MakeButton(panel, "Upgrade", {0.5f, 0.0f}, {225, 60}, {420, 140}, Hex(0xC98A1E), "<b>UPGRADE</b>",
             true);
  // Not interactable, so it shows a state and takes no press.
  MakeButton(panel, "Equip", {0.5f, 0.0f}, {0, 230}, {880, 110}, Hex(0x5A6450), "EQUIPPED", false);
  // Must come after the last element and before the first measurement, as on the loading screen.
  world.Service<UiService>().UpdateLayout();
  p.healthBar = ScreenRectOf(*health);
  p.title = ScreenRectOf(title);
  p.playButton = ScreenRectOf(play);
  p.playLabel = ScreenRectOf(*playLabel);
  p.clipView = ScreenRectOf(view);
  p.clippedRow = ScreenRectOf(*fifth);
  return p;
}

}  // namespace demo
