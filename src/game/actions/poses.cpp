/*
 * Settles on a pose number once, at Start, and hands it to the animator; a drawn number replaces
 * the designer's value in the field.
 */
#include "game/actions/poses.h"

#include "engine/anim/Animator.h"
#include "engine/random/Random.h"
#include "engine/reflect/Reflection.h"
#include "engine/runtime/World.h"

namespace game {

void poses::Reflect(engine::TypeBuilder<poses>& t) {
  t.about("Sets the animator's \"pose\" on the first frame; out-of-range values pick one at random")
      .field("pose", &poses::pose).about("Pose 1 to 12; 0 or less, or above 12: a random pose from 1 to 11");
}
REGISTER_COMPONENT(poses);

void poses::Start() {
  if (pose <= 0) pose = World().GetRandom().Range(1, 12);
  // A number drawn by the line above passes this test unchanged; a designer value such as 15 is
  // redrawn here.
  if (pose > 12) pose = World().GetRandom().Range(1, 12);
  if (engine::Animator* animator = GetComponent<engine::Animator>()) animator->SetInteger("pose", pose);
}

}  // namespace game
