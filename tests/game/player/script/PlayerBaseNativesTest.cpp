// The natives of the player's script base: their binding by position with the engine's two
// calls into the script, the neutral answers without a player, the script meter and idle
// mask, the terrain group she stands on, her own and her second weapon's objects, the timed
// value, inert positions, item-type and ammunition arguments, loadouts, experience and skill
// points, items by group and tier, upgrade names, the dynamic lights, statistics counters and
// the campsite texts.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/collision/components/CollideComponentArray.h"
#include "engine/core/Ptr32.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/hash/NameHash.h"
#include "engine/core/symbols/Symbol.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/file/LocalizedText.h"
#include "engine/core/events/EventId.h"
#include "engine/instance/FrameTimeScale.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/components/PortableComponent.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/IntroRecord.h"
#include "engine/script/ScriptComponent.h"
#include "engine/script/ScriptManagerImpl.h"
#include "engine/script/gc/GCObjectRef.h"
#include "engine/script/values/ScriptSequence.h"
#include "engine/script/gc/IncrementalCollector.h"
#include "engine/script/gc/ScriptHeap.h"
#include "engine/script/execution/ScriptAddress.h"
#include "engine/script/natives/BuiltNatives.h"
#include "engine/script/natives/RegisterNativeScriptTypes.h"
#include "engine/script/natives/instances/AnimationValues.h"
#include "engine/script/natives/world/TerrainGroupValues.h"
#include "engine/script/natives/world/WorldHandleServices.h"
#include "engine/script/variables/PersistentVariableRef.h"
#include "engine/script/variables/PersistentVariableStore.h"
#include "engine/script/natives/instances/NsInstance.h"
#include "engine/script/values/ScriptObject.h"
#include "engine/world/markup/Markup.h"
#include "engine/world/markup/MarkupRecords.h"
#include "engine/world/terrain/TerrainGroups.h"
#include "game/components/GameplayComponentArrays.h"
#include "game/components/SkinOverlay.h"
#include "game/components/families/GameInstanceSetup.h"
#include "game/components/inventory/ItemDefinitionData.h"
#include "game/components/neighbours/RenderNeighbour.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/components/weapons/WeaponComponent.h"
#include "game/components/weapons/WeaponComponentArray.h"
#include "game/player/Player.h"
#include "game/player/profile/PlayerProfile.h"
#include "game/player/profile/PlayerProfileData.h"
#include "game/player/records/PlayerLevelSteps.h"
#include "game/player/records/PlayerList.h"
#include "game/player/records/PlayerTraitSet.h"
#include "game/player/regions/RegionManager.h"
#include "game/player/combat/PlayerCombat.h"
#include "game/player/progression/PlayerInfo.h"
#include "game/player/progression/PlayerInfoList.h"
#include "game/player/progression/CollectibleCatalog.h"
#include "game/player/progression/ProgressionData.h"
#include "game/player/progression/NetPlayerInfoFields.h"
#include "game/player/script/MultiPlayerDataNatives.h"
#include "game/player/script/NetPlayerInfoValue.h"
#include "game/player/script/PlayerNativeAccess.h"
#include "game/player/script/PlayerBaseNatives.h"
#include "game/player/script/PlayerCampsites.h"
#include "game/player/script/PlayerScriptCalls.h"
#include "game/player/script/ScriptDynamicLights.h"
#include "game/player/services/network/PlayerNetwork.h"
#include "game/player/services/presentation/PlayerOutfitShell.h"
#include "game/player/services/input/PlayerRawInput.h"
#include "game/player/services/network/ProgressionServices.h"
#include "game/player/statecontrol/PlayerActivityData.h"
#include "game/player/statecontrol/PlayerStateControl.h"
#include "game/player/statecontrol/StateControl.h"
#include "tests/engine/script/FakeWorldHandles.h"
#include "tests/engine/script/NativeRows.h"
#include "tests/engine/script/types/LoadedScriptTypes.h"
#include "tests/game/components/inventory/InventoryFixtures.h"
#include "tests/game/components/weapons/WeaponFixtures.h"
#include "tests/game/player/PackedProgressionRecord.h"
#include "tests/game/player/PlayerFixtures.h"
#include "tests/game/shell/scripts/NativeWords.h"
#include "tests/support/LowPlacedLayout.h"
#include "tools/packer/objects/StateControlWriter.h"
#include "tools/packer/script/ScriptAssembler.h"
#include "tools/packer/units/UnitContentsWriter.h"

namespace player_base_natives_test {

using test::WordFloat;
using zyn::Instance;
using zyn::Player;

// Must equal the number of the type playerbase in the script text below, since Bound() looks the
// class up by it.
constexpr uint32_t kPlayerType = 8103;
// With a maximum of 200 the stored amount is twice the percentage, so a native that mixed up the
// two would be caught.
constexpr uint16_t kMeterMaximum = 200;
constexpr uint32_t kBowObject = 300;
constexpr int32_t kBowKind = 1;
// The result holder's first word before a call.
constexpr uint32_t kUntouched = 0x7EAD;

// Native stubs N<first> to N<last>.
std::string NativeStubs(int first, int last) {
  // Both ends are included: 0 to 195 gives 196 stubs. A stub has no body of its own; its position
  // in the type is what ties it to a built native.
  std::string text;
  for (int k = first; k <= last; ++k) text += "  method N" + std::to_string(k) + " native\n  endmethod\n";
  return text;
}

// The player base: natives at 0-195 and 198-204, and at 196 and 197 the two functions the
// engine calls, each counting its calls into a member.
std::string PlayerTypes() {
  // The order of the methods sets their positions. The first 196 stubs fill 0 to 195, the two
  // handlers take 196 and 197, and the last stubs go on at 198; a method put in earlier would
  // shift the ones behind it. Each handler pushes its member's address, loads the member, adds 1
  // and stores it. The offsets 4 and 8 are the ones the tests pass to Member().
  return R"(
type corebase 8101
  package core "code/game/script/core/core"
end
type gamebase 8102
  package game "code/game/script/game/game"
  base 8101
end
type playerbase 8103
  package game "code/game/script/game/game"
  base 8102
  membersize 12
  member int tornDown 4
  member int restored 8
  handler OnTornDown
  handler OnRestored
)" + NativeStubs(0, 195) +
         R"(  method OnTornDown handler 0
    member.addr 4
    member.w 4
    int 1
    iadd
    store.w
    ret
  endmethod
  method OnRestored handler 1
    member.addr 8
    member.w 8
    int 1
    iadd
    store.w
    ret
  endmethod
)" + NativeStubs(198, 204) +
         "end\n";
}

// A level table of three levels at 100, 300 and 600 experience; nothing else.
class LevelServices final : public zyn::ProgressionServices {
 public:
  // The count 3 has to match the length of the array below, which the table refers to.
  zyn::ProgressionLevelTable GetLevelTable() override { return {levels, 3}; }
  bool IsRelicViewShown(Instance&) override { return false; }
  void ShowRelicViewXpIncrease(Instance&, float, float, int32_t, const char*, uint32_t) override {}
  void ReportExperience(Instance&, int32_t, bool) override {}
  void AddGameFlowExperience(Instance&, int32_t) override {}
  void RecordAwardCompletion(Instance&, uint32_t) override {}
  void ApplyHealthReward(Instance&, int32_t) override {}
  const char* GetLocalizedText(int32_t) override { return nullptr; }
  zyn::CollectibleTally CountCollectibles(const zyn::CollectibleFlags&, uint32_t) override { return {}; }

  zyn::ProgressionLevelEntry levels[3] = {{0, 100, 1}, {0, 300, 1}, {0, 600, 1}};
};

class FakeCampsites final : public zyn::PlayerCampsites {
 public:
  bool FindCurrentCamp(const Instance&, zyn::PlayerCampsite& found) override {
    // While no camp is known the caller's record is left as it was and the false result alone
    // tells it so.
    if (!known) return false;
    found = camp;
    return true;
  }
  bool known = false;
  zyn::PlayerCampsite camp;
};

// The messages the player's instance was sent.
std::vector<std::pair<uint32_t, uintptr_t>>& Heard() {
  // The message handler is a plain function pointer and cannot carry the fixture, so the list is
  // static. It outlives a test, which is why SetUp clears it.
  static std::vector<std::pair<uint32_t, uintptr_t>> heard;
  return heard;
}

void RecordMessage(Instance*, uint32_t id, const void* data) {
  // The data pointer is kept as a number and never followed, because some natives send a small
  // number such as 8 in its place.
  Heard().emplace_back(id, reinterpret_cast<uintptr_t>(data));
}

// Builds a hero instance with inventory, player and bound script object, and takes it down in an
// order that lets the collector prove nothing was left behind. Tests call natives directly by
// position, passing self as receiver and arguments as 32-bit words; pointers travel as script
// addresses made by Value().
class PlayerBaseNativesTest : public inventory_test::InventoryWorld {
 protected:
  void SetUp() override {
    InventoryWorld::SetUp();
    zyn::InitEventSystem();
    zyn::WeaponComponentArray().Construct("WeaponComponentArray");
    zyn::StatsComponentArray().Construct("StatsComponentArray");
    zyn::InstallWeaponItemAccess();  // the fixture's scoped fake is put back at its end
    zyn::GetPlayerList().Clear();
    Heard().clear();
    // Garbage left from earlier is collected before the count is taken. Otherwise it would be
    // counted in the baseline, vanish during the test, and make the comparison in TearDown fail.
    gc_.FullCollect();
    baseline_ = gc_.GetLiveCount();
    // The native table goes in before the types are registered and the class is assembled.
    // TearDown undoes the three steps in the opposite order: the types are reset, then
    // unregistered, then the table is emptied.
    zyn::InstallBuiltNatives("NsPlayerBase", zyn::PlayerBaseNatives());
    zyn::RegisterNativeScriptTypes();
    types_.emplace(Assemble(PlayerTypes()));

    hero = &world.Add(1, &RecordMessage);
    record_.Attach(*hero);
    // The hero gets a copy of her object data that belongs to the fixture, so tests can change the
    // meter's maximum or the object id freely without writing into the data she was created with.
    heroData_ = *hero->objectData;
    heroData_.meterMaximum = kMeterMaximum;
    hero->objectData = &heroData_;
    inventory = zyn::CreateInventoryComponent(*hero, Data(packer::InventoryDataContents{}));
    player = zyn::GetPlayerList().CreatePlayer(*hero);
    ASSERT_NE(player, nullptr);
    self = Bound(hero);
    // The script component is what leads from the instance to its script object. The engine's
    // calls into the script and the player list's natives start from the instance, so without it
    // they would have no object to reach.
    zyn::ScriptComponent* script = zyn::AddScriptComponent(hero->handle.slotIndex, hero->handle.uniqueId);
    script->object.Assign(static_cast<zyn::ScriptObject*>(self));
  }
  void TearDown() override {
    // The component's reference to the script object goes first, then the held references and the
    // types, and only then does the full collection run. A reference still held at that point
    // would keep its object alive and show up as a count above the baseline.
    zyn::RemoveScriptComponent(hero->handle.slotIndex);
    zyn::GetPlayerList().Clear();
    for (uint8_t* value : values_) zyn::ScriptFree(value);
    held_.clear();
    types_.reset();
    gc_.FullCollect();
    EXPECT_EQ(gc_.GetLiveCount(), baseline_) << "every object made here was collected";
    zyn::UnregisterNativeScriptTypes();
    zyn::InstallBuiltNatives("NsPlayerBase", {});
    zyn::StatsComponentArray().Construct("StatsComponentArray");
    zyn::WeaponComponentArray().Construct("WeaponComponentArray");
    InventoryWorld::TearDown();
    zyn::GetEventManager()->ProcessQueued();
  }

