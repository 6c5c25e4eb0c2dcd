// The node that shows a tutorial of the objective manager to a player and ends it when she
// presses its action, when a training prompt's time runs out, or when asked; while a prompt
// shows it may hold her input to the tutorial's action and pause the game. Mode 1 shows a
// tutorial of two pages; mode 2 reads a tutorial's state.
//
//   63 GameTutorialStep   (mode 0 prompt, 1 paged prompt, 2 query)
//
// A systemic message is three HUD events and nothing more; a training prompt shows for five
// seconds and animates out over the last half; any other prompt waits for the action.

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/events/ActionGraphValue.h"
#include "engine/core/events/EventListener.h"
#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventMessages.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/events/EventWorld.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/file/LocalizedText.h"
#include "engine/instance/Instance.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "game/actiongraph/GraphInput.h"
#include "game/actiongraph/nodes/NodeSupport.h"
#include "game/actiongraph/nodes/flash/ImageDescriptions.h"
#include "game/actiongraph/nodes/objectives/TutorialCameraFollow.h"
#include "game/npc/BattleConductor.h"
#include "game/player/Player.h"
#include "game/player/regions/RegionManager.h"
#include "game/ui/HudPlayerRecord.h"
#include "game/ui/MenuManagerImpl.h"
#include "game/ui/flash/IScaleformMovieInstance.h"
#include "game/ui/flash/ScaleformManager.h"
#include "game/ui/hud/HudMessageCalls.h"
#include "game/ui/map/MissionObjective.h"
#include "game/ui/map/MissionObjectiveManager.h"
#include "game/ui/map/TutorialSettings.h"

namespace zyn::nodes {

// Show finds the tutorial and keeps it in tutorial_, Display presents it by its type, and Update
// then counts frames or seconds until Finish or End. Both hand back what was taken through
// GiveBack and close with Reset. A systemic message leaves shown_ false and needs no updates.
// Settings, CurrentAction, ShowPrompt, GiveBack and Finish read tutorial_ without a test, so
// callers check first and Reset comes last.
class GameTutorialStep final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 184;
  enum Mode : int32_t { kPrompt = 0, kPaged = 1, kQuery = 2 };
  enum Input : uint32_t { kShow = 0, kEnd = 1, kPlayer = 2 };
  // Mode 0's further inputs, then mode 1's.
  enum PromptInput : uint32_t { kCompleteNow = 4, kPause = 6, kResume = 7 };
  // These numbers differ from mode 0's because a paged node uses input 4 for its second page's
  // camera target. Both page inputs turn the first page, but only kNextPage finishes on the last
  // one.
  enum PagedInput : uint32_t { kNextPage = 5, kNextPageOnly = 6, kRefresh = 7 };
  enum Output : uint32_t { kShown = 0, kNotShown = 1 };
  // Outputs 2 and 3 change meaning with the mode, so each use must know which mode it is in;
  // Finish picks its output by mode_.
  static constexpr uint32_t kPromptCompleted = 2, kPromptPaused = 3, kSecondPageReached = 2, kPagedCompleted = 3;
  /// The pause key of a tutorial's pause of the game.
  static constexpr int32_t kTutorialPause = 3;
  /// The Flash layer that stays while a prompt shows, and the layers switched off with it.
  static constexpr uint32_t kTutorialLayer = 3;
  static constexpr uint32_t kHiddenLayers[] = {1, 4, 5};
  static constexpr uint32_t kLayerBit = 1;
  /// Action types a restriction leaves alone, the one it allows only with +97, and the one that
  /// carries the tutorial's action.
  static constexpr int32_t kFreeTypes[] = {1, 5, 17};
  static constexpr int32_t kGuardedType = 2;
  // The state of this type is an action id and not a plain on or off: ApplyFilter stores the
  // tutorial's action in it and LiftFilter puts back 0.
  static constexpr int32_t kActionType = 19;
  static constexpr int32_t kTypeOff = 0;
  static constexpr int32_t kTypeAll = -1;
  static constexpr float kTrainingSeconds = 5.0f;
  static constexpr float kFadeSeconds = 0.5f;
  static constexpr int32_t kFirstPad = 0;

