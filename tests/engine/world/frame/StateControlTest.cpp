// The state control's property reads: each entry read by its own kind, an unreadable entry
// and an index outside the table answer false.
#include "engine/world/frame/StateControl.h"

#include <gtest/gtest.h>

namespace {

/// A property holding an integer or a float (or neither: unreadable).
class Property final : public zyn::StateControlEntry {
 public:
  Property(bool hasInt, int32_t i, bool hasFloat, float f) : hasInt_(hasInt), i_(i), hasFloat_(hasFloat), f_(f) {}
  bool ReadInt(int32_t* out) const override {
    if (hasInt_) *out = i_;
    return hasInt_;
  }
  bool ReadFloat(float* out) const override {
    if (hasFloat_) *out = f_;
    return hasFloat_;
  }

 private:
  bool hasInt_;
  int32_t i_;
  bool hasFloat_;
  float f_;
};

TEST(StateControlTest, PropertiesAreReadByIndexAndOutsideTheTableNothingIsRead) {
  const Property stance(true, 3, false, 0.0f), speed(false, 0, true, 2.5f), both(true, -7, true, 0.25f);
  const zyn::StateControlEntry* const table[] = {&stance, &speed, nullptr, &both};
  const zyn::StateControl control(table, 4);
  struct Case {
    int16_t index;
    bool readsInt;
    int32_t intValue;
    bool readsFloat;
    float floatValue;
  };
  const Case cases[] = {
      {0, true, 3, false, 0.0f},    {1, false, 0, true, 2.5f}, {2, false, 0, false, 0.0f},  // a null entry
      {3, true, -7, true, 0.25f},   {4, false, 0, false, 0.0f},                             // past the end
      {-1, false, 0, false, 0.0f},  {32767, false, 0, false, 0.0f},
  };
  for (const Case& c : cases) {
    int32_t i = 99;
    float f = 9.0f;
    EXPECT_EQ(control.GetPropertyInt(c.index, &i), c.readsInt) << c.index;
    EXPECT_EQ(i, c.readsInt ? c.intValue : 99) << c.index;
    EXPECT_EQ(control.GetPropertyFloat(c.index, &f), c.readsFloat) << c.index;
    EXPECT_EQ(f, c.readsFloat ? c.floatValue : 9.0f) << c.index;
  }
  int32_t i = 0;
  EXPECT_FALSE(zyn::StateControl(nullptr, 0).GetPropertyInt(0, &i)) << "an empty table";
}

}  // namespace
