#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/resources/Templates.h"
#include "engine/resources/TextAssets.h"
#include "support/TempFolder.h"

namespace engine {
namespace {

struct Aim {
  float weight = 1.0f;
  Handle<GameObject> goTarget;
  template <typename F>
  static void Describe(F& f) {
    f.Add("weight", &Aim::weight);
    f.Add("goTarget", &Aim::goTarget);
  }
};

enum class Kind : std::int32_t { Rifle = 0, Tank = 3 };

class Turret : public Component {
  ENGINE_COMPONENT(Turret)
  float speed = 2.0f;
  int ammo = 0;
  bool armed = false;
  std::string label;
  Kind kind = Kind::Rifle;
  glm::vec3 offset{0.0f};
  glm::vec4 tint{1.0f};
  std::vector<int> bursts;
  Handle<GameObject> goBarrel;
  Handle<Turret> partner;
  std::vector<Aim> aims;
  // What OnCreate saw: references are in place before anything runs.
  bool barrelSetAtCreate = false;

  template <typename F>
  static void Describe(F& f) {
    f.Add("speed", &Turret::speed);
    f.Add("ammo", &Turret::ammo);
    f.Add("armed", &Turret::armed);
    f.Add("label", &Turret::label);
    f.Add("kind", &Turret::kind);
    f.Add("offset", &Turret::offset);
    f.Add("tint", &Turret::tint);
    f.Add("bursts", &Turret::bursts);
    f.Add("goBarrel", &Turret::goBarrel);
    f.Add("partner", &Turret::partner);
    f.Add("aims", &Turret::aims);
  }

 protected:
  void OnCreate() override { barrelSetAtCreate = static_cast<bool>(goBarrel); }
};

class HeavyTurret : public Turret {
  ENGINE_COMPONENT(HeavyTurret)
  int plates = 0;
  template <typename F>
  static void Describe(F& f) {
    Turret::Describe(f);
    f.Add("plates", &HeavyTurret::plates);
  }
};

class Templates_ : public ::testing::Test {
 protected:
  void SetUp() override {
    ComponentRegistry::Instance().Register<Turret>();
    ComponentRegistry::Instance().Register<HeavyTurret>();
    TextAssets::SetRoot(content.path());
  }
  void Write(const std::string& path, const std::string& text) {
    const auto file = content.path() / (path + ".json");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }
  testing_support::TempFolder content{"mf-templates"};
  World world;
  Templates& templates = world.Service<Templates>();
  LogCapture log;
};

constexpr const char* kTurret = R"({
  "name": "Turret", "tag": "Enemy", "layer": 2, "position": [1, 2, 3], "rotation": [0, 90, 0],
  "components": [ { "type": "Turret", "fields": {
      "speed": 4.5, "ammo": 30, "armed": true, "label": "MG 42", "kind": 3,
      "offset": [0, 1, 0], "tint": "#FF000080", "bursts": [3, 5],
      "goBarrel": "Body/Barrel", "partner": "Body",
      "aims": [ { "weight": 0.5, "goTarget": "" } ] } } ],
  "children": [ { "name": "Body",
                  "components": [ { "type": "HeavyTurret", "fields": { "plates": 4, "speed": 1 } } ],
                  "children": [ { "name": "Barrel", "scale": 2 } ] } ]
})";

TEST_F(Templates_, FieldsAreSetByNameAndReferencesFollowTheCopy) {
  Write("Weapon/Turret", kTurret);
  GameObject* a = templates.Instantiate("Weapon/Turret");
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(log.Lines().empty()) << log.Texts().front();
  EXPECT_EQ(a->GetTag(), "Enemy");
  EXPECT_EQ(a->GetLayer(), 2);
  EXPECT_EQ(a->GetTransform().position(), glm::vec3(1, 2, 3));
  auto* t = a->GetComponent<Turret>();
  ASSERT_NE(t, nullptr);
  EXPECT_FLOAT_EQ(t->speed, 4.5f);
  EXPECT_EQ(t->ammo, 30);
  EXPECT_TRUE(t->armed);
  EXPECT_EQ(t->label, "MG 42");
  EXPECT_EQ(t->kind, Kind::Tank);
  EXPECT_EQ(t->offset, glm::vec3(0, 1, 0));
  EXPECT_NEAR(t->tint.w, 128.0f / 255.0f, 1e-6f);
  EXPECT_EQ(t->bursts, (std::vector<int>{3, 5}));
  EXPECT_EQ(t->goBarrel.Get(), a->FindChild("Body/Barrel"));
  EXPECT_TRUE(t->barrelSetAtCreate);
  auto* heavy = a->FindChild("Body")->GetComponent<HeavyTurret>();
  ASSERT_NE(heavy, nullptr);
  EXPECT_EQ(t->partner.Get(), heavy) << "a component reference finds the component on that object";
  EXPECT_EQ(heavy->plates, 4);
  EXPECT_FLOAT_EQ(heavy->speed, 1.0f) << "a base class's fields are described too";
  ASSERT_EQ(t->aims.size(), 1u);
  EXPECT_EQ(t->aims[0].goTarget.Get(), a);

  // A second copy points at its own parts, not at the first copy's.
  GameObject* b = templates.Instantiate("Weapon/Turret");
  ASSERT_NE(b, nullptr);
  auto* tb = b->GetComponent<Turret>();
  EXPECT_EQ(tb->goBarrel.Get(), b->FindChild("Body/Barrel"));
  EXPECT_EQ(tb->aims[0].goTarget.Get(), b);
  EXPECT_EQ(b->GetScene(), &world.GetActiveScene());
  EXPECT_TRUE(templates.IsCached("Weapon/Turret"));
}

