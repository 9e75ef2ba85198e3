/*
 * Builds objects from JSON templates and checks the result field by field, together with the exact
 * text of the problems logged. Two component types describe their fields by name; the loader uses
 * those names to fill in a prototype, and Instantiate then copies it into the active scene.
 * References written as paths must be resolved within each copy and be in place before OnCreate
 * runs. A mistake inside a file skips that part alone, while unreadable, missing or too deeply
 * nested files give no object at all. Loaded prototypes stay cached, so a test that rewrites a
 * path clears the cache first.
 */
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

// Serves as the element type of a list field, with a reference inside it, so that references
// nested in lists get tested too.
struct Aim {
  float weight = 1.0f;
  Handle<GameObject> goTarget;
  // Pairs the key used in the JSON with the member that receives the value. Being a template, it
  // accepts whatever visitor is passed in.
  template <typename F>
  static void Describe(F& f) {
    f.Add("weight", &Aim::weight);
    f.Add("goTarget", &Aim::goTarget);
  }
};

// The gap between the values matters: the JSON gives 3 for Tank, which matches the value and not
// the position in the list.
enum class Kind : std::int32_t { Rifle = 0, Tank = 3 };

// Carries fields of many kinds: numbers, a flag, text, an enum, vectors, lists, and references to
// an object and to a component. A kind of field added here is reachable from JSON only once
// Describe lists it as well.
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

  // barrelSetAtCreate is left out on purpose of the test: it is a result written by OnCreate, and
  // no template can set it.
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
    // Describes the base fields first, so "speed" can be set on a HeavyTurret; without this call
    // it would be an unknown field there.
    Turret::Describe(f);
    f.Add("plates", &HeavyTurret::plates);
  }
};

// The trailing underscore keeps the fixture's name apart from the Templates class used for its own
// member.
class Templates_ : public ::testing::Test {
 protected:
  void SetUp() override {
    ComponentRegistry::Instance().Register<Turret>();
    ComponentRegistry::Instance().Register<HeavyTurret>();
    TextAssets::SetRoot(content.path());
  }
  void Write(const std::string& path, const std::string& text) {
    const auto file = content.path() / (path + ".json");
    // Paths such as "Weapon/Turret" contain folders, and opening a file for writing does not
    // create them.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }
  testing_support::TempFolder content{"mf-templates"};
  World world;
  Templates& templates = world.Service<Templates>();
  // Captures for the whole test, so an empty log means that no problem was reported since the
  // fixture was built.
  LogCapture log;
};

// Paths in the references start from the object that holds the component: "Body/Barrel" goes down
// two levels, and an empty path means the object itself. For "partner" the path names an object,
// and the component is then looked up on it.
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
  // The message after the check is evaluated only on failure, when the log has at least one line
  // for front() to return.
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
  // The last pair in "#FF000080" is the alpha: hex 80 is 128, so 128/255, about 0.502.
  EXPECT_NEAR(t->tint.w, 128.0f / 255.0f, 1e-6f);
  EXPECT_EQ(t->bursts, (std::vector<int>{3, 5}));
  EXPECT_EQ(t->goBarrel.Get(), a->FindChild("Body/Barrel"));
  // The copy's reference must already be set when OnCreate runs, not merely by the time
  // Instantiate returns.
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
  // The empty path leads to the second copy's own root, so references inside list elements are
  // redirected as well.
  EXPECT_EQ(tb->aims[0].goTarget.Get(), b);
  EXPECT_EQ(b->GetScene(), &world.GetActiveScene());
  EXPECT_TRUE(templates.IsCached("Weapon/Turret"));
}

