/*
 * Answers text lookups in a later frame, from tables loaded on demand in the selected language. A
 * lookup is queued with the current frame number and shares its answer object with the caller; the
 * input-phase hook starts the service if needed, takes the lookups of earlier frames out of the
 * queue and completes them, with text or with nothing. Configure clears the language list,
 * selection and caches but keeps queued lookups and listeners, and the next hook run starts anew.
 * Callbacks may call back into the service, so the lists being walked are copied or moved out
 * before they run.
 */
#include "engine/locale/Localization.h"

#include <cstddef>
#include <utility>

#include "engine/core/Log.h"
#include "engine/locale/LocaleFormat.h"
#include "engine/resources/TextAssets.h"

namespace engine {
namespace {

// A table name is one folder name under the localisation folder.
bool IsValidTableName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name) {
    // The cast keeps UTF-8 bytes above 0x7f from reading as negative, and so as control
    // characters, where char is signed.
    if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) return false;
  }
  return true;
}

// "de_CH" and "de-ch" are the same locale.
std::string Normalized(std::string_view code) {
  std::string out;
  out.reserve(code.size());
  for (char c : code) {
    if (c == '_') c = '-';
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    out += c;
  }
  return out;
}

std::string_view LanguagePart(std::string_view normalized) {
  // Without a '-' find gives npos and the whole code is returned. The view points into the
  // argument's text, which must outlive it.
  return normalized.substr(0, normalized.find('-'));
}

// For log lines: no control bytes.
std::string Printable(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  return out;
}

}  // namespace

void LocalizedString::OnCompleted(
    std::function<void(const std::optional<std::string>&)> callback) const {
  if (state_->done)
    callback(state_->text);
  else
    state_->callbacks.push_back(std::move(callback));
}

void LocalizedString::Complete(std::optional<std::string> text) const {
  if (state_->done) return;
  // The answer is stored and the callbacks moved out before the first one runs, so an OnCompleted
  // made from inside a callback runs at once instead of growing the list being walked.
  state_->done = true;
  state_->text = std::move(text);
  auto callbacks = std::move(state_->callbacks);
  state_->callbacks.clear();
  for (auto& c : callbacks) c(state_->text);
}

Localization::Localization(World& world) : world_(&world) {
  hook_ = world.AddHook(FramePhase::Input, [this] { Step(); });
}

Localization::~Localization() {
  world_->RemoveHook(hook_);
  // Unanswered lookups are dropped: their callbacks belong to objects that
  // are gone by now.
  for (auto& p : pending_) p.answer.state_->callbacks.clear();
}

void Localization::Configure(LocalizationSettings settings) {
  settings_ = std::move(settings);
  configured_ = true;
  initialized_ = false;
  locales_.clear();
  selected_ = -1;
  // This frees the tables, so pointers obtained from GetTable end here.
  tables_.clear();
  logged_.clear();
}

const LocaleInfo* Localization::SelectedLocale() const {
  if (selected_ < 0 || selected_ >= static_cast<int>(locales_.size())) return nullptr;
  return &locales_[static_cast<size_t>(selected_)];
}

bool Localization::SelectLocale(int index) {
  if (!initialized_ || index < 0 || index >= static_cast<int>(locales_.size())) return false;
  // Selecting the same index again is a success, but saves nothing and calls no listener.
  if (index != selected_) Select(index, true);
  return true;
}

bool Localization::SelectLocale(std::string_view code) {
  if (!initialized_) return false;
  const int index = IndexOf(code);
  return index >= 0 && SelectLocale(index);
}

int Localization::AddSelectionListener(std::function<void(const LocaleInfo&)> listener) {
  const int id = nextListenerId_++;
  listeners_.emplace_back(id, std::move(listener));
  return id;
}

void Localization::RemoveSelectionListener(int id) {
  std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

LocalizedString Localization::GetLocalizedStringAsync(std::string_view table, std::string_view key,
                                                      std::span<const std::string> arguments) {
  // The views are copied because the caller's strings may be gone when the answer is due.
  Pending request{std::string(table), std::string(key),
                  std::vector<std::string>(arguments.begin(), arguments.end()), LocalizedString(),
                  world_->GetTime().frameCount};
  LocalizedString answer = request.answer;
  pending_.push_back(std::move(request));
  return answer;
}

const StringTable* Localization::GetTable(std::string_view table, std::string_view localeCode) {
  if (!IsValidTableName(table)) {
    LogOnce("Localization table name refused: " + Printable(table));
    return nullptr;
  }
  if (!IsValidLocaleCode(localeCode)) return nullptr;
  std::string cacheKey;
  cacheKey.reserve(table.size() + localeCode.size() + 1);
  cacheKey.append(table).append("/").append(localeCode);
  // A failed load is cached as nullptr, so a table known to be missing is not read again until
  // Configure clears the cache.
  if (const auto it = tables_.find(cacheKey); it != tables_.end()) return it->second.get();

  const std::string path = settings_.folder + "/" + cacheKey;
  // A missing file has its line from TextAssets; the cache keeps it to one.
  std::unique_ptr<StringTable> loaded;
  if (const auto text = TextAssets::LoadText(path)) {
    std::string error;
    if (auto parsed = StringTable::Parse(*text, &error))
      loaded = std::make_unique<StringTable>(std::move(*parsed));
    else
      Log::Error("Localization table is not valid: {}: {}", Printable(path), error);
  }
  const StringTable* result = loaded.get();
  tables_.emplace(std::move(cacheKey), std::move(loaded));
  return result;
}

void Localization::Step() {
  if (!initialized_) Initialize();
  if (pending_.empty()) return;
  // Only lookups asked for before this frame are due: one asked for by a
  // callback below, or by an earlier input hook of this frame, waits for the
  // next frame.
  const std::uint64_t frame = world_->GetTime().frameCount;
  due_.clear();
  std::size_t kept = 0;
  // Due lookups move out and the others close up in order: if only items 1 and 3 of 0 to 3 are
  // kept, they land at 0 and 1. The kept++ != i test avoids moving an item onto itself.
  for (std::size_t i = 0; i < pending_.size(); ++i) {
    if (pending_[i].frame < frame)
      due_.push_back(std::move(pending_[i]));
    else if (kept++ != i)
      pending_[kept - 1] = std::move(pending_[i]);
  }
  // pending_ is whole again before any callback runs, so a callback can queue new lookups while
  // the loop walks due_.
  pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(kept), pending_.end());
  for (auto& request : due_) {
    // A callback may have configured the service anew: the rest waits for
    // the new start.
    if (initialized_)
      Answer(request);
    else
      pending_.push_back(std::move(request));
  }
  due_.clear();
}