  GameTutorialStep(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, InputsOf(Read<int32_t>(data, 0)), OutputsOf(Read<int32_t>(data, 0))),
        mode_(Read<int32_t>(data, 0)),
        tutorialId_(Read<uint32_t>(data, 24)),
        force_(Flag(data, 104)),
        allowGuardedType_(Flag(data, 97)),
        pages_{PageOf(data, kFirstPageAt), PageOf(data, kSecondPageAt)} {
    if (mode_ == kQuery) BindSignalInput(kShow);
    if (mode_ != kPrompt && mode_ != kPaged) return;
    BindSignalInput(kShow);
    BindSignalInput(kEnd);
    BindUnsignedInput(kPlayer, &player_.introId, Read<uint32_t>(data, 4));
    BindUnsignedInput(3, &cameraTargets_[0], Read<uint32_t>(data, 8));
    if (mode_ == kPrompt) {
      BindSignalInput(kCompleteNow);
      BindUnsignedInput(5, &lookTargets_[0], Read<uint32_t>(data, 12));
      BindSignalInput(kPause);
      BindSignalInput(kResume);
    } else {
      BindUnsignedInput(4, &cameraTargets_[1], Read<uint32_t>(data, 12));
      BindSignalInput(kNextPage);
      BindSignalInput(kNextPageOnly);
      BindSignalInput(kRefresh);
      BindUnsignedInput(8, &lookTargets_[0], Read<uint32_t>(data, 16));
      BindUnsignedInput(9, &lookTargets_[1], Read<uint32_t>(data, 20));
    }
  }
  ~GameTutorialStep() override {
    if (tutorial_ != nullptr) Reset();
  }
  // The listeners hold a reference to this node and the inputs are bound to its members, so it
  // must stay one object at one address.
  GameTutorialStep(const GameTutorialStep&) = delete;
  GameTutorialStep& operator=(const GameTutorialStep&) = delete;

  // The start step comes before the player is resolved, so the camera listener exists even if the
  // player appears later. Everything after it needs a player: without one, updates and inputs
  // alike are ignored.
  void Activate(uint32_t reason, uintptr_t) override {
    if (mode_ == kQuery) {
      if (reason == kActivateInputWritten && Written(*this, kShow)) Query();
      return;
    }
    if (mode_ != kPrompt && mode_ != kPaged) return;
    if (reason == kActivateStart) {
      // The old listener goes before the new one is built, so a second start never leaves two of
      // them answering the same event.
      cameraComplete_.reset();
      cameraComplete_ = std::make_unique<Listener>("uiplus_tutorial_camera_move_complete", EventListener::kAnyInstance,
                                                   *this, &GameTutorialStep::OnCameraComplete);
      return;
    }
    // The cached instance belongs to the previous intro id and has to be cleared before Resolve,
    // or the new id might not be looked up.
    if (Written(*this, kPlayer)) player_.cached = {0, 0};
    Player* player = PlayerOf(Resolve(*this, player_));
    if (player == nullptr) return;
    if (reason == kActivateUpdate) {
      Update(*player);
      return;
    }
    if (reason != kActivateInputWritten) return;
    // Show runs before End, so writing both in one activation shows the prompt and then ends it.
    // End reads the tutorial's settings and so needs tutorial_ set.
    if (Written(*this, kShow)) Show(*player);
    if (Written(*this, kEnd) && tutorial_ != nullptr) End(*player);
    if (mode_ == kPrompt) PromptInputs(*player);
    if (mode_ == kPaged) PagedInputs(*player);
  }

 private:
  // Page records lie 80 bytes apart: 28 + 80 = 108. The last field read, at +72 of the second
  // page, ends at 108 + 76 = 184, which is kDataBytes. The node-wide flags at 97 and 104 fall
  // between the first page's fields, at +69 and +76 of its record.
  static constexpr uint32_t kFirstPageAt = 28;
  static constexpr uint32_t kSecondPageAt = 108;

  /// One page's presentation settings (offsets from its first word).
  struct Page {
    float transitionSeconds = 0.0f;  ///< +44
    bool alignToCamera = false;      ///< +48
    bool restrictTypes = false;      ///< +68
    uint32_t delayFrames = 0;        ///< +72: frames before the filter lifts and the action counts
    uint32_t followFrames = 0;       ///< +0: frames the player's camera follows the look-at target
    Vector3 followOffset = {};       ///< +4, +8, +12: the followed point's offset from the target
  };
  static Page PageOf(const uint8_t* data, uint32_t at) {
    return {Read<float>(data, at + 44), Flag(data, at + 48), Flag(data, at + 68), Read<uint32_t>(data, at + 72),
            Read<uint32_t>(data, at + 0),
            {Read<float>(data, at + 4), Read<float>(data, at + 8), Read<float>(data, at + 12), 0.0f}};
  }

