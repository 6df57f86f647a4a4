/*
 * Draws the scene's user interface with ImGui each frame and turns mouse input into UI events.
 * Objects with a RectTransform are painted into one full-window layer, where Point hit-tests them
 * and sends presses and drags to the current EventSystem. Elements without one become ImGui
 * widgets in panels at the right edge, and their buttons press through ImGui instead. A native
 * dialog, if one is showing, is drawn last. The pressed object and drag flags persist between
 * frames, so Draw has to run every frame for a press to be followed to its release.
 */
#include "frontend/HudView.h"

#include <imgui.h>

#include <algorithm>
#include <optional>
#include <string>

#include "engine/core/SceneGraph.h"
#include "engine/runtime/World.h"
#include "engine/platform/PlatformServices.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "frontend/HudLayout.h"
#include "frontend/WindowInput.h"

namespace frontend {
namespace {

constexpr float kStickRadius = 56.0f;
constexpr float kDragStart = 8.0f;  // UI units the pointer moves before a press becomes a drag
constexpr float kPanelGap = 6.0f;

// A RectTransform alone does not count, so a bare layout object is not painted, though Draw still
// hit-tests it. An object named "Joystick" also needs one of these components before it is drawn
// as the stick.
bool IsElement(const engine::GameObject& o) {
  return o.GetComponent<engine::Text>() || o.GetComponent<engine::Image>() || o.GetComponent<engine::Button>() ||
         o.GetComponent<engine::Slider>();
}

// Searches depth first and stops at the first match. Inactive descendants count here; Draw skips
// them later, object by object.
bool HoldsElements(const engine::GameObject& o) {
  if (IsElement(o) || o.GetComponent<engine::RectTransform>()) return true;
  return std::any_of(o.GetTransform().Children().begin(), o.GetTransform().Children().end(),
                     [](const engine::Transform* c) { return HoldsElements(c->GetGameObject()); });
}

// The two alphas multiply: a colour alpha of 0.5 under a group alpha of 0.5 is drawn at 0.25.
ImU32 ToColor(engine::Color c, float alpha) {
  return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a * alpha));
}

// A button's caption: the text of a Text on it or on a child, else the object's name.
std::string Caption(const engine::GameObject& o) {
  if (const auto* t = o.GetComponent<engine::Text>(); t && !t->GetText().empty()) return t->GetText();
  for (const engine::Transform* c : o.GetTransform().Children()) {
    const auto* t = c->GetGameObject().GetComponent<engine::Text>();
    if (t && c->GetGameObject().ActiveInHierarchy() && !t->GetText().empty()) return t->GetText();
  }
  return o.Name();
}

// Does nothing when the world has no current event system.
void Press(engine::World& world, engine::GameObject& target) {
  if (engine::EventSystem* events = engine::EventSystem::Current(world.Graph())) events->Press(target);
}

// The on-screen stick in the current ImGui window at the cursor; reports its deflection.
void Stick(const char* id, ImVec2 centre, float radius, float alpha, WindowInput& input) {
  ImGui::SetCursorScreenPos(ImVec2(centre.x - radius, centre.y - radius));
  ImGui::InvisibleButton(id, ImVec2(2 * radius, 2 * radius));
  engine::Vec2 deflection(0.0f);
  if (ImGui::IsItemActive()) {
    const ImVec2 mouse = ImGui::GetIO().MousePos;
    // Window pixels run down, so y is subtracted the other way round to make up positive. With
    // radius 56, a pointer 28 right of and 28 above the centre gives (0.5, 0.5).
    deflection = engine::Vec2(mouse.x - centre.x, centre.y - mouse.y) / radius;
    // Past the rim the direction is kept and the length held at 1, so dragging further out does
    // not push harder.
    if (glm::length(deflection) > 1.0f) deflection = glm::normalize(deflection);
  }
  // The frame of release reports zero, which recentres the stick. While untouched it reports
  // nothing, so it does not overwrite the stick value on every idle frame.
  if (ImGui::IsItemActive() || ImGui::IsItemDeactivated()) input.SetStick(deflection);
  ImDrawList* draw = ImGui::GetWindowDrawList();
  draw->AddCircleFilled(centre, radius, IM_COL32(255, 255, 255, static_cast<int>(60 * alpha)));
  draw->AddCircle(centre, radius, IM_COL32(255, 255, 255, static_cast<int>(160 * alpha)), 0, 2.0f);
  // The knob's centre travels 0.6 of the radius and the knob itself is 0.4 of it, so at full
  // deflection it just touches the rim.
  const ImVec2 knob(centre.x + deflection.x * radius * 0.6f, centre.y - deflection.y * radius * 0.6f);
  draw->AddCircleFilled(knob, radius * 0.4f, IM_COL32(255, 255, 255, static_cast<int>(200 * alpha)));
}

