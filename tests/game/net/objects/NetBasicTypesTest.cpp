// The generated basic records and datasets: their wire order and sizes, equality of the
// vector records, the field traces, and the declarations objects that build no class.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "game/net/generated/NetBirth_DDL.h"
#include "game/net/generated/NetOwner_DDL.h"
#include "game/net/objects/NetEuler.h"
#include "game/net/objects/NetVector3.h"
#include "game/net/player/NetPlayerInfoAlliance.h"
#include "net/objects/DDLDeclarations.h"
#include "tests/game/net/WireTestBytes.h"

namespace {

using Corvane::ByteStream;
using Corvane::String;

// Sets all three fields, so a test can write an expected record inline and compare it with
// IsEqual.
zyn::NetVector3 Vector(float x, float y, float z) {
  zyn::NetVector3 v;
  v.m_x = x;
  v.m_y = y;
  v.m_z = z;
  return v;
}

TEST(NetVector3Test, WritesItsThreeFloatsInDeclarationOrderAndReadsThemBack) {
  ByteStream out;
  ASSERT_TRUE(Vector(1.0f, -2.0f, 0.5f).Write(out));
  const std::vector<uint8_t> bytes = test::StreamBytes(out);
  ASSERT_EQ(bytes.size(), 12u);
  // Three 4-byte floats make the 12 bytes, so the second one starts at byte 4. Finding m_y there
  // pins the order x, y, z, which a plain write-and-read round trip would not do if both sides
  // swapped fields alike.
  float y = 0;
  std::memcpy(&y, bytes.data() + 4, 4);
  EXPECT_EQ(y, -2.0f);
  ByteStream in(out.GetBuffer());
  // The nines differ from every value in the stream, so a Read that left a field alone would fail
  // the comparison below.
  zyn::NetVector3 read = Vector(9, 9, 9);
  read.Read(in);
  EXPECT_TRUE(read.IsEqual(Vector(1.0f, -2.0f, 0.5f)));
  zyn::NetVector3 copy = Vector(0, 0, 0);
  copy.CopyFrom(read);
  EXPECT_TRUE(copy.IsEqual(read));
}

TEST(NetVector3Test, EqualityComparesFloatsAsFloats) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Zero and minus zero differ in their sign bit but are equal as floats, so a bytewise comparison
  // of the records would fail here.
  EXPECT_TRUE(Vector(0.0f, -0.0f, 1.0f).IsEqual(Vector(-0.0f, 0.0f, 1.0f)));
  EXPECT_FALSE(Vector(0.0f, 0.0f, 1.0f).IsEqual(Vector(0.0f, 0.0f, 1.5f)));
  const zyn::NetVector3 withNan = Vector(nan, 0.0f, 0.0f);
  // NaN is unequal to itself, so a record holding one is not equal even to itself. A shortcut that
  // compared addresses or raw bytes would answer true and break this.
  EXPECT_FALSE(withNan.IsEqual(withNan));
  EXPECT_FALSE(withNan.IsEqual(Vector(0.0f, 0.0f, 0.0f)));
}

TEST(NetVector3Test, EulerHasTheSameFormAndBothTraceTheirFloats) {
  zyn::NetEuler euler;
  euler.m_x = 0.25f;
  euler.m_y = 0;
  euler.m_z = 0;
  ByteStream out;
  ASSERT_TRUE(euler.Write(out));
  EXPECT_EQ(out.GetBuffer()->GetLength(), 12u);
  String text;
  EXPECT_TRUE(euler.TraceField(u"m_x", text));
  // The text has six decimals, as printf's %f gives: 0.25 becomes 0.250000.
  EXPECT_EQ(text, String("0.250000"));
  EXPECT_TRUE(Vector(0, 3, 0).TraceField(u"m_y", text));
  EXPECT_EQ(text, String("3.000000"));
  // Field names match by exact case, so m_X finds nothing although m_x exists.
  EXPECT_FALSE(euler.TraceField(u"m_X", text));
}