  // Passes an event on to a member function of the node. The node owns its listeners through
  // unique_ptr, so the reference cannot outlive it.
  class Listener final : public EventListener {
   public:
    Listener(const char* event, uint8_t extraFlags, GameTutorialStep& node, void (GameTutorialStep::*handler)(Msg*))
        : EventListener(event, 0u, nullptr, kUnsetUserWord, kUnsetUserWord, kRegistered | kImmediate | extraFlags),
          node_(node),
          handler_(handler) {}
    void HandleEvent(EventId, Msg* msg) override { (node_.*handler_)(msg); }

   private:
    GameTutorialStep& node_;
    void (GameTutorialStep::*handler_)(Msg*);
  };

  static uint32_t InputsOf(int32_t mode) { return mode == kPrompt ? 8 : mode == kPaged ? 10 : mode == kQuery ? 1 : 0; }
  static uint32_t OutputsOf(int32_t mode) { return mode == kPrompt || mode == kPaged ? 4 : mode == kQuery ? 3 : 0; }
  // Gives null for a missing instance and for one without the player flag, so the callers' single
  // null test covers both.
  static Player* PlayerOf(Instance* instance) {
    return instance != nullptr && (instance->flags & Instance::kPlayerFlag) != 0 ? Player::Of(instance) : nullptr;
  }
  static MissionTutorial* FindTutorial(uint32_t id) {
    // The cast gives null for an id the manager does not know and also for an objective that is no
    // tutorial.
    return dynamic_cast<MissionTutorial*>(GetMissionObjectiveManager().FindObjective(id));
  }
  static const char* Text(uint16_t key) {
    const char* text = GetLocalizedStringByKey(key);
    // Callers build std::string from the result, which must not be done with null, so a missing
    // text becomes an empty one.
    return text != nullptr ? text : "";
  }
  // The text with its first "%d" replaced by the whole completion percent and each "%%" by
  // "%". The text comes from the data, so it is never used as a format: any other conversion
  // stays as written.
  static std::string WithCompletionPercent(const char* text) {
    const std::string_view source(text);
    std::string formatted;
    bool placed = false;
    for (size_t i = 0; i < source.size(); ++i) {
      // At 41.7 percent, "%d%% of %d" becomes "41% of %d": the cast drops the fraction, "%%"
      // shrinks to one sign, and the second "%d" is copied as written. A '%' at the very end sees
      // '\0' as its neighbour and is copied too.
      const char next = i + 1 < source.size() ? source[i + 1] : '\0';
      if (source[i] == '%' && next == '%') {
        formatted += '%';
        ++i;
      } else if (source[i] == '%' && next == 'd' && !placed) {
        formatted += std::to_string(static_cast<int32_t>(RegionManager::GetInstance().GetCompletionPercent()));
        placed = true;
        ++i;
      } else {
        formatted += source[i];
      }
    }
    return formatted;
  }
  static void SendValue(Instance* player, const char* event, AGValue value) {
    if (EventManager* events = GetEventManager()) events->SendByName(event, player, sizeof value, &value, 0);
    // Runs whether or not there was an event manager to send to, so the value is released on both
    // paths.
    value.Release();
  }
  static void SetVariable(Instance& player, const char* name, bool on) {
    VariableRef::MakeInstanceVariable(player, name).SetBool(on ? 1 : 0);
  }
  static GraphInput& Input() { return ActionGraphServicesSlot().Get().Input(); }

  const Page& CurrentPage() const { return pages_[secondPage_ ? 1 : 0]; }
  TutorialSettings Settings() const { return TutorialSettings(tutorial_->Data()); }
  // False for a one-page tutorial as well as on the second page, so a caller that gets false may
  // finish.
  bool OnFirstPageOfTwo() const { return Settings().HasSecondPage() && !secondPage_; }
  uint32_t CurrentAction() const { return secondPage_ ? Settings().SecondAction() : Settings().Action(); }

