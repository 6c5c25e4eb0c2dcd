// Instance nodes that ask what the players do with an instance's markups.
//
//   140 AGInstanceIsDynamicMarkupUsed

#include "engine/world/markup/Markup.h"
#include "engine/world/markup/MarkupRecords.h"
#include "game/actiongraph/nodes/instance/InstanceNodeSupport.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"

namespace zyn::nodes {

/// Tells whether some player is using the run-time markup of an instance.
class AGInstanceIsDynamicMarkupUsed final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 4;
  /// The markup id a run-time (dynamic) markup is given.
  static constexpr int16_t kDynamicMarkupId = -2;

  AGInstanceIsDynamicMarkupUsed(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 2, 2) {
    BindSignalInput(0);
    BindUnsignedInput(1, &ref_.introId, Read<uint32_t>(data, 0));
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten || !Written(*this, 0)) return;
    ref_.cached = {0, 0};
    const Instance* instance = Resolve(*this, ref_);
    if (instance == nullptr) return;
    PlayerList& players = GetPlayerList();
    for (uint32_t i = 0; i < players.Count(); ++i) {
      const Player* player = players.GetPlayer(i);
      const Markup* markup = player != nullptr ? player->GetCurrentMarkup() : nullptr;
      if (markup != nullptr && markup->data != nullptr && markup->data->markupId == kDynamicMarkupId &&
          SameInstance(markup->owner, *instance)) {
        Signal(*this, 0);
        return;
      }
    }
    Signal(*this, 1);
  }

 private:
  // Replicated instances compare by network handle; one without a handle (every instance
  // offline) only matches itself, or every owner would match every unreplicated instance.
  static bool SameInstance(const Instance* owner, const Instance& instance) {
    if (owner == nullptr) return false;
    if (owner->netHandle == 0 || instance.netHandle == 0) return owner == &instance;
    return owner->netHandle == instance.netHandle;
  }

  AGInstanceRef ref_;
};

namespace {

const int32_t kPlayerMarkupRegistered[] = {
    Add<AGInstanceIsDynamicMarkupUsed>(140),
};

}  // namespace

}  // namespace zyn::nodes
