#include "engine/core/Application.h"

#include <optional>

#include "engine/core/DataFolder.h"

namespace engine {
namespace {
std::optional<std::filesystem::path>& Stored() {
  static std::optional<std::filesystem::path> path;
  return path;
}
}  // namespace

const std::filesystem::path& Application::PersistentDataPath() {
  auto& p = Stored();
  if (!p) p = ResolveDataFolder(std::nullopt);
  return *p;
}

void Application::SetPersistentDataPath(std::filesystem::path path) {
  Stored() = std::move(path);
}

}  // namespace engine
