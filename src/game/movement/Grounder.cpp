/*
 * Casts a set of downward rays around a character, eases its height toward what they hit and, if
 * asked, tilts it to the averaged slope. The asset holds only settings and the method is const, so
 * characters sharing it do not affect each other; position and rotation live in the transform
 * passed in.
 */
#include "game/movement/Grounder.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneGraph.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/Reflection.h"
#include "engine/assets/AssetLoader.h"
#include "game/hub/ASMethods.h"

namespace game {

void Grounder::Reflect(engine::TypeBuilder<Grounder>& t) {
  t.about("The ray probes that keep a character on the ground")
      .field("HandleRotation", &Grounder::HandleRotation).about("Also tilts the character to the ground's slope")
      .field("PositionSpeed", &Grounder::PositionSpeed).about("Rate of the vertical snap to the ground").unit("1/s")
      .field("RotationSpeed", &Grounder::RotationSpeed).about("Rate of the slope tilt").unit("1/s")
      .field("GroundCheckOffset", &Grounder::GroundCheckOffset).about("Probe start points in the character's frame").unit("m")
      .field("Debuging", &Grounder::Debuging).about("Records each probe as a debug line: green on a hit, red on a miss");
}
REGISTER_ASSET(Grounder);

bool Grounder::Grounded(engine::Transform& m_Transform, float m_GroundCheckDistance, float m_GroundCheckDistanceOffset,
                        engine::LayerMask GroundMask, std::vector<ProbeLine>* lines) const {
  const engine::World& world = m_Transform.GetGameObject().Graph().Owner();
  const float dt = m_Transform.GetGameObject().Graph().GetTime().DeltaTime();
  const engine::Vec3 p = m_Transform.Position();
  const engine::Quat rotation = m_Transform.Rotation();
  const float length = m_GroundCheckDistance + m_GroundCheckDistanceOffset;
  const engine::Vec3 down{0.0f, -1.0f, 0.0f};
  // The character's own height is the first sample, hence the n + 1 below. At height 1.0 with hits
  // at 0.8 and 0.8 and one miss, the target is (1.0 + 0.8 + 0.8 + 1.0) / 4 = 0.9.
  float heightSum = p.y;
  engine::Vec3 normalSum{0.0f};
  bool anyHit = false;
  for (const engine::Vec3& offset : GroundCheckOffset) {
    const engine::Vec3 origin = engine::Vec3{p.x, p.y + m_GroundCheckDistance, p.z} + rotation * offset;
    engine::RaycastHit hit;
    // With both distances zero no ray is cast and each probe counts as a miss, which is how a
    // caller can force an ungrounded result.
    const bool hitGround = length > 0.0f && engine::Physics::Raycast(world, origin, down, hit, length, GroundMask,
                                                                     engine::QueryTriggers::Ignore);
    if (hitGround) {
      heightSum += hit.point.y;
      normalSum += hit.normal;
      anyHit = true;
    } else {
      heightSum += p.y;
    }
    if (Debuging && lines) lines->push_back({origin, origin + down * length, hitGround});
  }
  // Also covers an empty GroundCheckOffset, so n is at least 1 from here on.
  if (!anyHit) return false;
  const float n = static_cast<float>(GroundCheckOffset.size());
  const float target = heightSum / (n + 1.0f);
  m_Transform.SetPosition({p.x, ASMethods::Damp(p.y, target, PositionSpeed, dt), p.z});
  if (HandleRotation) {
    const engine::Vec3 normal = glm::normalize(normalSum / n);
    const engine::Quat tilt = engine::Quat(m_Transform.Up(), normal) * rotation;
    // The clamp stops a long frame from overshooting: at RotationSpeed 3, a dt of 0.5 gives 1.5,
    // cut to 1.
    m_Transform.SetRotation(glm::slerp(rotation, tilt, engine::Clamp01(dt * RotationSpeed)));
  }
  return true;
}

}  // namespace game
