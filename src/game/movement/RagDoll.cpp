/*
 * Counts frame time up to a delay drawn at random in Start, then holds the object's animator
 * disabled.
 */
#include "game/movement/RagDoll.h"

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/random/Random.h"
#include "engine/reflect/Reflection.h"
#include "engine/runtime/World.h"

namespace game {

void RagDoll::Reflect(engine::TypeBuilder<RagDoll>& t) {
  t.about("Disables the animator on its object 1 to 4 seconds after the first frame, for good");
}
REGISTER_COMPONENT(RagDoll);

void RagDoll::Start() { time = World().GetRandom().Range(1.0f, 4.0f); }

void RagDoll::Update() {
  counter += Time().DeltaTime();
  // Nothing resets the counter, so once past the delay each later Update reaches the disabling
  // line again.
  if (counter <= time) return;
  if (engine::Animator* animator = GetComponent<engine::Animator>()) animator->SetEnabled(false);
}

}  // namespace game
