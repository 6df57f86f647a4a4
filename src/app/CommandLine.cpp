/*
 * Turns the command line into a call of one command function and its result into the process's
 * exit code. RunCommandLine builds the CLI11 app, and the Add functions register a subcommand
 * each, or a few related ones, with options bound to shared structs. Nothing runs until parse,
 * which checks the values, fills those structs and then calls the chosen command's callback. The
 * callback goes through Exit, which throws a failing code out of the parser, and RunCommandLine
 * catches it and returns it. The structs are held by shared_ptr in the callbacks because the Add
 * functions have returned long before parsing starts.
 */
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
#include "app/MapCommand.h"
#include "app/NavScene.h"
#include "app/PlayCommand.h"
#include "app/PrefsCommand.h"
#include "app/SaveCommand.h"
#include "app/SchemaCommand.h"
#include "engine/platform/PlatformServices.h"
#include "frontend/Screenshot.h"

namespace app {
namespace {

// Option checks that state the allowed values in words, never a type's limits in digits.
CLI::Validator Seconds() {
  // CLI11 takes an empty string from a validator as a pass and any other text as the error to
  // show. The number must use up the whole text: "5s" leaves end at the "s" and is refused, and
  // "1e400" overflows to infinity and is refused too.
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
        // errno is cleared first because strtoll sets it on overflow but does not reset it on
        // success; an old ERANGE would refuse a good number. With the range 0 to 1000, "1001"
        // fails on the range, while "12.5" fails because reading stops at the point.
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

// Options every command reads the same way, accepted before the subcommand or after it.
struct GlobalOptions {
  // Left empty when --data-dir is not given; NonEmpty keeps a user from passing that same empty
  // value by hand.
  std::string dataDir;
  std::string contentDir = "content";
};

// The one place global options are registered: on the top-level app, and again on each command
// that reads them, so that its --help shows them (both bind the same value).
// The navigation commands read content only, so they take --content alone.
void AddContentOption(CLI::App& app, GlobalOptions& globals) {
  // The check applies to a value the user gives, not to the default, so commands that read no
  // content still run where there is no content folder.
  app.add_option("--content", globals.contentDir, "Content folder, holding game.yaml and scenes/")
      ->check(CLI::ExistingDirectory);
}

void AddGlobalOptions(CLI::App& app, GlobalOptions& globals) {
  app.add_option("--data-dir", globals.dataDir, "Persistent-data directory (default: $XDG_DATA_HOME/wardrounds)")
      ->check(NonEmpty());
  AddContentOption(app, globals);
}

// Uses the same parser as the play callback, so a text accepted here is one that the callback can
// turn into a request.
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
  // Starts as a failure, so that a command that ends by an exception, and so never assigns it,
  // still fails the run.
  int code = 1;
  // No command ends on an uncaught exception: whatever escapes is said, and the run fails.
  try {
    code = command();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "wardrounds: error: %s\n", e.what());
  }
  // Thrown outside the try block on purpose: CLI::RuntimeError is a std::exception itself, and the
  // handler above would print it as an error of the command.
  if (code != 0) throw CLI::RuntimeError(code);
}

void AddPlay(CLI::App& app, std::shared_ptr<GlobalOptions> globals) {
  auto options = std::make_shared<PlayOptions>();
  // Set here so that a plain `play` asks for a window and a network whatever defaults PlayOptions
  // has.
  options->headless = false;
  options->offline = false;
  auto screenshots = std::make_shared<std::vector<std::string>>();
  CLI::App* play = app.add_subcommand("play", "Run the game");
  AddGlobalOptions(*play, *globals);
  play->add_flag("--headless", options->headless, "Run without a window (the default where there is no display)");
  play->add_flag("--offline", options->deviceOffline,
                 "The device reports no network connection; HTTP requests (analytics hits) are kept in the run, never sent");
  play->add_flag("--autopilot", options->autopilot, "Play through the HUD as a player would");
  // The check refuses negative numbers, so "the highest unlocked" can be had only by leaving the
  // option out.
  play->add_option("--level", options->level,
                   "Level (from 0) the autopilot chooses on the level selection; one no page offers, or a locked one, "
                   "stops the run with exit code 1 (default: the highest unlocked)")
      ->check(WholeNumber(0, 1000));
  // needs() looks its option up by name at once and throws when it is unknown, so --autopilot has
  // to be registered before this line.
  play->add_flag("--skip-cutscenes", options->skipCutscenes, "The autopilot skips cutscenes that can be skipped")
      ->needs("--autopilot");
  play->add_option("--scene", options->scene, "Scene to start with (default: the first scene of game.yaml)");
  play->add_option("--seconds", options->seconds, "Seconds to run (the window, without it: until closed)")
      ->check(Seconds());
  play->add_option("--seed", options->seed, "Seed of the random source")
      ->check(WholeNumber(0, std::numeric_limits<uint32_t>::max()));
  play->add_option("--settings", options->settingsFile, "Override settings.yaml key by key from FILE")
      ->check(CLI::ExistingFile);
  play->add_option("--trace", options->traceFile, "Write the run's events to FILE as JSON Lines");
  play->add_option("--watch", options->watch, "Sample this object's pose every frame (repeatable)");
  // Starts at 1, since sampling every 0th frame has no meaning.
  play->add_option("--watch-every", options->watchEvery, "Sample watched objects every Nth frame")
      ->check(CLI::Range(1, std::numeric_limits<int>::max()));
  play->add_option("--input", options->inputFile, "Play scripted input from FILE (YAML steps in game time)")
      ->check(CLI::ExistingFile);
  play->add_option("--record", options->recordFile, "Write the run's input to FILE in the --input format");
  play->add_option("--screenshot", *screenshots, "Write a PNG of the window at game time SECONDS (repeatable)")
      ->check(Screenshot());
  // Runs after all of play's options are parsed and checked. The global values are copied here and
  // not at registration, when they would still hold their defaults.
  play->callback([options, globals, screenshots, play] {
    options->dataDir = globals->dataDir;
    options->contentDir = globals->contentDir;
    // Asks whether the option was given, not what it holds: a user who types the default number of
    // seconds still gets a timed run.
    options->untilClosed = play->count("--seconds") == 0;
    // One flag sets both fields: --offline is bound to deviceOffline, and offline follows it here.
    options->offline = options->deviceOffline;
    std::string error;
    // The result is dereferenced without a test because the option's validator has already refused
    // any text this parser cannot read.
    for (const std::string& shot : *screenshots) options->screenshots.push_back(*frontend::ParseScreenshotRequest(shot, error));
    Exit([&] { return Play(*options, stdout); });
  });
}

void AddCheck(CLI::App& app, std::shared_ptr<GlobalOptions> globals) {
  struct Options {
    std::string dir;
    bool strict = false;
  };
  auto options = std::make_shared<Options>();
  CLI::App* check = app.add_subcommand("check", "Validate all content and lint the missions, without playing");
  AddGlobalOptions(*check, *globals);
  // Carries no ExistingDirectory check, as Check itself explains what is wrong with a folder that
  // is missing, is a file or has no game.yaml.
  check->add_option("dir", options->dir, "Content folder, holding game.yaml and scenes/ (default: --content)");
  check->add_flag("--strict", options->strict, "Fail on warnings too");
  check->callback([options, globals] {
    // The positional folder wins over --content when both are given.
    const std::string& dir = options->dir.empty() ? globals->contentDir : options->dir;
    Exit([&] { return Check(dir, stdout, options->strict); });
  });
}

void AddSave(CLI::App& app) {
  CLI::App* save = app.add_subcommand("save", "Write or inspect a save file");
  // `save` alone does nothing and is an error: exactly one of `new` and `show` must follow. Both
  // take the file's path directly, so the global directories are not registered here.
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

void AddPrefs(CLI::App& app, std::shared_ptr<GlobalOptions> globals) {
  auto request = std::make_shared<PrefsRequest>();
  CLI::App* prefs = app.add_subcommand("prefs", "List and set preference keys");
  AddGlobalOptions(*prefs, *globals);
  // Zero is allowed, unlike for `save`, because a bare `prefs` lists the keys.
  prefs->require_subcommand(0, 1);
  // Makes a callback for one action: run(Action::Get) returns a function that stores Get in the
  // request, adds the data directory and calls Prefs. The shared pointers are copied into it, so
  // it stays valid after this function and `run` are gone.
  auto run = [request, globals](PrefsRequest::Action action) {
    return [request, globals, action] {
      request->action = action;
      request->dataDir = globals->dataDir;
      Exit([&] { return Prefs(*request); });
    };
  };

  prefs->add_subcommand("list", "Every key with its value (the default)")->callback(run(PrefsRequest::Action::List));
  // The commands get, set and delete bind their key to the same field. They cannot collide, since
  // at most one of them is accepted in a run.
  CLI::App* get = prefs->add_subcommand("get", "One key's value (0 when never written)");
  get->add_option("key", request->key)->required();
  get->callback(run(PrefsRequest::Action::Get));
  CLI::App* set = prefs->add_subcommand("set", "Write a key");
  set->add_option("key", request->key)->required();
  // Checked against the range of int, so a number too large to store is refused with a message
  // instead of being cut down.
  set->add_option("value", request->value)
      ->required()
      ->check(WholeNumber(std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  set->add_flag("--force", request->force, "Write a key the game never reads");
  set->callback(run(PrefsRequest::Action::Set));
  CLI::App* del = prefs->add_subcommand("delete", "Remove a key");
  del->add_option("key", request->key)->required();
  del->callback(run(PrefsRequest::Action::Delete));

  // CLI11 calls the parent's callback even when a subcommand ran, so without this test `prefs get`
  // would print the whole list as well.
  prefs->callback([prefs, list = run(PrefsRequest::Action::List)] {
    if (prefs->get_subcommands().empty()) list();
  });
}

void AddDescribe(CLI::App& app) {
  auto request = std::make_shared<DescribeRequest>();
  CLI::App* describe = app.add_subcommand("describe", "The component reference: every type, or one type's fields and operations");
  // Not required: without TYPE the request's type stays empty, which stands for the list or the
  // whole reference.
  describe->add_option("TYPE", request->type, "Component type to describe (default: list every type by folder)");
  describe->add_flag("--markdown", request->markdown, "Write markdown (the whole reference without TYPE, as docs/components.md)");
  describe->callback([request] { Exit([&] { return Describe(*request, stdout, stderr); }); });
}

// "X,Y,Z": a feet position in metres.
bool ParsePoint(const std::string& text, engine::Vec3& out) {
  char* end = nullptr;
  const char* p = text.c_str();
  // Each number must end at the right character: a comma after the first two, the end of the text
  // after the third. "1,2.5,-3" gives (1, 2.5, -3); "1,2" fails at the second number, which ends
  // the text where a comma is due; "1,,3" fails because nothing is read between the commas. On
  // failure, out may already hold the leading numbers.
  for (int i = 0; i < 3; ++i) {
    out[i] = std::strtof(p, &end);
    if (end == p || !std::isfinite(out[i]) || *end != (i < 2 ? ',' : '\0')) return false;
    p = end + 1;
  }
  return true;
}

CLI::Validator Point() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        // Only tests the text. The option keeps its string, and the callback of `path` parses it
        // again into a vector.
        engine::Vec3 unused;
        return ParsePoint(text, unused) ? "" : "expected a position X,Y,Z in metres, got '" + text + "'";
      },
      "X,Y,Z");
}

void AddNavigation(CLI::App& app, std::shared_ptr<GlobalOptions> globals) {
  // Shared by `bake` and `path`, which both bind scene. The app accepts one command per run, so
  // they do not overwrite each other.
  struct Options {
    std::string scene;
    std::string from, to;
    int mask = -1;
  };
  auto options = std::make_shared<Options>();
  CLI::App* bake = app.add_subcommand(
      "bake", "Build SCENE's navigation mesh as every level starts it and write it beside the scene (scenes/SCENE.navmesh)");
  // Optional here but required for `path`: an empty scene is passed on to Bake as it is and stands
  // for all of them.
  bake->add_option("SCENE", options->scene, "Scene to bake (default: every scene with static colliders)");
  AddContentOption(*bake, *globals);
  bake->callback([options, globals] { Exit([&] { return Bake(globals->contentDir, options->scene, stdout); }); });

  CLI::App* path = app.add_subcommand("path", "The route between two points on SCENE's navigation mesh");
  path->add_option("SCENE", options->scene, "Scene whose mesh to use")->required();
  path->add_option("--from", options->from, "Start, feet position")->required()->check(Point());
  path->add_option("--to", options->to, "End, feet position")->required()->check(Point());
  // A mask of 5, binary 101, allows areas 0 and 2; -1 has all its bits set and so allows every
  // area.
  path->add_option("--mask", options->mask, "Areas allowed, bit n for area n (-1: all)");
  AddContentOption(*path, *globals);
  path->callback([options, globals] {
    engine::Vec3 from, to;
    // The results are ignored because the Point check has already accepted both texts.
    ParsePoint(options->from, from);
    ParsePoint(options->to, to);
    Exit([&] { return Path(globals->contentDir, options->scene, from, to, options->mask, stdout); });
  });

  auto map = std::make_shared<MapOptions>();
  // Kept apart from MapOptions with -1 for "not given", a value the option's check refuses. The
  // callback copies it over only when it is 0 or more, so otherwise the map keeps its own default.
  auto level = std::make_shared<int>(-1);
  CLI::App* mapCommand = app.add_subcommand("map", "Draw SCENE from above as a PNG: floors, walls, mesh, trigger zones, path targets, routes");
  mapCommand->add_option("SCENE", map->scene, "Scene to draw")->required();
  mapCommand->add_option("--out", map->outFile, "PNG file to write")->required();
  mapCommand->add_option("--level", *level, "Set \"Activity\" to N and run the scene for a second first")
      ->check(WholeNumber(0, std::numeric_limits<int>::max()));
  mapCommand->add_option("--trace", map->traceFile, "Draw the routes of the objects watched in this trace")->check(CLI::ExistingFile);
  mapCommand->add_option("--scale", map->pixelsPerMetre, "Pixels per metre")->check(CLI::Range(1, 200));
  AddContentOption(*mapCommand, *globals);
  mapCommand->callback([map, level, globals] {
    map->contentDir = globals->contentDir;
    if (*level >= 0) map->level = *level;
    Exit([&] { return Map(*map, stdout); });
  });
}

void AddSchema(CLI::App& app) {
  CLI::App* schema = app.add_subcommand("schema", "Print a JSON Schema for scene and prefab files");
  schema->callback([] { Exit([] { return Schema(stdout); }); });
}

}  // namespace

