// The script functions squads, spawn managers and generators call on their objects' scripts:
// each runs on a script object of its own script type (and only there) with the arguments the
// event carries; the squad natives on a squad object, the spawn manager's and generator's
// natives that tell their NPCs, and a placed weapon firing at a reference.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/script/ScriptComponent.h"
#include "engine/script/gc/GCObjectRef.h"
#include "engine/script/gc/ScriptHeap.h"
#include "engine/script/natives/BuiltNatives.h"
#include "engine/script/natives/RegisterNativeScriptTypes.h"
#include "engine/script/natives/instances/NsInstance.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/population/GeneratorPlacement.h"
#include "game/npc/population/NpcGenerator.h"
#include "game/npc/population/SpawnManager.h"
#include "game/npc/script/PopulationNatives.h"
#include "game/npc/script/PopulationNativeValues.h"
#include "game/npc/script/PopulationScriptEvents.h"
#include "game/npc/squads/Squad.h"
#include "game/npc/squads/SquadScript.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/IntroRecord.h"
#include "engine/instance/units/UnitAiData.h"
#include "game/components/weapons/WeaponShotParams.h"
#include "tests/engine/script/types/LoadedScriptTypes.h"
#include "tests/engine/script/types/ScriptTypeFixture.h"
#include "tests/game/npc/squads/SquadFixture.h"

namespace {

// These ids are repeated as plain text in the assembled types: 7933 appears there as the instance
// type, and TypeWithMethods names it as the base. Both places have to agree.
constexpr uint32_t kInstanceType = 7933;
constexpr uint32_t kSquadType = 7940;
constexpr uint32_t kSpawnManagerType = 7941;
constexpr uint32_t kGeneratorType = 7942;
constexpr uint32_t kOtherInstanceType = 7943;

// The words a script method of the test types keeps: position p writes member 8 + 4p.
constexpr uint32_t SlotOf(uint32_t position) { return 8 + 4 * position; }

// A method at its position: `args` 0 counts its calls, 1 keeps its argument, 2 keeps the second.
std::string Method(uint32_t position, int args) {
  // Example: position 5 writes member 8 + 4 * 5 = 28, so no two methods of a type share a word.
  const std::string at = std::to_string(SlotOf(position));
  const std::string p = std::to_string(position);
  // Arguments start at local offset 4, so one argument needs 8 bytes of locals and two need 12.
  std::string text = "  method M" + p + " handler " + p + (args == 2 ? " locals 12\n" : " locals 8\n");
  if (args >= 1) text += "    arg int first 4\n";
  if (args == 2) text += "    arg int second 8\n";
  // The address is pushed first and stays below the value for the closing store.w. Here the value
  // is the old word plus 1, so repeated calls add up.
  if (args == 0) text += "    member.addr " + at + "\n    member.w " + at + "\n    int 1\n    iadd\n";
  if (args == 1) text += "    member.addr " + at + "\n    local.w 4\n";
  // Both arguments have to be declared for offset 8 to be the second; the first is dropped.
  if (args == 2) text += "    member.addr " + at + "\n    local.w 8\n";
  return text + "    store.w\n    ret\n  endmethod\n";
}

std::string TypeWithMethods(const std::string& name, uint32_t id, const std::vector<int>& args) {
  std::string text = "type " + name + " " + std::to_string(id) + "\n  package game \"code/game/script/game/game\"\n";
  // The slot after the last method is also the end of the members: 11 methods use 8 to 51, which
  // gives a member size of 52.
  text += "  base " + std::to_string(kInstanceType) + "\n  membersize " + std::to_string(SlotOf(args.size())) + "\n";
  // Handlers are listed in position order before any method body, so a name and its number stay
  // paired.
  for (size_t p = 0; p < args.size(); ++p) text += "  handler M" + std::to_string(p) + "\n";
  for (size_t p = 0; p < args.size(); ++p) text += Method(static_cast<uint32_t>(p), args[p]);
  return text + "end\n";
}

std::string PopulationTypes() {
  // The three bases form a chain, 7931 to 7932 to 7933. The last has 8 bytes of members, which is
  // why the recorded words start at 8.
  std::string text = R"(
type corebase 7931
  package core "code/game/script/core/core"
end
type gamebase 7932
  package game "code/game/script/game/game"
  base 7931
end
type instance 7933
  package game "code/game/script/game/game"
  base 7932
  membersize 8
end
)";
  // Squad positions 0-10: joined, reinforcements done, left, emptied, entered, route ended, node
  // reached, merged, at a gather point, left it (the reason kept), member hurt.
  text += TypeWithMethods("squadbase", kSquadType, {1, 0, 1, 0, 1, 0, 1, 1, 1, 2, 1});
  // Position 0 keeps the spawned member it is given, position 1 counts updates.
  text += TypeWithMethods("spawnmanagerbase", kSpawnManagerType, {1, 0});
  // Five counters; the tests expect position 1 at the end of generation and position 4 for a lost
  // child.
  text += TypeWithMethods("generatorbase", kGeneratorType, {0, 0, 0, 0, 0});
  // Not a squad's script type, with methods where a squad's would be.
  text += TypeWithMethods("notasquad", kOtherInstanceType, {1, 0, 1, 0, 1, 0, 1, 1, 1, 2, 1});
  return text;
}

