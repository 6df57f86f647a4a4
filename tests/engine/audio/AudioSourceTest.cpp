/*
 * Checks through small scenes that an audio source counts each play request, notes its time and
 * puts the clip's name into the trace. A clip file with a negative length must be reported as a
 * load problem that names the file and line. Each clip file is written before the scene that
 * refers to it by path.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Trace.h"
#include "support/WorldFixture.h"

namespace {

class AudioSourceTest : public testing_support::WorldFixture {};

TEST_F(AudioSourceTest, EachPlayIsRecordedWithItsClipAndTime) {
  WriteAsset("sounds/Click.yaml", "AudioClip: {name: Click, length: 0.2}");
  LoadScene("Menu", R"(
objects:
  - name: Button Sound
    components: [AudioSource: {clip: sounds/Click.yaml, volume: 0.5, spatialBlend: 0}]
  - name: Silent
    components: [AudioSource: {}]
)");
  engine::TraceCapture trace(Graph().GetTrace());
  // One second passes first, so a play time near 1.0 can be told from the -1 of a source that has
  // not played.
  Seconds(1);
  auto& sound = *Object("Button Sound").GetComponent<engine::AudioSource>();
  sound.Play();
  sound.Play();
  EXPECT_EQ(sound.PlayCount(), 2);
  EXPECT_NEAR(sound.LastPlayTime(), 1.0, 0.02);
  ASSERT_EQ(trace.OfKind("sound").size(), 2u);
  EXPECT_EQ(std::get<std::string>(*engine::FindField(trace.OfKind("sound")[0], "clip")), "Click");

  auto& silent = *Object("Silent").GetComponent<engine::AudioSource>();
  EXPECT_EQ(silent.LastPlayTime(), -1.0);
  silent.Play();
  EXPECT_EQ(silent.PlayCount(), 1) << "a request without a clip is still a request";
}

TEST_F(AudioSourceTest, ANegativeClipLengthIsRefusedWithItsLine) {
  WriteAsset("sounds/Bad.yaml", "AudioClip:\n  name: Bad\n  length: -1");
  const auto problems = LoadProblems("objects: [{name: S, components: [AudioSource: {clip: sounds/Bad.yaml}]}]");
  ASSERT_FALSE(problems.empty());
  EXPECT_NE(problems[0].find("length must not be negative"), std::string::npos) << problems[0];
  EXPECT_NE(problems[0].find("Bad.yaml:3"), std::string::npos) << problems[0];
}

}  // namespace
