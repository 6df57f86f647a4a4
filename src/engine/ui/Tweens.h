#pragma once
// Tweens: operations on the Tween components of one object by id, as scene code addresses them
// ("restart the level's Fade and Scale tweens"). Each acts on the tweens on `object` itself, not
// on its children, in component order, and returns how many tweens matched. See Tween.h for what
// each operation does to one tween.

#include <string_view>

namespace engine {

class GameObject;

class Tweens {
 public:
  static int Play(GameObject& object, std::string_view id);
  static int Pause(GameObject& object, std::string_view id);
  static int Restart(GameObject& object, std::string_view id);
  static int Complete(GameObject& object, std::string_view id);
  static int Kill(GameObject& object, std::string_view id);
  // Every running (playing or paused) tween on the object, whatever its id.
  static int CompleteAll(GameObject& object);
  static int KillAll(GameObject& object);
};

}  // namespace engine