// Lets events and natives run against real script objects. The assembled methods write what they
// receive into their object's members, and a test reads those words back with Slot(). Natives are
// called the other way round, straight through their thunks with Call().
class PopulationScriptsTest : public ::test::ScriptTypeTest {
 protected:
  PopulationScriptsTest() {
    // Registered before the test types are assembled, and unregistered only after the last script
    // object has been collected.
    zyn::RegisterNativeScriptTypes();
    types.emplace(Assemble(PopulationTypes()));
  }
  ~PopulationScriptsTest() override {
    // The components hold references of their own, so they are removed first, then the test's
    // references, and then the types. The full collection comes after that, when nothing here
    // keeps the objects any longer.
    for (uint32_t slot : components) zyn::RemoveScriptComponent(slot);
    held.clear();
    types.reset();
    gc.FullCollect();
    zyn::UnregisterNativeScriptTypes();
  }
  // A script object of the type, bound to the instance and held by its script component.
  zyn::NsInstance* Script(uint32_t typeId, zyn::Instance& instance) {
    zyn::ScriptType* type = types->Find(typeId);
    EXPECT_NE(type, nullptr) << typeId;
    if (type == nullptr) return nullptr;
    // Held from the moment it is created, before anything else refers to it.
    held.emplace_back(type->CreateObject());
    auto* object = dynamic_cast<zyn::NsInstance*>(static_cast<zyn::ScriptObject*>(held.back().Get()));
    EXPECT_NE(object, nullptr) << "the population bases are instance objects";
    if (object == nullptr) return nullptr;
    object->BindInstance(&instance);
    // Events start from an instance, so the component is registered under that instance's slot and
    // unique id for them to find the script.
    zyn::ScriptComponent* component = zyn::AddScriptComponent(instance.handle.slotIndex, instance.handle.uniqueId);
    EXPECT_NE(component, nullptr);
    if (component != nullptr) {
      component->object.Assign(object);
      // The destructor removes components by slot, so a slot left out here would outlast the test.
      components.push_back(instance.handle.slotIndex);
    }
    return object;
  }
  // Reads the word the method at this position wrote; 0 means it was not called or was given 0.
  static int32_t Slot(const zyn::ScriptObject* object, uint32_t position) {
    int32_t value = 0;
    std::memcpy(&value, object->Members() + SlotOf(position), sizeof value);
    return value;
  }
  static uint32_t Call(std::span<const zyn::BuiltNative> natives, uint16_t position, void* self,
                       std::vector<uint32_t> arguments = {}) {
    // Starts at 0xDEAD to expose a native that writes nothing. A bool native writes only the first
    // byte, so a true answer can read as 0xDE01, and callers have to mask with 0xFF.
    uint32_t result[4] = {0xDEAD, 0, 0, 0};
    for (const zyn::BuiltNative& native : natives)
      if (native.position == position) {
        native.thunk(self, static_cast<uint32_t>(arguments.size()), arguments.data(), result);
        return result[0];
      }
    ADD_FAILURE() << "no native " << position;
    return result[0];
  }
  // A value block in the script heap, freed with the test.
  uint32_t Value(std::vector<uint32_t> words) {
    // Taken from the script heap because natives receive the block as a 32-bit word and not as a
    // full pointer.
    auto* block = static_cast<uint32_t*>(zyn::ScriptAlloc(words.size() * sizeof(uint32_t)));
    std::memcpy(block, words.data(), words.size() * sizeof(uint32_t));
    blocks.emplace_back(block);
    return zyn::Ptr32<uint32_t>(block).Word();
  }

