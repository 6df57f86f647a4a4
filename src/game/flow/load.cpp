/*
 * Start queues NOW by its name as text, so that string and the registered operation name have to
 * change together when the method is renamed.
 */
#include "game/flow/load.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/Reflection.h"

namespace game {

void load::Reflect(engine::TypeBuilder<load>& t) {
  t.about("A loading overlay that hides its object 3 seconds after its first frame")
      .op("NOW", &load::NOW).about("Hides the overlay's object now");
}
REGISTER_COMPONENT(load);

void load::Start() { Invoke("NOW", kShowSeconds); }

void load::NOW() { GetGameObject().SetActive(false); }

}  // namespace game
