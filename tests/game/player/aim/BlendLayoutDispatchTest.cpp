// The blend-layout callback's dispatch by layout type.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/statics/Service.h"
#include "engine/instance/Instance.h"
#include "game/player/aim/BlendLayoutDispatch.h"

namespace test_player {
namespace blend_layout_dispatch_test {

// Writes each call as a family name plus its number, so one list comparison checks the family, the
// argument and the order. Each function returns true, so a false from the dispatch means that no
// family ran.
class RecordingFunctions final : public zyn::BlendLayoutFunctions {
 public:
  bool TwoInputBlend(void*, zyn::Instance&, int32_t mode) override {
    calls.push_back("two " + std::to_string(mode));
    return true;
  }
  bool WeightGrid(void*, zyn::Instance&, uint8_t type) override {
    calls.push_back("grid " + std::to_string(type));
    return true;
  }
  bool LimbLayout(void*, zyn::Instance&, uint8_t type) override {
    calls.push_back("limb " + std::to_string(type));
    return true;
  }
  std::vector<std::string> calls;
};

TEST(BlendLayoutDispatchTest, EachLayoutTypeRunsItsFamily) {
  RecordingFunctions functions;
  zyn::ScopedService<zyn::BlendLayoutFunctions> use{zyn::BlendLayoutFunctionsSlot(), functions};
  zyn::Instance hero;
  // Serves only as a non-null address; the recorder ignores it.
  int node = 0;
  // The last four types belong to no family: they return false and leave no call, so 14 types give
  // 10 calls. Types 21 and 22 arrive as modes 6 and 5, while the grid and limb families receive
  // the type itself.
  const std::vector<uint8_t> types = {21, 22, 23, 29, 33, 34, 51, 52, 30, 35, 20, 36, 50, 53};
  std::vector<bool> ran;
  for (const uint8_t type : types) ran.push_back(zyn::DispatchBlendLayout(type, &node, hero));
  EXPECT_EQ(ran, (std::vector<bool>{true, true, true, true, true, true, true, true, true, true, false, false, false,
                                     false}));
  EXPECT_EQ(functions.calls, (std::vector<std::string>{"two 6", "two 5", "grid 23", "grid 29", "grid 33", "grid 34",
                                                       "grid 51", "grid 52", "limb 30", "limb 35"}));
}

// No service is installed here, so type 21, which ran above, now returns false. Finding the family
// needs no service.
TEST(BlendLayoutDispatchTest, TheLeastFunctionsBlendNothing) {
  zyn::Instance hero;
  EXPECT_FALSE(zyn::DispatchBlendLayout(21, nullptr, hero));
  int32_t mode = 0;
  EXPECT_EQ(zyn::BlendLayoutFamilyOf(31, &mode), zyn::BlendLayoutFamily::kLimbLayout);
}

}  // namespace blend_layout_dispatch_test
}  // namespace test_player
