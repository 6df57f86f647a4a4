/*
 * Runs a level picker in which every child of the scroll content is a page and the container
 * slides to bring one into view. Start measures the viewport, stores one container position per
 * page and applies the locks. After that, buttons and drags choose a page through LerpToPage, and
 * Update eases the container there. _currentPage names the chosen page from the moment easing
 * begins, and the arrows, locks and tweens follow it, whereas the indicator icons follow the page
 * nearest to the container. Choosing a level or going back blocks input and starts the delayed
 * scene load.
 */
#include "game/flow/ScrollSnapRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ManagerInstance.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/reflect/Reflection.h"
#include "engine/runtime/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/platform/PlatformServices.h"
#include "engine/ui/Button.h"
#include "engine/ui/Tweens.h"
#include "game/flow/LoadingReadout.h"
#include "game/hub/ScreenViewSender.h"
#include "game/progress/PrefKeys.h"
#include "game/services/AddsCalling.h"

namespace game {
namespace {

// Easing ends within 0.5 UI units of the target page.
constexpr float kSnapDistanceSquared = 0.25f;

// Squared lengths save a square root and still compare correctly, provided the limit is squared
// too: 0.5 units becomes 0.25.
float DistanceSquared(engine::Vec2 a, engine::Vec2 b) {
  const engine::Vec2 d = a - b;
  return d.x * d.x + d.y * d.y;
}

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
  if (engine::GameObject* o = object.Get()) o->SetActive(active);
}

void Play(const engine::Ref<engine::AudioSource>& sound) {
  if (engine::AudioSource* s = sound.Get()) s->Play();
}

}  // namespace

void ScrollSnapRect::Reflect(engine::TypeBuilder<ScrollSnapRect>& t) {
  t.about("The level selection: one level per page of this object's ScrollRect, snapping to pages, with locks")
      .field("startingPage", &ScrollSnapRect::startingPage).about("Page shown when the scene starts").range(0.0f, 1000.0f)
      .field("fastSwipeThresholdTime", &ScrollSnapRect::fastSwipeThresholdTime)
      .about("A drag shorter than this may turn a page (a fast swipe)").unit("s").range(0.0f, 5.0f)
      .field("fastSwipeThresholdDistance", &ScrollSnapRect::fastSwipeThresholdDistance)
      .about("A fast swipe must move further than this").unit("UI units").range(0.0f, 10000.0f)
      .field("decelerationRate", &ScrollSnapRect::decelerationRate).about("Easing speed toward the target page").unit("1/s")
      .range(0.0f, 100.0f)
      .field("prevButton", &ScrollSnapRect::prevButton).about("Previous-page control (an object with a Button)")
      .field("nextButton", &ScrollSnapRect::nextButton).about("Next-page control (an object with a Button)")
      .field("unselectedPage", &ScrollSnapRect::unselectedPage).about("Page-indicator icon of the other pages")
      .field("selectedPage", &ScrollSnapRect::selectedPage).about("Page-indicator icon of the current page")
      .field("pageSelectionIcons", &ScrollSnapRect::pageSelectionIcons).about("Parent of one indicator Image per page")
      .field("Levels", &ScrollSnapRect::Levels).about("One level object per page: Button, tweens \"Fade\"/\"Scale\", child 1 lock, child 2 first-locked marker")
      .field("Button_Sound", &ScrollSnapRect::Button_Sound).about("Played by the previous and next controls")
      .field("Select_Sound", &ScrollSnapRect::Select_Sound).about("Played by a level choice and by Back")
      .field("Select_Btn", &ScrollSnapRect::Select_Btn).about("Kept for scene data; not used")
      .field("Loading", &ScrollSnapRect::Loading).about("Loading panel shown while the next scene loads")
      .field("Event_System", &ScrollSnapRect::Event_System).about("The UI input dispatcher, switched off to block input while loading")
      .field("Loading_Slider", &ScrollSnapRect::Loading_Slider).about("Load progress, 0 to 1")
      .field("Loading_Text", &ScrollSnapRect::Loading_Text).about("Load percentage")
      .op("NextScreen", &ScrollSnapRect::NextScreen).about("Eases to the next page")
      .op("PreviousScreen", &ScrollSnapRect::PreviousScreen).about("Eases to the previous page")
      .op("Select_Level", &ScrollSnapRect::Select_Level).about("Stores the level in \"Activity\" and loads \"Gameplay\" after 1.5 s")
      .op("Back", &ScrollSnapRect::Back).about("Loads \"Main Menu\" after 1.5 s")
      .op("UnlockOnWatch", &ScrollSnapRect::UnlockOnWatch).about("Opens the first locked level and requests a rewarded ad")
      .op("RateUs", &ScrollSnapRect::RateUs).about("Opens the store's rating page");
}
REGISTER_COMPONENT(ScrollSnapRect);

