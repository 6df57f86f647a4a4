/*
 * Writes a default game-data tree to a save file, or reads one back and prints it as JSON. The
 * printing walks the tree through the record schemas: RecordToJson visits the members, and the
 * ToJson overload matching a member's type turns it into a value or descends further.
 */
#include "app/SaveCommand.h"

#include <filesystem>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>

#include "engine/files/AtomicFile.h"
#include "game/progress/NrbfReader.h"
#include "game/progress/NrbfWriter.h"
#include "game/progress/SaveSchema.h"

namespace app {
namespace {

using Json = nlohmann::ordered_json;

int Fail(const std::string& message) {
  std::cerr << "wardrounds save: " << message << "\n";
  return 1;
}

Json ToJson(int32_t value) { return value; }
Json ToJson(bool value) { return value; }
Json ToJson(const game::SharedString& text) { return text ? Json(*text) : Json(nullptr); }
// Declared ahead because these two and RecordToJson call one another: a record may hold arrays,
// whose elements may be records again.
template <class T>
Json ToJson(const std::unique_ptr<T>& record);
template <class T>
Json ToJson(const game::RecordArray<T>& array);

template <class T>
Json RecordToJson(const T& record) {
  Json out = Json::object();
  // The schema passes each name with a pointer to member, and the member's type picks the
  // overload. The ordered JSON type keeps the members in the order they are visited.
  game::RecordSchema<T>::Members([&](std::string_view name, auto member) { out[std::string(name)] = ToJson(record.*member); });
  return out;
}

template <class T>
Json ToJson(const std::unique_ptr<T>& record) {
  return record ? RecordToJson(*record) : Json(nullptr);
}

template <class T>
Json ToJson(const game::RecordArray<T>& array) {
  // An absent array prints as null, a present but empty one as [].
  if (!array) return nullptr;
  Json out = Json::array();
  for (const auto& element : *array) out.push_back(ToJson(element));
  return out;
}

}  // namespace

int SaveNew(const std::filesystem::path& file, bool force) {
  std::error_code ec;
  // symlink_status does not follow links, so a link whose target is gone also counts as existing
  // and needs --force.
  if (!force && std::filesystem::exists(std::filesystem::symlink_status(file, ec))) {
    return Fail(file.string() + " exists; pass --force to replace it with the default tree");
  }
  // The bytes are complete in memory before the target file is touched.
  const std::vector<uint8_t> bytes = game::NrbfWriter::Write(game::GameData());
  std::string error;
  if (!engine::AtomicFile::Replace(file, bytes, error)) return Fail("cannot write " + file.string() + ": " + error);
  return 0;
}

int SaveShow(const std::filesystem::path& file) {
  const game::NrbfReadResult result = game::NrbfReader::ReadFile(file);
  if (!result.tree) return Fail(file.string() + " holds no game data: " + result.error);
  // Strings are bytes from the file; invalid UTF-8 is shown replaced rather than failing.
  std::cout << RecordToJson(*result.tree).dump(2, ' ', false, Json::error_handler_t::replace) << "\n";
  return 0;
}

}  // namespace app
