/*
 * Checks the path from scene text to a running simulation: colliders, bodies, layer masks and
 * constraints are parsed from YAML, inspected as fields and then stepped and queried. A second
 * group writes masks and constraints back to content nodes, and a table of faulty components
 * checks the exact message for each. Layer names are looked up in the world, so the fixture
 * defines "Ground" before any scene is loaded.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/content/ContentNode.h"
#include "engine/core/Layers.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/Reflection.h"

namespace physics_test {
namespace {

using engine::Vec3;

// Casts down from its object with a designer-set mask.
class GroundProbe : public engine::Component {
 public:
  // Holds the mask as read from the scene; the test takes it from here and passes it to its own
  // raycast.
  engine::LayerMask Mask;
  static void Reflect(engine::TypeBuilder<GroundProbe>& t) { t.field("Mask", &GroundProbe::Mask); }
};
// The initialiser does the work: it registers the type during static initialisation, before any
// test loads a scene that names GroundProbe. Nothing reads the constant, hence maybe_unused.
[[maybe_unused]] const bool kRegistered = engine::TypeRegistry::Instance().Add<GroundProbe>("GroundProbe");

constexpr int kGroundLayer = 8;

class PhysicsSceneTest : public PhysicsTest {
 protected:
  PhysicsSceneTest() { Graph().LayerNames().Define(kGroundLayer, "Ground"); }
};

TEST_F(PhysicsSceneTest, CollidersBodiesAndMasksComeFromSceneData) {
  LoadScene("Ward", R"(
objects:
  - name: Floor
    layer: Ground
    transform: {position: [0, -0.5, 0]}
    components:
      - BoxCollider: {size: [20, 1, 20]}
  - name: Doorway
    transform: {position: [0, 1, 4]}
    components:
      - SphereCollider: {isTrigger: true, radius: 1.5}
  - name: Doctor
    tag: Player
    transform: {position: [0, 2, 0]}
    components:
      - Rigidbody: {mass: 70, constraints: [FreezeRotation, FreezePositionX], drag: 0.5}
      - CapsuleCollider: {radius: 0.4, height: 1.8, center: [0, 0.9, 0], direction: Y}
      - GroundProbe: {Mask: [Ground]}
  - name: Everything
    components:
      - GroundProbe: {Mask: Everything}
  - name: ByNumber
    components:
      - GroundProbe: {Mask: [0, 8]}
)");
  engine::GameObject& doctor = Object("Doctor");
  const auto& body = *doctor.GetComponent<engine::Rigidbody>();
  EXPECT_EQ(body.mass, 70.0f);
  EXPECT_EQ(body.constraints, engine::RigidbodyConstraints::FreezeRotation | engine::RigidbodyConstraints::FreezePositionX);
  // The scene does not mention gravity, so this checks the default.
  EXPECT_TRUE(body.useGravity);
  const auto& capsule = *doctor.GetComponent<engine::CapsuleCollider>();
  EXPECT_EQ(capsule.height, 1.8f);
  EXPECT_EQ(capsule.center, Vec3(0, 0.9f, 0));
  EXPECT_TRUE(Object("Doorway").GetComponent<engine::Collider>()->isTrigger);
  // A mask has one bit per layer number: [Ground] gives 1 << 8 = 256, and [0, 8] further down
  // gives 1 + 256 = 257.
  EXPECT_EQ(doctor.GetComponent<GroundProbe>()->Mask.value, 1u << kGroundLayer);
  EXPECT_EQ(Object("Everything").GetComponent<GroundProbe>()->Mask.value, ~0u);
  EXPECT_EQ(Object("ByNumber").GetComponent<GroundProbe>()->Mask.value, 1u | (1u << kGroundLayer));
  // The floor, the doorway trigger and the doctor's capsule; triggers count as colliders too.
  EXPECT_EQ(physics_.ColliderCount(), 3u);
  EXPECT_EQ(physics_.BodyCount(), 1u);

  Seconds(2.0);
  // The floor's top is at y = 0. The capsule is 1.8 high with its centre 0.9 above the object's
  // origin, so its foot is at that origin and the doctor comes to rest at y = 0 after a 2 m drop.
  EXPECT_NEAR(doctor.GetTransform().Position().y, 0.0f, 0.02f) << "the capsule's foot rests on the floor";
  engine::RaycastHit hit;
  // The ray starts inside the doctor's own capsule. That capsule is on the default layer, which
  // the Ground mask leaves out, so only the floor can answer.
  ASSERT_TRUE(engine::Physics::Raycast(World(), doctor.GetTransform().Position() + Vec3(0, 0.5f, 0), Vec3(0, -1, 0), hit, 2.0f,
                                       doctor.GetComponent<GroundProbe>()->Mask, engine::QueryTriggers::Ignore));
  EXPECT_EQ(hit.collider->GetGameObject().Name(), "Floor");
}

TEST_F(PhysicsSceneTest, MasksAndConstraintsWriteBack) {
  using Codec = engine::FieldCodec<engine::LayerMask>;
  const engine::ContentNode mask = Codec::Write(engine::LayerMask(1u | (1u << kGroundLayer) | (1u << 30)));
  // One item per set bit, from the lowest up: 0, 8 and 30. Layer 8 is written as a number although
  // this fixture has named it.
  ASSERT_EQ(mask.Items().size(), 3u);
  EXPECT_EQ(mask.Items()[0].Scalar(), "Default");
  EXPECT_EQ(mask.Items()[1].Scalar(), std::to_string(kGroundLayer)) << "project layers by number: their names are a world's";
  EXPECT_EQ(mask.Items()[2].Scalar(), "30") << "unnamed layers by number";
  const engine::ContentNode constraints = engine::FieldCodec<engine::RigidbodyConstraints>::Write(
      engine::RigidbodyConstraints::FreezeRotation | engine::RigidbodyConstraints::FreezePositionY);
  // FreezeRotation covers three axes but is written as one name, not as three.
  ASSERT_EQ(constraints.Items().size(), 2u);
  EXPECT_EQ(constraints.Items()[0].Scalar(), "FreezeRotation");
  EXPECT_EQ(constraints.Items()[1].Scalar(), "FreezePositionY");
}

struct BadCase {
  const char* name;
  const char* component;  // one line of YAML under `components:` of object "Holder" (line 4)
  const char* expected;
};

// GoogleTest finds this by overload and prints the case name in failures in place of the raw bytes
// of the struct.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

// Built on the scene fixture so that "Ground" is a known layer: the MaskNotAList case then fails
// for its form and not for its name.
class BadPhysicsSceneTest : public PhysicsSceneTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadPhysicsSceneTest, IsRejectedNamingFileLineAndField) {
  // The component lands on the fourth line of the text, which is the line number that the expected
  // message carries.
  const std::string yaml = std::string("objects:\n  - name: Holder\n    components:\n      - ") + GetParam().component + "\n";
  const std::vector<std::string> problems = LoadProblems(yaml);
  // Must stop the test here if it fails, since problems[0] is read next; it also means that one
  // mistake gives one message.
  ASSERT_EQ(problems.size(), 1u) << ::testing::PrintToString(problems);
  EXPECT_EQ(problems[0], std::string("scenes/Bad.yaml:4: Holder: ") + GetParam().expected);
  EXPECT_EQ(physics_.ColliderCount(), 0u) << "nothing half-loaded";
}

// Each case has a single mistake, beside valid data where that helps: 'Gruond' follows the valid
// Default, and 32 is the first number past the 32 bits of a mask.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadPhysicsSceneTest,
    ::testing::Values(BadCase{"UnknownLayerName", "GroundProbe: {Mask: [Default, Gruond]}", "GroundProbe.Mask: unknown layer 'Gruond'"},
                      BadCase{"LayerNumberOutOfRange", "GroundProbe: {Mask: [32]}", "GroundProbe.Mask: layer number 32 is out of range 0..31"},
                      BadCase{"MaskNotAList", "GroundProbe: {Mask: Ground}",
                              "GroundProbe.Mask: expected a list of layer names (or Everything, Nothing), found 'Ground'"},
                      BadCase{"UnknownConstraint", "Rigidbody: {constraints: [FreezeY]}",
                              "Rigidbody.constraints: expected constraint names (FreezeAll, FreezePosition, FreezeRotation, "
                              "FreezePositionX, FreezePositionY, FreezePositionZ, FreezeRotationX, FreezeRotationY, "
                              "FreezeRotationZ, None), found 'FreezeY'"},
                      BadCase{"UnknownCapsuleAxis", "CapsuleCollider: {direction: W}",
                              "CapsuleCollider.direction: expected one of X, Y, Z, found 'W'"}),
    [](const ::testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace physics_test