// The three vectors hold 1 to 9 without a repeat, so a vector read from another one's place shows.
// The flags are negative to check the sign, and m_sectionsAlive has every bit set to check its
// full width.
Corvane::NetBirth SampleBirth() {
  Corvane::NetBirth birth;
  birth.m_birthFlags = -3;
  birth.m_introUniqID = 11;
  birth.m_objectUniqID = 12;
  birth.m_origPos = Vector(1, 2, 3);
  birth.m_origRot = Vector(4, 5, 6);
  birth.m_parentHandle = Corvane::DOHandle::Make(45, 7);
  birth.m_sectionIndex = 2;
  birth.m_sectionsAlive = 0xFFFFFFFFu;
  birth.m_streamUnitID = 99;
  birth.m_streamUnitTr = Vector(7, 8, 9);
  return birth;
}

TEST(NetBirthTest, CarriesFiftyEightBytesInFieldNameOrder) {
  const Corvane::NetBirth birth = SampleBirth();
  ByteStream out;
  ASSERT_TRUE(birth.Write(out));
  const std::vector<uint8_t> bytes = test::StreamBytes(out);
  ASSERT_EQ(bytes.size(), 58u);
  EXPECT_EQ(static_cast<int8_t>(bytes[0]), -3);  // m_birthFlags
  uint32_t handle = 0;
  // The offset is 1 for the flags, 4 + 4 for the two ids and 12 + 12 for the two vectors, 33 in
  // all. That is no multiple of 4, so the handle is copied out with memcpy instead of being read
  // through a cast pointer.
  std::memcpy(&handle, bytes.data() + 1 + 4 + 4 + 12 + 12, 4);  // after m_origRot
  EXPECT_EQ(handle, Corvane::DOHandle::Make(45, 7).GetValue());

  ByteStream in(out.GetBuffer());
  Corvane::NetBirth read;
  read.Read(in);
  EXPECT_EQ(read.m_objectUniqID, 12);
  EXPECT_TRUE(read.m_origRot.IsEqual(Vector(4, 5, 6)));
  EXPECT_EQ(read.m_parentHandle, birth.m_parentHandle);
  EXPECT_EQ(read.m_sectionsAlive, 0xFFFFFFFFu);
  EXPECT_TRUE(read.m_streamUnitTr.IsEqual(Vector(7, 8, 9)));
  // A birth that was never filled names no parent.
  EXPECT_TRUE(Corvane::NetBirth().m_parentHandle.IsEmpty());
}

TEST(NetBirthTest, TracePrintsScalarsAndHandlesButNotVectors) {
  const Corvane::NetBirth birth = SampleBirth();
  String text;
  EXPECT_TRUE(birth.TraceField(u"m_birthFlags", text));
  EXPECT_EQ(text, String("-3"));
  EXPECT_TRUE(birth.TraceField(u"m_parentHandle", text));
  // The handle packs the class id above the low 22 bits: 45 << 22 is 0xB400000, and object 7 makes
  // it 0xB400007. The text reports the class as invalid but still carries the raw value in hex.
  EXPECT_EQ(text, String("Invalid DOClass b400007"));
  // A vector field and an unknown name both answer false, so the result alone does not tell a
  // caller which of the two it met.
  EXPECT_FALSE(birth.TraceField(u"m_origPos", text));
  EXPECT_FALSE(birth.TraceField(u"m_nothing", text));
}

TEST(NetOwnerTest, StringsAndTheFiveIdentityWordsTravelInFieldNameOrder) {
  Corvane::NetOwner owner;
  owner.m_loginMachineName = u"";
  owner.m_loginStationID = 5;
  owner.m_loginStationPlayerID = 1;
  owner.m_netPlayerInfoHandle = Corvane::DOHandle::Make(38, 2);
  owner.m_netPlayerInfoID = 3;
  // Each word is a different multiple, so a lost or swapped word shows. The last one, times 5, is
  // 0x050A0F14191E2328.
  for (uint32_t i = 0; i < 5; ++i) owner.m_userInfoData[i] = 0x0102030405060708ull * (i + 1);
  owner.m_userName = u"abc";
  ByteStream out;
  ASSERT_TRUE(owner.Write(out));
  // 2 (empty name) + 4 + 1 + 4 + 1 + 40 + 6 ("abc" in UTF-8, the default encoding).
  const std::vector<uint8_t> bytes = test::StreamBytes(out);
  ASSERT_EQ(bytes.size(), 58u);
  // An empty string is just a 16-bit count of 0, with no terminator after it.
  EXPECT_EQ(bytes[0], 0);
  EXPECT_EQ(bytes[1], 0);
  // The count comes low byte first and includes the terminator: three letters and the zero make 4.
  // The empty name above is the exception, with count 0 instead of 1.
  EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 6, bytes.end()), (std::vector<uint8_t>{4, 0, 'a', 'b', 'c', 0}));

  ByteStream in(out.GetBuffer());
  Corvane::NetOwner read;
  read.Read(in);
  EXPECT_EQ(read.m_userInfoData[4], owner.m_userInfoData[4]);
  EXPECT_EQ(read.m_userName, String("abc"));
  EXPECT_EQ(read.m_loginMachineName.Length(), 0u);

  String text;
  EXPECT_FALSE(owner.TraceField(u"m_userInfoData", text));
  EXPECT_TRUE(owner.TraceField(u"m_loginMachineName", text));
  EXPECT_EQ(text.Length(), 0u);
  EXPECT_TRUE(owner.TraceField(u"m_userName", text));
  EXPECT_EQ(text, String("abc"));
}

