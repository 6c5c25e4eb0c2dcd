#include "game/player/senses/SenseTargetList.h"

#include <algorithm>
#include <bit>

#include "engine/anim/graph/components/TypedValue.h"
#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/refcount/WeakRef.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/QueryScratchBuffer.h"
#include "engine/instance/componentcore/GameFlagComponent.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "game/player/Player.h"
#include "game/player/services/network/PlayerNetwork.h"
#include "game/player/senses/SenseMeasures.h"
#include "game/player/senses/SenseWorld.h"

namespace zyn {

namespace sense_list {

constexpr EventId kSenseTargetKilled = MakeEventId("evSenseTargetKilled");
constexpr EventId kMeleeTargetChanged = MakeEventId("playerMeleeTargetChanged");
/// The action-graph value kind that carries an instance's intro id.
constexpr int32_t kIntroIdValueKind = 3;
/// The sense whose targets carry the targeted flag, and the one that announces melee targets.
constexpr int32_t kTargetingSense = 0;
constexpr int32_t kMeleeSense = 1;

/// What "evSenseTargetKilled" carries.
struct SenseTargetKilled {
  int32_t kind;
  InstanceHandle handle;
};

}  // namespace sense_list

// --- Bands ---

void SenseTargetBand::Append(SenseTargetNode* node) {
  node->previous = last;
  node->next = nullptr;
  if (last != nullptr) last->next = node;
  else first = node;
  last = node;
  ++count;
}

void SenseTargetBand::Prepend(SenseTargetNode* node) {
  node->previous = nullptr;
  node->next = first;
  if (first != nullptr) first->previous = node;
  else last = node;
  first = node;
  ++count;
}

void SenseTargetBand::Unlink(SenseTargetNode* node) {
  if (node->previous != nullptr) node->previous->next = node->next;
  else first = node->next;
  if (node->next != nullptr) node->next->previous = node->previous;
  else last = node->previous;
  node->previous = node->next = nullptr;
  --count;
}

SenseTargetNode::~SenseTargetNode() {
  if (entry.weakRef == 0 || !WeakRefTable::Exists()) return;
  WeakRefProxy* reference = WeakRefTable::GetProxy(entry.weakRef);
  WeakRef::Release(reference);
}

void SenseTargetBand::FreeNodes() {
  for (SenseTargetNode* node = first; node != nullptr;) {
    SenseTargetNode* next = node->next;
    delete node;
    node = next;
  }
  first = last = nullptr;
  count = 0;
}

// --- The targeted flag ---

void SetTargetedFlag(Instance* instance, bool on) {
  if (instance == nullptr || instance->gameFlags == nullptr) return;
  if (on) instance->gameFlags->gameFlags |= SenseTargetList::kTargetedFlag;
  else instance->gameFlags->gameFlags &= ~SenseTargetList::kTargetedFlag;
}

void ClearTargetedFlag(InstanceHandle handle) { SetTargetedFlag(GetInstance(handle), false); }

uint8_t& SenseStaggerCounter() {
  static uint8_t counter = 0;
  return counter;
}

uint32_t& SenseFrameCounter() {
  static uint32_t counter = 0;
  return counter;
}

// --- Construction and layout ---

SenseTargetList::SenseTargetList(Instance* owner, int32_t kindIn, const SenseDefinition* definition)
    : kind(kindIn), kindBit(1u << kindIn) {
  requested = active = definition;
  if (definition != nullptr) {
    // A definition without bands still gets one, so its candidates have a band to meet.
    allocatedBands = definition->bandCount > 0 ? definition->bandCount : 1;
    bands = new SenseTargetBand[allocatedBands];
    WriteBandDefinitions(definition);
  }
  validationOwner = owner;
  sortContext.owner = owner;
  Update(owner, 0.0f);
}

SenseTargetList::~SenseTargetList() { FreeBands(); }

uint32_t SenseTargetList::ActiveBandCount() const {
  const uint32_t count = BandCount();
  return count < allocatedBands ? count : allocatedBands;
}

void SenseTargetList::WriteBandDefinitions(const SenseDefinition* definition) {
  const uint32_t count = definition->bandCount < allocatedBands ? definition->bandCount : allocatedBands;
  for (uint32_t i = 0; i < count; ++i) {
    bands[i].definition = &definition->bands[i];
    bands[i].sort = &sortContext;
  }
}

void SenseTargetList::LayOutBands(const SenseDefinition* definition) {
  const uint32_t oldCount = ActiveBandCount();
  const uint32_t newCount = definition->bandCount;
  if (newCount > allocatedBands) {
    // Every node goes to the rest list; the band array grows.
    for (uint32_t i = 0; i < allocatedBands; ++i) {
      while (SenseTargetNode* node = bands[i].first) {
        bands[i].Unlink(node);
        rest.Append(node);
      }
    }
    delete[] bands;
    bands = new SenseTargetBand[newCount];
    allocatedBands = newCount;
  } else {
    // The dropped bands' nodes go to the rest list, in band order.
    for (uint32_t i = newCount; i < oldCount; ++i) {
      while (SenseTargetNode* node = bands[i].first) {
        bands[i].Unlink(node);
        rest.Append(node);
      }
      bands[i].Clear();
    }
  }
  active = definition;
}

void SenseTargetList::SetDefinition(const SenseDefinition* definition) {
  if (definition == nullptr || definition == requested) return;
  if (active == requested) LayOutBands(definition);
  requested = definition;
  // Under the layout lock only the allocated bands can take band definitions; the rest wait
  // for the lock's release, when SetDefinitionLocked lays the request out.
  WriteBandDefinitions(definition);
}

void SenseTargetList::SetDefinitionLocked(const SenseDefinition* definition, bool lock) {
  if (definition == nullptr) definition = requested;
  if ((flags & kLayoutLocked) != 0) {
    if (definition != active) return;
    if (lock) flags |= kLayoutLocked;
    else flags &= ~kLayoutLocked;
  } else if (lock) {
    flags |= kLayoutLocked;
  }
  if (definition != nullptr && definition != active) {
    LayOutBands(definition);
    WriteBandDefinitions(definition);
  }
}

void SenseTargetList::FreeBands() {
  for (uint32_t i = allocatedBands; i-- > 0;) bands[i].FreeNodes();
  delete[] bands;
  bands = nullptr;
  allocatedBands = 0;
  rest.FreeNodes();
  nodeCount = 0;
  current = previous = nullptr;
}

SenseTargetBand* SenseTargetList::ListOf(const SenseTargetNode* node) {
  SenseTargetBand* found = nullptr;
  ForEachList([&](SenseTargetBand& band) {
    for (SenseTargetNode* n = band.first; n != nullptr && found == nullptr; n = n->next)
      if (n == node) found = &band;
  });
  return found;
}

// --- Current target ---

void SenseTargetList::DropCurrent() {
  if (current != nullptr && kind == sense_list::kTargetingSense) ClearTargetedFlag(current->entry.handle);
  if (current != nullptr) previous = current;
  current = nullptr;
  flags &= ~(kCurrentValid | kCurrentInRest);
}

void SenseTargetList::SetTarget(Instance* owner, SenseTargetNode* node) {
  if (node != current) {
    if (kind == sense_list::kTargetingSense) {
      if (current != nullptr) ClearTargetedFlag(current->entry.handle);
      if (node != nullptr) SetTargetedFlag(GetInstance(node->entry.handle), true);
    }
    if (kind == sense_list::kMeleeSense && node != nullptr) {
      Instance* candidate = GetInstance(node->entry.handle);
      if (candidate != nullptr && (candidate->flags & Instance::kNpcFlag) != 0) {
        const uint32_t payload[4] = {candidate->uniqueId, 0, 0, 0};
        const TypedValue value = TypedValue::Make(sense_list::kIntroIdValueKind, payload);
        GetEventManager()->Broadcast(sense_list::kMeleeTargetChanged, owner, sizeof value, &value, 0);
      }
    }
    previous = current;
    current = node;
  }
  if (node != nullptr && active != nullptr && (active->flags & kSenseNeedsSight) != 0) {
    flags = (flags | kCurrentValid) & ~kCurrentInRest;
  } else {
    flags &= ~(kCurrentValid | kCurrentInRest);
  }
}

// --- The frame ---

// The point is handed on as a value: read back from the sample just after it was written
// piecewise, it would stall on the stores.
namespace sense_list {
[[gnu::always_inline]] inline Vector3 SamplePoint(Instance& candidate, int32_t key, SenseCandidateSample& sample) {
  if (sample.hasPoint) return sample.point;
  const Vector3 point = SenseFocusPoint(candidate, key);
  sample.point = point;
  sample.hasPoint = true;
  return point;
}
}  // namespace sense_list

// Inlined into the frame's walk over every node, where it runs once per candidate and sense.
template <bool kMeasureSlack>
[[gnu::always_inline]] inline uint32_t SenseTargetList::FirstBandMet(Instance* owner, Instance& candidate,
                                                                     const SenseTargetEntry& entry,
                                                                     SenseCandidateSample& sample,
                                                                     const Vector3 point,
                                                                     Vector3 (&offsets)[2], float& slack,
                                                                     float& turnScale) {
  const uint32_t count = preparedCount_;
  // The candidate's distance and direction from each frame are measured once, for every band
  // it is tried against. Distances and angles are worked out with the same operations as
  // MeasureFromSensor's, so they are the same bits.
  SenseCandidateMeasures* measures = sample.measures;
  float distance[2] = {0.0f, 0.0f};
  // What the answer's slack is made of: the least margin of a distance decision, the least
  // slack of an angle decision, and the farthest distance (for the rounding of them all).
  float leastGap = INFINITY;
  float angleSlack = INFINITY;
  float farthest = 0.0f;
  // The most any angle decision's direction turns by against its distance.
  float turnReach = 0.0f;
  for (uint32_t f = 0; f < 2; ++f) {
    if ((offsetFrames_ & (1u << f)) == 0) continue;
    const Vector3 offset = SenseDifference(point, frames_[f].point);
    offsets[f] = offset;
    SenseCandidateMeasures& m = measures[f];
    if (!m.hasDistance) {
      m.distance = SenseLength(offset);
      m.hasDistance = true;
    }
    distance[f] = m.distance;
    if constexpr (kMeasureSlack) {
      farthest = std::max(farthest, m.distance);
      if (!(m.distance < kSenseSlackFarthest)) angleSlack = 0.0f;  // NaN too
    }
  }
  uint32_t met = count;
  for (uint32_t i = 0; i < count && met == count; ++i) {
    const PreparedBand& band = prepared_[i];
    const float d = distance[band.frame];
    if (band.usesDistance) {
      if constexpr (kMeasureSlack) {
        if (d < band.minDistance) {
          leastGap = std::min(leastGap, band.minDistance - d);
          continue;
        }
        if (d > band.maxDistance) {
          leastGap = std::min(leastGap, d - band.maxDistance);
          continue;
        }
      }
      if (!(d >= band.minDistance && d <= band.maxDistance)) continue;  // NaN: no slack (above)
      if constexpr (kMeasureSlack) leastGap = std::min(leastGap, std::min(d - band.minDistance, band.maxDistance - d));
    }
    if (band.distanceOnly) {
      met = i;
      break;
    }
    const SenseFrame& frame = frames_[band.frame];
    SenseCandidateMeasures& m = measures[band.frame];
    if (band.angleCount > 0 && !m.hasUnit) {
      m.unit = SenseUnitOrZero(offsets[band.frame]);
      m.hasUnit = true;
    }
    bool meets = true;
    for (uint32_t c = 0; c < band.angleCount && meets; ++c) {
      const PreparedAngle& angle = band.angles[c];
      const float cosine = Dot3(angle.direction, m.unit);
      meets = AngleMeetsLimit(cosine, angle.guard, angle.comparison, angle.limit);
      // A met band needs every angle to hold, a failed one the angle that failed.
      if constexpr (kMeasureSlack) {
        angleSlack = std::min(angleSlack, AngleSlack(cosine, angle.guard, angle.slackRounding, angle.slackScale, d));
        // NaN stays NaN, so that any turn loses the band.
        const float reach = angle.turnRatio * d;
        turnReach = reach > turnReach || reach != reach ? reach : turnReach;
      }
    }
    // Other conditions keep nothing (no band geometry is noted for them).
    if (band.otherCount > 0) angleSlack = 0.0f;
    for (uint32_t c = 0; c < band.otherCount && meets; ++c)
      meets = CheckCondition(*band.others[c], owner, candidate, frame, point, entry);
    if (meets) met = i;
  }
  // A distance `gap` from a limit keeps its side while the offset moves less than the gap
  // less kSenseSlackRounding of the distance and the limit together; the limit is within the
  // gap of the distance, so that part is at most the rounding part of twice the farthest
  // distance and the gap.
  if constexpr (kMeasureSlack) {
    const float distanceSlack = leastGap * (1.0f - kSenseSlackRounding) - 2.0f * kSenseSlackRounding * farthest;
    const float least = std::min(angleSlack, distanceSlack);
    slack = least > 0.0f ? least : 0.0f;
    // A turn of the axes by t moves a direction of its own length l by at most t l, its cosine
    // with a unit offset by that much: as much as the offset moving by t l d / (2 L) does
    // (AngleSlack), the ratio l / L held in turnRatio. The slack is at most the angle
    // slack of each; the offsets' unit length is a rounding over 1.
    turnScale = 0.5f * turnReach * (1.0f + kSenseSlackRounding);
  } else {
    slack = 0.0f;
    turnScale = INFINITY;
  }
  return met;
}

// Inlined into the frame's walk over every node: offsets that did not change are the usual
// case, and cost only a comparison.
[[gnu::always_inline]] inline bool SenseTargetList::OffsetsKeepBand(const SenseTargetNode& node,
                                                                    const Vector3& point) const {
  const auto same = [](float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); };
  double slack = node.metSlack;
  if (node.metTurnCount != turnCount_) {
    // The axes turned since: the turn's share comes off the slack (NaN or none left: lost).
    slack -= (turned_ - node.metTurned + turnRounding_) * node.metTurnScale;
    if (!(slack > 0.0)) return false;
  }
  float moved = 0.0f;  // squared, the most of any frame
  for (uint32_t f = 0; f < 2; ++f) {
    if ((offsetFrames_ & (1u << f)) == 0) continue;
    const Vector3 offset = SenseDifference(point, frames_[f].point);
    const Vector3& kept = node.metOffsets[f];
    // Bit for bit the same offsets give the band the same operations gave.
    if (same(offset.x, kept.x) && same(offset.y, kept.y) && same(offset.z, kept.z)) continue;
    const float x = offset.x - kept.x, y = offset.y - kept.y, z = offset.z - kept.z;
    const float squared = x * x + y * y + z * z;
    // NaN stays NaN, so that it keeps nothing.
    moved = squared > moved || squared != squared ? squared : moved;
  }
  return moved == 0.0f || moved < slack * slack;
}