  void Query() {
    // Looks the tutorial up by id and not through tutorial_, which a query node never sets. An
    // unknown id sends nothing.
    const MissionTutorial* tutorial = FindTutorial(tutorialId_);
    if (tutorial == nullptr) return;
    SendBool(*this, 0, tutorial->State() == MissionObjective::kActive);
    SendBool(*this, 1, tutorial->State() == MissionObjective::kComplete);
    SendUnsigned(*this, 2, TutorialSettings(tutorial->Data()).Action());
  }

  void Show(Player& player) {
    // A prompt already on screen is left alone, so repeated show pulses neither restart its delay
    // nor count as further showings.
    if (shown_) return;
    MissionTutorial* tutorial = FindTutorial(tutorialId_);
    if (tutorial == nullptr) return;
    // Has to be set before Display, whose helpers read the settings through it. It stays set even
    // if Display declines to show.
    tutorial_ = tutorial;
    removal_.reset();
    // The manager announces a removal to no instance.
    removal_ = std::make_unique<Listener>("Objective_Getting_Removed_UsedByCodeOnly", 0, *this,
                                          &GameTutorialStep::OnRemoved);
    Display(player);
    // A single prompt holds the input only when its page asks; a paged one always does.
    const bool prompt = Settings().DisplayType() == TutorialSettings::kPrompt;
    // Tested after Display because only that sets shown_. A training prompt in mode 0 is left out
    // and does not hold the input.
    if (shown_ && (mode_ == kPaged || (prompt && CurrentPage().restrictTypes))) Restrict(player);
  }

  // Until the page's delay has passed only the free types and the tutorial's action work.
  void Restrict(Player& player) {
    for (int32_t type = 0; type < GraphInput::kActionTypeCount; ++type)
      if (!IsFree(type) && type != kGuardedType) Input().SetActionTypeState(type, kTypeOff);
    // Tells Update that this first hold is in force and has to be replaced once the page's delay
    // has run out.
    filterPending_ = true;
    if (PlayerActionTable* table = Input().ActionTable(*player.instance, false)) table->EnableAction(CurrentAction());
  }
  static bool IsFree(int32_t type) {
    for (int32_t free : kFreeTypes)
      if (type == free) return true;
    return false;
  }
  // Takes over from Restrict after the delay. Type 2, untouched until now, is switched off too
  // unless the flag at +97 allows it. The loop also switches off type 19, so the tutorial's action
  // must be written after it.
  void ApplyFilter() {
    for (int32_t type = 0; type < GraphInput::kActionTypeCount; ++type)
      if (!IsFree(type) && (type != kGuardedType || !allowGuardedType_)) Input().SetActionTypeState(type, kTypeOff);
    Input().SetActionTypeState(kActionType, static_cast<int32_t>(CurrentAction()));
  }
  void LiftFilter(Player& player) {
    if (PlayerActionTable* table = Input().ActionTable(*player.instance, false)) table->EnableAll();
    // Type 2 is opened again whatever the flag at +97 says. The loop sets type 19 to -1 along with
    // the rest, so its own value of 0 has to follow.
    for (int32_t type = 0; type < GraphInput::kActionTypeCount; ++type)
      if (!IsFree(type)) Input().SetActionTypeState(type, kTypeAll);
    Input().SetActionTypeState(kActionType, kTypeOff);
  }

