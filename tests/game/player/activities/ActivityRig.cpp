/*
 * Builds a player with one state controller for the activity tests, feeds her the values a handler
 * reads, and reads back the velocity and force it leaves. The tuning floats are written into the
 * record bytes before the player is born from them; the fakes are then installed and her ballistic
 * component is made. Controller entries point at values the rig owns, so a test sets its entries
 * first and runs a handler afterwards. BoundHandler finds that handler by its entry and role in
 * the player's lists.
 */
#include "tests/game/player/activities/ActivityRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/instance/components/BallisticComponent.h"
#include "game/player/statecontrol/PlayerHandlerLists.h"

namespace test_activities {

namespace activity_rig {

constexpr const char* kOneController = R"(id 12
record player
control definition default=0
control state
)";

packer::ByteLayout RecordWith(const Tuning& tuning) {
  packer::ByteLayout record = test::PlayerRecordOf(kOneController);
  for (const auto& [offset, value] : tuning) {
    EXPECT_LE(offset + sizeof(float), record.bytes.size());
    // Copies the bits unchanged, so integer words packed as floats arrive intact. The pair {696,
    // 10.0f} fills bytes 696 to 699.
    std::memcpy(record.bytes.data() + offset, &value, sizeof(float));
  }
  return record;
}

}  // namespace activity_rig

ActivityRig::ActivityRig(const Tuning& tuning, bool animated)
    : p(activity_rig::RecordWith(tuning), 0, animated),
      clock(p.rig.clock),
      useControls_(zyn::PlayerControlStateSlot(), controls),
      useCamera_(zyn::PlayerCameraReadsSlot(), camera),
      useWorld_(zyn::PlayerLocomotionWorldSlot(), world) {
  sc = &p.Controller(0);
  player = p.player;
  hero = p.hero;
  zyn::CreateBallisticComponent(*hero);
}

// Runs before the members are destroyed, so hero, which belongs to p, still exists when its
// component is removed.
ActivityRig::~ActivityRig() { zyn::DestroyBallisticComponent(*hero); }

void ActivityRig::SetValue(int16_t id, uint16_t type, uint32_t payload) {
  // The entry keeps a pointer to this element. A deque does not move its elements on push_back, so
  // the pointers of earlier entries stay good; a vector could move them.
  values_.push_back({id, type, payload, 0, 0});
  sc->Entry(id).value = &values_.back();
}

void ActivityRig::SetFloat(int16_t id, float value) {
  uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof(bits));
  SetValue(id, zyn::StateControlValue::kFloat, bits);
}

void ActivityRig::SetInt(int16_t id, int32_t value) {
  SetValue(id, zyn::StateControlValue::kInt, static_cast<uint32_t>(value));
}

void ActivityRig::SetBool(int16_t id, bool value) { SetValue(id, zyn::StateControlValue::kBool, value ? 1u : 0u); }

void ActivityRig::ClearValue(int16_t id) { sc->Entry(id).value = nullptr; }

void ActivityRig::Stick(float magnitude, const zyn::Vector3& direction, int32_t control) {
  // Indexing the map creates missing records, so from here on Read succeeds for both controls. A
  // direction set earlier for another control stays.
  controls.records[zyn::kControlStickMagnitude].value = magnitude;
  controls.records[control].direction = direction;
}

void ActivityRig::SetBodyVelocity(const zyn::Vector3& v) {
  player->forceTable.SetBodyVelocity(v, zyn::PlayerForceTable::kFrameWorld, "test");
}

zyn::Vector3 ActivityRig::BodyVelocity() const {
  return player->forceTable.GetBodyVelocity(zyn::PlayerForceTable::kFrameWorld);
}

zyn::Vector3 ActivityRig::MoveForce() const {
  return player->forceTable.GetForce(zyn::PlayerForceTable::kMovementSlot, zyn::PlayerForceTable::kFrameWorld);
}

uint32_t ActivityRig::MoveForceFrame() const {
  return player->forceTable.Slot(zyn::PlayerForceTable::kMovementSlot).frame;
}

zyn::StateHandler BoundHandler(uint32_t set, int32_t entry, Role role) {
  const zyn::HandlerSetLists& lists = zyn::PlayerHandlerLists(set);
  // A record with id 0 ends the list, so asking for entry 0 always gives null.
  for (const zyn::StateHandlerRecord* r = lists.states; r->id != 0; ++r) {
    if (r->id != entry) continue;
    // The order must match Role, whose value is the index: kUpdate is 3 and picks update.
    const zyn::StateHandler roles[] = {r->enter, r->resume, r->exit, r->update, r->preEnter};
    return roles[static_cast<int>(role)];
  }
  return nullptr;
}

::testing::AssertionResult Near(const zyn::Vector3& a, const zyn::Vector3& b, float tolerance) {
  // A NaN lane fails every comparison and so counts as not near. The fourth lane is not compared.
  if (std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance && std::fabs(a.z - b.z) <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y
                                       << ", " << b.z << ")";
}

}  // namespace test_activities