// Inlined into the frame's walk over every node: a kept band is the usual answer.
template <bool kMeasureSlack>
[[gnu::always_inline]] inline uint32_t SenseTargetList::BandOfSample(Instance* owner, Instance& candidate,
                                                                     SenseTargetNode& node,
                                                                     SenseCandidateSample& sample,
                                                                     uint32_t sharedGeometry) {
  // Another sense found the band for this sample under the same geometry this frame.
  if (sharedGeometry != 0 && sample.bandGeometry == sharedGeometry) return sample.band;
  const Vector3 point = sense_list::SamplePoint(candidate, node.entry.key, sample);
  uint32_t band;
  if (geometryGeneration_ != 0 && node.metGeneration == geometryGeneration_ && OffsetsKeepBand(node, point)) {
    band = node.metBand;
  } else {
    band = FirstBandMet<kMeasureSlack>(owner, candidate, node.entry, sample, point, node.metOffsets, node.metSlack,
                                       node.metTurnScale);
    node.metGeneration = geometryGeneration_;
    node.metBand = band;
    node.metTurnCount = turnCount_;
    node.metTurned = turned_;
  }
  if (sharedGeometry != 0) {
    sample.bandGeometry = sharedGeometry;
    sample.band = band;
  }
  return band;
}

uint32_t SenseTargetList::SharedGeometryId(SenseCandidateCache* shared) const {
  return shared != nullptr && geometryGeneration_ != 0 ? shared->GeometryId(geometry_, geometryLength_) : 0;
}

