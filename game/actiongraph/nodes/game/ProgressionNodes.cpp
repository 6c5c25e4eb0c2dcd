// Nodes that reward the player through her progression: experience awards and points, the
// adrenaline meter, the maximum-health bonus, level-ups, the switch of automatic experience
// awards, and the traits (skills and upgrades) of characters.
//
//   547 GiveExperienceAward      548 GiveXP                    549 Experience_Adrenaline
//   550 ExperienceAdjustMaxHealth 551 ExperienceLevelUp         552 Experience_ToggleAutoXpAward
//   185 AGHasTraitNode           186 AGAddTraitNode

#include "game/actiongraph/ActionGraphServices.h"
#include "game/actiongraph/nodes/instance/InstanceNodeSupport.h"
#include "game/components/CapabilitiesComponent.h"
#include "game/components/GameplayComponentArrays.h"
#include "game/components/Traits.h"
#include "game/net/session/NetSessionQueries.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerTraitSet.h"
#include "game/player/profile/PlayerProfile.h"
#include "game/player/progression/ProgressionRewards.h"
#include "game/player/progression/ProgressionData.h"

namespace zyn::nodes {
namespace progression {

/// The player of an instance that is a player character, or null.
inline Player* PlayerOf(Instance* instance) {
  // The flag is tested before Player::Of is called, and null is accepted, so callers can pass in
  // the result of a failed resolve unchecked.
  return instance != nullptr && (instance->flags & Instance::kPlayerFlag) != 0 ? Player::Of(instance) : nullptr;
}

/// The player a reference names when set (0 names no one).
inline Player* PlayerIfSet(const ActionGraphNode& node, AGInstanceRef& ref) {
  // The call wants somewhere to report a change of the reference; the callers here need only the
  // player, so the answer is dropped.
  bool changed = false;
  return PlayerOf(node.ResolveInstanceRefIfSet(ref, &changed));
}

}  // namespace progression

/// Advances an award of the player's progression and reads its progress (offline only).
class GiveExperienceAward final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 6;
  // Award numbers 0 to 511 are accepted; Activate ignores the node's inputs for 512 and above.
  static constexpr uint32_t kAwardCount = 512;

  GiveExperienceAward(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 4, 2), award_(Read<uint16_t>(data, 4)) {
    BindUnsignedInput(0, &player_.introId, Read<uint32_t>(data, 0));
    BindSignalInput(1);
    BindSignalInput(2);
    // The count has no place in the six-byte record, which holds the player reference and the
    // award number, so it starts at 1.
    BindUnsignedInput(3, &count_, 1);
  }
  void Activate(uint32_t reason, uintptr_t) override {
    // In an online session nothing happens at all: no progress is added, none is read and no
    // output fires.
    if (reason != kActivateInputWritten || award_ >= kAwardCount || !NetManagerBase::IsOffline()) return;
    Player* player = progression::PlayerIfSet(*this, player_);
    if (player == nullptr) return;
    ProgressionRewards& progression = ProgressionRewards::GetInstance();
    // Input 2 advances by one step and input 3 by the count just written, so writing 5 to input 3
    // adds 5. When both arrive together input 2 decides and 1 is added.
    const bool advance = Written(*this, 2) || Written(*this, 3);
    if (advance && progression.AddAwardProgress(*player, award_, Written(*this, 2) ? 1 : static_cast<int32_t>(count_))) {
      Signal(*this, 1);
      progression.RefreshAward(*player, award_);
    }
    // Read after the advance, so output 0 carries the new progress. It is sent even when
    // AddAwardProgress returned false; input 1 alone reads without advancing.
    if (advance || Written(*this, 1)) SendUnsigned(*this, 0, progression.GetAwardProgress(*player, award_));
  }

 private:
  uint32_t award_;
  AGInstanceRef player_;
  uint32_t count_ = 1;
};

