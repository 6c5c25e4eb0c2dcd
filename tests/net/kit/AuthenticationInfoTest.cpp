/*
 * Checks the record two peers compare before they accept each other, and the registry of
 * well-known object handles. The record tests write to a stream, read back and ask a local record
 * whether a peer's is compatible. Product tag, option masks and registry are shared by the whole
 * process, so the fixture restores the first two and the handle test resets the registry at both
 * ends.
 */
#include "net/kit/session/AuthenticationInfo.h"

#include <gtest/gtest.h>

#include <vector>

#include "net/kit/objects/WellKnownDOHandle.h"
#include "net/kit/session/KitSettings.h"
#include "tests/net/kit/RecordingLogDevice.h"

namespace {

using Corvane::AuthenticationInfo;

// Puts the product tag and the kit's option masks back after each case.
class AuthenticationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedSettings_ = Corvane::GetKitSettings();
    savedTag_ = Corvane::GetProductTag();
    // A fixed tag makes the sum known: 86 + 78 = 164.
    Corvane::SetProductTag(u"VN");
  }
  void TearDown() override {
    Corvane::GetKitSettings() = savedSettings_;
    Corvane::SetProductTag(savedTag_);
  }
  // A peer's record as it would arrive.
  static AuthenticationInfo Peer(uint32_t a, uint32_t b, uint32_t tagSum, uint32_t options) {
    // Going through Write and Read gives a record that was not built locally, as a real peer's
    // would be.
    AuthenticationInfo local = AuthenticationInfo::MakeLocal(a, b);
    local.SetOptionMask(options);
    Corvane::ByteStream stream;
    local.Write(stream);
    Corvane::ByteStream in(stream.GetBuffer());
    AuthenticationInfo peer;
    peer.Read(in, false);
    // Set only after reading, because MakeLocal has already filled in the sum of the current tag.
    peer.SetTagSum(tagSum);
    return peer;
  }

  Corvane::KitSettings savedSettings_;
  const char16_t* savedTag_ = nullptr;
};

TEST_F(AuthenticationTest, TheWireOrderAndTheTagSum) {
  // The mask must be set before MakeLocal, which copies it into the record.
  Corvane::GetKitSettings().localOptionMask = 0x11223344u;
  AuthenticationInfo local = AuthenticationInfo::MakeLocal(0x01020304u, 0xA0B0C0D0u);
  Corvane::ByteStream stream;
  ASSERT_TRUE(local.Write(stream));
  Corvane::Buffer* b = stream.GetBuffer();
  const std::vector<unsigned char> bytes(b->GetData(), b->GetData() + b->GetLength());
  const uint32_t tagSum = u'V' + u'N';
  // Three single bytes come first, then A, B, the tag sum and the options as 32-bit values, low
  // byte first: 3 + 4 x 4 = 19 bytes.
  EXPECT_EQ(bytes, (std::vector<unsigned char>{2, 2, 20, 4, 3, 2, 1, 0xD0, 0xC0, 0xB0, 0xA0,
                                               static_cast<unsigned char>(tagSum), 0, 0, 0, 0x44, 0x33, 0x22, 0x11}));
  kit_test::ScopedLogRecording recording(Corvane::EventLog::GetInstance(), Corvane::kLogInfo);
  Corvane::ByteStream in(b);
  AuthenticationInfo read;
  ASSERT_TRUE(read.Read(in, true));
  EXPECT_EQ(read.GetOptionMask(), 0x11223344u);
  ASSERT_EQ(recording.Lines().size(), 1u);
  // A and B are printed as signed numbers, so 0xA0B0C0D0 appears as a negative one.
  EXPECT_EQ(recording.Lines()[0], u"(Info) Authentication info: 2,2,20,16909060,-1599029040,164");
  // One byte short of the 19, so the last field cannot be read and the whole read fails.
  b->SetLength(18);
  Corvane::ByteStream shortIn(b);
  EXPECT_FALSE(read.Read(shortIn, false));
}

