// The player's combat, camera and interface property handlers, called as the property pass
// calls them: with her controller and the value a state sets.

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/events/EventId.h"
#include "engine/core/events/EventListener.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/hash/NameHash.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/anim/graph/components/NamedValueComponent.h"
#include "game/player/combat/PlayerCombat.h"
#include "game/player/services/objects/SharedSetNpcs.h"
#include "game/player/services/StateScriptService.h"
#include "game/player/statecontrol/BaseHandlerLists.h"
#include "game/player/statecontrol/PlayerHandlerLists.h"
#include "game/player/statecontrol/PlayerProperties.h"
#include "game/player/statecontrol/PlayerStateControl.h"
#include "game/player/statecontrol/StateCameraTable.h"
#include "tests/game/player/statecontrol/PlayerStateControlRig.h"
#include "tests/game/player/statecontrol/StateValues.h"

namespace player_properties_test {

using namespace test::state_values;

using zyn::StateControlValue;
namespace props = zyn::player_properties;

// Carries the number as its 32-bit pattern, since the payload field is unsigned: -2 is stored as
// 0xFFFFFFFE, and entry 252 still sees a negative number.
StateControlValue Integer(int16_t entry, int32_t v) {
  return {entry, StateControlValue::kInt, static_cast<uint32_t>(v), 0, 0};
}

bool Variable(zyn::Instance& instance, const char* name) {
  return zyn::VariableRef::MakeInstanceVariable(instance, name).GetBool();
}

// Each row: the entry's value, the combat flag bits after it (from a start of `before`).
TEST(PlayerProperties, CombatFlagEntriesSetAndClearTheirBits) {
  // A row that sets a bit starts from 0 and a row that clears one starts with that bit on, so a
  // handler that did nothing would fail it.
  struct Case {
    const char* what;
    StateControlValue value;
    uint32_t before;
    uint32_t after;
  };
  // The type matters as well as the payload: 433 with the integer 1 clears 0x2000 because it is
  // not a truth value, while 608 and 445 set their bit from an integer. A kKeep value leaves
  // 0x8000 as it was although its payload is 1.
  const Case cases[] = {
      {"414 true", Truth(414, true), 0, 0x80000},
      {"419 false", Truth(419, false), 0x40000, 0},
      {"433 a non-truth clears", Integer(433, 1), 0x2000, 0},
      {"434 true", Truth(434, true), 0, 0x1000},
      {"455 true", Truth(455, true), 0, 0x100000},
      {"460 true", Truth(460, true), 0, 0x800000},
      {"16 true", Truth(16, true), 0, 0x10000},
      {"608 payload", Integer(608, 5), 0, 0x8},
      {"445 payload", Integer(445, 1), 0, 0x8000},
      {"445 no value keeps", Typed(445, StateControlValue::kKeep, 1), 0x8000, 0x8000},
      {"418 does nothing", Truth(418, true), 0, 0},
  };
  for (const Case& c : cases) {
    test::PlayerStateControlRig p(kTwoControllers);
    p.player->combat->flags = c.before;
    // The handler bound in controller 1's list, else in controller 2's (433 and 434).
    zyn::OnSetHandler handler = nullptr;
    // Both lists are walked to their end record, whose id is 0. List 1 comes last and overwrites a
    // match from list 2, which gives it precedence.
    for (uint32_t set : {2u, 1u}) {
      for (const zyn::OnSetHandlerRecord* r = zyn::PlayerHandlerLists(set).onSets; r->id != 0; ++r)
        if (r->id == c.value.entryId) handler = r->onSet;
    }
    ASSERT_NE(handler, nullptr) << c.what;
    handler(&p.Controller(1), &c.value);
    EXPECT_EQ(p.player->combat->flags, c.after) << c.what;
  }
}

// Controller 1 names controller 0 as its leader, and a kFromLeader value has no truth of its own:
// the handler looks up what the leader holds for the same entry. Payload 0 would read as false, so
// the set bit can only have come from controller 0.
TEST(PlayerProperties, ALinkedValueIsTheLinkedControllersValueAndNoValueIsSkipped) {
  test::PlayerStateControlRig p(R"(id 12
record player
control definition default=0
control state
control   value 414 bool 1
control definition default=0 leader=0
control state
)");
  zyn::StateControl& follower = p.Controller(1);
  ASSERT_EQ(follower.leader, &p.Controller(0));
  p.player->combat->flags = 0;
  const StateControlValue linked = Typed(414, StateControlValue::kFromLeader, 0);
  props::CombatCameraFlag(&follower, &linked);
  EXPECT_EQ(p.player->combat->flags, 0x80000u) << "controller 0 holds true for 414";
  // Taken as a plain false, payload 0 would clear the bit; kKeep leaves the flag on.
  const StateControlValue none = Typed(414, StateControlValue::kKeep, 0);
  props::CombatCameraFlag(&follower, &none);
  EXPECT_EQ(p.player->combat->flags, 0x80000u);
}

TEST(PlayerProperties, CameraAimAndCombatRecordsFollowTheirEntries) {
  test::PlayerStateControlRig p(kTwoControllers);
  zyn::StateControl* c0 = &p.Controller(0);
  zyn::Player& player = *p.player;
  const StateControlValue cameraOff = Truth(421, false);
  props::CombatCameraFlag(c0, &cameraOff);
  EXPECT_EQ(player.cameraBytes[0], 1) << "421 stores the inverse";
  const StateControlValue setting = Integer(428, 7);
  props::CombatCameraFlag(c0, &setting);
  EXPECT_EQ(player.combat->setting, 7);
  player.aimByte = 1;
  player.aimReference = 99;
  const StateControlValue aimOff = Truth(463, false);
  props::CombatCameraFlag(c0, &aimOff);
  EXPECT_EQ(player.aimByte, 0);
  EXPECT_EQ(player.aimReference, 0) << "restored from the tuning (zero in this record)";
  const StateControlValue shoulder = Truth(439, true);
  props::CombatCameraFlag(c0, &shoulder);
  EXPECT_TRUE(Variable(*p.hero, "cameraleftshoulder"));

  // The low 16 bits are on beforehand, so 0x12 shows the word being replaced and not merely having
  // bits added.
  player.movementFlags = 0xFFFF;
  player.combat->partner = {3, 4};
  const StateControlValue release = Truth(431, true);
  props::CombatPartnerRelease(c0, &release);
  EXPECT_EQ(player.movementFlags, 0x12u) << "the whole word";
  EXPECT_FALSE(player.combat->partner.IsSet());
  EXPECT_NE(player.combat->flags & zyn::PlayerCombat::kAimTargetMode, 0u) << "one flag word: the aim reads the same bit";
  // A second release would overwrite this 1 with 0x12. The mark, bit 0x800 in the combat flags, is
  // still on, so the repeated true is passed over until the false below clears it.
  player.movementFlags = 1;
  props::CombatPartnerRelease(c0, &release);
  EXPECT_EQ(player.movementFlags, 1u) << "once until the mark is cleared";
  const StateControlValue clear = Truth(431, false);
  props::CombatPartnerRelease(c0, &clear);
  EXPECT_EQ(player.combat->flags & 0x800u, 0u);

  // The value is in seconds and the clock in milliseconds: 5000 plus 1.5 times 1000 gives the
  // stamp 6500. The float travels as its bit pattern, so the payload is 0x3FC00000 and not a
  // converted number.
  p.rig.clock.playMs = 5000;
  const StateControlValue timed = {497, StateControlValue::kFloat, 0x3FC00000u /* 1.5 */, 0, 0};
  props::CombatTimedRecord(c0, &timed);
  EXPECT_EQ(player.combat->timedStamp, 6500u);
  const StateControlValue byte15 = Truth(15, true);
  const StateControlValue byte54 = Truth(54, true);
  props::EntryByte(c0, &byte15);
  props::EntryByte(c0, &byte54);
  EXPECT_EQ(player.entry15Byte, 1);
  EXPECT_EQ(player.entry54Byte, 1);
}

// On an NPC's controller entry 54 goes to its NPC component's flag byte; an owner that is
// neither a player nor an NPC is left alone.
TEST(PlayerProperties, Entry54OnAnNpcSetsItsComponentFlag) {
  // Records the flag calls as slot, bits and sign: bit value 32 switched on for slot 4 reads
  // 4:32+. The other methods answer with zero, false, null or nothing.
  struct Flags final : public zyn::SharedSetNpcs {
    bool SenseEntryTime(zyn::Instance&, zyn::Instance&, uint32_t*) override { return false; }
    zyn::Instance* ExtraInstance(zyn::Instance&) override { return nullptr; }
    float FacingAngleTo(zyn::Instance&, const zyn::Vector3&) override { return 0.0f; }
    void RequestMoveTo(zyn::Instance&, const zyn::Vector3&, int32_t) override {}
    void ReleaseMovementHold(zyn::Instance&, uint32_t, const char*) override {}
    void FireHeldWeapon(zyn::Instance&, zyn::Instance*) override {}
    int32_t CurrentWeaponId(zyn::Instance&) override { return 0; }
    void SelectWeapon(zyn::Instance&, int32_t) override {}
    void RestoreDefaultWeapon(zyn::Instance&) override {}
    void SetComponentFlag(zyn::Instance& npc, uint8_t bits, bool on) override {
      calls.push_back(std::to_string(npc.handle.slotIndex) + ":" + std::to_string(bits) + (on ? "+" : "-"));
    }
    std::vector<std::string> calls;
  };
  Flags npcs;
  // Declared before the rig, the service stays in its slot until the rig has been destroyed.
  zyn::ScopedService<zyn::SharedSetNpcs> use{zyn::SharedSetNpcsSlot(), npcs};
  test::PlayerStateControlRig p(kTwoControllers);
  zyn::StateControl& sc = p.Controller(0);
  zyn::Instance& npc = p.rig.world.Add(700);
  npc.flags |= zyn::Instance::kNpcFlag;
  zyn::Instance& other = p.rig.world.Add(701);
  zyn::Instance* const hero = sc.owner;
  const StateControlValue on = Truth(54, true), off = Truth(54, false), fifteen = Truth(15, true);
  const StateControlValue notTruth = Integer(54, 1);
  // The handler goes by the controller's owner, so swapping that pointer is enough to try another
  // kind of instance. The hero is put back before the rig is torn down.
  sc.owner = &npc;
  // Four values go to the NPC and two calls come out: entry 15 is not passed on, and neither is
  // entry 54 with an integer.
  for (const StateControlValue* v : {&on, &off, &fifteen, &notTruth}) props::EntryByte(&sc, v);
  sc.owner = &other;
  props::EntryByte(&sc, &on);
  sc.owner = hero;
  const std::string slot = std::to_string(npc.handle.slotIndex);
  EXPECT_EQ(npcs.calls, (std::vector<std::string>{slot + ":32+", slot + ":32-"}));
  EXPECT_EQ(p.player->entry54Byte, 0);
}

// The kind is stored whatever its number, but a bit is added only for 0 to 31: 3 and 31 give the
// mask 0x80000008. Shifting a 32-bit word by 32, 64 or a negative count is undefined in C++, so a
// range test has to come before the shift.
TEST(PlayerProperties, TheActionKindAddsOnlyABitInsideTheMask) {
  test::PlayerStateControlRig p(kTwoControllers);
  // The record is not part of the rig, so it is emptied before the test and again after it; bits
  // left in the mask could otherwise reach later tests.
  props::PlayerActionKinds& kinds = props::GetPlayerActionKinds();
  kinds = {};
  for (const int32_t n : {3, 31, 32, 64, -1, 1000}) {
    const StateControlValue v = Integer(636, n);
    props::ActionKind(&p.Controller(0), &v);
    EXPECT_EQ(kinds.kind, n);
  }
  EXPECT_EQ(kinds.mask, (1u << 3) | (1u << 31)) << "kinds past the mask's bits change nothing";
  kinds = {};
}

TEST(PlayerProperties, InterfaceVariablesAndTimeStampsFollowTheirEntries) {
  test::PlayerStateControlRig p(kTwoControllers);
  zyn::StateControl* c0 = &p.Controller(0);
  zyn::VariableRef::MakeInstanceVariable(*p.hero, "rescue_allowed").SetBool(1);
  const StateControlValue rescueTrue = Truth(399, true);
  props::InterfaceVariable(c0, &rescueTrue);
  EXPECT_TRUE(Variable(*p.hero, "rescue_allowed")) << "true leaves it untouched";
  const StateControlValue rescueFalse = Truth(399, false);
  props::InterfaceVariable(c0, &rescueFalse);
  EXPECT_FALSE(Variable(*p.hero, "rescue_allowed"));
  for (int16_t entry : {377, 378, 379, 488}) {
    const StateControlValue on = Truth(entry, true);
    props::InterfaceVariable(c0, &on);
  }
  EXPECT_TRUE(Variable(*p.hero, "ui_permitted"));
  EXPECT_TRUE(Variable(*p.hero, "ui_permitobjectives"));
  EXPECT_TRUE(Variable(*p.hero, "ui_permittutorials"));
  EXPECT_TRUE(Variable(*p.hero, "increased_vulnerability_to_ranged_attacks"));
  p.rig.clock.playMs = 1234;
  // Entry 402 puts the clock's play time into slot 1 and leaves slot 0 at zero.
  const StateControlValue stamp = Truth(402, true);
  props::TimeStamp(c0, &stamp);
  EXPECT_EQ(c0->propertyStamps[1], 1234u);
  EXPECT_EQ(c0->propertyStamps[0], 0u);
}

// Net handle 0 makes her local and 9 makes her a replica. The same two values are sent in both
// passes; for the replica the variable stays false and no weapon-select block is recorded.
TEST(PlayerProperties, ANetworkControlledPlayerLeavesItsVulnerabilityAndWeaponSelectAlone) {
  for (const uint32_t netHandle : {0u, 9u}) {
    test::PlayerStateControlRig p(kTwoControllers, netHandle);
    const StateControlValue on = Truth(488, true);
    props::InterfaceVariable(&p.Controller(0), &on);
    EXPECT_EQ(Variable(*p.hero, "increased_vulnerability_to_ranged_attacks"), netHandle == 0);
    const StateControlValue block = Truth(382, true);
    props::WeaponSelectBlock(&p.Controller(0), &block);
    EXPECT_EQ(p.rig.neighbours.weaponSelectBlocks.size(), netHandle == 0 ? 1u : 0u);
  }
  test::PlayerStateControlRig p(kTwoControllers);
  const StateControlValue direction = Typed(388, 59, 22);
  props::DirectionClass(&p.Controller(0), &direction);
  EXPECT_EQ(p.player->directionClass, 22u);
}

// Keeps the keys handed to the active units in the order they come.
class RecordingScripts final : public zyn::StateScriptService {
 public:
  void PassStateText(zyn::Instance&, const char*) override {}
  void NotifyActiveUnitScripts(uint32_t key) override { keys.push_back(key); }
  std::vector<uint32_t> keys;
};

// Type 67 carries a name hash. WallCrawl is known and gives kind 4; the hash itself is what the
// units and the instance variable receive, the variable as a signed integer.
TEST(PlayerProperties, AGameplayNotificationIsPublishedHandedToTheUnitsAndKindedForThePlayer) {
  test::PlayerStateControlRig p(kTwoControllers);
  RecordingScripts scripts;
  const zyn::ScopedService<zyn::StateScriptService> use(zyn::StateScriptServiceSlot(), scripts);
  const uint32_t wallCrawl = zyn::NameHash("PlayNotifications", "WallCrawl").Value();
  const StateControlValue v = Typed(391, 67, wallCrawl);
  props::GameplayNotification(&p.Controller(0), &v);
  EXPECT_EQ(p.player->notificationKind, 4);
  EXPECT_EQ(scripts.keys, std::vector<uint32_t>{wallCrawl});
  EXPECT_EQ(zyn::VariableRef::MakeInstanceVariable(*p.hero, "instance_gameplaynotification").GetInt(),
            static_cast<int32_t>(wallCrawl));
  const StateControlValue other = Typed(391, 67, 12345);
  props::GameplayNotification(&p.Controller(0), &other);
  EXPECT_EQ(p.player->notificationKind, 0);
}

// Hears the status-menu event of every immediate send.
class StatusListener final : public zyn::EventListener {
 public:
  // Registers itself on construction, so it has to be declared before the first property call
  // whose event it should count.
  StatusListener() {
    flags = kRegistered;
    zyn::GetEventManager()->Register(zyn::MakeEventId("uiplus_status_menu_open_state"), this, true, true);
  }
  void HandleEvent(zyn::EventId, zyn::Msg*) override { ++heard; }
  int heard = 0;
};

// The handler works in two steps: a typed value stores a key, and a later kKeep value sends the
// event for it. Here kKeep is the trigger, unlike entries such as 414 where it is skipped.
TEST(PlayerProperties, TheStatusMenuStateIsSentOnlyWhenAKnownKeyWasRememberedAndTheValueIsNone) {
  test::PlayerStateControlRig p(kTwoControllers);
  StatusListener listener;
  const StateControlValue remember = Typed(381, 82, zyn::NameHash("EnumStatusMenuState", "wallcrawl_idle").Value());
  const StateControlValue none = Typed(381, StateControlValue::kKeep, 0);
  props::StatusMenuState(&p.Controller(0), &remember);
  EXPECT_EQ(listener.heard, 0) << "a key is only remembered";
  props::StatusMenuState(&p.Controller(0), &none);
  EXPECT_EQ(listener.heard, 1);
  // 77 replaces the remembered wallcrawl_idle key; had the old key survived, the next kKeep would
  // send a second event.
  const StateControlValue unknown = Typed(381, 82, 77);
  props::StatusMenuState(&p.Controller(0), &unknown);
  props::StatusMenuState(&p.Controller(0), &none);
  EXPECT_EQ(listener.heard, 1) << "a key that names no state sends nothing";
}

TEST(PlayerProperties, Entry589SetsBitsOfTheTwoMasksAndNothingPastThem) {
  struct Case {
    int32_t payload;
    uint64_t first;
    uint64_t second;
  };
  // A negative payload -n turns on bit n-1 of the first mask and a positive n bit n-1 of the
  // second: -64 gives bit 63 of the first, 1 gives bit 0 of the second. Zero and anything beyond
  // 64 either way change nothing. INT32_MIN is the edge where negating the payload does not fit 32
  // bits.
  const Case cases[] = {
      {-1, 1, 0}, {64, 0, uint64_t{1} << 63}, {0, 0, 0}, {65, 0, 0}, {-65, 0, 0}, {-64, uint64_t{1} << 63, 0},
      {1, 0, 1}, {INT32_MIN, 0, 0},
  };
  for (const Case& c : cases) {
    test::PlayerStateControlRig p(kTwoControllers);
    zyn::StateControl& c0 = p.Controller(0);
    const StateControlValue v = Integer(589, c.payload);
    props::EntryMask(&c0, &v);
    EXPECT_EQ(c0.entryMasks[0], c.first) << c.payload;
    EXPECT_EQ(c0.entryMasks[1], c.second) << c.payload;
    // A value of type kEnum empties both masks, whichever of them the row had set.
    const StateControlValue clear = Typed(589, StateControlValue::kEnum, 3);
    props::EntryMask(&c0, &clear);
    EXPECT_EQ(c0.entryMasks[0] | c0.entryMasks[1], 0u);
  }
}

// What is stored depends on the value's type as much as on its number: for 565 the integer 3
// becomes 3.0, while a truth value gives -1.0 even when it is true.
TEST(PlayerProperties, MotionFieldsTakeTheirValuesByType) {
  test::PlayerStateControlRig p(kTwoControllers);
  zyn::StateControl* c0 = &p.Controller(0);
  zyn::Player& player = *p.player;
  const StateControlValue truth565 = Truth(565, true);
  props::SupportRateOverride(c0, &truth565);
  EXPECT_EQ(player.supportRateOverride, -1.0f) << "a truth value stores -1.0";
  const StateControlValue rate = Integer(565, 3);
  props::SupportRateOverride(c0, &rate);
  EXPECT_EQ(player.supportRateOverride, 3.0f);
  player.supportVelocityScale = 0.5f;
  const StateControlValue negative = Integer(252, -2);
  props::SupportVelocityScale(c0, &negative);
  EXPECT_EQ(player.supportVelocityScale, 0.5f) << "a negative scale is ignored";
  // The integer 0 still turns air control on, because only a truth value is read for its content.
  const StateControlValue air = Integer(8, 0);
  props::AirControl(c0, &air);
  EXPECT_EQ(player.airControl, 1) << "any other type gives 1";
  const StateControlValue airOff = Truth(8, false);
  props::AirControl(c0, &airOff);
  EXPECT_EQ(player.airControl, 0);
  // The byte field keeps the low 8 bits: 0x1FF is stored as 0xFF.
  const StateControlValue byte590 = Integer(590, 0x1FF);
  props::MotionByte(c0, &byte590);
  EXPECT_EQ(player.motionBytes[0], 0xFF);
  const StateControlValue mode = Integer(345, 2);
  const StateControlValue lock = Truth(347, true);
  props::FacingReference(c0, &mode);
  props::FacingReference(c0, &lock);
  EXPECT_EQ(player.facingReferenceMode, 2u);
  EXPECT_EQ(player.facingReferenceLock, 1);
}

TEST(PlayerProperties, CameraEntriesWriteTheStateCameraRecordOfTheInstanceAndController) {
  // Held outside the inner scope because the hero is gone once the rig is destroyed, while the
  // final lookup still needs her handle.
  zyn::InstanceHandle handle{};
  {
    test::PlayerStateControlRig p(R"(id 12
record player
control definition default=0
control state
control definition default=0 leader=0
control state
)");
    handle = p.hero->handle;
    zyn::StateControl* c0 = &p.Controller(0);
    zyn::StateControl* c1 = &p.Controller(1);
    // Two signed 16-bit hundredths share one word, the first in the low half: 150 is 0x0096 and
    // -50 is 0xFFCE, so the word is 0xFFCE0096 and reads as 1.5 and -0.5. Narrowing to 16 bits
    // keeps a negative first number from spilling into the high half.
    const auto pair = static_cast<uint32_t>(static_cast<uint16_t>(150)) |
                      (static_cast<uint32_t>(static_cast<uint16_t>(-50)) << 16);
    // The effect of kKeep differs by entry. 505 ignores its payload 9 and rawA stays 0, while 517
    // and 518 store -1.0 and 255.
    const StateControlValue sets[] = {
        Typed(526, 24, pair),  Typed(505, StateControlValue::kKeep, 9), Typed(504, 77, 0xABCD),
        Typed(517, StateControlValue::kKeep, 0), Typed(518, StateControlValue::kKeep, 0), Truth(519, true),
        Truth(513, true),      Truth(523, true),  Integer(506, 12),
    };
    for (const StateControlValue& v : sets) props::CameraRecordProperty(c0, &v);
    const zyn::StateCameraRecord* r = zyn::GetStateCameraTable().Find(handle, c0);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->ownerId, c0->uniqueId);
    EXPECT_EQ(r->distanceMode, zyn::StateCameraRecord::kDistancePair);
    EXPECT_FLOAT_EQ(r->distanceA, 1.5f);
    EXPECT_FLOAT_EQ(r->distanceB, -0.5f);
    EXPECT_EQ(r->rawA, 0u) << "no value leaves the raw field";
    EXPECT_EQ(r->rawB, 0xABCDu);
    EXPECT_EQ(r->floatM, -1.0f);
    EXPECT_EQ(r->bytesO[0], 255);
    EXPECT_EQ(r->bytesO[1], 1);
    EXPECT_EQ(r->optionBits, 1u << 3);
    EXPECT_EQ(r->integerD, 12);
    EXPECT_EQ(r->stateBits, zyn::StateCameraRecord::kStateBit | zyn::StateCameraRecord::kUnlinkedBit);
    // A float for 526 selects the single-distance mode, where the 16-bit pair above selected the
    // pair mode. Records are kept by instance and controller together, so c1 gets its own.
    const StateControlValue single = {526, StateControlValue::kFloat, 0x40000000u /* 2.0 */, 0, 0};
    props::CameraRecordProperty(c1, &single);
    const zyn::StateCameraRecord* linked = zyn::GetStateCameraTable().Find(handle, c1);
    ASSERT_NE(linked, nullptr);
    EXPECT_EQ(linked->distanceMode, zyn::StateCameraRecord::kDistanceSingle);
    EXPECT_EQ(linked->distanceA, 2.0f);
    EXPECT_EQ(linked->stateBits & zyn::StateCameraRecord::kUnlinkedBit, 0) << "controller 1 hangs under 0";
  }
  EXPECT_EQ(zyn::GetStateCameraTable().Find(handle, nullptr), nullptr);
  EXPECT_EQ(zyn::GetStateCameraTable().InstanceCount(), 0u) << "the player's records go with her";
}

}  // namespace player_properties_test
