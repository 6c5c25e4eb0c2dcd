// The controller's script object: damage and other messages reach the functions at places 1
// and 2 of "goapaibase" as a derived class overrides them, never the places of its natives (17
// chooses the movement profile, 31 stops the NPC); a dead NPC's object hears nothing, and a
// class that derives from another base is never called.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <sstream>
#include <string>

#include "engine/core/events/EventId.h"
#include "game/npc/AiControllerObjects.h"
#include "game/npc/controller/AiControllerComponentArray.h"
#include "game/npc/controller/GoapAiScriptCalls.h"
#include "game/npc/controller/GoapDomainRegistry.h"
#include "game/npc/goap/GoapSettings.h"
#include "tests/engine/script/types/ScriptTypeFixture.h"
#include "tests/game/npc/NpcWorld.h"
#include "tools/packer/objects/AiControllerWriter.h"

namespace {

// Both base classes are declared with this same id, in separate tests. Only the base's name
// differs between them, so the name is what decides whether the functions are called.
constexpr uint32_t kBaseId = 7701;
constexpr uint32_t kBrainId = 7702;
constexpr uint32_t kStrangerId = 7703;

// Source text of a function that returns at once, used to fill a place in the base class.
std::string Method(int place) { return "  method f" + std::to_string(place) + "\n    ret\n  endmethod\n"; }

// 32 functions, as "goapaibase" declares them; the class's own do nothing.
std::string BaseClass(const std::string& name, uint32_t id) {
  // A function's place is the order of its declaration, so the loop must emit all 32 in sequence.
  // Place 2 is written out because it takes two int arguments, at offsets 4 and 8, which the
  // override reads.
  std::string text = "type " + name + " " + std::to_string(id) + "\n  package gpk \"test/goapai\"\n  membersize 20\n";
  for (int place = 0; place < 32; ++place) {
    if (place == 2) text += "  method f2\n    arg int id 4\n    arg int word 8\n    ret\n  endmethod\n";
    else text += Method(place);
  }
  return text + "end\n";
}

// Counts damage in the member at 4, keeps the last message's id and word at 8 and 12, and
// counts the calls that reach the natives' places 17 and 31 at 16.
std::string DerivedClass(const std::string& name, uint32_t id, uint32_t base) {
  // Pushes the member's address, then its value, adds 1 and stores the sum back. The two native
  // places share one counter, since a test only needs to know that neither was reached.
  const std::string countNative = "    member.addr 16\n    member.w 16\n    int 1\n    iadd\n    store.w\n    ret\n  endmethod\n";
  // The member size of 20 covers the last member, which starts at 16 and takes 4 bytes.
  return "type " + name + " " + std::to_string(id) + "\n  package gpk \"test/goapai\"\n  base " + std::to_string(base) +
         "\n  membersize 20\n" +
         R"(  method f1
    member.addr 4
    member.w 4
    int 1
    iadd
    store.w
    ret
  endmethod
  method f2
    arg int id 4
    arg int word 8
    member.addr 8
    local.w 4
    store.w
    member.addr 12
    local.w 8
    store.w
    ret
  endmethod
)" + "  method f17\n" + countNative +
         "  method f31\n" + countNative + "end\n";
}

// Copies the bytes out of the object's raw member storage, so the read does not depend on the
// alignment or type of that storage.
int32_t MemberAt(const zyn::ScriptObject* object, uint32_t offset) {
  int32_t value = 0;
  std::memcpy(&value, object->Members() + offset, sizeof value);
  return value;
}

// Packs a default controller definition in memory and attaches script objects by hand, so each
// test chooses the class its controller runs.
class AiControllerScriptTest : public ::test::ScriptTypeTest {
 protected:
  AiControllerScriptTest() {
    AiControllerComponentArray().Construct("AiControllerComponentArray");
    GOAP::GetDomainRegistry().Clear();
    packer::ByteLayout layout;
    const uint32_t at = packer::AppendAiControllerData(layout, packer::AiControllerSource{});
    bytes.reset(new uint8_t[layout.bytes.size() + 16]);
    // Moves up to the next address divisible by 16: an address ending in 8 is moved by 8, an
    // aligned one by 0. The shift is at most 15, which the 16 spare bytes cover.
    uint8_t* section = bytes.get() + (16 - reinterpret_cast<uintptr_t>(bytes.get()) % 16) % 16;
    std::memcpy(section, layout.bytes.data(), layout.bytes.size());
    // Must follow the copy, because the pointers are made for the address where the section
    // finally lies.
    layout.FixUpPointers(section);
    data = reinterpret_cast<const AiControllerData*>(section + at);
  }
  ~AiControllerScriptTest() override {
    // Runs before the members are destroyed, so the controllers go before the bytes that hold
    // their definition.
    AiControllerComponentArray().RemoveAll();
    GOAP::GetDomainRegistry().Clear();
  }

