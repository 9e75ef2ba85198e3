/*
 * Loads scenes from JSON files in a temporary folder and checks what becomes of the old scene, the
 * new one and the objects that belong to neither. The fixture registers the component type, points
 * the text assets at the folder and writes two small scenes before a test asks the loader for
 * them. Background loads advance as the test steps the world's frames, while LoadScene finishes
 * within the call. Files that are missing or nested too deeply must leave the active scene in
 * place; lesser mistakes are logged and the scene still loads. The last test fetches single
 * templates by key in the same folder.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/resources/AssetCache.h"
#include "engine/resources/Templates.h"
#include "engine/resources/TextAssets.h"
#include "engine/scenes/SceneLoader.h"
#include "support/Recorder.h"
#include "support/TempFolder.h"

namespace engine {
namespace {

using testing_support::Recorder;

class Scenes : public ::testing::Test {
 protected:
  void SetUp() override {
    // The scene text names its components by type, so "Recorder" has to be registered before
    // MainMenu is loaded.
    ComponentRegistry::Instance().Register<Recorder>();
    TextAssets::SetRoot(content.path());
    std::filesystem::create_directories(content.path() / "Scenes");
    Write("MainMenu", R"({ "environment": { "trilight": true, "ambientSky": "#FF8000" },
                          "roots": [ { "name": "Menu", "components": [ { "type": "Recorder" } ] },
                                     { "name": "Camera" } ] })");
    Write("GamePlay", R"({ "roots": [ { "name": "Level" } ] })");
  }
  void Write(const std::string& name, const std::string& text) {
    // The temporary stream closes at the end of this statement, so the text is on disk before a
    // loader reads it.
    std::ofstream(content.path() / "Scenes" / (name + ".json")) << text;
  }
  // Declared before the world, so the folder is removed only after the world is gone.
  testing_support::TempFolder content{"mf-scenes"};
  World world;
  SceneLoader& loader = world.Service<SceneLoader>();
};

TEST_F(Scenes, ABackgroundLoadClimbsToNinetyPercentThenReplacesTheScene) {
  auto& keeper = world.CreateObject("Keeper");
  // Takes the object out of the coming replacement; "Doomed" below gets no such call and must
  // disappear.
  world.KeepAcrossScenes(keeper);
  Handle<GameObject> doomed(world.CreateObject("Doomed"));

  AsyncOperation op = loader.LoadSceneAsync("MainMenu");
  std::vector<float> progress;
  bool completed = false;
  op.OnCompleted([&](const AsyncOperation& o) { completed = o.Succeeded(); });
  // The limit of 20 frames makes a load that never finishes fail the test instead of hanging it.
  while (!op.IsDone() && progress.size() < 20) {
    world.Frame();
    progress.push_back(op.Progress());
    if (!op.IsDone()) {
      EXPECT_LE(op.Progress(), 0.9f);
      EXPECT_TRUE(doomed) << "the old scene stays until the new one is ready";
    }
  }
  EXPECT_TRUE(completed);
  EXPECT_GE(progress.size(), 3u) << "the load takes several frames";
  // The last entry belongs to the frame that finished the load, so the one before it shows where
  // progress waited.
  EXPECT_FLOAT_EQ(progress[progress.size() - 2], 0.9f);
  EXPECT_EQ(world.GetActiveScene().GetName(), "MainMenu");
  EXPECT_NE(world.GetActiveScene().Find("Menu"), nullptr);
  EXPECT_TRUE(world.GetActiveScene().environment.trilight);
  // The green part of "#FF8000" is hex 80, which is 128, so it becomes 128/255, about 0.502.
  EXPECT_FLOAT_EQ(world.GetActiveScene().environment.ambientSky.y, 128.0f / 255.0f);
  world.Frame();
  EXPECT_FALSE(doomed);
  EXPECT_TRUE(keeper.activeInHierarchy());

  // The next scene replaces this one, and its components were destroyed.
  auto* menu = world.GetActiveScene().Find("Menu");
  // Taken before the next load, since the raw pointer cannot be asked whether its object still
  // exists.
  Handle<GameObject> menuHandle(menu);
  ASSERT_TRUE(loader.LoadScene("GamePlay"));
  EXPECT_FALSE(menuHandle);
  EXPECT_EQ(world.GetActiveScene().GetName(), "GamePlay");
}

TEST_F(Scenes, CopiesOfPrototypesGoWithTheMissionAndThePrototypesStay) {
  std::filesystem::create_directories(content.path() / "Effect");
  std::ofstream(content.path() / "Effect" / "Smoke.json")
      << R"({ "name": "Smoke", "components": [ { "type": "Recorder" } ] })";
  ASSERT_TRUE(loader.LoadScene("MainMenu"));
  Templates& templates = world.Service<Templates>();
  const GameObject* proto = templates.Load("Effect/Smoke");
  ASSERT_NE(proto, nullptr);
  Handle<GameObject> copy(world.Instantiate(*proto));
  // The prototype does not lie in the active scene, yet its copy must, or the copy would not leave
  // with that scene.
  EXPECT_EQ(copy->GetScene(), &world.GetActiveScene());
  EXPECT_TRUE(copy->activeInHierarchy());

  ASSERT_TRUE(loader.LoadScene("GamePlay"));
  EXPECT_FALSE(copy) << "the copy outlived its mission";
  // Comparing addresses shows that the cached prototype was kept, not read and built a second
  // time.
  EXPECT_EQ(templates.Load("Effect/Smoke"), proto) << "the prototype survives the scene load";
  EXPECT_FALSE(proto->activeInHierarchy());
}

TEST_F(Scenes, AMissingSceneFailsAndKeepsTheActiveOne) {
  LogCapture log;
  // Compared by address below, so a fresh scene with the same contents would not pass.
  Scene& before = world.GetActiveScene();
  AsyncOperation op = loader.LoadSceneAsync("Nowhere");
  world.Frames(5);
  EXPECT_TRUE(op.IsDone());
  EXPECT_FALSE(op.Succeeded());
  EXPECT_EQ(&world.GetActiveScene(), &before);
  EXPECT_TRUE(log.Contains("Resource not found: Scenes/Nowhere"));
}

TEST_F(Scenes, ANodeNameThatIsNotTextIsReportedAndTheSceneStillLoads) {
  Write("Odd", R"({ "roots": [ { "name": ["Menu"] }, { "name": "Camera" } ] })");
  LogCapture log;
  ASSERT_TRUE(loader.LoadScene("Odd"));
  // The root whose name is a list keeps the default name and can still be found by it.
  EXPECT_NE(world.GetActiveScene().Find("GameObject"), nullptr);
  EXPECT_NE(world.GetActiveScene().Find("Camera"), nullptr);
  EXPECT_TRUE(log.Contains("Template Scenes/Odd: roots[0].name: is not a text"));
}

TEST_F(Scenes, ADeeplyNestedSceneIsRefusedAndTheActiveOneKept) {
  std::string roots;
  // Each pass opens a list and an object, so the text is 200,000 levels deep, far over the limit
  // of 64. The second text below hides its depth in an environment value instead of in the roots.
  for (int i = 0; i < 100000; ++i) roots += R"([{"name": "N", "children": )";
  roots += "[]";
  for (int i = 0; i < 100000; ++i) roots += "}]";
  LogCapture log;
  for (const std::string& text :
       {R"({"roots": )" + roots + "}", R"({"environment": {"skyTop": )" + std::string(100000, '[') +
                                           std::string(100000, ']') + "}}"}) {
    Write("Deep", text);
    Scene& before = world.GetActiveScene();
    EXPECT_FALSE(loader.LoadScene("Deep"));
    EXPECT_EQ(&world.GetActiveScene(), &before);
  }
  // Comparing the whole log also proves that each refusal gives one line and nothing else.
  EXPECT_EQ(log.Texts(),
            (std::vector<std::string>{"Scene Deep: the text nests deeper than 64 levels",
                                      "Scene Deep: the text nests deeper than 64 levels"}));
}

}  // namespace
}  // namespace engine

#include "engine/resources/AssetLoader.h"

namespace engine {
namespace {

TEST_F(Scenes, AssetsByKeyCompleteOnALaterFrame) {
  std::filesystem::create_directories(content.path() / "Build");
  std::ofstream(content.path() / "Build" / "Build_0.json") << R"({ "name": "Barracks" })";
  auto& assets = world.Service<AssetLoader>();
  // The key is the path below the content folder with "Assets/" in front and the extension kept.
  auto load = assets.LoadTemplateAsync("Assets/Build/Build_0.json");
  EXPECT_FALSE(load.operation.IsDone());
  world.Frame();
  ASSERT_TRUE(load.operation.Succeeded());
  ASSERT_NE(load.Prototype(), nullptr);
  EXPECT_EQ(load.Prototype()->GetName(), "Barracks");
  EXPECT_EQ(assets.CachedCount(), 1);

  auto missing = assets.LoadTemplateAsync("Assets/Build/Build_9.json");
  // This names a file that exists, but without the "Assets/" prefix and the extension, so it must
  // fail as a key.
  auto refused = assets.LoadTemplateAsync("Build/Build_0");
  world.Frame();
  EXPECT_TRUE(missing.operation.IsDone());
  EXPECT_FALSE(missing.operation.Succeeded());
  EXPECT_FALSE(refused.operation.Succeeded());
  // The shared cache service empties the loader's store too, which the count of 0 below confirms.
  EXPECT_EQ(world.Service<AssetCache>().ClearAll() > 0, true);
  EXPECT_EQ(assets.CachedCount(), 0);
}

}  // namespace
}  // namespace engine
