/*
 * Checks that a packed action map is accepted when sound and refused with a specific message when
 * a count, offset or index is out of range. A small valid map is written, one field of its bytes
 * is overwritten, and the validator's answer is compared. The condition limit is tested separately
 * with maps built at and just over it.
 */
#include "game/shell/input/InputActionMap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "tools/packer/InputActionMapWriter.h"

namespace {

// The second action uses slot 531 and type 20, the highest values allowed, so the undamaged map
// also tests those limits. It carries one extra condition, which ends up as the last record in the
// bytes.
std::vector<uint8_t> TwoActionMap() {
  packer::InputActionMapWriter writer;
  const uint8_t a = writer.AddSource(zyn::kInputSourceButton, 1, 0.5f, 1.0f);
  const uint8_t b = writer.AddSource(zyn::kInputSourceAxis, 0, -1.0f, 1.0f);
  writer.AddAction(0, a);
  writer.AddAction(531, b).type = 20;
  zyn::InputConditionRecord extra{};
  extra.firstSource = b;
  extra.secondSource = zyn::kNoInputSource;
  writer.AddCondition(1, extra);
  return writer.Write();
}

// The type sets how many bytes are overwritten, so callers name it: a bare 2 would be an int and
// would also damage the two bytes after a 16-bit count.
template <typename T>
void Poke(std::vector<uint8_t>& bytes, size_t offset, T value) {
  std::memcpy(bytes.data() + offset, &value, sizeof(value));
}

TEST(InputActionMap, ValidatesEveryCountOffsetAndIndex) {
  // The header and each source take 16 bytes, so the actions start at 48; an action takes 48, so
  // the second starts at 96. A condition record takes 24 bytes and begins with its first source,
  // which lets the last case find it from the end.
  const size_t actions = 16 + 2 * 16;   // header, two sources
  const size_t second = actions + 48;
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> damage;
    const char* error;  // null: sound
  } cases[] = {
      {"as written", [](std::vector<uint8_t>&) {}, nullptr},
      {"short", [](std::vector<uint8_t>& b) { b.resize(12); }, "map shorter than its header"},
      {"1065 actions", [](std::vector<uint8_t>& b) { Poke<uint32_t>(b, 0, 1065); }, "more than 1064 actions"},
      {"count past the end", [](std::vector<uint8_t>& b) { Poke<uint32_t>(b, 0, 3); }, "action records outside the map"},
      {"actions offset wraps", [](std::vector<uint8_t>& b) { Poke<uint32_t>(b, 4, 0xFFFFFFF0u); },
       "action records outside the map"},
      {"slot 532", [=](std::vector<uint8_t>& b) { Poke<int32_t>(b, second, 532); }, "action slot outside 0..531"},
      {"slot -1", [=](std::vector<uint8_t>& b) { Poke<int32_t>(b, actions, -1); }, "action slot outside 0..531"},
      {"type 21", [=](std::vector<uint8_t>& b) { b[second + 4] = 21; }, "input action type outside 0..20"},
      {"first source 9", [=](std::vector<uint8_t>& b) { b[actions + 5] = 9; }, "source index outside the map"},
      {"second source 100", [=](std::vector<uint8_t>& b) { b[actions + 6] = 100; }, "source index outside the map"},
      {"no conditions skips checks", [=](std::vector<uint8_t>& b) { b[actions + 5] = 255; b[actions + 6] = 77; },
       nullptr},
      {"conditions past the end", [=](std::vector<uint8_t>& b) { Poke<uint16_t>(b, second + 36, 2); },
       "condition records outside the map"},
      {"condition source 200", [&](std::vector<uint8_t>& b) { b[b.size() - 24] = 200; }, "source index outside the map"},
  };
  for (const Case& c : cases) {
    // Each case damages its own new copy, so the message can come from that one change alone.
    std::vector<uint8_t> bytes = TwoActionMap();
    c.damage(bytes);
    const char* error = zyn::ValidateInputActionMap({bytes.data(), uint32_t(bytes.size())});
    if (c.error == nullptr) {
      EXPECT_EQ(error, nullptr) << c.what << ": " << error;
    } else {
      ASSERT_NE(error, nullptr) << c.what;
      EXPECT_STREQ(error, c.error) << c.what;
    }
  }
}

TEST(InputActionMap, TooManyConditionsAreRejected) {
  packer::InputActionMapWriter writer;
  const uint8_t a = writer.AddSource(zyn::kInputSourceButton, 1, 0.5f, 1.0f);
  zyn::InputConditionRecord extra{};
  extra.firstSource = a;
  extra.secondSource = zyn::kNoInputSource;
  for (int action = 0; action < 2; ++action) {
    writer.AddAction(action, a);
    // The source given to AddAction already counts as one condition, so 531 more make 532 for each
    // action.
    for (int c = 0; c < 531; ++c) writer.AddCondition(uint32_t(action), extra);
  }
  std::vector<uint8_t> bytes = writer.Write();  // 2 x 532 = 1064 conditions
  EXPECT_EQ(zyn::ValidateInputActionMap({bytes.data(), uint32_t(bytes.size())}), nullptr);
  // No condition is added by hand here; the third action's own source is number 1065 and breaks
  // the limit.
  writer.AddAction(2, a);
  bytes = writer.Write();
  EXPECT_STREQ(zyn::ValidateInputActionMap({bytes.data(), uint32_t(bytes.size())}), "more than 1064 conditions");
}

}  // namespace