  std::vector<packer::SectionFileSection> Assemble(const std::string& text) {
    std::vector<packer::SectionFileSection> sections;
    std::string error;
    // A failed assembly is recorded with the assembler's message, and the sections are returned
    // nonetheless, because a fatal assertion cannot be used in a function that returns a value.
    EXPECT_TRUE(packer::AssembleScript(text, "test", symbols_, &sections, &error)) << error;
    return sections;
  }
  /// A new player-base object bound to the instance (null: unbound).
  void* Bound(Instance* instance) {
    // The reference in held_ keeps the new object from being collected while a test uses the plain
    // pointer; TearDown lets go of it.
    held_.emplace_back(types_->Find(kPlayerType)->CreateObject());
    auto* object = dynamic_cast<zyn::NsInstance*>(static_cast<zyn::ScriptObject*>(held_.back().Get()));
    EXPECT_NE(object, nullptr);
    if (object != nullptr) object->BindInstance(instance);
    // The pointer is turned into a ScriptObject pointer before it becomes void. Member() and the
    // natives' callers cast it back to that same type, and with several bases the address of the
    // derived object could be a different one.
    return static_cast<zyn::ScriptObject*>(object);
  }
  /// Zeroed script memory for a value, freed at the end; its script address.
  uint32_t Value(uint32_t size, const void* contents = nullptr) {
    // The memory is zeroed and then size bytes are copied, so contents must be at least that long.
    // The text "Hunting", for instance, is passed with size 8: seven letters and the terminator.
    // TearDown frees the block, so a test must not free it itself.
    auto* value = static_cast<uint8_t*>(zyn::ScriptAlloc(size));
    memset(value, 0, size);
    if (contents != nullptr) memcpy(value, contents, size);
    values_.push_back(value);
    return zyn::Ptr32<uint8_t>(value).Word();
  }
  uint32_t ItemType(int32_t type) {
    // Only the low byte carries the type; the other three bytes of the value stay zero. Type 7
    // becomes the word 7, and a negative type would become its unsigned byte.
    const uint32_t word = static_cast<uint8_t>(type);
    return Value(4, &word);
  }
  uint32_t AmmoType(const char* name) {
    // An ammunition argument is the hash of its name in the "Ammo" space, not the text.
    const uint32_t key = zyn::NameHash("Ammo", name).Value();
    return Value(4, &key);
  }
  /// Calls the native at the position on the receiver; the holder starts as kUntouched.
  static uint32_t Call(void* receiver, uint32_t position, std::vector<uint32_t> arguments = {}) {
    // There are two words because some natives answer an eight-byte value. The recognisable
    // filling lets a test tell a native that answered 0 from one that wrote nothing at all.
    uint32_t result[2] = {kUntouched, kUntouched};
    test::NativeAt(zyn::PlayerBaseNatives(), position)(receiver, static_cast<uint32_t>(arguments.size()),
                                                       arguments.data(), result);
    return result[0];
  }
  /// The text a string native answers (its heap copy freed).
  static std::string Text(void* receiver, uint32_t position, std::vector<uint32_t> arguments = {}) {
    uint32_t result = 0;
    test::NativeAt(zyn::PlayerBaseNatives(), position)(receiver, static_cast<uint32_t>(arguments.size()),
                                                       arguments.data(), &result);
    const auto* text = reinterpret_cast<const char*>(zyn::ScriptAddress(result));
    std::string copy = text != nullptr ? text : "<none>";
    if (text != nullptr) zyn::ScriptFree(const_cast<char*>(text));
    return copy;
  }
  static int32_t Int(uint32_t word) { return static_cast<int32_t>(word); }
  /// A bool result: its one byte.
  static uint32_t Flag(uint32_t word) { return word & 0xFF; }
  int32_t Member(uint32_t offset) const {
    int32_t value = 0;
    // Offsets count from the start of the object's member block and are those declared in the
    // script type: 4 for the torn-down count, 8 for the restored count.
    memcpy(&value, static_cast<zyn::ScriptObject*>(self)->Members() + offset, sizeof value);
    return value;
  }
  /// A bow item of the player, with its weapon.
  zyn::WeaponComponent& Bow(uint32_t uniqueId) {
    // The item is given kind kBowKind and object kBowObject, so tests find it by the first and
    // select its slot by the second.
    Instance& item = Item(uniqueId, kBowObject, Definition(inventory_test::PlainItem(kBowKind)));
    packer::ByteLayout layout;
    packer::AppendWeaponData(layout, weapon_test::Bow());
    // The placed layout is kept until the fixture is destroyed, so the data pointer handed to the
    // weapon stays good for the whole test, TearDown included.
    placedData_.push_back(std::make_unique<::test::PlacedLayout>(layout));
    zyn::WeaponComponent* weapon = zyn::CreateWeaponComponent(item.handle.slotIndex, item.handle.uniqueId,
                                                              placedData_.back()->As<zyn::WeaponData>(0));
    EXPECT_NE(weapon, nullptr);
    // The item joins the inventory after its weapon component exists, so from the start it is seen
    // there as an item with a weapon.
    inventory->AddItem(&item, true);
    return *weapon;
  }

  Instance* hero = nullptr;
  Player* player = nullptr;
  zyn::InventoryComponent* inventory = nullptr;
  void* self = nullptr;
  inventory_test::FakePlayers players;
  zyn::ScopedService<zyn::PlayerNeighbour> usePlayers{zyn::PlayerNeighbourSlot(), players};

 private:
  zyn::IncrementalCollector& gc_ = zyn::RealGarbageCollector();
  int32_t baseline_ = 0;
  std::vector<zyn::Symbol> symbolsHeld_;
  // Gives the assembler an id for each name it meets. The symbols are kept as long as the fixture,
  // since the assembled sections carry only their 16-bit ids.
  packer::ScriptSymbols symbols_ = [this](const std::string& name, uint16_t* id) {
    zyn::Symbol symbol;
    zyn::Symbol::FromName(symbol, name.c_str(), true);
    symbolsHeld_.push_back(symbol);
    *id = symbol.Id();
    return true;
  };
  // Optional so that TearDown can end the types' life before the last collection, ahead of the
  // fixture's own destruction.
  std::optional<test::LoadedScriptTypes> types_;
  std::vector<zyn::GCObjectRef> held_;
  std::vector<uint8_t*> values_;
  std::vector<std::unique_ptr<::test::PlacedLayout>> placedData_;
  test_player::PlayerRecordBytes record_;

 protected:
  zyn::ObjectData heroData_;
};

TEST_F(PlayerBaseNativesTest, TheScriptClassBindsTheBuiltNativesAndTheEngineCallsRunItsOwnFunctions) {
  // An empty table would let the loop below pass without checking anything.
  EXPECT_FALSE(zyn::PlayerBaseNatives().empty());
  const zyn::NativeTypeRow& row = zyn::NativeTypeRows()[test::NativeRowOf("NsPlayerBase")];
  for (const zyn::BuiltNative& native : zyn::PlayerBaseNatives()) {
    // Positions 196 and 197 belong to the script's own functions, so a built native there would
    // hide one of them.
    EXPECT_TRUE(native.position <= 195 || (native.position >= 198 && native.position <= 204)) << native.position;
    EXPECT_EQ(zyn::FindBuiltNative(row, native.position), native.thunk) << native.position;
  }

  // One function is called twice and the other once; had the two positions been exchanged, the
  // counts 2 and 1 would be exchanged as well.
  zyn::CallPlayerScriptRestored(*hero);
  zyn::CallPlayerScriptRestored(*hero);
  zyn::CallPlayerScriptTornDown(*hero);
  EXPECT_EQ(Member(8), 2) << "position 197";
  EXPECT_EQ(Member(4), 1) << "position 196";
}

TEST_F(PlayerBaseNativesTest, WithoutAPlayerTheNativesGiveTheirNeutralAnswers) {
  void* stranger = Bound(&world.Add(2));
  void* unbound = Bound(nullptr);
  struct Case {
    uint32_t position;
    int32_t neutral;
  };
  // Position 11 answers -1 because 0 would be a valid camera index; the other positions listed
  // answer 0.
  const Case cases[] = {{11, -1}, {7, 0}, {8, 0},   {5, 0},   {10, 0}, {101, 0}, {107, 0},
                        {175, 0}, {195, 0}, {174, 0}, {43, 0}, {45, 0}};
  // One receiver has an instance that is no player, the other has no instance at all. The argument
  // 50 is there for natives that take one, such as position 8, which would store a share of the
  // meter.
  for (void* receiver : {stranger, unbound})
    for (const Case& c : cases) EXPECT_EQ(Int(Call(receiver, c.position, {50})), c.neutral) << c.position;
  EXPECT_EQ(Text(unbound, 200), "Campsite Not Found");
}

TEST_F(PlayerBaseNativesTest, TheMeterStoresAClampedShareOfItsMaximum) {
  struct Case {
    int32_t percent;
    int32_t stored;
  };
  // A percentage is held to 0 to 100 and then turned into a share of 200: 150 stores 200, -5
  // stores 0, and 33 stores 66. Reading back gives 66 * 100 / 200 = 33.
  const Case cases[] = {{150, kMeterMaximum}, {-5, 0}, {50, kMeterMaximum / 2}, {33, 66}};
  for (const Case& c : cases) {
    EXPECT_EQ(Int(Call(self, 8, {static_cast<uint32_t>(c.percent)})), c.stored) << c.percent;
    EXPECT_EQ(player->meter, static_cast<float>(c.stored));
    EXPECT_EQ(Int(Call(self, 7)), c.stored * 100 / kMeterMaximum);
  }
  // Without a maximum there is nothing to divide by, so position 7 has to answer 0 before it forms
  // the percentage.
  heroData_.meterMaximum = 0;
  EXPECT_EQ(Int(Call(self, 7)), 0) << "a meter without a maximum reads empty";
  player->cameraIndex = 3;
  EXPECT_EQ(Int(Call(self, 11)), 3);
}

TEST_F(PlayerBaseNativesTest, TheIdleMaskTakesGroupsFromOneAndZeroOnlyClears) {
  struct Step {
    uint32_t position;
    int32_t group;
    uint32_t mask;
  };
  // The steps share one mask and depend on their order. Group n is bit n - 1: position 75 replaces
  // the mask (group 3 gives 0x4), 76 adds to it (group 1 makes 0x5) and 77 takes away (without
  // group 3, 0x1 is left). Group 32 is the top bit. Adding 0 or a negative group changes nothing,
  // while 75 or 77 with group 0 empties the mask.
  const Step steps[] = {{75, 3, 0x4},  {76, 1, 0x5}, {76, 0, 0x5},  {76, -2, 0x5}, {77, 3, 0x1},
                        {76, 32, 0x80000001}, {77, 0, 0},  {75, 2, 0x2}, {75, 0, 0}};
  for (const Step& step : steps) {
    Call(self, step.position, {static_cast<uint32_t>(step.group)});
    EXPECT_EQ(player->scriptMask, step.mask) << step.position << " with " << step.group;
  }
}

TEST_F(PlayerBaseNativesTest, InertPositionsAndNullItemTypesChangeNothing) {
  player->scriptMask = 0x9;
  player->meter = 12.0f;
  // These positions are called with a sound item type and with null. In both cases the result
  // holder, the mask and the meter must stay as they were.
  for (uint32_t position : {27u, 28u, 31u}) {
    EXPECT_EQ(Call(self, position, {ItemType(kBowKind), 7}), kUntouched) << position;
    EXPECT_EQ(Call(self, position, {0, 0xFFFFFFFF}), kUntouched) << position;
  }
  EXPECT_EQ(player->scriptMask, 0x9u);
  EXPECT_EQ(player->meter, 12.0f);
  // She owns a matching item from here on, so a result left untouched comes from the null
  // reference and not from an empty inventory.
  Bow(10);
  // A null item-type reference leaves the result as the caller had it.
  for (uint32_t position : {9u, 16u, 20u, 22u, 23u, 24u, 29u, 30u, 44u})
    EXPECT_EQ(Call(self, position, {0}), kUntouched) << position;
  EXPECT_EQ(Call(self, 29, {ItemType(kBowKind)}), 1u);
  EXPECT_EQ(Call(self, 30, {ItemType(7)}), 0u);
  EXPECT_EQ(Call(self, 24, {ItemType(7)}), 0u) << "no item of the type: no object";
}

TEST_F(PlayerBaseNativesTest, TheSecondLoadoutIsSelectedWhateverAmmunitionIsNamed) {
  zyn::WeaponComponent& bow = Bow(10);
  for (const char* ammunition : {"Arrow", "Salvage", ""}) {
    // The selection is put back to 0 in each round; otherwise the 1 left by the round before would
    // satisfy the check.
    bow.selectedLoadout = 0;
    Call(self, 38, {ItemType(kBowKind), AmmoType(ammunition)});
    EXPECT_EQ(bow.selectedLoadout, 1) << ammunition;
  }
  // Position 37 takes the loadout's index as given, where 38 goes to index 1 whatever its second
  // argument says.
  Call(self, 37, {ItemType(kBowKind), 2});
  EXPECT_EQ(bow.selectedLoadout, 2);
}

TEST_F(PlayerBaseNativesTest, ItemsAreFoundByNameWhateverTheCase) {
  zyn::WeaponComponent& bow = Bow(10);
  const_cast<zyn::ObjectData*>(bow.instance->objectData)->name = "Hunting_Bow";
  // The text is 11 letters padded with zeros to fill 16 bytes. Case is ignored but the whole name
  // must agree, so the bare beginning "Hunting" finds nothing.
  EXPECT_EQ(Flag(Call(self, 21, {Value(16, "HUNTING_bow\0\0\0\0")})), 1u);
  EXPECT_EQ(Flag(Call(self, 21, {Value(8, "Hunting")})), 0u);
  EXPECT_EQ(Text(self, 50, {ItemType(7)}), "No Name");
  EXPECT_EQ(Flag(Call(self, 51, {ItemType(7)})), 0u);
  EXPECT_EQ(Call(self, 51, {0}), kUntouched);
  const_cast<zyn::ObjectData*>(bow.instance->objectData)->name = nullptr;
}

TEST_F(PlayerBaseNativesTest, TheSecondMeterAddsUnlessCoolingDown) {
  zyn::AdrenalineMeterData data;
  data.maximum = 50.0f;
  // The meter points at a local record, so the pointer is cleared again before the test ends.
  player->adrenaline.data = &data;
  EXPECT_EQ(Flag(Call(self, 103, {30})), 1u);
  // The second 30 would make 60, but the value stops at 50 and the call still answers true. While
  // the meter cools down, the call answers false and leaves the value alone, even for a negative
  // amount.
  EXPECT_EQ(Flag(Call(self, 103, {30})), 1u);
  EXPECT_EQ(WordFloat(Call(self, 104)), 50.0f) << "held at its maximum";
  player->adrenaline.state = zyn::AdrenalineMeter::kCooling;
  EXPECT_EQ(Flag(Call(self, 103, {static_cast<uint32_t>(-20)})), 0u);
  EXPECT_EQ(player->adrenaline.value, 50.0f);
  player->adrenaline.data = nullptr;
  EXPECT_EQ(Flag(Call(self, 98)), 0u) << "no combat status";
  EXPECT_EQ(Flag(Call(self, 99)), 0u);
}

TEST_F(PlayerBaseNativesTest, WithoutAWeaponEquippedTheAmmunitionIsTheEmptyNamesKey) {
  EXPECT_EQ(Call(self, 46), zyn::NameHash("Ammo", "").Value());
  EXPECT_NE(zyn::NameHash("Ammo", "").Value(), 0u);
}

// Her grapple item answers query 385 and the instance its rope is attached to query 392.
struct Grapple {
  // The way from player to target takes two questions: she answers 385 with the grapple item, and
  // that item answers 392 with the instance on the rope. The handlers are plain functions, so what
  // they answer is kept in static members.
  static uintptr_t HeroQuery(Instance*, uint32_t id) { return id == 385 ? reinterpret_cast<uintptr_t>(item) : 0; }
  static uintptr_t ItemQuery(Instance*, uint32_t id) { return id == 392 ? reinterpret_cast<uintptr_t>(attached) : 0; }
  static inline Instance* item = nullptr;
  static inline Instance* attached = nullptr;
};