uint32_t SenseTargetList::FindBandIndex(Instance* owner, const SenseTargetNode& node) {
  if (active == nullptr) return 0;
  Instance* candidate = GetInstance(node.entry.handle);
  const bool online = !GetPlayerNetwork().IsOffline();
  if (!IsCandidateValidAt(node.entry, candidate, DownedMode(), online)) return ActiveBandCount();
  PrepareBands(owner);
  SenseCandidateSample sample;
  Vector3 offsets[2];
  float slack, turnScale;
  return FirstBandMet<false>(owner, *candidate, node.entry, sample, SenseFocusPoint(*candidate, node.entry.key), offsets,
                             slack, turnScale);
}

void SenseTargetList::Update(Instance* owner, float frameTime, SenseCandidateCache* shared) {
  if (lockTimer > 0.0f) {
    lockTimer -= frameTime;
    if (lockTimer <= 0.0f) Unlock();
  }
  if (active == nullptr) return;
  const uint32_t was = flags;
  flags &= ~kCurrentValid;
  if (current != nullptr && (was & kLocked) != 0) {
    if (GetInstance(current->entry.handle) != nullptr) {
      if (CheckVisibility(owner, *current)) flags |= kCurrentValid;
      else if ((active->flags & kSenseClearHiddenLock) != 0) SetTarget(owner, nullptr);
    } else {
      // Its instance is gone: dropped quietly (its flags went with it).
      previous = current;
      current = nullptr;
      flags &= ~(kCurrentValid | kCurrentInRest);
    }
  }
  const uint32_t bandCount = ActiveBandCount();
  const bool downed = DownedMode();
  const bool online = !GetPlayerNetwork().IsOffline();
  PrepareBands(owner);
  const bool measureSlack = NoteBandGeometry();
  uint32_t sharedGeometry = SharedGeometryId(shared);
  SenseCandidateSample own;  // a candidate's measures when no other sense shares them
  for (uint32_t list = 0; list <= bandCount; ++list) {
    SenseTargetBand& from = list < bandCount ? bands[list] : rest;
    for (SenseTargetNode* node = from.first; node != nullptr;) {
      SenseTargetNode* next = node->next;
      SenseCandidateSample* sample = shared != nullptr ? shared->Find(node->entry.handle, node->entry.key) : nullptr;
      Instance* candidate = shared != nullptr ? (sample != nullptr ? sample->instance : nullptr)
                                              : GetInstance(node->entry.handle);
      if (candidate == nullptr) {
        RemoveNode(from, node);
        node = next;
        continue;
      }
      uint32_t target = bandCount;
      if (sample != nullptr ? IsSampleValid(node->entry, *sample, downed, online)
                            : IsCandidateValidAt(node->entry, candidate, downed, online)) {
        if (sample == nullptr) {
          own.Forget();
          sample = &own;
        }
        target = measureSlack ? BandOfSample<true>(owner, *candidate, *node, *sample, sharedGeometry)
                              : BandOfSample<false>(owner, *candidate, *node, *sample, sharedGeometry);
      } else if (node == current) {
        const sense_list::SenseTargetKilled killed = {kind, node->entry.handle};
        GetEventManager()->Send(sense_list::kSenseTargetKilled, owner, sizeof killed, &killed, 0);
        // Its receivers may move or remove anything: what was learnt this frame is forgotten.
        if (shared != nullptr) {
          shared->Begin();
          sharedGeometry = SharedGeometryId(shared);
        }
        DropCurrent();
      }
      if (target > bandCount) target = bandCount;
      if (target != list) {
        SenseTargetBand& to = target < bandCount ? bands[target] : rest;
        from.Unlink(node);
        to.Append(node);
        if (node == current) {
          if (target == bandCount) {
            flags |= kCurrentInRest;
            if ((active->flags & kSenseDropLeavingLock) != 0 && (was & kLocked) != 0) DropCurrent();
          } else {
            flags &= ~kCurrentInRest;
          }
        }
      }
      node = next;
    }
  }
  SortBand(owner, shared);
}