TEST_F(Templates_, CopiesOfALoadedPrototypeLiveAndDieWithTheActiveScene) {
  Write("Weapon/Turret", kTurret);
  Scene& mission = world.CreateScene("Mission");
  world.SetActiveScene(mission);
  GameObject& holder = mission.CreateObject("Holder");
  const GameObject* proto = templates.Load("Weapon/Turret");
  ASSERT_NE(proto, nullptr);
  Scene* hidden = proto->GetScene();
  ASSERT_NE(hidden, nullptr);
  // Taken after the prototype is loaded and before copies exist; a copy that landed in the hidden
  // scene would raise it.
  const int hiddenObjects = hidden->ObjectCount();

  // Every way of copying a prototype: the world's copy of the loaded object,
  // the templates' copy by path, and both under a parent.
  struct Made {
    const char* how;
    GameObject* copy;
    GameObject* parent;
  };
  // The world's Instantiate returns a reference, the templates' one a pointer that can be null,
  // which is why the loop checks the pointer before using it.
  const Made made[] = {
      {"world copy", &world.Instantiate(*proto), nullptr},
      {"templates copy", templates.Instantiate("Weapon/Turret"), nullptr},
      {"world copy under a parent", &world.Instantiate(*proto, &holder), &holder},
      {"templates copy under a parent", templates.Instantiate("Weapon/Turret", &holder), &holder},
  };
  std::vector<Handle<GameObject>> copies;
  for (const Made& m : made) {
    SCOPED_TRACE(m.how);
    ASSERT_NE(m.copy, nullptr);
    EXPECT_EQ(m.copy->GetScene(), &mission);
    EXPECT_EQ(m.copy->GetParent(), m.parent);
    EXPECT_TRUE(m.copy->activeInHierarchy());
    // Changes the copy so that any state shared with the prototype would show below, where the
    // prototype's ammo must still be 30.
    m.copy->GetComponent<Turret>()->ammo = 1;
    // Handles are kept because the copies will be destroyed with their scene, and the raw pointers
    // would then dangle.
    copies.emplace_back(m.copy);
  }
  world.Frame();

  // The prototype stays as it was, inactive in its hidden scene.
  EXPECT_EQ(proto->GetScene(), hidden);
  // The prototype's own flag stays on while its scene keeps it inactive, so a copy placed in an
  // active scene is active without further steps.
  EXPECT_TRUE(proto->activeSelf());
  EXPECT_FALSE(proto->activeInHierarchy());
  EXPECT_EQ(proto->GetComponent<Turret>()->ammo, 30);
  EXPECT_EQ(hidden->ObjectCount(), hiddenObjects) << "no copy went into the hidden scene";

  Scene& next = world.CreateScene("Next");
  // Another scene becomes active before the mission is unloaded, so the active scene is not the
  // one taken away.
  world.SetActiveScene(next);
  ASSERT_TRUE(world.UnloadScene(mission));
  for (const Handle<GameObject>& copy : copies) EXPECT_FALSE(copy) << "a copy outlived its scene";
  // The same address again: unloading the mission destroyed the copies but not the cached
  // prototype.
  EXPECT_EQ(templates.Load("Weapon/Turret"), proto);
  EXPECT_EQ(hidden->ObjectCount(), hiddenObjects);
}

TEST_F(Templates_, NestedTemplatesAndOverrides) {
  Write("Weapon/Turret", kTurret);
  // Left repeats the Turret entry with a new ammo value, and Right takes the template as it is.
  // Both give a name and a position, which replace those of the nested template.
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
  // Right keeps the template's 30, so the override on Left did not leak into the prototype they
  // share.
  EXPECT_EQ(bunker->FindChild("Right")->GetComponent<Turret>()->ammo, 30);
  // The path is still taken from the nested template's own root, which is now called Left, and not
  // from Bunker.
  EXPECT_EQ(left->GetComponent<Turret>()->goBarrel.Get(), left->FindChild("Body/Barrel"));
  EXPECT_FLOAT_EQ(bunker->FindChild("Right")->GetTransform().position().x, 5.0f);
}

