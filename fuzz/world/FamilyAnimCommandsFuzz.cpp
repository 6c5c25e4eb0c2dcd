// A family object's animation-command list as its effect data brings it: any bytes are walked
// by key, by kind and by index, delayed commands are kept and ticked, and the family handler
// runs them, without reading past the list or keeping a command that is not in it.
// Input: key, argument, sub-id, a control byte (ticks in bits 0-3; queue running, player on
// demand, negative request byte in bits 4-6), then the list.
#include <cstdint>
#include <cstring>
#include <memory>

#include "engine/instance/componentcore/InstanceComponents.h"
#include "game/components/families/FamilyAnimCommands.h"
#include "tests/game/components/families/FamilyFixtures.h"

namespace {

constexpr size_t kControlBytes = 4;

struct Scene {
  test::FamilyScene scene;
  zyn::Instance& crate = scene.AddFamilyInstance(100);
  Scene() { scene.player.SetCommandHandler(crate, &zyn::FamilyAnimCommandHandler); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Scene* fuzzScene = new Scene();  // lives for the process
  if (size < kControlBytes) return 0;
  const uint8_t key = data[0], argument = data[1], subId = data[2], control = data[3];
  // A copy of exactly the given bytes, aligned as loaded data is: a read past them is caught.
  const auto length = static_cast<uint32_t>(size - kControlBytes);
  const std::unique_ptr<uint8_t[]> copy(new uint8_t[length > 0 ? length : 1]);
  std::memcpy(copy.get(), data + kControlBytes, length);
  test::FamilyScene& scene = fuzzScene->scene;
  zyn::Instance& crate = fuzzScene->crate;
  scene.parts.list = {copy.get(), length};
  scene.player.log.clear();
  scene.player.queueRunning = (control & 0x10) != 0;
  scene.player.requestByte = (control & 0x40) != 0 ? -1 : 0;
  zyn::ObjectComponent& object = *zyn::GetObjectComponent(&crate);
  object.stateFlags = (control & 0x20) != 0 ? zyn::kObjectPlayerOnDemand : 0;

  zyn::RunAnimCommandsByKey(crate, key, argument, subId);
  zyn::RunAnimCommandsOfKind(crate, key, argument, static_cast<uint32_t>(subId) << 8);
  zyn::RunAnimCommand(crate, argument, key);
  for (uint32_t tick = 0; tick < (control & 0x0Fu); ++tick) zyn::TickDelayedAnimCommands(crate, 1.0f);
  // Nothing kept outlives the list it came from.
  for (zyn::FamilyCommandTimer& timer : test::FamilyScene::State(crate).commandTimers)
    timer.index = zyn::FamilyCommandTimer::kFree;
  return 0;
}
