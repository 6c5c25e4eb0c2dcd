#pragma once
// Writes the battle conductor's settings (design data) in the layout the conductor reads
// (game/npc/conductor/ConductorSettings.h): the fixed block, then the channel definitions,
// the groups, their linked keys and member ids, reached through offsets from the block's start.
// Readable lines ("conductor KEY VALUE...", "conductor-channel ...", "conductor-group ...")
// fill the source.
//
//   packer::ConductorSettingsSource source;
//   source.maxActive = 2;
//   source.channels.push_back({3, 0, 2.0f, 0.5f, {4}});
//   std::vector<uint8_t> bytes = packer::WriteConductorSettings(source);

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace packer {

struct ConductorChannelSource {
  int32_t key = 0;
  uint32_t flags = 0;             ///< bit 0 refused, bit 1 shared
  float duration = 0.0f;          ///< seconds
  float globalDuration = 0.0f;    ///< seconds
  std::vector<int32_t> linked;    ///< linked channel keys
};

struct ConductorGroupSource {
  int32_t id = -1;                ///< negative
  std::vector<int32_t> members;   ///< ids; negative ones name groups
};

struct ConductorSettingsSource {
  int32_t maxActive = 1;
  uint32_t baseAssaultLimit = 1;
  float engagementTimeout = 8.0f;
  float alarmSeconds = 5.0f;
  int32_t assaultBonusEasy = 0;
  int32_t assaultBonusHard = 0;
  float readmissionDelay = 0.0f;
  float crowdRadius = 0.0f;
  int32_t tokenCount = 0;
  float tokenInterval = 0.0f;
  int32_t spawnSettings[6] = {};
  std::vector<ConductorChannelSource> channels;
  std::vector<ConductorGroupSource> groups;
  bool traversalEnabled = false;
  bool traversalRangeCheck = false;
  float climbDegrees = 0.0f;
  float dropDegrees = 0.0f;
  float traversalEntries[3][8] = {};
};

std::vector<uint8_t> WriteConductorSettings(const ConductorSettingsSource& source);

/// Reads one line's key and the rest of its words into the source: "conductor NAME VALUE..."
/// (max-active, assault-limit, engagement-timeout, alarm-seconds, assault-bonus EASY HARD,
/// readmission-delay, crowd-radius, tokens COUNT INTERVAL, link-traversal ENABLE RANGE CLIMB
/// DROP, traversal-entry INDEX EIGHT-FLOATS), "conductor-channel KEY FLAGS DURATION GLOBAL
/// [LINKED...]" and "conductor-group ID MEMBER...". False with `problem` for a bad line.
bool ReadConductorLine(const std::string& key, std::istringstream& words, ConductorSettingsSource* source,
                       std::string* problem);

}  // namespace packer