TEST_F(PlayerBaseNativesTest, TargetsLinksAndTheGrappleAreMatchedToTheNamedMarkupOrInstance) {
  zyn::test::FakeHandles handles;
  zyn::ScopedService<zyn::ScriptWorldHandles> useHandles(zyn::ScriptWorldHandlesSlot(), handles);
  zyn::UnitMarkupRecord targetRecord{};
  zyn::UnitMarkupRecord namedRecord{};
  zyn::Markup target;
  zyn::Markup named;
  named.unitRecord = &namedRecord;
  // The fake hands back this markup for the value built below, so the cases can vary its id
  // freely.
  handles.found = &named;
  // A global markup value naming markup 9.
  const uint32_t initialiser[2] = {1, 9};
  // The argument reaches its data over two addresses: the value points to a block whose first word
  // is the address of the pair holding markup number 9.
  const uint32_t markupValue[2] = {Value(8, initialiser), 0};
  const uint32_t markup = Value(8, markupValue);
  struct MarkupCase {
    bool targeted;
    bool targetFromUnit;
    int16_t targetId;
    int16_t namedId;
    uint32_t same;
  };
  // Her target matches when both markups have a unit record and the ids in them are equal, so only
  // the first case answers 1. The third has equal ids but a target without a unit record, and the
  // fourth has no target.
  const MarkupCase markupCases[] = {
      {true, true, 4, 4, 1}, {true, true, 4, 5, 0}, {true, false, 4, 4, 0}, {false, true, 4, 4, 0}};
  for (const MarkupCase& c : markupCases) {
    targetRecord.markupId = c.targetId;
    namedRecord.markupId = c.namedId;
    target.unitRecord = c.targetFromUnit ? &targetRecord : nullptr;
    player->markup = c.targeted ? &target : nullptr;
    EXPECT_EQ(Flag(Call(self, 1, {markup})), c.same) << c.targetId << " against " << c.namedId;
  }
  EXPECT_EQ(Call(self, 1, {0}), kUntouched);

  // The owner of her target, else the instance she is linked to (by its placement's id).
  Instance& owner = world.Add(30);
  Instance& linked = world.Add(31);
  zyn::IntroRecord placement{};
  placement.uniqueId = 77;
  zyn::CreateIntroComponent(linked)->placementRecord = &placement;
  target.owner = &owner;
  player->markup = &target;
  // An instance reference is a four-byte value holding a unique id. One names the target's owner,
  // the other the placement id 77.
  const uint32_t ownerReference = Value(4, &owner.uniqueId);
  const uint32_t placedReference = Value(4, &placement.uniqueId);
  EXPECT_EQ(Flag(Call(self, 2, {ownerReference})), 1u);
  EXPECT_EQ(Flag(Call(self, 2, {placedReference})), 0u) << "not linked";
  // Her target still belongs to owner, so the reference to 77 can match only through the link: the
  // flag is set, the handle leads to the linked instance, and its placement record carries 77.
  player->link.flag = true;
  player->link.handle = linked.handle;
  EXPECT_EQ(Flag(Call(self, 2, {placedReference})), 1u);
  EXPECT_EQ(Flag(Call(self, 2, {Value(4, &linked.uniqueId)})), 0u) << "the placement's id, not the instance's";
  // With the target gone the owner no longer matches, although the link still stands, because the
  // link leads to another instance.
  player->markup = nullptr;
  EXPECT_EQ(Flag(Call(self, 2, {ownerReference})), 0u);
  EXPECT_EQ(Call(self, 2, {0}), kUntouched);

  // The instance her grapple's rope is attached to.
  Grapple::item = &world.Add(32, nullptr, &Grapple::ItemQuery);
  Grapple::attached = &owner;
  zyn::GetObjectComponent(hero)->handlers.query = &Grapple::HeroQuery;
  EXPECT_EQ(Flag(Call(self, 60, {ownerReference})), 1u);
  EXPECT_EQ(Flag(Call(self, 60, {placedReference})), 0u);
  Grapple::attached = nullptr;
  EXPECT_EQ(Flag(Call(self, 60, {ownerReference})), 0u) << "a rope attached to nothing";
  EXPECT_EQ(Call(self, 60, {0}), kUntouched);
  zyn::GetObjectComponent(hero)->handlers.query = nullptr;
}

TEST_F(PlayerBaseNativesTest, APortableIsTakenIntoHerInventoryAndAnythingElseIsLeft) {
  constexpr uint32_t kSpearObject = 410;
  constexpr uint32_t kRockObject = 420;
  Instance& spear = Item(40, kSpearObject, Definition(inventory_test::PlainItem(2)));
  ASSERT_NE(zyn::CreatePortableComponent(spear, nullptr), nullptr);
  // The rock is an ordinary inventory item as far as its definition goes. It lacks just the
  // portable component, so that is what decides between the two.
  Instance& rock = Item(41, kRockObject, Definition(inventory_test::PlainItem(3)));
  Call(self, 69, {Value(4, &rock.uniqueId)});
  EXPECT_EQ(inventory->FindSlot(kRockObject), nullptr) << "neither portable nor the takeable object";
  Call(self, 69, {Value(4, &spear.uniqueId)});
  EXPECT_NE(inventory->FindSlot(kSpearObject), nullptr);
  // A null reference must be accepted without effect.
  Call(self, 69, {0});
}

TEST_F(PlayerBaseNativesTest, AnAnimationRequestGoesToHerSecondControllerAndSheHearsIt) {
  packer::StateControlDefinitionSource source;
  source.states = {packer::StateSource{.entries = {5}}};
  packer::ByteLayout layout;
  const uint32_t at = packer::AppendStateControlDefinitions(layout, {source});
  ::test::LowPlacedLayout placed(layout);
  // The section spans the whole placed image, with the definition lying at the offset the writer
  // returned.
  const zyn::StateControlSection section = {placed.As<uint8_t>(0), static_cast<uint32_t>(placed.size())};
  zyn::StateControl controller(hero, placed.As<zyn::StateControlDefinition>(at), section);
  ASSERT_NE(player->stateControl, nullptr);
  // Index 1 is the second controller. It is a local object here, so the pointer has to be cleared
  // before the test ends, which the last part does.
  player->stateControl->controllers[1] = &controller;

  const uint32_t record[2] = {4711, 0x30002};
  // The animation value holds the script address of a record, and it is the record's first word,
  // 4711, that must arrive as the requested animation.
  const zyn::AnimationValue animation = {0, Value(8, record)};
  const uint32_t value = Value(sizeof animation, &animation);
  struct Case {
    uint32_t position;
    const char* event;
  };
  const Case cases[] = {{78, "evScriptRequestPlayVeskaAnim"}, {79, "evScriptRequestPlayVeskaAnimOverride"}};
  for (const Case& c : cases) {
    // Both the request and the heard messages are cleared per case, so the second position cannot
    // pass on what the first one left.
    controller.requestedAnimation = 0;
    Heard().clear();
    Call(self, c.position, {value});
    EXPECT_EQ(controller.requestedAnimation, 4711u) << c.position;
    ASSERT_EQ(Heard().size(), 1u) << c.position;
    EXPECT_EQ(Heard()[0].first, zyn::MakeEventId(c.event));
  }
  Heard().clear();
  Call(self, 78, {0});
  // The value is sound this time and the controller is missing. No message may be sent for a
  // request that reached no controller.
  player->stateControl->controllers[1] = nullptr;
  Call(self, 78, {value});
  EXPECT_TRUE(Heard().empty()) << "no request without the value or the controller";
}

class CountingRawInput final : public zyn::PlayerRawInput {
 public:
  void ResetRawInput() override { ++raw; }
  void ResetInputState() override { ++state; }
  int raw = 0;
  int state = 0;
};

TEST_F(PlayerBaseNativesTest, TheInputLockResetsTheInputOnlyWhenItChangesAndNeverWhileExempt) {
  CountingRawInput input;
  zyn::ScopedService<zyn::PlayerRawInput> use(zyn::PlayerRawInputSlot(), input);
  struct Step {
    uint8_t exempt;
    uint32_t lock;
    uint8_t locked;
    int rawResets;
    int stateResets;
  };
  // The reset counts add up over the steps. Locking resets the raw input and the input state,
  // unlocking resets the raw input alone: after lock and unlock the counts are 2 and 1, and the
  // last lock makes them 3 and 2. A repeated request changes neither, and while she is exempt the
  // request is dropped and the lock keeps its former state.
  const Step steps[] = {{0, 1, 1, 1, 1}, {0, 1, 1, 1, 1}, {1, 0, 1, 1, 1}, {0, 0, 0, 2, 1},
                        {0, 0, 0, 2, 1}, {1, 1, 0, 2, 1}, {0, 1, 1, 3, 2}};
  for (const Step& step : steps) {
    player->inputLockExempt = step.exempt;
    Call(self, 83, {step.lock});
    EXPECT_EQ(player->inputLock.locked, step.locked) << "exempt " << int{step.exempt} << ", lock " << step.lock;
    EXPECT_EQ(input.raw, step.rawResets);
    EXPECT_EQ(input.state, step.stateResets);
  }
}

TEST_F(PlayerBaseNativesTest, InteractionIsStoredNegatedAsTheInstanceVariable) {
  const zyn::VariableRef variable = zyn::VariableRef::MakeInstanceVariable(*hero, "non_interactive");
  // The script asks for "interactive" and the variable says "non_interactive", so the argument 1
  // is stored as false and 0 as true.
  Call(self, 84, {1});
  EXPECT_FALSE(variable.GetBool());
  Call(self, 84, {0});
  EXPECT_TRUE(variable.GetBool());
}

TEST_F(PlayerBaseNativesTest, MessagesGoToHerInstanceWithTheirIdsAndData) {
  struct Case {
    uint32_t position;
    uint32_t id;
    uintptr_t data;
  };
  // The data of positions 61 and 62 is the number 8 itself, passed where a pointer would go; the
  // other three send none. Each call must produce exactly one message.
  const Case cases[] = {{61, 0xB5615E4C, 8}, {62, 0x396D3A97, 8}, {87, 0xC03819F9, 0}, {88, 0x1E57C145, 0},
                        {89, 0x159A275A, 0}};
  for (const Case& c : cases) {
    Heard().clear();
    Call(self, c.position);
    ASSERT_EQ(Heard().size(), 1u) << c.position;
    EXPECT_EQ(Heard()[0].first, c.id);
    EXPECT_EQ(Heard()[0].second, c.data);
  }
}

TEST_F(PlayerBaseNativesTest, SpendingSkillPointsNeverGoesBelowZero) {
  struct Case {
    uint32_t before;
    int32_t spent;
    uint32_t after;
  };
  // Points are unsigned, so going below zero would wrap to a huge number. Spending 11 of 10 leaves
  // 0. A negative amount does not add points either: spending -5 also leaves 0, not 15.
  const Case cases[] = {{10, 3, 7}, {10, 11, 0}, {10, -5, 0}, {0, 1, 0}};
  for (const Case& c : cases) {
    player->progression.skillPoints = c.before;
    Call(self, 108, {static_cast<uint32_t>(c.spent)});
    EXPECT_EQ(player->progression.skillPoints, c.after) << c.before << " less " << c.spent;
    EXPECT_EQ(Int(Call(self, 107)), static_cast<int32_t>(c.after));
  }
}

TEST_F(PlayerBaseNativesTest, ExperienceSnapshotsAndLevelProgress) {
  LevelServices levels;
  zyn::ScopedService<zyn::ProgressionServices> use(zyn::ProgressionServicesSlot(), levels);
  player->progression.level = 1;  // between 100 and 300
  player->progression.experience = 200;
  EXPECT_EQ(Int(Call(self, 101)), 200);
  // Level 1 runs from 100 to 300, so 200 is (200 - 100) * 100 / (300 - 100) = 50 percent of the
  // way.
  EXPECT_EQ(Int(Call(self, 102)), 50);
  player->progression.experience = 50;
  EXPECT_EQ(Int(Call(self, 102)), 100) << "below the level's lower threshold";
  player->progression.experience = 150;
  // Position 105 remembers the present experience and 106 answers what was gained since: 190 - 150
  // = 40.
  Call(self, 105);
  player->progression.experience = 190;
  EXPECT_EQ(Int(Call(self, 106)), 40);
}

// The players' trait questions answered from their trait sets, every item of class 0.
class TraitPlayers final : public zyn::PlayerNeighbour {
 public:
  Instance* LocalPlayer() override { return nullptr; }
  bool IsPlayer(const Instance& instance) override { return Player::Of(&instance) != nullptr; }
  uint32_t PlayerCount() override { return 1; }
  // Any id is accepted and given class 0, so the natives are not held up by the item's class.
  bool ProgressionItemClass(uint32_t, int32_t& itemClass) override {
    itemClass = 0;
    return true;
  }
  // The count and the items are taken from the current progression data at the time of the call,
  // so a test that installs another record is followed without a new fake.
  uint32_t UpgradeChainCount(uint32_t kind) override { return zyn::ProgressionData::Current().GetUpgradeCount(kind); }
  uint16_t UpgradeChainItem(uint32_t kind, uint32_t n) override {
    return zyn::ProgressionData::Current().GetUpgradeId(kind, static_cast<int32_t>(n));
  }
  bool PlayerHasGainedTrait(const Instance& instance, uint32_t item) override {
    const Player* player = Player::Of(&instance);
    // An instance that is no player, or a player without a trait set, has gained nothing.
    return player != nullptr && player->GetTraitSet() != nullptr && player->GetTraitSet()->HasTrait(item) != 0;
  }
  zyn::PlayerInteractState* InteractStateOf(const Instance&) override { return nullptr; }
  void InteractProfileRemoved(Instance&, const void*) override {}
};

