// The node that watches an NPC generator: it registers as one of the generator's status
// listeners and gives out what it hears one item a frame (each new member, the spawn limit,
// the end, a lost member), and answers the generator's counts when asked.
//
//   71 AGGenerator_Status

#include <cstdint>

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/actiongraph/nodes/battle/BattleNodeSupport.h"

namespace zyn::nodes {
namespace {

/// Inputs: 0 the generator; 1, 2, 3 read its spawned total, its live count and the member at
/// index input 4. Outputs: 0 to 2 those answers, 3 each new member, 4 the spawn limit
/// reached, 5 all done, 6 a member lost.
class AGGenerator_Status final : public ActionGraphNode, public GeneratorStatusListener {
 public:
  static constexpr uint32_t kDataBytes = 20;
  static constexpr uint32_t kQueueRoom = 16;
  AGGenerator_Status(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 5, 7) {
    generator_.Bind(*this, 0, Read<uint32_t>(data, 0));
    for (uint32_t input = 1; input <= 3; ++input) BindSignalInput(input);
    BindIntInput(4, &index_, Read<int32_t>(data, 16));
    TryRegister();
  }
  ~AGGenerator_Status() override {
    if (NpcGenerator* generator = GeneratorOf(GetInstance(registeredWith_))) generator->RemoveStatusListener(this);
  }

  void Activate(uint32_t reason, uintptr_t) override {
    generator_.Refresh(*this);
    if (reason == kActivateStart) {
      if (!Registered()) StartUpdates();
    } else if (reason == kActivateUpdate) {
      GiveOut();
    } else if (reason == kActivateInputWritten) {
      Answer();
    }
  }

  void ChildSpawned(Instance&, Instance& child) override {
    queue_.Push(child.handle);
    StartUpdates();
  }
  void SpawningFinished(Instance&) override {
    limitReached_ = true;
    StartUpdates();
  }
  void ChildLost(Instance&) override {
    ++lost_;
    StartUpdates();
  }
  void Exhausted(Instance&) override {
    allDone_ = true;
    StartUpdates();
  }

 private:
  bool Registered() const { return !(registeredWith_ == InstanceHandle{0, 0}); }
  void TryRegister() {
    Instance* owner = generator_.Get(*this);
    NpcGenerator* generator = GeneratorOf(owner);
    // A generator already watched by eight listeners takes no ninth.
    if (generator != nullptr && generator->AddStatusListener(this) < static_cast<int32_t>(NpcGenerator::kMostListeners))
      registeredWith_ = owner->handle;
  }

  void GiveOut() {
    bool keep = false;
    if (!Registered()) {
      TryRegister();
      keep = !Registered();
    }
    if (limitReached_) {
      limitReached_ = false;
      Signal(*this, 4);
    }
    if (allDone_) {
      allDone_ = false;
      Signal(*this, 5);
    }
    if (lost_ > 0) {
      --lost_;
      Signal(*this, 6);
      keep |= lost_ > 0;
    }
    while (queue_.count > 0) {
      const Instance* member = GetInstance(queue_.items[0]);
      for (uint32_t i = 1; i < queue_.count; ++i) queue_.items[i - 1] = queue_.items[i];
      queue_.items[--queue_.count] = {0, 0};
      if (member == nullptr) continue;
      SendUnsigned(*this, 3, member->uniqueId);
      break;
    }
    keep |= queue_.count > 0;
    if (!keep) StopUpdates();
  }

  void Answer() {
    NpcGenerator* generator = GeneratorOf(generator_.Get(*this));
    if (generator == nullptr) return;
    if (Written(*this, 1)) SendInt(*this, 0, generator->totalSpawned);
    if (Written(*this, 2)) SendInt(*this, 1, generator->CountAlive());
    if (Written(*this, 3) && index_ >= 0 && index_ < generator->CountAlive())
      if (const Instance* member = GetMemberInstance(*generator, static_cast<uint32_t>(index_)))
        SendUnsigned(*this, 2, member->uniqueId);
  }

  InstanceInput generator_;
  int32_t index_ = 0;
  InstanceHandle registeredWith_ = {0, 0};
  HandleQueue<kQueueRoom> queue_;
  uint32_t lost_ = 0;
  bool limitReached_ = false;
  bool allDone_ = false;
};

const int32_t kGeneratorStatusNode = Add<AGGenerator_Status>(71);

}  // namespace
}  // namespace zyn::nodes
