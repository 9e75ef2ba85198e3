#pragma once
// A label that shows one entry of a localisation table and shows it anew
// whenever the player picks another language, so that whatever is open
// follows the choice at once. Until the first answer the label keeps the
// text it was authored with; a missing entry leaves it as it is.

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace game {

class LocalizedLabel final : public engine::Component {
  ENGINE_COMPONENT(LocalizedLabel)
  LocalizedLabel() = default;
  LocalizedLabel(const LocalizedLabel& other);

  std::string key;
  std::string tableName = "Localization Table";
  // The label filled; this object's own when none is given.
  engine::Handle<engine::Text> labelTxt;

  template <typename F>
  static void Describe(F& f) {
    f.Add("key", &LocalizedLabel::key);
    f.Add("tableName", &LocalizedLabel::tableName);
    f.Add("labelTxt", &LocalizedLabel::labelTxt);
  }

  // Asks for the entry now and fills the label when the answer arrives;
  // an answer overtaken by a later request is dropped.
  void Refresh();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  int listener_ = 0;
  std::uint64_t request_ = 0;
};

}  // namespace game
