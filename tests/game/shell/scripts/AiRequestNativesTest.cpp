// Scripts' requests to the goal-driven AI: a fresh ticket value, the four request natives'
// tickets (refused by an NPC whose state takes no requests, and a follow about no instance),
// the ticket's natives, and the target value's explicit data.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "engine/script/execution/ScriptAddress.h"
#include "game/npc/commands/StatusTicket.h"
#include "game/shell/scripts/natives/AiRequestNatives.h"
#include "tests/game/shell/scripts/GoapAiNativesFixture.h"
#include "tests/game/shell/scripts/NativeWords.h"

namespace test {
namespace {

// Calls each native's thunk directly with a self pointer, an argument count, the argument words
// and a result address, so no script has to run. Handle and target values are made in raw storage
// by their native type's Construct, then passed as self or copied into script memory and passed as
// an address word. NativeOf serves the handle and target lists, while Request goes through the
// fixture's bound object. A position that is not in a list fails the test and answers null.
zyn::NativeThunk NativeOf(std::span<const zyn::BuiltNative> natives, uint16_t position) {
  for (const zyn::BuiltNative& native : natives)
    if (native.position == position) return native.thunk;
  ADD_FAILURE() << "no native " << position;
  return nullptr;
}

class AiRequestNativesTest : public GoapAiNativesTest {
 protected:
  /// The ticket native `position` of "goapaibase" answers.
  StatusTicket Request(uint16_t position, std::vector<uint32_t> arguments) {
    StatusTicket ticket = StatusTicket::Fresh();
    ticket.id = 0;  // a ticket the native did not write keeps this
    // The ticket itself is the result holder: the native writes its answer through the fourth
    // parameter.
    GoapAiNative(position)(bound, static_cast<uint32_t>(arguments.size()), arguments.data(), &ticket);
    return ticket;
  }
  /// A request target value with explicit data naming the instance.
  uint32_t TargetOf(const zyn::Instance& instance) {
    AiRequestTargetValue target;
    AiRequestTargetNativeType(0).Construct(reinterpret_cast<uint8_t*>(&target), nullptr);
    // The handle fills the first two words. The other two are zero, so a copy of four words reads
    // defined values.
    const uint32_t data = Value({instance.handle.slotIndex, instance.handle.uniqueId, 0, 0});
    NativeOf(AiRequestTargetNatives(), 0)(&target, 1, &data, nullptr);
    // Eight words give 32 bytes of room. The copy below takes sizeof target bytes, so a target
    // that grows past 32 needs more words here.
    std::vector<uint32_t> words(8);
    std::memcpy(words.data(), &target, sizeof target);
    return Value(words);
  }
};

TEST_F(AiRequestNativesTest, AFreshHandleReadsFourAndInvalid) {
  alignas(16) uint8_t value[56];
  // The filler shows that Construct sets what the natives read: a field it left alone would hold
  // 0xCDCDCDCD and not a usual status.
  std::memset(value, 0xCD, sizeof value);
  AiRequestHandleNativeType(0).Construct(value, nullptr);
  int32_t status = -1;
  NativeOf(AiRequestHandleNatives(), 1)(value, 0, nullptr, &status);
  EXPECT_EQ(status, StatusTicket::kDetached);
  uint32_t text[1] = {0};
  NativeOf(AiRequestHandleNatives(), 2)(value, 0, nullptr, text);
  EXPECT_STREQ(reinterpret_cast<const char*>(zyn::ScriptAddress(text[0])), "Invalid");
  // The text is an allocation of its own in script memory, and the caller has to free it.
  zyn::ScriptFree(zyn::ScriptAddress(text[0]));
  NativeOf(AiRequestHandleNatives(), 0)(value, 0, nullptr, nullptr);  // nothing to cancel
  NativeOf(AiRequestHandleNatives(), 1)(value, 0, nullptr, &status);
  EXPECT_EQ(status, StatusTicket::kDetached);
}

TEST_F(AiRequestNativesTest, ATargetKeepsItsFurtherWordsAndTakesExplicitData) {
  AiRequestTargetValue target;
  // Both fields get odd values before Construct, so the test can tell a field it resets (kind)
  // from one it leaves (spare).
  target.spare[0] = 77;
  target.kind = 9;
  AiRequestTargetNativeType(0).Construct(reinterpret_cast<uint8_t*>(&target), nullptr);
  EXPECT_EQ(target.kind, AiRequestTargetValue::kNone);
  EXPECT_EQ(target.spare[0], 77u) << "the two further words are left";
  // The count says one argument but the array is null, which the native treats like a missing
  // argument.
  NativeOf(AiRequestTargetNatives(), 0)(&target, 1, nullptr, nullptr);
  EXPECT_EQ(target.kind, AiRequestTargetValue::kNone) << "a missing argument does nothing";
  const uint32_t data = Position(1.0f, 2.0f, 3.0f);
  NativeOf(AiRequestTargetNatives(), 0)(&target, 1, &data, nullptr);
  EXPECT_EQ(target.kind, AiRequestTargetValue::kExplicit);
  EXPECT_EQ(WordFloat(target.data[2]), 3.0f);
}

TEST_F(AiRequestNativesTest, ATargetTakesTheNodeAfterAGivenOne) {
  AiRequestTargetValue target;
  AiRequestTargetNativeType(0).Construct(reinterpret_cast<uint8_t*>(&target), nullptr);
  const uint32_t node = Value({11, 4});  // node 4 of unit 11
  NativeOf(AiRequestTargetNatives(), 1)(&target, 1, &node, nullptr);
  EXPECT_EQ(target.kind, AiRequestTargetValue::kNode);
  // The low 16 bits hold the unit and the high 16 bits the node index: 4 becomes 5, and 11 + 5 *
  // 65536 = 327691.
  EXPECT_EQ(target.node, 11u | (5u << 16)) << "the node after it";
  NativeOf(AiRequestTargetNatives(), 1)(&target, 0, nullptr, nullptr);
  EXPECT_EQ(target.node, 0u) << "no node clears the node";
  EXPECT_EQ(target.kind, AiRequestTargetValue::kNode) << "and keeps the kind";
}

TEST_F(AiRequestNativesTest, EveryKindAnswersATicketThatTellsOfTheRefusal) {
  // The fixture's NPC runs no state control: its state takes no requests.
  const StatusTicket tickets[] = {
      Request(34, {5}),
      Request(35, {TargetOf(*npc->instance), FloatWord(120.0f), FloatWord(30.0f), 1, 0}),
      Request(36, {TargetOf(*npc->instance)}),
      Request(37, {Position(10.0f, 0.0f, 0.0f), FloatWord(2.0f)}),
  };
  // Runs parallel to the tickets above, so a request added there needs its kind at the same place
  // here.
  const int32_t kinds[] = {NpcComponent::kRequestIdCommand, NpcComponent::kMoveCommand, NpcComponent::kFollowCommand,
                           NpcComponent::kTurnCommand};
  for (const StatusTicket& ticket : tickets) {
    // Request zeroed the id beforehand, so any other id was written by the native, although the
    // request was refused.
    EXPECT_NE(ticket.id, 0u) << "a ticket was written";
    EXPECT_EQ(ticket.GetStatus(), StatusTicket::kDetached);
    EXPECT_STREQ(ticket.StatusText(), "Failed");
    // The pointer difference gives the index only because the loop binds by reference; a copied
    // ticket would lie outside the array.
    EXPECT_EQ(ticket.kind, kinds[&ticket - tickets]);
  }
  float destination[3];
  std::memcpy(destination, tickets[1].data, sizeof destination);
  EXPECT_EQ(destination[0], npc->instance->position.x) << "the move's destination is the target instance's position";
  // The last two arguments of native 35 are the bools 1 and 0. The whole word equals 1, so the
  // second bool set no bit.
  EXPECT_EQ(tickets[1].data[24], 1u) << "flag bit 0 from the first bool";
  EXPECT_EQ(Request(35, {0}).id, 0u) << "no target: nothing written";
}

}  // namespace
}  // namespace test
