/*
 * Implements the engine's rotation, vector and scalar helpers on GLM as free functions that keep
 * no state; the velocity of SmoothDamp lives with the caller. Several of them test for zero or
 * parallel input before dividing or normalising and fall back to identity, zero or the unchanged
 * value. The larger ones lean on the small ones: RotateTowards on Angle and SlerpUnclamped,
 * LerpAngle on DeltaAngle and Repeat. The define has to come before the GLM headers, since the gtx
 * Euler header refuses to compile without it.
 */
#define GLM_ENABLE_EXPERIMENTAL
#include "engine/math/Math.h"

#include <algorithm>
#include <cmath>
#include <glm/gtx/euler_angles.hpp>

namespace engine {
namespace {
// Far below the rounding step of floats near 1, so a comparison with it catches only values at or
// next to zero.
constexpr float kEpsilon = 1.17549435e-38f;

float Wrap360(float deg) {
  // fmod keeps the sign of its input: -90 stays -90 here and becomes 270 on the next line.
  float w = std::fmod(deg, 360.0f);
  if (w < 0.0f) w += 360.0f;
  // A tiny negative angle such as -1e-9 rounds to exactly 360 when 360 is added; returning 0 keeps
  // the range half-open.
  return w >= 360.0f ? 0.0f : w;
}
}  // namespace

Quat Identity() { return glm::identity<Quat>(); }

Quat Euler(Vec3 degrees) {
  // The rightmost factor of a quaternion product acts first, so z turns before x and x before y.
  // EulerAngles extracts in the same YXZ order; change both together.
  const Vec3 r = glm::radians(degrees);
  return glm::normalize(glm::angleAxis(r.y, kVecUp) * glm::angleAxis(r.x, kVecRight) *
                        glm::angleAxis(r.z, kVecForward));
}

Vec3 EulerAngles(Quat q) {
  float y = 0, x = 0, z = 0;
  glm::extractEulerAngleYXZ(glm::mat4_cast(glm::normalize(q)), y, x, z);
  return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

Quat AngleAxis(float degrees, Vec3 axis) {
  const Vec3 n = SafeNormalize(axis);
  // The exact comparison works because SafeNormalize returns kVecZero itself for a vector too
  // short to normalise.
  if (n == kVecZero) return Identity();
  return glm::angleAxis(glm::radians(degrees), n);
}

Quat FromToRotation(Vec3 from, Vec3 to) {
  if (glm::dot(from, from) < 1e-12f || glm::dot(to, to) < 1e-12f) return Identity();
  const Vec3 a = glm::normalize(from);
  const Vec3 b = glm::normalize(to);
  const float cosine = glm::dot(a, b);
  // For nearly opposite directions both 1 + cosine and the cross product approach zero and the
  // formula below would lose its axis. Any axis square to a will do; the second cross product
  // serves when a lies along x.
  if (cosine < -0.999999f) {
    Vec3 axis = glm::cross(Vec3{1.0f, 0.0f, 0.0f}, a);
    if (glm::dot(axis, axis) < 1e-6f) axis = glm::cross(Vec3{0.0f, 1.0f, 0.0f}, a);
    return glm::angleAxis(glm::pi<float>(), glm::normalize(axis));
  }
  const Vec3 axis = glm::cross(a, b);
  // This has the half-angle form without trigonometry: for a right angle it is (1, axis), which
  // normalises to w = 0.707, the cosine of 45 degrees.
  return glm::normalize(Quat(1.0f + cosine, axis.x, axis.y, axis.z));
}

Quat LookRotation(Vec3 forward, Vec3 up) {
  if (glm::dot(forward, forward) < 1e-12f) return Identity();
  const Vec3 f = glm::normalize(forward);
  Vec3 u = SafeNormalize(up);
  if (u == kVecZero || std::abs(glm::dot(f, u)) > 0.9999f) {
    // Up is missing or parallel to forward: any up orthogonal enough will do.
    u = std::abs(f.y) < 0.9f ? kVecUp : kVecForward;
  }
  return glm::normalize(glm::quatLookAtLH(f, u));
}

Quat SlerpUnclamped(Quat a, Quat b, float t) { return glm::normalize(glm::slerp(a, b, t)); }
Quat Slerp(Quat a, Quat b, float t) { return SlerpUnclamped(a, b, Clamp01(t)); }

float Angle(Quat a, Quat b) {
  // q and -q are the same rotation, hence the absolute value; the cap keeps rounding from pushing
  // acos out of its domain.
  const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
  // acos is coarse near 1, so rotations closer than about 0.16 degrees count as equal.
  // RotateTowards then returns its target exactly.
  return d > 1.0f - 1e-6f ? 0.0f : glm::degrees(2.0f * std::acos(d));
}

Quat RotateTowards(Quat from, Quat to, float maxDegrees) {
  const float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  // With 90 degrees to go and a limit of 30, t is 1/3. A negative limit gives a negative t and
  // turns away from the target.
  return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

Quat Inverse(Quat q) { return glm::inverse(q); }

Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistanceDelta) {
  const Vec3 d = target - current;
  const float sq = glm::dot(d, d);
  // A negative delta moves away from the target. Without the sign test, -2 at distance 1 would
  // pass as arrived, because squaring drops the sign.
  if (sq == 0.0f || (maxDistanceDelta >= 0.0f && sq <= maxDistanceDelta * maxDistanceDelta)) return target;
  return current + d / std::sqrt(sq) * maxDistanceDelta;
}

Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * Clamp01(t); }

Vec3 ClampMagnitude(Vec3 v, float maxLength) {
  const float sq = glm::dot(v, v);
  if (sq <= maxLength * maxLength) return v;
  return v / std::sqrt(sq) * maxLength;
}

Vec3 ProjectOnPlane(Vec3 v, Vec3 planeNormal) {
  const float sq = glm::dot(planeNormal, planeNormal);
  if (sq < kEpsilon) return v;
  // Dividing by the squared length means the normal need not be of unit length.
  return v - planeNormal * (glm::dot(v, planeNormal) / sq);
}

Vec3 SafeNormalize(Vec3 v) {
  const float len = glm::length(v);
  return len > 1e-5f ? v / len : kVecZero;
}

float Angle(Vec3 from, Vec3 to) {
  const float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
  if (denom < 1e-15f) return 0.0f;
  return glm::degrees(std::acos(std::clamp(glm::dot(from, to) / denom, -1.0f, 1.0f)));
}

float SignedAngle(Vec3 from, Vec3 to, Vec3 axis) {
  const float unsignedAngle = Angle(from, to);
  // A zero cross product counts as positive, so exactly opposite directions give +180.
  const float sign = glm::dot(axis, glm::cross(from, to)) < 0.0f ? -1.0f : 1.0f;
  return unsignedAngle * sign;
}

float Distance(Vec3 a, Vec3 b) { return glm::length(a - b); }

bool Approximately(Vec3 a, Vec3 b) {
  const Vec3 d = a - b;
  return glm::dot(d, d) < 1e-10f;
}

float MoveTowards(float current, float target, float maxDelta) {
  if (std::abs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

float InverseLerp(float a, float b, float v) {
  if (a == b) return 0.0f;
  // Also works for a falling range: a = 10, b = 0, v = 4 gives -6 / -10 = 0.6.
  return Clamp01((v - a) / (b - a));
}

float Repeat(float t, float length) {
  // floor rounds down, so negative input wraps upwards: -30 with length 360 gives 330. The clamp
  // absorbs rounding at both ends.
  return std::clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float DeltaAngle(float current, float target) {
  float delta = Repeat(target - current, 360.0f);
  // From 10 to 350 the wrapped difference is 340, which becomes -20, the short way round; exactly
  // 180 stays positive.
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

// The result is not wrapped: from 350 to 10 at t = 1 it is 370.
float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

bool Approximately(float a, float b) {
  return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), kEpsilon * 8.0f);
}

Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime,
                float maxSpeed) {
  // Critically damped spring, approximated as in Game Programming Gems 4, ch. 1.10.
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  // A rational approximation of e^-x, the decay of the spring over this step.
  const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  // With the default maxSpeed the squared limit overflows to infinity inside ClampMagnitude, so
  // nothing is shortened.
  Vec3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
  const Vec3 clampedTarget = current - change;
  const Vec3 temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * exp;
  Vec3 output = clampedTarget + (change + temp) * exp;
  if (glm::dot(target - current, output - target) > 0.0f) {  // overshot
    output = target;
    velocity = kVecZero;
  }
  return output;
}

// One axis of the vector form, step for step: the clamp by magnitude and the overshoot test
// reduce to the scalar ones. (Animators damp their parameters with it, several times a frame per
// character.)
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float difference = current - target;
  const float maxChange = maxSpeed * smoothTime;
  // Dividing by the absolute value leaves the sign. A zero difference takes the first branch, so
  // it does not reach the division.
  const float change =
      difference * difference <= maxChange * maxChange ? difference : difference / std::abs(difference) * maxChange;
  const float clampedTarget = current - change;
  const float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * exp;
  float output = clampedTarget + (change + temp) * exp;
  if ((target - current) * (output - target) > 0.0f) {  // overshot
    output = target;
    velocity = 0.0f;
  }
  return output;
}

Mat4 TRS(Vec3 position, Quat rotation, Vec3 scale) {
  // Scaling the rotation's columns equals multiplying by a scale matrix on the right: a point is
  // scaled, then rotated, then moved by the last column.
  Mat4 m = glm::mat4_cast(rotation);
  m[0] *= scale.x;
  m[1] *= scale.y;
  m[2] *= scale.z;
  m[3] = Vec4(position, 1.0f);
  return m;
}

}  // namespace engine
