/*
 * Takes a hit through the component's regions and cells, changing its amount and flags as it goes.
 * ApplyRegionCells walks the rows RegionMatches accepts and the columns CellTakesHit accepts; each
 * cell may scale the amount through CellFactor, hold the hit, or absorb part of it as armour in
 * HitArmourCell. The same DamageInfo is passed along, so an earlier cell's result is the next
 * cell's input and cell order matters. With a preview given, armour cells keep their value and no
 * armour events are sent.
 */
#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/events/EventId.h"
#include "engine/core/math/Truncate.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/components/health/CellPrimitives.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthHost.h"

namespace zyn {

namespace {

// The amount armour breaking hits with.
constexpr int32_t kArmourBreakingAmount = 999999999;
// Scaled amounts above this and below 1 count as 1.
constexpr float kSmallestScaledHit = 0.00001f;
// The distance used when neither the target nor the source resolves.
constexpr float kNoDistance = -9999.0f;
constexpr float kFractionPerPercent = 0.01f;
// Breaking hits each armour cell it reaches with the breaking amount, breaking once ends at the
// first active one, and percentage passes on a set share whatever the overflow rule says.
constexpr uint32_t kArmourModeBreaking = 2;
constexpr uint32_t kArmourModeBreakingOnce = 5;
constexpr uint32_t kArmourModePercentage = 6;
// Overflow rules: what passes an armour cell.
constexpr uint32_t kNothingPasses = 0;
constexpr uint32_t kPercentageKept = 1;
constexpr uint32_t kArmourTakesItsShare = 2;
constexpr uint32_t kAllPasses = 3;
// Events are handed a pointer to their payload, so a payload must outlive the call that sent it.
// With eight slots, the ninth event reuses the first one's.
constexpr size_t kArmourPayloadRing = 8;

std::array<ArmourPayload, kArmourPayloadRing> g_armourPayloads;
size_t g_nextArmourPayload = 0;

float HitAngle(const DamageInfo& damage, uint32_t selector) {
  return selector == 0 ? damage.hitAngles[1] : damage.hitAngles[0];
}

// The lower bound is excluded and the upper included: a window from 0 to 90 holds 90 but not 0. A
// window whose lower bound is not below its upper holds no angle.
bool InWindow(float angle, float lower, float upper) { return lower < angle && angle <= upper; }

bool ListHolds(const int32_t* list, uint32_t count, int32_t value) {
  return std::find(list, list + count, value) != list + count;
}

}  // namespace

// The field groupOrPairCount is a collision group for one kind and the length of the pair list for
// another. An unknown kind matches nothing.
bool HealthComponent::RegionMatches(const HealthRegion& region, const DamageInfo& damage) const {
  switch (static_cast<RegionMatch>(region.matchKind)) {
    case RegionMatch::kEveryPrimitive:
      return true;
    case RegionMatch::kGroup:
      return static_cast<uint32_t>(damage.collisionGroup) == region.groupOrPairCount;
    case RegionMatch::kPairList: {
      // A hit that names only a collision group matches through the primitives of the pairs.
      const bool byGroup = damage.partIndices[1] < 0 && damage.collisionGroup > 0;
      for (uint32_t i = 0; i < region.groupOrPairCount; ++i) {
        const auto* pair = reinterpret_cast<const int32_t*>(region.pairs.Get() + 2 * i);
        if (pair[0] == damage.partIndices[0] && pair[1] == damage.partIndices[1]) return true;
        if (byGroup && PairPrimitiveInGroup(pair, damage.collisionGroup)) return true;
      }
      return false;
    }
  }
  return false;
}

// The owner's primitive of a {group, sub-group} pair belongs to the collision group.
bool HealthComponent::PairPrimitiveInGroup(const int32_t* pair, int32_t collisionGroup) const {
  if (owner == nullptr || pair[0] != collisionGroup) return false;
  CellPrimitives& primitives = CellPrimitivesSlot().Get();
  for (uint32_t i = 0; i < primitives.Count(*owner); ++i) {
    const CellPrimitive* primitive = primitives.At(*owner, i);
    if (primitive != nullptr && primitive->group == pair[0] && primitive->subGroup == pair[1]) return true;
  }
  return false;
}

// The tests run from the active flag through the angle windows to the damage type. No windows
// means that every angle is accepted, while with several, one match is enough.
bool HealthComponent::CellTakesHit(uint32_t row, uint32_t column, const DamageInfo& damage) const {
  const HealthCell& cell = cells[row][column];
  if (cell.active == 0) return false;
  const HealthCellEntry& entry = CellEntry(row, column);
  if (entry.angleWindowCount != 0) {
    const HealthAngleWindow* windows = entry.angleWindows.Get();
    const bool inside = std::any_of(windows, windows + entry.angleWindowCount, [&](const HealthAngleWindow& w) {
      return InWindow(HitAngle(damage, w.selector), w.lower, w.upper);
    });
    if (!inside) return false;
  }
  if (entry.listedTypesOnly != 0) {
    const HealthCellDefinition* definition = CellDefinition(row, column);
    if (definition == nullptr) return false;
    // The factor parameters double here as the list of accepted types. The entry for any damage
    // type gets no special treatment, so it does not let other types in.
    const HealthCellParameter* types = definition->parameters.Get();
    return std::any_of(types, types + definition->parameterCount, [&](const HealthCellParameter& p) {
      return static_cast<int32_t>(p.type) == damage.damageType;
    });
  }
  return !ListHolds(entry.ignoredTypes.Get(), entry.ignoredTypeCount, damage.damageType);
}

// Finds the type, angle and distance factors separately, then combines them by the definition's
// mode. Within each list the last match wins. For a type factor of 0.5, an angle factor of 2 and
// no distance match, type first gives 0.5, angle first 2, the sum 2.5 and the product 1.
float HealthComponent::CellFactor(const HealthCellDefinition& definition, const DamageInfo& damage, float distance,
                                  bool& typeOrAngleMatched) const {
  bool typeMatched = false, anyTypeMatched = false, angleMatched = false, distanceMatched = false;
  float type = 1.0f, angle = 1.0f, range = 1.0f;
  for (uint32_t i = 0; i < definition.parameterCount; ++i) {
    const HealthCellParameter& p = definition.parameters.Get()[i];
    if (static_cast<int32_t>(p.type) == damage.damageType) {
      type = p.value;
      typeMatched = true;
    } else if (p.type == static_cast<uint32_t>(kAnyDamageType) && !typeMatched) {
      type = p.value;
      anyTypeMatched = true;
    }
  }
  typeMatched = typeMatched || anyTypeMatched;
  for (uint32_t i = 0; i < definition.angleFactorCount; ++i) {
    const HealthAngleFactor& a = definition.angleFactors.Get()[i];
    if (InWindow(HitAngle(damage, a.selector), a.lower, a.upper)) {
      angle = a.factor;
      angleMatched = true;
    }
  }
  // The negative distance used when no instance resolves fails this test, so no distance factor
  // applies.
  if (distance > 0.0f) {
    for (uint32_t i = 0; i < definition.distanceFactorCount; ++i) {
      const HealthDistanceFactor& d = definition.distanceFactors.Get()[i];
      // Unlike the angle windows, these ranges include the lower bound and exclude the upper, so
      // adjoining ranges do not both match at their border.
      if (d.lower <= distance && distance < d.upper) {
        range = d.factor;
        distanceMatched = true;
      }
    }
  }
  // A distance match alone does not count; the caller uses this to decide whether the cell may
  // change the raw flag.
  typeOrAngleMatched = typeMatched || angleMatched;
  struct Matched {
    bool matched;
    float factor;
  };
  const Matched t{typeMatched, type}, a{angleMatched, angle}, d{distanceMatched, range};
  auto first = [](std::initializer_list<Matched> order) {
    for (const Matched& m : order) {
      if (m.matched) return m.factor;
    }
    return 1.0f;
  };
  switch (static_cast<FactorCombine>(definition.combineMode)) {
    case FactorCombine::kTypeFirst:
      return first({t, a, d});
    case FactorCombine::kAngleFirst:
      return first({a, t, d});
    case FactorCombine::kDistanceFirst:
      return first({d, t, a});
    case FactorCombine::kSum:
      // Unmatched factors add 0 here, not 1, so a cell with no match at all yields 0 and the hit
      // is treated as invulnerable.
      return (t.matched ? type : 0.0f) + (a.matched ? angle : 0.0f) + (d.matched ? range : 0.0f);
    case FactorCombine::kProduct:
      return type * angle * range;
  }
  return 1.0f;
}

uint32_t HealthComponent::CellResponse(const DamageInfo& damage, bool cellActive) const {
  if (cellActive && data->armourResponseEnabled != 0) return data->armourResponse;
  return DamageResponse(damage);
}

void HealthComponent::SendArmourEvent(const char* name, const DamageInfo& damage, uint32_t row, uint32_t column) {
  if (owner == nullptr) return;
  ArmourPayload& payload = g_armourPayloads[g_nextArmourPayload];
  g_nextArmourPayload = (g_nextArmourPayload + 1) % kArmourPayloadRing;
  payload = ArmourPayload{GetInstance(damage.source), owner,  damage.damageType, damage.amount, damage.hitPosition,
                          damage.orientation,        {0.0f, 0.0f},              static_cast<int32_t>(row), static_cast<int32_t>(column)};
  HealthHostSlot().Get().SendEvent(*owner, MakeEventId(name), &payload, sizeof payload);
}

// Returns true once the armour was hit, whether or not it broke, and false for a spent cell or one
// without a definition. Only a real hit that destroys the cell fills out, so after several the
// last destroyed cell stands there.
bool HealthComponent::HitArmourCell(uint32_t row, uint32_t column, DamageInfo& damage, ArmourHit& out,
                                    DamagePreview* preview) {
  HealthCell& cell = cells[row][column];
  const HealthCellDefinition* definition = CellDefinition(row, column);
  const int32_t v = cell.value;
  if (v < 1 || definition == nullptr) return false;
  const uint32_t defaultRule = definition->defaultOverflowRule;
  const bool partial = defaultRule == kPercentageKept || defaultRule == kArmourTakesItsShare;
  // The share comes from the default rule alone; a rule typed for the damage, found below, only
  // decides what passes on. For 30 damage at 25 percent, 7.5 truncates to 7, so a cell of 100
  // drops to 93.
  const float p = partial ? definition->overflowPercentage * kFractionPerPercent : 1.0f;
  int32_t n = SaturateToInt32(int64_t{v} - TruncateSaturated(p * static_cast<float>(damage.amount)));
  if (n < 1) n = 0;
  // What the cell really lost, which is less than its share when it runs out: a cell of 5 facing a
  // share of 7 gives up 5.
  const int32_t taken = v - n;
  if (preview != nullptr) {
    if (n < 1) preview->flags |= DamagePreview::kCellDestroyed;
    damage.damageTotal = SaturateToInt32(int64_t{damage.damageTotal} + taken);
    preview->absorbed = SaturateToInt32(int64_t{preview->absorbed} + damage.damageTotal);
  } else {
    StoreLastDamage(damage);
    lastDamage.response = CellResponse(damage, true);
    cell.value = n;
    lastDamage.damageTotal = SaturateToInt32(int64_t{lastDamage.damageTotal} + taken);
    if (n > 0) {
      if (owner != nullptr) {
        HealthHost& host = HealthHostSlot().Get();
        host.ScriptArmourHook(*owner, false);
        // The named value is a running sum, so it is read after the script hook and written back
        // with this hit's total added.
        const int32_t before = host.ReadNamedValue(*owner, kArmourDamageValue).GetInt();
        host.WriteNamedValue(*owner, kArmourDamageValue,
                             VariableSlot::Int(SaturateToInt32(int64_t{before} + lastDamage.damageTotal)));
      }
      SendArmourEvent("ArmorHitButNotDestroyed", damage, row, column);
    } else {
      // The cell is inactive before the segments switch and before the hook and event run, so
      // whatever they call finds it already inactive.
      cell.active = 0;
      SwitchSegments(row, column, true);
      if (owner != nullptr) HealthHostSlot().Get().ScriptArmourHook(*owner, true);
      SendArmourEvent("ArmorDestroy", damage, row, column);
      RestorePrimitives(row, column);
      out = {&CellEntry(row, column), definition, &data->regions.Get()[row]};
    }
  }
  uint32_t rule = defaultRule;
  // A rule for this damage type replaces the default, the last match winning; type -1 keeps the
  // default.
  for (uint32_t i = 0; i < definition->overflowRuleCount && damage.damageType != -1; ++i) {
    const HealthOverflowRule& typed = definition->overflowRules.Get()[i];
    if (typed.damageType == damage.damageType) rule = typed.rule;
  }
  if (damage.mode == kArmourModePercentage) {
    damage.amount = TruncateSaturated(damage.percentage * static_cast<float>(damage.amount) * kFractionPerPercent);
  } else if (rule == kNothingPasses) {
    damage.amount = 0;
    // Fully stopped damage still leaves its source in the history, as an entry of amount 0 without
    // an end, but only if that source has none yet.
    if (preview == nullptr && hitHistory.find(HistoryKey(damage.source)) == hitHistory.end()) {
      HitEntry plain;
      plain.amount = damage.amount;
      plain.damageType = damage.damageType;
      plain.kind = DamageInfo::kPlain;
      plain.primitive = damage.primitive;
      plain.source = damage.source;
      plain.expiry = DamageInfo::kNoEnd;
      hitHistory[HistoryKey(damage.source)].push_back(plain);
    }
  } else if (rule == kPercentageKept) {
    // Takes off the full share even if the cell held less: with 30 damage, a share of 7 and a cell
    // of 5, this passes 23, while the rule below passes 25.
    damage.amount = SaturateToInt32(int64_t{damage.amount} - TruncateSaturated(static_cast<float>(damage.amount) * p));
  } else if (rule == kArmourTakesItsShare) {
    damage.amount = SaturateToInt32(int64_t{damage.amount} - taken);
  }  // kAllPasses and unknown rules leave the amount
  damage.amount = std::max(damage.amount, 0);
  return true;
}

// Returns true when armour was hit or an invulnerable cell ended the hit. What is left in
// damage.amount is what the cells let through.
bool HealthComponent::ApplyRegionCells(DamageInfo& damage, ArmourHit& out, DamagePreview* preview) {
  if (data == nullptr) return false;
  const Instance* reference = GetInstance(damage.target);
  if (reference == nullptr) reference = GetInstance(damage.source);
  float distance = kNoDistance;
  if (reference != nullptr) {
    Vector3 between = damage.hitPosition;
    between.SubAssign(reference->position);
    distance = between.Length();
  }
  bool changed = false;
  for (uint32_t row = 0; row < cells.size(); ++row) {
    const HealthRegion& region = data->regions.Get()[row];
    if (!RegionMatches(region, damage)) continue;
    const auto count = static_cast<uint32_t>(cellsPerRegion[row]);
    // Only saves work, as CellTakesHit refuses inactive cells anyway.
    if (std::none_of(cells[row].get(), cells[row].get() + count, [](const HealthCell& c) { return c.active != 0; })) {
      continue;
    }
    bool armourStopped = false;
    for (uint32_t column = 0; column < count; ++column) {
      if (!CellTakesHit(row, column, damage)) continue;
      const HealthCellDefinition* definition = CellDefinition(row, column);
      if (definition == nullptr) continue;
      HealthCell& cell = cells[row][column];
      const bool breaking = damage.mode == kArmourModeBreaking || damage.mode == kArmourModeBreakingOnce;
      if (breaking && definition->switchesSegments != 0) {
        if (CellActive(row, column)) {
          const int32_t amount = damage.amount;
          // The amount is raised just for this call and put back afterwards, so breaking armour
          // does not itself use up the hit. The larger of the two values covers cells holding more
          // than the constant.
          damage.amount = std::max(kArmourBreakingAmount, cell.value);
          const bool hit = HitArmourCell(row, column, damage, out, preview);
          damage.amount = amount;
          changed = changed || hit;
          if (damage.mode == kArmourModeBreakingOnce) {
            damage.amount = 0;
            return hit;
          }
        }
        // In the breaking modes armour cells take no part in the scaling and holding below.
        continue;
      }
      if (definition->scalesDamage != 0) {
        bool typeOrAngle = false;
        const float factor = CellFactor(*definition, damage, distance, typeOrAngle);
        const float scaled = static_cast<float>(damage.amount) * factor;
        // Factors compound from cell to cell. With 10 damage, a factor of 0.25 gives 2, while 0.05
        // gives 0.5, which is lifted to 1 so that a weak hit is not lost.
        damage.amount = scaled > kSmallestScaledHit && scaled < 1.0f ? 1 : TruncateSaturated(scaled);
        // Only a factor that is not positive makes the hit invulnerable; an amount that is 0 under
        // a positive factor leaves quietly below.
        if (damage.amount < 1 && !(factor > 0.0f)) {
          StoreLastDamage(damage);
          lastDamage.response = CellResponse(damage, CellActive(row, column));
          if (preview == nullptr) SendArmourEvent("ArmorInvulnerableHit", damage, row, column);
          return true;
        }
        if (definition->rawFlagSource != 0 && typeOrAngle) {
          damage.flags &= ~DamageInfo::kRaw;
          // The lowest bit chooses the new state: a source of 1 sets the raw flag and 2 clears it,
          // while 0 leaves it as it was.
          if ((definition->rawFlagSource & 1) != 0) damage.flags |= DamageInfo::kRaw;
        }
      }
      if (damage.amount < 1) return changed;
      if (preview == nullptr && cell.delayed == 0) {
        // An absorbing cell ends the walk at once, so later cells are untouched; its row and
        // column travel in the damage. A last stand cell marks the hit the same way, adds a hold
        // time and lets the walk go on.
        if (cell.absorbing != 0) {
          damage.flags |= DamageInfo::kKeepAlive;
          damage.heldRegion = static_cast<int32_t>(row);
          damage.heldCell = static_cast<int32_t>(column);
          return changed;
        }
        if (definition->lastStand != 0) {
          damage.flags |= DamageInfo::kKeepAlive;
          damage.heldRegion = static_cast<int32_t>(row);
          damage.heldCell = static_cast<int32_t>(column);
          damage.holdTimeMs = SecondsToMsSaturated(definition->lastStandSeconds);
        }
      }
      if (definition->switchesSegments != 0 && !armourStopped) {
        // The call stands first in the condition so that the armour is hit even when changed is
        // already true.
        changed = HitArmourCell(row, column, damage, out, preview) || changed;
      }
      if (damage.mode == kArmourModePercentage && lastDamage.damageTotal > 0) {
        // In percentage mode one armour cell is enough: the rest of this region's cells can still
        // scale the amount but no longer absorb it. The flag starts afresh for the next region.
        armourStopped = true;
      } else if (damage.amount < 1) {
        return changed;
      }
    }
  }
  return changed;
}

}  // namespace zyn