void Localization::Answer(Pending& request) {
  const LocaleInfo* locale = SelectedLocale();
  if (!locale) {
    LogOnce("Localized text requested with no language selected: \"" + Printable(request.key) +
            "\"");
    request.answer.Complete(std::nullopt);
    return;
  }
  const StringTable* table = GetTable(request.table, locale->code);
  const std::string* text = table ? table->Find(request.key) : nullptr;
  if (table && !text)
    LogOnce("Localized text missing: \"" + Printable(request.key) + "\" in \"" +
            Printable(request.table) + "\" (" + locale->code + ")");
  if (!text) {
    request.answer.Complete(std::nullopt);
    return;
  }
  // Without arguments the formatter would return the text unchanged, so it is skipped.
  request.answer.Complete(request.arguments.empty() ? *text
                                                    : FormatLocalized(*text, request.arguments));
}

void Localization::Initialize() {
  // Set before the read can fail, so a missing or broken list is not tried again each frame; with
  // no language selected, lookups complete with nothing until Configure.
  initialized_ = true;
  const std::string path = settings_.folder + "/" + std::string(kLocaleListName);
  const auto text = TextAssets::LoadText(path);
  if (!text) return;
  std::string error;
  std::vector<std::string> skipped;
  auto list = LocaleList::Parse(*text, &error, &skipped);
  if (!list) {
    Log::Error("Locale list is not valid: {}: {}", Printable(path), error);
    return;
  }
  for (const auto& entry : skipped)
    Log::Error("Locale list entry skipped: {}: {}", Printable(path), Printable(entry));
  // IndexOf searches locales_, so the list must be in place before the start language is chosen.
  locales_ = std::move(list->locales);
  int start = ChooseStartLocale();
  if (start < 0 && !list->defaultCode.empty()) start = IndexOf(list->defaultCode);
  if (start < 0 && !locales_.empty()) start = 0;
  // Not saved: only a language picked through SelectLocale goes to the store. Listeners are still
  // called.
  if (start >= 0) Select(start, false);
}

int Localization::ChooseStartLocale() const {
  if (settings_.store.load) {
    if (const auto kept = settings_.store.load(); kept && !kept->empty()) {
      // A kept code that has left the list falls through to the system language.
      if (const int index = IndexOf(*kept); index >= 0) return index;
    }
  }
  if (settings_.systemLanguage.empty()) return -1;
  if (const int exact = IndexOf(settings_.systemLanguage); exact >= 0) return exact;
  // The same language spoken elsewhere: "fr-CA" reads "fr", "de" reads "de-CH".
  const std::string wanted = Normalized(settings_.systemLanguage);
  for (size_t i = 0; i < locales_.size(); ++i) {
    // The normalized temporary lives to the end of this expression, long enough for the view into
    // it. The first match in file order wins.
    if (LanguagePart(Normalized(locales_[i].code)) == LanguagePart(wanted))
      return static_cast<int>(i);
  }
  return -1;
}

int Localization::IndexOf(std::string_view code) const {
  const std::string wanted = Normalized(code);
  for (size_t i = 0; i < locales_.size(); ++i)
    if (Normalized(locales_[i].code) == wanted) return static_cast<int>(i);
  return -1;
}

void Localization::Select(int index, bool keep) {
  selected_ = index;
  const LocaleInfo& locale = locales_[static_cast<size_t>(index)];
  if (keep && settings_.store.save) settings_.store.save(locale.code);
  // A listener may add or remove listeners.
  const auto listeners = listeners_;
  // The walk uses the copy, so a listener removed during it is still called this time, and one
  // added is first called at the next change.
  for (const auto& [id, listener] : listeners) listener(locale);
}

void Localization::LogOnce(std::string text) {
  if (logged_.contains(text)) return;
  // The text goes in as an argument, since braces in it would otherwise be read as format fields.
  Log::Warning("{}", text);
  logged_.insert(std::move(text));
}

}  // namespace engine