TEST_F(AuthenticationTest, WhichPeersAreAccepted) {
  // The mask accepts bits 0x2 and 0x4; a peer with a bit outside it is refused, as 0x8 shows.
  Corvane::GetKitSettings().acceptedOptionMask = 0x6;
  const uint32_t tag = AuthenticationInfo::ComputeTagSum();
  struct Case {
    const char* name;
    uint32_t a, b, tagSum, options;
    bool accepted;
  };
  // A must match exactly, but of B only the high 16 bits count: 0x0001FFFF and 0x00010000 both
  // have 1 there, 0x00020000 has 2. Option bit 0x2 lets a peer with another tag sum through.
  const Case cases[] = {
      {"identical", 7, 0x00010000u, tag, 0, true},
      {"low half of B differs", 7, 0x0001FFFFu, tag, 0, true},
      {"high half of B differs", 7, 0x00020000u, tag, 0, false},
      {"A differs", 8, 0x00010000u, tag, 0, false},
      {"accepted option", 7, 0x00010000u, tag, 0x4, true},
      {"option missing from the accepted mask", 7, 0x00010000u, tag, 0x8, false},
      {"other tag", 7, 0x00010000u, tag + 1, 0, false},
      {"other tag, option bit 1", 7, 0x00010000u, tag + 1, 0x2, true},
  };
  for (const Case& c : cases) {
    AuthenticationInfo local = AuthenticationInfo::MakeLocal(7, 0x00010000u);
    EXPECT_EQ(local.IsCompatible(Peer(c.a, c.b, c.tagSum, c.options)), c.accepted) << c.name;
  }
  // A record that was not built locally checks only the options and the tag.
  AuthenticationInfo loose;
  EXPECT_TRUE(loose.IsCompatible(Peer(99, 0xFFFFFFFFu, tag, 0)));
  EXPECT_TRUE(Peer(1, 2, tag, 0x4).HasOption4());
  EXPECT_FALSE(Peer(1, 2, tag, 0x3).HasOption4());
}

TEST(KitWellKnownHandles, RegistrationGivesObjectIdsFromOneAndResetClearsThem) {
  // Ids are counted across the process, so the count must be reset for the first one here to be 1.
  Corvane::WellKnownDOHandle::ResetAll();
  // The registry links these objects themselves, so they must stay alive while registered.
  static Corvane::WellKnownDOHandle root;
  static Corvane::WellKnownDOHandle session;
  root.Register(5);
  session.Register(4);
  EXPECT_EQ(root.GetHandle(), Corvane::DOHandle::Make(5, 1));
  // The registered number sits above bit 22 and the object id below it. Ids run on over all
  // registrations, so session gets 2 although it is the first with number 4.
  EXPECT_EQ(session.GetHandle().GetValue(), 4u << 22 | 2u);
  EXPECT_EQ(Corvane::WellKnownDOHandle::GetFirst(), &session);
  // The newest registration is at the head of the list.
  EXPECT_EQ(session.GetNext(), &root);
  EXPECT_TRUE(Corvane::WellKnownDOHandle::IsWellKnown(Corvane::DOHandle::Make(5, 1)));
  // Id 2 is taken, but together with 4: the whole handle must match.
  EXPECT_FALSE(Corvane::WellKnownDOHandle::IsWellKnown(Corvane::DOHandle::Make(5, 2)));
  root.SetFlag(1);
  Corvane::WellKnownDOHandle::ResetAll();
  EXPECT_FALSE(root.IsRegistered());
  EXPECT_EQ(root.GetFlag(), 0);
  EXPECT_EQ(Corvane::WellKnownDOHandle::GetFirst(), nullptr);
  EXPECT_FALSE(Corvane::WellKnownDOHandle::IsWellKnown(Corvane::DOHandle::Make(5, 1)));
  session.Register(4);
  // The reset also restarted the count, so session now gets 1 instead of 2.
  EXPECT_EQ(session.GetHandle().GetObjectId(), 1u);
  Corvane::WellKnownDOHandle::ResetAll();
}

}  // namespace
