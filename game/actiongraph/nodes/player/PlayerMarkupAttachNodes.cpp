// The node that attaches a player to a markup from level logic.
//
//   349 AGPlayerAttachToMarkup
//
// The node fills her markup-attach record (the point of the markup's path nearest to her and
// her place along it) and raises "evEngageMarkupAttach" on her with the markup; her own code
// carries out the attach.

#include "engine/core/events/EventSystem.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/uber/UberObjectComposite.h"
#include "engine/world/markup/Markup.h"
#include "engine/world/markup/MarkupManager.h"
#include "engine/world/markup/MarkupPolyline.h"
#include "game/actiongraph/nodes/instance/InstanceNodeSupport.h"
#include "game/actiongraph/nodes/player/PlayerNodeSupport.h"
#include "game/components/neighbours/ShellNeighbour.h"

namespace zyn::nodes {

class AGPlayerAttachToMarkup final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 20;
  enum Input : uint32_t { kAttach = 0, kPlayer = 1, kOwner = 2, kSavingGrab = 3 };
  /// How the record's markup id is looked up: among every markup, or among the owner's.
  enum Lookup : int32_t { kGlobal = 0, kOwners = 1 };

  AGPlayerAttachToMarkup(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 4, 1),
        lookup_(Read<int32_t>(data, 12)),
        // Another lookup value leaves the node without a markup id: it never attaches.
        markupId_(lookup_ == kGlobal || lookup_ == kOwners ? Read<int32_t>(data, 16) : 0) {
    BindSignalInput(kAttach);
    BindUnsignedInput(kPlayer, &player_.introId, Read<uint32_t>(data, 0));
    BindUnsignedInput(kOwner, &owner_.introId, Read<uint32_t>(data, 4));
    BindBoolInput(kSavingGrab, &savingGrab_, Flag(data, 8));
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (Written(*this, kPlayer)) player_.cached = {0, 0};
    if (Written(*this, kOwner)) owner_.cached = {0, 0};
    if (reason != kActivateInputWritten || !Written(*this, kAttach)) return;
    Instance* owner = Resolve(*this, owner_);
    Instance* instance = Resolve(*this, player_);
    Player* player = instance != nullptr ? Player::Of(instance) : nullptr;
    if (owner == nullptr || player == nullptr || markupId_ <= 0) return;
    Markup* markup = FindOnOwner(&owner);
    // Only a markup with a path has a point to attach at.
    const MarkupPointBlock* points = markup != nullptr ? markup->Points() : nullptr;
    if (points == nullptr) return;
    Matrix frame;
    if (markup->owner != nullptr) frame = markup->GetFrame();
    const PolylineNearest nearest =
        NearestPointOnPolyline(*points, markup->owner != nullptr ? &frame : nullptr, instance->position);
    player->graphRecords.markupAttach = {nearest.point,
                                         owner->handle,
                                         nearest.parameter,
                                         markup,
                                         HandleOf(markup->owner),
                                         0,
                                         PlayerMarkupAttach::kScriptedAttach,
                                         GetShellNeighbour().GameClockMs(),
                                         0.0f};
    if (EventManager* events = GetEventManager()) {
      events->SendByName("evEngageMarkupAttach", instance, sizeof markup, &markup, 0);
      if (savingGrab_ != 0) events->SendByName("evPlayerForceSavingGrab", instance, 0, nullptr, 0);
    }
    Signal(*this, 0);
  }

 private:
  /// The markup of the id, on the owner (or among every markup); a composite owner's sections
  /// are searched too, and the last section that has it holds it and becomes the owner.
  Markup* FindOnOwner(Instance** owner) const {
    const MarkupManager* manager = GetMarkupManager();
    if (manager == nullptr) return nullptr;
    const auto id = static_cast<int16_t>(markupId_);
    Markup* markup = manager->FindMarkup(id, lookup_ == kOwners ? (*owner)->uniqueId : 0);
    if (!IsCompositeOwner(**owner)) return markup;
    const UberObjectComposite* composite = UberObjectComposite::FromInstance(*owner);
    const auto count = static_cast<int32_t>(composite->sections.size());
    Instance* holder = *owner;
    for (int32_t i = 0; i < count; ++i) {
      Instance* section = composite->GetSectionInstance(i);
      Markup* found = section != nullptr ? manager->FindMarkup(id, section->uniqueId) : nullptr;
      if (found == nullptr) continue;
      markup = found;
      holder = section;
    }
    *owner = holder;
    return markup;
  }

  int32_t lookup_;
  int32_t markupId_;
  AGInstanceRef player_;
  AGInstanceRef owner_;
  uint8_t savingGrab_ = 0;
};

namespace {

const int32_t kPlayerMarkupAttachRegistered[] = {Add<AGPlayerAttachToMarkup>(349)};

}  // namespace

}  // namespace zyn::nodes
