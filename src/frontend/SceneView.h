#pragma once
// SceneView: draws the gathered drawables from the main camera, and the characters' names over
// them (through ImGui's background list, so panels stay on top).

#include "frontend/CameraSource.h"
#include "frontend/Drawables.h"

namespace frontend {

class Renderer;

struct ViewToggles {
  bool triggers = true;
  bool ikTargets = true;
};

void DrawScene(Renderer& renderer, const Drawables& drawables, const ViewPose& camera, const ViewToggles& toggles,
               int width, int height);

}  // namespace frontend
