// Instance nodes that bind the player to an object for an interactive sequence: the player's
// anim goals and variables start it, and the listed inventory link slots hold the object
// while the player is hosted by it.
//
//   194 AGInteractiveSequenceToggle

#include "engine/anim/graph/components/AnimatedComponent.h"
#include "engine/anim/graph/components/AnimatedComponentArray.h"
#include "engine/anim/graph/states/AnimGoals.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/symbols/Symbol.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/InstanceArray.h"
#include "game/actiongraph/nodes/instance/InstanceNodeSupport.h"
#include "game/components/inventory/InventoryArrays.h"
#include "game/components/inventory/InventoryLinks.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"

namespace zyn::nodes {

/// Enters and leaves an interactive sequence: the player's sequence names the object, and
/// the object is linked into the listed inventory slots once the player is hosted by it.
class AGInteractiveSequenceToggle final : public ActionGraphNode {
 public:
  /// The fixed record before the counted list of link slots.
  static constexpr uint32_t kDataBytes = 40;
  static constexpr uint32_t kVariableCount = 5;
  static constexpr uint32_t kSequenceGoal = 8;
  static constexpr uint32_t kMoveSetGoal = 0;
  static constexpr uint32_t kClusterGoal = 1;

  AGInteractiveSequenceToggle(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 4, 2),
        linkWhenHosted_(Flag(data, 8)),
        unlinkWhenLeft_(Flag(data, 9)),
        anyObject_(Flag(data, 10)),
        sequenceGoal_(Read<uint32_t>(data, 32)) {
    BindUnsignedInput(0, &player_.introId, Read<uint32_t>(data, 0));
    BindUnsignedInput(1, &object_.introId, Read<uint32_t>(data, 4));
    BindSignalInput(2);
    BindSignalInput(3);
    // The variables in the order they are set: names at +20, +16, +18, +22, +24 with the
    // values at +13, +11, +12, +14, +15.
    constexpr uint32_t kNames[kVariableCount] = {20, 16, 18, 22, 24};
    constexpr uint32_t kValues[kVariableCount] = {13, 11, 12, 14, 15};
    for (uint32_t i = 0; i < kVariableCount; ++i) variables_[i] = {Read<uint16_t>(data, kNames[i]), data[kValues[i]]};
    // The link slots, a counted list after the record; a list reaching past the graph's
    // data is taken as empty.
    const uint32_t count = Read<uint32_t>(data, 36);
    if (count != 0 && TailFits(graph, data + kDataBytes, uint64_t{count} * sizeof(int32_t))) {
      slots_ = data + kDataBytes;
      slotCount_ = count;
    }
  }

  void Activate(uint32_t reason, uintptr_t) override {
    Instance* playerInstance = Resolve(*this, player_);
    Player* player = playerInstance != nullptr ? GetPlayerList().FindPlayerOf(*playerInstance) : nullptr;
    if (player == nullptr) return;
    Instance* object = Resolve(*this, object_);
    if (object != nullptr) objectHandle_ = object->handle;
    const Instance* sequence = SequenceObject(*player);
    const bool ours = sequence != nullptr && sequence == object;
    if (reason == kActivateInputWritten) {
      if (Written(*this, 2)) {
        if (sequence == nullptr || (!ours && anyObject_)) Enter(*player, object);
      } else if (Written(*this, 3) && ((sequence != nullptr && ours) || anyObject_)) {
        player->inInteractiveSequence = false;
        if (unlinkWhenLeft_) {
          pendingUnlink_ = true;
          StartUpdates();
        } else {
          Unlink(*player);
          StopUpdates();
        }
      }
      return;
    }
    if (reason != kActivateUpdate) return;
    const bool hosted = HasGoal(*player, kMoveSetGoal, AnimGoalMoveSetId("HostedState"));
    const bool down = HasGoal(*player, kMoveSetGoal, AnimGoalMoveSetId("Impaired")) &&
                      HasGoal(*player, kClusterGoal, AnimGoalClusterId("Death"));
    if (pendingLink_) {
      if (hosted && ours) {
        Link(*player);
        pendingLink_ = false;
      }
    } else if (pendingUnlink_) {
      if (!hosted && !down) {
        Unlink(*player);
        pendingUnlink_ = false;
        StopUpdates();
      }
    } else if ((!hosted && !down) || (sequence != nullptr && !ours)) {
      Unlink(*player);
      pendingLink_ = pendingUnlink_ = false;
      StopUpdates();
    }
  }

 private:
  struct Variable {
    uint16_t name;
    uint8_t value;
  };

  // The object the player's sequence names while its flag is set and the object lives.
  static const Instance* SequenceObject(const Player& player) {
    return player.inInteractiveSequence ? GetInstance(player.interactiveSequenceObject) : nullptr;
  }
  static bool HasGoal(const Player& player, uint32_t goal, uint32_t value) {
    AnimatedComponent* animated = player.instance != nullptr ? FindAnimatedComponent(*player.instance) : nullptr;
    return animated != nullptr && animated->GetAnimGoal(goal) == value;
  }

  void Enter(Player& player, Instance* object) {
    Instance& playerInstance = *player.instance;
    const bool wasHosted = HasGoal(player, kMoveSetGoal, AnimGoalMoveSetId("HostedState"));
    if (AnimatedComponent* animated = FindAnimatedComponent(playerInstance)) {
      animated->SetAnimGoal(static_cast<int32_t>(kSequenceGoal), sequenceGoal_);
    }
    for (const Variable& variable : variables_) {
      VariableRef(playerInstance, Symbol::FromId(variable.name)).SetBool(variable.value);
    }
    player.inInteractiveSequence = true;
    player.interactiveSequenceObject = object != nullptr ? object->handle : InstanceHandle{0, 0};
    if (linkWhenHosted_) pendingLink_ = true;
    else Link(player);
    if (wasHosted) {
      if (EventManager* events = GetEventManager()) {
        events->SendByName("ISS_AnimGraph_ReEnter_FromAGCode", &playerInstance, 0, nullptr, 0);
      }
    }
    StartUpdates();
  }
  // The object goes into (or out of) each listed slot of the player's inventory, when she
  // has one; the output fires in any case.
  void Link(Player& player) {
    if (InventoryComponent* inventory = FindInventoryComponent(player.instance)) {
      for (uint32_t i = 0; i < slotCount_; ++i) GetInventoryLinks().SetLinkedObject(*inventory, Slot(i), objectHandle_);
    }
    Signal(*this, 0);
  }
  void Unlink(Player& player) {
    if (InventoryComponent* inventory = FindInventoryComponent(player.instance)) {
      for (uint32_t i = 0; i < slotCount_; ++i) GetInventoryLinks().ClearLinkedObject(*inventory, Slot(i), objectHandle_);
    }
    Signal(*this, 1);
  }
  int32_t Slot(uint32_t i) const { return Read<int32_t>(slots_, i * sizeof(int32_t)); }

  bool linkWhenHosted_;
  bool unlinkWhenLeft_;
  bool anyObject_;
  uint32_t sequenceGoal_;
  Variable variables_[kVariableCount] = {};
  const uint8_t* slots_ = nullptr;
  uint32_t slotCount_ = 0;
  AGInstanceRef player_;
  AGInstanceRef object_;
  InstanceHandle objectHandle_{0, 0};  ///< the object last resolved
  bool pendingLink_ = false;
  bool pendingUnlink_ = false;
};

namespace {

const int32_t kInteractiveSequenceRegistered[] = {
    Add<AGInteractiveSequenceToggle>(194),
};

}  // namespace

}  // namespace zyn::nodes