/// Gives the player experience points.
class GiveXP final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 9;
  static constexpr const char* kSource = "GiveXP node";

  GiveXP(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 3, 1), campaign_(Flag(data, 8)) {
    BindSignalInput(0);
    BindUnsignedInput(1, &player_.introId, Read<uint32_t>(data, 0));
    BindUnsignedInput(2, &amount_, Read<uint32_t>(data, 4));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    // Writes to the player or the amount only update the bound fields; the award waits for input
    // 0.
    if (reason != kActivateInputWritten || !Written(*this, 0)) return;
    Player* player = progression::PlayerIfSet(*this, player_);
    if (player == nullptr) return;
    const int32_t amount = static_cast<int32_t>(amount_);
    ProgressionRewards::GetInstance().AwardExperience(*player, amount, kSource, campaign_);
    // A campaign award is also recorded with the graph services, with the same amount that was
    // just awarded.
    if (campaign_) ActionGraphServicesSlot().Get().RecordCampaignProgressAward(amount, *player);
    Signal(*this, 0);
  }

 private:
  bool campaign_;
  AGInstanceRef player_;
  uint32_t amount_ = 0;
};

/// Adds to the maximum-health bonus of the player's profile.
class ExperienceAdjustMaxHealth final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 8;

  ExperienceAdjustMaxHealth(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 3, 1) {
    BindUnsignedInput(0, &player_.introId, Read<uint32_t>(data, 0));
    BindIntInput(1, &amount_, Read<int32_t>(data, 4));
    BindSignalInput(2);
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten || !Written(*this, 2)) return;
    Player* player = progression::PlayerIfSet(*this, player_);
    PlayerProfile* profile = player != nullptr ? player->GetProfile() : nullptr;
    // A missing player and a player without a profile end the same way, with no bonus and no
    // signal on output 0.
    if (profile == nullptr) return;
    profile->AddHealthBonus(static_cast<float>(amount_));
    Signal(*this, 0);
  }

 private:
  AGInstanceRef player_;
  int32_t amount_ = 0;
};

/// Gives the player the experience she needs for her next level.
class ExperienceLevelUp final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 4;

  // The node has no outputs, so a graph gets no signal that the level-up took place.
  ExperienceLevelUp(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data) : ActionGraphNode(graph, typeId, 2, 0) {
    BindUnsignedInput(0, &player_.introId, Read<uint32_t>(data, 0));
    BindSignalInput(1);
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten || !Written(*this, 1)) return;
    Player* player = progression::PlayerIfSet(*this, player_);
    // A remotely controlled player gets nothing from this node, unlike in GiveXP, which has no
    // such test.
    if (player == nullptr || player->controlKind == Player::kControlRemote) return;
    ProgressionRewards& progression = ProgressionRewards::GetInstance();
    // The level is not set directly: the award is exactly the experience still missing, so with
    // 300 points to go 300 are given. It names no source and is not marked as campaign experience.
    progression.AwardExperience(*player, progression.GetExperienceToNextLevel(*player), nullptr, false);
  }

 private:
  AGInstanceRef player_;
};

/// Switches the automatic experience awards on (input 0) or off (input 1).
class Experience_ToggleAutoXpAward final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 0;

  Experience_ToggleAutoXpAward(ActionGraphInstance& graph, int32_t typeId, const uint8_t*)
      : ActionGraphNode(graph, typeId, 2, 1) {
    BindSignalInput(0);
    BindSignalInput(1);
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten) return;
    ProgressionRewards& progression = ProgressionRewards::GetInstance();
    if (Written(*this, 0)) progression.SetAutomaticExperience(true);
    // Off is applied after on, so when both inputs are written in one activation the awards end up
    // switched off, and output 0 still fires once.
    if (Written(*this, 1)) progression.SetAutomaticExperience(false);
    if (Written(*this, 0) || Written(*this, 1)) Signal(*this, 0);
  }
};

