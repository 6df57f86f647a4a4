#pragma once
// SnapScrolling: a horizontal carousel on a ScrollRect's content object. Panels are laid out in a
// row on the first frame; every frame the panel nearest the centre is selected, panels grow
// toward 1.3 at the centre and shrink to 0.8 with distance, and once the row is untouched and
// slower than 400 UI units per second it glides the selected panel into the centre.
//
// Easing runs per frame with a factor times the fixed step length (not the frame time), as
// authored. The scene must give at least panCount panels and dots and two dot sprites and
// colours; a scene that does not is refused on the first frame with an error, and the carousel
// stays still.

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/reflect/ReflectFwd.h"
#include "engine/assets/AssetRef.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Sprite.h"

namespace game {

class SnapScrolling : public engine::Component {
 public:
  static constexpr float kGlideSpeed = 400.0f;

  int panCount = 0;
  int panOffset = 0;
  float snapSpeed = 0.0f;
  float scaleOffset = 0.0f;
  float scaleSpeed = 0.0f;
  engine::Ref<engine::GameObject> panPrefab;
  engine::Ref<engine::ScrollRect> scrollRect;
  std::vector<engine::Ref<engine::GameObject>> instPans;
  std::vector<engine::Ref<engine::Image>> dots;
  std::vector<engine::AssetRef<engine::Sprite>> dot_imgs;
  std::vector<engine::Color> dot_Colors;
  // Kept so the same scene data loads; read by nothing.
  engine::Ref<engine::GameObject> progressBar;
  engine::Ref<engine::GameObject> loading;
  engine::Ref<engine::GameObject> FadeImg;
  engine::Ref<engine::GameObject> Select_Btn;

  void Scrolling(bool scroll);
  void Set_Dot_Image();

  int SelectedPanel() const { return selectedPanID; }
  const std::vector<engine::Vec2>& PanelPositions() const { return pansPos; }

  static void Reflect(engine::TypeBuilder<SnapScrolling>& t);

 protected:
  void Start() override;
  void Update() override;

 private:
  // Whether the scene gives what the carousel indexes; logs what is missing otherwise.
  bool SceneDataComplete();
  static float SmoothStep(float from, float to, float t);

  std::vector<engine::Vec2> pansPos;
  std::vector<engine::Vec2> pansScale;
  engine::Ref<engine::RectTransform> contentRect;
  engine::Vec2 contentVector{0.0f};
  int selectedPanID = 0;
  bool isScrolling = false;
  bool ready_ = false;
};

}  // namespace game
