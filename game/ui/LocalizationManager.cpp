/*
 * Keeps the game's language index in step with the engine's localization service and passes text
 * lookups on to it. The choice is saved twice: the service stores a locale code through the load
 * and save hooks, and this class stores an index into the locale list. At start a saved index
 * wins; without one the index is read from the service, once that is initialized.
 */
#include "game/ui/LocalizationManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/locale/SystemLanguage.h"
#include "game/core/PlayerPrefs.h"

namespace game {

engine::LocalizationSettings GameLocalizationSettings() {
  engine::LocalizationSettings settings;
  settings.folder = "Localization";
  // No saved code is reported as nullopt, not as an empty string, so the service can tell the two
  // apart.
  settings.store.load = []() -> std::optional<std::string> {
    if (!PlayerPrefs::HasKey(LocalizationManager::kSelectedLocaleKey)) return std::nullopt;
    return PlayerPrefs::GetString(LocalizationManager::kSelectedLocaleKey);
  };
  settings.store.save = [](std::string_view code) {
    PlayerPrefs::SetString(LocalizationManager::kSelectedLocaleKey, code);
  };
  settings.systemLanguage = engine::SystemLanguage();
  return settings;
}

engine::Localization& LocalizationManager::Service() const {
  return GetWorld().Service<engine::Localization>();
}

void LocalizationManager::OnRegistration() {
  // A program may have set the service up already; otherwise the game's
  // settings apply from here.
  engine::Localization& service = Service();
  if (!service.IsConfigured()) service.Configure(GameLocalizationSettings());
}

void LocalizationManager::OnStart() {
  if (PlayerPrefs::HasKey(kLocalizationIdKey)) {
    localizationId = PlayerPrefs::GetInt(kLocalizationIdKey);
    return;
  }
  // An initialized service is read right away, so localizationId is set before OnStart returns;
  // otherwise a routine fills it in later.
  if (Service().IsInitialized())
    ReadServiceLanguage();
  else
    StartRoutine(AdoptServiceLanguage());
}

engine::Routine LocalizationManager::AdoptServiceLanguage() {
  engine::Localization* service = &Service();
  co_await engine::WaitUntil([service] { return service->IsInitialized(); });
  // The player may have chosen meanwhile.
  if (!PlayerPrefs::HasKey(kLocalizationIdKey)) ReadServiceLanguage();
}

void LocalizationManager::ReadServiceLanguage() {
  const engine::Localization& service = Service();
  const engine::LocaleInfo* selected = service.SelectedLocale();
  if (!selected) return;
  // A list that holds the language more than once reports its last place.
  const auto locales = service.AvailableLocales();
  // No break, so the last match stands: for en, fr, en with en selected the index is 2. Without a
  // match localizationId keeps its value.
  for (std::size_t i = 0; i < locales.size(); ++i)
    if (locales[i].code == selected->code) localizationId = static_cast<std::int32_t>(i);
}

engine::LocalizedString LocalizationManager::GetLocalizedText(
    std::string_view key, std::string_view tableName, std::span<const std::string> arguments) {
  return Service().GetLocalizedStringAsync(tableName, key, arguments);
}

// Both callback forms end in the one that returns a LocalizedString; this one passes an empty
// argument list.
void LocalizationManager::GetLocalizedText(std::string_view key, std::string_view tableName,
                                           TextCallback onText) {
  GetLocalizedText(key, tableName, {}, std::move(onText));
}

void LocalizationManager::GetLocalizedText(std::string_view key, std::string_view tableName,
                                           std::span<const std::string> arguments,
                                           TextCallback onText) {
  GetLocalizedText(key, tableName, arguments).OnCompleted(std::move(onText));
}

// The change may land after this returns, as the routine first waits for the service to be
// initialized.
void LocalizationManager::SetLanguege(std::int32_t id) {
  StartRoutine(SetLanguegeRoutine(id));
}

engine::Routine LocalizationManager::SetLanguegeRoutine(std::int32_t id) {
  engine::Localization* service = &Service();
  if (!service->IsInitialized())
    co_await engine::WaitUntil([service] { return service->IsInitialized(); });
  // The index is kept and saved only after the service accepts it, so a refused one leaves the
  // previous choice in place.
  if (!service->SelectLocale(id)) {
    engine::Log::Warning("Language index out of range: {}", id);
    co_return;
  }
  localizationId = id;
  PlayerPrefs::SetInt(kLocalizationIdKey, id);
}

}  // namespace game
