/*
 * Checks how a foot's contact becomes a footprint with dust, or a splash, and a sound. Tests call
 * a StepTrigger's enter and exit handlers by hand, then count emissions on the StepsManager's
 * effects and plays on the foot's own audio source. Two things hold a step back: a short time gate
 * shared by both feet, and each foot's memory of the collider it is inside. A second print from
 * the same foot therefore needs both a wait of 0.25 s and a Leave.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "game/movement/StepTrigger.h"
#include "game/movement/StepsManager.h"
#include "support/GameFixture.h"

namespace characters_test {
namespace {

using engine::Vec3;

// A floor (Default, top at y 0) over x < 10 with a pool (Water, top at y -0.3) under all of it
// from x -20 to 20, so that at x 0 ground lies over water and at x 15 only water is under the
// foot. The character "Doc" carries the StepsManager, two feet 0.3 m up with StepTriggers, and
// the effect templates wait under the inactive "Templates".
class FootstepsTest : public testing_support::GameFixture {
 protected:
  FootstepsTest() {
    WriteAsset("s/Step1.yaml", "AudioClip: {name: Step1, length: 0.2}\n");
    WriteAsset("s/Step2.yaml", "AudioClip: {name: Step2, length: 0.2}\n");
    WriteAsset("s/Splash.yaml", "AudioClip: {name: Splash, length: 0.3}\n");
  }
  // `manager` lands behind other fields inside the StepsManager braces, so it must start with ",
  // ". `foot` is the whole content of the StepTrigger braces and takes no leading comma.
  // `waterClips` is a complete list. A test may call this again to start over with a fresh scene
  // and zero counts.
  void Build(float x, std::string manager = {}, std::string foot = {}, std::string waterClips = "[s/Splash.yaml]") {
    // The floor is centred at x -10 and 40 wide, so it ends at 10, with its top at -0.5 + 0.5 = 0.
    // The pool's top is at -0.8 + 0.5 = -0.3.
    LoadScene("F", R"(objects:
  - name: Floor
    transform: {position: [-10, -0.5, 0]}
    components: [BoxCollider: {size: [40, 1, 40]}]
  - name: Pool
    layer: Water
    transform: {position: [0, -0.8, 0]}
    components: [BoxCollider: {size: [40, 1, 40]}]
  - name: Templates
    active: false
    children:
      - {name: Prints, transform: {position: [0, 0.1, 0], scale: [2, 2, 2]}, components: [ParticleSystem: {}]}
      - {name: Puff, components: [ParticleSystem: {}]}
      - {name: Splash, transform: {scale: [3, 3, 3]}, components: [ParticleSystem: {}]}
  - name: Doc
    transform: {position: [)" + std::to_string(x) + R"(, 0, 0]}
    components:
      - StepsManager: {Tracks: Templates/Prints, Dust: Templates/Puff, WaterSplash: Templates/Splash, GroundLayer: [Default],
                       WaterMask: [Water], Scale: [0.5, 0.5, 0.5], clips: [s/Step1.yaml, s/Step2.yaml],
                       WaterClips: )" + waterClips + manager + R"(}
    children:
      - {name: Left, transform: {position: [-0.1, 0.3, 0]}, components: [SphereCollider: {isTrigger: true, radius: 0.05}, StepTrigger: {)" + foot + R"(}]}
      - {name: Right, transform: {position: [0.1, 0.3, 0]}, components: [SphereCollider: {isTrigger: true, radius: 0.05}, StepTrigger: {)" + foot + R"(}]}
)");
  }
  game::StepsManager& Manager() { return *Object("Doc").GetComponent<game::StepsManager>(); }
  game::StepTrigger& Foot(std::string_view name) { return *Object("Doc/" + std::string(name)).GetComponent<game::StepTrigger>(); }
  engine::AudioSource& Audio(std::string_view name) { return *Foot(name).StepAudio.Get(); }
  // The foot touches the floor's collider.
  void Step(std::string_view name) { Foot(name).OnTriggerEnter(*Object("Floor").GetComponent<engine::Collider>()); }
  // The feet hang 0.3 m up with a radius of 0.05 m and do not reach the floor themselves, so
  // contacts come from these calls.
  void Leave(std::string_view name) { Foot(name).OnTriggerExit(*Object("Floor").GetComponent<engine::Collider>()); }
  // An effect reference that is not set counts as zero emissions.
  size_t Emissions(const engine::Ref<engine::ParticleSystem>& effect) { return effect ? effect->Emissions().size() : 0; }
  int Sounds() { return static_cast<int>(Audio("Left").PlayCount() + Audio("Right").PlayCount()); }
};

TEST_F(FootstepsTest, TwoFeetWithinTheGateGiveOneFootprintDustAndSound) {
  Build(0.0f);
  Step("Left");
  Step("Right");
  EXPECT_EQ(Emissions(Manager().Tracks), 1u);
  EXPECT_EQ(Emissions(Manager().Dust), 1u);
  EXPECT_EQ(Audio("Left").PlayCount(), 1);
  EXPECT_EQ(Audio("Right").PlayCount(), 0);
  // Longer than the gate, which the next line confirms before the second step is tried.
  Seconds(0.25);
  EXPECT_FALSE(Manager().GateClosed());
  Leave("Right");  // its touch inside the gate still counts as being on the floor
  Step("Right");
  EXPECT_EQ(Emissions(Manager().Tracks), 2u);
  EXPECT_EQ(Audio("Right").PlayCount(), 1);
}

TEST_F(FootstepsTest, TheFootprintLiesOnTheGroundTurnedOntoItsNormal) {
  Build(0.0f);
  Step("Left");
  const engine::ParticleSystem::Emission& print = Manager().Tracks->Emissions().at(0);
  EXPECT_EQ(print.count, 1);
  ASSERT_TRUE(print.params.hasPosition && print.params.hasRotation3D);
  // Straight below the left foot, which is 0.1 to the side of the character, and lifted 0.0085 off
  // the ground so that it does not lie in the surface itself.
  EXPECT_NEAR(print.params.position.x, -0.1f, 1e-5f);
  EXPECT_NEAR(print.params.position.y, 0.0085f, 1e-5f);
  EXPECT_NEAR(print.params.position.z, 0.0f, 1e-5f);
  // The foot's back (-Z) turned onto the floor's normal (+Y): 90 degrees about X.
  EXPECT_LT(engine::Angle(engine::Euler(print.params.rotation3D), engine::Euler(90.0f, 0.0f, 0.0f)), 0.01f);
  // Only position and rotation are overridden; the rest is left to the effect.
  EXPECT_FALSE(print.params.hasVelocity || print.params.hasSize || print.params.hasColor || print.params.hasLifetime);
  const engine::Transform& dust = Manager().Dust->GetTransform();
  EXPECT_LT(glm::length(dust.Position() - print.params.position), 1e-5f);
  // The print's 90 degrees about X and the further -90 cancel out, so the dust ends up unrotated.
  EXPECT_LT(engine::Angle(dust.Rotation(), engine::Identity()), 0.01f) << "then -90 degrees about its own X";
  EXPECT_EQ(Manager().Dust->Emissions().at(0).count, 30);
}

TEST_F(FootstepsTest, StepsThatPassTheGateButProduceNothingStillCloseIt) {
  struct Case {
    const char* what;
    // At 2.0 the foot is 2.3 m above the floor, out of reach of the 1 m search downwards.
    float height;     // of the character
    bool inside;      // the foot is still inside an earlier collider
    bool inactive;    // EnableSteps(false)
  };
  const Case cases[] = {
      {"a second collider while inside the first", 0.0f, true, false},
      {"nothing within 1 m under the foot", 2.0f, false, false},
      {"the manager switched off", 0.0f, false, true},
  };
  for (const Case& c : cases) {
    Build(0.0f);
    Object("Doc").GetTransform().SetPosition({0.0f, c.height, 0.0f});
    if (c.inside) {
      Step("Left");
      // Lets the gate open again, so that the next step is stopped by the foot still being inside
      // and not by the gate.
      Seconds(0.25);
    }
    if (c.inactive) Manager().EnableSteps(false);
    // Taken before the step under test, because the "inside" case has already left one print and
    // one sound.
    const size_t prints = Emissions(Manager().Tracks);
    const int sounds = Sounds();
    Step("Left");
    EXPECT_TRUE(Manager().GateClosed()) << c.what;
    EXPECT_EQ(Emissions(Manager().Tracks), prints) << c.what;
    EXPECT_EQ(Emissions(Manager().WaterSplash), 0u) << c.what;
    EXPECT_EQ(Sounds(), sounds) << c.what;
  }
}

TEST_F(FootstepsTest, LeavingTheColliderLetsTheNextStepLeaveAPrint) {
  Build(0.0f);
  Step("Left");
  Leave("Left");
  // The exit alone clears the foot's memory; the wait that follows is for the gate.
  EXPECT_FALSE(Foot("Left").HasTrack());
  Seconds(0.25);
  Step("Left");
  EXPECT_EQ(Emissions(Manager().Tracks), 2u);
}

TEST_F(FootstepsTest, GroundOverWaterIsGroundAndWaterAloneSplashes) {
  Build(0.0f);
  Step("Left");
  EXPECT_EQ(Emissions(Manager().Tracks), 1u);
  EXPECT_EQ(Emissions(Manager().WaterSplash), 0u);
  // Either of the two ground clips may be picked, so both paths are accepted.
  const std::string clip = Audio("Left").Clip().Path();
  EXPECT_TRUE(clip == "s/Step1.yaml" || clip == "s/Step2.yaml") << clip;

  Build(15.0f);
  // The collider handed over is still the floor's, yet the result is a splash: what lies under the
  // foot decides, not what it touched. At x 14.9 the floor has ended and the pool is 0.6 m below
  // the foot.
  Step("Left");
  EXPECT_EQ(Emissions(Manager().Tracks), 0u);
  EXPECT_EQ(Emissions(Manager().Dust), 0u);
  ASSERT_EQ(Emissions(Manager().WaterSplash), 1u);
  EXPECT_EQ(Manager().WaterSplash->Emissions()[0].count, 30);
  EXPECT_NEAR(Manager().WaterSplash->GetTransform().Position().y, -0.3f + 0.0085f, 1e-4f);
  EXPECT_EQ(Audio("Left").Clip().Path(), "s/Splash.yaml");
}

TEST_F(FootstepsTest, AnEmptyWaterSetSplashesSilently) {
  Build(15.0f, {}, {}, "[]");
  Step("Left");
  // The effect does not depend on a clip being there to play.
  EXPECT_EQ(Emissions(Manager().WaterSplash), 1u);
  EXPECT_EQ(Sounds(), 0);
}

TEST_F(FootstepsTest, FeetTakeTheirSoundTypeAsSpatialBlendAndTheManagersVolume) {
  Build(0.0f, {}, "m_SoundType: ThreeDimensionSound");
  EXPECT_EQ(Audio("Left").SpatialBlend(), 1.0f);
  // No StepsVolume is given in this scene, so 0.2 is the manager's default.
  EXPECT_FLOAT_EQ(Audio("Left").Volume(), 0.2f);
  Build(0.0f, ", StepsVolume: 0.7");
  EXPECT_EQ(Audio("Right").SpatialBlend(), 0.0f);
  EXPECT_FLOAT_EQ(Audio("Right").Volume(), 0.7f);
}

TEST_F(FootstepsTest, TemplatesAreCopiedOnceUnderTheManagerAndTheCopiesOfTracksAndDustTakeScale) {
  Build(0.0f);
  // Counted before the first step; the total after two steps may exceed it by just one copy of
  // each of the three templates, even though nothing has splashed.
  const size_t children = Object("Doc").GetTransform().ChildCount();
  Step("Left");
  Seconds(0.25);
  Step("Right");
  EXPECT_EQ(Object("Doc").GetTransform().ChildCount(), children + 3);
  for (const auto* effect : {&Manager().Tracks, &Manager().Dust, &Manager().WaterSplash}) {
    ASSERT_TRUE(*effect);
    EXPECT_EQ((*effect)->GetTransform().Parent(), &Object("Doc").GetTransform());
    // The templates sit under an inactive parent, where they could not play; the copies must be
    // active.
    EXPECT_TRUE((*effect)->GetGameObject().ActiveInHierarchy());
  }
  // Scale replaces the template's 2 with 0.5 here and for the dust, while the splash keeps its own
  // 3.
  EXPECT_EQ(Manager().Tracks->GetTransform().LocalScale(), Vec3(0.5f));
  EXPECT_EQ(Manager().Dust->GetTransform().LocalScale(), Vec3(0.5f));
  EXPECT_EQ(Manager().WaterSplash->GetTransform().LocalScale(), Vec3(3.0f));
  // The copy stays at the template's offset because a print's place travels with the emission. The
  // dust copy, by contrast, is moved itself.
  EXPECT_EQ(Manager().Tracks->GetTransform().LocalPosition(), Vec3(0.0f, 0.1f, 0.0f));
  EXPECT_EQ(Object("Templates/Prints").GetComponent<engine::ParticleSystem>()->Emissions().size(), 0u);
}

TEST_F(FootstepsTest, AFootWithoutAManagerDoesNothing) {
  LoadScene("F", R"(objects:
  - name: Floor
    components: [BoxCollider: {size: [4, 1, 4]}]
  - {name: Foot, components: [SphereCollider: {isTrigger: true, radius: 0.05}, StepTrigger: {}]}
)");
  auto& foot = *Object("Foot").GetComponent<game::StepTrigger>();
  foot.OnTriggerEnter(*Object("Floor").GetComponent<engine::Collider>());
  EXPECT_EQ(foot.Manager(), nullptr);
  // The touch is remembered even though no manager is there to act on it.
  EXPECT_TRUE(foot.HasTrack());
  EXPECT_EQ(foot.StepAudio->PlayCount(), 0);
}

}  // namespace
}  // namespace characters_test