  // The worlds outlive the scripts bound to their instances.
  test::SquadFixture& Squads() { return squads.emplace(); }
  test::NpcWorld& World() { return world.emplace(); }
  // Declared before the types and the references, and so destroyed after them.
  std::optional<test::SquadFixture> squads;
  std::optional<test::NpcWorld> world;
  std::optional<::test::LoadedScriptTypes> types;
  std::vector<zyn::GCObjectRef> held;
  std::vector<uint32_t> components;
  struct ScriptBlock {
    explicit ScriptBlock(void* at) : block(at) {}
    ~ScriptBlock() { zyn::ScriptFree(block); }
    // Empties the source, because the vector moves blocks when it grows and the old element's
    // destructor would otherwise free the memory still in use.
    ScriptBlock(ScriptBlock&& other) noexcept : block(other.block) { other.block = nullptr; }
    void* block;
  };
  std::vector<ScriptBlock> blocks;
};

TEST_F(PopulationScriptsTest, ASquadsScriptHearsItsMembersComeAndGo) {
  test::SquadFixture& fixture = Squads();
  Squad& squad = fixture.MakeSquad();
  zyn::NsInstance* script = Script(kSquadType, *fixture.object);
  ASSERT_NE(script, nullptr);
  zyn::Instance* npc = fixture.Npc(10, 50.0f, 0.0f);
  ASSERT_NE(npc, nullptr);
  zyn::NsInstance* npcScript = Script(kInstanceType, *npc);
  // Script methods keep plain words, so objects are compared by their 32-bit pointer word.
  const auto npcWord = static_cast<int32_t>(zyn::Ptr32<zyn::ScriptObject>(npcScript).Word());

  // One join raises two events: position 0 for the request and position 4 for entering the table.
  GetInstanceNpcComponent(npc)->JoinSquad(fixture.object);
  EXPECT_EQ(Slot(script, 0), npcWord) << "a join request names the member";
  EXPECT_EQ(Slot(script, 4), 1) << "entering the member table carries 1";
  // Removing the only member raises both the leaving event and the emptied one.
  squad.RemoveMember(npc);
  EXPECT_EQ(Slot(script, 2), npcWord);
  EXPECT_EQ(Slot(script, 3), 1) << "the last member left";

  // The remaining events are raised directly, without playing out a route, a fight or a merge.
  SquadScript& events = GetSquadScript();
  events.WaypointReached(*fixture.object, 3);
  events.WaypointSetFinished(*fixture.object);
  events.ReinforcementsDone(*fixture.object);
  events.MemberDamaged(*fixture.object, *npc);
  // The member serves here as the receiving object, since any instance with a script shows which
  // of the two arguments is passed on.
  events.MergedInto(*fixture.object, *npc);
  EXPECT_EQ(Slot(script, 6), 3) << "the node just reached";
  EXPECT_EQ(Slot(script, 5), 1);
  EXPECT_EQ(Slot(script, 1), 1);
  EXPECT_EQ(Slot(script, 10), npcWord);
  EXPECT_EQ(Slot(script, 7), npcWord) << "the receiving squad's object";
}