// An element placed by its RectTransform, drawn into the full-window HUD layer.
void DrawPlaced(engine::GameObject& o, const ScreenRect& r, float scale, float alpha,
                WindowInput& input) {
  ImDrawList* draw = ImGui::GetWindowDrawList();
  const ImVec2 min(r.min.x, r.min.y), max(r.max.x, r.max.y);
  if (o.Name() == "Joystick") {
    // The path serves as the ImGui id, which must stay the same between frames for a held stick to
    // remain active. The radius is half the shorter side, at least 8 pixels, which also keeps the
    // button's size above zero.
    Stick(o.Path().c_str(), ImVec2((min.x + max.x) / 2, (min.y + max.y) / 2),
          std::max(8.0f, std::min(max.x - min.x, max.y - min.y) / 2), alpha, input);
    return;
  }
  // The parts below are layered rather than exclusive: image, slider, button backing, then text,
  // so a label stays readable over whatever else the object carries.
  if (const auto* image = o.GetComponent<engine::Image>()) {
    ImVec2 filled = max;
    // Fills from the left edge: a 200 pixel wide image with a fill amount of 0.25 is painted 50
    // pixels wide.
    filled.x = min.x + (max.x - min.x) * image->FillAmount();
    draw->AddRectFilled(min, filled, ToColor(image->GetColor(), alpha), 4.0f);
  }
  if (const auto* slider = o.GetComponent<engine::Slider>()) {
    draw->AddRectFilled(min, max, IM_COL32(40, 40, 40, static_cast<int>(200 * alpha)));
    draw->AddRectFilled(min, ImVec2(min.x + (max.x - min.x) * slider->NormalizedValue(), max.y),
                        IM_COL32(90, 200, 120, static_cast<int>(255 * alpha)));
  }
  if (auto* button = o.GetComponent<engine::Button>()) {
    // A button with an Image is already visible through it; this backing stands in for one
    // without, fainter while the button takes no input. Clicks are handled in HudView::Point, not
    // here.
    if (!o.GetComponent<engine::Image>()) {
      draw->AddRectFilled(min, max, IM_COL32(60, 90, 150, static_cast<int>((button->IsInteractable() ? 220 : 90) * alpha)), 6.0f);
    }
  }
  if (const auto* text = o.GetComponent<engine::Text>()) {
    // Font size follows the window scale down to a floor of 6 pixels: size 14 at scale 0.25 would
    // be 3.5 and is drawn at 6. The text wraps at the rectangle's width.
    const float size = std::max(6.0f, static_cast<float>(text->FontSize()) * scale);
    draw->AddText(ImGui::GetFont(), size, min, ToColor(text->GetColor(), alpha), text->GetText().c_str(), nullptr,
                  max.x - min.x);
  }
}

// An element without a layout, as a line of its panel.
void DrawListed(engine::World& world, engine::GameObject& o, float alpha, WindowInput& input) {
  // Separates widgets of different objects that share a caption or the fixed id "stick"; ImGui
  // would otherwise treat them as one. Each push here needs its pop at the end, so no branch may
  // return early.
  ImGui::PushID(o.Path().c_str());
  ImGui::PushStyleVar(ImGuiStyleVar_Alpha, std::max(alpha, 0.0f));
  // One branch runs per object, unlike the layered drawing of placed elements. Button comes before
  // Text so that an object with both becomes a button captioned with its text.
  if (o.Name() == "Joystick") {
    const ImVec2 at = ImGui::GetCursorScreenPos();
    Stick("stick", ImVec2(at.x + kStickRadius, at.y + kStickRadius), kStickRadius, alpha, input);
    ImGui::SetCursorScreenPos(ImVec2(at.x, at.y + 2 * kStickRadius + 4));
    // Moving the cursor alone does not enlarge an ImGui window; submitting an item does, so this
    // empty one makes the panel cover the stick.
    ImGui::Dummy(ImVec2(2 * kStickRadius, 0));
  } else if (auto* button = o.GetComponent<engine::Button>()) {
    ImGui::BeginDisabled(!button->IsInteractable());
    if (ImGui::Button(Caption(o).c_str(), ImVec2(160, 0))) Press(world, o);
    ImGui::EndDisabled();
  } else if (const auto* slider = o.GetComponent<engine::Slider>()) {
    ImGui::ProgressBar(slider->NormalizedValue(), ImVec2(160, 0));
  } else if (const auto* text = o.GetComponent<engine::Text>()) {
    // The label goes through "%s" so that a percent sign in it is shown and not read as a format.
    if (!text->GetText().empty()) ImGui::TextWrapped("%s", text->GetText().c_str());
  } else if (const auto* image = o.GetComponent<engine::Image>()) {
    const engine::Color c = image->GetColor();
    ImGui::ColorButton(o.Name().c_str(), ImVec4(c.r, c.g, c.b, c.a), ImGuiColorEditFlags_NoTooltip, ImVec2(24, 24));
  }
  ImGui::PopStyleVar();
  ImGui::PopID();
}

}  // namespace

