/*
 * Runs one conversation at a time as a queue of pointers into the caller's records. StartDialogue
 * copies the settings, fills the queue and shows the first line; each DisplayNextSentence takes
 * one line off and types it in a routine, and the call that finds the queue empty closes the
 * panel. The records belong to someone else, so RecordsAlive is asked before they are read again
 * on a later call.
 */
#include "game/dialogue/DialogueManager.h"

#include "engine/core/Log.h"
#include "engine/core/ManagerInstance.h"
#include "engine/core/Trace.h"
#include "engine/reflect/Reflection.h"
#include "engine/runtime/World.h"
#include "engine/ui/Tweens.h"
#include "game/camera/CameraManager.h"
#include "game/dialogue/Speaker.h"
#include "game/hub/GameManager.h"
#include "game/ui/UIManager.h"

namespace game {

void DialogueManager::Reflect(engine::TypeBuilder<DialogueManager>& t) {
  t.about("The dialogue panel: types a conversation line by line under its focus camera")
      .field("InitFromGameManager", &DialogueManager::InitFromGameManager).about("Initialise from the GameManager's first frame instead of its own")
      .field("nameText", &DialogueManager::nameText).about("Label showing the speaker's name")
      .field("dialogueText", &DialogueManager::dialogueText).about("Label the line is typed on")
      .field("DialogueBox", &DialogueManager::DialogueBox).about("The panel, whose tweens \"IsOpen\" and \"IsClose\" open and close it")
      .op("DisplayNextSentence", &DialogueManager::DisplayNextSentence).about("Shows the next line, or closes the conversation after the last")
      .op("EndDialogue", &DialogueManager::EndDialogue).about("Closes the conversation")
      .op("DialougeOpenAnimation", &DialogueManager::DialougeOpenAnimation).about("Restarts the panel's \"IsOpen\" tweens, changing nothing else");
}
REGISTER_COMPONENT(DialogueManager);

DialogueManager* DialogueManager::Instance(engine::World& world) {
  return engine::ManagerInstance<DialogueManager>::Searching(world.Graph());
}

void DialogueManager::Awake() {
  engine::ManagerInstance<DialogueManager>::Claim(*this);
  initFromHub_ = RegisterInit(*this, InitFromGameManager);
}

void DialogueManager::Start() {
  if (!initFromHub_) Init();
}

void DialogueManager::Init() {
  AllDialogues.clear();
  UI = engine::Ref<UIManager>(UIManager::Instance(World()));
  if (DialogueBox) engine::Tweens::Restart(*DialogueBox, kCloseTween);
}

void DialogueManager::StartDialogue(Dialogues& dialogues, engine::Component* owner) {
  // Checked before anything changes, so a refused conversation leaves one that is already open
  // untouched.
  if (!dialogues.Focus) {
    engine::Log::Error(kNoFocus, this);
    return;
  }
  if (UI && UI->missionBrief) UI->missionBrief->SetActive(false);
  BlendModeStart = dialogues.BlendModeStart;
  BlendModeEnd = dialogues.BlendModeEnd;
  m_Character = dialogues.Human;
  currentDialogue = &dialogues;
  owner_ = engine::Ref<engine::Component>(owner);
  hasOwner_ = owner != nullptr;
  // Focus and the field of view must be taken before Dialoging(true), which reads both.
  Focus = dialogues.Focus;
  filedOfView = dialogues.FiledOfview;
  defaultState = dialogues.AtEndDefaultState;
  Dialoging(true);
  // Set before the first line is shown, since the typing routine puts this name in the log.
  speaker_ = m_Character ? speaker::CharacterName(*m_Character) : std::string();
  if (nameText) nameText->SetText(speaker_);
  AllDialogues.clear();
  // The queue holds addresses of vector elements, so the conversation's line list must not be
  // resized while lines are queued.
  for (Dialogue& line : dialogues.dialogue) AllDialogues.push_back(&line);
  SetDefaultBlend(BlendModeStart);
  DisplayNextSentence();
}

// With two lines, StartDialogue shows the first, the next call shows the second and the one after
// that closes. A call during typing does not complete the line: it cuts it off, and a line cut off
// is not logged.
void DialogueManager::DisplayNextSentence() {
  if (!currentDialogue) return;
  // Once the owner is gone the queued pointers dangle; clearing them unread leads into the closing
  // branch below.
  if (!RecordsAlive()) AllDialogues.clear();
  if (AllDialogues.empty()) {
    if (defaultState && m_Character) speaker::SetDefaultState(*m_Character);
    EndDialogue();
    return;
  }
  // Two typing routines at once would both append to the same label.
  StopRoutine(typing_);
  Dialogue& line = *AllDialogues.front();
  AllDialogues.pop_front();
  typing_ = StartRoutine(TypeSentence(line.sentences), "TypeSentence");
  if (line.Actions) speaker::SetAction(*line.Actions);
  line.TriggerEvents.Invoke();
}

void DialogueManager::EndDialogue() {
  if (!currentDialogue) return;
  // The end blend is set before the focus camera is lowered, so the move away from it uses this
  // blend.
  SetDefaultBlend(BlendModeEnd);
  Dialoging(false);
  // Runs last, so a listener that opens another conversation does not have it closed again by this
  // call.
  if (RecordsAlive()) currentDialogue->DialogueEndEvent.Invoke();
}

void DialogueManager::Dialoging(bool IsDialoging) {
  isDialoging = IsDialoging;
  if (engine::VirtualCamera* focus = Focus.Get()) {
    focus->SetFieldOfView(filedOfView);
    focus->GetGameObject().SetActive(IsDialoging);
    focus->SetPriority(IsDialoging ? kFocusPriority : 0);
  }
  if (UI) UI->Focus(IsDialoging);
  if (DialogueBox) {
    // Finishes a half-run opening or closing first, so that it does not pull against the tween
    // started next.
    engine::Tweens::CompleteAll(*DialogueBox);
    engine::Tweens::Restart(*DialogueBox, isDialoging ? kOpenTween : kCloseTween);
  }
}

void DialogueManager::DialougeOpenAnimation() {
  if (DialogueBox) engine::Tweens::Restart(*DialogueBox, kOpenTween);
}

// Takes the sentence by value: the routine lives across frames and needs its own copy, even if the
// record is destroyed meanwhile.
engine::Routine DialogueManager::TypeSentence(std::string sentence) {
  typed = false;
  text_.clear();
  text_.reserve(sentence.size());
  if (dialogueText) {
    dialogueText->SetText(text_);
    dialogueText->Reserve(sentence.size());
  }
  size_t at = 0;
  while (at < sentence.size()) {
    // One UTF-8 sequence is one character: one frame, or two beyond the 16-bit range.
    const auto lead = static_cast<unsigned char>(sentence[at]);
    // The lead byte gives the sequence's length, so a character is never shown half written: é is
    // C3 A9, 0xC3 gives 2, and both bytes are appended together.
    const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (length == 4) co_await engine::NextFrame();
    // Read back from the label before each append, so text set there by other code in between is
    // kept and extended.
    if (dialogueText) text_.assign(dialogueText->GetText());
    text_.append(sentence, at, length);
    at += length;
    if (dialogueText) dialogueText->SetText(text_);
    if (at >= sentence.size()) {
      // Set before the wait below, so the line counts as typed in the same frame its last
      // character appears.
      typed = true;
      engine::Log::Info(speaker_ + ": \"" + sentence + "\"", this);
    }
    co_await engine::NextFrame();
  }
  // An empty sentence never enters the loop and so is finished and logged here, without waiting a
  // frame.
  if (sentence.empty()) {
    typed = true;
    engine::Log::Info(speaker_ + ": \"\"", this);
  }
}

// An empty owner_ can mean that none was given or that it was destroyed; hasOwner_ tells the two
// apart. Without an owner the records count as alive, so the caller must keep them.
bool DialogueManager::RecordsAlive() const { return !hasOwner_ || owner_; }

void DialogueManager::SetDefaultBlend(const engine::CameraBlendDefinition& blend) {
  if (CameraManager* cameras = CameraManager::Instance(World())) cameras->BlendModeChange(blend);
}

void DialogueManager::AddWatchFields(engine::TraceRecord& sample) const {
  sample.fields.emplace_back("DialogueManager.isDialoging", isDialoging);
  // Leaves out the line on show: just after a three-line conversation starts, this reads 2.
  sample.fields.emplace_back("DialogueManager.linesLeft", static_cast<int64_t>(AllDialogues.size()));
  sample.fields.emplace_back("DialogueManager.typed", typed);
}

}  // namespace game
