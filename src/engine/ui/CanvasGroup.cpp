/*
 * Works out what the canvas groups on and above an object add up to, through one upward walk that
 * the three static queries share. Each query passes a visitor that folds a group into a running
 * value and says whether to go on. Nothing is cached, so a changed group or a reparented object
 * counts from the next query.
 */
#include "engine/ui/CanvasGroup.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/reflect/Reflection.h"

namespace engine {
namespace {

// Calls `visit` for every enabled group that applies to `object`, nearest first, until it returns
// false or a group ignores its parents.
template <class F>
void ForEachGroup(const GameObject& object, F&& visit) {
  for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
    bool stop = false;
    for (const auto& c : t->GetGameObject().Components()) {
      const CanvasGroup* group = ComponentCast<CanvasGroup>(c.get());
      if (!group || !group->Enabled()) continue;
      if (!visit(*group)) return;
      // Noted rather than acted on at once, so the remaining groups on this same object are still
      // visited before the walk ends.
      stop = stop || group->IgnoreParentGroups();
    }
    if (stop) return;
  }
}

}  // namespace

void CanvasGroup::Reflect(TypeBuilder<CanvasGroup>& t) {
  t.about("Fades and gates a whole subtree of user interface at once")
      .field("alpha", &CanvasGroup::alpha_).about("Opacity of the subtree, multiplied down: 0 transparent, 1 opaque").unit("0..1")
      .range(0.0f, 1.0f)
      .field("interactable", &CanvasGroup::interactable_).about("Whether elements of the subtree take input")
      .field("blocksRaycasts", &CanvasGroup::blocksRaycasts_).about("Whether elements of the subtree receive pointer input (blocks touches)")
      .field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups_).about("Ignore the groups above this one");
}
REGISTER_COMPONENT(CanvasGroup);

// Clamped on reading too, since the reflected field reaches alpha_ without passing through
// SetAlpha.
float CanvasGroup::Alpha() const { return Clamp01(alpha_); }

void CanvasGroup::SetAlpha(float alpha) {
  if (!std::isnan(alpha)) alpha_ = Clamp01(alpha);
}

float CanvasGroup::AlphaOf(const GameObject& object) {
  float alpha = 1.0f;
  ForEachGroup(object, [&](const CanvasGroup& g) {
    // Groups of 0.5 on the object and 0.5 on its parent give 0.25.
    alpha *= g.Alpha();
    return true;
  });
  return alpha;
}

bool CanvasGroup::InteractableOf(const GameObject& object) {
  bool allowed = true;
  ForEachGroup(object, [&](const CanvasGroup& g) {
    // One refusal settles the answer, so returning it ends the walk.
    allowed = g.Interactable();
    return allowed;
  });
  return allowed;
}

bool CanvasGroup::BlocksRaycastsOf(const GameObject& object) {
  bool allowed = true;
  ForEachGroup(object, [&](const CanvasGroup& g) {
    allowed = g.BlocksRaycasts();
    return allowed;
  });
  return allowed;
}

}  // namespace engine
