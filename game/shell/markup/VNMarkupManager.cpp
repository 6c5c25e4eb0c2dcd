#include "game/shell/markup/VNMarkupManager.h"

#include "bfx/AIMiddleware.h"
#include "engine/core/math/Angles.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "game/physics/RopeRenderable.h"
#include "game/player/PlayerMarkupTests.h"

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

// Type number -> type-word bit, index = type.
constexpr uint32_t kTypeBits[20] = {0,         0x40000000, 0x20000000, 0x10000000, 0x8000000,
                                    0x4000000, 0x2000000,  0x1000000,  0x800000,   0x400000,
                                    0x100000,  0x80000,    0x40000,    0x2000,     0x20000,
                                    0x10000,   0x10,       0,          0x8000,     0x4000};

void PlaceRope(RopeRenderable* rope, const Markup& markup) {
  if (markup.points != nullptr && markup.pointCount > 0) {
    rope->SetEndPoints(markup.points[0], markup.points[markup.pointCount - 1]);
  }
  rope->SetRopeData(markup.ropeData);
}

bool IsRope(const Markup* markup) {
  return markup != nullptr && (markup->typeWord & VNMarkupManager::kRopeBit) != 0 && markup->ropeData != nullptr;
}

}  // namespace

VNMarkupManager::VNMarkupManager() { levelStart_.Reserve(kLevelStartReserve); }

VNMarkupManager::~VNMarkupManager() = default;

VNMarkupManager* VNMarkupManager::Create() {
  if (g_manager == nullptr) {
    g_manager = new VNMarkupManager;
    g_manager->previousVolumes_ = &MarkupVolumeIndexSlot().Exchange(g_manager->volumes_);
  }
  SetMarkupManager(g_manager);
  return g_manager;
}

void VNMarkupManager::Destroy() {
  if (GetMarkupManager() == g_manager) SetMarkupManager(nullptr);
  if (g_manager != nullptr) MarkupVolumeIndexSlot().Exchange(*g_manager->previousVolumes_);
  delete g_manager;
  g_manager = nullptr;
}

VNMarkupManager* GetVNMarkupManager() { return g_manager; }

bool VNMarkupManager::IsMarkupKindA(const Markup& markup) {
  return (markup.typeWord & kKindABits) != 0 || PlayerMarkupTestA(markup);
}

bool VNMarkupManager::IsMarkupKindB(const Markup& markup) {
  return (markup.typeWord & kKindBBits) != 0 || PlayerMarkupTestB(markup);
}

void VNMarkupManager::GetMarkupNormal(Vector3* out, const Markup& markup, uint32_t segment) {
  *out = {0.0f, 0.0f, 0.0f, 0.0f};
  if (markup.points == nullptr) return;
  Vector3 result;
  if ((markup.typeWord & kPlaneNormalBits) != 0) {
    if (markup.pointCount < 3) return;
    Vector3 toThird = markup.points[2];
    toThird.SubAssign(markup.points[0]);
    Vector3 toSecond = markup.points[1];
    toSecond.SubAssign(markup.points[0]);
    result = Cross(toThird, toSecond);
    result.Normalize();
    if ((markup.typeWord & kType2Bit) != 0 && result.z < 0.0f) result.MulAssign(-1.0f);
  } else {
    if (segment >= markup.pointCount) return;
    const uint32_t next = markup.pointCount != segment + 1 ? segment + 1 : segment;
    Vector3 direction = markup.points[next];
    direction.SubAssign(markup.points[segment]);
    result = RotateVectorAboutZ(direction, -kHalfPi);
  }
  *out = markup.transform != nullptr ? TransformVector(result, *markup.transform) : result;
}

void VNMarkupManager::ValidateMarkup(Markup& markup) {
  const uint32_t type = markup.typeWord;
  int64_t runs = int64_t{markup.pointCount} - 1;
  bool invalid = false;
  if ((type & kType4Bit) != 0 && runs != 1) {
    invalid = runs != 2;
    if (runs > 1) --runs;
  }
  if (runs <= 0 && markup.singlePoint != 1) invalid = true;
  if (runs > 1 && (type & kOnePointRunBits) != 0) invalid = true;
  if (runs != 2 && (type & kTwoSegmentBits) != 0) invalid = true;
  if (invalid) markup.typeWord |= Markup::kInvalidBit;
}

uint32_t VNMarkupManager::GetTypeBit(uint32_t type) { return type < 20 ? kTypeBits[type] : 0; }

uint32_t VNMarkupManager::GetTypeClass(uint32_t type) {
  if (type < 1 || type > 19) return 0x80000000u;
  return type == 10 || type == 17 ? 0 : 1;
}

uint32_t VNMarkupManager::FindRopeIndex(const Markup* markup) {
  const uint32_t at = ropes_.LowerBound(markup);
  return at < ropes_.Count() && ropes_[at].key == markup ? at : ropes_.Count();
}

int VNMarkupManager::OnMarkupAdded(Markup* markup) {
  if (!IsRope(markup) || FindRopeIndex(markup) != ropes_.Count()) return 0;
  RopeRenderable* rope = CreateRopeRenderable(markup->owner);
  PlaceRope(rope, *markup);
  rope->SetVisible(1);
  rope->Commit();
  ropes_.InsertUnique({markup, rope});
  if (markup->ropeData->levelStart != 0) levelStart_.PushBack(markup);
  return 0;
}

int VNMarkupManager::OnMarkupRemoved(Markup* markup) {
  const uint32_t at = FindRopeIndex(markup);
  if (at == ropes_.Count()) return 0;
  RemoveMarkupLevelLink(markup);
  ropes_[at].value->Destroy();
  ropes_.EraseRange(at, at + 1);
  // A rope gone before level start must not be linked into the AI world afterwards.
  for (uint32_t i = levelStart_.Count(); i-- > 0;) {
    if (levelStart_[i] == markup) levelStart_.EraseAt(i);
  }
  return 0;
}

int VNMarkupManager::OnMarkupMoved(Markup* markup) {
  const uint32_t at = FindRopeIndex(markup);
  if (at == ropes_.Count()) return 0;
  PlaceRope(ropes_[at].value, *markup);
  ropes_[at].value->Commit();
  return 0;
}

void VNMarkupManager::OnLevelStart() {
  if (levelStart_.IsEmpty()) return;
  for (Markup* markup : levelStart_) RegisterMarkupLevelLink(markup, 1);
  levelStart_.Clear();
}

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
