// The nodes through which level logic drives a spawn manager (family 46) and a hunting ground
// (family 45): instances held, capacity and switches of the one; animals given, taken,
// counted, scared off and the hunt switched off for a while of the other.
//
//   403 AGSpawnManager
//    73 AGHuntManager_GiveInstance
//    74 AGHuntManager_HowMany
//    75 AGHuntManager_ScareAndDisable
//    76 AGHuntManager_TakeInstance

#include <cstdint>

#include "engine/instance/Instance.h"
#include "game/actiongraph/nodes/battle/BattleNodeSupport.h"
#include "game/npc/NpcClock.h"
#include "game/npc/population/HuntManager.h"
#include "game/npc/population/SpawnManager.h"
#include "game/npc/script/PopulationNativeValues.h"

namespace zyn::nodes {
namespace {

/// The number of animals the hunting ground holds (0 without one).
int32_t HeldAnimals(const HuntManager* hunt) {
  int32_t count = 0;
  if (hunt != nullptr && !hunt->CountAlive("", &count)) count = 0;
  return count;
}

/// Any activation, with the spawn manager of input 0: input 1 has it hold an instance, input 2
/// sets its capacity, inputs 3 and 4 switch it on and off, input 6 gives it the spawn list of
/// resource input 5. Each fires.
class AGSpawnManager final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 24;
  AGSpawnManager(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 7, 1) {
    manager_.Bind(*this, 0, Read<uint32_t>(data, 0));
    held_.Bind(*this, 1, Read<uint32_t>(data, 4));
    BindIntInput(2, &capacity_, Read<int32_t>(data, 8));
    BindSignalInput(3);
    BindSignalInput(4);
    BindUnsignedInput(5, &selection_, Read<uint32_t>(data, 20));
    BindSignalInput(6);
  }
  void Activate(uint32_t, uintptr_t) override {
    manager_.Refresh(*this);
    held_.Refresh(*this);
    SpawnManager* manager = SpawnManagerOf(manager_.Get(*this));
    if (manager == nullptr) return;
    if (Written(*this, 1))
      if (Instance* instance = held_.Fresh(*this)) {
        manager->Track(*instance);
        Signal(*this, 0);
      }
    if (Written(*this, 2)) {
      manager->SetMaximum(capacity_);
      Signal(*this, 0);
    }
    if (Written(*this, 3)) {
      manager->SetSuspended(false);
      Signal(*this, 0);
    }
    if (Written(*this, 4)) {
      manager->SetSuspended(true);
      Signal(*this, 0);
    }
    if (Written(*this, 6)) {
      if (const SpawnList* list = SpawnListOfResource(selection_)) manager->spawnList = list;
      Signal(*this, 0);
    }
  }

 private:
  InstanceInput manager_;
  InstanceInput held_;
  int32_t capacity_ = 0;
  uint32_t selection_ = 0;
};

/// Input 0 gives the NPC (input 1) to the hunting ground (input 2): true on output 0 when it
/// took it, else on output 1 (also when the instance has no hunting ground).
class AGHuntManager_GiveInstance final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 12;
  AGHuntManager_GiveInstance(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 3, 2) {
    BindSignalInput(0);
    npc_.Bind(*this, 1, Read<uint32_t>(data, 4));
    hunt_.Bind(*this, 2, Read<uint32_t>(data, 8));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    npc_.Refresh(*this);
    hunt_.Refresh(*this);
    if (!Fired(*this, reason, 0)) return;
    HuntManager* hunt = HuntManagerOf(hunt_.Get(*this));
    Instance* npc = npc_.Get(*this);
    const bool given = hunt != nullptr && npc != nullptr && hunt->Register(*npc);
    SendBool(*this, given ? 0 : 1, true);
  }

 private:
  InstanceInput npc_;
  InstanceInput hunt_;
};

/// Input 0 sends the number of animals of the data's species (empty: all) the hunting ground
/// (input 1) holds; 0 without one.
class AGHuntManager_HowMany final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 12;
  AGHuntManager_HowMany(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 2, 1), species_(DataText(graph, data, 8)) {
    BindSignalInput(0);
    hunt_.Bind(*this, 1, Read<uint32_t>(data, 4));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    hunt_.Refresh(*this);
    if (!Fired(*this, reason, 0)) return;
    const HuntManager* hunt = HuntManagerOf(hunt_.Get(*this));
    int32_t count = 0;
    if (hunt != nullptr && !hunt->CountAlive(species_, &count)) count = 0;
    SendInt(*this, 0, count);
  }

 private:
  InstanceInput hunt_;
  const char* species_ = "";
};