/// One of fourteen operations on the player's experience and adrenaline meter, chosen by the
/// record's mode; its ports follow the mode.
class Experience_Adrenaline final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 12;
  // The values are the mode numbers stored in the record, so their order is part of the data
  // format. The four state tests must stay together at the end, because Outputs and Run handle
  // them as the range from kIsActive (10) to kIsFull (13).
  enum Mode : int32_t {
    kAwardExperience, kReadExperience, kAddAdrenaline, kReadAmount, kReadFraction, kReadReference, kReadMaximum,
    kHold, kActivateNow, kReset, kIsActive, kIsCooling, kIsHeld, kIsFull, kModeCount
  };
  /// What mode 4 answers when the reference value is not positive.
  static constexpr float kNoReferenceFraction = 100.0f;

  // The port counts go to the base class before mode_ is initialised, so the mode is read from the
  // record again for each of them, and the two helpers are static.
  Experience_Adrenaline(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, Inputs(Read<int32_t>(data, 0)), Outputs(Read<int32_t>(data, 0))),
        mode_(Read<int32_t>(data, 0)) {
    if (mode_ < 0 || mode_ >= kModeCount) return;  // three unbound ports each way: nothing to do
    BindSignalInput(0);
    BindUnsignedInput(1, &player_.introId, Read<uint32_t>(data, 4));
    // The four bytes at offset 8 change meaning with the mode: a whole number for experience, a
    // float for adrenaline, a flag for hold. In the other modes they are not read.
    if (mode_ == kAwardExperience) BindFloatInput(2, &amount_, static_cast<float>(Read<int32_t>(data, 8)));
    if (mode_ == kAddAdrenaline) BindFloatInput(2, &amount_, Read<float>(data, 8));
    if (mode_ == kHold) BindBoolInput(2, &hold_, Flag(data, 8));
  }

  void Activate(uint32_t reason, uintptr_t) override {
    // The mode is tested again because Run treats every mode it does not name as a state test.
    if (reason != kActivateInputWritten || !Written(*this, 0) || mode_ < 0 || mode_ >= kModeCount) return;
    Player* player = progression::PlayerOf(Resolve(*this, player_));
    if (player == nullptr) return;
    Run(*player);
    // Output 0 fires after Run, so a value or test result has already been sent when the graph
    // continues from here.
    Signal(*this, 0);
  }

 private:
  // Input 0 triggers and input 1 names the player; the three modes listed here take a value on
  // input 2 as well.
  static uint32_t Inputs(int32_t mode) {
    if (mode == kAwardExperience || mode == kAddAdrenaline || mode == kHold) return 3;
    return mode >= 0 && mode < kModeCount ? 2 : 3;
  }
  // State tests have output 0 plus a yes and a no output. Hold, activate and reset have output 0
  // alone, and the remaining valid modes add one value output.
  static uint32_t Outputs(int32_t mode) {
    if (mode >= kIsActive && mode < kModeCount) return 3;
    if (mode == kHold || mode == kActivateNow || mode == kReset) return 1;
    return mode >= 0 && mode < kModeCount ? 2 : 3;
  }

  void Run(Player& player) {
    AdrenalineMeter& meter = player.adrenaline;
    // A meter without data counts as having a threshold of 0, so mode 4 then answers 100 and modes
    // 5 and 6 answer 0.
    const float reference = meter.data != nullptr ? meter.data->fullThreshold : 0.0f;
    switch (mode_) {
      case kAwardExperience: {
        // The fraction is cut off toward zero, so 12.9 awards 12 points, and output 1 reports the
        // 12 rather than the input value.
        const auto points = static_cast<int32_t>(amount_);
        ProgressionRewards::GetInstance().AwardExperience(player, points, nullptr, false);
        SendInt(*this, 1, points);
        break;
      }
      case kReadExperience: SendUnsigned(*this, 1, ProgressionRewards::GetInstance().GetExperience(player)); break;
      // The result of Add is sent as a float, 1 for true and 0 for false, not as the amount added.
      case kAddAdrenaline: SendFloat(*this, 1, meter.Add(amount_) ? 1.0f : 0.0f); break;
      case kReadAmount: SendFloat(*this, 1, meter.value); break;
      // A value of 30 against a threshold of 120 gives 0.25. The test for a positive threshold
      // also keeps the division from dividing by zero.
      case kReadFraction: SendFloat(*this, 1, reference > 0.0f ? meter.value / reference : kNoReferenceFraction); break;
      case kReadReference: SendFloat(*this, 1, reference); break;
      case kReadMaximum: SendFloat(*this, 1, meter.data != nullptr ? meter.data->maximum : 0.0f); break;
      // Letting go puts the meter into the charging state whatever state it was in before; the
      // earlier state is not restored.
      case kHold: meter.SetState(hold_ != 0 ? AdrenalineMeter::kHeld : AdrenalineMeter::kCharging); break;
      // Only the request is set here; this node does not change the meter's state itself.
      case kActivateNow: meter.activateNow = 1; break;
      case kReset: meter.Reset(); break;
      default: {
        // The order must match the last four modes, since the mode less kIsActive is the index:
        // mode 12 gives index 2, which is kHeld. A new test mode needs its entry at the same place
        // in both lists.
        static constexpr int32_t kTested[] = {AdrenalineMeter::kActive, AdrenalineMeter::kCooling, AdrenalineMeter::kHeld,
                                              AdrenalineMeter::kFull};
        Signal(*this, meter.state == kTested[mode_ - kIsActive] ? 1 : 2);
        break;
      }
    }
  }

  int32_t mode_;
  AGInstanceRef player_;
  float amount_ = 0.0f;
  uint8_t hold_ = 0;
};

