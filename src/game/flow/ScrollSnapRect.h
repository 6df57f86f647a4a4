#pragma once
// ScrollSnapRect: the level selection. One level per page of its object's ScrollRect; the view
// always comes to rest exactly on a page, easing toward it. Levels 0 .. "UnLocked_Activity" are
// open; the first locked one can be opened at once by watching a rewarded advertisement;
// choosing an open level stores it in "Activity" and loads "Gameplay" behind a loading panel.
//
// Layout is integer arithmetic on the viewport's truncated width (or height): page i sits at
// size/2 - count*size/2 + i*size, and the content's position that centres it is the negation.
//
// Level object contract (each entry of Levels): a Button (interactable only while the level is
// open), Tweens with ids "Fade" and "Scale", child 1 the lock overlay, child 2 shown only on the
// first locked level. Children are addressed by index, not by name.
//
// Locks: Unlocker shows and hides the lock overlays and then makes every level's button follow
// its lock; Unlocker_Checker does the same for the current page's level and restarts its tweens.
// The previous and next controls follow the current page whenever it changes (SetPage,
// LerpToPage), so a slow swipe, which eases to the nearest page without Unlocker_Checker,
// still hides Previous on the first page and Next on the last.
//
// Drags come from the EventSystem on this object, after the ScrollRect (listed before this
// component) has moved the content. A release within fastSwipeThresholdTime of unscaled time
// that moved further than fastSwipeThresholdDistance but less than a page turns one page;
// any other release eases to the nearest page.

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/reflect/ReflectFwd.h"
#include "engine/assets/AssetRef.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace game {

class ScrollSnapRect : public engine::Component,
                       public engine::IBeginDragHandler,
                       public engine::IDragHandler,
                       public engine::IEndDragHandler {
 public:
  // The level selection of `world`'s loaded scenes; may be absent.
  static ScrollSnapRect* Instance(engine::World& world);

  static constexpr const char* kGameplayScene = "Gameplay";
  static constexpr const char* kMenuScene = "Main Menu";
  static constexpr const char* kScreenName = "Level Selection";
  static constexpr float kLoadDelaySeconds = 1.5f;

  int startingPage = 0;
  float fastSwipeThresholdTime = 0.3f;
  int fastSwipeThresholdDistance = 100;
  float decelerationRate = 10.0f;
  engine::Ref<engine::GameObject> prevButton;
  engine::Ref<engine::GameObject> nextButton;
  engine::AssetRef<engine::Sprite> unselectedPage;
  engine::AssetRef<engine::Sprite> selectedPage;
  engine::Ref<engine::Transform> pageSelectionIcons;
  std::vector<engine::Ref<engine::GameObject>> Levels;
  engine::Ref<engine::AudioSource> Button_Sound;
  engine::Ref<engine::AudioSource> Select_Sound;
  engine::Ref<engine::GameObject> Select_Btn;
  engine::Ref<engine::GameObject> Loading;
  engine::Ref<engine::GameObject> Event_System;
  engine::Ref<engine::Slider> Loading_Slider;
  engine::Ref<engine::Text> Loading_Text;

  void NextScreen();
  void PreviousScreen();
  void Select_Level(int lvl);
  void Back();
  void UnlockOnWatch();
  void RateUs();

  void SetPagePositions();
  void SetPage(int aPageIndex);
  void LerpToPage(int aPageIndex);
  int GetNearestPage() const;
  void InitPageSelection();
  void SetPageSelection(int aPageIndex);
  void Unlocker();
  void Unlocker_Checker();

  void OnBeginDrag(const engine::PointerEventData& data) override;
  void OnDrag(const engine::PointerEventData& data) override;
  void OnEndDrag(const engine::PointerEventData& data) override;

  int CurrentPage() const { return _currentPage; }
  bool IsEasing() const { return _lerp; }
  const std::vector<engine::Vec2>& PagePositions() const { return _pagePositions; }
  // The percentage last shown while loading.
  int ShownPercent() const { return temp; }

  // --watch: "ScrollSnapRect.page" (the target page), ".easing", ".dragging".
  void AddWatchFields(engine::TraceRecord& sample) const override;

  static void Reflect(engine::TypeBuilder<ScrollSnapRect>& t);

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::Routine LoadNewScene(std::string sceneName);
  // Starts the load of `sceneName` behind the loading panel, with input blocked.
  void LeaveFor(const char* sceneName);
  int ClampPage(int aPageIndex) const;
  engine::Vec2 ContainerPosition() const;
  void SetContainerPosition(engine::Vec2 position);
  static void SetChildActive(engine::GameObject& level, size_t child, bool active);
  // The level's button is interactable exactly while its child 1 (the lock) is not shown.
  static void ButtonFollowsLock(engine::GameObject& level);
  // Previous hidden on the first page, Next on the last (a single page shows Previous only).
  void ShowArrows();

  int _fastSwipeThresholdMaxLimit = 0;
  engine::Ref<engine::ScrollRect> _scrollRectComponent;
  engine::Ref<engine::RectTransform> _scrollRectRect;
  engine::Ref<engine::RectTransform> _container;
  bool _horizontal = true;
  int _pageCount = 0;
  int _currentPage = 0;
  bool _lerp = false;
  engine::Vec2 _lerpTo{0.0f};
  std::vector<engine::Vec2> _pagePositions;
  int temp = 0;
  bool _dragging = false;
  double _timeStamp = 0.0;
  engine::Vec2 _startPosition{0.0f};
  bool _showPageSelection = false;
  int _previousPageSelectionIndex = 0;
  std::vector<engine::Ref<engine::Image>> _pageSelectionImages;
};

}  // namespace game