  void Display(Player& player) {
    MissionTutorial& tutorial = *tutorial_;
    const TutorialSettings settings = Settings();
    const int32_t largest = settings.LargestShowings();
    const bool complete = tutorial.State() == MissionObjective::kComplete;
    // With a limit of 3, a tutorial shows at counts 0, 1 and 2 and is refused at 3; a negative
    // limit never refuses. A two-page tutorial ignores the limit until it is complete, and force_
    // overrides both the limit and completion.
    const bool show = (!complete && (largest < 0 || tutorial.shownCount < largest)) || force_ ||
                      (settings.HasSecondPage() && !complete);
    if (!show) {
      if (mode_ == kPrompt || !secondPage_) Signal(*this, kNotShown);
      return;
    }
    // A page count that does not suit the node's mode is none of its business.
    const uint32_t type = settings.DisplayType();
    // Systemic messages and training prompts pass in either mode. Another type with the wrong page
    // count, such as a two-page prompt in mode 0, leaves without firing the shown or the not-shown
    // output and without counting a showing.
    if (type != TutorialSettings::kSystemicMessage && type != TutorialSettings::kTrainingPrompt &&
        settings.HasSecondPage() != (mode_ == kPaged))
      return;
    tutorial.SetState(MissionObjective::kActive, false);
    // Counted when shown and not when finished, so Finish already sees this showing: with a limit
    // of 1, the first finish completes the tutorial.
    ++tutorial.shownCount;
    Instance* instance = player.instance;
    const ObjectiveData& data = tutorial.Data();
    // This branch takes neither input nor layers and leaves shown_ false, so there is nothing for
    // Update to time or for GiveBack to undo.
    if (type == TutorialSettings::kSystemicMessage) {
      HudMessageCalls::SendTextEvent(instance, "uiplus_message_label", Text(settings.LabelKey()));
      const bool reportsCompletion = tutorialId_ == RegionManager::GetInstance().GetCompletionTutorialId();
      const std::string description = reportsCompletion ? WithCompletionPercent(Text(data.DescriptionId()))
                                                        : std::string(Text(data.DescriptionId()));
      HudMessageCalls::SendTextEvent(instance, "uiplus_message_desc", description.c_str());
      HudMessageCalls::SendTextEvent(instance, "uiplus_systemic_tutorial", Text(data.TitleId()));
    } else if (type == TutorialSettings::kTrainingPrompt) {
      ShowPrompt(player);
      RequestImage(player);
      StartUpdates();
      HudMessageCalls::SendEvent(instance, "uiplus_training_tutorial_start");
      fadeTimer_ = kTrainingSeconds;
      fadingOut_ = false;
      shown_ = true;
    } else {
      const Page& page = CurrentPage();
      // A look-at target decides between the two camera flags: with a transition time of 1.5 and a
      // target, the attached camera is asked for and aligning is refused; without a target it is
      // the reverse, as far as the page allows aligning. With no transition time, aligning is
      // always sent as false.
      const bool lookAt = lookTargets_[secondPage_ ? 1 : 0] != 0;
      HudMessageCalls::SendTextEvent(instance, "uiplus_tutorial", Text(PageNameKey()));
      if (page.transitionSeconds > 0.0f) {
        SendValue(instance, "uiplus_tutorial_camera_transition_time", AGValue::Float(page.transitionSeconds));
        SendValue(instance, "uiplus_tutorial_useattachedcam", AGValue::Bool(lookAt));
      }
      SendValue(instance, "uiplus_tutorial_aligntocamera",
                AGValue::Bool(page.transitionSeconds > 0.0f && page.alignToCamera && !lookAt));
      SendValue(instance, "uiplus_tutorial_debug_bli", AGValue::Bool(true));
      ShowPrompt(player);
      if (type == TutorialSettings::kPrompt) RequestImage(player);
      shown_ = true;
      // From here on the branch takes things that GiveBack must return: this flag, the other
      // layers, the conductor's attack bit and the player's variables. Anything added here needs
      // its counterpart there.
      player.inTutorial = 1;
      StartUpdates();
      frames_ = 0;
      HideOtherLayers(true);
      BattleConductor::Get().controlFlags &= static_cast<uint8_t>(~BattleConductor::kAttacksOnPlayers);
      SetVariable(*instance, "tutorial_active", true);
      if (settings.AllowsBackButton()) SetVariable(*instance, "allowBackButtonOverride", true);
    }
    if (mode_ == kPrompt || !secondPage_) Signal(*this, kShown);
  }

  uint16_t PageNameKey() const { return secondPage_ && Settings().SecondNameKey() != 0 ? Settings().SecondNameKey() : tutorial_->Data().TitleId(); }