void SenseTargetList::SortBand(Instance* owner, SenseCandidateCache* shared) {
  FreshFrames();
  const uint32_t bandCount = ActiveBandCount();
  for (uint32_t i = 0; i < bandCount; ++i) {
    if (bands[i].count == 0) continue;
    SortBandAt(owner, bands[i], shared);
    return;
  }
}

void SenseTargetList::SortBandAt(Instance* owner, SenseTargetBand& band, SenseCandidateCache* shared) {
  if (band.count < 2 || band.definition == nullptr) return;
  // Passes of neighbour swaps until one swaps nothing: cheap for a band that is sorted
  // already (the usual frame). A consistent order needs at most count passes; the priority
  // order lets the second of two tied nodes win, so a tie would swap for ever: the passes
  // stop at count whatever the comparisons say.
  const int32_t passes = band.count;
  const bool measured = MeasureNodesForSort(*band.definition, owner, band, shared);
  const bool atLeast = band.definition->conditionCount > 0 && band.definition->conditions[0].direction == 0;
  // The same choice as CompareBySort's from the measures taken: a gone candidate goes after
  // a present one, equals keep their order.
  const auto prefersB = [&](const SenseTargetNode* a, const SenseTargetNode* b) {
    if (a->sortGone || b->sortGone) return a->sortGone && !b->sortGone;
    if (a->sortMeasure == b->sortMeasure) return false;
    return atLeast != (a->sortMeasure < b->sortMeasure);
  };
  bool swapped = true;
  for (int32_t pass = 0; swapped && pass < passes; ++pass) {
    swapped = false;
    for (SenseTargetNode* a = band.first; a != nullptr && a->next != nullptr;) {
      SenseTargetNode* b = a->next;
      if (measured ? !prefersB(a, b) : CompareBySort(*band.definition, owner, a, b) != b) {
        a = b;
        continue;
      }
      // b goes before a.
      band.Unlink(b);
      b->previous = a->previous;
      b->next = a;
      if (a->previous != nullptr) a->previous->next = b;
      else band.first = b;
      a->previous = b;
      ++band.count;
      swapped = true;
    }
  }
}

