#include "app/SaveCommand.h"

#include <filesystem>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>

#include "game/progress/AtomicFile.h"
#include "game/progress/NrbfReader.h"
#include "game/progress/NrbfWriter.h"
#include "game/progress/SaveSchema.h"

namespace app {
namespace {

using Json = nlohmann::ordered_json;

[[noreturn]] void Fail(const std::string& message) {
  std::cerr << "wardrounds save: " << message << "\n";
  throw CLI::RuntimeError(1);
}

Json ToJson(int32_t value) { return value; }
Json ToJson(bool value) { return value; }
Json ToJson(const game::SharedString& text) { return text ? Json(*text) : Json(nullptr); }
template <class T>
Json ToJson(const std::unique_ptr<T>& record);
template <class T>
Json ToJson(const game::RecordArray<T>& array);

template <class T>
Json RecordToJson(const T& record) {
  Json out = Json::object();
  game::RecordSchema<T>::Members([&](std::string_view name, auto member) { out[std::string(name)] = ToJson(record.*member); });
  return out;
}

template <class T>
Json ToJson(const std::unique_ptr<T>& record) {
  return record ? RecordToJson(*record) : Json(nullptr);
}

template <class T>
Json ToJson(const game::RecordArray<T>& array) {
  if (!array) return nullptr;
  Json out = Json::array();
  for (const auto& element : *array) out.push_back(ToJson(element));
  return out;
}

void RunNew(const std::filesystem::path& file, bool force) {
  std::error_code ec;
  if (!force && std::filesystem::exists(std::filesystem::symlink_status(file, ec))) {
    Fail(file.string() + " exists; pass --force to replace it with the default tree");
  }
  const std::vector<uint8_t> bytes = game::NrbfWriter::Write(game::GameData());
  std::string error;
  if (!game::AtomicFile::Replace(file, bytes, error)) Fail("cannot write " + file.string() + ": " + error);
}

void RunShow(const std::filesystem::path& file) {
  const game::NrbfReadResult result = game::NrbfReader::ReadFile(file);
  if (!result.tree) Fail(file.string() + " holds no game data: " + result.error);
  // Strings are bytes from the file; invalid UTF-8 is shown replaced rather than failing.
  std::cout << RecordToJson(*result.tree).dump(2, ' ', false, Json::error_handler_t::replace) << "\n";
}

}  // namespace

void AddSaveCommand(CLI::App& app) {
  CLI::App* save = app.add_subcommand("save", "Write or inspect a save file");
  save->require_subcommand(1);

  struct Options {
    std::string newFile;
    bool force = false;
    std::string showFile;
  };
  auto options = std::make_shared<Options>();

  CLI::App* create = save->add_subcommand("new", "Write the default game-data tree to FILE");
  create->add_option("FILE", options->newFile, "Save file to write")->required();
  create->add_flag("--force", options->force, "Replace FILE if it already exists");
  create->callback([options] { RunNew(options->newFile, options->force); });

  CLI::App* show = save->add_subcommand("show", "Print the game-data tree in FILE as JSON");
  show->add_option("FILE", options->showFile, "Save file to read")->required();
  show->callback([options] { RunShow(options->showFile); });
}

}  // namespace app