ScrollSnapRect* ScrollSnapRect::Instance(engine::World& world) {
  return engine::ManagerInstance<ScrollSnapRect>::Searching(world.Graph());
}

// While "easing" is true, "page" is the destination and not necessarily the page in view.
void ScrollSnapRect::AddWatchFields(engine::TraceRecord& sample) const {
  sample.fields.emplace_back("ScrollSnapRect.page", static_cast<int64_t>(_currentPage));
  sample.fields.emplace_back("ScrollSnapRect.easing", _lerp);
  sample.fields.emplace_back("ScrollSnapRect.dragging", _dragging);
}

// The order matters: the direction must be known before the positions are computed, SetPage does
// nothing until positions exist, and the indicators need the current page. Unlocker comes before
// Unlocker_Checker because the latter reads the lock objects the former switches.
void ScrollSnapRect::Start() {
  // Frees what the scene just left held before the pages are laid out.
  World().Platform().CollectGarbage();
  World().Platform().UnloadUnusedAssets();

  engine::ScrollRect* scroll = GetComponent<engine::ScrollRect>();
  _scrollRectComponent = engine::Ref<engine::ScrollRect>(scroll);
  _scrollRectRect = engine::Ref<engine::RectTransform>(GetComponent<engine::RectTransform>());
  _container = engine::Ref<engine::RectTransform>(scroll ? scroll->Content() : nullptr);
  // Returning here leaves _pagePositions empty, which turns later SetPage and LerpToPage calls
  // into no-ops.
  if (!_container || !_scrollRectRect) {
    engine::Log::Error("ScrollSnapRect needs a ScrollRect with content and a RectTransform on its object; the pages stay as authored",
                       this);
    return;
  }
  _pageCount = static_cast<int>(_container->GetTransform().ChildCount());

  // Exactly one axis has to be enabled for a clear choice; both or neither falls through to the
  // warning and horizontal.
  if (scroll->Horizontal() && !scroll->Vertical()) {
    _horizontal = true;
  } else if (!scroll->Horizontal() && scroll->Vertical()) {
    _horizontal = false;
  } else {
    engine::Log::Warning("Confusing setting of horizontal/vertical direction. Default set to horizontal.", this);
    _horizontal = true;
  }

  _lerp = false;
  SetPagePositions();
  SetPage(startingPage);
  InitPageSelection();
  if (_showPageSelection) SetPageSelection(_currentPage);

  if (engine::Button* next = nextButton ? nextButton->GetComponent<engine::Button>() : nullptr) {
    next->OnClick().AddListener(this, &ScrollSnapRect::NextScreen);
  }
  if (engine::Button* prev = prevButton ? prevButton->GetComponent<engine::Button>() : nullptr) {
    prev->OnClick().AddListener(this, &ScrollSnapRect::PreviousScreen);
  }

  Unlocker();
  Unlocker_Checker();
  ScreenViewSender::Send(World(), kScreenName);
}

