// The nodes that hear an NPC's status reports and pass each on to the graph, at most one a
// frame: its general status and its incapacitation.
//
//   258 AGNpcIncapacitation         281 AGNpc_Status

#include <memory>

#include "engine/core/events/EventManager.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "game/actiongraph/nodes/npc/NpcNodeSupport.h"
#include "game/actiongraph/nodes/npc/NpcStatusListener.h"

namespace zyn::nodes {

namespace {

/// Codes of NpcStatusEvent heard here.
enum NpcStatusCode : int32_t {
  kStatusOne = 1,
  kDespawnRequested = 2,
  kComponentGoing = 3,
  kStatusFour = 4,
  kHealthChanged = 6,
  kIncapacitated = 7,
  kIncapacitationEnded = 8,
  kStatusNine = 9,
  kStatusTen = 10,
  kStatusEleven = 11,
};

/// Current over maximum health; 1 when the maximum is below 1 or there is no health.
float HealthRatio(const Instance* instance) {
  const HealthComponent* health = FindHealthComponent(instance);
  if (health == nullptr || health->maximumHealth < 1) return 1.0f;
  return static_cast<float>(health->currentHealth) / static_cast<float>(health->maximumHealth);
}

}  // namespace

/// Passes the NPC's status reports on: code 6 (health changed, at a ratio of at least in1) on
/// out0, 2 on out1, 1 on out2, 3 on out3, 9, 10, 11 and 4 on out4 to out7. The unsigned
/// outputs carry the NPC's intro id (0 once it is gone).
class AGNpc_Status final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 12;
  AGNpc_Status(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 2, 8),
        listener_(std::make_unique<NpcStatusListener>(kNpcStatusEvent,
                                                     [this](const NpcStatusPayload& s) { OnStatus(s); })) {
    BindUnsignedInput(0, &npc_.introId, Read<uint32_t>(data, 4));
    BindFloatInput(1, &threshold_, Read<float>(data, 8));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    DropWhenWritten(*this, npc_, 0);
    if (reason != kActivateUpdate) return;
    const int32_t bit = pending_.Take(kReportOrder);
    if (bit >= 0) {
      const uint32_t output = kOutputOfBit[bit];
      if (output == kGoingOutput || output == kDespawnOutput) {
        Signal(*this, output);
      } else {
        const Instance* npc = Resolve(*this, npc_);
        SendUnsigned(*this, output, npc != nullptr ? npc->uniqueId : 0);
      }
    }
    if (!pending_.Any()) StopUpdates();
  }

 private:
  static constexpr uint32_t kDespawnOutput = 1, kGoingOutput = 3;
  static constexpr uint8_t kReportOrder[] = {2, 7, 1, 0, 3, 4, 5, 6};
  static constexpr uint32_t kOutputOfBit[] = {0, 2, 3, 4, 5, 6, 7, 1};

  void OnStatus(const NpcStatusPayload& status) {
    const Instance* npc = Resolve(*this, npc_);
    if (npc == nullptr || !(status.npc == npc->handle)) return;
    switch (status.code) {
      case kStatusOne: pending_.Set(1); break;
      case kDespawnRequested: pending_.Set(7); break;
      case kComponentGoing: pending_.Set(2); break;
      case kStatusFour: pending_.Set(6); break;
      case kHealthChanged:
        if (HealthRatio(npc) < threshold_) return;
        pending_.Set(0);
        break;
      case kStatusNine: pending_.Set(3); break;
      case kStatusTen: pending_.Set(4); break;
      case kStatusEleven: pending_.Set(5); break;
      default: return;
    }
    StartUpdates();
  }

  AGInstanceRef npc_;
  float threshold_ = 0.0f;
  PendingReports pending_;
  std::unique_ptr<NpcStatusListener> listener_;
};

/// in1 incapacitates the NPC (where its kind allows it), in2 ends an incapacitation; out0 and
/// out1 pass on the NPC's notifications that it was incapacitated and that it recovered.
class AGNpcIncapacitation final : public NpcNode {
 public:
  static constexpr uint32_t kDataBytes = 8;
  AGNpcIncapacitation(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : NpcNode(graph, typeId, 3, 2, 0, Read<uint32_t>(data, 4)),
        listener_(std::make_unique<NpcStatusListener>(kNpcNotificationEventId,
                                                     [this](const NpcStatusPayload& s) { OnStatus(s); })) {
    BindSignalInput(1);
    BindSignalInput(2);
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (reason == kActivateUpdate) {
      const int32_t bit = pending_.Take(kReportOrder);
      if (bit >= 0) Signal(*this, static_cast<uint32_t>(bit));
      if (!pending_.Any()) StopUpdates();
      return;
    }
    NpcComponent* npc = CommandedByAny(reason, InputBit(1) | InputBit(2));
    if (npc == nullptr) return;
    if (Written(*this, 1)) npc->SetIncapacitated();
    if (Written(*this, 2) && npc->combatFlags.incapacitated) npc->EndIncapacitation();
  }

 private:
  static constexpr uint8_t kReportOrder[] = {0, 1};

  void OnStatus(const NpcStatusPayload& status) {
    if (status.code != kIncapacitated && status.code != kIncapacitationEnded) return;
    const Instance* npc = Resolve(*this, NpcRef());
    if (npc == nullptr || !(status.npc == npc->handle)) return;
    pending_.Set(status.code == kIncapacitated ? 0 : 1);
    StartUpdates();
  }

  PendingReports pending_;
  std::unique_ptr<NpcStatusListener> listener_;
};

namespace {

const int32_t kNpcStatusRegistered[] = {
    Add<AGNpcIncapacitation>(258),
    Add<AGNpc_Status>(281),
};

}  // namespace

}  // namespace zyn::nodes