  // The prompt in the player's tutorial movie, with the current page's texts (each falling
  // back to the tutorial's own).
  void ShowPrompt(Player& player) {
    // Changes nothing in the node, so a page turn, a refresh or the end of a camera move can
    // repeat it without counting another showing or restarting the delay.
    const TutorialSettings settings = Settings();
    const ObjectiveData& data = tutorial_->Data();
    uint16_t description = data.DescriptionId();
    uint16_t label = settings.LabelKey();
    if (secondPage_) {
      if (settings.SecondDescriptionKey() != 0) description = settings.SecondDescriptionKey();
      if (settings.SecondLabelKey() != 0) label = settings.SecondLabelKey();
    }
    // A training text, where there is one, wins over both the tutorial's description and the
    // second page's.
    if (settings.DisplayType() == TutorialSettings::kTrainingPrompt && settings.TrainingTextKey() != 0)
      description = settings.TrainingTextKey();
    // The percent is filled in for one particular training tutorial; in others a "%d" appears as
    // written.
    const bool countsCompletion = settings.DisplayType() == TutorialSettings::kTrainingPrompt &&
                                  tutorialId_ == RegionManager::GetInstance().GetTrainingTutorialId();
    const std::string text = countsCompletion ? WithCompletionPercent(Text(description)) : std::string(Text(description));
    GetMenuManagerImpl().DisplayTutorial(IntroIdOfInstance(player.instance), Text(PageNameKey()), text.c_str(),
                                         Text(label), static_cast<int32_t>(settings.DisplayType()),
                                         settings.PromptNumber());
  }

  // The tutorial's picture in the player's tutorial movie, when its record names one; it goes
  // with the movie.
  void RequestImage(const Player& player) const {
    const std::string_view path = tutorial_->Data().ImagePath();
    if (path.empty()) return;
    // A string_view need not end in a zero, and the calls below take C strings, so the path is
    // copied first.
    const std::string image(path);
    char file[MenuManagerImpl::kImagePathSize];
    if (!ImageFileExists(file, sizeof file, image.c_str())) return;
    GetMenuManagerImpl().RequestPanelImage(IntroIdOfInstance(player.instance), image.c_str(), kHudMovieTutorial);
  }

  static void HideOtherLayers(bool hide) {
    ScaleformManager& flash = GetScaleformManager();
    flash.SetOtherLayersSuspended(kTutorialLayer, hide, kLayerBit);
    if (!hide) return;
    for (uint32_t layer : kHiddenLayers) flash.SetLayerSuspended(layer, false, kLayerBit);
  }

  // What every end of a shown prompt gives back: the player's input, the HUD's layers, the
  // conductor's attacks and her tutorial variables.
  void GiveBack(Player& player, bool liftFilter) {
    if (liftFilter) LiftFilter(player);
    player.inTutorial = 0;
    HideOtherLayers(false);
    BattleConductor::Get().controlFlags |= BattleConductor::kAttacksOnPlayers;
    SetVariable(*player.instance, "tutorial_active", false);
    // Reads tutorial_, so GiveBack has to run before Reset forgets the tutorial.
    if (Settings().AllowsBackButton()) SetVariable(*player.instance, "allowBackButtonOverride", false);
    SendValue(player.instance, "uiplus_tutorial_end", AGValue::Bool(true));
  }

  void End(Player& player) {
    const uint32_t type = Settings().DisplayType();
    if (type == TutorialSettings::kSystemicMessage) {
      HudMessageCalls::SendEvent(player.instance, "uiplus_systemic_tutorial_cancel_early");
    } else if (type == TutorialSettings::kTrainingPrompt) {
      // A training prompt is never cut: it animates out and ends through its update.
      if (!fadingOut_ && fadeTimer_ > kFadeSeconds) fadeTimer_ = kFadeSeconds;
      return;
    } else if (shown_) {
      GiveBack(player, CurrentPage().restrictTypes);
      // Ended before it was completed, it no longer runs (a query would see it active).
      tutorial_->SetState(MissionObjective::kInactive, false);
    }
    // Also reached with a tutorial that was looked up but not put on screen; it is simply let go.
    Reset();
  }

  void PromptInputs(Player& player) {
    // Pause wins when both inputs are written together.
    if (Written(*this, kPause)) SetPaused(true);
    else if (Written(*this, kResume)) SetPaused(false);
    if (Written(*this, kCompleteNow) && shown_) Finish(player);
  }
  void SetPaused(bool on) {
    // Freezes and unfreezes only on a change, so the two calls stay paired. Two pause pulses
    // freeze the game once but send true twice.
    if (on != paused_) {
      if (on) ActionGraphServicesSlot().Get().FreezeGame(kTutorialPause);
      else ActionGraphServicesSlot().Get().UnfreezeGame(kTutorialPause);
    }
    paused_ = on;
    SendBool(*this, kPromptPaused, paused_);
  }

