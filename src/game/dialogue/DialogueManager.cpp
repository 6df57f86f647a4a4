/*
 * Walks a conversation through a queue of pointers to its lines. StartDialogue takes over the
 * settings, opens the panel and shows the first line; each DisplayNextSentence takes one line off
 * the queue and starts a typing routine for it, and an empty queue leads to EndDialogue. The queue
 * and currentDialogue_ point into records held elsewhere, so RecordsAlive is asked before they are
 * used.
 */
#include "game/dialogue/DialogueManager.h"

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/reflect/Reflection.h"
#include "engine/runtime/World.h"
#include "engine/ui/CanvasGroup.h"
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

// Closes the panel directly and not through Dialoging(false), so the focus camera and the HUD's
// focus are left alone. The HUD is looked up only here; a conversation started earlier would leave
// it unchanged.
void DialogueManager::Init() {
  lines_.clear();
  ui_ = engine::Ref<UIManager>(UIManager::Instance(World()));
  if (DialogueBox) {
    engine::Tweens::Restart(*DialogueBox, kCloseTween);
    PanelTakesInput(false);
  }
}

void DialogueManager::StartDialogue(Dialogues& dialogues, engine::Component* owner) {
  if (!dialogues.Focus) {
    engine::Log::Error(kNoFocus, this);
    return;
  }
  if (ui_ && ui_->missionBrief) ui_->missionBrief->SetActive(false);
  blendStart_ = dialogues.BlendModeStart;
  blendEnd_ = dialogues.BlendModeEnd;
  character_ = dialogues.Human;
  // Kept as a bare pointer: when no owner is given, the caller must keep the records alive until
  // the conversation has closed.
  currentDialogue_ = &dialogues;
  owner_ = engine::Ref<engine::Component>(owner);
  // An empty owner_ alone could mean that none was given or that it was destroyed; this flag tells
  // the two apart.
  hasOwner_ = owner != nullptr;
  focus_ = dialogues.Focus;
  fieldOfView_ = dialogues.FiledOfview;
  defaultState_ = dialogues.AtEndDefaultState;
  // Reads focus_ and fieldOfView_, so both must be set before this call.
  Dialoging(true);
  speaker_ = character_ ? speaker::CharacterName(*character_) : std::string();
  if (nameText) nameText->SetText(speaker_);
  lines_.clear();
  for (Dialogue& line : dialogues.dialogue) lines_.push_back(&line);
  SetDefaultBlend(blendStart_);
  DisplayNextSentence();
}

void DialogueManager::DisplayNextSentence() {
  // A press on a closed panel (one still fading out, or a stray click) must not end the
  // conversation a second time: its end events start cutscenes and complete levels.
  if (!isDialoging_) return;
  // With the records gone the queued pointers are dropped unread, and the empty queue then closes
  // the conversation.
  if (!RecordsAlive()) lines_.clear();
  if (lines_.empty()) {
    if (defaultState_ && character_) speaker::SetDefaultState(*character_);
    EndDialogue();
    return;
  }
  // Two typing routines would otherwise append to the same label.
  StopRoutine(typing_);
  // Refers to the record itself and not to the queue's slot, so it stays valid after pop_front.
  Dialogue& line = *lines_.front();
  lines_.pop_front();
  typing_ = StartRoutine(TypeSentence(line.sentences), "TypeSentence");
  if (line.Actions) speaker::SetAction(*line.Actions);
  // Comes last because an event may start or end a conversation, and no later step here then works
  // on changed state.
  line.TriggerEvents.Invoke();
}

void DialogueManager::EndDialogue() {
  if (!isDialoging_) return;
  // Set before the focus camera is switched off, so that the way back to the other camera uses the
  // end blend.
  SetDefaultBlend(blendEnd_);
  Dialoging(false);
  // The conversation already counts as closed here, so an event that calls EndDialogue returns at
  // once, and one that starts a new conversation does not have it closed again.
  if (currentDialogue_ && RecordsAlive()) currentDialogue_->DialogueEndEvent.Invoke();
}

void DialogueManager::Dialoging(bool open) {
  isDialoging_ = open;
  if (engine::VirtualCamera* focus = focus_.Get()) {
    focus->SetFieldOfView(fieldOfView_);
    focus->GetGameObject().SetActive(open);
    focus->SetPriority(open ? kFocusPriority : 0);
  }
  if (ui_) ui_->Focus(open);
  if (DialogueBox) {
    // Finishes a fade still under way, so that an opening and a closing tween do not pull on the
    // panel together.
    engine::Tweens::CompleteAll(*DialogueBox);
    engine::Tweens::Restart(*DialogueBox, isDialoging_ ? kOpenTween : kCloseTween);
    PanelTakesInput(open);
  }
}

void DialogueManager::PanelTakesInput(bool takes) {
  // The tweens only fade the panel; its canvas group also decides whether it is pressable.
  if (engine::CanvasGroup* group = DialogueBox->GetComponent<engine::CanvasGroup>()) {
    group->SetInteractable(takes);
    group->SetBlocksRaycasts(takes);
  }
}

void DialogueManager::DialougeOpenAnimation() {
  if (DialogueBox) engine::Tweens::Restart(*DialogueBox, kOpenTween);
}

// Takes the sentence by value, since the routine runs over many frames and the record may be
// destroyed meanwhile.
engine::Routine DialogueManager::TypeSentence(std::string sentence) {
  typed_ = false;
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
    // The lead byte gives the length: 0x41 is 1 byte, 0xC3 is 2, 0xE2 is 3 and 0xF0 is 4. A stray
    // continuation byte counts as 1, so the loop still advances; a sequence cut off at the end is
    // appended as far as it goes.
    const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (length == 4) co_await engine::NextFrame();
    // Starts from what the label shows now, so a text set on it between frames is kept and typed
    // onto.
    if (dialogueText) text_.assign(dialogueText->GetText());
    text_.append(sentence, at, length);
    at += length;
    if (dialogueText) dialogueText->SetText(text_);
    // Tested before the wait, so typed_ turns true in the frame that shows the last character: for
    // "Hi", the second.
    if (at >= sentence.size()) {
      typed_ = true;
      engine::Log::Info(speaker_ + ": \"" + sentence + "\"", this);
    }
    co_await engine::NextFrame();
  }
  // An empty sentence never enters the loop, so it is marked typed and logged here.
  if (sentence.empty()) {
    typed_ = true;
    engine::Log::Info(speaker_ + ": \"\"", this);
  }
}

bool DialogueManager::RecordsAlive() const { return !hasOwner_ || owner_; }

void DialogueManager::SetDefaultBlend(const engine::CameraBlendDefinition& blend) {
  if (CameraManager* cameras = CameraManager::Instance(World())) cameras->BlendModeChange(blend);
}

void DialogueManager::AddWatchFields(engine::TraceRecord& sample) const {
  // linesLeft leaves out the line on show: a conversation of three lines reads 2 while its first
  // is up.
  sample.fields.emplace_back("DialogueManager.isDialoging", isDialoging_);
  sample.fields.emplace_back("DialogueManager.linesLeft", static_cast<int64_t>(lines_.size()));
  sample.fields.emplace_back("DialogueManager.typed", typed_);
}

}  // namespace game