TEST_F(PopulationScriptsTest, ASquadsScriptIsGivenItsGatherPointAndWhyItLeftIt) {
  test::SquadFixture& fixture = Squads();
  Squad& squad = fixture.MakeSquad();
  zyn::NsInstance* script = Script(kSquadType, *fixture.object);
  ASSERT_NE(script, nullptr);
  // Set before the event, because the point's value comes from the squad and the unit and marker
  // below are empty.
  squad.useReservation = {2, 5};
  // The unit and marker are the squad's own business: the script gets the point's value.
  const zyn::StreamUnit unit{};
  const zyn::SquadMarker marker{};
  GetSquadScript().ReservationActivated(*fixture.object, unit, marker);
  EXPECT_NE(Slot(script, 8), 0) << "the gather point goes by address";
  // Position 9 keeps its second argument, so the slot shows the reason and not the point.
  GetSquadScript().ReservationReleased(*fixture.object, unit, marker, kSquadReleaseForced);
  EXPECT_EQ(Slot(script, 9), 255);
}

TEST_F(PopulationScriptsTest, AnObjectOfAnotherScriptTypeHearsNothingOfASquad) {
  test::SquadFixture& fixture = Squads();
  fixture.MakeSquad();
  // This type has the same positions and argument counts as a squad's, so an event sent without
  // checking the type would leave its mark in a slot.
  zyn::NsInstance* script = Script(kOtherInstanceType, *fixture.object);
  ASSERT_NE(script, nullptr);
  zyn::Instance* npc = fixture.Npc(10, 50.0f, 0.0f);
  GetInstanceNpcComponent(npc)->JoinSquad(fixture.object);
  GetSquadScript().WaypointReached(*fixture.object, 3);
  GetSquadScript().ReinforcementsDone(*fixture.object);
  // The events raised above would write non-zero words, so a zero in every slot means none got
  // through.
  for (uint32_t position = 0; position <= 10; ++position) EXPECT_EQ(Slot(script, position), 0) << position;
}

TEST_F(PopulationScriptsTest, ASpawnManagersScriptHearsItsUpdates) {
  test::NpcWorld& world = World();
  zyn::Instance& object = world.AddInstance(90, {0.0f, 0.0f, 0.0f, 0.0f});
  zyn::GetObjectComponent(&object)->familyId = kSpawnManagerFamily;
  SpawnManager manager(object);
  zyn::NsInstance* script = Script(kSpawnManagerType, object);
  ASSERT_NE(script, nullptr);
  // Two updates, so that the counter tells a call per update from a single call at the start.
  manager.Update();
  manager.Update();
  EXPECT_EQ(Slot(script, 1), 2);
  zyn::Instance& member = world.AddInstance(91, {0.0f, 0.0f, 0.0f, 0.0f});
  zyn::NsInstance* memberScript = Script(kInstanceType, member);
  // Raised by hand, so no spawn is needed to see that the member's script object is what gets
  // passed.
  TellOwnerScriptOf(object, zyn::TypeEvent::kSpawnManagerSpawned, &member);
  EXPECT_EQ(Slot(script, 0), static_cast<int32_t>(zyn::Ptr32<zyn::ScriptObject>(memberScript).Word()));
}

