/*
 * Checks character selection, from the exchange of the player's visible model to the components
 * that follow it, plus smaller behaviours that drive animators: random poses, the ragdoll delay
 * and state behaviours that write a bool. Build makes a hub, a player with four child models and a
 * manager with one entry per model, then runs a frame so that Init ties each entry to its child.
 * After that an entry keeps its model, while the children change places with every switch to a
 * model that isn't first. Tests therefore look up a chosen model through m_Characters and use
 * child order just to see what is shown first.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/random/Random.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/World.h"
#include "game/cutscenes/TimelineHandler.h"
#include "game/movement/CharacterAbility.h"
#include "game/movement/CharacterController.h"
#include "game/movement/CharactersManager.h"
#include "game/movement/RagDoll.h"
#include "game/actions/poses.h"
#include "support/GameFixture.h"

namespace characters_test {
namespace {

// Hold writes Held as true on enter, during updates and on exit, while Wave clears it when left.
// The transitions take no time, so Go alone decides when Hold is entered and left, and Wave has no
// transition out: a test must cross-fade away from it.
constexpr std::string_view kModelController = R"(AnimatorController:
  parameters: [{name: pose, type: Int}, {name: Held, type: Bool}, {name: Go, type: Bool}]
  clips: [{name: Idle, length: 1}]
  layers:
    - name: Base
      states:
        - name: Idle
          clip: Idle
        - name: Hold
          clip: Idle
          behaviours: [{m_AnimatorSetBool: {BoolString: Held, BoolEnterValue: true, BoolUpdate: true, BoolExitValue: true}}]
        - name: Wave
          clip: Idle
          behaviours: [{m_AnimatorExitBool: {BoolString: Held}}]
      transitions:
        - {from: Idle, to: Hold, duration: 0, conditions: [{parameter: Go, mode: If}]}
        - {from: Hold, to: Wave, duration: 0, conditions: [{parameter: Go, mode: IfNot}]}
)";

// A hub whose player holds the four models A, B, C, D (each with its own avatar), and a
// CharactersManager with one controller per character.
class SelectionTest : public testing_support::GameFixture {
 protected:
  // Every model gets a controller file of its own, though the text is the same, so a test can tell
  // by the asset which one the player received.
  SelectionTest() {
    WriteAsset("c/Model.yaml", kModelController);
    for (const char* name : {"A", "B", "C", "D"}) {
      WriteAsset(std::string("c/") + name + ".yaml", kModelController);
      WriteAsset(std::string("c/") + name + "Avatar.yaml", "Avatar: {bones: []}\n");
    }
  }
  // The text in more is appended as further root objects and needs their two-space indentation.
  // The text in playerComponents continues a bracketed list, so it has to begin with a comma.
  // Models and m_Characters entries are written in the same order, which Init relies on to pair
  // them.
  void Build(std::string_view more = {}, std::string_view playerComponents = {}) {
    std::string models;
    for (const char* name : {"A", "B", "C", "D"}) {
      models += std::string("      - {name: ") + name + ", components: [Animator: {avatar: c/" + name + "Avatar.yaml}]}\n";
    }
    LoadScene("S", R"(objects:
  - name: Hub
    components: [GameManager: {Player: Player}]
  - name: Player
    components: [Animator: {controller: c/Model.yaml})" + std::string(playerComponents) + R"(]
    children:
)" + models + R"(  - name: Characters
    components:
      - CharactersManager:
          m_Characters:
            - {m_AnimatorController: c/A.yaml}
            - {m_AnimatorController: c/B.yaml}
            - {m_AnimatorController: c/C.yaml}
            - {m_AnimatorController: c/D.yaml}
)" + std::string(more));
    Frames(1);  // the hub runs the manager's Init
  }
  game::CharactersManager& Manager() { return *Object("Characters").GetComponent<game::CharactersManager>(); }
  engine::Animator& PlayerAnimator() { return *Object("Player").GetComponent<engine::Animator>(); }
  std::string ChildName(size_t index) { return Object("Player").GetTransform().GetChild(index)->GetGameObject().Name(); }
  // Joins the names of the first four children into one string such as "CABD". The player must
  // have at least four children.
  std::string Order() {
    std::string order;
    for (size_t i = 0; i < 4; ++i) order += ChildName(i);
    return order;
  }
};

// Records the player object's activations, to see it off during the exchange.
class ActivationProbe : public engine::Component {
 public:
  int enables = 0;
  int disables = 0;
  static void Reflect(engine::TypeBuilder<ActivationProbe>&) {}

 protected:
  void OnEnable() override { ++enables; }
  void OnDisable() override { ++disables; }
};

TEST_F(SelectionTest, ChangingToTheThirdModelShowsItFirstAndStoresTheChoice) {
  Build();
  EXPECT_EQ(Manager().player.Get(), &PlayerAnimator());
  Manager().ChangePlayerCharacter(2);

  // C moves to the front and the others keep their order behind it; swapping C with A would have
  // given "CBAD".
  EXPECT_EQ(Order(), "CABD");
  for (const char* name : {"A", "B", "D"}) EXPECT_FALSE(Object(std::string("Player/") + name).ActiveSelf()) << name;
  EXPECT_TRUE(Object("Player/C").ActiveInHierarchy());
  EXPECT_TRUE(Object("Player").ActiveSelf());
  EXPECT_EQ(PlayerAnimator().Controller(), Manager().m_Characters[2].m_AnimatorController.Get());
  EXPECT_EQ(PlayerAnimator().GetAvatar().Path(), "c/CAvatar.yaml");
  // The stored number is the index into m_Characters, not the place among the children, which is 0
  // for C by now.
  EXPECT_EQ(World().Preferences().GetInt("PlayerCharacter"), 2);
  // Child number "PlayerCharacter" is now B, hidden: lookups of the current model take the
  // visible one instead.
  EXPECT_EQ(ChildName(2), "B");
}

// The movement controller leans the model it names and the cutscene handler hands that model to
// cutscenes: after a switch both name the chosen model, not the one the scene started with.
TEST_F(SelectionTest, ChangingTheCharacterPointsTheControllerAndTheCutsceneHandlerAtTheChosenModel) {
  Build({}, ", CharacterController: {m_Character: Player/A}, TimelineHandler: {m_Character: Player/A}");
  auto& controller = *Object("Player").GetComponent<game::CharacterController>();
  auto& handler = *Object("Player").GetComponent<game::TimelineHandler>();
  // Going through 2, 1 and 0 makes child places and indices disagree: after the first switch the
  // order is CABD, so child 1 is A while choice 1 means B. The model is therefore taken from the
  // entry.
  for (int chosen : {2, 1, 0}) {
    Manager().ChangePlayerCharacter(chosen);
    engine::Animator* model = Manager().m_Characters[static_cast<size_t>(chosen)].Character.Get();
    EXPECT_EQ(controller.m_Character.Get(), model) << chosen;
    EXPECT_EQ(handler.m_Character.Get(), model) << chosen;
    EXPECT_TRUE(model->GetGameObject().ActiveInHierarchy()) << chosen;
  }
}

TEST_F(SelectionTest, ChangingToTheFirstModelKeepsItFirstAndStillCyclesThePlayer) {
  Build();
  auto* probe = Object("Player").AddComponent<ActivationProbe>();
  Manager().ChangePlayerCharacter(0);
  EXPECT_EQ(Order(), "ABCD");
  EXPECT_TRUE(Object("Player/A").ActiveSelf());
  // Choosing the model already in front still switches the player off and on once, so components
  // on the player see one OnDisable and one OnEnable for every valid choice tested here.
  EXPECT_EQ(probe->disables, 1);
  EXPECT_EQ(probe->enables, 2);  // once when added, once at the end of the exchange
  EXPECT_EQ(World().Preferences().GetInt("PlayerCharacter"), 0);
}

TEST_F(SelectionTest, AnIndexOutsideTheCharactersIsLoggedAndChangesNothing) {
  Build();
  // A stored value of 1 differs from both rejected indices and from 0, so an unwanted write would
  // be noticed. With four entries the valid range is 0 to 3, and 4 and -1 lie just outside it.
  World().Preferences().SetInt("PlayerCharacter", 1);
  Manager().ChangePlayerCharacter(4);
  Manager().ChangePlayerCharacter(-1);
  EXPECT_EQ(Order(), "ABCD");
  EXPECT_EQ(World().Preferences().GetInt("PlayerCharacter"), 1);
  EXPECT_TRUE(log_.Contains("CharactersManager: no character 4 to change to (4 entries)", engine::LogLevel::Error));
  EXPECT_TRUE(log_.Contains("CharactersManager: no character -1 to change to (4 entries)", engine::LogLevel::Error));
}

TEST_F(SelectionTest, InitWithTooFewModelsBindsWhatThereIsAndSaysWhatIsMissing) {
  LoadScene("S", R"(objects:
  - name: Hub
    components: [GameManager: {Player: Player}]
  - name: Player
    components: [Animator: {}]
    children: [{name: A, components: [Animator: {}]}]
  - name: Characters
    components: [CharactersManager: {m_Characters: [{}, {}, {}, {}]}]
)");
  Frames(1);
  EXPECT_EQ(Manager().m_Characters[0].Character.Get(), Object("Player/A").GetComponent<engine::Animator>());
  // Entries without a child to pair with stay empty instead of failing the whole Init, so code
  // using Character has to expect null.
  EXPECT_FALSE(Manager().m_Characters[1].Character);
  EXPECT_TRUE(log_.Contains("CharactersManager: 4 character models are needed; m_Characters has 4 entries and the player 1 children"));
}

TEST_F(SelectionTest, PosesKeepDesignerValuesAndDrawOthersFromOneToEleven) {
  // 12 is kept although drawn poses end at 11; 0 and 13 lie just outside the accepted values and
  // are replaced.
  Build(R"(  - name: Kept
    components: [Animator: {controller: c/Model.yaml}, poses: {pose: 12}]
  - name: Zero
    components: [Animator: {controller: c/Model.yaml}, poses: {pose: 0}]
  - name: High
    components: [Animator: {controller: c/Model.yaml}, poses: {pose: 13}]
)");
  Frames(1);
  EXPECT_EQ(Object("Kept").GetComponent<engine::Animator>()->GetInteger("pose"), 12);
  std::set<int> drawn;
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    // Seeding comes before Build because the poses are drawn once the scene runs. Fixed seeds
    // repeat the same draws on each run: 40 seeds with two objects give 80 values, enough for both
    // ends, 1 and 11, to appear.
    World().GetRandom().Seed(seed);
    Build(R"(  - name: Zero
    components: [Animator: {controller: c/Model.yaml}, poses: {pose: 0}]
  - name: High
    components: [Animator: {controller: c/Model.yaml}, poses: {pose: 13}]
)");
    Frames(1);
    for (const char* name : {"Zero", "High"}) {
      const int pose = Object(name).GetComponent<game::poses>()->pose;
      EXPECT_EQ(Object(name).GetComponent<engine::Animator>()->GetInteger("pose"), pose);
      drawn.insert(pose);
    }
  }
  // The set is sorted, so its first and last elements are the smallest and largest pose drawn.
  EXPECT_EQ(*drawn.begin(), 1);
  EXPECT_EQ(*drawn.rbegin(), 11);
}

TEST_F(SelectionTest, RagDollDisablesItsAnimatorWithinOneToFourSecondsAndKeepsItOff) {
  Build(R"(  - name: Body
    components: [Animator: {controller: c/Model.yaml}, RagDoll: {}]
)");
  auto& animator = *Object("Body").GetComponent<engine::Animator>();
  // The delay is random, so the test reads it and checks 0.1 s on either side, a margin of several
  // frames.
  const float when = Object("Body").GetComponent<game::RagDoll>()->SwitchTime();
  EXPECT_GE(when, 1.0f);
  EXPECT_LE(when, 4.0f);
  Seconds(when - 0.1);
  EXPECT_TRUE(animator.Enabled());
  Seconds(0.2);
  EXPECT_FALSE(animator.Enabled());
  // Switching the animator back on lasts less than a frame: the ragdoll keeps disabling it after
  // its time has come, not just once.
  animator.SetEnabled(true);
  Frames(1);
  EXPECT_FALSE(animator.Enabled());
}

TEST_F(SelectionTest, StateBehavioursSetTheirBoolOnEnterUpdateAndExit) {
  Build();
  engine::Animator& a = PlayerAnimator();
  a.SetBool("Go", true);
  Frames(2);
  ASSERT_EQ(a.GetCurrentAnimatorStateInfo(0).name, "Hold");
  EXPECT_TRUE(a.GetBool("Held"));
  // Without the update moment Held would stay false, because Hold is not entered again.
  a.SetBool("Held", false);  // the update moment sets it again
  Frames(1);
  EXPECT_TRUE(a.GetBool("Held"));
  a.SetBool("Go", false);  // Hold -> Wave: the exit value of Hold (true) holds after the state
  Frames(2);
  ASSERT_EQ(a.GetCurrentAnimatorStateInfo(0).name, "Wave");
  EXPECT_TRUE(a.GetBool("Held"));
  // A fade of zero length leaves Wave within the call itself, so Held is read without running
  // another frame.
  a.CrossFadeInFixedTime("Idle", 0.0f);  // leaving Wave clears it
  EXPECT_FALSE(a.GetBool("Held"));
}

TEST_F(SelectionTest, AnUnknownStateBehaviourFailsTheControllerWithItsName) {
  WriteAsset("c/Bad.yaml", R"(AnimatorController:
  parameters: [{name: Held, type: Bool}]
  clips: [{name: Idle, length: 1}]
  layers: [{name: Base, states: [{name: Idle, clip: Idle, behaviours: [{m_AnimatorSetBol: {}}]}]}]
)");
  const auto problems = LoadProblems("objects: [{name: X, components: [Animator: {controller: c/Bad.yaml}]}]\n");
  // One misspelt behaviour yields one problem, and its text gives the position in the list, the
  // unknown name and the closest known one.
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("behaviours[0]: unknown state behaviour 'm_AnimatorSetBol' (did you mean 'm_AnimatorSetBool'"), std::string::npos)
      << problems[0];
}

TEST_F(SelectionTest, SwimingMoveWritesItsNameToTheLog) {
  game::Swiming swimming;
  // Init takes three null pointers here, and Move still works because it does no more than log in
  // this state.
  swimming.Init(nullptr, nullptr, nullptr);
  swimming.Move();
  EXPECT_TRUE(log_.Contains("Swiming"));
}

}  // namespace
}  // namespace characters_test