// Lays the pages out side by side, centred on the container, and records where the container must
// stand to show each. With a viewport 1280 wide and 3 pages, the extent is 3840, the pages sit at
// -1280, 0 and 1280, and the container positions are 1280, 0 and -1280.
void ScrollSnapRect::SetPagePositions() {
  const engine::Vec2 viewport = _scrollRectRect->Size();
  const int size = static_cast<int>(_horizontal ? viewport.x : viewport.y);
  const int count = _pageCount;
  // One viewport length is the upper limit for a fast swipe; OnEndDrag treats longer drags by
  // nearest page.
  _fastSwipeThresholdMaxLimit = size;
  const int extent = count * size;
  if (_horizontal) {
    _container->SetSizeDelta(engine::Vec2(static_cast<float>(extent), 0.0f));
    // This placing is provisional: in Start, SetPage follows and moves the container to the
    // starting page.
    _container->SetAnchoredPosition(engine::Vec2(static_cast<float>(extent / 2), 0.0f));
  } else {
    _container->SetSizeDelta(engine::Vec2(0.0f, static_cast<float>(extent)));
    _container->SetAnchoredPosition(engine::Vec2(0.0f, static_cast<float>(extent / 2)));
  }
  _pagePositions.clear();
  const engine::Transform& content = _container->GetTransform();
  for (int i = 0; i < count; ++i) {
    // Horizontal pages run toward positive x, vertical ones toward negative y, so page 0 is
    // leftmost or topmost.
    const int offset = _horizontal ? size / 2 - extent / 2 + i * size : extent / 2 - size / 2 - i * size;
    const engine::Vec2 position = _horizontal ? engine::Vec2(static_cast<float>(offset), 0.0f)
                                              : engine::Vec2(0.0f, static_cast<float>(offset));
    engine::GameObject& page = content.GetChild(static_cast<size_t>(i))->GetGameObject();
    if (engine::RectTransform* rect = page.GetComponent<engine::RectTransform>()) {
      rect->SetAnchoredPosition(position);
    } else {
      engine::Log::Warning("ScrollSnapRect: page " + std::to_string(i) + " has no RectTransform and is not placed", &page);
    }
    // The container moves opposite to the page it reveals, hence the negated offset. It is stored
    // even for a page without a RectTransform, which keeps the list index equal to the page index.
    _pagePositions.push_back(-position);
  }
}

// The inner max keeps the upper bound at 0 when there are no pages, since std::clamp requires the
// upper bound not to be below the lower one.
int ScrollSnapRect::ClampPage(int aPageIndex) const { return std::clamp(aPageIndex, 0, std::max(_pageCount - 1, 0)); }

engine::Vec2 ScrollSnapRect::ContainerPosition() const {
  return _container ? _container->AnchoredPosition() : engine::Vec2(0.0f);
}

void ScrollSnapRect::SetContainerPosition(engine::Vec2 position) {
  if (engine::RectTransform* container = _container.Get()) container->SetAnchoredPosition(position);
}

// Jumps at once, without easing. An out-of-range index is clamped: with 3 pages, 7 shows page 2.
void ScrollSnapRect::SetPage(int aPageIndex) {
  if (_pagePositions.empty()) return;
  const int i = ClampPage(aPageIndex);
  SetContainerPosition(_pagePositions[static_cast<size_t>(i)]);
  _currentPage = i;
  ShowArrows();
}

// Only sets the destination; Update does the moving. _currentPage changes right away, so a second
// press during the easing counts on from the new page rather than from the one in view.
void ScrollSnapRect::LerpToPage(int aPageIndex) {
  if (_pagePositions.empty()) return;
  const int i = ClampPage(aPageIndex);
  _lerpTo = _pagePositions[static_cast<size_t>(i)];
  _lerp = true;
  _currentPage = i;
  ShowArrows();
}

