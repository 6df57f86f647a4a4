#pragma once
// TimelineAsset: an authored cutscene, an asset under content/assets, played by a
// PlayableDirector. It lasts `duration` seconds and holds named tracks; the director binds each
// track by its name to a scene object, and a track without a binding does nothing.
//
//   TimelineAsset:
//     duration: 6
//     tracks:
//       - {name: Player, kind: Animation, keys: [{time: 0, position: [0, 0, 0]}, {time: 4, position: [2, 0, 5], rotation: [0, 90, 0]}]}
//       - {name: Camera, kind: Camera, clips: [{start: 0, end: 3, camera: Cameras/Wide}, {start: 3, end: 6, camera: Cameras/Close}]}
//       - {name: Events, kind: Activation, clips: [{start: 0, end: 6}]}
//       - {name: Nurse, kind: AgentControl, clips: [{start: 1, end: 6, destination: Hospital/Ward}]}
//
// Track kinds and what they do to their bound object while the director plays:
//   Animation     sets the object's world position and rotation from the keys (Euler degrees),
//                 interpolated between them and held before the first and after the last
//   Camera        the object carries the camera brain; the clip's `camera` (a path below the
//                 director's object) is raised to kLivePriority while its clip runs, and its
//                 `blend` becomes the brain's default blend as it goes live (Cut by default, so a
//                 cutscene cuts between its cameras); back to its own priority afterwards
//   Activation    the object is active exactly while some clip covers the time
//   AgentControl  the object is a walking character's controller: the first component on it
//                 whose type offers the operation SetTarget(Transform) (the game's NPC
//                 controller). Once per play, in the first frame its clip's weight exceeds 0.5
//                 while the character's navigation agent (on the object or below it) stands on
//                 the mesh, the clip's `destination` (a path from a scene root) is handed to
//                 SetTarget. An object with an agent but no such controller has the agent's
//                 own SetDestination called instead.
// A clip covers [start, end). Its weight ramps linearly from 0 over `easeIn` seconds after its
// start and back to 0 over `easeOut` seconds before its end; without eases it is 1 throughout.

#include <string>
#include <vector>

#include "engine/camera/CameraBlendDefinition.h"
#include "engine/math/Math.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/ReflectFwd.h"

namespace engine {

class ContentNode;
class LoadContext;

enum class TimelineTrackKind { Animation, Camera, Activation, AgentControl };

template <>
struct EnumNames<TimelineTrackKind> {
  static constexpr std::pair<TimelineTrackKind, std::string_view> kValues[] = {
      {TimelineTrackKind::Animation, "Animation"},
      {TimelineTrackKind::Camera, "Camera"},
      {TimelineTrackKind::Activation, "Activation"},
      {TimelineTrackKind::AgentControl, "AgentControl"}};
};

struct TimelineKey {
  double time = 0.0;
  Vec3 position{0.0f};
  Vec3 rotation{0.0f};  // Euler degrees
  static void Reflect(TypeBuilder<TimelineKey>& t);
};

struct TimelineClip {
  double start = 0.0;
  double end = 1.0;
  double easeIn = 0.0;
  double easeOut = 0.0;
  std::string camera;       // Camera tracks
  CameraBlendDefinition blend{CameraBlendStyle::Cut, 0.0f, {}};  // Camera tracks
  std::string destination;  // AgentControl tracks

  bool Covers(double time) const { return time >= start && time < end; }
  // 0 outside the clip; see the eases above.
  float Weight(double time) const;
  static void Reflect(TypeBuilder<TimelineClip>& t);
};

struct TimelineTrack {
  std::string name;
  TimelineTrackKind kind = TimelineTrackKind::Activation;
  std::vector<TimelineKey> keys;    // Animation tracks, by ascending time
  std::vector<TimelineClip> clips;  // the other kinds
  static void Reflect(TypeBuilder<TimelineTrack>& t);
};

struct TimelineAsset {
  double duration = 1.0;
  std::vector<TimelineTrack> tracks;

  static constexpr int kLivePriority = 1000;

  static void Reflect(TypeBuilder<TimelineAsset>& t);
  static void Validate(const TimelineAsset& asset, const ContentNode& body, LoadContext& ctx);
};

}  // namespace engine
