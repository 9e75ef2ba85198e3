#pragma once
// The save file's text: one JSON object without indentation, each field of
// GameDataSave (and of its nested records) a key with the field's name, in
// declaration order, as the records describe themselves. Numbers and bools
// as JSON numbers and bools, the weapon kind as its integer, texts as
// strings, lists and arrays as arrays, nested records as objects; UTF-8
// throughout.
//
// Reading follows engine/core/Json.h: forgiving about what is missing and
// strict about what is there.
//  - keys the record does not know are ignored, at every level;
//  - a missing key leaves its field at the fresh-record default (a file from
//    an older game without "battlePassDataSave" gets an empty battle pass);
//  - an integer field takes a whole number within int32 however it is spelt
//    ("gold":10, 10.0 and 1e1 are all 10 gold): a tool or an older game may
//    have written any of them;
//  - a known key holding anything else makes the whole text unreadable, so
//    that the caller falls back to the backup or a fresh record instead of
//    playing on half a save: null, a string or a fraction (10.5) where an
//    int32 belongs, a number outside int32, a number where a list belongs,
//    "weaponEquipedID" without exactly 4 entries, "difficultys" without
//    exactly 3. The weapon kind takes any int32.
//  - text that is not one JSON object (empty, truncated, binary, a bare
//    number or list), numbers beyond a double, ill-formed UTF-8 and nesting
//    deeper than engine::json::kMaxDepth are unreadable too.
// Reading never throws and never crashes on any input.

#include <optional>
#include <string>
#include <string_view>

#include "game/data/GameDataSave.h"

namespace game {

struct GameDataReadResult {
  std::optional<GameDataSave> data;  // empty when the text is unreadable
  std::string error;                 // why it is unreadable; empty on success
};

class GameDataJson {
 public:
  // The file text of `data`. Doubles are written in their shortest form that
  // reads back to the same value. A saveTime that is not a finite number
  // (which JSON cannot hold) is written as 0, so that the file stays
  // readable. Texts that are not valid UTF-8 get U+FFFD for the bad bytes.
  static std::string Write(const GameDataSave& data);

  static GameDataReadResult Read(std::string_view text);
};

}  // namespace game