TEST(NetOwnerTest, NameTooLongForItsCountFailsTheWholeDataset) {
  Corvane::NetOwner owner;
  owner.m_loginStationID = 0;
  owner.m_loginStationPlayerID = 0;
  owner.m_netPlayerInfoID = 0;
  for (uint64_t& word : owner.m_userInfoData) word = 0;
  // A 16-bit count reaches 65535, and 70000 letters with their end need 70001. Cut to 16 bits that
  // would read 4465 and misplace every field after the name, so Write has to report failure.
  owner.m_userName = std::u16string(70000, u'n').c_str();
  ByteStream out;
  EXPECT_FALSE(owner.Write(out));
}

TEST(NetPlayerInfoAllianceTest, BoolByteTwoReadsTrueAndGoesBackAsOne) {
  // m_BuddyPlayer 7, m_EndTime 2^40, m_Reviver 02, m_xpBonus 300.
  const std::vector<uint8_t> message = {7, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 2, 0x2C, 0x01};
  ByteStream in;
  test::FillStream(in, message);
  zyn::NetPlayerInfoAlliance alliance;
  alliance.Read(in);
  EXPECT_EQ(alliance.m_BuddyPlayer, 7u);
  EXPECT_EQ(alliance.m_EndTime, 1ull << 40);
  EXPECT_TRUE(alliance.m_Reviver);
  EXPECT_EQ(alliance.m_xpBonus, 300u);
  ByteStream out;
  ASSERT_TRUE(alliance.Write(out));
  std::vector<uint8_t> expected = message;
  // The bool follows the 4-byte m_BuddyPlayer and the 8-byte m_EndTime, so it is byte 12. It is
  // the one byte that does not survive the round trip, because any nonzero value is read as true
  // and true is written as 1.
  expected[12] = 1;
  EXPECT_EQ(test::StreamBytes(out), expected);
  String text;
  EXPECT_TRUE(alliance.TraceField(u"m_EndTime", text));
  EXPECT_EQ(text, String("1099511627776"));
}

TEST(NetPlayerInfoAllianceTest, FieldsAShortMessageEndsBeforeReadAsZero) {
  ByteStream in;
  test::FillStream(in, {7, 0, 0, 0, 1, 2, 3});  // m_EndTime cut after three bytes
  zyn::NetPlayerInfoAlliance alliance;
  // Nonzero values go in first, so the zeros expected below must come from Read and not from the
  // constructor.
  alliance.m_EndTime = 5;
  alliance.m_Reviver = true;
  alliance.m_xpBonus = 9;
  alliance.Read(in);
  EXPECT_EQ(alliance.m_BuddyPlayer, 7u);
  // The three bytes that did arrive are dropped, not assembled into 0x030201. A field is read
  // whole or becomes zero, and so do the fields after it.
  EXPECT_EQ(alliance.m_EndTime, 0u);
  EXPECT_FALSE(alliance.m_Reviver);
  EXPECT_EQ(alliance.m_xpBonus, 0u);
}

TEST(DataOnlyDeclarationsTest, InitBuildsNoClassAndTakesNoClassID) {
  // The counter is shared by the whole process, so the test compares it with its own earlier value
  // and not with a fixed number.
  const uint32_t before = Corvane::DDLDeclarations::GetNextClassID();
  Corvane::GetNetBirth_DDLDeclarations().Init();
  Corvane::GetNetOwner_DDLDeclarations().Init();
  EXPECT_EQ(Corvane::DDLDeclarations::GetNextClassID(), before);
}

}  // namespace
