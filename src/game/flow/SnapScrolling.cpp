/*
 * Turns the scroll position into a selected panel, panel sizes and a glide. Start checks the scene
 * data, lays out the row and stores in pansPos the content x that centres each panel; Update does
 * nothing unless that check passed. Update compares the content with pansPos to set selectedPanID
 * and the sizes, then moves the content only while the row is released and slow. Scrolling feeds
 * in the hold state. Set_Dot_Image paints from selectedPanID, but Update does not call it, so a
 * new selection reaches the dots at its next call.
 */
#include "game/flow/SnapScrolling.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/reflect/Reflection.h"

namespace game {

void SnapScrolling::Reflect(engine::TypeBuilder<SnapScrolling>& t) {
  t.about("A horizontal carousel on a ScrollRect's content: snaps the nearest panel to the centre and scales panels by distance")
      .field("panCount", &SnapScrolling::panCount).about("Number of panels").range(0.0f, 1000.0f)
      .field("panOffset", &SnapScrolling::panOffset).about("Gap between neighbouring panels; also the distance unit of the scaling")
      .unit("UI units").range(0.0f, 10000.0f)
      .field("snapSpeed", &SnapScrolling::snapSpeed).about("Glide factor per frame, times the fixed step length").unit("1/s")
      .range(0.0f, 1000.0f)
      .field("scaleOffset", &SnapScrolling::scaleOffset).about("Strength of the size falloff with distance").range(0.0f, 100.0f)
      .field("scaleSpeed", &SnapScrolling::scaleSpeed).about("Size easing factor per frame, times the fixed step length").unit("1/s")
      .range(0.0f, 1000.0f)
      .field("panPrefab", &SnapScrolling::panPrefab).about("A panel template; only its rectangle's width is used")
      .field("scrollRect", &SnapScrolling::scrollRect).about("The ScrollRect whose content this is")
      .field("instPans", &SnapScrolling::instPans).about("The panels, left to right, at least panCount of them")
      .field("dots", &SnapScrolling::dots).about("One indicator image per panel, at least panCount of them")
      .field("dot_imgs", &SnapScrolling::dot_imgs).about("Dot sprites: [normal, selected]")
      .field("dot_Colors", &SnapScrolling::dot_Colors).about("Dot colours: [normal, selected]")
      .field("progressBar", &SnapScrolling::progressBar).about("Kept for scene data; not used")
      .field("loading", &SnapScrolling::loading).about("Kept for scene data; not used")
      .field("FadeImg", &SnapScrolling::FadeImg).about("Kept for scene data; not used")
      .field("Select_Btn", &SnapScrolling::Select_Btn).about("Kept for scene data; not used")
      .op("Scrolling", &SnapScrolling::Scrolling).about("True while the player holds the row (bind to press), false on release")
      .op("Set_Dot_Image", &SnapScrolling::Set_Dot_Image).about("Marks the selected panel's dot");
}
REGISTER_COMPONENT(SnapScrolling);

// Gathers the gaps first so that one error lists them together. It checks list lengths, not
// entries: an empty reference in a long enough list passes, and the code reading the lists tests
// for it.
bool SnapScrolling::SceneDataComplete() {
  std::string missing;
  const size_t count = static_cast<size_t>(std::max(panCount, 0));
  if (instPans.size() < count) missing += " instPans has " + std::to_string(instPans.size()) + " of " + std::to_string(count) + " panels;";
  if (dots.size() < count) missing += " dots has " + std::to_string(dots.size()) + " of " + std::to_string(count) + ";";
  if (dot_imgs.size() < 2) missing += " dot_imgs needs 2 sprites;";
  if (dot_Colors.size() < 2) missing += " dot_Colors needs 2 colours;";
  if (!scrollRect) missing += " no scrollRect;";
  if (!GetComponent<engine::RectTransform>()) missing += " no RectTransform on the content;";
  if (missing.empty()) return true;
  missing.pop_back();
  engine::Log::Error("SnapScrolling stays still:" + missing, this);
  return false;
}

void SnapScrolling::Start() {
  ready_ = SceneDataComplete();
  if (!ready_) return;
  Set_Dot_Image();
  contentRect = engine::Ref<engine::RectTransform>(GetComponent<engine::RectTransform>());
  pansPos.assign(static_cast<size_t>(panCount), engine::Vec2(0.0f));
  pansScale.assign(static_cast<size_t>(panCount), engine::Vec2(0.0f));
  const engine::RectTransform* prefab = panPrefab ? panPrefab->GetComponent<engine::RectTransform>() : nullptr;
  const float width = prefab ? prefab->Size().x : 0.0f;
  // Panel 0 keeps its place and a stored position of zero. Later panels are placed from their left
  // neighbour, which must already have moved, so the order matters: with width 300, panOffset 50
  // and panel 0 at x 0, panel 1 goes to 350 and panel 2 to 700.
  for (size_t i = 1; i < pansPos.size(); ++i) {
    engine::RectTransform* previous = instPans[i - 1] ? instPans[i - 1]->GetComponent<engine::RectTransform>() : nullptr;
    engine::RectTransform* panel = instPans[i] ? instPans[i]->GetComponent<engine::RectTransform>() : nullptr;
    if (!previous || !panel) continue;
    const engine::Vec2 position(previous->AnchoredPosition().x + width + static_cast<float>(panOffset), panel->AnchoredPosition().y);
    panel->SetAnchoredPosition(position);
    // Negated because the content moves opposite to the panel it reveals: a panel at x 350 is
    // centred when the content stands at -350.
    pansPos[i] = -position;
  }
  Set_Dot_Image();
}

// The clamp makes a factor of 1 or more land exactly on the target instead of overshooting. A
// factor of 0.2 gives 3 * 0.04 - 2 * 0.008 = 0.104, so about a tenth of the remaining gap is
// covered per call.
float SnapScrolling::SmoothStep(float from, float to, float t) {
  const float u = std::clamp(t, 0.0f, 1.0f);
  return from + (to - from) * (3.0f * u * u - 2.0f * u * u * u);
}

void SnapScrolling::Update() {
  engine::RectTransform* content = contentRect.Get();
  engine::ScrollRect* scroll = scrollRect.Get();
  // The lists are indexed below without bounds checks; ready_ is what vouches for their lengths.
  if (!ready_ || !content || !scroll || pansPos.empty()) return;
  const float c = content->AnchoredPosition().x;
  const float step = Time().FixedDeltaTime();

  if (!isScrolling && (c >= pansPos.front().x || c <= pansPos.back().x)) scroll->SetInertia(false);

  float nearest = std::numeric_limits<float>::infinity();
  for (size_t i = 0; i < pansPos.size(); ++i) {
    const float d = std::abs(c - pansPos[i].x);
    // Strictly nearer, so a content position midway between two panels selects the left one.
    if (d < nearest) {
      nearest = d;
      selectedPanID = static_cast<int>(i);
    }
    // The exact-centre case avoids dividing by zero. With scaleOffset 1 and panOffset 50, a
    // distance of 62.5 gives 0.8 + 0.3 = 1.1, while 350 gives 0.14, which is raised to 0.5 and
    // ends at 0.8.
    const float target = (d == 0.0f ? 1.0f : std::clamp(scaleOffset * static_cast<float>(panOffset) / d, 0.5f, 1.0f)) + 0.3f;
    engine::GameObject* panel = instPans[i].Get();
    const engine::Vec3 current = panel ? panel->GetTransform().LocalScale() : engine::Vec3(1.0f);
    const float factor = scaleSpeed * step;
    pansScale[i] = engine::Vec2(SmoothStep(current.x, target, factor), SmoothStep(current.y, target, factor));
    const engine::Vec3 scale(pansScale[i].x, pansScale[i].y, 0.0f);
    if (panel) panel->GetTransform().SetLocalScale(scale);
    if (engine::Image* dot = dots[i].Get()) dot->GetTransform().SetLocalScale(scale);
  }

  const float v = std::abs(scroll->Velocity().x);
  if (v < kGlideSpeed && !isScrolling) scroll->SetInertia(false);
  // A held or fast row is left to the ScrollRect; gliding now would pull against the player's own
  // movement.
  if (v > kGlideSpeed || isScrolling) return;

  // Eases from the current position, so steps shrink near the target: at -300 with a target of
  // -350 and a factor of 0.2, the content moves 5.2 to -305.2.
  contentVector.x = SmoothStep(c, pansPos[static_cast<size_t>(selectedPanID)].x, snapSpeed * step);
  content->SetAnchoredPosition(engine::Vec2(contentVector.x, contentVector.y));
}

// A press switches inertia back on so that a flick can carry the row; a release only clears the
// flag, and Update decides when inertia ends.
void SnapScrolling::Scrolling(bool scroll) {
  isScrolling = scroll;
  if (scroll && scrollRect) scrollRect->SetInertia(true);
}

void SnapScrolling::Set_Dot_Image() {
  // Repeats part of Start's check because the bound operation can also run after Start has refused
  // the scene.
  if (dot_imgs.size() < 2 || dot_Colors.size() < 2) return;
  for (const auto& dot : dots) {
    if (engine::Image* image = dot.Get()) {
      image->SetSprite(dot_imgs[0]);
      image->SetColor(dot_Colors[0]);
    }
  }
  if (selectedPanID >= 0 && selectedPanID < static_cast<int>(dots.size())) {
    if (engine::Image* image = dots[static_cast<size_t>(selectedPanID)].Get()) {
      image->SetSprite(dot_imgs[1]);
      image->SetColor(dot_Colors[1]);
    }
  }
}

}  // namespace game