// Compares the container with each stored position. On a tie the lower index wins, because only a
// strictly smaller distance replaces the best, and without positions the current page is returned.
int ScrollSnapRect::GetNearestPage() const {
  const engine::Vec2 current = ContainerPosition();
  int nearest = _currentPage;
  float best = std::numeric_limits<float>::infinity();
  for (size_t i = 0; i < _pagePositions.size(); ++i) {
    const float distance = DistanceSquared(_pagePositions[i], current);
    if (distance < best) {
      best = distance;
      nearest = static_cast<int>(i);
    }
  }
  return nearest;
}

void ScrollSnapRect::Update() {
  if (!_lerp || !_container) return;
  // The step is a share of the remaining distance, so the motion slows as it nears the page: at
  // rate 10 and a 0.02 s frame the share is 0.2, and 100 units left become 80. The cap at 1 makes
  // a long frame land on the target instead of passing it.
  const float t = std::min(decelerationRate * Time().DeltaTime(), 1.0f);
  const engine::Vec2 current = ContainerPosition();
  const engine::Vec2 position = current + (_lerpTo - current) * t;
  SetContainerPosition(position);
  // Proportional steps approach the target ever more slowly, so the last half unit is closed by
  // setting the exact position. Stopping the ScrollRect ends movement of its own that could carry
  // the container off the page.
  if (DistanceSquared(position, _lerpTo) < kSnapDistanceSquared) {
    SetContainerPosition(_lerpTo);
    _lerp = false;
    if (engine::ScrollRect* scroll = _scrollRectComponent.Get()) scroll->StopMovement();
  }
  // Uses the nearest page, so the indicator changes when the container passes the midpoint between
  // two pages and not when the easing starts.
  if (_showPageSelection) SetPageSelection(GetNearestPage());
}

// Easing stops so that Update does not pull the container against the drag. Clearing _dragging
// makes the next OnDrag record a fresh start.
void ScrollSnapRect::OnBeginDrag(const engine::PointerEventData&) {
  _lerp = false;
  _dragging = false;
}

void ScrollSnapRect::OnDrag(const engine::PointerEventData&) {
  // The first drag event fixes the time and position that OnEndDrag measures from. Unscaled time
  // keeps the swipe timing independent of the time scale.
  if (!_dragging) {
    _dragging = true;
    _timeStamp = Time().UnscaledTime();
    _startPosition = ContainerPosition();
  } else if (_showPageSelection) {
    SetPageSelection(GetNearestPage());
  }
}

// Decides between turning one page and settling on the nearest. With a time limit of 0.3 s, a
// minimum of 100 units and a viewport of 1280, a 200-unit drag in 0.2 s turns a page, while the
// same drag in 0.5 s, or one of 1300 units, settles on the nearest.
void ScrollSnapRect::OnEndDrag(const engine::PointerEventData&) {
  const engine::Vec2 position = ContainerPosition();
  // The signs differ because the container moves toward negative x but positive y for later pages;
  // either way a positive d means the next page.
  const float d = _horizontal ? _startPosition.x - position.x : position.y - _startPosition.y;
  const float magnitude = std::abs(d);
  const bool fast = Time().UnscaledTime() - _timeStamp < fastSwipeThresholdTime &&
                    magnitude > static_cast<float>(fastSwipeThresholdDistance) &&
                    magnitude < static_cast<float>(_fastSwipeThresholdMaxLimit);
  if (fast) {
    if (d > 0.0f) {
      NextScreen();
    } else {
      PreviousScreen();
    }
  } else {
    // This path updates the arrows through LerpToPage but does not replay the level's tweens or
    // play the button sound.
    LerpToPage(GetNearestPage());
  }
  _dragging = false;
}

// Also the target of a fast swipe, which therefore sounds like a button press. LerpToPage goes
// first because Unlocker_Checker works on _currentPage. On the last page the index is clamped, so
// the page stays while the tweens and sound still play.
void ScrollSnapRect::NextScreen() {
  LerpToPage(_currentPage + 1);
  Unlocker_Checker();
  Play(Button_Sound);
}

