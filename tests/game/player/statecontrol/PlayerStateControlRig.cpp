#include "tests/game/player/statecontrol/PlayerStateControlRig.h"

#include <gtest/gtest.h>

#include <string>

#include "game/player/PlayerFamily.h"
#include "game/player/PlayerList.h"
#include "game/player/statecontrol/PlayerStateControl.h"
#include "tools/packer/objects/ObjectSources.h"

namespace test {

packer::ByteLayout PlayerRecordOf(const char* source) {
  packer::ObjectContents object;
  std::string error;
  EXPECT_TRUE(packer::ParseObjectSource(source, "player", &object, &error)) << error;
  packer::ByteLayout record;
  record.bytes = object.record;
  record.pointers = object.recordPointers;
  return record;
}

PlayerStateControlRig::PlayerStateControlRig(const char* source, uint32_t netHandle)
    : PlayerStateControlRig(PlayerRecordOf(source), netHandle) {}

PlayerStateControlRig::PlayerStateControlRig(const packer::ByteLayout& record, uint32_t netHandle)
    : placed(std::make_unique<LowPlacedLayout>(record)) {
  object.familyRecord = placed->As<uint8_t>(0);
  object.familyRecordSize = static_cast<uint32_t>(placed->size());
  hero = &rig.world.Add(501);
  hero->objectData = &object;
  hero->netHandle = netHandle;
  zyn::GetPlayerList().Clear();
  player = zyn::PlayerCreation(hero);
  EXPECT_NE(player, nullptr);
  EXPECT_NE(player->stateControl, nullptr);
}

PlayerStateControlRig::~PlayerStateControlRig() { zyn::GetPlayerList().Clear(); }

zyn::PlayerStateControl& PlayerStateControlRig::Owner() const { return *player->stateControl; }

zyn::StateControl& PlayerStateControlRig::Controller(uint32_t n) const { return *Owner().Controller(n); }

}  // namespace test
