/*
 * Loads small YAML scenes through the world fixture and checks what line renderers and particle
 * systems hold afterwards. The line test covers parsed fields, a material shared by its holders
 * and growth of the position list. The particle test covers how playing and stopping pass to a
 * child effect and how the record of emissions is capped. The checks read recorded state, such as
 * Writes() and Emissions(), rather than pixels.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "support/WorldFixture.h"

namespace render_test {
namespace {

using engine::Color;

class RenderTest : public testing_support::WorldFixture {};

TEST_F(RenderTest, LineFieldsAndASharedMaterialComeFromSceneData) {
  WriteAsset("materials/Path.yaml", "Material: {shader: Lines/Fade, floats: [{name: _Alpha, value: 1}]}\n");
  LoadScene("Ward", R"(
objects:
  - name: Line
    components:
      - LineRenderer:
          positions: [[0, 0, 0], [1, 0, 2]]
          material: materials/Path.yaml
          textureMode: RepeatPerSegment
          alignment: TransformZ
          castShadows: false
          colorGradient: {keys: [{time: 0, color: [1, 0, 0, 1]}, {time: 1, color: [0, 0, 1, 1]}]}
)");
  engine::LineRenderer& line = *Object("Line").GetComponent<engine::LineRenderer>();
  EXPECT_EQ(line.PositionCount(), 2);
  EXPECT_EQ(line.textureMode, engine::LineTextureMode::RepeatPerSegment);
  EXPECT_EQ(line.alignment, engine::LineAlignment::TransformZ);
  EXPECT_FALSE(line.castShadows);
  EXPECT_EQ(line.colorGradient.Evaluate(0.5f), Color(0.5f, 0, 0.5f, 1));
  // Times past the last key clamp to it: 2.0 gives the colour of the key at 1.
  EXPECT_EQ(line.colorGradient.Evaluate(2.0f), Color(0, 0, 1, 1));
  ASSERT_TRUE(line.material);
  EXPECT_EQ(line.material->GetFloat("_Alpha"), 1.0f);

  engine::LineRenderer copy;
  copy.material = line.material;
  copy.material->SetFloat("_Alpha", 0.25f);
  EXPECT_EQ(line.material->GetFloat("_Alpha"), 0.25f) << "one loaded material, shared by its holders";
  // Just the SetFloat above counts as a write; the value 1 read from the material file doesn't add
  // one.
  ASSERT_EQ(line.material->Writes().size(), 1u);

  line.SetPositionCount(3);
  // The added point repeats the last one, (1, 0, 2), instead of starting at zero.
  EXPECT_EQ(line.positions.back(), engine::Vec3(1, 0, 2));
}

TEST_F(RenderTest, PlayAndStopReachTheEffectsBelow) {
  LoadScene("Ward", R"(
objects:
  - name: Trail
    components: [ParticleSystem: {}]
    children:
      - name: Sparks
        active: false
        components: [ParticleSystem: {}]
)");
  auto& trail = *Object("Trail").GetComponent<engine::ParticleSystem>();
  trail.Play();
  trail.Emit(5);
  trail.Emit(engine::EmitParams{.hasSize = true, .size = 0.2f}, 1);
  EXPECT_TRUE(trail.IsPlaying());
  ASSERT_EQ(trail.Emissions().size(), 2u);
  EXPECT_EQ(trail.Emissions()[1].params.size, 0.2f);
  // Old records are dropped from the front as new ones arrive. The newest count is 1000 and the
  // oldest kept is 1000 - 63 = 937, so 64 records remain.
  for (int step = 1; step <= 1000; ++step) trail.Emit(step);
  ASSERT_EQ(trail.Emissions().size(), engine::ParticleSystem::kKeptEmissions) << "an effect that emits all game long";
  EXPECT_EQ(trail.Emissions().front().count, 1000 - 63);
  EXPECT_EQ(trail.Emissions().back().count, 1000);

  Object("Trail").GetTransform().GetChild(0)->GetGameObject().SetActive(true);
  auto& sparks = *Object("Trail/Sparks").GetComponent<engine::ParticleSystem>();
  EXPECT_TRUE(sparks.IsPlaying()) << "played with its parent while inactive";
  // Stop(false) leaves the children alone, while the plain Stop() below reaches them. That is why
  // sparks counts one stop although trail was stopped twice.
  trail.Stop(false);
  EXPECT_TRUE(sparks.IsPlaying());
  trail.Play();
  trail.Stop();
  EXPECT_FALSE(sparks.IsPlaying());
  EXPECT_EQ(sparks.StopCount(), 1);
}

}  // namespace
}  // namespace render_test