SenseTargetNode* SenseTargetList::FindBest(Instance* owner) {
  const uint32_t bandCount = ActiveBandCount();
  if (active == nullptr || bandCount == 0) return nullptr;
  Instance* excluded = nullptr;
  if ((active->flags & kSenseSkipLinkedOwner) != 0) {
    const Player* player = Player::Of(owner);
    if (const Instance* linked = player != nullptr ? player->GetLinkedInstance() : nullptr) excluded = linked->parent;
  }
  const bool online = !GetPlayerNetwork().IsOffline();
  const Player* player = Player::Of(owner);
  const bool downed = DownedMode();
  FreshFrames();
  bool firstNonEmpty = true;
  for (uint32_t i = 0; i < bandCount; ++i) {
    if (bands[i].count == 0) continue;
    if (!firstNonEmpty) {
      // Lower bands are sorted only when the search reaches them.
      SortBandAt(owner, bands[i]);
    }
    firstNonEmpty = false;
    for (SenseTargetNode* node = bands[i].first; node != nullptr; node = node->next) {
      Instance* candidate = GetInstance(node->entry.handle);
      if (online && candidate != nullptr && player != nullptr && GetSenseWorld().FriendlyTargetsExcluded()) {
        const Player* other = Player::Of(candidate);
        if (other != nullptr && GetSenseWorld().AreAlliancesFriendly(player->alliance, other->alliance)) continue;
      }
      if (!IsCandidateValid(node->entry, downed) || candidate == excluded) continue;
      if (CheckVisibility(owner, *node)) return node;
    }
  }
  return nullptr;
}

