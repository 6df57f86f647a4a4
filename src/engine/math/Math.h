#pragma once
// Engine math on GLM, with the engine's conventions:
//   left-handed, +Y up, +Z forward, +X right; angles in degrees at this API;
//   Euler angles are applied Z first, then X, then Y (roll, pitch, yaw).
// GLM's own Euler helpers use another order and its quatLookAt is right-handed: use these instead.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;
using Color = glm::vec4;  // r, g, b, a in 0..1

inline constexpr Vec3 kVecZero{0.0f, 0.0f, 0.0f};
inline constexpr Vec3 kVecOne{1.0f, 1.0f, 1.0f};
inline constexpr Vec3 kVecUp{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 kVecForward{0.0f, 0.0f, 1.0f};
inline constexpr Vec3 kVecRight{1.0f, 0.0f, 0.0f};

// Quaternions. `Quat q;` is uninitialised in GLM: start from Identity().
Quat Identity();
Quat Euler(Vec3 degrees);
inline Quat Euler(float x, float y, float z) { return Euler(Vec3{x, y, z}); }
// Degrees in [0, 360). Several triples name one rotation: compare rotations, not triples.
Vec3 EulerAngles(Quat q);
Quat AngleAxis(float degrees, Vec3 axis);
// Rotation whose +Z looks along `forward` with +Y as close to `up` as possible. A zero forward
// gives identity; a forward parallel to `up` picks another up instead of failing.
Quat LookRotation(Vec3 forward, Vec3 up = kVecUp);
// The smallest rotation that turns direction `from` onto direction `to` (lengths do not matter).
// Identity when either is zero; opposite directions turn 180 degrees about an axis square to them.
Quat FromToRotation(Vec3 from, Vec3 to);
// Shortest-path spherical interpolation; t is clamped to 0..1.
Quat Slerp(Quat a, Quat b, float t);
Quat SlerpUnclamped(Quat a, Quat b, float t);
// Rotates `from` toward `to` by at most maxDegrees.
Quat RotateTowards(Quat from, Quat to, float maxDegrees);
// Angle between two rotations in degrees, 0..180.
float Angle(Quat a, Quat b);
Quat Inverse(Quat q);

// Vectors.
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistanceDelta);
Vec3 Lerp(Vec3 a, Vec3 b, float t);  // t clamped
Vec3 ClampMagnitude(Vec3 v, float maxLength);
Vec3 ProjectOnPlane(Vec3 v, Vec3 planeNormal);
Vec3 SafeNormalize(Vec3 v);  // zero stays zero
// Unsigned angle between two directions in degrees, 0..180; 0 when either is zero.
float Angle(Vec3 from, Vec3 to);
// Signed angle from `from` to `to` around `axis`, -180..180 (positive is clockwise seen from +axis).
float SignedAngle(Vec3 from, Vec3 to, Vec3 axis);
float Distance(Vec3 a, Vec3 b);
// True when the two vectors are within 1e-5 of each other (squared distance below 1e-10).
bool Approximately(Vec3 a, Vec3 b);

// Scalars.
float MoveTowards(float current, float target, float maxDelta);
float Clamp01(float v);
float Lerp(float a, float b, float t);  // t clamped
float InverseLerp(float a, float b, float v);  // clamped; 0 when a == b
float Repeat(float t, float length);
float DeltaAngle(float current, float target);  // -180..180
float LerpAngle(float a, float b, float t);
// True when a and b differ by less than a relative epsilon (or a tiny absolute one near zero).
bool Approximately(float a, float b);
// Critically damped smoothing toward target; velocity is carried between calls.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = 1e30f);
Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime,
                float maxSpeed = 1e30f);

// Affine transforms.
Mat4 TRS(Vec3 position, Quat rotation, Vec3 scale);

}  // namespace engine
