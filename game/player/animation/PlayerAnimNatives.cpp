// The player's animation-program natives. Her pole, ledge-hang, water and traversal-move
// tests go to the traversal layer's tests (AnimTraversalTests.h); her direction conditions ask
// her main controller's heading sectors; her hold timer, not kept yet, answers false, as a
// native without a player does.
#include "game/player/animation/PlayerAnimNatives.h"

#include <cfloat>
#include <cmath>
#include <cstring>

#include "engine/anim/layered/AnimComponent.h"
#include "engine/anim/layered/AnimLayer.h"
#include "engine/anim/layered/AnimSequenceQueue.h"
#include "engine/anim/layered/LayeredInstances.h"
#include "engine/anim/layered/program/AnimProgramNatives.h"
#include "engine/anim/layered/program/AnimProgramVM.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/math/Scalar.h"
#include "engine/core/random/RuntimeRand.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/GameFlagComponent.h"
#include "engine/instance/componentcore/TransformComponent.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "engine/world/markup/Markup.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/player/markup/MarkupKindTuning.h"
#include "game/player/Player.h"
#include "game/player/activities/OtherActivities.h"
#include "game/player/PlayerFrame.h"
#include "game/player/markup/PlayerJumpSearch.h"
#include "game/player/markup/PlayerMarkupTests.h"
#include "game/player/handlers/markup/TraversalForces.h"
#include "game/player/services/world/AnimTraversalTests.h"
#include "game/player/services/camera/PlayerCameraService.h"
#include "game/player/traversal/markup/MarkupBits.h"
#include "game/player/statecontrol/PlayerStateControl.h"
#include "game/player/statecontrol/StateControl.h"
#include "game/player/stick/PlayerStickInput.h"