namespace {

// The state a native window reports when its `index`th button is pressed.
engine::MessageState ButtonState(engine::NativeDialogs::Kind kind, size_t index) {
  using engine::MessageState;
  switch (kind) {
    case engine::NativeDialogs::Kind::Rate: {
      static constexpr MessageState kRate[] = {MessageState::RATED, MessageState::REMIND, MessageState::DECLINED};
      // Index 0 is RATED, 1 REMIND, 2 DECLINED; a further button falls back to CLOSED.
      return index < std::size(kRate) ? kRate[index] : MessageState::CLOSED;
    }
    case engine::NativeDialogs::Kind::Dialog: return index == 0 ? MessageState::YES : MessageState::NO;
    case engine::NativeDialogs::Kind::Message: return MessageState::OK;
  }
  return MessageState::CLOSED;
}

// The native window in front, as a modal panel in the middle of the view. A button with no text
// is not shown, as the device leaves it out; closing the panel reports CLOSED. Rating opens the
// store page, as the device's rating window does.
void DrawNativeDialog(engine::World& world) {
  engine::NativeDialogs& dialogs = world.Platform().Dialogs();
  const engine::NativeDialogs::Window* window = dialogs.Showing();
  if (!window) return;
  const ImGuiIO& io = ImGui::GetIO();
  ImGui::SetNextWindowPos(ImVec2(0.5f * io.DisplaySize.x, 0.5f * io.DisplaySize.y), ImGuiCond_Always,
                          ImVec2(0.5f, 0.5f));
  bool open = true;
  // ImGui hides what follows "##" but includes it in the window's id, which keeps this window
  // apart from a panel with the same title.
  const std::string title = window->title + "##native-dialog";
  ImGui::Begin(title.c_str(), &open,
               ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoCollapse |
                   ImGuiWindowFlags_NoMove);
  ImGui::TextUnformatted(window->message.c_str());
  std::optional<engine::MessageState> chosen;
  // Copied before Close, so that nothing is read through the window pointer afterwards.
  std::string link = window->link;
  for (size_t i = 0; i < window->buttons.size(); ++i) {
    if (window->buttons[i].empty()) continue;
    if (i > 0) ImGui::SameLine();
    const std::string label = window->buttons[i] + "##" + std::to_string(i);
    // The index counts empty buttons too, so hiding one does not shift the meaning of those after
    // it. The choice is acted on after End, once the window is finished.
    if (ImGui::Button(label.c_str())) chosen = ButtonState(window->kind, i);
  }
  ImGui::End();
  if (!open) chosen = engine::MessageState::CLOSED;
  if (!chosen) return;
  dialogs.Close(*chosen);
  if (*chosen == engine::MessageState::RATED && !link.empty()) world.Platform().OpenUrl(link);
}

}  // namespace

// Follows one left-button press from down to release. The object under the pointer at the start
// stays the target, wherever the pointer goes. Positions are in UI units, so the drag threshold
// scales with the window.
void HudView::Point(engine::World& world, engine::GameObject* under, engine::Vec2 at) {
  engine::EventSystem* events = engine::EventSystem::Current(world.Graph());
  if (ImGui::IsMouseClicked(ImGuiMouseButton_Left)) {
    // A press that starts on nothing stores null, which also drops any earlier target; the rest of
    // that press is then ignored.
    pointed_ = engine::Ref<engine::GameObject>(under);
    downAt_ = at;
    moved_ = dragging_ = false;
  }
  engine::GameObject* target = pointed_.Get();
  if (!target || !events) return;
  if (ImGui::IsMouseDown(ImGuiMouseButton_Left)) {
    if (dragging_) {
      // Once dragging, the position is sent every frame while the button is down, whether or not
      // it changed.
      events->Drag(at);
    } else if (!moved_ && glm::length(at - downAt_) > kDragStart) {
      moved_ = true;  // a drag now, or nothing if nobody takes it: never a click
      // Tried once per press, from where the button went down. With a press at (100, 50), (105,
      // 55) is about 7.1 units away and still a click, while (106, 56) is about 8.5 and starts the
      // drag.
      dragging_ = events->BeginDrag(*target, downAt_);
      if (dragging_) events->Drag(at);
    }
  } else if (ImGui::IsMouseReleased(ImGuiMouseButton_Left)) {
    if (dragging_) {
      events->EndDrag(at);
    } else if (!moved_) {
      events->Press(*target, at);
    }
    pointed_.Reset();
  }
}