TEST_F(PopulationScriptsTest, AGeneratorsScriptHearsOfALostChildAndOnceOfItsEnd) {
  test::NpcWorld& world = World();
  zyn::Instance& object = world.AddInstance(90, {0.0f, 0.0f, 0.0f, 0.0f});
  zyn::GetObjectComponent(&object)->familyId = kGeneratorFamily;
  NpcGenerator generator(object);
  generator.ReadSettings(nullptr, 0.0f);
  zyn::NsInstance* script = Script(kGeneratorType, object);
  ASSERT_NE(script, nullptr);
  zyn::Instance& child = world.AddInstance(91, {0.0f, 0.0f, 0.0f, 0.0f});
  ASSERT_TRUE(generator.AdoptChild(child, false));
  generator.OnChildDied(child);
  EXPECT_EQ(Slot(script, 4), 1) << "a child lost";
  // One child has been adopted, so a total of 1 is already used up and the next update ends the
  // generation. The second update must not report it again.
  generator.maxTotal = 1;
  generator.Update();
  generator.Update();
  EXPECT_EQ(Slot(script, 1), 1) << "its generation is over, once";
  // These are counters that never go below 0, so a sum of 0 means each of them is 0.
  EXPECT_EQ(Slot(script, 0) + Slot(script, 2) + Slot(script, 3), 0) << "no engine caller";
}

TEST_F(PopulationScriptsTest, SquadNativesReadAndSwitchTheSquad) {
  test::SquadFixture& fixture = Squads();
  Squad& squad = fixture.MakeSquad();
  zyn::NsInstance* self = Script(kSquadType, *fixture.object);
  ASSERT_NE(self, nullptr);
  zyn::Instance* npc = fixture.Npc(10, 50.0f, 0.0f);
  zyn::NsInstance* npcScript = Script(kInstanceType, *npc);
  // Added directly, since this test is about the natives and not about the join request.
  squad.AddMember(npc, false);
  const std::span<const zyn::BuiltNative> natives = SquadNatives();
  EXPECT_EQ(Call(natives, 24, self), 1u);
  EXPECT_EQ(Call(natives, 26, self, {0}), zyn::Ptr32<zyn::ScriptObject>(npcScript).Word());
  EXPECT_EQ(Call(natives, 26, self, {1}), 0u) << "no member 1";
  squad.membersLost = 3;
  EXPECT_EQ(Call(natives, 25, self), 3u);

  const uint32_t npcWord = zyn::Ptr32<zyn::ScriptObject>(npcScript).Word();
  // Native 16 does two things, setting the target and suspending attacks; 17 has to undo both.
  Call(natives, 16, self, {npcWord});
  EXPECT_EQ(squad.target.uniqueId, npc->handle.uniqueId);
  EXPECT_TRUE(squad.attacksSuspended) << "kept to, not fought";
  Call(natives, 17, self);
  EXPECT_FALSE(squad.attacksSuspended);
  EXPECT_EQ(squad.target.uniqueId, 0u);
  // Switched on and then off, so the second call has a state to change. The numbers do not follow
  // one pattern: 19 is on and 18 off, but 21 is on and 22 off.
  Call(natives, 19, self);
  EXPECT_TRUE(squad.sparesPlayers);
  Call(natives, 18, self);
  EXPECT_FALSE(squad.sparesPlayers);
  Call(natives, 21, self);
  EXPECT_TRUE(squad.engagesOnSight);
  Call(natives, 22, self);
  EXPECT_FALSE(squad.engagesOnSight);

  // A squad that follows no set follows the empty set value, and no named one (a bool answer
  // is its result's first byte).
  const uint32_t unitAndIndex = Value({0x00050002u});
  EXPECT_EQ(Call(natives, 14, self, {Value({0, 0})}) & 0xFF, 1u);
  EXPECT_EQ(Call(natives, 14, self, {Value({unitAndIndex, 5})}) & 0xFF, 0u);
  EXPECT_EQ(Call(natives, 14, self, {0}) & 0xFF, 0u) << "no value";
  // A node of a set the squad does not follow changes nothing.
  Call(natives, 23, self, {Value({2, 0, 0})});
  EXPECT_EQ(squad.waypointIndex, -1);
}

