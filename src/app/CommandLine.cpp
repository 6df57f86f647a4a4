#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>

#include "app/CheckCommand.h"
#include "app/DescribeCommand.h"
#include "app/PlayCommand.h"
#include "app/PrefsCommand.h"
#include "app/SaveCommand.h"
#include "app/SchemaCommand.h"
#include "engine/system/SystemServices.h"
#include "frontend/Screenshot.h"

namespace app {
namespace {

// Option checks that state the allowed values in words, never a type's limits in digits.
CLI::Validator Seconds() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        char* end = nullptr;
        const double value = std::strtod(text.c_str(), &end);
        if (text.empty() || *end != '\0' || !std::isfinite(value) || value < 0) {
          return "expected a number of seconds, 0 or more (not infinite or nan), got '" + text + "'";
        }
        return {};
      },
      "SECONDS");
}

CLI::Validator WholeNumber(int64_t min, int64_t max) {
  return CLI::Validator(
      [min, max](std::string& text) -> std::string {
        char* end = nullptr;
        errno = 0;
        const long long value = std::strtoll(text.c_str(), &end, 10);
        if (text.empty() || *end != '\0' || errno == ERANGE || value < min || value > max) {
          return "expected a whole number from " + std::to_string(min) + " to " + std::to_string(max) + ", got '" +
                 text + "'";
        }
        return {};
      },
      "INTEGER");
}

// An empty directory would quietly mean the default one, the player's own profile.
CLI::Validator NonEmpty() {
  return CLI::Validator(
      [](std::string& text) -> std::string { return text.empty() ? "expected a directory, got an empty value" : ""; },
      "DIR");
}

CLI::Validator Screenshot() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        std::string error;
        return frontend::ParseScreenshotRequest(text, error) ? "" : error;
      },
      "SECONDS:FILE");
}

// Runs a command from a parser callback; a failing exit code ends the parse with it.
template <class F>
void Exit(F&& command) {
  if (const int code = command(); code != 0) throw CLI::RuntimeError(code);
}

void AddPlay(CLI::App& app) {
  auto options = std::make_shared<PlayOptions>();
  options->headless = false;
  auto screenshots = std::make_shared<std::vector<std::string>>();
  CLI::App* play = app.add_subcommand("play", "Run the game");
  play->add_flag("--headless", options->headless, "Run without a window (the default where there is no display)");
  play->add_flag("--autopilot", options->autopilot, "Play through the HUD as a player would");
  play->add_option("--scene", options->scene, "Scene to start with (default: the first scene of game.yaml)");
  play->add_option("--seconds", options->seconds, "Seconds to run (the window, without it: until closed)")
      ->check(Seconds());
  play->add_option("--seed", options->seed, "Seed of the random source")
      ->check(WholeNumber(0, std::numeric_limits<uint32_t>::max()));
  play->add_option("--data-dir", options->dataDir, "Persistent-data directory (default: $XDG_DATA_HOME/wardrounds)")
      ->check(NonEmpty());
  play->add_option("--content", options->contentDir, "Content folder")->check(CLI::ExistingDirectory);
  play->add_option("--trace", options->traceFile, "Write the run's events to FILE as JSON Lines");
  play->add_option("--watch", options->watch, "Sample this object's pose every frame (repeatable)");
  play->add_option("--watch-every", options->watchEvery, "Sample watched objects every Nth frame")
      ->check(CLI::Range(1, std::numeric_limits<int>::max()));
  play->add_option("--input", options->inputFile, "Play scripted input from FILE (YAML steps in game time)")
      ->check(CLI::ExistingFile);
  play->add_option("--record", options->recordFile, "Write the run's input to FILE in the --input format");
  play->add_option("--screenshot", *screenshots, "Write a PNG of the window at game time SECONDS (repeatable)")
      ->check(Screenshot());
  play->callback([options, screenshots, play] {
    options->untilClosed = play->count("--seconds") == 0;
    std::string error;
    for (const std::string& shot : *screenshots) options->screenshots.push_back(*frontend::ParseScreenshotRequest(shot, error));
    Exit([&] { return Play(*options, stdout); });
  });
}

void AddCheck(CLI::App& app) {
  auto dir = std::make_shared<std::string>("content");
  CLI::App* check = app.add_subcommand("check", "Validate all content without playing");
  check->add_option("dir", *dir, "Content folder (default: content)");
  check->callback([dir] { Exit([&] { return Check(*dir, stdout); }); });
}

void AddSave(CLI::App& app) {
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
  create->callback([options] { Exit([&] { return SaveNew(options->newFile, options->force); }); });

  CLI::App* show = save->add_subcommand("show", "Print the game-data tree in FILE as JSON");
  show->add_option("FILE", options->showFile, "Save file to read")->required();
  show->callback([options] { Exit([&] { return SaveShow(options->showFile); }); });
}

void AddPrefs(CLI::App& app) {
  auto request = std::make_shared<PrefsRequest>();
  CLI::App* prefs = app.add_subcommand("prefs", "List and set preference keys");
  prefs->add_option("--data-dir", request->dataDir, "Persistent-data directory (default: $XDG_DATA_HOME/wardrounds)")
      ->check(NonEmpty());
  prefs->require_subcommand(0, 1);
  auto run = [request](PrefsRequest::Action action) {
    return [request, action] {
      request->action = action;
      Exit([&] { return Prefs(*request); });
    };
  };

  prefs->add_subcommand("list", "Every key with its value (the default)")->callback(run(PrefsRequest::Action::List));
  CLI::App* get = prefs->add_subcommand("get", "One key's value (0 when never written)");
  get->add_option("key", request->key)->required();
  get->callback(run(PrefsRequest::Action::Get));
  CLI::App* set = prefs->add_subcommand("set", "Write a key");
  set->add_option("key", request->key)->required();
  set->add_option("value", request->value)
      ->required()
      ->check(WholeNumber(std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  set->callback(run(PrefsRequest::Action::Set));
  CLI::App* del = prefs->add_subcommand("delete", "Remove a key");
  del->add_option("key", request->key)->required();
  del->callback(run(PrefsRequest::Action::Delete));

  prefs->callback([prefs, list = run(PrefsRequest::Action::List)] {
    if (prefs->get_subcommands().empty()) list();
  });
}

void AddDescribe(CLI::App& app) {
  auto request = std::make_shared<DescribeRequest>();
  CLI::App* describe = app.add_subcommand("describe", "The component reference: every type, or one type's fields and operations");
  describe->add_option("TYPE", request->type, "Component type to describe (default: list every type by folder)");
  describe->add_flag("--markdown", request->markdown, "Write markdown (the whole reference without TYPE, as docs/components.md)");
  describe->callback([request] { Exit([&] { return Describe(*request, stdout, stderr); }); });
}

void AddSchema(CLI::App& app) {
  CLI::App* schema = app.add_subcommand("schema", "Print a JSON Schema for scene and prefab files");
  schema->callback([] { Exit([] { return Schema(stdout); }); });
}

}  // namespace

int RunCommandLine(int argc, const char* const* argv) {
  CLI::App app{"wardrounds: a hospital game and its engine"};
  app.require_subcommand(1);
  app.option_defaults()->always_capture_default();
  app.set_version_flag("--version", "wardrounds " + engine::SystemServices().ApplicationVersion());
  AddPlay(app);
  AddCheck(app);
  AddSave(app);
  AddPrefs(app);
  AddDescribe(app);
  AddSchema(app);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e);
  }
  return 0;
}

}  // namespace app
