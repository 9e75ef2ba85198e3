#pragma once
// The player's language and the game's asynchronous text lookups.
//
// `localizationId` is the index of the chosen language among the
// localisation service's languages, kept in the integer preference
// "localizationID" once the player has chosen. The service keeps the
// chosen language's code itself (text preference "selected-locale", see
// GameLocalizationSettings) and applies it when the game starts.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/locale/Localization.h"
#include "engine/routine/Routine.h"
#include "game/core/Singleton.h"

namespace game {

// The localisation service as the game sets it up: content folder
// "Localization", the chosen language kept in the text preference
// "selected-locale", the desktop's language as the first choice otherwise.
engine::LocalizationSettings GameLocalizationSettings();

class LocalizationManager : public Singleton<LocalizationManager> {
  ENGINE_COMPONENT(LocalizationManager)

  // The table every caller in the game uses.
  static constexpr std::string_view kTable = "Localization Table";
  static constexpr std::string_view kLocalizationIdKey = "localizationID";
  static constexpr std::string_view kSelectedLocaleKey = "selected-locale";

  std::int32_t localizationId = 0;

  template <typename F>
  static void Describe(F& f) {
    f.Add("localizationId", &LocalizationManager::localizationId);
  }

  using TextCallback = std::function<void(const std::optional<std::string>& text)>;

  // The entry `key` of `tableName` in the selected language, answered on a
  // later frame; nothing when the table or the entry is missing.
  engine::LocalizedString GetLocalizedText(std::string_view key,
                                           std::string_view tableName = kTable,
                                           std::span<const std::string> arguments = {});
  void GetLocalizedText(std::string_view key, std::string_view tableName, TextCallback onText);
  // With "{0}"-style arguments filled in.
  void GetLocalizedText(std::string_view key, std::string_view tableName,
                        std::span<const std::string> arguments, TextCallback onText);

  // Once the service has started: selects language `id`, sets
  // `localizationId` and stores it in "localizationID". An index outside the
  // service's list changes nothing (one log line).
  void SetLanguege(std::int32_t id);

 protected:
  void OnRegistration() override;
  void OnStart() override;

 private:
  engine::Localization& Service() const;
  engine::Routine SetLanguegeRoutine(std::int32_t id);
  engine::Routine AdoptServiceLanguage();
  void ReadServiceLanguage();
};

}  // namespace game
