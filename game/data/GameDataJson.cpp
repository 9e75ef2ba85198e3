/*
 * Turns the save record into one line of JSON text and back, leaving the field rules to the shared
 * JSON layer and adding the top-level object check and the wording of a field error.
 */
#include "game/data/GameDataJson.h"

#include <utility>

#include "engine/core/Json.h"

namespace game {

std::string GameDataJson::Write(const GameDataSave& data) {
  // Replacing ill-formed UTF-8 keeps dump() from throwing and the file
  // readable.
  return engine::json::Write(data).dump(-1, ' ', false,
                                        engine::json::Ordered::error_handler_t::replace);
}

GameDataReadResult GameDataJson::Read(std::string_view text) {
  GameDataReadResult result;
  engine::Json document;
  if (!engine::json::Parse(text, document, result.error)) return result;
  if (!document.is_object()) {
    result.error = "the save text is not a JSON object";
    return result;
  }
  // Filled aside and moved into the result only on success, so a read that fails halfway leaves
  // result.data empty.
  GameDataSave data;
  engine::json::Problem problem;
  if (!engine::json::ReadValue(document, data, problem)) {
    result.error = "save field '" + problem.path + "' " + problem.what;
    return result;
  }
  result.data = std::move(data);
  return result;
}

}  // namespace game
