#pragma once
// A markup manager whose every segment faces one direction, put in force for its lifetime: the
// activities that read a markup's facing (cover, the facing attach set-ups) see that normal.
//
//   test_activities::FacingMarkupManager markups({0.0f, 1.0f, 0.0f, 0.0f});

#include "engine/core/math/Vector.h"
#include "engine/world/markup/Markup.h"
#include "engine/world/markup/MarkupManager.h"

namespace test_activities {

class FacingMarkupManager final : public zyn::MarkupManager {
 public:
  explicit FacingMarkupManager(const zyn::Vector3& normal) : normal_(normal), previous_(zyn::GetMarkupManager()) {
    zyn::SetMarkupManager(this);
  }
  ~FacingMarkupManager() override { zyn::SetMarkupManager(previous_); }
  bool IsTypeGroupA(const zyn::Markup&) override { return false; }
  bool IsTypeGroupB(const zyn::Markup&) override { return false; }
  void GetNormal(zyn::Vector3* out, const zyn::Markup&, int32_t) override { *out = normal_; }
  zyn::Markup* GetHeldMarkupOwner(zyn::Instance*) override { return nullptr; }
  int32_t CountSegments(zyn::MarkupData& data) override { return data.points.Get()->count - 1; }
  uint32_t TestBox(const zyn::MarkupBounds&, const zyn::IntroPlacement&, zyn::CollisionBoxHits*, bool, bool) override {
    return 0;
  }
  uint32_t GetTypeFlags(uint32_t) override { return 0; }
  uint32_t GetTypeExtraFlags(uint32_t) override { return zyn::Markup::kHasSegments; }
  bool IsSegmentTraversable(const zyn::Markup&, int32_t) override { return true; }

 private:
  zyn::Vector3 normal_;
  zyn::MarkupManager* previous_;
};

}  // namespace test_activities