class PlayerProgressionNativesTest : public PlayerBaseNativesTest {
 protected:
  void SetUp() override {
    // The base fixture goes first because the player and the inventory joined together below are
    // made there.
    PlayerBaseNativesTest::SetUp();
    packer::ProgressionSource source;
    source.traits.resize(4);
    // The costly item stands alone in group 6 at index 3. Item 0 is the only one of group 4, and
    // items 1 and 2 are tiers 1 and 2 of group 5, the second requiring the first.
    source.traits[kCostly].category = 6;
    source.traits[kCostly].tier = 1;
    source.traits[kCostly].skillPointCost = 2;  // and 5 salvage and 4 of the ammunition without a name
    source.traits[kCostly].salvageCost = 5;
    source.traits[kCostly].otherCost = 4;
    source.traits[0].category = 4;
    source.traits[0].tier = 1;
    source.traits[1].category = 5;
    source.traits[1].tier = 1;
    source.traits[2].category = 5;
    source.traits[2].tier = 2;
    source.traits[2].prerequisite = 1;
    source.record56Count = 2;  // recipes
    source.upgrades[0].nameId = 7;
    source.upgrades[0].traits = {1, 2};
    // The record is kept in the fixture because the current data is a view of it. TearDown
    // installs empty data before the record is destroyed.
    record_ = std::make_unique<::test::PackedProgressionRecord>(source);
    zyn::ProgressionData::SetCurrent(record_->View());
    // AcquireLocal reports success with 0 and hands out the info that is then tied to the player.
    ASSERT_EQ(zyn::GetPlayerInfoList().AcquireLocal(0, &info_), 0u);
    info_->player = player;
    player->inventory = inventory;
    hero->flags |= Instance::kPlayerFlag;
  }
  void TearDown() override {
    // The infos are released while the player still exists, as they hold a pointer to her; the
    // base fixture clears the player list afterwards.
    zyn::GetPlayerInfoList().ReleaseAll();
    zyn::ProgressionData::SetCurrent(zyn::ProgressionData());
    PlayerBaseNativesTest::TearDown();
  }
  /// A trait value of item n.
  uint32_t TraitValue(int32_t n) {
    // A trait value is two words, the item's script address and then its index. Both are filled
    // in, because natives may use either.
    uint32_t words[2] = {ItemWord(n), static_cast<uint32_t>(n)};
    return Value(sizeof words, words);
  }
  static constexpr int32_t kCostly = 3;
  /// The trait value a native answers: the item's address word and its index.
  static std::pair<uint32_t, uint16_t> Trait(void* receiver, uint32_t position, std::vector<uint32_t> arguments) {
    uint32_t result[2] = {kUntouched, kUntouched};
    test::NativeAt(zyn::PlayerBaseNatives(), position)(receiver, static_cast<uint32_t>(arguments.size()),
                                                       arguments.data(), result);
    uint16_t index = 0;
    // The index is 16 bits at offset 4. The two bytes behind it are not read, since the native
    // need not have written them.
    memcpy(&index, reinterpret_cast<const uint8_t*>(result) + 4, sizeof index);
    return {result[0], index};
  }
  static uint32_t ItemWord(int32_t n) {
    return zyn::Ptr32<const zyn::ProgressionTrait>(zyn::ProgressionData::Current().GetItem(n)).Word();
  }

  zyn::PlayerInfo* info_ = nullptr;

 private:
  std::unique_ptr<::test::PackedProgressionRecord> record_;
  TraitPlayers traitPlayers_;
  // Replaces the base fixture's fake players. It is declared after the object it installs and
  // belongs to the derived class, so it is undone before that object and before the base's own
  // service.
  zyn::ScopedService<zyn::PlayerNeighbour> useTraitPlayers_{zyn::PlayerNeighbourSlot(), traitPlayers_};
};

TEST_F(PlayerProgressionNativesTest, ItemsByGroupAndTierFallBackToItemZero) {
  EXPECT_EQ(Trait(self, 125, {5, 2}), std::make_pair(ItemWord(2), uint16_t{2}));
  // A group and tier that do not exist give item 0, so a script cannot tell this answer from a
  // real find of item 0.
  EXPECT_EQ(Trait(self, 125, {9, 9}), std::make_pair(ItemWord(0), uint16_t{0})) << "nowhere: item 0, not empty";
  const uint8_t chainStart[8] = {};
  // Builds the value by hand: four bytes of item address, then the index 1 at byte 4. The count
  // covers the item's whole group, so starting from tier 1 of group 5 gives 2.
  uint32_t word = ItemWord(1);
  uint8_t trait[8] = {};
  memcpy(trait, &word, 4);
  trait[4] = 1;
  EXPECT_EQ(Int(Call(self, 118, {Value(8, trait)})), 2) << "tiers 1 and 2 of group 5";
  EXPECT_EQ(Int(Call(self, 118, {Value(8, chainStart)})), 1) << "a null item";
}

// The outfit she wears (when the test says she wears one) and the outfits applied to her.
class FakeOutfits final : public zyn::PlayerOutfitShell {
 public:
  struct Applied {
    uint16_t outfit;
    std::string variant;
    bool flag;
    bool operator==(const Applied&) const = default;
  };
  bool GetCurrent(const Instance&, zyn::PlayerOutfit& current) override {
    // Wearing nothing known leaves the caller's record as it was.
    if (!wearing) return false;
    current = worn;
    return true;
  }
  void Apply(Instance&, uint16_t outfit, const char* variant, bool flag) override {
    // A null variant is noted as an empty text, since a string cannot be built from a null
    // pointer.
    applied.push_back({outfit, variant != nullptr ? variant : "", flag});
  }
  bool wearing = false;
  zyn::PlayerOutfit worn;
  std::vector<Applied> applied;
};

TEST_F(PlayerProgressionNativesTest, OutfitItemsDressHerInHerVariantAndTheFirstItemOfHerOutfitIsFound) {
  // Item 0 is a skill naming an outfit; items 1 to 4 are the outfit group's tiers 1 to 4,
  // wearing outfits 20, 21, 21 and none.
  packer::ProgressionSource source;
  source.traits.resize(5);
  source.traits[0].category = 4;
  source.traits[0].tier = 1;
  source.traits[0].outfitId = 22;
  // The table is indexed by tier - 1. Tiers 2 and 3 share outfit 21, so finding an item by outfit
  // has to settle which of them comes first.
  const uint16_t outfits[] = {20, 21, 21, zyn::ProgressionTrait::kNoOutfit};
  for (int32_t tier = 1; tier <= 4; ++tier) {
    source.traits[tier].category = 9;
    source.traits[tier].tier = tier;
    source.traits[tier].outfitId = outfits[tier - 1];
  }
  ::test::PackedProgressionRecord record(source);
  zyn::ProgressionData::SetCurrent(record.View());
  FakeOutfits shell;
  zyn::ScopedService<zyn::PlayerOutfitShell> use(zyn::PlayerOutfitShellSlot(), shell);
  shell.wearing = true;
  // The variant and the flag are distinctive on purpose of the next check: putting on item 2
  // changes the outfit to 21 but must carry "muddy" and true over.
  shell.worn = {20, "muddy", true};

  Call(self, 139, {TraitValue(2)});
  EXPECT_EQ(shell.applied, (std::vector<FakeOutfits::Applied>{{21, "muddy", true}}));
  // Item 0 names outfit 22 but is not in the outfit group, and item 4 is in the group but names
  // none. Neither may dress her, so the count of applied outfits stays at 1.
  for (int32_t item : {0, 4}) Call(self, 139, {TraitValue(item)});
  Call(self, 139, {0});
  EXPECT_EQ(shell.applied.size(), 1u) << "no outfit item, an outfit item of no outfit, or no trait";
  shell.wearing = false;
  Call(self, 139, {TraitValue(1)});
  EXPECT_EQ(shell.applied.back(), (FakeOutfits::Applied{20, "", false})) << "she wears nothing known";

  struct Case {
    bool wearing;
    uint16_t outfit;
    uint16_t item;
  };
  // Outfit 21 is found at item 2, the first of the two that have it. Outfit 22 belongs only to
  // item 0 outside the group, so it falls back to item 1, as does wearing nothing.
  const Case cases[] = {{true, 21, 2}, {true, 20, 1}, {true, 22, 1}, {false, 21, 1}};
  for (const Case& c : cases) {
    shell.wearing = c.wearing;
    shell.worn.outfit = c.outfit;
    EXPECT_EQ(Trait(self, 140, {}).second, c.item) << c.outfit << (c.wearing ? " worn" : " not worn");
  }
  shell.wearing = true;
  EXPECT_EQ(Trait(Bound(nullptr), 140, {}).second, 1) << "without an instance: the first tier's item";
}

TEST_F(PlayerProgressionNativesTest, UpgradeNamesReportANegativeTierAndNameTheLineAtTierZero) {
  const uint32_t line = 14;  // the first list of the record
  // A negative tier has an error text of its own, apart from the one for a tier or line that is
  // not found.
  EXPECT_EQ(Text(self, 137, {line, static_cast<uint32_t>(-1)}), "Error - tier number must be positive");
  EXPECT_EQ(Text(self, 137, {line, 0}), zyn::ProgressionData::Current().GetUpgradeName(line, 0));
  EXPECT_EQ(Text(self, 137, {line, 3}), "Error finding upgrade name") << "past the line";
  EXPECT_EQ(Text(self, 137, {5, 1}), "Error finding upgrade name") << "not a line";
  // Position 138 counts the tiers of a line: 2 for the one with items 1 and 2, and 0 for a number
  // that is no line.
  EXPECT_EQ(Int(Call(self, 138, {line})), 2);
  EXPECT_EQ(Int(Call(self, 138, {5})), 0);
}

TEST_F(PlayerProgressionNativesTest, GainingTakesSalvageOrTheOtherAmmunitionButBuyingTakesBoth) {
  const uint32_t salvage = zyn::SalvageAmmoKey();
  const uint32_t other = zyn::DefaultAmmunitionKey();
  player->progression.skillPoints = 3;
  // The item costs 2 skill points, 5 salvage and 4 of the other ammunition. She can pay the points
  // and the other ammunition but not the salvage, which separates the natives that need one kind
  // from the one that needs both.
  inventory->StoreAmmoCount(salvage, 2);  // short of the 5
  inventory->StoreAmmoCount(other, 10);
  const uint32_t item = TraitValue(kCostly);
  EXPECT_EQ(Flag(Call(self, 124, {item, 1})), 1u) << "salvage short, the other ammunition enough";
  EXPECT_EQ(Flag(Call(self, 122, {item})), 0u);
  EXPECT_EQ(Flag(Call(self, 120, {item})), 1u);
  EXPECT_EQ(Flag(Call(self, 123, {item})), 1u);
  // Buying checks the whole price before taking a part of it: with the salvage short, the points,
  // both kinds of ammunition and the trait stay as they were.
  Call(self, 111, {item});
  EXPECT_EQ(player->progression.skillPoints, 3u) << "nothing bought";
  EXPECT_EQ(inventory->GetAmmoCount(salvage), 2u);
  EXPECT_EQ(inventory->GetAmmoCount(other), 10u);
  EXPECT_EQ(player->GetTraitSet()->HasTrait(kCostly), 0);

  inventory->StoreAmmoCount(salvage, 6);
  // Now the whole price is there and is taken at once: 3 - 2 = 1 point, 6 - 5 = 1 salvage and 10 -
  // 4 = 6 of the other ammunition.
  Call(self, 111, {item});
  EXPECT_EQ(player->progression.skillPoints, 1u);
  EXPECT_EQ(inventory->GetAmmoCount(salvage), 1u);
  EXPECT_EQ(inventory->GetAmmoCount(other), 6u);
  EXPECT_NE(player->GetTraitSet()->HasTrait(kCostly), 0);
  EXPECT_EQ(Flag(Call(self, 114, {item})), 1u);

  player->progression.skillPoints = 1;
  EXPECT_EQ(Flag(Call(self, 124, {item, 1})), 0u) << "too few skill points";
  // The second argument says whether the cost counts. The prerequisite counts even with 0, as the
  // next line shows for item 2.
  EXPECT_EQ(Flag(Call(self, 124, {item, 0})), 1u) << "cost not checked";
  EXPECT_EQ(Flag(Call(self, 124, {TraitValue(2), 0})), 0u) << "its prerequisite, item 1, is not gained";
  // Position 121 takes the price in the other ammunition and answers the amount taken: 4 of the 6
  // go and 2 are left.
  EXPECT_EQ(Int(Call(self, 121, {item})), 4);
  EXPECT_EQ(inventory->GetAmmoCount(other), 2u);
  EXPECT_EQ(Call(self, 124, {0, 1}), kUntouched) << "a null trait argument";
}

TEST_F(PlayerProgressionNativesTest, AnUpgradeLineShowsHerPlaceAndTheNextCost) {
  const uint32_t line = 14;  // items 1 and 2
  zyn::PlayerTraitSet& traits = *player->GetTraitSet();
  // The set is told how many items the record defines before any are gained.
  traits.SetDefinedCount(zyn::ProgressionData::Current().GetItemCount());
  struct Step {
    int32_t gain;  // -1: none
    int32_t tier;
    bool complete;
  };
  // The gains add up from step to step. Her place is the tier reached, 0 with nothing gained, and
  // the line is complete once item 2, its last, is gained.
  const Step steps[] = {{-1, 0, false}, {1, 1, false}, {2, 2, true}};
  for (const Step& step : steps) {
    if (step.gain >= 0) traits.Gain(static_cast<uint32_t>(step.gain));
    EXPECT_EQ(Int(Call(self, 133, {line})), step.tier);
    EXPECT_EQ(Flag(Call(self, 132, {line})), step.complete ? 1u : 0u);
  }
  EXPECT_EQ(Int(Call(self, 131, {line})), 0) << "the last item is gained";
  EXPECT_EQ(Flag(Call(self, 132, {5})), 0u) << "not a line";
  // The same number 5 that is refused as a line is accepted here, and the answer equals the two
  // items of group 5; position 136 gives the four items of the record.
  EXPECT_EQ(Int(Call(self, 134, {5})), 2);
  EXPECT_EQ(Int(Call(self, 135)), 2);
  EXPECT_EQ(Int(Call(self, 136)), 4);
}