  void PagedInputs(Player& player) {
    if (!shown_) return;
    if (Written(*this, kNextPage) || Written(*this, kNextPageOnly)) {
      // With both inputs written on the first page, the page turns once and the prompt is not
      // finished in the same step.
      if (OnFirstPageOfTwo()) TurnPage(player);
      else if (Written(*this, kNextPage)) Finish(player);
    }
    // shown_ is tested again because Finish just above may have closed the prompt and forgotten
    // the tutorial that ShowPrompt reads.
    if (Written(*this, kRefresh) && shown_) ShowPrompt(player);
  }
  void TurnPage(Player& player) {
    // Set first, because the texts, page settings and action used below are all chosen by it. The
    // frame count restarts so that the second page's delay and camera follow run from the turn.
    secondPage_ = true;
    frames_ = 0;
    Signal(*this, kSecondPageReached);
    ShowPrompt(player);
    if (CurrentPage().restrictTypes) Restrict(player);
  }

  void Update(Player& player) {
    if (tutorial_ == nullptr) {
      StopUpdates();
      return;
    }
    // Reached on the update after Finish held down the ending press. It stands before the shown_
    // test because Reset has already cleared that flag, and only now are the updates stopped and
    // the tutorial forgotten.
    if (controlsHeld_) {
      StopUpdates();
      if (PlayerActionTable* table = Input().ActionTable(*player.instance, false)) {
        table->EndLayer(PlayerActionTable::kGraphLayer);
        table->ReleaseAction(heldAction_);
      }
      controlsHeld_ = false;
      Forget();
      return;
    }
    // While the player has no health left, neither the frames nor the training timer move on; the
    // prompt waits.
    if (!shown_ || Settings().DisplayType() == TutorialSettings::kSystemicMessage || !Alive(player)) return;
    if (Settings().DisplayType() == TutorialSettings::kTrainingPrompt) {
      fadeTimer_ -= FrameMultiplier(false) * kSecondsPerFrame;
      // The timer starts at 5.0, so the closing animation begins after 4.5 seconds and Finish
      // follows at 5.0. fadingOut_ lets the movie be called once, and is set even if there is no
      // movie to call.
      if (fadeTimer_ <= kFadeSeconds && !fadingOut_) {
        if (IScaleformMovieInstance* movie =
                GetMenuManagerImpl().GetHudMovie(IntroIdOfInstance(player.instance), kHudMovieTutorial))
          movie->Invoke("_root.AnimateOutTrainingTutorial", nullptr, nullptr, 0, "");
        fadingOut_ = true;
      }
      if (fadeTimer_ <= 0.0f) {
        fadeTimer_ = 0.0f;
        Finish(player);
      }
      return;
    }
    ++frames_;
    const Page& page = CurrentPage();
    const uint32_t lookTarget = lookTargets_[secondPage_ ? 1 : 0];
    // The first update counts as frame 1 and the comparison is strict, so followFrames of 3 moves
    // the camera on frames 1 and 2.
    if (frames_ < page.followFrames && lookTarget != 0) FollowTutorialTarget(*player.instance, lookTarget, page.followOffset);
    // With a delay of 10, the first hold is replaced on frame 11, which is also the first frame on
    // which the action counts. A paged prompt whose page does not restrict gets the action types
    // reset here instead.
    if (filterPending_ && frames_ > page.delayFrames) {
      if (page.restrictTypes) ApplyFilter();
      else Input().ResetActionTypeStates();
      filterPending_ = false;
    }
    if (frames_ > page.delayFrames && Input().IsButtonDown(kFirstPad, CurrentAction())) {
      if (OnFirstPageOfTwo()) TurnPage(player);
      else Finish(player);
    }
  }
  static bool Alive(const Player& player) {
    const HealthComponent* health = FindHealthComponent(player.instance);
    // A player without a health component counts as alive, so her prompt is not stalled.
    return health == nullptr || health->currentHealth > 0;
  }