  /// A controller whose script object is a new object of the type.
  AiControllerComponent* Brain(uint32_t id, zyn::ScriptType& type) {
    NpcComponent* npc = world.Spawn(id, {0, 0, 0, 0});
    if (npc == nullptr) return nullptr;
    AiControllerComponent* controller =
        CreateAiControllerComponent(npc->instance->handle.slotIndex, npc->instance->handle.uniqueId, data);
    if (controller == nullptr) return nullptr;
    zyn::ScriptObject* object = type.CreateObject();
    // The tests count up from zero in these members, so they have to be set up before the first
    // message.
    object->InitMembers();
    controller->scriptObject.Assign(object);
    // Until the NPC is linked the controller ignores its messages, and the tests would see no
    // call.
    RefreshAiControllerNpcs();
    return controller;
  }

  ::test::NpcWorld world;
  std::unique_ptr<uint8_t[]> bytes;
  const AiControllerData* data = nullptr;
};

TEST_F(AiControllerScriptTest, DamageAndMessagesReachTheDerivedClassesFunctions) {
  ::test::LoadedScriptTypes types(Assemble(BaseClass("goapaibase", kBaseId) + DerivedClass("sentrybrain", kBrainId, kBaseId)));
  zyn::ScriptType* type = types.Find(kBrainId);
  ASSERT_NE(type, nullptr);
  AiControllerComponent* brain = Brain(10, *type);
  ASSERT_NE(brain, nullptr);
  const zyn::ScriptObject* object = brain->ScriptObject();
  EXPECT_FALSE(zyn::AiControllerObjectsSlot().OnLeastDefault());
  EXPECT_EQ(zyn::GetAiControllerObjects().ControllerObject(*brain->instance), object);

  // Two messages rather than one show that the function runs once for each: the member goes from 0
  // to 2.
  brain->HandleMessage(zyn::MakeEventId("evObjectDamaged"), 0);
  brain->HandleMessage(zyn::MakeEventId("evObjectDamaged"), 0);
  const zyn::EventId heard = zyn::MakeEventId("evSentryHeardBell");
  // Sent after the damage because the members at 8 and 12 hold only the latest message.
  brain->HandleMessage(heard, 77);
  EXPECT_EQ(MemberAt(object, 4), 2);
  // The id is unsigned but was stored in an int member, so it is cast back before the comparison.
  EXPECT_EQ(static_cast<uint32_t>(MemberAt(object, 8)), heard);
  EXPECT_EQ(MemberAt(object, 12), 77);
  EXPECT_EQ(MemberAt(object, 16), 0) << "no event reaches the places of the natives";

  brain->npc->dead = true;
  brain->HandleMessage(zyn::MakeEventId("evObjectDamaged"), 0);
  // The word differs from the 77 sent before, so a call that got through would change the member.
  brain->HandleMessage(heard, 78);
  EXPECT_EQ(MemberAt(object, 4), 2) << "a dead NPC's script hears nothing";
  EXPECT_EQ(MemberAt(object, 12), 77);
  brain->npc->dead = false;
  // The loaded types are local and go at the end of this body, before the fixture's destructor
  // runs. Removing the controller here lets go of its script object while its class is still
  // loaded.
  RemoveAiControllerComponent(*brain->instance);
}

// The class has the same overrides and the same base id as in the test above. The direct call
// reports false, and a damage message leaves the counter at 0.
TEST_F(AiControllerScriptTest, AClassOfAnotherBaseIsNeverCalled) {
  ::test::LoadedScriptTypes types(Assemble(BaseClass("otherbase", kBaseId) + DerivedClass("stranger", kStrangerId, kBaseId)));
  zyn::ScriptType* type = types.Find(kStrangerId);
  ASSERT_NE(type, nullptr);
  AiControllerComponent* brain = Brain(10, *type);
  ASSERT_NE(brain, nullptr);
  zyn::ScriptObject* object = brain->ScriptObject();
  EXPECT_FALSE(CallGoapAiFunction(*object, GoapAiFunction::kDamaged, 0, nullptr));
  brain->HandleMessage(zyn::MakeEventId("evObjectDamaged"), 0);
  EXPECT_EQ(MemberAt(object, 4), 0);
  RemoveAiControllerComponent(*brain->instance);
}

}  // namespace
