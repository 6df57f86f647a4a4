#pragma once
// DialogueManager: the gameplay scene's dialogue panel. Opens a conversation (a Dialogues), types
// its lines one text unit per frame on the panel, frames it with the conversation's focus camera
// and the HUD in focus mode, and closes it after the last line.
//
// StartDialogue: without a Focus, the error "There is No Focus For Dialogue" and nothing else.
//   Otherwise: hide the mission brief; take the conversation's blends, speaker, camera, field of
//   view and AtEndDefaultState; Dialoging(true); show the speaker's name; queue the lines; set the
//   brain's default blend to the start blend (in the same call as raising the camera, so that
//   blend is the one the brain uses when the focus camera goes live); DisplayNextSentence.
//   Starting while open restarts with the new conversation; the first one's end event never runs.
// DisplayNextSentence: with lines left, stop the typing, type the next line, make its Actions
//   act, run its TriggerEvents (its first character is on the panel by then). With none left:
//   the speaker's default action when AtEndDefaultState, then EndDialogue.
// EndDialogue: default blend = the end blend; Dialoging(false); the conversation's end event.
// Dialoging(open): focus camera at the field of view, active and at priority 20 while open,
//   inactive at priority 0 when closed; HUD focus = open; every running tween of DialogueBox
//   completed, then its "IsOpen" or "IsClose" tweens restarted. The panel's canvas group (if it
//   has one) takes input while open only: a closed panel is not pressable, though it may still be
//   fading out. Init closes it the same way.
// Typing: the label is emptied, then each text unit is appended and a frame waited, so a
//   sentence of n units is complete on its n-th frame (the start frame counting as the first).
//   A character outside the 16-bit range is two units: it appears on the second of its frames.
//   Closing does not stop the typing: a last line still being typed finishes on the closing panel.
//   Each line is written to the log (so to the transcript) once fully typed: Name: "text".
//
// DisplayNextSentence and EndDialogue do nothing while no conversation is open (before the first
// one, or after one closed), so a late continue press never fires its end events again. A
// conversation whose records are destroyed while open (their trigger went) closes at the next
// continue press.

#include <deque>
#include <string>

#include "engine/camera/CameraBlendDefinition.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/ReflectFwd.h"
#include "engine/ui/Text.h"
#include "game/dialogue/Dialogues.h"
#include "game/hub/HubManager.h"

namespace game {

class UIManager;

// Instance(world): the dialogue manager of `world`'s loaded scenes; may be absent.
class DialogueManager : public HubManager<DialogueManager, engine::InstanceRead::Searching> {
 public:
  static constexpr int kFocusPriority = 20;
  static constexpr const char* kNoFocus = "There is No Focus For Dialogue";
  static constexpr const char* kOpenTween = "IsOpen";
  static constexpr const char* kCloseTween = "IsClose";

  bool InitFromGameManager = true;
  engine::Ref<engine::Text> nameText;
  engine::Ref<engine::Text> dialogueText;
  // The panel: the object whose Tween components open and close it.
  engine::Ref<engine::GameObject> DialogueBox;

  void Init();
  // `owner`, when given, holds the records: should it be destroyed, the conversation is dropped.
  void StartDialogue(Dialogues& dialogues, engine::Component* owner = nullptr);
  void DisplayNextSentence();
  void EndDialogue();
  void Dialoging(bool open);
  void DialougeOpenAnimation();

  // Whether a conversation is open.
  bool IsDialoging() const { return isDialoging_; }
  // Lines of the open conversation not yet shown.
  size_t LinesLeft() const { return lines_.size(); }
  // Whether the line being shown has all its text on the panel (false before any line).
  bool SentenceTyped() const { return typed_; }
  // The name shown for the current (or last) conversation's speaker.
  const std::string& SpeakerName() const { return speaker_; }

  void AddWatchFields(engine::TraceRecord& sample) const override;
  static void Reflect(engine::TypeBuilder<DialogueManager>& t);

 private:
  engine::Routine TypeSentence(std::string sentence);
  bool RecordsAlive() const;
  // Sets the interactable and blocksRaycasts of DialogueBox's canvas group; DialogueBox is set.
  void PanelTakesInput(bool takes);
  void SetDefaultBlend(const engine::CameraBlendDefinition& blend);

  // Set by Init and by each conversation.
  std::deque<Dialogue*> lines_;
  bool isDialoging_ = false;
  engine::Ref<engine::VirtualCamera> focus_;
  engine::Ref<UIManager> ui_;
  float fieldOfView_ = 0.0f;
  bool defaultState_ = false;
  engine::Ref<engine::GameObject> character_;
  Dialogues* currentDialogue_ = nullptr;
  engine::CameraBlendDefinition blendStart_{engine::CameraBlendStyle::EaseInOut, 2.0f, {}};
  engine::CameraBlendDefinition blendEnd_{engine::CameraBlendStyle::EaseInOut, 2.0f, {}};

  engine::RoutineId typing_;
  bool typed_ = false;
  std::string text_;  // the label's text while typing, so appending reuses its capacity
  std::string speaker_;
  engine::Ref<engine::Component> owner_;
  bool hasOwner_ = false;
};

}  // namespace game