TEST_F(Templates_, NestedTemplatesAndOverrides) {
  Write("Weapon/Turret", kTurret);
  Write("Level/Bunker", R"({ "name": "Bunker", "children": [
      { "template": "Weapon/Turret", "name": "Left", "position": [-5, 0, 0],
        "components": [ { "type": "Turret", "fields": { "ammo": 99 } } ] },
      { "template": "Weapon/Turret", "name": "Right", "position": [5, 0, 0] } ] })");
  GameObject* bunker = templates.Instantiate("Level/Bunker");
  ASSERT_NE(bunker, nullptr);
  GameObject* left = bunker->FindChild("Left");
  ASSERT_NE(left, nullptr);
  EXPECT_EQ(left->ComponentCount(), 1) << "an override changes the copied component";
  EXPECT_EQ(left->GetComponent<Turret>()->ammo, 99);
  EXPECT_EQ(bunker->FindChild("Right")->GetComponent<Turret>()->ammo, 30);
  EXPECT_EQ(left->GetComponent<Turret>()->goBarrel.Get(), left->FindChild("Body/Barrel"));
  EXPECT_FLOAT_EQ(bunker->FindChild("Right")->GetTransform().position().x, 5.0f);
}

TEST_F(Templates_, ProblemsAreLoggedWithTheFileAndSkipped) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {R"({"components": [{"type": "Missing"}]})",
       "Template Bad: root.components[0]: unknown component Missing"},
      {R"({"components": [{"type": "Turret", "fields": {"nope": 1}}]})",
       "Template Bad: root.components[0].nope: Turret has no such field"},
      {R"({"components": [{"type": "Turret", "fields": {"ammo": "many"}}]})",
       "Template Bad: root.components[0].ammo: expects a whole number"},
      {R"({"components": [{"type": "Turret", "fields": {"goBarrel": "Nowhere"}}]})",
       "Template Bad: root.components[0].goBarrel: no object at \"Nowhere\""},
      {R"({"layer": "NoSuchLayer"})", "Template Bad: root.layer: unknown layer \"NoSuchLayer\""},
      {R"({"colour": 1})", "Template Bad: root.colour: unknown key"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    templates.Clear();
    world.Frame();
    log.Clear();
    Write("Bad", c.text);
    EXPECT_NE(templates.Load("Bad"), nullptr) << "a problem inside a file skips that part only";
    EXPECT_TRUE(log.Contains(c.expected)) << (log.Texts().empty() ? "" : log.Texts().front());
  }
}

TEST_F(Templates_, UnreadableMissingCyclicAndOutsideFilesGiveNothing) {
  Write("Broken", "{ \"name\": ");
  EXPECT_EQ(templates.Load("Broken"), nullptr);
  EXPECT_TRUE(log.Contains("Template Broken: not a JSON object"));
  EXPECT_EQ(templates.Load("Missing/Thing"), nullptr);
  Write("Loop/A", R"({ "children": [ { "template": "Loop/B" } ] })");
  Write("Loop/B", R"({ "children": [ { "template": "Loop/A" } ] })");
  templates.Load("Loop/A");
  EXPECT_TRUE(log.Contains("Template Loop/A: it contains itself"));
  EXPECT_EQ(templates.Instantiate("../outside"), nullptr);
  EXPECT_TRUE(log.Contains("Resource path refused: ../outside"));
}

TEST_F(Templates_, SceneRootsReferToEachOtherAndStartTogether) {
  Write("Weapon/Turret", kTurret);
  const Json roots = Json::parse(R"([
    { "name": "Camera" },
    { "name": "Gun", "template": "Weapon/Turret",
      "components": [ { "type": "Turret", "fields": { "goBarrel": "/Camera" } } ] } ])");
  Scene& scene = world.CreateScene("Mission");
  EXPECT_EQ(templates.BuildRoots(roots, scene, "Scenes/Mission"), 0);
  ASSERT_EQ(scene.RootCount(), 2);
  GameObject* gun = scene.Find("Gun");
  ASSERT_NE(gun, nullptr);
  EXPECT_TRUE(gun->activeInHierarchy());
  EXPECT_EQ(gun->GetComponent<Turret>()->goBarrel.Get(), scene.Find("Camera"));
  EXPECT_TRUE(gun->GetComponent<Turret>()->barrelSetAtCreate);
}

}  // namespace
}  // namespace engine