TEST_F(PopulationScriptsTest, SquadNativesAnswerNeutrallyOffASquadObject) {
  test::SquadFixture& fixture = Squads();
  fixture.MakeSquad();
  // The squad stays attached and the script keeps its squad type, so the neutral answers below can
  // come only from the changed family id.
  zyn::GetObjectComponent(fixture.object)->familyId = kGeneratorFamily;
  zyn::NsInstance* self = Script(kSquadType, *fixture.object);
  ASSERT_NE(self, nullptr);
  EXPECT_EQ(Call(SquadNatives(), 24, self), 0u);
  EXPECT_EQ(Call(SquadNatives(), 26, self, {0}), 0u);
  // The same empty value is answered with 1 on a real squad that follows nothing, so 0 here is the
  // neutral answer and not a comparison.
  EXPECT_EQ(Call(SquadNatives(), 14, self, {Value({0, 0})}) & 0xFF, 0u);
  // Put back so that the fixture is torn down with the family it was set up with.
  zyn::GetObjectComponent(fixture.object)->familyId = kSquadFamily;
}

TEST_F(PopulationScriptsTest, SpawnManagerAndGeneratorNativesTellTheirNpcsOnce) {
  test::NpcWorld& world = World();
  zyn::Instance& object = world.AddInstance(90, {0.0f, 0.0f, 0.0f, 0.0f});
  // A plain instance type is enough: these natives go by the object's family and not by its script
  // type.
  zyn::NsInstance* self = Script(kInstanceType, object);
  NpcComponent* first = world.Spawn(91, {10.0f, 0.0f, 0.0f, 0.0f});
  NpcComponent* second = world.Spawn(92, {20.0f, 0.0f, 0.0f, 0.0f});
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);

  zyn::GetObjectComponent(&object)->familyId = kSpawnManagerFamily;
  auto manager = std::make_unique<SpawnManager>(object);
  zyn::GetOrCreateUserDataComponent(object).Push(manager.get());
  // The order of tracking gives the index: first is 0 and second is 1.
  manager->Track(*first->instance);
  manager->Track(*second->instance);
  // With two members, 2 is the first index past the end and must raise nobody.
  Call(SpawnManagerNatives(), 5, self, {2});
  EXPECT_FALSE(first->raised || second->raised) << "no member 2";
  Call(SpawnManagerNatives(), 5, self, {1});
  EXPECT_TRUE(second->raised);
  EXPECT_FALSE(first->raised);
  // Native 4 addresses every member. The second is raised already, so the first is the one that
  // proves it.
  Call(SpawnManagerNatives(), 4, self);
  EXPECT_TRUE(first->raised);
  const struct {
    uint32_t asked, counted;
  } sensing[] = {{0, 2}, {1, 0}, {2, 0}, {static_cast<uint32_t>(-1), 0}};
  // The native's argument decides the count: with 0 both members are counted, with 1, 2 or -1
  // none.
  for (const auto& c : sensing) EXPECT_EQ(Call(SpawnManagerNatives(), 16, self, {c.asked}), c.counted) << c.asked;
  // Taken off before the generator goes on, so that the object carries one of the two at a time.
  object.userData->Unlink(manager.get());

  // Clears what the spawn manager half left behind, or the expectations below would hold or fail
  // for the wrong reason.
  first->raised = second->raised = false;
  zyn::GetObjectComponent(&object)->familyId = kGeneratorFamily;
  auto generator = std::make_unique<NpcGenerator>(object);
  zyn::GetOrCreateUserDataComponent(object).Push(generator.get());
  generator->AdoptChild(*first->instance, false);
  generator->AdoptChild(*second->instance, false);
  // A negative index must be refused as well, not wrapped round to a valid child.
  Call(GeneratorNatives(), 8, self, {static_cast<uint32_t>(-1)});
  EXPECT_FALSE(first->raised || second->raised);
  Call(GeneratorNatives(), 8, self, {0});
  EXPECT_TRUE(first->raised);
  EXPECT_FALSE(second->raised);
  Call(GeneratorNatives(), 7, self);
  EXPECT_TRUE(second->raised);
  object.userData->Unlink(generator.get());
}

}  // namespace

