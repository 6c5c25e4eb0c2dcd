/*
 * Builds both default services as function statics on first use, each declared before the slot
 * that refers to it.
 */
#include "game/render/lights/LightDrawServices.h"

#include "game/render/lights/RenderLightDrawDevice.h"

namespace zyn {
namespace {

class LeastLightPlayer final : public LightPlayer {
 public:
  // Leaves the vector unwritten, so callers must test the answer before reading it.
  bool GetReferencePoint(Vector3*) override { return false; }
  void AddLightToPlayer(const ISceneLight&) override {}
  bool GetCurrentPlayerPosition(Vector3*) override { return false; }
};

}  // namespace

ServiceSlot<LightDrawDevice>& LightDrawDeviceSlot() {
  static RenderLightDrawDevice device;
  static ServiceSlot<LightDrawDevice> slot(device, ServiceDefault::kReal);
  return slot;
}

ServiceSlot<LightPlayer>& LightPlayerSlot() {
  static LeastLightPlayer least;
  static ServiceSlot<LightPlayer> slot(least);
  return slot;
}

}  // namespace zyn
