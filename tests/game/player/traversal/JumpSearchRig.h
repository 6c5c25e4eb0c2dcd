#pragma once
// A world for the jump-search tests: a markup manager whose pool holds the test's ledges, a
// listed volume index they are entered in, a scripted traversal host (a markup point moves
// with the markup's velocity), and a jumper whose object data gives every markup kind one
// generous jump profile with a single grab offset.
//
//   test_jump::JumpSearchRig rig;
//   zyn::Markup& ledge = rig.AddMarkup({{-50, 100, 0}, {50, 100, 0}}, 0x10);
//   zyn::JumpQuery q = rig.Query({0, 10, 0}, 2.0f);   // launch velocity, time horizon
//   zyn::JumpTarget target;
//   zyn::FindJumpTarget(rig.jumper, q, &target);

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <memory>
#include <algorithm>
#include <vector>

#include "engine/core/statics/Service.h"
#include "engine/instance/Instance.h"
#include "engine/world/markup/Markup.h"
#include "engine/world/markup/MarkupManager.h"
#include "engine/world/markup/MarkupVolumeIndex.h"
#include "game/player/records/PlayerRecord.h"
#include "game/player/traversal/search/JumpRecords.h"
#include "game/player/traversal/search/JumpSearchRecords.h"
#include "game/player/traversal/search/MarkupJumpProfile.h"
#include "game/player/traversal/TraversalHost.h"
#include "tests/game/player/PlayerFixtures.h"
#include "tests/game/player/handlers/SegmentNormalMarkups.h"
#include "tests/game/player/traversal/ScriptedTraversalHost.h"
#include "tests/support/MarkupFixtures.h"

namespace test_jump {

constexpr int32_t kGrabId = 7;
constexpr uint32_t kProfileSlots = 16;

class JumpSearchRig {
 public:
  JumpSearchRig()
      : record(kRecordWithProfile),
        profile(record.At<zyn::MarkupJumpProfile>(zyn::kPlayerRecordSize)),
        ids(record.At<int32_t>(kIdsAt)),
        useVolumes_(zyn::MarkupVolumeIndexSlot(), volumes),
        useHost_(zyn::TraversalHostSlot(), host) {
    ids[0] = kGrabId;
    profile->grabOffsetIds = ids;
    profile->grabOffsetCount = 1;
    profile->capsuleLength = 400.0f;
    profile->capsuleRadius = 300.0f;
    profile->apexAllowance = 100.0f;
    profile->lowestSegment = -1;
    profile->highestSegment = -1;
    profile->rangeMaximum = 100;
    for (uint32_t i = 0; i < kProfileSlots; ++i)
      record.Set(zyn::PlayerRecordField::kMarkupProfiles + 4 * i,
                 zyn::Ptr32<const zyn::MarkupJumpProfile>(profile));
    record.Attach(jumper);
    grab = {kGrabId, 0.0f, 0.0f, 1.0f};
    definition.grabOffsetCount = 1;
    definition.grabOffsets = &grab;
  }
  ~JumpSearchRig() {
    for (zyn::Markup* m : markups) markupManager.FreeMarkup(m);
  }
  JumpSearchRig(const JumpSearchRig&) = delete;
  JumpSearchRig& operator=(const JumpSearchRig&) = delete;

  /// A world markup over the points, each segment entered in `index` (in the order added)
  /// with a box around it grown by 1, and by `heightGrowth` up and down (the chord runs
  /// below the arc, as the volumes' type extents allow for in the game).
  zyn::Markup& AddMarkup(std::initializer_list<std::initializer_list<float>> points, uint32_t flags) {
    blocks.emplace_back(points);
    zyn::Markup* m = markupManager.AllocMarkup(0);
    m->data = &blocks.back().Data();
    m->flags = flags;
    m->segmentCount = static_cast<int32_t>(points.size()) - 1;
    markups.push_back(m);
    for (int32_t s = 0; s < m->segmentCount; ++s) Enter(*m, s);
    return *m;
  }
  void Enter(const zyn::Markup& m, int32_t segment) {
    zyn::Vector3 a, b;
    m.GetSegment(segment, &a, &b);
    zyn::MarkupBox box;
    box.minimum = {std::min(a.x, b.x) - 1, std::min(a.y, b.y) - 1, std::min(a.z, b.z) - 1 - heightGrowth, 0};
    box.maximum = {std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1, std::max(a.z, b.z) + 1 + heightGrowth, 0};
    index->AddVolume((static_cast<uint32_t>(segment) << 16) | markupManager.GetPoolIndex(&m), box, false);
  }
  /// A query from the origin with the launch velocity (world, heading 0) and horizon.
  zyn::JumpQuery Query(const zyn::Vector3& launch, int16_t horizon, float gravity = -1.0f) {
    zyn::JumpQuery q;
    q.owner = &jumper;
    q.facing = launch;
    q.gravity = gravity;
    q.searchLimit = horizon;
    q.searchAngle1 = 4.0f;  // landing facing: any
    q.searchAngle2 = 4.0f;  // approach angle: any
    q.searchValue2 = 1000.0f;
    q.definition = &definition;
    return q;
  }

  // The profile and its one grab-offset id are packed after the record, as the packer puts them.
  static constexpr uint32_t kIdsAt = zyn::kPlayerRecordSize + sizeof(zyn::MarkupJumpProfile);
  static constexpr uint32_t kRecordWithProfile = kIdsAt + sizeof(int32_t);
  test_player::PlayerRecordBytes record;
  zyn::MarkupJumpProfile* profile;
  int32_t* ids;
  zyn::JumpGrabOffset grab = {};
  zyn::JumpDefinition definition;
  zyn::Instance jumper;
  test_handlers::SegmentNormalMarkups markupManager;
  ::test::ListedMarkupVolumes volumes;
  test_traversal::ScriptedTraversalHost host;
  std::deque<::test::MarkupDataBlock> blocks;
  std::vector<zyn::Markup*> markups;
  zyn::MarkupVolumeIndex* index = &volumes;
  float heightGrowth = 0.0f;

 private:
  zyn::ScopedService<zyn::MarkupVolumeIndex> useVolumes_;
  zyn::ScopedService<zyn::TraversalHost> useHost_;
};

}  // namespace test_jump
