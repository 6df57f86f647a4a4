#pragma once
// ScrollRect: a viewport through which the player drags a larger content rectangle, which keeps
// moving after release (inertia) and springs back inside the viewport (elastic) or stops at its
// edges (clamped).
//
// Positions are the content's anchored position, in UI units; velocity is in UI units per second.
// Motion advances once per frame in the UI step (UISystem), in unscaled time: a drag follows the
// player's finger in real time, and the pause panel's scaled time (0.001) would otherwise turn
// finger movement into enormous velocities. Drags arrive through the EventSystem; each is also
// reported to the C++ listener lists, after the scroll rectangle has moved the content.
//
// The viewport is `viewport` when set, else this object's own RectTransform. Without content,
// or without any viewport, nothing moves.

#include "engine/core/Component.h"
#include "engine/core/ListenerList.h"
#include "engine/math/Math.h"
#include "engine/reflect/ReflectFwd.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class UISystem;

enum class ScrollMovement { Unrestricted, Elastic, Clamped };

template <>
struct EnumNames<ScrollMovement> {
  static constexpr std::pair<ScrollMovement, std::string_view> kValues[] = {
      {ScrollMovement::Unrestricted, "Unrestricted"}, {ScrollMovement::Elastic, "Elastic"}, {ScrollMovement::Clamped, "Clamped"}};
};

class ScrollRect : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
 public:
  using DragListeners = ListenerList<const PointerEventData&>;

  // May be absent.
  RectTransform* Content() const { return content_.Get(); }
  void SetContent(RectTransform* content) { content_ = Ref<RectTransform>(content); }
  bool Horizontal() const { return horizontal_; }
  void SetHorizontal(bool on) { horizontal_ = on; }
  bool Vertical() const { return vertical_; }
  void SetVertical(bool on) { vertical_ = on; }
  ScrollMovement MovementType() const { return movementType_; }
  void SetMovementType(ScrollMovement type) { movementType_ = type; }
  // Seconds the elastic spring takes to bring the content back.
  float Elasticity() const { return elasticity_; }
  void SetElasticity(float seconds) { elasticity_ = seconds; }
  bool Inertia() const { return inertia_; }
  // Turning inertia off stops no motion by itself: a coasting content keeps its velocity until
  // the next UI step, which then drops it.
  void SetInertia(bool on) { inertia_ = on; }
  // Fraction of the velocity kept after one second of coasting.
  float DecelerationRate() const { return decelerationRate_; }
  void SetDecelerationRate(float rate) { decelerationRate_ = rate; }

  Vec2 Velocity() const { return velocity_; }
  void SetVelocity(Vec2 velocity) { velocity_ = velocity; }
  void StopMovement() { velocity_ = Vec2(0.0f); }
  bool IsDragging() const { return dragging_; }

  // Where the view is over the content, 0 (left / bottom edge) .. 1 (right / top edge) per axis.
  // On an axis where the content is no larger than the viewport, 0 or 1 by which side sticks out.
  Vec2 NormalizedPosition() const;
  // Moves the content so the view sits at that fraction; stops motion on the axes moved.
  void SetNormalizedPosition(Vec2 position);

  DragListeners& BeginDragListeners() { return beginDragListeners_; }
  DragListeners& DragMoveListeners() { return dragListeners_; }
  DragListeners& EndDragListeners() { return endDragListeners_; }

  void OnBeginDrag(const PointerEventData& data) override;
  void OnDrag(const PointerEventData& data) override;
  void OnEndDrag(const PointerEventData& data) override;

  // One UI step of `deltaTime` unscaled seconds: coasting, springing back, and while dragging,
  // the release velocity. Called by UISystem.
  void Step(float deltaTime);

  static void Reflect(TypeBuilder<ScrollRect>& t);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class UISystem;
  struct Bounds {
    Vec2 min{0.0f};
    Vec2 max{0.0f};
    Vec2 Size() const { return max - min; }
  };

  RectTransform* View() const;
  // In the viewport's own space. The content's bounds are widened to at least the viewport's size
  // about the content's pivot, so a small content rests at its pivot side.
  Bounds ViewBounds(const RectTransform& view) const;
  Bounds ContentBounds(const RectTransform& view, const RectTransform& content) const;
  // How far the content would have to move to be back inside the viewport after moving by `delta`.
  Vec2 OffsetToFit(Vec2 delta) const;
  float NormalizedOnAxis(int axis) const;
  void SetNormalizedOnAxis(float value, int axis);
  // Writes only the axes that scroll.
  void MoveContentTo(Vec2 position);

  Ref<RectTransform> content_;
  Ref<RectTransform> viewport_;
  bool horizontal_ = true;
  bool vertical_ = true;
  ScrollMovement movementType_ = ScrollMovement::Elastic;
  float elasticity_ = 0.1f;
  bool inertia_ = true;
  float decelerationRate_ = 0.135f;

  Vec2 velocity_{0.0f};
  bool dragging_ = false;
  Vec2 pointerStart_{0.0f};
  Vec2 contentStart_{0.0f};
  Vec2 previousPosition_{0.0f};
  int systemSlot_ = -1;  // index in the UI step's list while registered
  bool warnedNoSystem_ = false;
  DragListeners beginDragListeners_;
  DragListeners dragListeners_;
  DragListeners endDragListeners_;
};

}  // namespace engine
