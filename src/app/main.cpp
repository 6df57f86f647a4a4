// wardrounds: the game's command line.
#include <CLI/CLI.hpp>

#include "app/CheckCommand.h"
#include "app/PlayCommand.h"
#include "app/PrefsCommand.h"
#include "app/SaveCommand.h"

int main(int argc, char** argv) {
  CLI::App app{"wardrounds: a hospital game and its engine"};
  app.require_subcommand(1);
  app::AddPlayCommand(app);
  app::AddCheckCommand(app);
  app::AddSaveCommand(app);
  app::AddPrefsCommand(app);
  // On a parse error or a help request this macro returns from main with CLI11's exit code, so the
  // line below is not reached.
  CLI11_PARSE(app, argc, argv);
  return 0;
}
