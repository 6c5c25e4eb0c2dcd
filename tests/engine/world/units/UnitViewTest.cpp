/*
 * Checks which view services BeginUnitView calls, and in what order, with a recorder that logs
 * each call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/statics/Service.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/world/units/UnitView.h"

namespace {

class RecordingUnitView final : public zyn::UnitViewServices {
 public:
  // The group is compared with the one the test expects, so a wrong pointer appears in the log as
  // "recentre ?" and fails the comparison.
  void RecentreScene(void* cellGroup) override { log.push_back(cellGroup == expectedGroup ? "recentre" : "recentre ?"); }
  bool HasCurrentView() override { return hasView; }
  void CopyViewRecord(void*) override { log.push_back("copy view"); }
  void ComputeVisibility(void*) override { log.push_back("visibility"); }

  void* expectedGroup = nullptr;
  bool hasView = false;
  std::vector<std::string> log;
};

TEST(UnitViewTest, TheViewUnitIsSetTheSceneRecentredAndAViewWorkedOutOnlyWithACurrentView) {
  RecordingUnitView services;
  zyn::ScopedService<zyn::UnitViewServices> use(zyn::UnitViewServicesSlot(), services);
  int cellGroup = 0;
  zyn::StreamUnit& unit = zyn::GetStreamUnits()[0];
  unit.unitId = 8;
  unit.state = zyn::StreamUnit::kLoaded;
  // Any address will do as a cell group here, since the recorder only compares it.
  unit.cellGroup = &cellGroup;
  services.expectedGroup = &cellGroup;

  zyn::BeginUnitView(8, nullptr, false);
  EXPECT_EQ(zyn::GetCurrentViewUnitId(), 8);
  EXPECT_EQ(services.log, std::vector<std::string>{"recentre"});

  services.log.clear();
  services.hasView = true;
  zyn::BeginUnitView(8, nullptr, true);  // keeps the origin
  EXPECT_EQ(services.log, (std::vector<std::string>{"copy view", "visibility"}));

  // The view unit and the slots are global, so they are put back for tests that run later in the
  // same process.
  zyn::SetCurrentViewUnitId(-1);
  zyn::ResetStreamUnits();
}

}  // namespace
