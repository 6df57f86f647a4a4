/*
 * Moves a content rectangle by writing its anchored position, from drag events and from a
 * per-frame step. A drag places the content relative to where both pointer and content were at its
 * start, while Step measures the resulting speed; after release, Step uses that speed to coast or
 * springs the content back. Both paths ask OffsetToFit how far the content is out of place and
 * write through MoveContentTo, which protects the axes that do not scroll. Bounds are recomputed
 * from the rectangles at each query, so they follow outside changes to size or position.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/reflect/Reflection.h"
#include "engine/ui/UISystem.h"

namespace engine {
namespace {

// Misfits up to this many UI units count as fitting, so rounding errors neither start a correction
// nor become a divisor in NormalizedOnAxis.
constexpr float kFitTolerance = 0.001f;
// Below this speed (UI units per second) coasting stops.
constexpr float kRestSpeed = 1.0f;

// How far an over-stretched drag actually moves: less and less the further it pulls.
float RubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0.0f) return 0.0f;
  // The result keeps the sign of the pull and approaches viewSize without reaching it. A pull of
  // 100 in a view of 100 gives 1 - 1 / 1.55, about 0.355, so 35.5 units.
  const float pulled = 1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f);
  return pulled * viewSize * (overStretching < 0.0f ? -1.0f : 1.0f);
}

}  // namespace

void ScrollRect::Reflect(TypeBuilder<ScrollRect>& t) {
  t.about("A viewport through which the player drags a larger content rectangle")
      .field("content", &ScrollRect::content_).about("The rectangle that moves")
      .field("viewport", &ScrollRect::viewport_).about("The visible area; this object's own rectangle when empty")
      .field("horizontal", &ScrollRect::horizontal_).about("Whether the content scrolls sideways")
      .field("vertical", &ScrollRect::vertical_).about("Whether the content scrolls up and down")
      .field("movementType", &ScrollRect::movementType_).about("At the edges: spring back (Elastic), stop (Clamped) or go on (Unrestricted)")
      .field("elasticity", &ScrollRect::elasticity_).about("Time the spring takes to bring the content back").unit("s").range(0.0f, 1.0f)
      .field("inertia", &ScrollRect::inertia_).about("Whether the content keeps moving after release")
      .field("decelerationRate", &ScrollRect::decelerationRate_).about("Fraction of the velocity kept after one second of coasting").unit("0..1")
      .range(0.0f, 1.0f);
}
REGISTER_COMPONENT(ScrollRect);

void ScrollRect::OnEnable() {
  // Without this starting point, the first step of a drag would take the content's whole distance
  // from the last recorded position as movement and turn it into speed.
  if (const RectTransform* content = Content()) previousPosition_ = content->AnchoredPosition();
  if (UISystem* system = UISystem::Of(World())) {
    system->Add(*this);
  } else if (!warnedNoSystem_) {
    warnedNoSystem_ = true;
    Log::Error("ScrollRect cannot move: the world has no UISystem (add one with World::AddSystem<UISystem>)", this);
  }
}

// Disabling in mid-drag ends the drag silently: later drag and end events find dragging_ false and
// return, so the end listeners do not run.
void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity_ = Vec2(0.0f);
  if (UISystem* system = UISystem::Of(World())) system->Remove(*this);
  systemSlot_ = -1;
}

RectTransform* ScrollRect::View() const {
  if (RectTransform* view = viewport_.Get()) return view;
  return GetComponent<RectTransform>();
}

ScrollRect::Bounds ScrollRect::ViewBounds(const RectTransform& view) const {
  const Vec2 min = view.RectMin();
  return Bounds{min, min + view.Size()};
}

ScrollRect::Bounds ScrollRect::ContentBounds(const RectTransform& view, const RectTransform& content) const {
  // Both positions are pivots in root space, so their difference places the content's pivot
  // relative to the view's pivot, the origin that ViewBounds uses too.
  const Vec2 offset = content.PositionInRoot() - view.PositionInRoot();
  Vec2 size = content.Size();
  Vec2 centre = offset + content.RectMin() + size * 0.5f;
  const Vec2 viewSize = view.Size();
  for (int axis = 0; axis < 2; ++axis) {
    const float excess = viewSize[axis] - size[axis];
    if (excess > 0.0f) {
      // Shifting the centre keeps the pivot side in place while the size grows. With a view of
      // 200, a content of 100 and pivot 0, the centre moves by +50 and the lower edge stays where
      // it was.
      centre[axis] -= excess * (content.Pivot()[axis] - 0.5f);
      size[axis] = viewSize[axis];
    }
  }
  return Bounds{centre - size * 0.5f, centre + size * 0.5f};
}

Vec2 ScrollRect::OffsetToFit(Vec2 delta) const {
  Vec2 offset{0.0f};
  const RectTransform* view = View();
  const RectTransform* content = Content();
  if (movementType_ == ScrollMovement::Unrestricted || !view || !content) return offset;
  const Bounds viewBounds = ViewBounds(*view);
  const Bounds contentBounds = ContentBounds(*view, *content);
  const bool scrolls[2] = {horizontal_, vertical_};
  for (int axis = 0; axis < 2; ++axis) {
    if (!scrolls[axis]) continue;
    // For a view from -100 to 100 and a content from -80 to 320, minOffset is -20: the content
    // must go back 20 to close the gap at its lower edge. Since ContentBounds is never smaller
    // than the view, gaps at both edges cannot occur together, and testing one before the other
    // loses nothing.
    const float minOffset = viewBounds.min[axis] - (contentBounds.min[axis] + delta[axis]);
    const float maxOffset = viewBounds.max[axis] - (contentBounds.max[axis] + delta[axis]);
    if (minOffset < -kFitTolerance) {
      offset[axis] = minOffset;
    } else if (maxOffset > kFitTolerance) {
      offset[axis] = maxOffset;
    }
  }
  return offset;
}

void ScrollRect::MoveContentTo(Vec2 position) {
  RectTransform* content = Content();
  if (!content) return;
  const Vec2 current = content->AnchoredPosition();
  if (!horizontal_) position.x = current.x;
  if (!vertical_) position.y = current.y;
  content->SetAnchoredPosition(position);
}

void ScrollRect::OnBeginDrag(const PointerEventData& data) {
  const RectTransform* content = Content();
  if (!IsActiveAndEnabled() || !content) return;
  // Taking hold of a coasting content stops it; Step then builds the release speed afresh from
  // this drag.
  velocity_ = Vec2(0.0f);
  pointerStart_ = data.position;
  contentStart_ = content->AnchoredPosition();
  dragging_ = true;
  beginDragListeners_.Invoke(data);
}

void ScrollRect::OnDrag(const PointerEventData& data) {
  const RectTransform* content = Content();
  if (!dragging_ || !IsActiveAndEnabled() || !content) return;
  // Measured from the start of the drag rather than added up per event, so resistance at an edge
  // leaves no lasting drift between pointer and content.
  Vec2 position = contentStart_ + (data.position - pointerStart_);
  // The bounds describe the content where it is now, so the wanted position is passed as a
  // distance from there.
  const Vec2 offset = OffsetToFit(position - content->AnchoredPosition());
  position += offset;
  if (movementType_ == ScrollMovement::Elastic) {
    const Vec2 viewSize = View()->Size();
    for (int axis = 0; axis < 2; ++axis) {
      // The offset has already put the content at the edge; subtracting the damped pull lets it go
      // past. Pulled 100 too far in a view of 100, offset is -100 and the content ends 35.5 beyond
      // the edge.
      if (offset[axis] != 0.0f) position[axis] -= RubberDelta(offset[axis], viewSize[axis]);
    }
  }
  MoveContentTo(position);
  dragListeners_.Invoke(data);
}

void ScrollRect::OnEndDrag(const PointerEventData& data) {
  // velocity_ is left as it is, because the next Step coasts with it.
  if (!dragging_) return;
  dragging_ = false;
  endDragListeners_.Invoke(data);
}

void ScrollRect::Step(float deltaTime) {
  RectTransform* content = Content();
  if (!content || deltaTime <= 0.0f) return;
  if (!horizontal_) velocity_.x = 0.0f;
  if (!vertical_) velocity_.y = 0.0f;
  const Vec2 offset = OffsetToFit(Vec2(0.0f));
  // While the pointer holds the content, neither spring nor coasting may move it.
  if (!dragging_ && (offset != Vec2(0.0f) || velocity_ != Vec2(0.0f))) {
    const Vec2 current = content->AnchoredPosition();
    Vec2 position = current;
    for (int axis = 0; axis < 2; ++axis) {
      // An axis out of bounds springs back even with inertia off, and its current velocity carries
      // into the spring; the other axis can coast meanwhile.
      if (movementType_ == ScrollMovement::Elastic && offset[axis] != 0.0f) {
        float speed = velocity_[axis];
        position[axis] = SmoothDamp(current[axis], current[axis] + offset[axis], speed, elasticity_, deltaTime,
                                    std::numeric_limits<float>::infinity());
        velocity_[axis] = std::fabs(speed) < kRestSpeed ? 0.0f : speed;
      } else if (inertia_) {
        // The power makes the slowdown independent of frame rate: at a rate of 0.135, a speed of
        // 1000 falls to 135 after one second, however many steps that takes.
        velocity_[axis] *= std::pow(decelerationRate_, deltaTime);
        if (std::fabs(velocity_[axis]) < kRestSpeed) velocity_[axis] = 0.0f;
        position[axis] += velocity_[axis] * deltaTime;
      } else {
        velocity_[axis] = 0.0f;
      }
    }
    // Coasting may have carried the content past an edge in this step, so it is pulled back before
    // anything is written.
    if (movementType_ == ScrollMovement::Clamped) position += OffsetToFit(position - current);
    MoveContentTo(position);
  }
  if (dragging_ && inertia_) {
    const Vec2 dragVelocity = (content->AnchoredPosition() - previousPosition_) / deltaTime;
    // Blends towards the latest speed so that one uneven frame does not decide the release: a step
    // of 0.02 s takes in a fifth of the difference, and steps of 0.1 s or more take all of it.
    velocity_ += (dragVelocity - velocity_) * std::min(deltaTime * 10.0f, 1.0f);
  }
  // Recorded after all movement, and outside drags too, so the next step sees only what changed
  // since this one.
  previousPosition_ = content->AnchoredPosition();
}

float ScrollRect::NormalizedOnAxis(int axis) const {
  const RectTransform* view = View();
  const RectTransform* content = Content();
  if (!view || !content) return 0.0f;
  const Bounds viewBounds = ViewBounds(*view);
  const Bounds contentBounds = ContentBounds(*view, *content);
  const float hidden = contentBounds.Size()[axis] - viewBounds.Size()[axis];
  if (hidden <= kFitTolerance) return viewBounds.min[axis] > contentBounds.min[axis] ? 1.0f : 0.0f;
  // With a view from -100 to 100 and a content from -200 to 400, 400 units are hidden and the
  // result is 100 / 400 = 0.25. It is not clamped, so an over-stretched content reads below 0 or
  // above 1.
  return (viewBounds.min[axis] - contentBounds.min[axis]) / hidden;
}

void ScrollRect::SetNormalizedOnAxis(float value, int axis) {
  RectTransform* view = View();
  RectTransform* content = Content();
  if (!view || !content) return;
  const Bounds viewBounds = ViewBounds(*view);
  const Bounds contentBounds = ContentBounds(*view, *content);
  const float hidden = contentBounds.Size()[axis] - viewBounds.Size()[axis];
  const float wantedMin = viewBounds.min[axis] - value * hidden;
  Vec2 position = content->AnchoredPosition();
  // Moving the anchored position moves the bounds by the same amount, so the gap between wanted
  // and present lower edge is the whole correction. This write bypasses MoveContentTo and
  // therefore also works on an axis that does not scroll.
  position[axis] += wantedMin - contentBounds.min[axis];
  content->SetAnchoredPosition(position);
  velocity_[axis] = 0.0f;
}

Vec2 ScrollRect::NormalizedPosition() const { return Vec2(NormalizedOnAxis(0), NormalizedOnAxis(1)); }

void ScrollRect::SetNormalizedPosition(Vec2 position) {
  SetNormalizedOnAxis(position.x, 0);
  SetNormalizedOnAxis(position.y, 1);
}

}  // namespace engine
