/*
 * Holds the one list that every Tally writes to and exposes Note to event lists.
 */
#include "ActionFixture.h"

#include "engine/reflect/Reflection.h"

namespace characters_test {

std::vector<std::string>& Tally::Notes() {
  static std::vector<std::string> notes;
  return notes;
}

void Tally::Reflect(engine::TypeBuilder<Tally>& t) { t.op("Note", &Tally::Note); }
REGISTER_COMPONENT(Tally);

}  // namespace characters_test
