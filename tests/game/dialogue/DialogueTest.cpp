/*
 * Runs conversations in a scene written as text and checks what the player would notice: label
 * text, panel tweens, camera priority and blend, HUD focus and player control. A test opens a
 * conversation through a DialogueTrigger, then moves it on with DisplayNextSentence() for presses
 * and Frames() for typing. Effects outside the dialogue code are counted by SpeakerProbe and by
 * the Recorder's call list. Frame counts are exact, because one frame types one unit of text, so
 * an added or removed frame shifts the expected strings.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Reflection.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tween.h"
#include "game/movement/ControllerInputManager.h"
#include "game/dialogue/DialogueManager.h"
#include "game/dialogue/DialogueTrigger.h"
#include "game/support/HubScene.h"
#include "game/ui/UIManager.h"
#include "support/GameFixture.h"
#include "support/Recorder.h"

namespace {

using engine::CameraBlendStyle;
using game::DialogueManager;

// Stands in for a character's HumanoidBehavior and ActionTrigger: the names dialogue calls.
class SpeakerProbe : public engine::Component {
 public:
  // This is the name expected on the panel's label: "Nurse Amy", not the object's own name
  // "Nurse".
  std::string CharacterName;
  // Counters rather than flags, so a second call at the end of a conversation shows up as 2
  // instead of passing unnoticed.
  int defaultStates = 0;
  int actions = 0;
  void SetDefaultState() { ++defaultStates; }
  void SetAction() { ++actions; }
  // The scene text sets CharacterName through the string registered here, so renaming the string
  // means changing kScene as well.
  static void Reflect(engine::TypeBuilder<SpeakerProbe>& t) {
    t.field("CharacterName", &SpeakerProbe::CharacterName)
        .op("SetDefaultState", &SpeakerProbe::SetDefaultState)
        .op("SetAction", &SpeakerProbe::SetAction);
  }
};
REGISTER_COMPONENT(SpeakerProbe);

// A rig (free look at 10), the dialogue panel with its canvas group and its open and close tweens, a nurse and three
// conversations: Talk (three lines, the first with the nurse's action and a line event), Empty (no
// lines) and Player (spoken by the player). Events counts end events.
constexpr const char* kScene = R"(
  - name: Main Camera
    components: [Camera: {}, CameraBrain: {}, ImpulseSource: {}]
  - name: Camera Manager
    components:
      - CameraManager: {CameraBrain: Main Camera, MainCamera: Free Look, DefaultCameraShaker: Main Camera}
  - name: Free Look
    components: [FreeLookCamera: {priority: 10, follow: Player}]
  - name: Dialogue
    components:
      - DialogueManager: {nameText: Dialogue/Panel/Name, dialogueText: Dialogue/Panel/Text, DialogueBox: Dialogue/Panel}
    children:
      - name: Panel
        components:
          - CanvasGroup: {}
          - Tween: {id: IsOpen, property: Scale, from: [0, 0, 0], to: [1, 1, 1], duration: 0.3, autoPlay: false}
          - Tween: {id: IsClose, property: Scale, from: [1, 1, 1], to: [0, 0, 0], duration: 0.3, autoPlay: false}
        children:
          - {name: Name, components: [Text: {}]}
          - {name: Text, components: [Text: {}]}
  - name: Nurse
    components: [SpeakerProbe: {CharacterName: Nurse Amy}]
  - name: Talk Camera
    components: [VirtualCamera: {priority: 0}]
  - name: Talk
    components:
      - DialogueTrigger:
          dialogues:
            Human: Nurse
            Focus: Talk Camera
            FiledOfview: 30
            BlendModeStart: {style: EaseIn, time: 1}
            BlendModeEnd: {style: Linear, time: 3}
            DialogueEndEvent: [{target: Events, call: Recorder.Ping}]
            dialogue:
              - {sentences: Hello doctor, Actions: Nurse, TriggerEvents: [{target: Lines, call: Recorder.Ping}]}
              - {sentences: Bed four needs you, TriggerEvents: [{target: Lines, call: Recorder.Ping}]}
              - {sentences: Thank you, TriggerEvents: [{target: Lines, call: Recorder.Ping}]}
  - name: Empty
    components:
      - DialogueTrigger:
          dialogues: {Human: Nurse, Focus: Talk Camera, DialogueEndEvent: [{target: Events, call: Recorder.Ping}]}
  - name: Player Talk
    components:
      - DialogueTrigger:
          isPlayer: true
          dialogues: {Focus: Talk Camera, dialogue: [{sentences: On my way}]}
  - name: Events
    components: [Recorder: {Label: Events}]
  - name: Lines
    components: [Recorder: {Label: Lines}]
)";

// The scene is loaded in the constructor. GoogleTest builds a new fixture for each test, so a test
// may edit the loaded components without affecting the next one.
class DialogueTest : public testing_support::GameFixture {
 protected:
  DialogueTest() {
    // Calls() is reached through the type and not through this world, so entries from an earlier
    // test would otherwise add to EndEvents() and LineEvents().
    testing_support::Recorder::Calls().clear();
    // kScene declares no Player, although the free look follows one and CanControl() looks one up,
    // so the hub text wrapped around it has to supply that object.
    LoadScene("Talk", testing_support::HubScene(kScene));
    // The start work needs this frame: the talk camera is switched off and the closing tween
    // begins. The first test checks both before it triggers anything.
    Frames(1);
  }
  DialogueManager& Manager() { return *DialogueManager::Instance(World()); }
  // The path must name an object that carries a DialogueTrigger: Talk, Empty or Player Talk in
  // this scene.
  void Trigger(const char* path) { Object(path).GetComponent<game::DialogueTrigger>()->TriggerDialogue(); }
  // Reads the label itself, so a check sees the partly typed sentence exactly as it stands on the
  // panel.
  std::string Typed() { return Object("Dialogue/Panel/Text").GetComponent<engine::Text>()->GetText(); }
  std::string Name() { return Object("Dialogue/Panel/Name").GetComponent<engine::Text>()->GetText(); }
  engine::VirtualCamera& TalkCamera() { return *Object("Talk Camera").GetComponent<engine::VirtualCamera>(); }
  engine::CameraBrain& Brain() { return *Object("Main Camera").GetComponent<engine::CameraBrain>(); }
  SpeakerProbe& Nurse() { return *Object("Nurse").GetComponent<SpeakerProbe>(); }
  // A recorded entry is the Recorder's Label, a dot and the op called: Label Events with call Ping
  // gives "Events.Ping". Lines has its own label, which keeps the two counts apart.
  int EndEvents() { return static_cast<int>(std::ranges::count(testing_support::Recorder::Calls(), "Events.Ping")); }
  // Each line's events count their calls: an event that starts an action must run once a line.
  int LineEvents() { return static_cast<int>(std::ranges::count(testing_support::Recorder::Calls(), "Lines.Ping")); }
  bool HudFocus() { return game::UIManager::Instance(World())->IsFocus(); }
  bool PanelTakesInput() {
    const auto& group = *Object("Dialogue/Panel").GetComponent<engine::CanvasGroup>();
    // The two flags have to agree at each call, so the one returned can stand for both. The check
    // is not fatal, so the value still reaches the caller.
    EXPECT_EQ(group.Interactable(), group.BlocksRaycasts());
    return group.Interactable();
  }
  bool CanControl() { return Object("Player").GetComponent<game::ControllerInputManager>()->CanControl; }
  // The index counts Tween components alone, in the order kScene lists them: 0 is IsOpen and 1 is
  // IsClose. The CanvasGroup before them is skipped, because seen grows only once the cast has
  // succeeded.
  engine::TweenState PanelTween(int index) {
    int seen = 0;
    for (const auto& component : Object("Dialogue/Panel").Components()) {
      if (auto* tween = dynamic_cast<engine::Tween*>(component.get()); tween && seen++ == index) return tween->State();
    }
    // The tests expect Playing or Completed, so a tween that is not found fails the check instead
    // of matching it.
    return engine::TweenState::Idle;
  }
};

// Follows one conversation from opening to close and covers both ways a line can finish: typed out
// in full, or cut short by a press.
TEST_F(DialogueTest, ThreeLinesTypeOneCharacterPerFrameUnderTheFocusCameraThenClose) {
  EXPECT_FALSE(Object("Talk Camera").ActiveSelf()) << "the trigger switches its camera off on its first frame";
  EXPECT_EQ(PanelTween(1), engine::TweenState::Playing) << "Init closes the panel";

  Trigger("Talk");
  EXPECT_TRUE(Manager().IsDialoging());
  EXPECT_EQ(Name(), "Nurse Amy");
  EXPECT_EQ(Typed(), "H") << "the first character is on the label in the frame of the start";
  EXPECT_EQ(Nurse().actions, 1);
  EXPECT_EQ(LineEvents(), 1) << "the first line's event, once";
  EXPECT_TRUE(Object("Talk Camera").ActiveSelf());
  // The talk camera rests at priority 0. At 20 it outranks the free look's 10, which is what lets
  // it take over the view.
  EXPECT_EQ(TalkCamera().Priority(), 20);
  EXPECT_FLOAT_EQ(TalkCamera().FieldOfView(), 30.0f);
  EXPECT_TRUE(HudFocus());
  EXPECT_FALSE(CanControl());
  EXPECT_EQ(PanelTween(0), engine::TweenState::Playing);
  // The closing tween lasts 0.3 seconds and has barely begun when the trigger fires. Both tweens
  // drive Scale on the same panel, so leaving it running would set it against the opening one.
  EXPECT_EQ(PanelTween(1), engine::TweenState::Completed) << "running tweens are completed before opening";

  // The brain picks its live camera during a frame, so the raised priority shows in LiveCamera()
  // only after this step.
  Frames(1);
  EXPECT_EQ(Brain().LiveCamera(), &TalkCamera());
  EXPECT_EQ(Brain().ActiveBlend().style, CameraBlendStyle::EaseIn) << "the start blend is in force as it goes live";
  EXPECT_FLOAT_EQ(Brain().ActiveBlend().time, 1.0f);
  EXPECT_EQ(Typed(), "He");
  // The start frame typed one unit and the frame after it a second. Nine more make 11 of the 12,
  // so the sentence is one short of complete.
  Frames(9);
  EXPECT_EQ(Typed(), "Hello docto");
  EXPECT_FALSE(Manager().SentenceTyped());
  Frames(1);  // the 12th frame of a 12-character sentence
  EXPECT_EQ(Typed(), "Hello doctor");
  EXPECT_TRUE(Manager().SentenceTyped());
  EXPECT_TRUE(log_.Contains("Nurse Amy: \"Hello doctor\""));

  EXPECT_EQ(LineEvents(), 1) << "typing runs no line event";

  Manager().DisplayNextSentence();
  EXPECT_EQ(LineEvents(), 2);
  // The press itself types "B", and three frames add "e", "d" and the space.
  Frames(3);
  EXPECT_EQ(Typed(), "Bed ");
  Manager().DisplayNextSentence();  // mid-typing: the rest of line two is never shown
  EXPECT_EQ(Typed(), "T");
  EXPECT_EQ(LineEvents(), 3);
  // "Thank you" has nine units: one at the press and eight in the frames after. The spare frames
  // show that a finished line stays on the label and the conversation waits for a press.
  Frames(20);
  EXPECT_EQ(Typed(), "Thank you");
  // A sentence is logged when it has been typed to its end, so the line that was cut short leaves
  // no entry.
  EXPECT_FALSE(log_.Contains("Nurse Amy: \"Bed four needs you\""));
  EXPECT_EQ(EndEvents(), 0);

  Manager().DisplayNextSentence();  // after the last line
  EXPECT_EQ(LineEvents(), 3);
  EXPECT_FALSE(Manager().IsDialoging());
  EXPECT_EQ(Nurse().defaultStates, 1);
  EXPECT_EQ(EndEvents(), 1);
  EXPECT_EQ(TalkCamera().Priority(), 0);
  EXPECT_FALSE(Object("Talk Camera").ActiveSelf());
  // Checked before another frame runs: the blend must already be in place when the camera's
  // priority drops, since the brain uses it for the change of camera in the next frame.
  EXPECT_EQ(Brain().DefaultBlend().style, CameraBlendStyle::Linear) << "the end blend, set before the camera drops";
  EXPECT_FALSE(HudFocus());
  EXPECT_TRUE(CanControl());
  EXPECT_EQ(PanelTween(1), engine::TweenState::Playing);
  Frames(1);
  EXPECT_EQ(Brain().ActiveBlend().style, CameraBlendStyle::Linear);
}

// In UTF-16 the accented letter is one unit, the emoji is a surrogate pair of two and the "a" is
// one. That makes four units: one at the start and three more frames. While half of the pair is
// typed the label leaves the emoji out, so it never holds a broken character.
TEST_F(DialogueTest, TypingCountsSixteenBitUnitsSoACharacterBeyondThemTakesTwoFrames) {
  Object("Talk").GetComponent<game::DialogueTrigger>()->dialogues.dialogue.front().sentences = "\u00e9\U0001F600a";
  Trigger("Talk");
  EXPECT_EQ(Typed(), "\u00e9") << "two UTF-8 bytes, one unit: the start frame";
  Frames(1);
  EXPECT_EQ(Typed(), "\u00e9") << "the first of the emoji's two units";
  Frames(1);
  EXPECT_EQ(Typed(), "\u00e9\U0001F600");
  Frames(1);
  EXPECT_EQ(Typed(), "\u00e9\U0001F600a");
  EXPECT_TRUE(Manager().SentenceTyped());
}

TEST_F(DialogueTest, AtEndDefaultStateFalseLeavesTheSpeakerActing) {
  // Set on the loaded trigger before it fires, so the conversation starts with this choice.
  Object("Talk").GetComponent<game::DialogueTrigger>()->dialogues.AtEndDefaultState = false;
  Trigger("Talk");
  // The first two presses move on to lines two and three, and the third ends the conversation. No
  // frame is needed in between, because a press does not wait for typing.
  for (int press = 0; press < 3; ++press) Manager().DisplayNextSentence();
  EXPECT_FALSE(Manager().IsDialoging());
  EXPECT_EQ(Nurse().defaultStates, 0);
  EXPECT_EQ(EndEvents(), 1);
}

// The focus has to be checked before anything else changes. HUD focus, line queue, label and
// speaker are all still untouched, so a refused start leaves nothing to undo.
TEST_F(DialogueTest, WithoutFocusOnlyTheErrorIsWritten) {
  Object("Talk").GetComponent<game::DialogueTrigger>()->dialogues.Focus.Reset();
  Trigger("Talk");
  EXPECT_TRUE(log_.Contains("There is No Focus For Dialogue", engine::LogLevel::Error));
  EXPECT_FALSE(Manager().IsDialoging());
  EXPECT_FALSE(HudFocus());
  EXPECT_EQ(Manager().LinesLeft(), 0u);
  EXPECT_EQ(Typed(), "");
  EXPECT_EQ(Nurse().actions, 0);
}

TEST_F(DialogueTest, RestartingWhileOpenDropsTheFirstConversationsEnd) {
  Trigger("Talk");
  // Leaves one of Talk's three lines waiting, so the restart has something to discard.
  Manager().DisplayNextSentence();
  Trigger("Player Talk");
  // If Talk's waiting line were kept, the count here would be 1: one left over, plus one added,
  // minus the one now shown.
  EXPECT_EQ(Manager().LinesLeft(), 0u) << "refilled with the one line of the new conversation, now shown";
  EXPECT_EQ(Name(), "Player") << "a player dialogue without a Human shows the player's name";
  EXPECT_EQ(Typed(), "O");
  // "On my way" has nine units and the first is already typed, so ten frames are more than enough
  // to finish and log it.
  Frames(10);
  EXPECT_TRUE(log_.Contains("Player: \"On my way\""));
  Manager().DisplayNextSentence();
  EXPECT_FALSE(Manager().IsDialoging());
  EXPECT_EQ(EndEvents(), 0) << "Talk's end event never runs; Player Talk has none";
}

TEST_F(DialogueTest, NoLinesOpensAndClosesAtOnceAndStrayPressesDoNothing) {
  // No conversation has been opened yet, so both calls must return without running end events or
  // touching the HUD.
  Manager().DisplayNextSentence();
  Manager().EndDialogue();
  EXPECT_EQ(EndEvents(), 0);
  EXPECT_FALSE(HudFocus());
  EXPECT_FALSE(PanelTakesInput()) << "the panel starts closed";

  // An empty conversation still passes through the normal end: its event runs, the speaker returns
  // to its default state and the camera is back at 0, all within the trigger call.
  Trigger("Empty");
  EXPECT_FALSE(Manager().IsDialoging());
  EXPECT_EQ(EndEvents(), 1);
  EXPECT_EQ(Nurse().defaultStates, 1);
  EXPECT_EQ(TalkCamera().Priority(), 0);
  EXPECT_FALSE(HudFocus());
}

// The panel only fades out when it closes, so its continue control can still be pressed: a press
// after the last line, or during the cutscene or completion its end events started, must not
// end the conversation again.
TEST_F(DialogueTest, PressesAfterTheConversationClosedDoNothingAndTheClosedPanelTakesNoInput) {
  Trigger("Talk");
  EXPECT_TRUE(PanelTakesInput());
  for (int press = 0; press < 3; ++press) Manager().DisplayNextSentence();
  ASSERT_FALSE(Manager().IsDialoging());
  ASSERT_EQ(EndEvents(), 1);
  EXPECT_FALSE(PanelTakesInput());

  Manager().DisplayNextSentence();
  Manager().DisplayNextSentence();
  // EndDialogue() is called directly as well as through a press, because both ways in must check
  // that a conversation is open.
  Manager().EndDialogue();
  EXPECT_EQ(EndEvents(), 1);
  EXPECT_EQ(Nurse().defaultStates, 1) << "the speaker went back to its default action once";
  EXPECT_FALSE(HudFocus());

  // Using the same trigger again shows that a conversation does not use up its lines. With none
  // left it would close at once, as Empty does, and IsDialoging() would be false.
  Trigger("Talk");
  EXPECT_TRUE(Manager().IsDialoging()) << "the next conversation opens as before";
  EXPECT_TRUE(PanelTakesInput());
}

}  // namespace