TEST_F(PlayerProgressionNativesTest, RecipesPastTheCountAreNone) {
  EXPECT_EQ(Int(Call(self, 170)), 2);
  struct Case {
    uint32_t number;
    bool named;
  };
  // The number is cut to 16 bits before it is compared with the count of 2. So 0x10001 becomes 1
  // and names a recipe, while 0xFFFF and 0x7FFF are too large. The second word gives the cut
  // number back even when there is no recipe.
  const Case cases[] = {{0, true}, {1, true}, {2, false}, {0xFFFF, false}, {0x7FFF, false}, {0x10001, true}};
  for (const Case& c : cases) {
    uint32_t recipe[2] = {kUntouched, kUntouched};
    const uint32_t arguments[1] = {c.number};
    test::NativeAt(zyn::PlayerBaseNatives(), 171)(self, 1, arguments, recipe);
    EXPECT_EQ(recipe[0] != 0, c.named) << c.number;
    EXPECT_EQ(recipe[1], c.number & 0xFFFF);
  }
}

TEST_F(PlayerProgressionNativesTest, CollectibleMarksReadAndSetOnlyInsideTheTable) {
  zyn::CollectibleFlags& flags = info_->traits.Collectibles();
  flags.flags[5] = zyn::CollectibleFlags::kFound;
  flags.flags[6] = zyn::CollectibleFlags::kSeen;
  // A collectible value of the record with the flag number (none for -1: no record).
  auto collectible = [this](int32_t number) {
    zyn::CollectibleRecord record = {};
    record.id = static_cast<uint32_t>(number);
    // The value is three words and begins with the address of its record; a negative number leaves
    // that address null, which is a value without a record.
    const uint32_t words[3] = {number >= 0 ? Value(sizeof record, &record) : 0u, 0, 0};
    return Value(sizeof words, words);
  };
  struct Case {
    int32_t number;
    uint32_t found;
    uint32_t seen;
  };
  const Case cases[] = {{5, 1, 0}, {6, 0, 1}, {7, 0, 0}, {300, 0, 0}, {-1, 0, 0}};
  for (const Case& c : cases) {
    const uint32_t value = collectible(c.number);
    EXPECT_EQ(Flag(Call(self, 141, {value})), c.found) << c.number;
    EXPECT_EQ(Flag(Call(self, 142, {value})), c.seen) << c.number;
  }

  // A copy of the whole table is compared afterwards, so a mark written to some other flag would
  // be noticed too.
  uint8_t before[zyn::CollectibleFlags::kFlagCount];
  memcpy(before, flags.flags, sizeof before);
  Call(self, 143, {collectible(300)});
  Call(self, 143, {collectible(-1)});
  EXPECT_EQ(memcmp(before, flags.flags, sizeof before), 0) << "no flag outside the table or without a record";
  Call(self, 143, {collectible(5)});
  // Marking as seen adds its bit and keeps the found bit that was there before.
  EXPECT_EQ(flags.flags[5], zyn::CollectibleFlags::kFound | zyn::CollectibleFlags::kSeen);
  EXPECT_EQ(Flag(Call(self, 142, {collectible(5)})), 1u);

  for (uint32_t position : {141u, 142u}) EXPECT_EQ(Call(self, position, {0}), kUntouched) << position;
  void* stranger = Bound(&world.Add(2));
  EXPECT_EQ(Flag(Call(stranger, 141, {collectible(5)})), 0u) << "no player: not found";
}

// Two entries of kind 0, one of kind 2, none of kind 1; each kind's numbers and names apart.
class EntryCatalog final : public zyn::CollectibleCatalog {
 public:
  const zyn::CollectibleRecord* FindById(uint32_t, uint32_t) override { return nullptr; }
  const zyn::CollectibleRecord* FindCollectible(int32_t, int32_t, uint32_t) override { return nullptr; }
  uint32_t Count(uint32_t kind) override { return kind == 0 ? 2 : kind == 2 ? 1 : 0; }
  const zyn::CollectibleRecord* GetRecord(uint32_t kind, int32_t index) override {
    // Inside() is asked first in the record, number, name and region lookups, so they agree with
    // Count(). Kind 2 has room for two records but admits index 0 alone.
    return Inside(kind, index) ? &records[kind][index] : nullptr;
  }
  int32_t GetNumber(uint32_t kind, int32_t index) override {
    // The number tells kind and index apart: entry 1 of kind 0 is 11 and entry 0 of kind 2 is 210.
    // Outside the kind it is 0.
    return Inside(kind, index) ? static_cast<int32_t>(100 * kind + 10 + index) : 0;
  }
  const char* GetName(uint32_t kind, int32_t index) override { return Inside(kind, index) ? kNames[kind][index] : nullptr; }
  const char* GetRegionName(uint32_t kind, int32_t index) override {
    // Entries after the first have no region, which gives the natives a null name to turn into an
    // empty text.
    return Inside(kind, index) && index == 0 ? kRegions[kind] : nullptr;
  }
  std::span<const zyn::CollectibleLocation> GetLocations(uint32_t kind, int32_t key) override {
    if (kind == 1 && key == 4) return locations;
    return {};
  }
  uint16_t GetLocationVariable() override { return variable; }
  bool GetGlobalFlag(uint32_t which, uint16_t& name, bool& defaultValue) override {
    // A name of 0 means that the flag is not set up, and the caller's name and default are then
    // left alone. The defaults differ, false for the first and true for the second, so the two
    // cannot be confused.
    if (which >= 2 || flags[which] == 0) return false;
    name = flags[which];
    defaultValue = which == 1;
    return true;
  }

  /// Flag 5's entries make set 1 of the value kind, "Idols".
  int32_t FindSetOfFlag(int32_t flag) override { return flag == 5 ? 1 : -1; }
  const char* GetSetName(uint32_t kind, int32_t set) override {
    return kind == zyn::CollectibleCatalog::kValueKind && set == 1 ? "Idols" : nullptr;
  }

  // The ids 30 and 31 are the owners under which the location variable is stored; 7 and 8 are the
  // numbers answered for the entries.
  zyn::CollectibleLocation locations[2] = {{7, 30, 1.5f, 2.5f}, {8, 31, 3.5f, 4.5f}};
  uint16_t variable = 0;
  uint16_t flags[2] = {};
  zyn::CollectibleRecord records[3][2] = {};

 private:
  // The sign is tested before the cast, so a negative index is refused on its own account.
  bool Inside(uint32_t kind, int32_t index) { return index >= 0 && static_cast<uint32_t>(index) < Count(kind); }
  static constexpr const char* kNames[3][2] = {{"Idol", "Mask"}, {"", ""}, {"Letter", ""}};
  static constexpr const char* kRegions[3] = {"Coast", "", "Ridge"};
};

TEST_F(PlayerProgressionNativesTest, FoundCollectiblesAreCountedOverTheCataloguesRecordsOfAKind) {
  EntryCatalog catalog;
  zyn::ScopedService<zyn::CollectibleCatalog> use(zyn::CollectibleCatalogSlot(), catalog);
  catalog.records[0][0].id = 5;
  catalog.records[0][1].id = 300;
  catalog.records[2][0].id = 6;
  zyn::CollectibleFlags& flags = info_->traits.Collectibles();
  flags.flags[5] = zyn::CollectibleFlags::kFound;
  // The flag on which 300 would land if it were wrapped round the table is marked as found. A
  // lookup that wrapped would count two records instead of one.
  flags.flags[300 % zyn::CollectibleFlags::kFlagCount] = zyn::CollectibleFlags::kFound;
  flags.flags[6] = zyn::CollectibleFlags::kSeen;
  EXPECT_EQ(Int(Call(self, 150)), 1) << "a record outside the table is never found";
  EXPECT_EQ(Int(Call(self, 151)), 0);
  EXPECT_EQ(Int(Call(self, 152)), 0) << "seen is not found";
  flags.flags[6] |= zyn::CollectibleFlags::kFound;
  EXPECT_EQ(Int(Call(self, 152)), 1);
  void* stranger = Bound(&world.Add(2));
  EXPECT_EQ(Int(Call(stranger, 150)), 0);
}

// 167: a collectible lies in a region when its record names one of the game's regions. 168: the
// progress text of the set holding its flag, with the two words as the interface localizes them
// (the least services give the key back); without a set, a record or a player, the error text.
TEST_F(PlayerProgressionNativesTest, ACollectiblesRegionAndItsSetsProgressText) {
  EntryCatalog catalog;
  zyn::ScopedService<zyn::CollectibleCatalog> use(zyn::CollectibleCatalogSlot(), catalog);
  zyn::RegionDataRecord coast = {};
  coast.key = 0x51;
  zyn::RegionManager::GetInstance().InitFromGameFlow(&coast, 1);
  auto collectible = [this](int32_t number, uint32_t region) {
    zyn::CollectibleRecord record = {};
    record.id = static_cast<uint32_t>(number);
    record.region = region;
    const uint32_t words[3] = {number >= 0 ? Value(sizeof record, &record) : 0u, 0, 0};
    return Value(sizeof words, words);
  };
  // The region word of the record is matched with the key of the one region installed, 0x51. Zero,
  // a missing record and the unknown key 0x52 all answer false.
  EXPECT_EQ(Flag(Call(self, 167, {collectible(5, 0x51)})), 1u);
  EXPECT_EQ(Flag(Call(self, 167, {collectible(5, 0)})), 0u);
  EXPECT_EQ(Flag(Call(self, 167, {collectible(-1, 0x51)})), 0u) << "no record";
  EXPECT_EQ(Flag(Call(self, 167, {collectible(5, 0x52)})), 0u) << "a key no region carries";
  zyn::RegionManager::Create();

  // The text puts together the first number, a localized word, the second number, the set's name
  // and another localized word. Flag 5 leads to set 1, and set 1 to "Idols".
  EXPECT_EQ(Text(self, 168, {collectible(5, 0), 3, 8}), "3 StatusMenu_SetUpdateOf 8 Idols collectible_set_found");
  const std::string error = "Error - Set Info Not Found.";
  EXPECT_EQ(Text(self, 168, {collectible(6, 0), 3, 8}), error) << "in no set";
  EXPECT_EQ(Text(self, 168, {collectible(-1, 0), 3, 8}), error) << "no record";
  void* stranger = Bound(&world.Add(2));
  EXPECT_EQ(Text(stranger, 168, {collectible(5, 0), 3, 8}), error) << "no player, no flags";
}

// 169 raises her profile's script counter, one a call; without local data or a player it
// changes nothing.
TEST_F(PlayerProgressionNativesTest, Native169RaisesHerProfilesScriptCounter) {
  zyn::PlayerProfile* profile = player->GetProfile();
  ASSERT_NE(profile, nullptr);
  // At this point there is no counter to raise, so the call merely has to return. The data
  // installed next starts at 0.
  Call(self, 169);  // no local data yet
  profile->SetLocalData(std::make_unique<zyn::LocalPlayerProfileData>());
  ASSERT_EQ(profile->GetLocalData()->scriptCounter, 0u);
  Call(self, 169);
  Call(self, 169);
  EXPECT_EQ(profile->GetLocalData()->scriptCounter, 2u);
  Call(Bound(&world.Add(2)), 169);
  EXPECT_EQ(profile->GetLocalData()->scriptCounter, 2u);
}

// Every instance stands in one region, whose flag word the test sets.
class FlaggedRegions final : public zyn::CollectibleRegions {
 public:
  int32_t GetInstanceRegion(const zyn::Instance&) override { return region; }
  void AddCollectedCount(int32_t, uint32_t) override {}
  // Flags are given for the region she is in and are 0 for any other number asked.
  uint32_t GetRegionFlags(int32_t asked) override { return asked == region ? flags : 0; }
  int32_t region = 3;
  uint32_t flags = 0;
};

// 202 holds in a flagged region while she is calm; an instance without a player is calm.
TEST_F(PlayerBaseNativesTest, Native202AsksForAFlaggedRegionAndACalmPlayer) {
  FlaggedRegions regions;
  zyn::ScopedService<zyn::CollectibleRegions> use(zyn::CollectibleRegionsSlot(), regions);
  zyn::CollectibleRegions::Create();
  ASSERT_NE(player->combat, nullptr);
  struct Case {
    int32_t region;
    uint32_t flags;
    int32_t status;
    uint32_t answer;
  };
  // The first case alone meets both conditions. In the last, the fake would still give flags for
  // kNoRegion, so the native has to refuse the missing region itself.
  const Case cases[] = {
      {3, 0x4, 0, 1}, {3, 0, 0, 0}, {3, 0x4, 2, 0}, {zyn::CollectibleRegions::kNoRegion, 0x4, 0, 0},
  };
  for (const Case& c : cases) {
    regions.region = c.region;
    regions.flags = c.flags;
    player->combat->status.status = c.status;
    EXPECT_EQ(Flag(Call(self, 202)), c.answer) << c.region << " " << c.flags << " " << c.status;
  }
  regions.region = 3;
  regions.flags = 0x4;
  EXPECT_EQ(Flag(Call(Bound(&world.Add(2)), 202)), 1u) << "no player: calm";
  player->combat->status.status = 0;
}

