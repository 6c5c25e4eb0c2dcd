#pragma once
// A markup manager for the handler tests whose segment normals are the game's for a ledge:
// the segment's direction crossed with up (a derived fake may answer others). Installed for
// the holder's lifetime.
//
//   test_handlers::SegmentNormalMarkups markups;   // ledge->GetNormal(0) now answers

#include "engine/core/math/Vector.h"
#include "engine/world/markup/Markup.h"
#include "engine/world/markup/MarkupManager.h"

namespace test_handlers {

class SegmentNormalMarkups : public zyn::MarkupManager {
 public:
  SegmentNormalMarkups() : previous_(zyn::GetMarkupManager()) { zyn::SetMarkupManager(this); }
  ~SegmentNormalMarkups() override { zyn::SetMarkupManager(previous_); }
  SegmentNormalMarkups(const SegmentNormalMarkups&) = delete;
  SegmentNormalMarkups& operator=(const SegmentNormalMarkups&) = delete;

  bool IsTypeGroupA(const zyn::Markup&) override { return false; }
  bool IsTypeGroupB(const zyn::Markup&) override { return false; }
  void GetNormal(zyn::Vector3* out, const zyn::Markup& markup, int32_t segment) override {
    zyn::Vector3 n = zyn::Cross(markup.GetSegmentDirection(segment, 0.0f), {0.0f, 0.0f, 1.0f, 0.0f});
    n.NormalizeOrZero();
    *out = n;
  }
  zyn::Markup* GetHeldMarkupOwner(zyn::Instance*) override { return nullptr; }
  int32_t CountSegments(zyn::MarkupData&) override { return 0; }
  uint32_t TestBox(const zyn::MarkupBounds&, const zyn::IntroPlacement&, zyn::CollisionBoxHits*, bool, bool) override {
    return 0;
  }
  uint32_t GetTypeFlags(uint32_t) override { return 0; }
  uint32_t GetTypeExtraFlags(uint32_t) override { return 0; }
  bool IsSegmentTraversable(const zyn::Markup&, int32_t) override { return true; }

 private:
  zyn::MarkupManager* previous_;
};

}  // namespace test_handlers