/// Input 0 scares the held animals (ending the hunt after input 2 seconds when positive),
/// input 1 ends the hunt, input 3 switches the ground off (for input 5 seconds when positive),
/// input 4 on again. Outputs: 0 scared, 1 no animal held any more, 2 off, 3 on.
class AGHuntManager_ScareAndDisable final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 25;
  /// The threat that ends a hunt.
  static constexpr float kEndingThreat = 1000.0f;
  static constexpr float kSecondsPerMs = 0.001f;
  AGHuntManager_ScareAndDisable(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 7, 4), threat_(Read<float>(data, 20)), threatFlag_(Flag(data, 24)) {
    BindSignalInput(0);
    BindSignalInput(1);
    BindFloatInput(2, &huntSeconds_, Read<float>(data, 4));
    BindSignalInput(3);
    BindSignalInput(4);
    BindFloatInput(5, &disableSeconds_, Read<float>(data, 12));
    hunt_.Bind(*this, 6, Read<uint32_t>(data, 16));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    hunt_.Refresh(*this);
    if (reason == kActivateInputWritten)
      OnInputs();
    else if (reason == kActivateUpdate)
      OnFrame();
  }

 private:
  void OnInputs() {
    HuntManager* hunt = HuntManagerOf(hunt_.Get(*this));
    if (hunt == nullptr) return;
    bool keepUpdating = false;
    if (Written(*this, 0)) {
      hunt->Threaten(threat_, threatFlag_, false);
      huntStart_ = NpcNow();
      keepUpdating |= huntSeconds_ > 0.0f;
      busy_ = true;
      Signal(*this, 0);
    }
    if (Written(*this, 1)) {
      EndHunt(*hunt);
      busy_ = true;
    }
    if (Written(*this, 3)) {
      hunt->SetActive(false);
      disableStart_ = NpcNow();
      keepUpdating |= disableSeconds_ > 0.0f;
      busy_ = true;
      Signal(*this, 2);
    }
    if (Written(*this, 4)) {
      hunt->SetActive(true);
      disableStart_ = 0;
      busy_ = false;
      Signal(*this, 3);
    }
    if (busy_) {
      if (HeldAnimals(hunt) != 0) {
        StartUpdates();
        return;
      }
      Signal(*this, 1);
      busy_ = false;
    }
    if (keepUpdating) StartUpdates();
  }

  void OnFrame() {
    HuntManager* hunt = HuntManagerOf(hunt_.Get(*this));
    const int32_t count = HeldAnimals(hunt);
    bool stop = true;
    if (busy_) {
      if (count != 0) {
        stop = false;
      } else {
        Signal(*this, 1);
        busy_ = false;
      }
    }
    if (hunt != nullptr && count > 0 && huntSeconds_ > 0.0f && huntStart_ != 0) {
      if (static_cast<float>(NpcNow() - huntStart_) * kSecondsPerMs > huntSeconds_)
        EndHunt(*hunt);
      else
        stop = false;
    }
    if (hunt != nullptr && disableSeconds_ > 0.0f && disableStart_ != 0) {
      if (static_cast<float>(NpcNow() - disableStart_) * kSecondsPerMs <= disableSeconds_) return;
      hunt->SetActive(true);
      disableStart_ = 0;
      busy_ = false;
      Signal(*this, 3);
    }
    if (stop) StopUpdates();
  }

  void EndHunt(HuntManager& hunt) {
    hunt.Threaten(kEndingThreat, true, true);
    huntStart_ = 0;
  }

  InstanceInput hunt_;
  float huntSeconds_ = 0.0f;
  float disableSeconds_ = 0.0f;
  float threat_ = 0.0f;
  bool threatFlag_ = false;
  bool busy_ = false;
  uint32_t huntStart_ = 0;
  uint32_t disableStart_ = 0;
};

/// Input 0 takes a new animal of the data's species from the hunting ground (input 2); input 1
/// takes a held one first. Outputs: 0 taken, 1 failed, 2 the animal's intro id.
class AGHuntManager_TakeInstance final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 12;
  AGHuntManager_TakeInstance(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 3, 3), species_(DataText(graph, data, 8)) {
    BindSignalInput(0);
    BindSignalInput(1);
    hunt_.Bind(*this, 2, Read<uint32_t>(data, 4));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    hunt_.Refresh(*this);
    if (reason != kActivateInputWritten || (!Written(*this, 0) && !Written(*this, 1))) return;
    const bool newOnly = Written(*this, 0);
    HuntManager* hunt = HuntManagerOf(hunt_.Get(*this));
    const Instance* taken = nullptr;
    if (hunt != nullptr) {
      if (!newOnly) taken = hunt->Take(species_, true);
      if (taken == nullptr) taken = hunt->Take(species_, false);
    }
    if (taken == nullptr) {
      SendBool(*this, 1, true);
      return;
    }
    SendUnsigned(*this, 2, taken->uniqueId);
    SendBool(*this, 0, true);
  }

 private:
  InstanceInput hunt_;
  const char* species_ = "";
};

const int32_t kPopulationManagerNodes[] = {
    Add<AGSpawnManager>(403),
    Add<AGHuntManager_GiveInstance>(73),
    Add<AGHuntManager_HowMany>(74),
    Add<AGHuntManager_ScareAndDisable>(75),
    Add<AGHuntManager_TakeInstance>(76),
};

}  // namespace
}  // namespace zyn::nodes