  void Finish(Player& player) {
    MissionTutorial& tutorial = *tutorial_;
    const TutorialSettings settings = Settings();
    const uint32_t type = settings.DisplayType();
    if (type != TutorialSettings::kSystemicMessage && (!settings.HasSecondPage() || secondPage_)) {
      // With a limit of 2, the first finish leaves the tutorial inactive and free to show again,
      // and the second makes it complete. Without a limit it goes back to inactive each time.
      const int32_t largest = settings.LargestShowings();
      tutorial.SetState(largest >= 0 && tutorial.shownCount >= largest ? MissionObjective::kComplete
                                                                       : MissionObjective::kInactive,
                        false);
    }
    bool resumedHere = false;
    if (settings.EndsPause() && !settings.HasSecondPage() && paused_) {
      SetPaused(false);
      resumedHere = true;
    }
    // A two-page tutorial was held by Show whatever its page says, so it is lifted in any case.
    // Training prompts and systemic messages are left out.
    const bool lift = (CurrentPage().restrictTypes || settings.HasSecondPage()) &&
                      type != TutorialSettings::kTrainingPrompt && type != TutorialSettings::kSystemicMessage;
    GiveBack(player, lift);
    // The press that ended a paused prompt stays held for one update, so the game that resumes
    // does not read it as a fresh press.
    if (resumedHere) {
      if (PlayerActionTable* table = Input().ActionTable(*player.instance, false)) {
        // Remembered now, so the release in Update names the action that was pressed and does not
        // depend on which tutorial or page is current by then.
        heldAction_ = CurrentAction();
        table->BeginLayer(PlayerActionTable::kGraphLayer);
        table->SetActionBool(PlayerActionTable::kGraphLayer, heldAction_, true);
        controlsHeld_ = true;
      }
    }
    Signal(*this, mode_ == kPrompt ? kPromptCompleted : kPagedCompleted);
    Reset();
  }

  // Forgets the shown prompt; a hold of the player's controls keeps the updates (and the
  // tutorial) until the next update lets them go.
  void Reset() {
    // Cleared before the movie is closed. With no player left to resolve, the closing is skipped
    // but the node's own state is still reset.
    if (shown_) {
      shown_ = false;
      if (Player* player = PlayerOf(Resolve(*this, player_))) {
        // The movie plays its close, then goes with the tutorial's picture.
        MenuManagerImpl& menus = GetMenuManagerImpl();
        menus.CloseTutorial(IntroIdOfInstance(player->instance));
        menus.CloseHudElement(IntroIdOfInstance(player->instance), kHudMovieTutorial);
      }
    }
    secondPage_ = false;
    frames_ = 0;
    fadeTimer_ = 0.0f;
    filterPending_ = false;
    fadingOut_ = false;
    if (controlsHeld_) return;
    StopUpdates();
    Forget();
  }
  void Forget() {
    tutorial_ = nullptr;
    removal_.reset();
  }

  void OnRemoved(Msg* msg) {
    const void* payload = msg != nullptr ? msg->GetPayload() : nullptr;
    // The payload, if there is one, names the removed objective; without one the event is taken to
    // mean this tutorial. Removals of other objectives stop at the test below.
    uint32_t id = tutorialId_;
    if (payload != nullptr) memcpy(&id, payload, sizeof id);
    if (id != tutorialId_ || tutorial_ == nullptr) return;
    controlsHeld_ = false;
    Reset();
  }
  void OnCameraComplete(Msg*) {
    // The listener lives from the node's start, so camera moves can end while no prompt shows;
    // ShowPrompt would then have no tutorial to read.
    if (!shown_) return;
    if (Player* player = PlayerOf(Resolve(*this, player_))) ShowPrompt(*player);
  }

  int32_t mode_;
  uint32_t tutorialId_;
  bool force_;
  bool allowGuardedType_;
  Page pages_[2];
  AGInstanceRef player_;
  uint32_t cameraTargets_[2] = {0, 0};  ///< the prompt's attach instances (the HUD places the movie)
  uint32_t lookTargets_[2] = {0, 0};
  // Set by Show and dropped by Forget. It can be non-null while nothing is on screen, so it does
  // not stand in for shown_.
  MissionTutorial* tutorial_ = nullptr;
  bool shown_ = false;
  bool secondPage_ = false;
  uint32_t frames_ = 0;
  float fadeTimer_ = 0.0f;
  bool filterPending_ = false;
  bool controlsHeld_ = false;
  uint32_t heldAction_ = 0;
  bool fadingOut_ = false;
  // Whether this node holds the game frozen. Reset leaves it alone, so a resume pulse still
  // unfreezes the game after the prompt has gone.
  bool paused_ = false;
  std::unique_ptr<Listener> cameraComplete_;
  std::unique_ptr<Listener> removal_;
};

namespace {

const int32_t kTutorialStepRegistered[] = {Add<GameTutorialStep>(63)};

}  // namespace

}  // namespace zyn::nodes
