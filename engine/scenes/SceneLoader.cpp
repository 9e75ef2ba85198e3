/*
 * Reads scene JSON and turns it into live scenes, at once or spread over frames. LoadSceneAsync
 * only queues a request; Step, run from a frame hook, reads the front one, advances its progress
 * and passes the parsed file to Activate, which LoadScene calls directly. BuildInto skips Activate
 * and fills a scene the caller already has. Activate and BuildInto both apply the environment
 * before Templates builds the roots, and a bad environment does not stop the load.
 */
#include "engine/scenes/SceneLoader.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/resources/Templates.h"
#include "engine/resources/TextAssets.h"

namespace engine {
namespace {

std::optional<Json> ReadSceneFile(std::string_view name) {
  const std::string path = fmt::format("Scenes/{}", name);
  const auto text = TextAssets::LoadText(path);
  if (!text) return std::nullopt;
  Json file;
  std::string error;
  if (!json::Parse(*text, file, error)) {
    Log::Warning("Scene {}: {}", name, error);
    return std::nullopt;
  }
  if (!file.is_object()) {
    Log::Warning("Scene {} is not a JSON object", name);
    return std::nullopt;
  }
  // An unknown key only warns, so a misspelt "roots" gives a scene without objects rather than a
  // failed load.
  for (const auto& [key, value] : file.items())
    if (key != "roots" && key != "environment" && key != "comment")
      Log::Warning("Scene {}: unknown key {}", name, key);
  return file;
}

// Logs field errors and remembers in ok that one happened. Object references resolve to null and
// deferred work is dropped, so only plain values suit it.
class ProblemContext final : public FieldReadContext {
 public:
  explicit ProblemContext(std::string source) : source_(std::move(source)) {}
  GameObject* ResolveObject(std::string_view) override { return nullptr; }
  void Defer(std::function<void()>) override {}
  void Error(std::string message) override {
    Log::Warning("Scene {}: environment.{}: {}", source_, field, message);
    ok = false;
  }
  std::string field;
  bool ok = true;

 private:
  std::string source_;
};

// The scene's list of roots; none when the file has no "roots".
const Json& Roots(const Json& file) {
  // Static because the function returns a reference, which must outlive the call.
  static const Json kNone = Json::array();
  const auto roots = file.find("roots");
  return roots == file.end() ? kNone : *roots;
}

}  // namespace

SceneLoader::SceneLoader(World& world) : world_(&world) {
  // Loads advance at the start of each frame, before anything reads the scene.
  hook_ = world.AddHook(FramePhase::Input, [this] { Step(); });
}

SceneLoader::~SceneLoader() {
  // The hook captures this, so it must not outlast the loader.
  world_->RemoveHook(hook_);
}

// Reads on past a bad key, so good ones still take effect when the result is false: {"fog": 1,
// "trilight": true} logs environment.fog and still sets trilight.
bool SceneLoader::ReadEnvironment(const Json& j, SceneEnvironment& e, std::string_view source) {
  if (!j.is_object()) return false;
  ProblemContext ctx{std::string(source)};
  for (const auto& [key, value] : j.items()) {
    ctx.field = key;
    glm::vec4* colour = key == "skyTop"           ? &e.skyTop
                        : key == "skyHorizon"     ? &e.skyHorizon
                        : key == "ambientSky"     ? &e.ambientSky
                        : key == "ambientEquator" ? &e.ambientEquator
                        : key == "ambientGround"  ? &e.ambientGround
                        : key == "ambientFlat"    ? &e.ambientFlat
                                                  : nullptr;
    if (colour) {
      FieldCodec<glm::vec4>::Read(*colour, value, ctx);
    } else if (key == "trilight") {
      FieldCodec<bool>::Read(e.trilight, value, ctx);
    } else if (key == "skybox") {
      FieldCodec<std::string>::Read(e.skybox, value, ctx);
    } else {
      ctx.Error("unknown key");
    }
  }
  return ctx.ok;
}

AsyncOperation SceneLoader::LoadSceneAsync(std::string_view name) {
  Pending p;
  p.name = std::string(name);
  AsyncOperation op = p.operation;
  queue_.push_back(std::move(p));
  return op;
}

// Bypasses the queue, so a load already pending still runs later and can replace this scene.
bool SceneLoader::LoadScene(std::string_view name) {
  auto file = ReadSceneFile(name);
  if (!file) return false;
  return Activate(std::string(name), *file);
}

bool SceneLoader::BuildInto(std::string_view name, Scene& scene) {
  auto file = ReadSceneFile(name);
  if (!file) return false;
  if (auto env = file->find("environment"); env != file->end())
    ReadEnvironment(*env, scene.environment, name);
  world_->Service<Templates>().BuildRoots(Roots(*file), scene, fmt::format("Scenes/{}", name));
  return true;
}

void SceneLoader::Step() {
  if (queue_.empty()) return;
  Pending& p = queue_.front();
  if (!p.read) {
    p.read = true;
    auto file = ReadSceneFile(p.name);
    if (!file) {
      // Copied out first, since pop_front destroys the entry p refers to.
      AsyncOperation op = p.operation;
      const std::string name = p.name;
      queue_.pop_front();
      op.Complete(false, "scene " + name + " cannot be read");
      return;
    }
    p.file = std::move(*file);
  }
  // With three preparation frames, successive steps report 0.3, 0.6 and 0.9, and the fourth
  // activates the scene.
  if (++p.frames < kPreparationFrames) {
    p.operation.SetProgress(0.9f * static_cast<float>(p.frames) / kPreparationFrames);
    return;
  }
  if (p.operation.Progress() < 0.9f) {
    p.operation.SetProgress(0.9f);
    return;
  }
  // Leaves the queue before activation, so code run by Activate or Complete no longer finds this
  // load in it.
  Pending done = std::move(p);
  queue_.pop_front();
  const bool ok = Activate(done.name, done.file);
  done.operation.Complete(ok, ok ? std::string() : "scene " + done.name + " cannot be built");
}

bool SceneLoader::Activate(const std::string& name, const Json& file) {
  Scene& next = world_->CreateScene(name);
  if (auto env = file.find("environment"); env != file.end())
    ReadEnvironment(*env, next.environment, name);
  // Must be fetched before the switch, or it would name the new scene and the old one would stay
  // loaded.
  Scene& previous = world_->GetActiveScene();
  world_->SetActiveScene(next);
  // The old scene goes before the new one starts, as if replaced in place.
  if (&previous != &next) world_->UnloadScene(previous);
  if (Trace& trace = world_->GetTrace(); trace.Enabled())
    trace.Emit("scene", {{"event", "loaded"}, {"name", name}});
  world_->Service<Templates>().BuildRoots(Roots(file), next, fmt::format("Scenes/{}", name));
  return true;
}

}  // namespace engine
