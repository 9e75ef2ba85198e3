#pragma once
// Localised texts: the languages the game ships, the one the player reads,
// and string tables looked up asynchronously, the way a phone game fetches
// its tables from downloadable content.
//
// Files, under the content root (see engine/resources/TextAssets.h), with
// "Localization" as the folder unless the settings name another:
//
//   Localization/Locales.json                         the language list
//       {"default": "en",                             (LocaleList.h)
//        "locales": [{"code": "en", "name": "English"}, ...]}
//   Localization/<table name>/<language code>.json    one table, one language
//       {"Mission_loading": "Moving up to the front...", ...}
//
// A table's folder is named exactly as the table, spaces and capitals kept:
// "Localization Table" in English is "Localization/Localization Table/en.json".
// A table name is one folder name: empty names, ".", ".." and names with a
// slash, a backslash or a control character are refused.
//
// The service starts in the first frame after it is made (or configured):
// it reads the language list and selects a language, in this order: the one
// the store kept from an earlier run, the system language (the exact code,
// else the same language in another region), the list's default, the first
// of the list. A lookup asked for in frame N is answered in the input phase
// of a later frame (N + 1 once the service has started), on the main thread,
// in the language selected when it is answered. A missing table or entry
// answers nothing; each missing or unreadable table (per language) and each
// missing entry (per table and language) writes one log line, once.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/World.h"
#include "engine/locale/LocaleList.h"
#include "engine/locale/StringTable.h"

namespace engine {

// Where the player's chosen language is kept between runs.
struct LocaleStore {
  std::function<std::optional<std::string>()> load;
  std::function<void(std::string_view code)> save;
};

struct LocalizationSettings {
  std::string folder = "Localization";
  LocaleStore store;
  // The desktop's language (see SystemLanguage.h); empty when unknown.
  std::string systemLanguage;
};

// The answer to one lookup; copies share it.
class LocalizedString {
 public:
  // A lookup never asked for: it is never done.
  LocalizedString() : state_(std::make_shared<State>()) {}
  bool IsDone() const { return state_->done; }
  // The text once done; nothing when the table or entry is missing.
  const std::optional<std::string>& Result() const { return state_->text; }
  // Runs at once when already answered, else when the answer arrives.
  void OnCompleted(std::function<void(const std::optional<std::string>&)> callback) const;

 private:
  friend class Localization;
  struct State {
    bool done = false;
    std::optional<std::string> text;
    std::vector<std::function<void(const std::optional<std::string>&)>> callbacks;
  };
  void Complete(std::optional<std::string> text) const;
  std::shared_ptr<State> state_;
};

class Localization final : public WorldService {
 public:
  static constexpr std::string_view kLocaleListName = "Locales";

  explicit Localization(World& world);
  ~Localization() override;

  // Replaces the settings and starts again in the next frame: the language
  // list is read anew, a language selected, cached tables dropped. Lookups
  // already asked for wait for the new start.
  void Configure(LocalizationSettings settings);
  bool IsConfigured() const { return configured_; }
  // The start has run (whether or not the language list could be read).
  bool IsInitialized() const { return initialized_; }

  std::span<const LocaleInfo> AvailableLocales() const { return locales_; }
  // -1 when no language is selected (before the start, or with no list).
  int SelectedIndex() const { return selected_; }
  const LocaleInfo* SelectedLocale() const;
  // Selects a language of the list and keeps it in the store. False, with
  // nothing changed, before the start or for an index or code not in the
  // list. Selecting the selected language again changes nothing.
  bool SelectLocale(int index);
  bool SelectLocale(std::string_view code);
  // Called after the selected language changes; returns an id for removal.
  int AddSelectionListener(std::function<void(const LocaleInfo&)> listener);
  void RemoveSelectionListener(int id);

  // Asks for the entry `key` of `table` in the selected language, with its
  // "{0}"-style placeholders filled from `arguments`.
  LocalizedString GetLocalizedStringAsync(std::string_view table, std::string_view key,
                                          std::span<const std::string> arguments = {});
  int PendingCount() const { return static_cast<int>(pending_.size()); }

  // The table in one language, loaded and cached now; nullptr (after its log
  // line) when it is missing or unreadable. For content checks and tools.
  const StringTable* GetTable(std::string_view table, std::string_view localeCode);

 private:
  struct Pending {
    std::string table;
    std::string key;
    std::vector<std::string> arguments;
    LocalizedString answer;
    std::uint64_t frame = 0;  // the frame it was asked for in
  };

  void Step();
  void Initialize();
  int ChooseStartLocale() const;
  int IndexOf(std::string_view code) const;
  void Answer(Pending& request);
  void Select(int index, bool keep);
  // Logs `text` unless it was logged before.
  void LogOnce(std::string text);

  World* world_;
  int hook_ = 0;
  LocalizationSettings settings_;
  bool configured_ = false;
  bool initialized_ = false;
  std::vector<LocaleInfo> locales_;
  int selected_ = -1;
  std::vector<Pending> pending_;
  std::vector<Pending> due_;
  std::map<std::string, std::unique_ptr<StringTable>, std::less<>> tables_;  // nullptr: missing
  std::set<std::string, std::less<>> logged_;
  std::vector<std::pair<int, std::function<void(const LocaleInfo&)>>> listeners_;
  int nextListenerId_ = 1;
};

}  // namespace engine
