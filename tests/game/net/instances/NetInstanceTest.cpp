// The generated replicated-instance class: its datasets by index with their protocols, its
// twenty remote methods reaching the game, and the game datasets' starting values.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/net/wire/GeneratedCalls.h"
#include "game/net/instances/NetInstance.h"
#include "net/kit/errors/ResultCodes.h"
#include "net/objects/protocol/RMCContext.h"
#include "net/objects/builtin/RootDOClass.h"
#include "tests/game/net/NetInstanceWorld.h"

namespace {

// The world base supplies Class, MasterInstance, Dispatch, OneWay and SentArguments. gtest builds
// a new fixture object for each test, so call counts and sent messages start afresh and the tests
// may run in any order.
class NetInstanceTest : public ::testing::Test, public test::NetInstanceWorld {};

TEST_F(NetInstanceTest, DatasetsOneToEightAreNamedInMemberOrderWithTheLegacyProtocolForTheExtrapolatedOnes) {
  // Looked up directly by dataset index, so the table needs an entry for 0 and one for 9, the
  // values on either side of the valid range.
  const char16_t* const names[] = {u"Invalid dataset index", u"NetAnimationData", u"NetBirth",
                                   u"NetDynamicMarkupData", u"NetPersistentDataArray", u"NetInstancePlatformInfo",
                                   u"NetExtrapolatedPos", u"NetExtrapolatedRot", u"NetExtrapolatedRotMin",
                                   u"Invalid dataset index"};
  for (uint8_t index = 0; index <= 9; ++index) {
    EXPECT_EQ(std::u16string(Class().GetDataSetName(index)), names[index]) << int{index};
    // For 0 and 9 only the fallback name is checked; there is no dataset whose descriptor could be
    // asked for its protocol.
    if (index < 1 || index > 8) continue;
    ASSERT_NE(Class().GetDataSetDescriptor(index), nullptr);
    // The three extrapolated datasets sit at the end, so one comparison separates the protocols:
    // index 5 expects false, index 6 expects true.
    EXPECT_EQ(Class().GetDataSetDescriptor(index)->GetUpdateProtocol()->SendsItself(), index >= 6) << int{index};
  }
  EXPECT_TRUE(Class().IsAKindOf(kNetInstanceId));
  EXPECT_TRUE(Class().IsAKindOf(kNetObjectId));
  EXPECT_TRUE(Class().IsAKindOf(Corvane::RootDO::kClassId));
  // The number after the class's own id must be refused, which a mere "at or above the root"
  // comparison would not do.
  EXPECT_FALSE(Class().IsAKindOf(kNetInstanceId + 1));
  EXPECT_EQ(std::u16string(Class().GetClassName()), u"NetInstance");
}

TEST_F(NetInstanceTest, TheGameDatasetsStartWithNoRotationNoPlatformAndNoParent) {
  zyn::NetInstance* instance = MasterInstance();
  EXPECT_EQ(instance->m_dsRot.m_x, 0);
  EXPECT_EQ(instance->m_dsRot.m_y, 0);
  EXPECT_EQ(instance->m_dsRot.m_z, 0);
  EXPECT_TRUE(instance->m_dsPlatformInfo.m_PlatformHandle.IsEmpty());
  EXPECT_TRUE(instance->m_dsBirth.m_parentHandle.IsEmpty());
  EXPECT_EQ(instance->m_dsPersistentDataArray.m_Vec.Size(), 0u);
  // Its duplicas' creations carried the state 1: the next three passes are forced.
  EXPECT_EQ(instance->m_dsPos.GetExtrapolationState(), 1);
  EXPECT_EQ(instance->m_dsRotMin.GetExtrapolationState(), 1);
  EXPECT_FALSE(instance->m_dsPos.GetModel().HasSample());
  // The position's game hook hears of the operations that concern it.
  Corvane::UpdateDataSetOperation update(instance, world.local, false, 6, nullptr);
  // Index 6 is NetExtrapolatedPos in the table of the first test, so the operation concerns
  // m_dsPos, which then remembers its kind.
  instance->DataSetOperationHook(update, Corvane::kHookAfter);
  EXPECT_EQ(instance->m_dsPos.GetLastOperation(), Corvane::kOpUpdateDataSet);
}

TEST_F(NetInstanceTest, EachOfTheTwentyCallsReachesTheGameAndAnswersSuccess) {
  zyn::NetInstance* instance = MasterInstance();
  // Three little-endian floats: 0x3F800000 is 1.0, 0x40000000 is 2.0 and 0x40400000 is 3.0. The
  // components differ so that a swapped one would show.
  const std::vector<uint8_t> vector = {0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x40, 0x40};
  // Read low byte first this is 0x12345678, the value expected back in the string event below.
  const std::vector<uint8_t> event = {0x78, 0x56, 0x34, 0x12};
  const auto join = [](std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> bytes;
    for (const std::vector<uint8_t>& part : parts) bytes.insert(bytes.end(), part.begin(), part.end());
    return bytes;
  };
  // The wide name selects the method to dispatch; the narrow one is compared with what the game
  // side recorded.
  struct Case {
    const char16_t* name;
    const char* method;
    std::vector<uint8_t> arguments;
  };
  // The order matters: entries 3, 8 and 13 are used again by position after the loop. In the
  // string event, 0x03 0x00 is a 16-bit length that counts the closing zero, followed by one byte
  // per character.
  const std::vector<Case> cases = {
      {u"RMC_BreakDestructible", "RMC_BreakDestructible", {0x01}},
      {u"RMC_Detach", "RMC_Detach", {}},
      {u"RMC_EnableDynamicMarkup", "RMC_EnableDynamicMarkup", join({vector, {0x09, 0, 0, 0}})},
      {u"RMC_ForceAttach", "RMC_ForceAttach", join({{0x09, 0, 0, 0, 0xFF}, vector})},
      {u"RMC_ForcePosition", "RMC_ForcePosition", join({vector, {0x01}})},
      {u"RMC_PauseAnimation", "RMC_PauseAnimation", {}},
      {u"RMC_PlayAnimation", "RMC_PlayAnimation", {0x02, 0x00, 0x03, 0x00, 0x01}},
      {u"RMC_PlayBark", "RMC_PlayBark", {0x04, 0x00, 0x05, 0x00}},
      {u"RMC_SendAdaptationEvent", "RMC_SendAdaptationEvent", join({event, {0x06, 0, 0, 0, 0x07, 0, 0, 0}})},
      {u"RMC_SendEvent", "RMC_SendEvent", event},
      {u"RMC_SendEventBool", "RMC_SendEventBool", join({event, {0x01}})},
      {u"RMC_SendEventFloat", "RMC_SendEventFloat", join({event, {0x00, 0x00, 0x80, 0x3F}})},
      {u"RMC_SendEventInt", "RMC_SendEventInt", join({event, {0xFE, 0xFF, 0xFF, 0xFF}})},
      {u"RMC_SendEventString", "RMC_SendEventString", join({event, {0x03, 0x00, 'a', 'b', 0x00}})},
      {u"RMC_SendEventUint", "RMC_SendEventUint", join({event, {0x08, 0, 0, 0}})},
      {u"RMC_SendEventVector", "RMC_SendEventVector", join({event, vector})},
      {u"RMC_SetAnimationTime", "RMC_SetAnimationTime", {0x00, 0x00, 0x00, 0x3F}},
      {u"RMC_StopAnimation", "RMC_StopAnimation", {}},
      {u"RMC_TriggerNetSyncNode", "RMC_TriggerNetSyncNode", {0x02, 0x03, 0x00, 0x04, 0, 0, 0}},
      {u"RMC_UnpauseAnimation", "RMC_UnpauseAnimation", {}},
  };
  ASSERT_EQ(cases.size(), 20u);
  uint32_t calls = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    EXPECT_EQ(Dispatch(*instance, c.name, c.arguments), Corvane::kOutcomeCallSuccess);
    // The count must rise by exactly one per dispatch, so a call that reaches the game twice fails
    // here as much as one that is lost.
    EXPECT_EQ(instance->GetCallCount(), ++calls);
    // Building a std::string from a null pointer is undefined, so the test stops here if no method
    // was recorded.
    ASSERT_NE(instance->GetLastCall().method, nullptr);
    EXPECT_EQ(std::string(instance->GetLastCall().method), c.method);
  }
  // The arguments arrive in declaration order.
  Dispatch(*instance, u"RMC_ForceAttach", cases[3].arguments);
  EXPECT_EQ(instance->GetLastCall().first, 9u);
  // The single byte 0xFF after the four-byte 9 is read as a signed value, hence -1 and not 255.
  EXPECT_EQ(instance->GetLastCall().integer, -1);
  EXPECT_EQ(instance->GetLastCall().vector[2], 3.0f);
  Dispatch(*instance, u"RMC_SendEventString", cases[13].arguments);
  EXPECT_EQ(instance->GetLastCall().first, 0x12345678u);
  EXPECT_EQ(std::u16string(instance->GetLastCall().text.GetText()), u"ab");
  Dispatch(*instance, u"RMC_SendAdaptationEvent", cases[8].arguments);
  EXPECT_EQ(instance->GetLastCall().integer, 6);
  EXPECT_EQ(instance->GetLastCall().second, 7u);
  // Arguments cut short never reach the game.
  const uint32_t before = instance->GetCallCount();
  // The full call takes seven bytes: one, two and four. With two bytes the first argument is
  // complete and the second is cut in half.
  EXPECT_EQ(Dispatch(*instance, u"RMC_TriggerNetSyncNode", {0x02, 0x03}), Corvane::kOutcomeErrorInvalidParameters);
  EXPECT_EQ(instance->GetCallCount(), before);
}

TEST_F(NetInstanceTest, TheStubsWriteTheirArgumentsInDeclarationOrder) {
  zyn::NetInstance* instance = MasterInstance();
  Corvane::RMCContext* call = OneWay();
  // The three arguments differ in width, and each goes out low byte first without padding: 0x0304
  // becomes 04 03, and the whole call takes 1 + 2 + 4 = 7 bytes.
  EXPECT_TRUE(instance->RMC_TriggerNetSyncNode(*call, 2, 0x0304, 0x05060708));
  call->Release();
  EXPECT_EQ(SentArguments(7), (std::vector<unsigned char>{0x02, 0x04, 0x03, 0x08, 0x07, 0x06, 0x05}));
}

}  // namespace