int RunCommandLine(int argc, const char* const* argv) {
  CLI::App app{"wardrounds: a hospital game and its engine"};
  // Exactly one command has to be named; running without one is a parse error and not a silent
  // success.
  app.require_subcommand(1);
  // Makes --help show the default values. It comes before the first option and subcommand because
  // both copy these settings when they are created, and later changes would not reach them.
  app.option_defaults()->always_capture_default();
  app.set_version_flag("--version", "wardrounds " + engine::PlatformServices().ApplicationVersion());
  // Subcommands made after this pass options they do not know up to their parent.
  app.fallthrough();
  auto globals = std::make_shared<GlobalOptions>();
  AddGlobalOptions(app, *globals);
  AddPlay(app, globals);
  AddCheck(app, globals);
  AddSave(app);
  AddPrefs(app, globals);
  AddDescribe(app);
  AddSchema(app);
  AddNavigation(app, globals);
  try {
    // Runs the chosen command as well, from inside its callback, so a command's failure leaves
    // this call as an exception too.
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // Help and version requests also arrive here, as exceptions with exit code 0. exit() prints
    // their text or the parse error's message, but for a RuntimeError from Exit it prints nothing
    // and returns the command's code.
    return app.exit(e);
  }
  return 0;
}

}  // namespace app