namespace zyn {

namespace player_anim_natives {

constexpr float kTurn = 6.2831855f;
// Sector limits of the stick's heading (word 3 of her stick record), inclusive both ends: the
// single-precision limits, compared widened to double.
constexpr double kSectorA = 0.7853981853f, kSectorB = 2.356194556f, kSectorC = 3.926990807f, kSectorD = 5.497787178f;
constexpr double kSectorC2 = 3.926990926f, kSectorD2 = 5.497787297f, kSectorEnd = 6.283185482f;
constexpr uint32_t kBlockMask = 0x700;
constexpr uint32_t kBit29Or17 = 0x20020000;
constexpr int32_t kKindPaired = 39;
constexpr int32_t kScriptHoldOn = 1;
// cos(pi/6): a markup within 30 degrees of her forward axis.
constexpr float kCos30 = 0.8660254f;
constexpr float kHalf = 0.5f;
// Bit 4 of a kind definition's flag word.
constexpr uint32_t kKindDefinitionBit = 1u << 4;
// State-control value 198 of her merged controllers, and its answer without a value.
constexpr int16_t kEntryStickThreshold = 198;
constexpr float kNoStickThreshold = 0.01f;
// The markup flags native 1.61 tests.
constexpr uint32_t kMarkupFlagTest = 0x4F480010;
// The markup flag native 1.5 reads, and the kind bits that make her first target a pole.
constexpr uint32_t kMarkupRequestFlag = 3;
constexpr uint32_t kPoleKindBit = 27, kPoleOrVerticalBit = 4;
// A held object is marked so by this byte of its object's record.
constexpr uint32_t kHeldMarkByte = 324;
// The game flag that lets native 1.61 read her first target's markup.
constexpr uint32_t kGameFlagTargetMarkups = 1u << 1;
// Native 1.67's mark in the paired character's object record, and the field of her object
// data naming the bone native 1.84 reads.
constexpr uint32_t kPairedMarkByte = 8;
// The sectors her state control sorts a heading into (direction conditions 410 to 413).
constexpr uint32_t kSectorFront = 1, kSectorBack = 2, kSectorLeft = 4, kSectorRight = 8;
// The kind bit of her first target that lets native 1.41 ask the ledge-hang test.
constexpr uint32_t kLedgeHangKindBit = 1u << 30;
constexpr uint32_t kDownhillBoneField = 944;
// Item kinds natives 1.87 to 1.89 test.
constexpr int32_t kItemKindNone = 0, kItemKindBow = 14, kItemKindStowed = 3;

uint32_t g_called = 0;  // main thread only

Player* PlayerOf(AnimProgramVM& vm) {
  ++g_called;
  AnimLayer* layer = vm.Layer();
  if (layer == nullptr || layer->component == nullptr) return nullptr;
  Instance* owner = FindLayeredOwner(*layer->component);
  return owner != nullptr ? Player::Of(owner) : nullptr;
}

bool Live(const Markup* markup, const InstanceHandle& owner) {
  if (markup == nullptr) return false;
  if (owner.slotIndex == 0 && owner.uniqueId == 0) return true;
  return FindInstance(owner.slotIndex, owner.uniqueId) != nullptr;
}

const TraversalTargetRecord& First(const Player& player) { return player.candidateTarget; }

// Natives that push without reading her.
void Nothing(AnimProgramVM& vm) { PlayerOf(vm); }
void False(AnimProgramVM& vm) {
  PlayerOf(vm);
  vm.PushBool(false);
}
void PopFalse(AnimProgramVM& vm) {
  PlayerOf(vm);
  vm.Pop();
  vm.PushBool(false);
}
void ZeroWord(AnimProgramVM& vm) {
  PlayerOf(vm);
  vm.PushInt(0);
}
void MinusOne(AnimProgramVM& vm) {
  PlayerOf(vm);
  vm.PushInt(-1);
}
void LargestFloat(AnimProgramVM& vm) {
  PlayerOf(vm);
  vm.PushFloat(FLT_MAX);
}

// A truth about her; false without her.
template <bool (*Test)(const Player&)>
void Truth(AnimProgramVM& vm) {
  const Player* player = PlayerOf(vm);
  vm.PushBool(player != nullptr && Test(*player));
}
template <int32_t Kind>
bool KindIs(const Player& p) { return First(p).targetKind == Kind; }
template <uint32_t Bit>
bool KindBit(const Player& p) { return (static_cast<uint32_t>(First(p).markupKind) >> Bit & 1u) != 0; }

bool KindLedge(const Player& p) {
  const int32_t k = First(p).targetKind;
  return k == 3 || k == 34 || k == 35 || k == 36;
}
bool KindBeam(const Player& p) {
  const int32_t k = First(p).targetKind;
  return k == 91 || k == 92 || k == 93;
}
bool LastMarkupSlides(const Player& p) {
  constexpr uint32_t kSlideBit = 0x80000;
  const Markup* last = p.markupAttachment.left;
  return last != nullptr && (last->flags & kSlideBit) != 0 && First(p).targetKind == 16;
}
bool Bit29Or17(const Player& p) { return (static_cast<uint32_t>(First(p).markupKind) & kBit29Or17) != 0; }
bool FirstLivePhase4(const Player& p) { return Live(First(p).markup, First(p).markupOwner) && p.targetPhase == 4; }
bool PairedGone(const Player& p) {
  const TraversalTargetRecord& r = First(p);
  return r.targetKind == kKindPaired && (r.markup == nullptr || !Live(r.markup, r.markupOwner));
}
// 1.13: the pole attach answer for her target when it is a horizontal pole.
bool PoleAttach(const Player& p) {
  const Markup* target = p.GetTarget();
  return target != nullptr && PlayerMarkupTestB(*target) && GetAnimTraversalTests().PoleAttach(*p.instance, *target);
}
// 1.41: the ledge-hang test on her first target record while its kind bits hold bit 30.
bool LedgeHang(const Player& p) {
  const TraversalTargetRecord& r = First(p);
  if (!Live(r.markup, r.markupOwner) || (static_cast<uint32_t>(r.markupKind) & kLedgeHangKindBit) == 0) return false;
  return (GetAnimTraversalTests().LedgeHang(*p.instance, *r.markup, r.parameter, r.point, 0) & 0xFFu) != 0;
}
bool WaterEntry(const Player& p) { return GetAnimTraversalTests().WaterEntry(*p.instance, 1); }
template <int32_t Move>
bool TraversalMove(const Player& p) { return GetAnimTraversalTests().TraversalMove(*p.instance, Move); }
// 1.67: the paired character's object record marks it with the word 1 at byte 8.
bool PairedMarked(const Player& p) {
  const Instance* paired = FindInstance(p.pairedInstance.slotIndex, p.pairedInstance.uniqueId);
  const ObjectData* data = paired != nullptr ? paired->objectData : nullptr;
  if (data == nullptr || data->familyRecord == nullptr || data->familyRecordSize < kPairedMarkByte + sizeof(int32_t))
    return false;
  int32_t word = 0;
  std::memcpy(&word, static_cast<const uint8_t*>(data->familyRecord) + kPairedMarkByte, sizeof word);
  return word == 1;
}
// 1.84: the surface under her falls away along the z axis of her downhill bone.
bool Downhill(const Player& p) {
  const Vector3& n = p.surfaceNormal;
  if (n.x == 0.0f && n.y == 0.0f) return false;
  const TransformComponent* transform = TransformComponent::Of(p.instance);
  if (transform == nullptr) return false;
  const Vector3 up = {0.0f, 0.0f, 1.0f, 0.0f};
  const Vector3 downhill = Cross(Cross(up, n), n);
  const Matrix bone = transform->GetBoneMatrix(p.data.I32(kDownhillBoneField));
  return downhill.x * bone.m[2][0] + downhill.y * bone.m[2][1] + downhill.z * bone.m[2][2] > 0.0f;
}
bool Unblocked(const Player& p) { return (p.blockBits & kBlockMask) == 0; }
bool CurrentFlag4(const Player& p) {
  const Markup* current = p.GetCurrentMarkup();
  return current != nullptr && (current->flags & 0x10u) != 0;
}
// The cosine between the markup's segment at t and her forward axis.
float Alignment(const Player& p, const Markup& markup, float t) {
  const Vector3 along = markup.GetSegmentDirection(static_cast<int32_t>(std::floor(t)), 0.0f);
  Matrix world;
  p.instance->GetWorldMatrix(world);
  return -(along.x * world.m[1][0] + along.y * world.m[1][1] + along.z * world.m[1][2]);
}
bool Within30(const Player& p, const Markup* markup, float t) {
  return markup != nullptr && std::fabs(Alignment(p, *markup, t)) >= kCos30;
}
// 1.14: past the middle of a segment she only needs to face along it.
bool TraversalAligned(const Player& p) {
  const Markup* current = p.GetCurrentMarkup();
  if (current == nullptr) return false;
  const float t = p.markupAttachment.parameter;
  const float threshold = t - std::floor(t) > kHalf ? 1.0f - kCos30 : -kCos30;
  return Alignment(p, *current, t) > threshold;
}
bool FirstWithin30(const Player& p) {
  const TraversalTargetRecord& r = First(p);
  return Live(r.markup, r.markupOwner) && Within30(p, r.markup, r.parameter);
}
bool CurrentWithin30(const Player& p) { return Within30(p, p.GetCurrentMarkup(), p.markupAttachment.parameter); }
// 1.17: without a definition for the kind, false.
bool KindDefinitionBit(const Player& p) {
  const MarkupKindTuning* definition = GetPlayerJumpSearch().GetMarkupKindTuning(*p.instance, First(p).targetKind);
  return definition != nullptr && (definition->flags & kKindDefinitionBit) != 0;
}
// 1.61: her current markup's flags, else (with game flag bit 1) her first target's.
bool MarkupFlagTest(const Player& p) {
  if (const Markup* current = p.GetCurrentMarkup()) return (current->flags & kMarkupFlagTest) != 0;
  const TraversalTargetRecord& r = First(p);
  if ((GameFlagComponent::GetFlags(p.instance->gameFlags) & kGameFlagTargetMarkups) == 0 || !Live(r.markup, r.markupOwner))
    return false;
  return (r.markup->flags & kMarkupFlagTest) != 0;
}
bool StickBelowThreshold(const Player& p) {
  float threshold = kNoStickThreshold;
  p.GetStateControlFloat(kEntryStickThreshold, &threshold, Player::kMergedController);
  return threshold > p.capturedStickMagnitude;
}
// 1.80: her current markup starts below her reach.
bool CurrentWithinReach(const Player& p) {
  const Markup* current = p.GetCurrentMarkup();
  Vector3 first, second;
  if (current == nullptr || !current->GetSegment(0, &first, &second)) return false;
  return first.z < p.instance->position.z + static_cast<float>(p.data.I16(PlayerRecordField::kReachValue));
}
// 1.44 to 1.46: the pole tests of her first target's markup, when its kind bits name a pole.
bool IsPoleKind(const Player& p) { return KindBit<kPoleKindBit>(p) && Live(First(p).markup, First(p).markupOwner); }
bool VerticalPole(const Player& p) { return IsPoleKind(p) && PlayerMarkupTestA(*First(p).markup); }
bool VerticalPoleOrBit4(const Player& p) { return KindBit<kPoleOrVerticalBit>(p) || VerticalPole(p); }
bool HorizontalPole(const Player& p) { return IsPoleKind(p) && PlayerMarkupTestB(*First(p).markup); }
// 1.83: her camera stands on the side of her current markup's point that its segment runs to.
bool CameraAhead(const Player& p) {
  PlayerCameraView view;
  if (p.GetCurrentMarkup() == nullptr || !GetPlayerCameraService().GetView(*p.instance, &view)) return false;
  const MarkupAttachment& at = p.markupAttachment;
  const Vector3 d = {view.world.m[3][0] - at.point.x, view.world.m[3][1] - at.point.y, view.world.m[3][2] - at.point.z,
                     0.0f};
  // Normalising d by its length keeps the sign of the product.
  return d.x * at.direction.x + d.y * at.direction.y + d.z * at.direction.z >= 0.0f;
}
bool ShortSegment(const Player& p) { return LedgeQueries::IsAtShortLedgeSegment(*p.instance); }
bool MarkupDataFlag(const Player& p) { return LedgeQueries::TargetMarkupHasFlag11Or12(*p.instance); }
// 1.90: what she carries is marked as held by its object's record.
bool HoldsMarkedObject(const Player& p) {
  const Instance* held = p.GetCarriedPortable();
  const ObjectData* data = held != nullptr ? held->objectData : nullptr;
  if (data == nullptr || data->familyRecord == nullptr || data->familyRecordSize <= kHeldMarkByte) return false;
  return static_cast<const uint8_t*>(data->familyRecord)[kHeldMarkByte] != 0;
}
template <int32_t Kind>
bool CurrentItemKind(const Player& p) {
  return p.inventory != nullptr && p.inventory->GetSlotItemType(p.inventory->currentSlotKey) == Kind;
}
bool CarrySide1(const Player& p) { return p.carrySide == 1; }
bool CarrySide2(const Player& p) { return p.carrySide == 2; }
// 1.76: her main controller's state timer (entries 105 and 106) has reached its limit; no
// controller, no timer to run out.
bool HoldTimerExpired(const Player& p) {
  const StateControl* main = p.stateControl != nullptr ? p.stateControl->Controller(0) : nullptr;
  return main != nullptr && StateTimer_Expired(main);
}
bool FirstLive(const Player& p) { return Live(First(p).markup, First(p).markupOwner); }
bool SecondLive(const Player& p) { return Live(p.otherTargets[0].markup, p.otherTargets[0].markupOwner); }
bool SecondIsTarget(const Player& p) { return SecondLive(p) && p.otherTargets[0].markup == p.GetTarget(); }
// The motion-mode word of a player who does not move (native 1.82 answers no, as for 0).
constexpr int32_t kStillMoveKind = 11;
bool Moving(const Player& p) {
  const bool moving = p.moveKind != 0 && p.moveKind != kStillMoveKind;
  PlayerFrameCounts& counts = GetPlayerFrameCounts();
  ++counts.movingAsked;
  if (moving) ++counts.movingAnswers;
  return moving;
}
bool InDeadZone(const Player& p) { return p.stickInput != nullptr && p.stickInput->IsInDeadZone(); }
bool GrabClear(const Player& p) {
  constexpr uint32_t kGrabBlockBit = 1u << 26;
  constexpr uint32_t kGrabWord = 4232;
  return p.grabMode == 0 && (static_cast<uint32_t>(p.data.I32(kGrabWord)) & kGrabBlockBit) == 0;
}

// The stick heading's sector, against the limits as doubles.
template <int Sector>
bool StickSector(const Player& p) {
  if (p.stickInput == nullptr) return false;
  const double a = p.stickInput->current->stickHeading;
  switch (Sector) {
    case 0: return kSectorA <= a && a <= kSectorB;
    case 1: return kSectorC <= a && a <= kSectorD;
    case 2: return (kSectorD2 <= a && a <= kSectorEnd) || (0.0 <= a && a <= kSectorA);
    default: return kSectorB <= a && a <= kSectorC2;
  }
}

void ScriptHold(AnimProgramVM& vm, int32_t on) {
  if (Player* player = PlayerOf(vm)) player->scriptHold = on;
}
void ScriptHoldOn(AnimProgramVM& vm) { ScriptHold(vm, kScriptHoldOn); }
void ScriptHoldOff(AnimProgramVM& vm) { ScriptHold(vm, 0); }

void Phase(AnimProgramVM& vm) {
  const Player* player = PlayerOf(vm);
  vm.PushInt(player != nullptr ? player->targetPhase : 0);
}

// 1.5: 1 when her first target's markup carries markup flag 3, else her markup request.
void MarkupRequest(AnimProgramVM& vm) {
  const Player* player = PlayerOf(vm);
  if (player == nullptr) {
    vm.PushInt(0);
    return;
  }
  const TraversalTargetRecord& r = First(*player);
  const bool flagged = Live(r.markup, r.markupOwner) && markup_bits::MarkupFlag(*r.markup, kMarkupRequestFlag);
  vm.PushInt(flagged ? 1 : player->markupRequest);
}

void MarkupRequestState(AnimProgramVM& vm) {
  const Player* player = PlayerOf(vm);
  vm.PushInt(player != nullptr ? player->markupRequestState : 0);
}

void FallDrop(AnimProgramVM& vm) {
  const Player* player = PlayerOf(vm);
  vm.PushFloat(player != nullptr ? player->fallHeights[0] - player->instance->position.z : 0.0f);
}

void ForwardSpeed(AnimProgramVM& vm) {
  const Player* player = PlayerOf(vm);
  vm.PushFloat(player != nullptr ? -player->forceTable.GetBodyVelocity(PlayerForceTable::kFramePlayer).y : 0.0f);
}

void StoreValue(AnimProgramVM& vm) {
  const int32_t value = vm.PopInt();
  PlayerOf(vm);
  vm.Layer()->scriptParameters.storedValue = value;
}

void Target(AnimProgramVM& vm) {
  PlayerOf(vm);
  vm.PushInt(vm.Layer()->scriptParameters.target);
}

void TurnFraction(AnimProgramVM& vm) {
  PlayerOf(vm);
  vm.PushFloat(vm.Layer()->scriptParameters.turnAngle / kTurn);
}

void AuxValue(AnimProgramVM& vm) {
  PlayerOf(vm);
  vm.PushInt(vm.Layer()->scriptParameters.auxValue);
}

void TraversalFlag(AnimProgramVM& vm) {
  PlayerOf(vm);
  vm.PushBool(vm.Layer()->scriptParameters.traversalFlag != 0);
}

// 1.62: the next request that allows mirroring plays mirrored.
void MirrorNext(AnimProgramVM& vm) {
  PlayerOf(vm);
  SetAnimMirrorCoin(true);
}

void MirrorSide(AnimProgramVM& vm) {
  PlayerOf(vm);
  vm.PushBool(vm.Layer()->programArgument != 0);
}

// 1.70: whether her stick's direction class is the one the code names.
void StickClass(AnimProgramVM& vm) {
  const int32_t code = vm.PopInt();
  const Player* player = PlayerOf(vm);
  StickDirection wanted = StickDirection::kAlongForward;
  if (code == 2) wanted = StickDirection::kAgainstSide;
  if (code == 3) wanted = StickDirection::kAgainstForward;
  if (code == 4) wanted = StickDirection::kAlongSide;
  vm.PushBool(player != nullptr && player->stickInput != nullptr && player->stickInput->current->direction == wanted);
}

// 1.69 and 1.71: her main controller's direction test of a heading: the sector it sorts the
// heading into (its limits and margin) against the one the popped code names.
template <bool Captured>
void DirectionCondition(AnimProgramVM& vm) {
  const int32_t code = vm.PopInt();
  const Player* player = PlayerOf(vm);
  StateControl* main = player != nullptr && player->stateControl != nullptr ? player->stateControl->Controller(0) : nullptr;
  if (main == nullptr || (!Captured && player->stickInput == nullptr)) {
    vm.PushBool(false);
    return;
  }
  const float heading = Captured ? player->capturedStickHeading : player->stickInput->current->relativeToReference;
  const uint32_t wanted = code == 2 ? kSectorLeft : code == 3 ? kSectorBack : code == 4 ? kSectorRight : kSectorFront;
  vm.PushBool(StateControl::ClassifyHeading(main, heading) == wanted);
}

// 1.73: pops the range n, then k; true when rand() mod n is below k (a negative range counts
// as 1, k is lowered to n). A range of 0 answers false instead of dividing by it.
void Chance(AnimProgramVM& vm) {
  int32_t n = vm.PopInt();
  int32_t k = vm.PopInt();
  PlayerOf(vm);
  if (n < 0) n = 1;
  if (n == 0) {
    vm.PushBool(false);
    return;
  }
  if (k > n) k = n;
  vm.PushBool(RuntimeRand() % n < k);
}

void HealthPercent(AnimProgramVM& vm) {
  const Player* player = PlayerOf(vm);
  const HealthComponent* health = player != nullptr ? FindHealthComponent(player->instance) : nullptr;
  if (health == nullptr) return;
  const float percent = health->HealthFraction() * kPercent;
  vm.PushFloat(percent > 0.0f ? percent : 0.0f);
}

// The table, in entry order.
constexpr AnimNative kTable[kPlayerAnimNativeCount] = {
    ScriptHoldOn, ScriptHoldOff, PopFalse, Nothing, Phase,                         // 0-4
    MarkupRequest, MarkupRequestState, Truth<GrabClear>, Nothing, False,            // 5-9
    False, FallDrop, ForwardSpeed, Truth<PoleAttach>, Truth<TraversalAligned>,      // 10-14
    StoreValue, Target, Truth<KindDefinitionBit>, Truth<KindIs<1>>, Truth<KindIs<2>>,  // 15-19
    Truth<KindLedge>, Truth<KindIs<4>>, Truth<KindIs<19>>, Truth<KindIs<20>>, Truth<KindBeam>,  // 20-24
    Truth<KindIs<17>>, Truth<KindIs<22>>, Truth<KindIs<9>>, Truth<KindIs<10>>, Truth<KindIs<8>>,  // 25-29
    Truth<KindIs<7>>, Truth<LastMarkupSlides>, Truth<KindIs<18>>, Truth<KindIs<16>>, Truth<KindIs<21>>,  // 30-34
    False, Truth<KindIs<13>>, Truth<KindIs<14>>, Truth<KindIs<15>>, Truth<KindIs<11>>,  // 35-39
    Truth<KindIs<12>>, Truth<LedgeHang>, Truth<KindBit<30>>, Truth<Bit29Or17>, Truth<VerticalPole>,  // 40-44
    Truth<VerticalPoleOrBit4>, Truth<HorizontalPole>, Truth<KindBit<24>>, Truth<KindBit<16>>,
    Truth<KindBit<22>>,                                                             // 45-49
    Truth<KindBit<20>>, Truth<KindBit<19>>, False, Truth<FirstLivePhase4>, Truth<WaterEntry>,  // 50-54
    Truth<FirstWithin30>, Truth<CurrentWithin30>, Truth<PairedGone>, Truth<KindIs<25>>, TurnFraction,  // 55-59
    Truth<Unblocked>, Truth<MarkupFlagTest>, MirrorNext, AuxValue, TraversalFlag,  // 60-64
    MinusOne, MirrorSide, Truth<PairedMarked>, Truth<CurrentFlag4>, DirectionCondition<false>,  // 65-69
    StickClass, DirectionCondition<true>, Truth<StickBelowThreshold>, Chance, Truth<CarrySide1>,  // 70-74
    Truth<CarrySide2>, Truth<HoldTimerExpired>, Truth<FirstLive>, Truth<SecondLive>, Truth<KindIs<50>>,  // 75-79
    Truth<CurrentWithinReach>, Truth<SecondIsTarget>, Truth<Moving>, Truth<CameraAhead>, Truth<Downhill>,  // 80-84
    Truth<ShortSegment>, Truth<MarkupDataFlag>, Truth<CurrentItemKind<kItemKindNone>>,
    Truth<CurrentItemKind<kItemKindBow>>, Truth<CurrentItemKind<kItemKindStowed>>,  // 85-89
    Truth<HoldsMarkedObject>, Truth<InDeadZone>, Truth<StickSector<0>>, Truth<StickSector<1>>, Truth<StickSector<2>>,  // 90-94
    Truth<StickSector<3>>, Truth<TraversalMove<30>>, Truth<TraversalMove<29>>, ZeroWord, HealthPercent,  // 95-99
    LargestFloat, LargestFloat, LargestFloat,                                       // 100-102
};

}  // namespace player_anim_natives

void InstallPlayerAnimNatives() { SetPlayerAnimNatives(player_anim_natives::kTable, kPlayerAnimNativeCount); }

uint32_t PlayerAnimNativesCalled() { return player_anim_natives::g_called; }

}  // namespace zyn
