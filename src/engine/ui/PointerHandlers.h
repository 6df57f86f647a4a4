#pragma once
// Pointer events and the interfaces through which components receive them.
//
// The EventSystem delivers each event to one object: the nearest object, from the one under the
// pointer up through its ancestors, that has an enabled component implementing the event's
// interface. Every such component on that object receives it, in component order, so a game
// component beside a ScrollRect sees the same drags the ScrollRect does.

#include "engine/math/Math.h"

namespace engine {

// Positions are in UI units of the canvas root's space.
struct PointerEventData {
  Vec2 position{0.0f};       // where the pointer is now
  Vec2 delta{0.0f};          // movement since the previous event of this press
  Vec2 pressPosition{0.0f};  // where the press (or drag) began
};

class IPointerDownHandler {
 public:
  virtual void OnPointerDown(const PointerEventData& data) = 0;

 protected:
  ~IPointerDownHandler() = default;
};

class IPointerUpHandler {
 public:
  virtual void OnPointerUp(const PointerEventData& data) = 0;

 protected:
  ~IPointerUpHandler() = default;
};

class IPointerClickHandler {
 public:
  virtual void OnPointerClick(const PointerEventData& data) = 0;

 protected:
  ~IPointerClickHandler() = default;
};

class IBeginDragHandler {
 public:
  virtual void OnBeginDrag(const PointerEventData& data) = 0;

 protected:
  ~IBeginDragHandler() = default;
};

class IDragHandler {
 public:
  virtual void OnDrag(const PointerEventData& data) = 0;

 protected:
  ~IDragHandler() = default;
};

class IEndDragHandler {
 public:
  virtual void OnEndDrag(const PointerEventData& data) = 0;

 protected:
  ~IEndDragHandler() = default;
};

}  // namespace engine
