#pragma once
// One corpse group's settings, a 208-byte record of the game settings read in place: the
// group's key, how corpses score (age, distance from the players, time unseen, bonuses), the
// score from which they go, the normal and reduced limits and when the reduced ones apply, and
// the interaction record every corpse of the group offers.
//
//   const CorpseGroupSettings* settings = AsCheckedCorpseGroupSettings(bytes, size, &why);

#include <cstddef>
#include <cstdint>

#include "engine/instance/units/UnitAiData.h"

struct CorpseGroupSettings {
  uint32_t groupKey;
  uint32_t reserved4;
  float ageScore;             ///< per second of age
  float distanceScore;        ///< per unit of (distance to the nearest player x 0.01)
  float unseenScore;          ///< per second since last seen
  float unseenScoreCap;
  float flaggedBonus;         ///< when the entry's flag bit 0 is set
  float lootBonus;            ///< when its loot is ready to give
  float removalScore;         ///< corpses scoring at least this go once the soft limit is reached
  uint32_t softLimit;
  uint32_t hardLimit;
  float reducedBelowRate;     ///< updates a second below which the reduced limits apply
  float rateWindowSeconds;
  uint32_t reducedBelowFreeKb;  ///< free game-heap memory below which the reduced limits apply
  uint32_t reducedSoftLimit;
  uint32_t reducedHardLimit;
  uint32_t drawableValue;     ///< handed to a new corpse's drawable
  float settleSeconds;        ///< before a corpse is scored normally
  uint8_t reserved72[8];
  zyn::SquadMarker recordTemplate;  ///< the interaction record each corpse offers
};
static_assert(sizeof(CorpseGroupSettings) == 208);
static_assert(offsetof(CorpseGroupSettings, removalScore) == 32 && offsetof(CorpseGroupSettings, softLimit) == 36);
static_assert(offsetof(CorpseGroupSettings, reducedBelowRate) == 44 && offsetof(CorpseGroupSettings, drawableValue) == 64);
static_assert(offsetof(CorpseGroupSettings, settleSeconds) == 68 && offsetof(CorpseGroupSettings, recordTemplate) == 80);

/// The records of `count` settings at `bytes` when they lie whole inside the section, on a
/// word boundary, with finite scores and a rate window that is a number; else null with
/// `why` (never null) set.
const CorpseGroupSettings* AsCheckedCorpseGroupSettings(const void* bytes, uint32_t count, const void* section,
                                                        size_t size, const char** why);
