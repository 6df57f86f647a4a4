#pragma once
// NavMeshBuildVolume: bounds the navigation mesh of its scene. While a scene has an active
// volume, its mesh covers only the walkable surfaces inside its volumes (an axis-aligned box each:
// the object's position plus `center`, `size` across, both scaled with the object; its rotation is
// not applied); colliders reaching into no volume are left out of the build. A scene without one
// is built from all its static colliders.
//
// For geometry that nothing walks on at the scale of a mesh (ground reaching far past the
// level), bound the build to where agents and guidance lines go; for a single object, a
// NavMeshModifier with ignoreFromBuild leaves it out instead. Read when the scene's mesh is made.

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/nav/NavGeometry.h"
#include "engine/reflect/ReflectFwd.h"

namespace engine {

class NavMeshBuildVolume final : public Component {
 public:
  Vec3 center{0.0f};      // m, from the object's position
  Vec3 size{10.0f};       // m, full edge lengths

  NavBox WorldBox() const;

  static void Reflect(TypeBuilder<NavMeshBuildVolume>& t);
};

}  // namespace engine
