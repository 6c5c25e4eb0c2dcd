// Banks as the packer writes them: checked at load, effects found by name in any case,
// read through offsets wherever the bytes sit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "engine/padshock/PadShock.h"
#include "tools/packer/PadShockWriter.h"

namespace {

// Writes banks with packer::PadShockWriter and loads them with zyn::PadShockBank::Create, which
// returns either a bank the test deletes or null with a reason. One test looks effects up by name
// and reads their channels, then loads the same bytes from a shifted address. The other damages a
// fresh copy of a good bank for each case and compares the reason given. The bytes stay alive
// until the bank made from them is deleted.
std::vector<uint8_t> TwoEffectBank() {
  packer::PadShockWriter writer;
  writer.AddEffect("Zap").channels.push_back({zyn::kPadShockStep, 0.0f, 1.0f, {{0.0f, 1.0f}, {0.5f, 0.0f}}});
  packer::PadShockEffectSource& hum = writer.AddEffect("hum_[1]");
  hum.loopMode = 1;
  hum.loopStart = 0.25f;
  hum.loopEnd = 0.75f;
  // Offset 0.1 and scale 0.5 differ from the neutral 0 and 1 of the other channels, so mixing the
  // two up would show.
  hum.channels.push_back({zyn::kPadShockLinear, 0.1f, 0.5f, {{0.0f, 0.0f}, {1.0f, 1.0f}}});
  hum.channels.push_back({zyn::kPadShockStep, 0.0f, 1.0f, {{0.0f, 0.3f}}});
  return writer.Write();
}

TEST(PadShockBank, FindsEffectsIgnoringLetterCaseAndReadsTheirChannels) {
  const std::vector<uint8_t> bytes = TwoEffectBank();
  const char* error = nullptr;
  zyn::PadShockBank* bank = zyn::PadShockBank::Create(bytes.data(), bytes.size(), &error);
  ASSERT_NE(bank, nullptr) << error;
  EXPECT_EQ(bank->GetEffectCount(), 2u);
  const zyn::PadShockEffect* hum = bank->Find("HUM_[1]");
  ASSERT_NE(hum, nullptr);
  EXPECT_STREQ(hum->name, "hum_[1]");
  EXPECT_TRUE(hum->IsLooping());
  EXPECT_EQ(hum->loopEnd, 0.75f);
  ASSERT_EQ(hum->channelCount, 2u);
  const zyn::PadShockChannel ramp = bank->GetChannel(*hum, 0);
  EXPECT_EQ(ramp.kind, zyn::kPadShockLinear);
  EXPECT_EQ(ramp.pointCount, 2u);
  EXPECT_EQ(ramp.offset, 0.1f);
  EXPECT_EQ(ramp.scale, 0.5f);
  EXPECT_EQ(ramp.Time(1), 1.0f);
  // The first channel's values are 0 and 1, so 0.3 can only come from the second channel.
  EXPECT_EQ(bank->GetChannel(*hum, 1).Value(0), 0.3f);
  EXPECT_NE(bank->Find("zAP"), nullptr);
  // The codes of '[' and '{' differ by 0x20, just as those of 'A' and 'a' do, so folding by
  // setting that bit for every character would wrongly match here.
  EXPECT_EQ(bank->Find("hum_{1}"), nullptr) << "only letters fold: '[' and '{' differ";
  EXPECT_EQ(bank->Find("missing"), nullptr);
  EXPECT_EQ(bank->Find(nullptr), nullptr);
  delete bank;

  // The entries hold offsets: the same bytes at an odd address read the same.
  std::vector<uint8_t> shifted(bytes.size() + 3);
  std::memcpy(shifted.data() + 3, bytes.data(), bytes.size());
  // The size passed leaves out the three leading bytes: offsets count from the pointer given, not
  // from the start of the vector.
  bank = zyn::PadShockBank::Create(shifted.data() + 3, bytes.size(), &error);
  ASSERT_NE(bank, nullptr) << error;
  EXPECT_EQ(bank->GetChannel(*bank->Find("zap"), 0).Value(0), 1.0f);
  delete bank;
}

// Overwrites sizeof(T) bytes at the offset, which the caller must keep inside the vector. The copy
// works at any alignment, and naming T fixes the width of the field whatever the type of the
// literal.
template <typename T>
void PutAt(std::vector<uint8_t>& bytes, size_t offset, T value) {
  std::memcpy(bytes.data() + offset, &value, sizeof value);
}

TEST(PadShockBank, BrokenFilesAreRefusedWithTheirReason) {
  packer::PadShockWriter writer;
  writer.AddEffect("a").channels.push_back({zyn::kPadShockStep, 0.0f, 1.0f, {{0.0f, 1.0f}}});
  const std::vector<uint8_t> good = writer.Write();
  constexpr size_t kRecord = 16;                 // header 8 + one entry 8
  // The record is 96 bytes, so its first channel starts at 112. The cases reach into the record at
  // 8 for the name, 72 for the channel count, 76 for the loop mode and 84 for the loop end; in the
  // channel, the point count comes first and the first point's time is 20 bytes in.
  constexpr size_t kChannel = kRecord + 96;
  // A null error means that the bank must load in spite of the change.
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> damage;
    const char* error;
  } cases[] = {
      {"as written", [](std::vector<uint8_t>&) {}, nullptr},
      {"short header", [](std::vector<uint8_t>& b) { b.resize(6); }, "bank shorter than its header"},
      {"count past the end", [](std::vector<uint8_t>& b) { PutAt<uint32_t>(b, 4, 0x10000000u); },
       "effect table outside the file"},
      {"negative count", [](std::vector<uint8_t>& b) { PutAt<int32_t>(b, 4, -1); }, "effect table outside the file"},
      {"offset past the end", [](std::vector<uint8_t>& b) { PutAt<uint32_t>(b, 12, 0xFFFFFF00u); },
       "effect record outside the file"},
      {"name not terminated", [](std::vector<uint8_t>& b) { std::memset(b.data() + kRecord + 8, 'x', 64); },
       "effect name not terminated"},
      {"too many points", [](std::vector<uint8_t>& b) { PutAt<uint32_t>(b, kChannel, 0x40000000u); },
       "channel points outside the file"},
      {"negative point count", [](std::vector<uint8_t>& b) { PutAt<int32_t>(b, kChannel, -2); },
       "negative point count"},
      {"point time not a number", [](std::vector<uint8_t>& b) { PutAt(b, kChannel + 20, NAN); },
       "point time not a finite number"},
      {"a second channel past the end", [](std::vector<uint8_t>& b) { PutAt<int32_t>(b, kRecord + 72, 2); },
       "channel outside the file"},
      {"nine channels", [](std::vector<uint8_t>& b) { PutAt<int32_t>(b, kRecord + 72, 9); },
       "more than eight channels"},
      {"negative channel count", [](std::vector<uint8_t>& b) { PutAt<int32_t>(b, kRecord + 72, -1); },
       "more than eight channels"},
      {"loop that never ends", [](std::vector<uint8_t>& b) { PutAt<int32_t>(b, kRecord + 76, 1); },
       "loop end not after loop start"},
      {"loop of infinite end",
       [](std::vector<uint8_t>& b) {
         // The loop times matter only in mode 1: the mode 2 case below keeps the times that are
         // refused in the case above, and still loads.
         PutAt<int32_t>(b, kRecord + 76, 1);
         // Infinity is greater than any finite start, so comparing end with start would not be
         // enough to refuse it.
         PutAt(b, kRecord + 84, INFINITY);
       },
       "loop end not after loop start"},
      {"other loop modes never wrap", [](std::vector<uint8_t>& b) { PutAt<int32_t>(b, kRecord + 76, 2); }, nullptr},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = good;
    c.damage(bytes);
    // Cleared for each case, so a reason left by the one before cannot match.
    const char* error = nullptr;
    zyn::PadShockBank* bank = zyn::PadShockBank::Create(bytes.data(), bytes.size(), &error);
    if (c.error == nullptr) {
      EXPECT_NE(bank, nullptr) << c.what << ": " << (error ? error : "");
    } else {
      EXPECT_EQ(bank, nullptr) << c.what;
      EXPECT_STREQ(error, c.error) << c.what;
    }
    // Runs for both outcomes, as deleting null does nothing.
    delete bank;
  }
  const char* error = nullptr;
  EXPECT_EQ(zyn::PadShockBank::Create(nullptr, 0, &error), nullptr);
  EXPECT_NE(error, nullptr);
}

}  // namespace