TEST_F(Templates_, ProblemsAreLoggedWithTheFileAndSkipped) {
  struct Case {
    const char* text;
    const char* expected;
  };
  // Each text holds one mistake, paired with the line that must be logged. Some numbers sit just
  // outside a type: 1e39 is above the largest float, about 3.4e38, and 4294967298 is 2^32 + 2,
  // which would pass as layer 2 if it were cut to 32 bits.
  const Case cases[] = {
      {R"({"components": [{"type": "Missing"}]})",
       "Template Bad: root.components[0]: unknown component Missing"},
      {R"({"components": [{"type": "Turret", "fields": {"nope": 1}}]})",
       "Template Bad: root.components[0].nope: Turret has no such field"},
      {R"({"components": [{"type": "Turret", "fields": {"ammo": "many"}}]})",
       "Template Bad: root.components[0].ammo: is not a 32-bit integer"},
      {R"({"components": [{"type": "Turret", "fields": {"ammo": 2.5}}]})",
       "Template Bad: root.components[0].ammo: is not a 32-bit integer"},
      {R"({"components": [{"type": "Turret", "fields": {"speed": 1e39}}]})",
       "Template Bad: root.components[0].speed: is not a number within the range of a float"},
      {R"({"components": [{"type": "Turret", "fields": {"offset": [0, "1", 0]}}]})",
       "Template Bad: root.components[0].offset: [1] is not a number"},
      {R"({"components": [{"type": "Turret", "enabled": "no"}]})",
       "Template Bad: root.components[0].enabled: is not true or false"},
      {R"({"components": [{"type": "Turret", "override": "yes"}]})",
       "Template Bad: root.components[0].override: is not true or false"},
      {R"({"components": [{"type": "Turret", "enabld": false}]})",
       "Template Bad: root.components[0].enabld: unknown key"},
      {R"({"name": 5})", "Template Bad: root.name: is not a text"},
      {R"({"children": [{"name": {"first": "Hull"}}]})",
       "Template Bad: root.children[0].name: is not a text"},
      {R"({"tag": ["Enemy"]})", "Template Bad: root.tag: is not a text"},
      {R"({"active": "yes"})", "Template Bad: root.active: is not true or false"},
      {R"({"scale": "2"})", "Template Bad: root.scale: expects a list of 3 numbers"},
      {R"({"layer": 4294967298})", "Template Bad: root.layer: unknown layer 4294967298"},
      {R"({"layer": [2]})", "Template Bad: root.layer: expects a layer name or number"},
      {R"({"components": [{"type": "Turret", "fields": {"goBarrel": "Nowhere"}}]})",
       "Template Bad: root.components[0].goBarrel: no object at \"Nowhere\""},
      {R"({"layer": "NoSuchLayer"})", "Template Bad: root.layer: unknown layer \"NoSuchLayer\""},
      {R"({"colour": 1})", "Template Bad: root.colour: unknown key"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // All cases write to the same path, so without clearing, Load would return the prototype of
    // the case before.
    templates.Clear();
    world.Frame();
    // Emptied last before the load, so a line from an earlier case cannot satisfy the check.
    log.Clear();
    Write("Bad", c.text);
    EXPECT_NE(templates.Load("Bad"), nullptr) << "a problem inside a file skips that part only";
    // The guard on the empty log is needed because front() on an empty list is undefined.
    EXPECT_TRUE(log.Contains(c.expected)) << (log.Texts().empty() ? "" : log.Texts().front());
  }
}

TEST_F(Templates_, UnreadableMissingCyclicAndOutsideFilesGiveNothing) {
  // The text is 10 bytes long and stops where a value should follow, so the error is placed at
  // byte 11, just past its end.
  Write("Broken", "{ \"name\": ");
  EXPECT_EQ(templates.Load("Broken"), nullptr);
  EXPECT_TRUE(log.Contains("Template Broken: not valid JSON at byte 11"));
  Write("List", "[]");
  EXPECT_EQ(templates.Load("List"), nullptr);
  EXPECT_TRUE(log.Contains("Template List: not a JSON object"));
  EXPECT_EQ(templates.Load("Missing/Thing"), nullptr);
  // A contains B and B contains A; loading has to notice that A is already being built, or it
  // would never end.
  Write("Loop/A", R"({ "children": [ { "template": "Loop/B" } ] })");
  Write("Loop/B", R"({ "children": [ { "template": "Loop/A" } ] })");
  templates.Load("Loop/A");
  EXPECT_TRUE(log.Contains("Template Loop/A: it contains itself"));
  // The path climbs out of the content folder, so it is refused as a path and not reported as
  // missing.
  EXPECT_EQ(templates.Instantiate("../outside"), nullptr);
  EXPECT_TRUE(log.Contains("Resource path refused: ../outside"));
}

TEST_F(Templates_, ANameThatIsNotTextLeavesTheDefaultName) {
  Write("Odd", R"({"name": 5, "children": [{"name": null, "tag": "Part"}]})");
  const GameObject* odd = templates.Load("Odd");
  ASSERT_NE(odd, nullptr);
  EXPECT_EQ(odd->GetName(), "GameObject");
  // The child is found by the default name: a null name is treated like the number on the root, as
  // a value that is not text.
  const GameObject* part = odd->FindChild("GameObject");
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(part->GetTag(), "Part");
  // One problem for the root's number and one for the child's null.
  EXPECT_EQ(templates.Problems().size(), 2u);
}

TEST_F(Templates_, ComponentsKeepTheirEnabledFlagOnlyWhenItIsTrueOrFalse) {
  Write("Flags", R"({"children": [
      {"name": "Off", "components": [{"type": "Turret", "enabled": false}]},
      {"name": "Wrong", "components": [{"type": "Turret", "enabled": "no"}]},
      {"name": "Whole", "components": [{"type": "Turret", "fields": {"ammo": 3.0, "kind": 3e0}}]}]})");
  const GameObject* flags = templates.Load("Flags");
  ASSERT_NE(flags, nullptr);
  EXPECT_FALSE(flags->FindChild("Off")->GetComponent<Turret>()->enabled());
  // "no" is not a flag, so the component stays enabled as it would be with no key at all.
  EXPECT_TRUE(flags->FindChild("Wrong")->GetComponent<Turret>()->enabled());
  const Turret* whole = flags->FindChild("Whole")->GetComponent<Turret>();
  EXPECT_EQ(whole->ammo, 3) << "a whole number may be written as a decimal";
  EXPECT_EQ(whole->kind, Kind::Tank);
  // A single entry, so 3.0 and 3e0 were accepted as whole numbers without complaint.
  EXPECT_EQ(templates.Problems(),
            std::vector<std::string>{
                "Template Flags: root.children[1].components[0].enabled: is not true or false"});
}