void HudView::Draw(engine::World& world, WindowInput& input) {
  const ImGuiIO& io = ImGui::GetIO();
  const HudLayout layout(io.DisplaySize.x, io.DisplaySize.y);
  std::vector<engine::GameObject*> roots;
  for (engine::Scene* scene : world.Graph().LoadedScenes()) {
    for (engine::GameObject* root : scene->Roots()) {
      if (root->ActiveInHierarchy() && HoldsElements(*root)) roots.push_back(root);
    }
  }

  // The placed layer: one window over the whole view, below every panel.
  ImGui::SetNextWindowPos(ImVec2(0, 0));
  ImGui::SetNextWindowSize(io.DisplaySize);
  ImGui::Begin("##hud", nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoBringToFrontOnFocus |
                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav);
  std::vector<engine::GameObject*> panels;
  std::vector<engine::Transform*> subtree;
  const engine::Vec2 mouse(io.MousePos.x, io.MousePos.y);
  engine::GameObject* under = nullptr;  // the last drawn is on top
  for (engine::GameObject* root : roots) {
    subtree.clear();
    root->GetTransform().CollectSubtree(subtree);
    for (engine::Transform* t : subtree) {
      engine::GameObject& o = t->GetGameObject();
      if (!o.ActiveInHierarchy()) continue;
      // Direct children of a root without a layout become panels. They are collected now and drawn
      // after this window ends, since each opens a window of its own.
      if (t->Parent() == &root->GetTransform() && !o.GetComponent<engine::RectTransform>()) panels.push_back(&o);
      const auto* rect = o.GetComponent<engine::RectTransform>();
      if (!rect) continue;
      const ScreenRect r = layout.RectOf(*rect);
      if (IsElement(o)) DrawPlaced(o, r, layout.Scale(), engine::CanvasGroup::AlphaOf(o), input);
      // Edges count as inside. Any active object with a RectTransform can be hit, drawn or not,
      // provided its canvas groups let it block raycasts; later objects replace earlier ones.
      if (glm::all(glm::greaterThanEqual(mouse, r.min)) && glm::all(glm::lessThanEqual(mouse, r.max)) &&
          engine::CanvasGroup::BlocksRaycastsOf(o)) {
        under = &o;
      }
    }
  }
  // Has to be read before End, while the layer is the current window, and after the loop, so that
  // a stick grabbed this frame already counts as active.
  const bool free = ImGui::IsWindowHovered() && !ImGui::IsAnyItemActive();  // not on a panel or the stick
  Point(world, free ? under : nullptr, layout.ToUi(mouse));
  ImGui::End();

  // The panels of elements without a layout, each listing its subtree.
  float top = 8.0f;
  for (engine::GameObject* panel : panels) {
    subtree.clear();
    panel->GetTransform().CollectSubtree(subtree);
    // A panel is opened only if it has something to list. Descendants with a RectTransform were
    // handled in the placed layer and are left out here and below.
    const bool any = std::any_of(subtree.begin(), subtree.end(), [](engine::Transform* t) {
      return t->GetGameObject().ActiveInHierarchy() && IsElement(t->GetGameObject()) &&
             !t->GetGameObject().GetComponent<engine::RectTransform>();
    });
    if (!any) continue;
    // The pivot (1, 0) anchors the panel's upper right corner, so panels of different widths line
    // up 8 pixels from the right edge.
    ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x - 8.0f, top), ImGuiCond_Always, ImVec2(1.0f, 0.0f));
    ImGui::SetNextWindowBgAlpha(0.75f * engine::CanvasGroup::AlphaOf(*panel));
    // The path keeps panels of equal name apart as separate windows.
    const std::string title = panel->Name() + "##" + panel->Path();
    ImGui::Begin(title.c_str(), nullptr,
                 ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoCollapse |
                     ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoMove);
    for (engine::Transform* t : subtree) {
      engine::GameObject& o = t->GetGameObject();
      if (o.ActiveInHierarchy() && IsElement(o) && !o.GetComponent<engine::RectTransform>()) {
        DrawListed(world, o, engine::CanvasGroup::AlphaOf(o), input);
      }
    }
    // Stacks panels downwards: after a first panel 100 pixels high, the next starts at 8 + 100 + 6
    // = 114. The height must be read before End, while this panel is current.
    top += ImGui::GetWindowHeight() + kPanelGap;
    ImGui::End();
  }
  DrawNativeDialog(world);
}

}  // namespace frontend