void SenseTargetList::Refresh(Instance* owner) {
  if (current != nullptr && !IsCandidateValid(current->entry, DownedMode())) {
    if (GetInstance(current->entry.handle) == nullptr) return;
    ClearTargetedFlag(current->entry.handle);
    flags &= ~kCurrentInRest;
    previous = current;
    current = nullptr;
  }
  if ((flags & kPickAgain) != 0) {
    SetTarget(owner, FindBest(owner));
    if (current != nullptr) flags &= ~kPickAgain;
  } else if ((flags & kLocked) == 0) {
    SetTarget(owner, FindBest(owner));
  }
}

void SenseTargetList::LockOn(Instance* owner, const SenseTargetEntry* entry, bool pickAgain) {
  if (entry != nullptr) {
    SenseTargetNode* found = nullptr;
    ForEachList([&](SenseTargetBand& band) {
      for (SenseTargetNode* node = band.first; node != nullptr && found == nullptr; node = node->next)
        if (&node->entry == entry) found = node;
    });
    if (found != nullptr) {
      SetTarget(owner, found);
      Lock(kLockedForever);
    } else {
      DropCurrent();
    }
    return;
  }
  DropCurrent();
  flags |= kLocked;
  if (pickAgain) flags |= kPickAgain;
}

// --- Validity, removal, collection ---

