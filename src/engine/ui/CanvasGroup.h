#pragma once
// CanvasGroup: fades and gates a whole subtree of user interface at once.
//
// An element's effective alpha is the product of the alphas of the enabled groups on its own
// object and its ancestors; it is interactable, and receives pointer input, only when every one
// of those groups allows it. A group with `ignoreParentGroups` set ends the walk: groups above it
// do not count. A disabled group component counts for nothing.

#include "engine/core/Component.h"
#include "engine/reflect/ReflectFwd.h"

namespace engine {

class GameObject;

class CanvasGroup : public Component {
 public:
  // 0 (transparent) .. 1 (opaque); values outside are clamped.
  float Alpha() const;
  void SetAlpha(float alpha);
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool interactable) { interactable_ = interactable; }
  // Whether elements of the group take pointer input (an overlay that blocks touches sets it).
  bool BlocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool blocks) { blocksRaycasts_ = blocks; }
  bool IgnoreParentGroups() const { return ignoreParentGroups_; }
  void SetIgnoreParentGroups(bool ignore) { ignoreParentGroups_ = ignore; }

  // This group's alpha combined with the groups above it.
  float EffectiveAlpha() const { return AlphaOf(GetGameObject()); }

  // The combined values for an element on `object` (1 / true when no group applies).
  static float AlphaOf(const GameObject& object);
  static bool InteractableOf(const GameObject& object);
  static bool BlocksRaycastsOf(const GameObject& object);

  static void Reflect(TypeBuilder<CanvasGroup>& t);

 private:
  float alpha_ = 1.0f;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
  bool ignoreParentGroups_ = false;
};

}  // namespace engine
