#pragma once
// The level's battle conductor settings as they lie in the design data (found by id, read in
// place, 32-bit little-endian words). Lists inside the block are reached through byte offsets
// from the block's start (0: none), since design data is not relocated. Every count, offset
// and key is checked once, when the block becomes current (CheckConductorSettings); a refused
// block counts as none, so readers trust what they find here.
//
//   const char* why = nullptr;
//   if (!CheckConductorSettings(data, size, &why)) zyn::Log("... %s", why);
//   const CooldownChannelDef* defs = ChannelDefsOf(*settings);

#include <cstddef>
#include <cstdint>

#include "engine/navigation/LinkTraversal.h"

namespace zyn {
struct LinkMarkupRecord;
}

/// One cooldown channel's definition (20 bytes).
struct CooldownChannelDef {
  static constexpr uint8_t kRefused = 0x1;  ///< of `flags`: every request for the channel is refused
  static constexpr uint8_t kShared = 0x2;   ///< of `flags`: cooldowns may be shared, briefly taken
  int8_t key;            ///< the channel, 0..16 (other keys name no channel)
  uint8_t pad0;
  uint8_t flags;
  uint8_t pad1;
  float duration;        ///< seconds of the channel's own cooldown
  float globalDuration;  ///< seconds every channel waits after this one is used
  uint32_t linkedCount;  ///< linked channel keys (one byte each)
  uint32_t linkedKeys;   ///< offset of the linked keys in the settings block
};
static_assert(sizeof(CooldownChannelDef) == 20 && offsetof(CooldownChannelDef, linkedKeys) == 16);

/// One group: a negative id and its members (ids; a negative member names another group).
struct ConductorGroupDef {
  int32_t id;
  uint32_t memberCount;
  uint32_t members;  ///< offset of the signed 32-bit member ids in the settings block
};
static_assert(sizeof(ConductorGroupDef) == 12);

/// The settings block (192 bytes before the lists it points into).
struct ConductorSettingsBlock {
  int32_t maxActive;                ///< claimants engaging one object at once
  uint8_t baseAssaultLimit;         ///< NPCs in assault mode at once, before the difficulty bonus
  uint8_t pad0[3];
  float engagementTimeout;          ///< seconds without a refresh after which active claimants lapse
  uint32_t channelDefCount;
  uint32_t channelDefs;             ///< offset of the CooldownChannelDef list
  float alarmSeconds;               ///< how long an alarm holds new targets back
  int32_t assaultBonusEasy;         ///< added to the assault limit at difficulty 0
  int32_t assaultBonusHard;         ///< added at difficulty 2
  float readmissionDelay;           ///< seconds after an assaulter leaves before another enters
  float crowdRadius;
  int32_t tokenCount;
  float tokenInterval;              ///< seconds a taken token stays taken
  uint16_t groupCount;
  uint16_t pad1;
  int32_t spawnSettings[6];         ///< words 13..18: the level script's spawn settings
  uint32_t groups;                  ///< offset of the ConductorGroupDef list
  uint32_t linkTemplate;            ///< offset of the markup objects' link template (LinkMarkupRecord)
  zyn::LinkTraversalSettings linkTraversal;
};
static_assert(offsetof(ConductorSettingsBlock, baseAssaultLimit) == 4);
static_assert(offsetof(ConductorSettingsBlock, engagementTimeout) == 8);
static_assert(offsetof(ConductorSettingsBlock, channelDefs) == 16);
static_assert(offsetof(ConductorSettingsBlock, alarmSeconds) == 20);
static_assert(offsetof(ConductorSettingsBlock, tokenCount) == 40);
static_assert(offsetof(ConductorSettingsBlock, groupCount) == 48);
static_assert(offsetof(ConductorSettingsBlock, spawnSettings) == 52);
static_assert(offsetof(ConductorSettingsBlock, groups) == 76);
static_assert(offsetof(ConductorSettingsBlock, linkTemplate) == 80);
static_assert(offsetof(ConductorSettingsBlock, linkTraversal) == 84);
static_assert(sizeof(zyn::LinkTraversalSettings) == 108);
static_assert(sizeof(ConductorSettingsBlock) == 192);

/// Most groups a block may have (the group walk marks each group it has visited in one word).
inline constexpr uint32_t kMaxConductorGroups = 64;
/// Most tokens a block may ask for.
inline constexpr int32_t kMaxConductorTokens = 256;

/// Whether `size` bytes at `data` form settings the conductor may read: aligned, long enough,
/// every list inside the block and aligned, the groups and tokens within their limits.
/// Channel and linked keys outside 0..16 pass (they name no channel and are ignored where
/// used); a negative token count passes as no tokens. `why` (may be null) names the fault.
bool CheckConductorSettings(const void* data, uint32_t size, const char** why);

/// The lists of checked settings.
const CooldownChannelDef* ChannelDefsOf(const ConductorSettingsBlock& settings);
const uint8_t* LinkedKeysOf(const ConductorSettingsBlock& settings, const CooldownChannelDef& def);
const ConductorGroupDef* GroupsOf(const ConductorSettingsBlock& settings);
const int32_t* MembersOf(const ConductorSettingsBlock& settings, const ConductorGroupDef& group);
/// The link template, or null when the block names none.
const zyn::LinkMarkupRecord* LinkTemplateOf(const ConductorSettingsBlock& settings);
