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
      const auto* group = dynamic_cast<const CanvasGroup*>(c.get());
      if (!group || !group->Enabled()) continue;
      if (!visit(*group)) return;
      stop = stop || group->IgnoreParentGroups();
    }
    if (stop) return;
  }
}

}  // namespace

void CanvasGroup::Reflect(TypeBuilder<CanvasGroup>& t) {
  t.field("alpha", &CanvasGroup::alpha_)
      .range(0.0f, 1.0f)
      .field("interactable", &CanvasGroup::interactable_)
      .field("blocksRaycasts", &CanvasGroup::blocksRaycasts_)
      .field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups_);
}
REGISTER_COMPONENT(CanvasGroup);

float CanvasGroup::Alpha() const { return Clamp01(alpha_); }

void CanvasGroup::SetAlpha(float alpha) {
  if (!std::isnan(alpha)) alpha_ = Clamp01(alpha);
}

float CanvasGroup::AlphaOf(const GameObject& object) {
  float alpha = 1.0f;
  ForEachGroup(object, [&](const CanvasGroup& g) {
    alpha *= g.Alpha();
    return true;
  });
  return alpha;
}

bool CanvasGroup::InteractableOf(const GameObject& object) {
  bool allowed = true;
  ForEachGroup(object, [&](const CanvasGroup& g) {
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
