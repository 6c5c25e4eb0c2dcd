/*
 * Builds a live player from a text description: the packer turns the source into record bytes,
 * these are placed in memory, an instance is pointed at them, and the player is created from that
 * instance with her state control. The player list lives outside the rig, so it is emptied both
 * before her birth and when the rig goes.
 */
#include "tests/game/player/statecontrol/PlayerStateControlRig.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/anim/graph/components/AnimatedComponentArray.h"
#include "engine/anim/graph/components/NamedValueComponent.h"
#include "game/player/PlayerFamily.h"
#include "game/player/records/PlayerList.h"
#include "game/player/statecontrol/PlayerStateControl.h"
#include "tools/packer/objects/ObjectSources.h"

namespace test {

// A failed parse is reported but does not stop the caller, which then gets whatever the parser
// left.
packer::ByteLayout PlayerRecordOf(const char* source) {
  packer::ObjectContents object;
  std::string error;
  EXPECT_TRUE(packer::ParseObjectSource(source, "player", &object, &error)) << error;
  packer::ByteLayout record;
  record.bytes = object.record;
  record.pointers = object.recordPointers;
  return record;
}

PlayerStateControlRig::PlayerStateControlRig(const char* source, uint32_t netHandle, bool animated)
    : PlayerStateControlRig(PlayerRecordOf(source), netHandle, animated) {}

PlayerStateControlRig::PlayerStateControlRig(const packer::ByteLayout& record, uint32_t netHandle, bool animated)
    : placed(std::make_unique<LowPlacedLayout>(record)) {
  // The object points into the placed bytes, so `placed` has to live as long as the object is
  // used.
  object.familyRecord = placed->As<uint8_t>(0);
  object.familyRecordSize = static_cast<uint32_t>(placed->size());
  hero = &rig.world.Add(501);
  // Record, net handle and animated component go onto the instance before the player is created
  // from it.
  hero->objectData = &object;
  hero->netHandle = netHandle;
  if (animated) {
    zyn::AnimatedComponents().Construct("AnimatedComponentArray");
    bones[0].parent = -1;
    bones[1].parent = 0;
    EXPECT_NE(zyn::CreateAnimatedComponent(*hero, zyn::Skeleton(bones, 2)), nullptr);
  }
  zyn::GetPlayerList().Clear();
  player = zyn::PlayerCreation(hero);
  EXPECT_NE(player, nullptr);
  EXPECT_NE(player->stateControl, nullptr);
}

PlayerStateControlRig::~PlayerStateControlRig() {
  // The list is cleared while the hero still exists; her components are removed after it.
  zyn::GetPlayerList().Clear();
  zyn::DestroyAnimatedComponent(*hero);
  zyn::RemoveNamedValueComponent(*hero);  // her variables go with her
}

zyn::PlayerStateControl& PlayerStateControlRig::Owner() const { return *player->stateControl; }

zyn::StateControl& PlayerStateControlRig::Controller(uint32_t n) const { return *Owner().Controller(n); }

}  // namespace test