// 202 with the game's regions: her region is the one her current unit carries, its flag word
// the region data's; a unit without a region flags nothing.
TEST_F(PlayerBaseNativesTest, Native202AnswersFromTheRegionHerUnitCarries) {
  constexpr int32_t kQuay = 11, kTower = 12;
  packer::UnitSource quaySource;
  quaySource.unitId = kQuay;
  // The unit's region key equals the key of the region record below; this is the link from the
  // unit she is in to the region's flags.
  quaySource.regionKey = 0x51;
  const test::LowPlacedLayout quay(packer::LayOutUnitData(quaySource));
  zyn::ResetStreamUnits();
  zyn::StreamUnit& unit = zyn::GetStreamUnits()[0];
  // The unit counts as present once its slot has the id, the loaded state and the data together.
  // kTower is in no slot, so nothing can be learned about its region.
  unit.unitId = kQuay;
  unit.state = zyn::StreamUnit::kLoaded;
  unit.unitData = quay.As<zyn::UnitData>(0);
  zyn::RegionDataRecord coast = {};
  coast.key = 0x51;
  coast.flags = 0x1;
  zyn::RegionManager::GetInstance().InitFromGameFlow(&coast, 1);
  zyn::CollectibleRegions::Create();
  zyn::StreamComponent* stream = zyn::GetStreamComponent(hero);
  // A stream component is created only if she has none yet, so an existing one is not made a
  // second time.
  if (stream == nullptr) stream = zyn::CreateStreamComponent(*hero);
  ASSERT_NE(player->combat, nullptr);
  player->combat->status.status = 0;

  stream->currentUnitId = kQuay;
  EXPECT_EQ(Flag(Call(self, 202)), 1u);
  stream->currentUnitId = kTower;
  EXPECT_EQ(Flag(Call(self, 202)), 0u) << "a unit not loaded carries no region";
  stream->currentUnitId = kQuay;
  // The flag is changed in the local record without another InitFromGameFlow and the answer
  // follows, so the manager reads the record in place. The record must therefore live until the
  // manager is created anew below.
  coast.flags = 0;
  EXPECT_EQ(Flag(Call(self, 202)), 0u) << "an unflagged region";
  zyn::RegionManager::Create();
  zyn::ResetStreamUnits();
}

// Persistent variables named for a test, the store emptied at the end.
// A session's replicated player-info of one player.
class SessionPlayerInfo final : public zyn::NetPlayerInfoFields {
 public:
  uint32_t StationId() const override { return 1; }
  uint8_t Slot() const override { return 0; }
  uint8_t TypeByte() const override { return 0; }
  uint64_t UserId() const override { return 0x0110000100A5F00DULL; }
  const char16_t* Name() const override { return nullptr; }
  const char16_t* SecondName() const override { return nullptr; }
  bool HasFlag(uint32_t) const override { return false; }
  void SetFlag(uint32_t, bool) override {}
  bool SpawnedOnFriend() const override { return false; }
  bool IsFinisherVictim() const override { return false; }
  zyn::InstanceHandle GetFinisherTarget() const override { return {}; }
  zyn::InstanceHandle GetRevivePartner() const override { return {}; }
  bool GetInteraction(zyn::InstanceHandle*, int32_t*) const override { return false; }
};

// A network that keeps its player-info listeners and reports events to them.
class ListeningNetwork final : public zyn::LeastPlayerNetwork {
 public:
  void AddPlayerInfoListener(zyn::PlayerInfoEventListener* listener) override { listeners.push_back(listener); }
  void RemovePlayerInfoListener(zyn::PlayerInfoEventListener* listener) override {
    std::erase(listeners, listener);
  }
  void Report(uint32_t event, void* info) {
    // The loop runs over a copy, because a listener that hears its player leave takes itself off
    // the list, and that would upset an iteration over the list itself.
    for (zyn::PlayerInfoEventListener* listener : std::vector(listeners)) listener->Call(event, info);
  }
  std::vector<zyn::PlayerInfoEventListener*> listeners;
};

class NetPlayerInfoNativeTest : public PlayerProgressionNativesTest {
 protected:
  /// Native 110 into the value slot.
  void AskNetPlayerInfo(void* slot) { test::NativeAt(zyn::PlayerBaseNatives(), 110)(self, 0, nullptr, slot); }
  /// A constructed value slot in script memory.
  uint8_t* Slot() { return static_cast<uint8_t*>(zyn::ScriptAddress(Value(kValueSize))); }

  static constexpr uint32_t kValueSize = 56;
  SessionPlayerInfo session;
  ListeningNetwork network;
  zyn::ScopedService<zyn::PlayerNetwork> useNetwork{zyn::PlayerNetworkSlot(), network};
  zyn::NetPlayerInfoNativeType type{test::NativeRowOf("NtNetPlayerInfo")};
};

TEST_F(NetPlayerInfoNativeTest, OfflineSheHasTheEmptyValueAndTheSlotLetsGoOfThePlayerItHeld) {
  uint8_t* slot = Slot();
  // The slot holds a player before the native is asked. An answer written straight over it would
  // lose the leave callback and leave it registered with the network.
  zyn::HoldNetPlayerInfo(slot, &session);
  ASSERT_EQ(network.listeners.size(), 1u);

  AskNetPlayerInfo(slot);
  const zyn::NetPlayerInfoValue answered = zyn::ReadNetPlayerInfo(slot);
  EXPECT_EQ(answered.info, nullptr);
  EXPECT_EQ(answered.userId, zyn::kNoPlatformUserId);
  EXPECT_EQ(answered.leave, nullptr);
  EXPECT_TRUE(network.listeners.empty()) << "the held player's leave callback was unregistered";
  // The value is already empty, so destroying it has no callback left to take back.
  type.Destroy(slot);
  EXPECT_TRUE(network.listeners.empty());
}

TEST_F(NetPlayerInfoNativeTest, InASessionTheValueFollowsHerPlayerInfoUntilSheLeaves) {
  // She is in a session as soon as her player-info points to a session info; that pointer is what
  // position 110 hands on.
  info_->netInfo = &session;
  uint8_t* slot = Slot();
  AskNetPlayerInfo(slot);
  zyn::NetPlayerInfoValue held = zyn::ReadNetPlayerInfo(slot);
  EXPECT_EQ(held.info, &session);
  EXPECT_EQ(held.userId, session.UserId());
  ASSERT_EQ(network.listeners.size(), 1u);

  // A copy follows her with a callback of its own; a copy onto itself keeps one.
  uint8_t* copy = Slot();
  // Each value registers its own callback, so two values make two listeners. Assigning a value to
  // itself must not let go of the player before taking her again, or the copy would end up empty.
  type.Assign(copy, slot);
  type.Assign(copy, copy);
  EXPECT_EQ(zyn::ReadNetPlayerInfo(copy).info, &session);
  EXPECT_NE(zyn::ReadNetPlayerInfo(copy).leave, held.leave);
  EXPECT_EQ(network.listeners.size(), 2u);

  SessionPlayerInfo other;
  // Two reports that must be ignored come first: the right event for another player and another
  // event for the right player. Only the matching pair empties both values and removes both
  // listeners.
  network.Report(zyn::kPlayerInfoEventLeft, &other);
  network.Report(zyn::kPlayerInfoEventLeft + 1, &session);
  EXPECT_EQ(zyn::ReadNetPlayerInfo(slot).info, &session) << "another player's leave and other events are ignored";
  network.Report(zyn::kPlayerInfoEventLeft, &session);
  EXPECT_EQ(zyn::ReadNetPlayerInfo(slot).info, nullptr);
  EXPECT_EQ(zyn::ReadNetPlayerInfo(copy).info, nullptr);
  EXPECT_TRUE(network.listeners.empty());

  type.Destroy(copy);
  type.Destroy(slot);
  EXPECT_EQ(zyn::ReadNetPlayerInfo(slot).leave, nullptr);
  info_->netInfo = nullptr;
}

class PersistentNames {
 public:
  // The store is shared by the whole program, so it is emptied here and a later test finds the
  // variables unset.
  ~PersistentNames() { zyn::GetPersistentVariableStore().Reset(); }
  uint16_t Id(const char* name) {
    zyn::Symbol symbol;
    zyn::Symbol::FromName(symbol, name, true);
    // The symbol is held as long as this object, since callers keep nothing but its 16-bit id.
    held_.push_back(symbol);
    return symbol.Id();
  }
  static void Set(zyn::PersistentTable table, uint16_t name, uint8_t kind, int32_t owner, uint32_t word) {
    // The reference is constructed, bound to table, name and owner, written through and destroyed
    // by explicit calls, and they have to come in this order. The owner matters for a numbered
    // variable; a global one is set with owner 0.
    zyn::PersistentVariableRef variable;
    variable.ConstructDefault();
    variable.Bind(table, name, kind, owner, 0);
    variable.Set(table, word);
    variable.Destroy();
  }

 private:
  std::vector<zyn::Symbol> held_;
};

TEST_F(PlayerBaseNativesTest, LocationsAnswerForTheFirstEntryWhoseVariableHoldsTheValue) {
  PersistentNames names;
  EntryCatalog catalog;
  catalog.variable = names.Id("location_state");
  zyn::ScopedService<zyn::CollectibleCatalog> use(zyn::CollectibleCatalogSlot(), catalog);
  using Key = zyn::PersistentVariableKey;
  // Location 30 holds 2 and location 31 holds 5, so the value asked for decides which of the two
  // entries answers.
  names.Set(zyn::PersistentTable::kInt, catalog.variable, Key::kNumber, 30, 2);
  names.Set(zyn::PersistentTable::kInt, catalog.variable, Key::kNumber, 31, 5);
  struct Case {
    int32_t key;
    int32_t value;
    int32_t kind;
    float first;
    float second;
    int32_t number;
  };
  // The value 2 finds the first entry (1.5, 2.5, number 7) and 5 the second. A value no entry
  // holds, another kind or another key gives zeros from all three positions.
  const Case cases[] = {{4, 2, 1, 1.5f, 2.5f, 7}, {4, 5, 1, 3.5f, 4.5f, 8}, {4, 3, 1, 0, 0, 0},
                        {4, 2, 0, 0, 0, 0},       {5, 2, 1, 0, 0, 0},       {-1, 2, 1, 0, 0, 0}};
  for (const Case& c : cases) {
    const std::vector<uint32_t> arguments = {static_cast<uint32_t>(c.key), static_cast<uint32_t>(c.value),
                                             static_cast<uint32_t>(c.kind)};
    EXPECT_EQ(std::bit_cast<float>(Call(self, 147, arguments)), c.first) << c.key << " " << c.value << " " << c.kind;
    EXPECT_EQ(std::bit_cast<float>(Call(self, 148, arguments)), c.second) << c.key << " " << c.value;
    EXPECT_EQ(Int(Call(self, 149, arguments)), c.number) << c.key << " " << c.value;
  }
  // An entry whose variable was never set holds -1 and matches no value asked for.
  catalog.locations[0].id = 40;
  EXPECT_EQ(Int(Call(self, 149, {4, 2, 1})), 0);
  EXPECT_EQ(Int(Call(self, 149, {4, 5, 1})), 8);
}

TEST_F(PlayerBaseNativesTest, TheCataloguesGlobalFlagsReadWithTheirDefaults) {
  PersistentNames names;
  EXPECT_EQ(Flag(Call(self, 203)), 0u) << "no catalogue";
  EntryCatalog catalog;
  zyn::ScopedService<zyn::CollectibleCatalog> use(zyn::CollectibleCatalogSlot(), catalog);
  EXPECT_EQ(Flag(Call(self, 204)), 0u) << "no flag named";
  catalog.flags[0] = names.Id("catalogue_flag_a");
  catalog.flags[1] = names.Id("catalogue_flag_b");
  EXPECT_EQ(Flag(Call(self, 203)), 0u) << "default false";
  EXPECT_EQ(Flag(Call(self, 204)), 1u) << "default true";
  // Each flag is stored as the opposite of its default, so the new answers can only come from the
  // store.
  names.Set(zyn::PersistentTable::kBool, catalog.flags[0], zyn::PersistentVariableKey::kGlobal, 0, 1);
  names.Set(zyn::PersistentTable::kBool, catalog.flags[1], zyn::PersistentVariableKey::kGlobal, 0, 0);
  EXPECT_EQ(Flag(Call(self, 203)), 1u);
  EXPECT_EQ(Flag(Call(self, 204)), 0u);
}

TEST_F(PlayerBaseNativesTest, CatalogueEntriesAreCountedNumberedAndNamedByKind) {
  EXPECT_EQ(Int(Call(self, 153)), 0) << "nothing loaded";
  EXPECT_EQ(Text(self, 159, {0}), "");
  EXPECT_EQ(Text(self, 162, {0}), "");
  EntryCatalog catalog;
  zyn::ScopedService<zyn::CollectibleCatalog> use(zyn::CollectibleCatalogSlot(), catalog);
  struct Case {
    uint32_t kind;
    int32_t index;
    int32_t number;
    const char* name;
    const char* region;
  };
  const Case cases[] = {{0, 0, 10, "Idol", "Coast"}, {0, 1, 11, "Mask", ""},  {0, 2, 0, "", ""},
                        {0, -1, 0, "", ""},          {1, 0, 0, "", ""},        {2, 0, 210, "Letter", "Ridge"}};
  for (const Case& c : cases) {
    const auto index = static_cast<uint32_t>(c.index);
    // The three kinds take neighbouring positions: numbers start at 156, names at 159 and regions
    // at 162, with the kind added. The region of kind 2, for example, is at 164.
    EXPECT_EQ(Int(Call(self, 156 + c.kind, {index})), c.number) << c.kind << " " << c.index;
    EXPECT_EQ(Text(self, 159 + c.kind, {index}), c.name) << c.kind << " " << c.index;
    EXPECT_EQ(Text(self, 162 + c.kind, {index}), c.region) << c.kind << " " << c.index;
  }
  EXPECT_EQ(Int(Call(self, 153)), 2);
  EXPECT_EQ(Int(Call(self, 154)), 0);
  EXPECT_EQ(Int(Call(self, 155)), 1);
}

