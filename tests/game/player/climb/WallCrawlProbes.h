#pragma once
// The wall-crawl tests' probe elements: a scripted set of her family elements by index (an
// index not in the set names no element), the origins the crawl placed, and her tuning with
// every crawl probe's element index, packed into the activity rig's tuning floats.
//
//   test_wall_crawl::CrawlProbes probes;
//   probes.elements[test_wall_crawl::kMain] = test_wall_crawl::Surface({0, -40, 50, 0}, {0, 1, 0, 0});
//   test_wall_crawl::CrawlTuning tuning;
//   test_activities::ActivityRig rig(tuning.Floats());

#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <vector>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"
#include "game/player/services/world/PlayerGroundProbes.h"
#include "tests/game/player/activities/ActivityRig.h"

namespace test_wall_crawl {

/// Element indices of the crawl probes.
enum Element : int32_t {
  kMain = 1,
  kSideA = 2, kSideB = 3,
  kBottomA = 4, kBottomB = 5,
  kEdgeTop = 6, kEdgeBottom = 7, kEdgeLeft = 8, kEdgeRight = 9,
  kUpperA = 10, kUpperB = 11, kLowerA = 12, kLowerB = 13,
  kStick0 = 20, kStick1 = 21, kStick2 = 22, kStick3 = 23,
  kGround = 24,
  kSweepA = 30, kSweepB = 31, kSweepC = 32, kSweepD = 33, kSweepAltA = 34, kSweepAltB = 35,
};

/// A hit on crawlable surface (the start 50 above the origin's ground).
inline zyn::PlayerProbeResult Surface(const zyn::Vector3& point, const zyn::Vector3& normal, uint32_t material = 0) {
  zyn::PlayerProbeResult r;
  r.hit = 1;
  r.point = point;
  r.normal = normal;
  r.flags = zyn::PlayerProbeResult::kCrawlable;
  r.material = material;
  return r;
}

/// The same element missing the surface, at a local offset.
inline zyn::PlayerProbeResult Miss(const zyn::Vector3& offset = {}) {
  zyn::PlayerProbeResult r;
  r.offset = offset;
  return r;
}

class CrawlProbes final : public zyn::PlayerGroundProbes {
 public:
  CrawlProbes() : use_(zyn::PlayerGroundProbesSlot(), *this) {}
  bool RefreshElement(zyn::Instance&, int32_t index, bool force, zyn::PlayerProbeResult* out) override {
    reads.push_back(index);
    forced += force ? 1 : 0;
    const auto found = elements.find(index);
    if (found == elements.end()) return false;
    *out = found->second;
    if (atOrigin) atOrigin(index, origins.empty() ? zyn::Vector3{} : origins.back(), out);
    return true;
  }
  void SetProbeOrigin(zyn::Instance&, const zyn::Vector3& origin) override { origins.push_back(origin); }
  void SetProbeDirection(zyn::Instance&, const zyn::Vector3&) override {}

  std::map<int32_t, zyn::PlayerProbeResult> elements;
  /// Rewrites an element's answer by the origin last placed.
  std::function<void(int32_t, const zyn::Vector3&, zyn::PlayerProbeResult*)> atOrigin;
  std::vector<int32_t> reads;
  uint32_t forced = 0;
  std::vector<zyn::Vector3> origins;

 private:
  zyn::ScopedService<zyn::PlayerGroundProbes> use_;
};

/// Her tuning words by byte offset, handed to the rig as floats.
class CrawlTuning {
 public:
  /// Every crawl probe's element index in place; the rest as the test sets it.
  CrawlTuning() {
    const std::pair<uint32_t, int32_t> indices[] = {
        {3044, kMain},      {3046, kSideA},      {3048, kSideB},     {3050, kBottomA},   {3052, kBottomB},
        {3054, kEdgeTop},   {3056, kEdgeBottom}, {3058, kEdgeLeft},  {3060, kEdgeRight}, {3062, kUpperA},
        {3064, kUpperB},    {3066, kLowerA},     {3068, kLowerB},    {2472, kStick0},    {2474, kStick1},
        {2476, kStick2},    {2478, kStick3},     {2484, kGround},    {3074, kSweepA},    {3076, kSweepB},
        {3070, kSweepC},    {3072, kSweepD},     {3078, kSweepAltA}, {3080, kSweepAltB},
    };
    for (const auto& [offset, index] : indices) Word16(offset, static_cast<uint16_t>(index));
  }
  void Word16(uint32_t offset, uint16_t value) {
    uint32_t& word = words_[offset & ~3u];
    const uint32_t shift = (offset & 2u) * 8u;
    word = (word & ~(0xFFFFu << shift)) | (static_cast<uint32_t>(value) << shift);
  }
  void Float(uint32_t offset, float value) { std::memcpy(&words_[offset], &value, sizeof value); }
  void Int(uint32_t offset, int32_t value) { std::memcpy(&words_[offset], &value, sizeof value); }
  test_activities::Tuning Floats() const {
    test_activities::Tuning out;
    for (const auto& [offset, word] : words_) {
      float f;
      std::memcpy(&f, &word, sizeof f);
      out.push_back({offset, f});
    }
    return out;
  }

 private:
  std::map<uint32_t, uint32_t> words_;
};

}  // namespace test_wall_crawl
