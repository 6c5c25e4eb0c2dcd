/*
 * Supplies the fallback service behind the portal-crossing code, used until another implementation
 * is put in the slot. Its unit calls go to the real slot table and loader, while the portal,
 * player and save calls return neutral values.
 */
#include "engine/world/streaming/StreamCrossingParts.h"

#include "engine/instance/streaming/StreamUnit.h"
#include "engine/world/streaming/UnitLoadRequest.h"
#include "engine/world/streaming/UnitLoadWait.h"

namespace zyn {

namespace {

class LeastStreamCrossingParts final : public StreamCrossingParts {
 public:
  uint32_t FindPortalsOnSegment(const Vector3&, const Vector3&, PortalHit*) override { return 0; }
  int32_t PortalTarget(const UnitPortal&) override { return -1; }
  // Masked with 0x30 this gives 0, not 0x10, so a portal with these flags counts as one that
  // forces a load.
  uint32_t PortalFlags(const UnitPortal&) override { return 0; }
  int32_t PortalCell(const UnitPortal&) override { return 0; }
  Instance* FirstLocalPlayer() override { return nullptr; }
  bool IsPlayerInSpecialState(Instance&) override { return false; }
  bool IsPlayerHeld(Instance&) override { return false; }
  void TellNetworkPlayer(Instance&, int32_t) override {}
  void SaveToCheckpoint(Instance&, int32_t) override {}
  StreamUnit* FindUnitInUse(const char* name) override { return FindStreamUnitByName(name); }
  StreamUnit* RequestUnit(const char* name, UnitLink& link) override {
    // The null requester means no unit is named as the one asking, and true lets the saved state
    // be replayed.
    return RequestStreamUnitLoad(name, &link, nullptr, true);
  }
  void PumpUnitLoad() override { PumpUnitLoadPass(); }
};

}  // namespace

ServiceSlot<StreamCrossingParts>& StreamCrossingPartsSlot() {
  static LeastStreamCrossingParts least;
  static ServiceSlot<StreamCrossingParts> slot(least);
  return slot;
}

}  // namespace zyn