// Records the overlay channels set, in order.
class RecordingRenderNeighbour final : public zyn::RenderNeighbour {
 public:
  struct Set {
    uint32_t channel;
    int32_t slot;
    float value;
    bool operator==(const Set&) const = default;
  };
  zyn::SkinOverlay* CreateSkinOverlay(Instance&, uint32_t, const uint8_t[4]) override { return nullptr; }
  void DestroySkinOverlay(zyn::SkinOverlay*) override {}
  void SetSkinOverlayChannel(zyn::SkinOverlay&, uint32_t channel, int32_t slot, float value) override {
    sets.push_back({channel, slot, value});
  }
  void StopEffects(Instance&, int32_t) override {}
  bool FindEffectFade(Instance&, float&) override { return false; }
  void SetEffectFade(Instance&, float) override {}
  std::vector<Set> sets;
};

TEST_F(PlayerBaseNativesTest, SkinOverlaysAreClearedWholeOrSetToAClampedShare) {
  RecordingRenderNeighbour render;
  zyn::ScopedService<zyn::RenderNeighbour> use(zyn::RenderNeighbourSlot(), render);
  // Without a game record there is no overlay to reach, and both natives have to stop before they
  // ask the renderer.
  Call(self, 94);
  Call(self, 95, {ItemType(2), ItemType(4), std::bit_cast<uint32_t>(50.0f)});
  EXPECT_TRUE(render.sets.empty()) << "no game record: no overlay";

  zyn::SkinOverlay overlay;
  zyn::GameInstanceData data;
  hero->gameData = &data;
  Call(self, 95, {ItemType(2), ItemType(4), std::bit_cast<uint32_t>(50.0f)});
  EXPECT_TRUE(render.sets.empty()) << "a game record without an overlay";
  data.skinOverlay = &overlay;

  Call(self, 94);
  using Set = RecordingRenderNeighbour::Set;
  std::vector<Set> cleared;
  // Clearing goes through the seven channels in order and sets each to 0 with slot -1, in place of
  // one particular slot.
  for (uint32_t type = 0; type < 7; ++type) cleared.push_back({type, -1, 0.0f});
  EXPECT_EQ(render.sets, cleared);

  struct Case {
    float percent;
    float amount;
  };
  // The share is the percentage divided by 100 and held to 0 to 1: 35 becomes 0.35, 150 becomes 1
  // and -10 becomes 0.
  const Case cases[] = {{35.0f, 0.35f}, {150.0f, 1.0f}, {-10.0f, 0.0f}};
  for (const Case& c : cases) {
    render.sets.clear();
    Call(self, 95, {ItemType(2), ItemType(4), std::bit_cast<uint32_t>(c.percent)});
    EXPECT_EQ(render.sets, (std::vector<Set>{{2, 4, c.amount}})) << c.percent;
  }
  render.sets.clear();
  Call(self, 95, {0, ItemType(4), std::bit_cast<uint32_t>(50.0f)});
  Call(self, 95, {ItemType(2), 0, std::bit_cast<uint32_t>(50.0f)});
  EXPECT_TRUE(render.sets.empty()) << "a null type or boneset";
  // The game record and its overlay are local, so the hero must not keep pointing at them.
  hero->gameData = nullptr;
}

TEST_F(PlayerBaseNativesTest, ItemsOfATypeAreDroppedOrDestroyedAndTheirDefinitionNumberRead) {
  constexpr int32_t kKnifeKind = 3;
  packer::ItemDefinitionContents knife = inventory_test::PlainItem(kKnifeKind);
  knife.fields.scriptNumber = 4711;
  const zyn::ItemDefinition* definition = Definition(knife);
  EXPECT_EQ(Int(Call(self, 42, {ItemType(kKnifeKind)})), 0) << "no item yet";
  EXPECT_EQ(Call(self, 42, {0}), kUntouched);
  // Each round adds an item of its own and ends with it gone, so position 26 starts from an
  // inventory without the type just as 25 did.
  for (uint32_t position : {25u, 26u}) {
    inventory->AddItem(&Item(20 + position, 400 + position, definition), true);
    EXPECT_EQ(Int(Call(self, 42, {ItemType(kKnifeKind)})), 4711) << position;
    // A request for another type, or for none, comes before the real one, to show that it leaves
    // the knife where it is.
    Call(self, position, {ItemType(kKnifeKind + 1)});
    Call(self, position, {0});
    EXPECT_EQ(Call(self, 29, {ItemType(kKnifeKind)}), 1u) << position << ": another type or none keeps it";
    Call(self, position, {ItemType(kKnifeKind)});
    EXPECT_EQ(Call(self, 29, {ItemType(kKnifeKind)}), 0u) << position;
  }
}

TEST_F(PlayerBaseNativesTest, GroundSpeedCountsOnlyTheHorizontalStepPerFrame) {
  // The expected speeds hold for a frame-time scale of 1, so this is made sure of first.
  ASSERT_EQ(zyn::GetFrameTimeScale().Get(), 1.0f);
  struct Case {
    zyn::Vector3 previous;
    zyn::Vector3 now;
    int32_t speed;
  };
  // The step is measured in x and y and multiplied by ten: 3 and 4 make 5, hence 50, and the 9
  // upwards is left out. A pure fall of 20 is speed 0, and 0.25 makes 2.5, which is cut to 2.
  const Case cases[] = {{{0, 0, 0, 0}, {3, 4, 9, 0}, 50}, {{1, 1, 0, 0}, {1, 1, -20, 0}, 0}, {{0, 0, 0, 0}, {-0.25f, 0, 0, 0}, 2}};
  for (const Case& c : cases) {
    hero->previousPosition = c.previous;
    hero->position = c.now;
    EXPECT_EQ(Int(Call(self, 10)), c.speed) << c.now.x;
  }
}

TEST_F(PlayerBaseNativesTest, AnItemOfADefinitionTypeReadsSuspendedFromItsObject) {
  packer::ItemDefinitionContents lantern = inventory_test::PlainItem(2);
  // The item has kind 2 and definition id 9, two different numbers, so the test can tell by which
  // of them it is found.
  lantern.fields.itemId = 9;
  Instance& item = Item(30, 430, Definition(lantern));
  inventory->AddItem(&item, true);
  zyn::ObjectComponent* object = zyn::GetObjectComponent(&item);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(Call(self, 53, {0}), kUntouched);
  EXPECT_EQ(Flag(Call(self, 53, {ItemType(9)})), 0u);
  object->stateFlags |= zyn::ObjectComponent::kSuspended;
  EXPECT_EQ(Flag(Call(self, 53, {ItemType(9)})), 1u);
  EXPECT_EQ(Flag(Call(self, 53, {ItemType(2)})), 0u) << "found by its definition's id, not its kind";
}

TEST_F(PlayerBaseNativesTest, TheNextSlotOfAKindOrDefinitionTypeIsSelectedOnceHerCombatBit23IsCleared) {
  struct Made {
    uint32_t object;
    int32_t kind;
    int32_t definitionType;
  };
  // Kinds and definition types overlap crosswise: 500 and 520 share kind 2, while 510 and 520
  // share type 8. Position 19 goes by the kind and 54 by the definition type.
  const Made made[] = {{500, 2, 7}, {510, 3, 8}, {520, 2, 8}};
  for (uint32_t i = 0; i < std::size(made); ++i) {
    packer::ItemDefinitionContents item = inventory_test::PlainItem(made[i].kind);
    item.fields.itemId = made[i].definitionType;
    inventory->AddItem(&Item(50 + i, made[i].object, Definition(item)), true);
  }
  inventory->selectedSlotKey = 500;
  struct Step {
    uint32_t position;
    int32_t type;
    uint32_t selected;
  };
  // The search starts behind the selected slot and goes round. From 500, kind 2 leads to 520; type
  // 8 then wraps to 510 and goes on to 520; kind 2 wraps to 500. Type 7 has 500 alone and stays
  // there, and kind 9 has no item, so the selection is kept.
  const Step steps[] = {{19, 2, 520}, {54, 8, 510}, {54, 8, 520}, {19, 2, 500}, {54, 7, 500}, {19, 9, 500}};
  for (const Step& step : steps) {
    // The bit is set again for each step, which shows that it is cleared even when the selection
    // does not move.
    player->combat->flags |= zyn::PlayerCombat::kFlag23;
    Call(self, step.position, {ItemType(step.type)});
    EXPECT_EQ(inventory->selectedSlotKey, step.selected) << step.position << " with " << step.type;
    EXPECT_EQ(player->combat->flags & zyn::PlayerCombat::kFlag23, 0u);
  }
  player->combat->flags |= zyn::PlayerCombat::kFlag23;
  Call(self, 19, {0});
  EXPECT_NE(player->combat->flags & zyn::PlayerCombat::kFlag23, 0u) << "a null type changes nothing";

  EXPECT_EQ(Call(self, 52, {ItemType(7)}) & 0xFF, 2u) << "the category of the item of definition type 7";
  // No item has this definition type, and 255 is the answer for that; 0 could be mistaken for a
  // category.
  EXPECT_EQ(Call(self, 52, {ItemType(9)}) & 0xFF, 255u);
  EXPECT_EQ(Call(self, 52, {0}), kUntouched);
}

TEST_F(PlayerBaseNativesTest, TheItemOfCategory22IsDrawnOrPutAway) {
  Call(self, 65, {1});  // no such item: nothing happens
  constexpr int32_t kCategory = 22;
  inventory->AddItem(&Item(40, 440, Definition(inventory_test::PlainItem(kCategory))), true);
  const uint32_t type = ItemType(kCategory);
  // Drawn comes twice with put away in between, so the second drawing starts from a state the
  // native itself produced.
  for (bool drawn : {true, false, true}) {
    Call(self, 65, {drawn ? 1u : 0u});
    EXPECT_EQ(Flag(Call(self, 16, {type})), drawn ? 1u : 0u) << drawn;
  }
}

TEST_F(PlayerBaseNativesTest, AnItemOfATypeIsStowedReadyOrPutToUse) {
  zyn::WeaponComponent& bow = Bow(10);
  const uint32_t type = ItemType(kBowKind);
  Call(self, 14, {type, 1});
  EXPECT_EQ(Flag(Call(self, 16, {type})), 1u) << "stowed ready";
  Call(self, 14, {type, 0});
  EXPECT_EQ(Flag(Call(self, 16, {type})), 0u) << "in use";
  // The item is in use at this point, so a null type treated as a match would turn the answer back
  // to 1.
  Call(self, 14, {0, 1});
  EXPECT_EQ(Flag(Call(self, 16, {type})), 0u) << "a null type changes nothing";
  EXPECT_NE(bow.instance, nullptr);
}

TEST_F(PlayerBaseNativesTest, TheDynamicLightsSwitchOnceForTwoEqualRequests) {
  zyn::LeastScriptDynamicLights lights;
  zyn::ScopedService<zyn::ScriptDynamicLights> use(zyn::ScriptDynamicLightsSlot(), lights);
  // The lights start at a value that is neither end, so the jump to 0 on switching on can be seen.
  lights.intensity = 0.6f;
  Call(self, 165);
  // The second request asks for what is already the case and must not start the blend over; the
  // count of switches stays at 1.
  Call(self, 165);
  EXPECT_EQ(lights.switches, 1u);
  EXPECT_EQ(lights.intensity, 0.0f) << "on: from dark at once";
  EXPECT_EQ(lights.targetIntensity, 1.0f);
  EXPECT_EQ(lights.blendSeconds, 0.25f);
  Call(self, 166);
  EXPECT_EQ(lights.switches, 2u);
  EXPECT_EQ(lights.targetIntensity, 0.0f);
}

TEST_F(PlayerBaseNativesTest, StatisticsNativesReadTheirCountersInTheTablesOrder) {
  zyn::StatsComponent* stats = zyn::CreateStatsComponent(*hero);
  ASSERT_NE(stats, nullptr);
  // Each counter holds 100 plus its own index, so a native that read the wrong one would show
  // which.
  for (uint32_t i = 0; i < zyn::kStatsCounterCount; ++i) stats->counters[i] = 100 + i;
  stats->accumulator = 7.9f;
  // The natives do not follow the counters' order; some neighbours are exchanged. Native 177 is k
  // = 2 and reads counter 3, which gives 103, and 178 reads counter 2 and gives 102.
  const uint32_t counters[] = {0, 1, 3, 2, 5, 6, 8, 7, 9, 10, 12, 11, 13, 14, 16, 15, 17, 18, 20, 19};
  for (uint32_t k = 0; k < std::size(counters); ++k)
    EXPECT_EQ(Call(self, 175 + k), 100 + counters[k]) << "native " << 175 + k;
  EXPECT_EQ(Int(Call(self, 195)), 7) << "the accumulator, truncated";
  EXPECT_EQ(Int(Call(self, 174)), 0);
}

TEST_F(PlayerBaseNativesTest, CampsiteTextsNameWhatTheCampLacks) {
  FakeCampsites camps;
  zyn::ScopedService<zyn::PlayerCampsites> use(zyn::PlayerCampsitesSlot(), camps);
  EXPECT_EQ(Text(self, 199), "Campsite Not Found");
  camps.known = true;
  // The camp is known but has neither a name nor a latitude. Null and, in the second part, empty
  // texts are answered with the same words for what is missing.
  camps.camp = {0, nullptr, "12 W"};
  EXPECT_EQ(Text(self, 199), "Unknown Location");
  EXPECT_EQ(Text(self, 200), "Unknown Latitude");
  EXPECT_EQ(Text(self, 201), "12 W");
  camps.camp = {0, "", ""};
  EXPECT_EQ(Text(self, 200), "Unknown Latitude");
  EXPECT_EQ(Text(self, 201), "Unknown Longitude");
}

