/*
 * Applies one Tween member function to the tweens of an object that pass a test. Matching collects
 * them as refs, then ForEach runs the operation on those that still exist. The public functions
 * differ only in the test and the operation they pass.
 */
#include "engine/ui/Tweens.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Tween.h"

namespace engine {
namespace {

// Taken up front: a completion list may add, destroy or restart tweens on the same object.
template <class Match>
std::vector<Ref<Tween>> Matching(const GameObject& object, Match matches) {
  std::vector<Tween*> all;
  object.GetComponents<Tween>(all);
  std::vector<Ref<Tween>> found;
  for (Tween* t : all) {
    if (matches(*t)) found.emplace_back(t);
  }
  return found;
}

// Returns the number matched up front, including tweens destroyed on the way or left unchanged by
// the operation, such as a Pause on an idle one.
template <class Match>
int ForEach(GameObject& object, Match matches, void (Tween::*operation)()) {
  const std::vector<Ref<Tween>> found = Matching(object, matches);
  for (const Ref<Tween>& ref : found) {
    if (Tween* t = ref.Get()) (t->*operation)();
  }
  return static_cast<int>(found.size());
}

// The view is read only while matching, before any operation runs, so a callback cannot invalidate
// it in mid-use.
int ById(GameObject& object, std::string_view id, void (Tween::*operation)()) {
  return ForEach(object, [id](const Tween& t) { return t.Id() == id; }, operation);
}

}  // namespace

int Tweens::Play(GameObject& object, std::string_view id) { return ById(object, id, &Tween::Play); }
int Tweens::Pause(GameObject& object, std::string_view id) { return ById(object, id, &Tween::Pause); }
int Tweens::Restart(GameObject& object, std::string_view id) { return ById(object, id, &Tween::Restart); }
int Tweens::Complete(GameObject& object, std::string_view id) { return ById(object, id, &Tween::Complete); }
int Tweens::Kill(GameObject& object, std::string_view id) { return ById(object, id, &Tween::Kill); }

int Tweens::CompleteAll(GameObject& object) {
  return ForEach(object, [](const Tween& t) { return t.IsRunning(); }, &Tween::Complete);
}

// Idle and completed tweens match and count as well. Kill puts a completed one back to Idle, after
// which Play starts it again.
int Tweens::KillAll(GameObject& object) {
  return ForEach(object, [](const Tween&) { return true; }, &Tween::Kill);
}

}  // namespace engine