void ScrollSnapRect::PreviousScreen() {
  LerpToPage(_currentPage - 1);
  Unlocker_Checker();
  Play(Button_Sound);
}

// Enables the indicators only when both sprites are set and there is one icon per page; otherwise
// _showPageSelection stays false and the callers skip SetPageSelection.
void ScrollSnapRect::InitPageSelection() {
  _showPageSelection = unselectedPage && selectedPage;
  if (!_showPageSelection) return;
  const engine::Transform* icons = pageSelectionIcons.Get();
  if (!icons || icons->ChildCount() != static_cast<size_t>(_pageCount)) {
    engine::Log::Warning("Different count of pages and selection icons - will not show page selection", this);
    _showPageSelection = false;
    return;
  }
  // -1 stands for no icon shown yet, so the first SetPageSelection has nothing to reset.
  _previousPageSelectionIndex = -1;
  _pageSelectionImages.clear();
  for (size_t i = 0; i < icons->ChildCount(); ++i) {
    engine::Image* image = icons->GetChild(i)->GetGameObject().GetComponent<engine::Image>();
    if (!image) {
      engine::Log::Warning("Page selection icon at position " + std::to_string(i) + " is missing Image component", this);
    }
    // An empty entry is added for an icon without an Image, so that later icons keep the index of
    // their page.
    _pageSelectionImages.emplace_back(image);
  }
}

void ScrollSnapRect::SetPageSelection(int aPageIndex) {
  // Called on every easing frame and most drag events, so an unchanged page returns before
  // touching the sprites.
  if (aPageIndex == _previousPageSelectionIndex) return;
  const auto show = [this](int index, const engine::AssetRef<engine::Sprite>& sprite) {
    if (index < 0 || index >= static_cast<int>(_pageSelectionImages.size())) return;
    if (engine::Image* image = _pageSelectionImages[static_cast<size_t>(index)].Get()) {
      image->SetSprite(sprite);
      image->SetNativeSize();
    }
  };
  show(_previousPageSelectionIndex, unselectedPage);
  show(aPageIndex, selectedPage);
  _previousPageSelectionIndex = aPageIndex;
}

void ScrollSnapRect::SetChildActive(engine::GameObject& level, size_t child, bool active) {
  if (engine::Transform* c = level.GetTransform().GetChild(child)) c->GetGameObject().SetActive(active);
}

// Opens the levels from index 0 up to and including the stored value, and marks the one after
// them. With 2 stored and 6 levels, indices 0, 1 and 2 lose lock and marker and index 3 shows the
// marker. Locks are only ever removed here; levels further on keep their authored state.
void ScrollSnapRect::Unlocker() {
  for (size_t i = 0; i < Levels.size() && static_cast<int64_t>(i) <= ReadPref(World(), PrefKeys::UnLockedActivity); ++i) {
    if (engine::GameObject* level = Levels[i].Get()) {
      SetChildActive(*level, 1, false);
      SetChildActive(*level, 2, false);
    }
    if (i + 1 < Levels.size()) {
      // The marker set here is cleared again by the next pass if that level is open too, so only
      // the level after the last opened one keeps it.
      if (engine::GameObject* following = Levels[i + 1].Get()) SetChildActive(*following, 2, true);
    }
  }
  // Every level's button, not only the current page's: a page reached without a lock refresh (a
  // slow swipe), or a button pressed off its page, must not open a locked level.
  for (const engine::Ref<engine::GameObject>& level : Levels) {
    if (engine::GameObject* l = level.Get()) ButtonFollowsLock(*l);
  }
}