TEST_F(Templates_, AListRefusedHalfwayTakesItsWaitingReferencesWithIt) {
  // The first aim's reference waits for the whole tree; the second aim is
  // refused, so the list is dropped and that reference must go with it
  // (filling it in later wrote into freed memory).
  Write("Half", R"({"components": [{"type": "Turret", "fields": {
      "aims": [{"goTarget": ""}, {"goTarget": "", "weight": "heavy"}], "goBarrel": ""}}]})");
  const GameObject* half = templates.Load("Half");
  ASSERT_NE(half, nullptr);
  const Turret* t = half->GetComponent<Turret>();
  // The first aim was valid but is dropped too: a list is taken whole or not at all.
  EXPECT_TRUE(t->aims.empty());
  EXPECT_EQ(t->goBarrel.Get(), half) << "references outside the refused list still resolve";
  EXPECT_EQ(templates.Problems(),
            std::vector<std::string>{"Template Half: root.components[0].aims: is not a number"});
}

TEST_F(Templates_, OneObjectListsEachComponentOnceUnlessItAsksForASecond) {
  Write("Twice", R"({"components": [
      {"type": "Turret", "fields": {"aims": [{"goTarget": ""}]}},
      {"type": "Turret", "fields": {"aims": [{"goTarget": ""}, {"goTarget": ""}]}},
      {"type": "Turret", "override": false, "fields": {"ammo": 2}}]})");
  const GameObject* twice = templates.Load("Twice");
  ASSERT_NE(twice, nullptr);
  // Three entries but two components: the second is refused, and the third is accepted because it
  // says "override": false. An entry overrides only a component that came from a nested template,
  // not one listed earlier on the same object.
  ASSERT_EQ(twice->ComponentCount(), 2);
  const auto* first = static_cast<const Turret*>(twice->GetComponentAt(0));
  // One aim, as in the first entry; the refused entry had two, so none of its fields reached this
  // component.
  ASSERT_EQ(first->aims.size(), 1u);
  EXPECT_EQ(first->aims[0].goTarget.Get(), twice);
  EXPECT_EQ(static_cast<const Turret*>(twice->GetComponentAt(1))->ammo, 2);
  EXPECT_EQ(templates.Problems(),
            std::vector<std::string>{"Template Twice: root.components[1]: a second Turret on one "
                                     "object needs \"override\": false"});
}

// `levels` objects, each the only child of the one before.
std::string NestedChildren(int levels, const std::string& innermost = "{}") {
  std::string text;
  // Each pass opens an object and its list of children, so one object costs two levels of nesting.
  for (int i = 0; i < levels; ++i) text += R"({"name": "N", "children": [)";
  text += innermost;
  for (int i = 0; i < levels; ++i) text += "]}";
  return text;
}

TEST_F(Templates_, DeeplyNestedFilesAreRefusedBeforeTheyAreBuilt) {
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  // The depth sits in a different place each time: in the chain of children, in a plain value, in
  // a component's field, and in a component's type below ten ordinary levels.
  const std::string cases[] = {
      NestedChildren(100000),
      R"({"layer": )" + deep + "}",
      R"({"components": [{"type": "Turret", "fields": {"bursts": )" + deep + "}}]}",
      NestedChildren(10, R"({"components": [{"type": )" + deep + "}]}"),
  };
  for (const std::string& text : cases) {
    templates.Clear();
    log.Clear();
    Write("Deep", text);
    EXPECT_EQ(templates.Load("Deep"), nullptr);
    // Exactly one line, so the loader stopped at the depth check and reported nothing about the
    // contents.
    EXPECT_EQ(log.Texts(),
              std::vector<std::string>{"Template Deep: the text nests deeper than 64 levels"});
  }
  // Just within the limit: the root and 31 nested children (two levels each).
  Write("Deep", NestedChildren(31));
  // Thirty-one objects with lists take 62 levels and the innermost empty object one more, 63 in
  // all. One further child would make it 65 and be refused.
  const GameObject* root = templates.Load("Deep");
  ASSERT_NE(root, nullptr);
  int depth = 0;
  // Follows the first child downwards and counts the steps, so nothing was cut off on the way.
  for (const GameObject* o = root; o->ChildCount() > 0; o = o->GetChild(0)) ++depth;
  EXPECT_EQ(depth, 31);
}

TEST_F(Templates_, SceneRootsReferToEachOtherAndStartTogether) {
  Write("Weapon/Turret", kTurret);
  // The leading slash starts the path at the scene's roots, so "/Camera" finds Gun's sibling. It
  // also replaces the "Body/Barrel" reference that comes with the template.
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
  // The reference between two roots was set before OnCreate ran, so no root may start until the
  // others have been built.
  EXPECT_TRUE(gun->GetComponent<Turret>()->barrelSetAtCreate);
}

}  // namespace
}  // namespace engine