namespace {

// A placed weapon that may fire when told, answers its launch value as the distance asked
// plus 1000, and keeps the shot request it is sent.
bool g_mayFire = true;
// A global, because the handlers are plain function pointers and cannot carry a test's state. It
// outlasts a test and has to be cleared before use.
std::vector<zyn::WeaponShotParams> g_shots;

// Query 53 answers whether the weapon may fire. Query 54 takes the distance as an integer through
// the shared query data and answers 0 when there is none.
uintptr_t WeaponQuery(zyn::Instance*, uint32_t queryId) {
  if (queryId == 53) return g_mayFire ? 1 : 0;
  if (queryId != 54 || zyn::Instance::QueryData() == nullptr) return 0;
  uint32_t distance = 0;
  std::memcpy(&distance, zyn::Instance::QueryData(), sizeof distance);
  // The added 1000 makes the answer recognisable as this handler's and keeps the distance readable
  // in it.
  return distance + 1000;
}

// Stores a copy, because the test looks at the shot after the call that sent it has returned.
void WeaponMessage(zyn::Instance*, uint32_t messageId, const void* data) {
  if (messageId == 0x16E068D0 && data != nullptr) g_shots.push_back(*static_cast<const zyn::WeaponShotParams*>(data));
}

TEST_F(PopulationScriptsTest, APlacedWeaponFiresItsShooterAtTheReferencedInstance) {
  test::NpcWorld& world = World();
  zyn::Instance& weapon = world.AddInstance(300, {0.0f, 0.0f, 0.0f, 0.0f});
  // 30 and 40 from the weapon at the origin give a distance of exactly 50, and so a launch value
  // of 50 + 1000 = 1050.
  zyn::Instance& target = world.AddInstance(301, {30.0f, 40.0f, 0.0f, 1.0f});
  zyn::ObjectComponent* object = zyn::GetObjectComponent(&weapon);
  // Both handlers are needed: the query one gives the permission and launch value, the message one
  // receives the shot.
  object->handlers.query = &WeaponQuery;
  object->handlers.message = &WeaponMessage;
  zyn::IntroRecord placement{};
  // The placement carries the weapon's own id, so looking it up leads back to the weapon.
  placement.uniqueId = weapon.uniqueId;
  zyn::CreateIntroComponent(weapon)->placementRecord = &placement;
  zyn::NsInstance* self = Script(kInstanceType, weapon);
  g_shots.clear();
  const uint32_t reference = Value({target.uniqueId, 0});

  // The refusal comes first, while the reference is good, so that an empty list can be put down to
  // the weapon's answer alone.
  g_mayFire = false;
  Call(WeaponNatives(), 0, self, {reference});
  EXPECT_TRUE(g_shots.empty()) << "the weapon may not fire now";
  g_mayFire = true;
  // No instance has the id 999. The weapon may fire by now, so only the reference can stop the
  // shot.
  Call(WeaponNatives(), 0, self, {Value({999, 0})});
  EXPECT_TRUE(g_shots.empty()) << "a reference that resolves to nothing";
  Call(WeaponNatives(), 0, self, {reference});
  // An ASSERT, since the next line takes element 0.
  ASSERT_EQ(g_shots.size(), 1u);
  const zyn::WeaponShotParams& shot = g_shots[0];
  EXPECT_EQ(shot.weapon.uniqueId, weapon.handle.uniqueId) << "the shooter is the placement's own instance";
  EXPECT_EQ(shot.shooter.uniqueId, 0u) << "held by nobody";
  EXPECT_EQ(shot.target.uniqueId, target.handle.uniqueId);
  EXPECT_EQ(shot.aimPoint.y, 40.0f);
  EXPECT_EQ(shot.launchSpeed, 1050.0f) << "the launch value at the truncated distance 50";
  EXPECT_EQ(shot.index, -1);
  EXPECT_EQ(shot.flags[0], 1);
  EXPECT_EQ(shot.flags[1] + shot.flags[2], 0);
  // The record is a local of this test while the weapon lives on in the fixture's world, so the
  // pointer is cleared before the record goes away.
  zyn::GetIntroComponent(&weapon)->placementRecord = nullptr;
}

}  // namespace