// The visible lock object decides: while child 1 is active the button is disabled, and a level
// without that child counts as open. Call this after the locks have been switched.
void ScrollSnapRect::ButtonFollowsLock(engine::GameObject& level) {
  if (engine::Button* button = level.GetComponent<engine::Button>()) {
    const engine::Transform* lock = level.GetTransform().GetChild(1);
    button->SetInteractable(!(lock && lock->GetGameObject().ActiveInHierarchy()));
  }
}

// Refreshes the current page's button and the arrows, then replays the level's tweens. Pages come
// from the container's children and Levels from scene data, so the index is checked before it is
// used.
void ScrollSnapRect::Unlocker_Checker() {
  const bool valid = _currentPage >= 0 && _currentPage < static_cast<int>(Levels.size());
  engine::GameObject* level = valid ? Levels[static_cast<size_t>(_currentPage)].Get() : nullptr;
  if (level) ButtonFollowsLock(*level);
  ShowArrows();
  if (level) {
    engine::Tweens::Restart(*level, "Fade");
    engine::Tweens::Restart(*level, "Scale");
  }
}

// With 5 levels, page 0 hides the previous arrow, page 4 hides the next one, and pages 1 to 3 show
// both. The end is taken from the size of Levels, not from the page count, so the two need to
// match.
void ScrollSnapRect::ShowArrows() {
  if (_currentPage == 0) {
    SetActive(prevButton, false);
    SetActive(nextButton, true);
  } else {
    SetActive(prevButton, true);
  }
  if (_currentPage == static_cast<int>(Levels.size()) - 1) {
    SetActive(prevButton, true);
    SetActive(nextButton, false);
  } else {
    SetActive(nextButton, true);
  }
}

void ScrollSnapRect::UnlockOnWatch() {
  // The new value must be stored first, because Unlocker reads it back: 2 becomes 3, which opens
  // index 3 and moves the marker to index 4.
  WritePref(World(), PrefKeys::UnLockedActivity, ReadPref(World(), PrefKeys::UnLockedActivity) + 1);
  Unlocker();
  Unlocker_Checker();
  AddsCalling::Show_Rewarded_Ads(World());
}

void ScrollSnapRect::Select_Level(int lvl) {
  // Stored before the load begins, so the choice is already in place when the next scene starts.
  WritePref(World(), PrefKeys::Activity, lvl);
  LeaveFor(kGameplayScene);
  ScreenViewSender::Send(World(), "Level_Selected = " + std::to_string(lvl));
}

void ScrollSnapRect::Back() { LeaveFor(kMenuScene); }

// Shared exit for Select_Level and Back. Switching the input dispatcher off prevents a second
// choice during the delay and the load; nothing in this class switches it on again.
void ScrollSnapRect::LeaveFor(const char* sceneName) {
  Play(Select_Sound);
  SetActive(Event_System, false);
  SetActive(Loading, true);
  StartRoutine(LoadNewScene(sceneName));
}

void ScrollSnapRect::RateUs() { AddsCalling::Show_Rating(World()); }

// Taking a std::string copies the name into the routine, which keeps it valid after LeaveFor has
// returned.
engine::Routine ScrollSnapRect::LoadNewScene(std::string sceneName) {
  co_await engine::WaitForSeconds(kLoadDelaySeconds);
  const engine::AsyncOperation operation = World().Scenes().LoadSceneAsync(sceneName);
  while (!operation.IsDone()) {
    const float p = std::clamp(operation.Progress() / 0.9f, 0.0f, 1.0f);
    if (Loading_Slider) Loading_Slider->SetValue(p);
    // The cast drops the fraction: progress 0.6 gives 0.6 / 0.9 = 0.667 and shows "66%", where the
    // shared read-out would round to 67%. That is why this loop formats its own text and calls
    // only LogProgress.
    temp = static_cast<int>(p * 100.0f);
    if (Loading_Text) Loading_Text->SetText(std::to_string(temp) + "%");
    LogProgress(sceneName, std::to_string(temp) + "%", this);
    co_await engine::NextFrame();
  }
}

}  // namespace game
