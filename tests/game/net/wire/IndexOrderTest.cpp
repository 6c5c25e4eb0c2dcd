// The datasets of a class are numbered in their member names' order, a derived class's own
// after its base's: reading by index reaches the base for the base's indices, and a whole
// object goes out own datasets first, then the base's. Actions take their ids before remote
// methods and run on the class that declares them.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/net/IndexDerived.h"
#include "game/net/generated/IndexOrder_DDL.h"
#include "net/kit/errors/ResultCodes.h"
#include "net/kit/log/MethodIDGenerator.h"
#include "net/kit/streams/ByteStream.h"
#include "net/objects/DOClass.h"
#include "tests/game/net/GeneratedClassWorld.h"
#include "tests/game/net/WireTestBytes.h"
#include "tests/net/objects/ObjectWorld.h"

namespace {

using Corvane::ByteStream;
using Corvane::DOClass;

// Far above the game's ids, so no class of the game is in the way.
constexpr uint32_t kIndexBaseId = 300;
constexpr uint32_t kIndexDerivedId = kIndexBaseId + 1;

class IndexOrderTest : public ::testing::Test, public test::GeneratedClassWorld {
 protected:
  IndexOrderTest() { InitFileAt(Corvane::GetIndexOrder_DDLDeclarations(), kIndexBaseId); }
  static DOClass& Derived() { return *DOClass::FromClassID(kIndexDerivedId); }
};

TEST_F(IndexOrderTest, ABaseIndexReachesTheBaseAndTheOwnOnesFollowItsLast) {
  ASSERT_EQ(Corvane::_DO_IndexBase::StaticClassId(), kIndexBaseId);
  ASSERT_EQ(Corvane::_DO_IndexDerived::StaticClassId(), kIndexDerivedId);
  auto* object = static_cast<zyn::IndexDerived*>(Derived().CreateObject());
  ASSERT_NE(object, nullptr);
  struct Case {
    uint8_t index;
    const Corvane::IndexMark& dataset;
  };
  const Case cases[] = {{1, object->m_dsAlpha}, {2, object->m_dsBravo}, {3, object->m_dsCharlie},
                        {4, object->m_dsAardvark}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    ByteStream in;
    test::FillStream(in, {static_cast<uint8_t>(0x10 + c.index)});
    EXPECT_TRUE(Derived().ReadDataSet(*object, in, c.index));
    EXPECT_EQ(c.dataset.m_value, 0x10 + c.index);
    EXPECT_EQ(std::u16string(Derived().GetDataSetName(c.index)), u"IndexMark");
  }
  for (uint8_t unknown : {0, 5}) {
    ByteStream in;
    test::FillStream(in, {0x7F});
    EXPECT_FALSE(Derived().ReadDataSet(*object, in, unknown));
    EXPECT_EQ(std::u16string(Derived().GetDataSetName(unknown)), u"Invalid dataset index");
  }

  // A whole object: the own dataset (4), then the base's in index order, each present.
  Corvane::Buffer buffer;
  ByteStream out(&buffer);
  Derived().WriteAllDataSets(*object, objects_test::StationHandle(2), out);
  EXPECT_EQ(test::StreamBytes(out), (std::vector<uint8_t>{0x01, 0x14, 0x01, 0x11, 0x01, 0x12, 0x01, 0x13}));
  Derived().DeleteObject(object);
}

TEST_F(IndexOrderTest, ActionsRunOnTheClassThatDeclaresThemAndAnUnknownOneIsRefused) {
  using Corvane::MethodIDGenerator;
  const uint16_t raise = MethodIDGenerator::GetID(u"Raise");
  const uint16_t absorb = MethodIDGenerator::GetID(u"RMC_Absorb");
  const uint16_t lower = MethodIDGenerator::GetID(u"Lower");
  // The base's action before its remote method, though "RMC_Absorb" sorts first.
  EXPECT_LT(raise, absorb);
  auto* object = static_cast<zyn::IndexDerived*>(Derived().CreateObject());
  struct Case {
    uint16_t id;
    std::vector<uint8_t> arguments;
    bool runs;
  };
  const Case cases[] = {
      {lower, {0x05}, true},   // its own
      {raise, {0x07}, true},   // the base's
      {lower, {}, false},      // cut short: not run
      {MethodIDGenerator::Register(u"ActionNoClassHas"), {0x01}, false},
  };
  for (const Case& c : cases) {
    ByteStream in;
    test::FillStream(in, c.arguments);
    EXPECT_EQ(Derived().ExecuteAction(*object, c.id, in), c.runs) << c.id;
  }
  EXPECT_EQ(object->lowered, 5);
  EXPECT_EQ(object->raised, 7);

  // The base's remote method reaches the base's game method through the derived class.
  ASSERT_EQ(object->PeekHandle().GetClassId(), kIndexDerivedId);
  EXPECT_EQ(Dispatch(*object, absorb, {0x09}), Corvane::kOutcomeCallSuccess);
  EXPECT_EQ(object->absorbed, 9);
  Derived().DeleteObject(object);
}

}  // namespace
