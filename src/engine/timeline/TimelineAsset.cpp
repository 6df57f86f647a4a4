/*
 * Describes the timeline structs to the reflection system, works out how strongly a clip acts at a
 * given time, and checks the content of a loaded cutscene. Validate goes through the tracks in
 * order, pairing each with its content node so that an error points at the track's own place in
 * the file, and leaves the rules of a single track to CheckTrack.
 */
#include "engine/timeline/TimelineAsset.h"

#include <algorithm>
#include <set>

#include "engine/content/ContentNode.h"
#include "engine/reflect/LoadContext.h"
#include "engine/reflect/Reflection.h"
#include "engine/assets/AssetLoader.h"

namespace engine {

// The field names here are the keys written in content files, so renaming one breaks existing
// timelines.
void TimelineKey::Reflect(TypeBuilder<TimelineKey>& t) {
  t.about("A pose an Animation track passes through")
      .field("time", &TimelineKey::time).about("Time of the pose in the cutscene").unit("s")
      .field("position", &TimelineKey::position).about("World position").unit("m")
      .field("rotation", &TimelineKey::rotation).about("World rotation as Euler angles").unit("deg");
}

void TimelineClip::Reflect(TypeBuilder<TimelineClip>& t) {
  t.about("A stretch of a track during which it acts")
      .field("start", &TimelineClip::start).about("Time the clip begins").unit("s")
      .field("end", &TimelineClip::end).about("Time the clip ends (the clip no longer covers it)").unit("s")
      .field("easeIn", &TimelineClip::easeIn).about("Time over which the clip's weight rises from 0 to 1").unit("s")
      .field("easeOut", &TimelineClip::easeOut).about("Time over which the clip's weight falls back to 0 before its end").unit("s")
      .field("camera", &TimelineClip::camera).about("Camera tracks: path below the director's object of the virtual camera made live")
      .field("blend", &TimelineClip::blend).about("Camera tracks: the brain's default blend as this clip's camera goes live")
      .field("destination", &TimelineClip::destination).about("AgentControl tracks: path of the object the agent is sent to");
}

void TimelineTrack::Reflect(TypeBuilder<TimelineTrack>& t) {
  t.about("One named track of a cutscene, bound by its name to a scene object")
      .field("name", &TimelineTrack::name).about("Name the director's bindings use")
      .field("kind", &TimelineTrack::kind).about("Animation, Camera, Activation or AgentControl")
      .field("keys", &TimelineTrack::keys).about("Animation tracks: the poses, by ascending time")
      .field("clips", &TimelineTrack::clips).about("Camera, Activation and AgentControl tracks: when the track acts");
}

void TimelineAsset::Reflect(TypeBuilder<TimelineAsset>& t) {
  t.about("An authored cutscene: its length and its named tracks")
      .field("duration", &TimelineAsset::duration).about("Length of the cutscene, above 0").unit("s")
      .field("tracks", &TimelineAsset::tracks).about("The tracks, each bound by name");
}
REGISTER_ASSET(TimelineAsset);

// The lower of the two ramps wins. With start 1, end 5, easeIn 2 and easeOut 1, time 2 gives 1/2 =
// 0.5, and time 4.75 gives min(1, 1.875, 0.25) = 0.25. Eases that overlap keep the weight from
// reaching 1: a clip from 0 to 2 with both eases 2 peaks at 0.5, which does not exceed the 0.5 an
// AgentControl clip needs.
float TimelineClip::Weight(double time) const {
  if (!Covers(time)) return 0.0f;
  double weight = 1.0;
  // An ease of zero skips its ramp, which also avoids dividing 0 by 0 at the clip's start.
  if (easeIn > 0.0) weight = std::min(weight, (time - start) / easeIn);
  if (easeOut > 0.0) weight = std::min(weight, (end - time) / easeOut);
  return static_cast<float>(std::clamp(weight, 0.0, 1.0));
}

namespace {

// Falls back to the whole body when the track has no node of its own, so the caller has a node to
// report on in every case. The result refers into `body` and lives no longer than it does.
const ContentNode& TrackNode(const ContentNode& body, size_t index) {
  const ContentNode* tracks = body.Find("tracks");
  if (!tracks || !tracks->IsSequence() || index >= tracks->Items().size()) return body;
  return tracks->Items()[index];
}

void CheckTrack(const TimelineTrack& track, const ContentNode& node, LoadContext& ctx) {
  const std::string where = "track '" + track.name + "': ";
  if (track.name.empty()) ctx.Error(node, "a track needs a name: the director binds tracks by name");
  if (track.kind == TimelineTrackKind::Animation) {
    if (track.keys.empty()) ctx.Error(node, where + "an Animation track needs keys");
    // Equal times pass, since neither is less than the other: 0, 2, 2 is accepted and 0, 3, 2 is
    // not.
    if (!std::is_sorted(track.keys.begin(), track.keys.end(), [](const TimelineKey& a, const TimelineKey& b) { return a.time < b.time; })) {
      ctx.Error(node, where + "keys must be in ascending time");
    }
    if (!track.clips.empty()) ctx.Error(node, where + "an Animation track has keys, not clips");
    // The rules below are for tracks that act through clips.
    return;
  }
  if (!track.keys.empty()) ctx.Error(node, where + "only Animation tracks have keys");
  for (const TimelineClip& clip : track.clips) {
    // A clip covers [start, end), so one with equal ends would never cover any time.
    if (clip.end <= clip.start) ctx.Error(node, where + "a clip must end after it starts");
    if (track.kind == TimelineTrackKind::Camera && clip.camera.empty()) ctx.Error(node, where + "a Camera clip needs a camera");
    if (track.kind == TimelineTrackKind::AgentControl && clip.destination.empty()) {
      ctx.Error(node, where + "an AgentControl clip needs a destination");
    }
  }
}

}  // namespace

void TimelineAsset::Validate(const TimelineAsset& asset, const ContentNode& body, LoadContext& ctx) {
  if (!body.IsMap()) return;  // already reported by the field table
  if (asset.duration <= 0.0) ctx.Error(body, "a cutscene's duration must be above 0");
  std::set<std::string> names;
  for (size_t i = 0; i < asset.tracks.size(); ++i) {
    const TimelineTrack& track = asset.tracks[i];
    CheckTrack(track, TrackNode(body, i), ctx);
    // Unnamed tracks are left out because CheckTrack has already reported them. The error lands on
    // the later track: three tracks of one name give two errors, on the second and the third.
    if (!track.name.empty() && !names.insert(track.name).second) {
      ctx.Error(TrackNode(body, i), "two tracks are named '" + track.name + "': bindings would be ambiguous");
    }
  }
}

}  // namespace engine