bool SenseTargetList::IsCandidateValid(const SenseTargetEntry& entry, bool downed) const {
  return IsCandidateValidAt(entry, GetInstance(entry.handle), downed, !GetPlayerNetwork().IsOffline());
}

bool SenseTargetList::IsCandidateValidAt(const SenseTargetEntry& entry, Instance* instance, bool downed,
                                         bool online) const {
  if ((entry.state & SenseTargetEntry::kCandidate) == 0 || (entry.state & SenseTargetEntry::kExcluded) != 0) return false;
  return instance != nullptr && IsTargetInstanceValid(*instance, downed, online);
}

bool SenseTargetList::IsSampleValid(const SenseTargetEntry& entry, SenseCandidateSample& sample, bool downed,
                                    bool online) const {
  if ((entry.state & SenseTargetEntry::kCandidate) == 0 || (entry.state & SenseTargetEntry::kExcluded) != 0) return false;
  uint8_t& validity = sample.validity[downed ? 1 : 0];
  if (validity == SenseCandidateSample::kUnknown)
    validity = IsTargetInstanceValid(*sample.instance, downed, online) ? SenseCandidateSample::kValid
                                                                       : SenseCandidateSample::kInvalid;
  return validity == SenseCandidateSample::kValid;
}

bool IsTargetInstanceValid(Instance& target, bool downed, bool online) {
  Instance* instance = &target;
  if ((GameFlagComponent::GetFlags(instance->gameFlags) & SenseTargetList::kNotTargetableFlag) != 0) return false;
  if (online && GetSenseWorld().IsRefusedOnline(*instance)) return false;
  if (!downed) return true;
  const HealthComponent* health = FindHealthComponent(instance);
  if (health == nullptr || health->currentHealth >= 1) return true;
  const Player* player = (instance->flags & Instance::kPlayerFlag) != 0 ? Player::Of(instance) : nullptr;
  constexpr int16_t kDownedTruth = 670;
  bool truth = false;
  return player != nullptr && player->GetStateControlBool(kDownedTruth, &truth, 0) && truth;
}

const SenseTargetEntry* SenseTargetList::GetCurrentTargetChecked() {
  if (current != nullptr && !IsCandidateValid(current->entry, DownedMode())) {
    Instance* instance = GetInstance(current->entry.handle);
    if (instance == nullptr) return nullptr;
    SetTargetedFlag(instance, false);
    flags &= ~kCurrentInRest;
    previous = current;
    current = nullptr;
  }
  return current != nullptr ? &current->entry : nullptr;
}

void SenseTargetList::RemoveNode(SenseTargetBand& band, SenseTargetNode* node) {
  band.Unlink(node);
  if (node == current) DropCurrent();
  if (node == previous) previous = nullptr;  // the node is freed: nothing may keep it
  delete node;
  --nodeCount;
}

void SenseTargetList::RemoveInstance(Instance*, Instance* instance, int32_t key) {
  ForEachList([&](SenseTargetBand& band) {
    for (SenseTargetNode* node = band.first; node != nullptr;) {
      SenseTargetNode* next = node->next;
      if (GetInstance(node->entry.handle) == instance && (key < 0 || node->entry.key == key)) RemoveNode(band, node);
      node = next;
    }
  });
}

void SenseTargetList::CollectValidCandidates(uint32_t* count, const SenseTargetEntry*** entries) {
  const uint32_t capacity = nodeCount > 0 ? static_cast<uint32_t>(nodeCount) : 0;
  auto** out = static_cast<const SenseTargetEntry**>(QueryScratchBuffer::Alloc(capacity * sizeof(void*) + 1));
  uint32_t n = 0;
  const bool downed = DownedMode();
  ForEachList([&](SenseTargetBand& band) {
    for (SenseTargetNode* node = band.first; node != nullptr && n < capacity; node = node->next)
      if (IsCandidateValid(node->entry, downed)) out[n++] = &node->entry;
  });
  *count = n;
  *entries = out;
}

}  // namespace zyn
