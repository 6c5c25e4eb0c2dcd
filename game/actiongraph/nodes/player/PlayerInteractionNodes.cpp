// The node that tells level logic what a player interacts with and how.
//
//   368 AGGetInteraction
//
// A local player's interaction is her own: the object her frame picked and its profile, whose
// name the prompt table turns into the kind. A remote player's comes with her replicated
// player-info.

#include "engine/instance/InstanceArray.h"
#include "game/actiongraph/nodes/player/PlayerNodeSupport.h"
#include "game/components/interact/InteractData.h"
#include "game/components/interact/InteractPromptTable.h"

namespace zyn::nodes {

/// The instance a player interacts with and the interaction's kind; 0 and 0 for none.
class AGGetInteraction final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 8;
  enum Output : uint32_t { kInstance = 0, kKind = 1 };

  AGGetInteraction(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 2, 2) {
    BindSignalInput(0);
    BindUnsignedInput(1, &player_.introId, Read<uint32_t>(data, 4));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    const Player* player = SignalledPlayer(*this, player_, reason);
    if (player == nullptr) return;
    const Instance* target = nullptr;
    int32_t kind = InteractPromptTable::kNoKind;
    if (player->controlKind == Player::kControlRemote) {
      InstanceHandle handle{0, 0};
      const NetPlayerInfoFields* info = NetInfoOf(*player);
      if (info != nullptr && info->GetInteraction(&handle, &kind)) target = GetInstance(handle);
    } else if (player->interaction.found) {
      target = GetInstance(player->interaction.instance);
      const auto* profile = static_cast<const InteractProfile*>(player->interaction.data);
      if (target != nullptr)
        kind = GetInteractPromptTable().GetKind(*player->instance, profile != nullptr ? profile->name.Get() : nullptr);
    }
    if (target == nullptr) kind = InteractPromptTable::kNoKind;
    SendUnsigned(*this, kInstance, target != nullptr ? target->uniqueId : 0);
    SendInt(*this, kKind, kind);
  }

 private:
  AGInstanceRef player_;
};

namespace {

const int32_t kPlayerInteractionRegistered[] = {Add<AGGetInteraction>(368)};

}  // namespace

}  // namespace zyn::nodes
