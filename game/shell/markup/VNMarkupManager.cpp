/*
 * Keeps a visible rope for each rope markup it is told of, and supplies the type, segment and
 * normal rules for markups. The added, moved and removed calls keep the rope table in step with
 * the markups, and ropes that ask for it wait in a second list until OnLevelStart links them.
 * Player notices show or hide ropes through the single global manager. Create puts that manager,
 * its volume index and its notices in force, and Destroy puts the earlier ones back.
 */
#include "game/shell/markup/VNMarkupManager.h"

#include <algorithm>

#include "engine/core/math/Angles.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "engine/navigation/LinkTraversal.h"
#include "engine/navigation/UnitNavigation.h"
#include "engine/world/markup/ManagerInstanceMarkups.h"
#include "game/physics/components/RopeRenderable.h"
#include "game/player/markup/PlayerMarkupTests.h"
#include "game/player/services/world/PlayerMarkupNotices.h"

namespace zyn {
namespace {

VNMarkupManager* g_manager = nullptr;  // main thread only

constexpr uint32_t kKindABits = 0x4480010u;
constexpr uint32_t kKindBBits = 0x6187E000u;
constexpr uint32_t kPlaneNormalBits = 0x20400000u;  // types 2 and 9
constexpr uint32_t kType2Bit = 0x20000000u;
constexpr uint32_t kType4Bit = 0x8000000u;
constexpr uint32_t kOnePointRunBits = 0x7000010u;  // types 5, 6, 7, 16: one segment at most
constexpr uint32_t kTwoSegmentBits = 0x400000u | 0x2000u;  // types 9 and 13
constexpr uint32_t kSpecialBits = 0xE000000u;
// The planner layer markup objects' links are snapped to.
constexpr uint32_t kMarkupLinkLayer = 1;

// Type number -> type-word bit, index = type.
constexpr uint32_t kTypeBits[20] = {0,         0x40000000, 0x20000000, 0x10000000, 0x8000000,
                                    0x4000000, 0x2000000,  0x1000000,  0x800000,   0x400000,
                                    0x100000,  0x80000,    0x40000,    0x2000,     0x20000,
                                    0x10000,   0x10,       0,          0x8000,     0x4000};

// The cast holds only for rope markups, so IsRope tests the rope bit before calling this.
const RopeData* RopeDataOf(const Markup& markup) {
  return markup.data != nullptr ? static_cast<const RopeData*>(markup.data->extra.Get()) : nullptr;
}

void PlaceRope(RopeRenderable* rope, const Markup& markup) {
  // Runs from the first point to the last, whose index equals the segment count. Without a segment
  // the end points stay as they were.
  if (markup.segmentCount > 0) rope->SetEndPoints(markup.GetWorldPoint(0), markup.GetWorldPoint(markup.segmentCount));
  rope->SetRopeData(RopeDataOf(markup));
}

bool IsRope(const Markup* markup) {
  return markup != nullptr && (markup->flags & VNMarkupManager::kRopeBit) != 0 && RopeDataOf(*markup) != nullptr;
}

// The player's handlers reach the manager's rope objects through these notices; the manager
// keeps no record of which markups she touches.
class VNManagerMarkupNotices final : public PlayerMarkupNotices {
 public:
  void NotifyMarkupObject(const Markup& markup, uint32_t flag) override {
    // The notices object is a global and can be called while no manager exists.
    if (g_manager == nullptr) return;
    if (flag != 0) {
      g_manager->ShowRope(&markup);
    } else {
      g_manager->HideRope(&markup);
    }
  }
  void SetTouched(Instance&, const Markup&, bool) override {}
};

VNManagerMarkupNotices g_vnMarkupNotices;
PlayerMarkupNotices* g_previousMarkupNotices = nullptr;

}  // namespace

VNMarkupManager::VNMarkupManager() { levelStart_.Reserve(kLevelStartReserve); }

VNMarkupManager::~VNMarkupManager() = default;

VNMarkupManager* VNMarkupManager::Create() {
  // The slots are exchanged only when the manager is made. Doing it again would save the manager's
  // own index as the previous one, and Destroy would then restore an object it is about to free.
  if (g_manager == nullptr) {
    g_manager = new VNMarkupManager;
    g_manager->previousVolumes_ = &MarkupVolumeIndexSlot().Exchange(g_manager->volumes_);
    g_manager->previousInstanceMarkups_ = &InstanceMarkupsSlot().Exchange(ManagerInstanceMarkups());
    g_previousMarkupNotices = &PlayerMarkupNoticesSlot().Exchange(g_vnMarkupNotices);
  }
  SetMarkupManager(g_manager);
  return g_manager;
}

void VNMarkupManager::Destroy() {
  if (GetMarkupManager() == g_manager) SetMarkupManager(nullptr);
  // The earlier objects return before the delete, because the volume index in force is a member of
  // the manager.
  if (g_manager != nullptr) {
    MarkupVolumeIndexSlot().Exchange(*g_manager->previousVolumes_);
    InstanceMarkupsSlot().Exchange(*g_manager->previousInstanceMarkups_);
    PlayerMarkupNoticesSlot().Exchange(*g_previousMarkupNotices);
  }
  delete g_manager;
  g_manager = nullptr;
}

VNMarkupManager* GetVNMarkupManager() { return g_manager; }

bool VNMarkupManager::IsTypeGroupA(const Markup& markup) {
  return (markup.flags & kKindABits) != 0 || PlayerMarkupTestA(markup);
}

bool VNMarkupManager::IsTypeGroupB(const Markup& markup) {
  return (markup.flags & kKindBBits) != 0 || PlayerMarkupTestB(markup);
}

// Gives zero when there are no points, the segment is out of range or the plane has fewer than
// three points. Plane types ignore which segment is asked, as long as it is not negative.
void VNMarkupManager::GetNormal(Vector3* out, const Markup& markup, int32_t segment) {
  *out = {0.0f, 0.0f, 0.0f, 0.0f};
  const MarkupPointBlock* block = markup.Points();
  if (block == nullptr || segment < 0) return;
  // The last usable point index, limited by both the segment count and the points present.
  const int32_t last = std::min(markup.segmentCount, block->count - 1);
  Vector3 result;
  if ((markup.flags & kPlaneNormalBits) != 0) {
    if (last < 2) return;
    const Vector3 first = markup.GetWorldPoint(0);
    Vector3 toThird = markup.GetWorldPoint(2);
    toThird.SubAssign(first);
    Vector3 toSecond = markup.GetWorldPoint(1);
    toSecond.SubAssign(first);
    result = Cross(toThird, toSecond);
    result.Normalize();
    // Type 2 normals are made to point up; type 9 keeps the side its point order gives. Points
    // (0,0,0), (1,0,0), (1,1,0) give z = -1, which becomes 1 for type 2 only.
    if ((markup.flags & kType2Bit) != 0 && result.z < 0.0f) result.MulAssign(-1.0f);
  } else {
    if (segment > last) return;
    // The last point has no successor, so its direction, and with it the normal, is zero. This
    // branch does not normalise: the result is as long as the segment.
    const int32_t next = segment != last ? segment + 1 : segment;
    Vector3 direction = markup.GetWorldPoint(next);
    direction.SubAssign(markup.GetWorldPoint(segment));
    result = RotateVectorAboutZ(direction, -kHalfPi);
  }
  result.w = 0.0f;
  *out = result;
}

// Returns the count even when it disables the record, so callers cannot tell a bad record from the
// number alone. A record without a point block gives 0 and is not disabled.
int32_t VNMarkupManager::CountSegments(MarkupData& data) {
  const MarkupPointBlock* block = data.points.Get();
  if (block == nullptr) return 0;
  const uint32_t type = data.flags != 0 ? data.flags : GetTypeFlags(data.type);
  int32_t runs = block->count - 1;
  bool invalid = false;
  // Type 4 may have two or three points but counts as one segment: three points give 2 runs,
  // lowered to 1. Four points give 3, lowered to 2, and disable the record.
  if ((type & kType4Bit) != 0 && runs != 1) {
    invalid = runs != 2;
    if (runs > 1) --runs;
  }
  if (runs <= 0) invalid = true;
  if (runs > 1 && (type & kOnePointRunBits) != 0) invalid = true;
  // Types 9 and 13 need exactly three points.
  if (runs != 2 && (type & kTwoSegmentBits) != 0) invalid = true;
  if (invalid) data.flags |= Markup::kDisabled;
  return runs;
}

uint32_t VNMarkupManager::GetTypeFlags(uint32_t type) { return type < 20 ? kTypeBits[type] : 0; }

uint32_t VNMarkupManager::GetTypeExtraFlags(uint32_t type) {
  if (type < 1 || type > 19) return Markup::kDisabled;
  return type == 10 || type == 17 ? 0 : 1;
}

// Returns the table's count when the markup has no rope. LowerBound can stop at the next higher
// address, hence the key comparison.
uint32_t VNMarkupManager::FindRopeIndex(const Markup* markup) {
  const uint32_t at = ropes_.LowerBound(markup);
  return at < ropes_.Count() && ropes_[at].key == markup ? at : ropes_.Count();
}

void VNMarkupManager::OnMarkupAdded(Markup* markup) {
  // A markup already in the table is left alone, so a repeated call makes no second renderable.
  if (!IsRope(markup) || FindRopeIndex(markup) != ropes_.Count()) return;
  RopeRenderable* rope = CreateRopeRenderable(markup->owner);
  PlaceRope(rope, *markup);
  rope->SetVisible(1);
  rope->Commit();
  // The table must stay sorted by address, since FindRopeIndex relies on LowerBound.
  ropes_.InsertUnique({markup, rope});
  if (RopeDataOf(*markup)->levelStart != 0) levelStart_.PushBack(markup);
}

void VNMarkupManager::OnMarkupRemoved(Markup* markup) {
  const uint32_t at = FindRopeIndex(markup);
  if (at == ropes_.Count()) return;
  RemoveMarkupObjectLinks(markup);
  // Destroyed before the erase, while the table still holds the pointer.
  ropes_[at].value->Destroy();
  ropes_.EraseRange(at, at + 1);
  // A rope gone before level start must not be linked into the AI world afterwards.
  for (uint32_t i = levelStart_.Count(); i-- > 0;) {
    // Walking down from the end, an erase cannot make the loop skip an entry.
    if (levelStart_[i] == markup) levelStart_.EraseAt(i);
  }
}

void VNMarkupManager::OnMarkupMoved(Markup* markup) {
  const uint32_t at = FindRopeIndex(markup);
  if (at == ropes_.Count()) return;
  // Sets the end points and rope data again, then commits them; visibility is not touched.
  PlaceRope(ropes_[at].value, *markup);
  ropes_[at].value->Commit();
}

void VNMarkupManager::OnLevelStart() {
  if (levelStart_.IsEmpty()) return;
  const LinkMarkupRecord* linkTemplate = GetLinkTraversal().GetLinkTemplate();
  for (Markup* markup : levelStart_) {
    if ((markup->flags & kRopeBit) != 0) CreateMarkupLink(markup, linkTemplate, kMarkupLinkLayer);
  }
  // Emptied so that a second call does not link the same ropes again. Ropes added later wait for
  // the next call.
  levelStart_.Clear();
}

// Does nothing for a markup without a rope, so notices about other markups pass through
// harmlessly.
void VNMarkupManager::SetRopeVisible(const Markup* markup, int visible) {
  if (RopeRenderable* rope = FindRope(markup)) {
    rope->SetVisible(visible);
    rope->Commit();
  }
}

void VNMarkupManager::ShowRope(const Markup* markup) { SetRopeVisible(markup, 1); }

void VNMarkupManager::HideRope(const Markup* markup) { SetRopeVisible(markup, 0); }

RopeRenderable* VNMarkupManager::FindRope(const Markup* markup) {
  const uint32_t at = FindRopeIndex(markup);
  return at != ropes_.Count() ? ropes_[at].value : nullptr;
}

}  // namespace zyn