/// Tests whether a character has a trait.
class AGHasTraitNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 8;

  AGHasTraitNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 2, 4), trait_(Read<uint16_t>(data, 0)) {
    BindSignalInput(0);
    BindUnsignedInput(1, &instance_.introId, Read<uint32_t>(data, 4));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten) return;
    // A new reference makes the cached instance stale, so it is cleared even when no test is asked
    // for in this activation. The next Resolve then starts from the new value.
    if (Written(*this, 1)) instance_.cached = {0, 0};
    if (!Written(*this, 0) || trait_ == kNoTraitItem) return;
    Instance* instance = Resolve(*this, instance_);
    // An instance that is not a player character gets no answer at all, not even on the output for
    // a missing trait.
    if (progression::PlayerOf(instance) == nullptr) return;
    const bool has = CharacterHasTrait(instance, trait_);
    // The branch output fires first, then the answer goes out on output 1, and output 0 comes
    // last.
    Signal(*this, has ? 2 : 3);
    SendBool(*this, 1, has);
    Signal(*this, 0);
  }

 private:
  uint32_t trait_;
  AGInstanceRef instance_;
};

/// Gives a character a trait (input 0) or takes it away (input 1): capabilities in the
/// character's component, other traits in the player's trait set.
class AGAddTraitNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 8;
  /// The trait classes kept as capabilities, and the only class a graph may take away from a
  /// player.
  static constexpr int32_t kCapabilityClass = 2;
  static constexpr int32_t kRemovableClass = 6;

  AGAddTraitNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 3, 2), trait_(Read<uint16_t>(data, 0)) {
    BindSignalInput(0);
    BindSignalInput(1);
    BindUnsignedInput(2, &instance_.introId, Read<uint32_t>(data, 4));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten || (!Written(*this, 0) && !Written(*this, 1))) return;
    // The trait's record is looked up on each use, as its class decides where the trait is kept; a
    // number without a record ends the activation.
    const ProgressionTrait* trait = ProgressionData::Current().GetItem(static_cast<int32_t>(trait_));
    Instance* instance = Resolve(*this, instance_);
    if (trait == nullptr || instance == nullptr) return;
    // Input 0 wins when both inputs are written together: the trait is given and not taken away.
    const bool add = Written(*this, 0);
    // This path asks for a capabilities component but not for a player, so it also serves other
    // characters that have one.
    if (trait->type == kCapabilityClass) {
      CapabilitiesComponent* capabilities = FindCapabilitiesComponent(instance);
      if (capabilities == nullptr) return;
      if (add) {
        capabilities->GainTrait(trait_, false);
      } else {
        capabilities->LoseTrait(trait_, false);
      }
      // The signal tells that the request was passed on; no result of the gain or loss is looked
      // at.
      Signal(*this, add ? 0 : 1);
      return;
    }
    Player* player = progression::PlayerOf(instance);
    PlayerTraitSet* traits = player != nullptr ? player->GetTraitSet() : nullptr;
    if (traits == nullptr) return;
    if (add) {
      traits->GainTrait(trait_, false, false);
      Signal(*this, 0);
    } else if (trait->type == kRemovableClass) {
      traits->RemoveTrait(trait_);  // its paired trait goes with it
      Signal(*this, 1);
    }
  }

 private:
  uint32_t trait_;
  AGInstanceRef instance_;
};

namespace {

// The array is there for its initialisers, which call Add once for each type number; the stored
// results are not read in this namespace. A new node class needs an entry here with its number.
const int32_t kProgressionRegistered[] = {
    Add<AGHasTraitNode>(185),        Add<AGAddTraitNode>(186),
    Add<GiveExperienceAward>(547),   Add<GiveXP>(548),
    Add<Experience_Adrenaline>(549), Add<ExperienceAdjustMaxHealth>(550),
    Add<ExperienceLevelUp>(551),     Add<Experience_ToggleAutoXpAward>(552),
};

}  // namespace

}  // namespace zyn::nodes