// The player list as scripts see it: the count, and the script object of the player at an
// index, which is how a script reaches the local player born at her start point; none past
// the end, below zero, or for a player whose instance has no script object.
TEST_F(PlayerBaseNativesTest, ThePlayerListGivesTheScriptObjectOfThePlayerAtAnIndex) {
  const auto call = [](uint32_t position, std::vector<uint32_t> arguments) {
    uint32_t result[2] = {kUntouched, kUntouched};
    // These natives belong to another table and take no receiver, so the fixture's Call() cannot
    // be used for them.
    test::NativeAt(zyn::MultiPlayerDataNatives(), position)(nullptr, static_cast<uint32_t>(arguments.size()),
                                                            arguments.data(), result);
    return result[0];
  };
  EXPECT_EQ(call(0, {}), 1u);
  EXPECT_EQ(call(1, {0}), zyn::Ptr32<zyn::ScriptObject>(static_cast<zyn::ScriptObject*>(self)).Word());
  for (const int32_t index : {1, -1}) EXPECT_EQ(call(1, {static_cast<uint32_t>(index)}), 0u) << index;
  zyn::RemoveScriptComponent(hero->handle.slotIndex);
  EXPECT_EQ(call(1, {0}), 0u) << "her instance without a script object";
  // The component is put back with its object, which leaves the hero as SetUp made her for
  // TearDown to take down.
  zyn::AddScriptComponent(hero->handle.slotIndex, hero->handle.uniqueId)->object.Assign(static_cast<zyn::ScriptObject*>(self));
}

TEST_F(PlayerBaseNativesTest, ThePlayerNearestAPositionOrAnInstanceAndTheWaitForAFirstPlayer) {
  const auto call = [](uint32_t position, std::vector<uint32_t> arguments) {
    uint32_t result[2] = {kUntouched, kUntouched};
    test::NativeAt(zyn::MultiPlayerDataNatives(), position)(nullptr, static_cast<uint32_t>(arguments.size()),
                                                            arguments.data(), result);
    return result[0];
  };
  const uint32_t her = zyn::Ptr32<zyn::ScriptObject>(static_cast<zyn::ScriptObject*>(self)).Word();
  const float far[3] = {900.0f, -40.0f, 3.0f};
  // There is one player in the list, so she is the nearest however far away the position lies.
  EXPECT_EQ(call(2, {Value(sizeof far, far)}), her);
  EXPECT_EQ(call(2, {0}), kUntouched) << "a missing position does nothing";
  const uint32_t introId = hero->uniqueId, gone = 999;
  EXPECT_EQ(call(3, {Value(4, &introId)}), her);
  EXPECT_EQ(call(3, {Value(4, &gone)}), 0u) << "the instance has gone";
  // Here a null reference is answered with 0, unlike position 2, which leaves the result alone
  // when its position is missing.
  EXPECT_EQ(call(3, {0}), 0u) << "an empty reference";
  const zyn::BuiltNative waitNative = test::BuiltNativeAt(zyn::MultiPlayerDataNatives(), 4);
  ASSERT_NE(waitNative.latent, nullptr);
  // The latent native hands out a new sequence object. The reference holds it for the checks and
  // releases it at the end, so TearDown's collection can take it.
  zyn::GCObjectRef wait(waitNative.latent(nullptr, 0, nullptr));
  ASSERT_NE(wait.Get(), nullptr);
  EXPECT_FALSE(static_cast<zyn::ScriptSequence*>(wait.Get())->IsPending()) << "a player is listed: the first test ends it";
}

TEST_F(PlayerBaseNativesTest, TheFirstUsableLoadoutsAmmunitionIsCountedAndSwitchingNeedsASecondWeapon) {
  Bow(10);
  constexpr uint32_t kFirstLoadoutAmmunition = 1;  // the key of the bow's loadout 0
  inventory->StoreAmmoCount(kFirstLoadoutAmmunition, 7);
  EXPECT_EQ(Int(Call(self, 41, {ItemType(kBowKind)})), 7);
  EXPECT_EQ(Int(Call(self, 41, {ItemType(kBowKind + 5)})), 0) << "no item of the type";
  EXPECT_EQ(Call(self, 41, {0}), kUntouched) << "a null type";
  // The answers of 56 to 59 are fixed only when she has no second weapon, so they are checked
  // under that condition.
  if (inventory->GetSecondaryWeapon() == nullptr) {
    for (uint32_t position : {56u, 57u, 58u, 59u}) EXPECT_EQ(Flag(Call(self, position)), 0u) << position;
  }
  // Four zero bytes make an empty text, which has to match no item, even one whose object has no
  // name.
  EXPECT_EQ(Flag(Call(self, 18, {Value(4, "\0\0\0")})), 0u) << "no object has the empty name";
  EXPECT_EQ(Int(Call(self, 172)), 0) << "no profile, nothing unlocked";
}

}  // namespace player_base_natives_test

namespace player_base_natives_test {

TEST_F(PlayerBaseNativesTest, HerInventorysReferenceObjectIsHerOwnAndAnItemOfItIsHerOwn) {
  constexpr uint32_t own = 8200;
  heroData_.objectId = own;
  EXPECT_EQ(Call(self, 47), own) << "an object reference to her own object";
  packer::ItemDefinitionContents token = inventory_test::PlainItem(4);
  token.fields.itemId = 12;
  packer::ItemDefinitionContents charm = inventory_test::PlainItem(5);
  charm.fields.itemId = 13;
  inventory->AddItem(&Item(40, own, Definition(token)), true);
  inventory->AddItem(&Item(41, own + 1, Definition(charm)), true);
  struct Case {
    int32_t definitionType;
    uint32_t own;
  };
  // The token of type 12 is an item of object 8200, her own, and the charm of type 13 is one of
  // 8201. No item has type 14.
  const Case cases[] = {{12, 1}, {13, 0}, {14, 0}};
  for (const Case& c : cases) EXPECT_EQ(Flag(Call(self, 55, {ItemType(c.definitionType)})), c.own) << c.definitionType;
  EXPECT_EQ(Call(self, 55, {0}), kUntouched);
  // Object id 0 means that there is no reference object, so the token that matched a moment ago no
  // longer counts as hers.
  heroData_.objectId = 0;
  EXPECT_EQ(Flag(Call(self, 55, {ItemType(12)})), 0u) << "no reference object, no own item";
}

TEST_F(PlayerBaseNativesTest, HerSecondWeaponsObjectIsTheAmmunitionItFiresAndItsNameIsItsLoadouts) {
  EXPECT_EQ(Call(self, 48), 0u) << "object 0 without a second weapon";
  EXPECT_EQ(Text(self, 49), "");
  zyn::WeaponComponent& bow = Bow(50);
  bow.ammoObject = 612;
  // Selecting the bow's slot is what makes it the weapon that positions 48 and 49 ask about;
  // owning it is not enough for the test.
  inventory->selectedSlotKey = kBowObject;
  EXPECT_EQ(Call(self, 48), 612u);
  EXPECT_EQ(Text(self, 49), "") << "a loadout that names none";
  constexpr int32_t kNameKey = 5;
  // The loadout is read-only to the weapon, but its data lies in the layout this test placed, so
  // the key can be written there. The clamped lookup gives the same loadout the native reads.
  const_cast<zyn::WeaponLoadout*>(bow.GetLoadoutClamped(bow.selectedLoadout))->displayName = kNameKey;
  EXPECT_EQ(Text(self, 49), zyn::GetLocalizedStringByKey(kNameKey)) << "the selected loadout's text";
}

TEST_F(PlayerBaseNativesTest, HerControllersScriptByteIsStoredNegatedAndBitOneOfHerScriptFlagsIsRead) {
  ASSERT_NE(player->stateControl, nullptr);
  zyn::PlayerActivityData* record = player->stateControl->activityData;
  ASSERT_NE(record, nullptr);
  // The script says whether something is on and the byte records the opposite, so 1 stores 0 and 0
  // stores 1.
  Call(self, 91, {1});
  EXPECT_EQ(record->scriptByte, 0u);
  Call(self, 91, {0});
  EXPECT_EQ(record->scriptByte, 1u);
  struct Case {
    uint32_t flags;
    uint32_t answer;
  };
  // Bit 1 is the value 0x2. The last case sets the other 31 bits and still answers 0, so no other
  // bit can stand in for it.
  const Case cases[] = {{0, 0}, {0x1, 0}, {0x2, 1}, {0xFFFFFFFD, 0}};
  for (const Case& c : cases) {
    record->scriptFlags = c.flags;
    EXPECT_EQ(Flag(Call(self, 97)), c.answer) << c.flags;
  }
  record->scriptFlags = 0;
}

TEST_F(PlayerBaseNativesTest, TheTimedValueTakesItsModesFieldsAndMarksItselfPending) {
  ASSERT_NE(player->stateControl, nullptr);
  zyn::PlayerTimedValue& timed = player->stateControl->activityData->timedValue;
  // Values other than zero make it visible which modes touch the start and the end.
  timed.start = 2.0f;
  timed.end = 3.0f;
  Call(self, 96, {1, std::bit_cast<uint32_t>(4.0f)});
  EXPECT_EQ(timed.mode, 1);
  EXPECT_EQ(timed.pending, 1u);
  EXPECT_EQ(timed.start, 2.0f) << "mode 1 keeps the start values";
  EXPECT_EQ(timed.duration, 4.0f);
  // Mode 2 is given seconds and stores milliseconds, 1.5 * 1000 = 1500, together with the game
  // clock at the time of the call.
  Call(self, 96, {2, std::bit_cast<uint32_t>(1.5f)});
  EXPECT_EQ(timed.duration, 1500.0f) << "mode 2 counts milliseconds from now";
  EXPECT_EQ(timed.startTime, zyn::GetShellNeighbour().GameClockMs());
  Call(self, 96, {0, std::bit_cast<uint32_t>(0.5f)});
  EXPECT_EQ(timed.start, 0.0f) << "no animation record: mode 0 runs from 0 to 0";
  EXPECT_EQ(timed.end, 0.0f);
  EXPECT_EQ(timed.duration, 0.5f);
  // The mark is cleared by hand, because the earlier calls have set it and mode 7 could not
  // otherwise be seen to set it again.
  timed.pending = 0;
  Call(self, 96, {7, std::bit_cast<uint32_t>(9.0f)});
  EXPECT_EQ(timed.mode, 7);
  EXPECT_EQ(timed.pending, 1u);
  EXPECT_EQ(timed.duration, 0.5f) << "another mode stores the mode only";
}

// Unit 7's groups 0 and 1 are numbered 5 and 6; every triangle belongs to group 1.
class TwoTerrainGroups final : public zyn::TerrainGroups {
 public:
  void* Find(zyn::StreamUnit& unit, int32_t index) override {
    // A group is passed about as a pointer to its number, which is what Number() reads back.
    // Another unit or an index other than 0 and 1 has no group.
    return unit.unitId == 7 && index >= 0 && index < 2 ? &numbers[index] : nullptr;
  }
  uint32_t Number(void* group) override { return *static_cast<uint32_t*>(group); }
  uint32_t Flags(void*) override { return 0; }
  void SetFlags(void*, uint32_t) override {}
  void SetVisible(void*, bool) override {}
  void* GroupOfTriangle(const zyn::MeshTriangle* triangle) override { return triangle != nullptr ? &numbers[1] : nullptr; }
  uint32_t numbers[2] = {5, 6};
};

TEST_F(PlayerBaseNativesTest, SheStandsOnATerrainGroupWhenHerGroundContactBelongsToIt) {
  TwoTerrainGroups groups;
  zyn::ScopedService<zyn::TerrainGroups> useGroups{zyn::TerrainGroupsSlot(), groups};
  zyn::ResetStreamUnits();
  zyn::StreamUnit& unit = zyn::GetStreamUnits()[0];
  unit.unitId = 7;
  unit.state = zyn::StreamUnit::kLoaded;
  zyn::InitCollideComponentArray();
  zyn::CollideComponent* collide = zyn::CreateCollideComponent(hero->handle.slotIndex, hero->handle.uniqueId, nullptr);
  ASSERT_NE(collide, nullptr);

  // A reference is a pair of unit id and group index: group 0 of unit 7 and group 1 of unit 7.
  const int32_t references[2][2] = {{7, 0}, {7, 1}};
  uint32_t values[2] = {};
  zyn::NtTerrainGroupInst* records[2] = {};
  for (uint32_t k = 0; k < 2; ++k) {
    records[k] = new zyn::NtTerrainGroupInst(Value(sizeof references[k], references[k]));
    // The test takes a reference of its own to each record and gives it back at the end. The value
    // that is passed to the native holds the record's address alone.
    records[k]->AddRef();
    const uint32_t word = zyn::Ptr32<zyn::NtTerrainGroupInst>(records[k]).Word();
    values[k] = Value(sizeof word, &word);
  }
  EXPECT_EQ(Flag(Call(self, 0, {values[1]})), 0u) << "no ground group yet";
  // The contents do not matter, since the fake gives group 1 for any triangle that is not null.
  const uint32_t triangle[4] = {};
  collide->groundPrimitive = triangle;
  EXPECT_EQ(Flag(Call(self, 0, {values[1]})), 1u);
  EXPECT_EQ(Flag(Call(self, 0, {values[0]})), 0u) << "another group";
  EXPECT_EQ(Call(self, 0, {0}), kUntouched);
  // The contact is still there, but a unit that is not loaded cannot supply the named group, so
  // there is nothing to compare it with.
  unit.state = 0;
  EXPECT_EQ(Flag(Call(self, 0, {values[1]})), 0u) << "the named group's unit is away";
  unit.state = zyn::StreamUnit::kLoaded;
  collide->ClearGroundWords();
  EXPECT_EQ(Flag(Call(self, 0, {values[1]})), 0u) << "no ground triangle, no group";

  for (zyn::NtTerrainGroupInst* record : records) record->Release();
  // This runs after the records are released and before TearDown collects and compares the number
  // of live objects.
  zyn::RealScriptManager().Update(0.0f);  // the records' threads end
  zyn::RemoveCollideComponent(hero->handle.slotIndex, hero->handle.uniqueId);
  zyn::ResetStreamUnits();
}

}  // namespace player_base_natives_test
