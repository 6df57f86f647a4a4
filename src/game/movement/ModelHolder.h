#pragma once
// What character selection asks of the components on the player object that work on its visible
// model (the movement controller leans it, the cutscene handler hands it to cutscenes): to take
// the newly chosen model in its place. Components of other folders implement it, so the selection
// reaches them without knowing their types.

namespace engine {
class Animator;
}

namespace game {

class ModelHolder {
 public:
  virtual ~ModelHolder() = default;
  // `model`: the chosen model's own animator, a child of the player object.
  virtual void TakeModel(engine::Animator& model) = 0;
};

}  // namespace game
