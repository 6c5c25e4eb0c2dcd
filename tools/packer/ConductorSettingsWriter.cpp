/*
 * Turns conductor settings into one relocatable byte block and parses the text lines that fill
 * those settings. WriteConductorSettings fills the fixed block, reserves room for the definition
 * arrays behind it, then appends each definition's keys or members and stores their offsets.
 * ReadConductorLine handles one line per call and adds to the same source, so it is called for
 * each line before the source is written. The helpers PutAt and Reserve split the work: Reserve
 * makes the room, PutAt fills it.
 */
#include "tools/packer/ConductorSettingsWriter.h"

#include <cstring>

#include "game/npc/conductor/ConductorSettings.h"

namespace packer {
namespace {

// Overwrites bytes that must already exist; it does not grow the vector.
template <typename Value>
void PutAt(std::vector<uint8_t>& bytes, size_t at, const Value& value) {
  std::memcpy(bytes.data() + at, &value, sizeof value);
}

// Appends `size` zero bytes at a multiple of `align`; their offset.
uint32_t Reserve(std::vector<uint8_t>& bytes, size_t size, size_t align) {
  while (bytes.size() % align != 0) bytes.push_back(0);
  const size_t at = bytes.size();
  bytes.resize(at + size);
  // Callers keep this offset rather than a pointer, because a later Reserve may move the vector's
  // storage.
  return static_cast<uint32_t>(at);
}

// Sets the message and returns false, so a caller can refuse a line in a single return statement.
bool RefuseConductorLine(std::string* problem, const char* what) {
  *problem = what;
  return false;
}

}  // namespace

std::vector<uint8_t> WriteConductorSettings(const ConductorSettingsSource& source) {
  ConductorSettingsBlock block = {};
  block.maxActive = source.maxActive;
  // The block stores this limit in one byte, so it has to be at most 255; ReadConductorLine
  // refuses larger values.
  block.baseAssaultLimit = static_cast<uint8_t>(source.baseAssaultLimit);
  block.engagementTimeout = source.engagementTimeout;
  block.alarmSeconds = source.alarmSeconds;
  block.assaultBonusEasy = source.assaultBonusEasy;
  block.assaultBonusHard = source.assaultBonusHard;
  block.readmissionDelay = source.readmissionDelay;
  block.crowdRadius = source.crowdRadius;
  block.tokenCount = source.tokenCount;
  block.tokenInterval = source.tokenInterval;
  std::memcpy(block.spawnSettings, source.spawnSettings, sizeof block.spawnSettings);
  block.channelDefCount = static_cast<uint32_t>(source.channels.size());
  block.groupCount = static_cast<uint16_t>(source.groups.size());
  block.linkTraversal.enabled = source.traversalEnabled ? 1 : 0;
  block.linkTraversal.rangeCheck = source.traversalRangeCheck ? 1 : 0;
  block.linkTraversal.climbDegrees = source.climbDegrees;
  block.linkTraversal.dropDegrees = source.dropDegrees;
  // The entries are copied as raw memory, so one must be exactly as large as a row of 8 floats.
  static_assert(sizeof(zyn::LinkTraversalEntry) == sizeof source.traversalEntries[0]);
  std::memcpy(block.linkTraversal.entries, source.traversalEntries, sizeof block.linkTraversal.entries);

  // The vector starts at the block's size so that everything reserved lands after it. The block is
  // copied in at the end, once its counts and offsets are set.
  std::vector<uint8_t> bytes(sizeof block);
  if (!source.channels.empty())
    block.channelDefs = Reserve(bytes, sizeof(CooldownChannelDef) * source.channels.size(), 4);
  // Both definition arrays are reserved before any keys or members, so each array stays contiguous
  // and can be indexed from one offset. An empty list reserves nothing and leaves its offset 0.
  if (!source.groups.empty()) block.groups = Reserve(bytes, sizeof(ConductorGroupDef) * source.groups.size(), 4);
  for (size_t i = 0; i < source.channels.size(); ++i) {
    const ConductorChannelSource& channel = source.channels[i];
    CooldownChannelDef def = {};
    def.key = static_cast<int8_t>(channel.key);
    def.flags = static_cast<uint8_t>(channel.flags);
    def.duration = channel.duration;
    def.globalDuration = channel.globalDuration;
    def.linkedCount = static_cast<uint32_t>(channel.linked.size());
    // Linked keys are single bytes and need no alignment. Keys ending at offset 203 are followed
    // by one zero byte when the next reservation asks for a multiple of 4.
    if (def.linkedCount != 0) def.linkedKeys = Reserve(bytes, def.linkedCount, 1);
    for (size_t k = 0; k < channel.linked.size(); ++k)
      bytes[def.linkedKeys + k] = static_cast<uint8_t>(static_cast<int8_t>(channel.linked[k]));
    // The definition is stored only now, because its linkedKeys offset was not known until the
    // keys had been reserved.
    PutAt(bytes, block.channelDefs + i * sizeof def, def);
  }
  for (size_t i = 0; i < source.groups.size(); ++i) {
    const ConductorGroupSource& group = source.groups[i];
    // The members offset starts at 0 and stays so for a group without members.
    ConductorGroupDef def = {group.id, static_cast<uint32_t>(group.members.size()), 0};
    if (def.memberCount != 0) def.members = Reserve(bytes, sizeof(int32_t) * def.memberCount, 4);
    for (size_t m = 0; m < group.members.size(); ++m) PutAt(bytes, def.members + m * sizeof(int32_t), group.members[m]);
    PutAt(bytes, block.groups + i * sizeof def, def);
  }
  while (bytes.size() % 4 != 0) bytes.push_back(0);
  PutAt(bytes, 0, block);
  return bytes;
}

// The key has already been taken from the line, so the stream starts at the word after it. On
// failure the caller gets false and a message.
bool ReadConductorLine(const std::string& key, std::istringstream& words, ConductorSettingsSource* source,
                       std::string* problem) {
  std::string extra;
  if (key == "conductor-channel") {
    ConductorChannelSource channel;
    if (!(words >> channel.key >> channel.flags >> channel.duration >> channel.globalDuration))
      return RefuseConductorLine(problem, "expected conductor-channel KEY FLAGS DURATION GLOBAL [LINKED...]");
    int32_t linked = 0;
    while (words >> linked) channel.linked.push_back(linked);
    // The loop above stops at the first word it cannot parse. If that happened before the end of
    // the line, as with "4 x", the line is refused instead of being cut short.
    if (!words.eof()) return RefuseConductorLine(problem, "linked channel keys must be numbers");
    // The channel is added only after all checks, so a refused line leaves the list as it was.
    source->channels.push_back(channel);
    return true;
  }
  if (key == "conductor-group") {
    ConductorGroupSource group;
    // Ids of 0 and above are refused because a negative member id is what names a group.
    if (!(words >> group.id) || group.id >= 0) return RefuseConductorLine(problem, "expected conductor-group NEGATIVE-ID MEMBER...");
    int32_t member = 0;
    while (words >> member) group.members.push_back(member);
    if (!words.eof()) return RefuseConductorLine(problem, "group members must be numbers");
    source->groups.push_back(group);
    return true;
  }
  if (key != "conductor") return RefuseConductorLine(problem, "not a conductor line");
  std::string name;
  if (!(words >> name)) return RefuseConductorLine(problem, "expected conductor NAME VALUE...");
  // Values are read straight into the source, so a refused setting line may already have changed
  // some of them.
  bool read = false;
  if (name == "max-active") read = static_cast<bool>(words >> source->maxActive);
  else if (name == "assault-limit") read = static_cast<bool>(words >> source->baseAssaultLimit) && source->baseAssaultLimit <= 255;
  else if (name == "engagement-timeout") read = static_cast<bool>(words >> source->engagementTimeout);
  else if (name == "alarm-seconds") read = static_cast<bool>(words >> source->alarmSeconds);
  else if (name == "assault-bonus") read = static_cast<bool>(words >> source->assaultBonusEasy >> source->assaultBonusHard);
  else if (name == "readmission-delay") read = static_cast<bool>(words >> source->readmissionDelay);
  else if (name == "crowd-radius") read = static_cast<bool>(words >> source->crowdRadius);
  else if (name == "tokens") read = static_cast<bool>(words >> source->tokenCount >> source->tokenInterval);
  else if (name == "link-traversal") {
    // The switches are read as integers, and any value other than 0 turns them on.
    int32_t enabled = 0, rangeCheck = 0;
    read = static_cast<bool>(words >> enabled >> rangeCheck >> source->climbDegrees >> source->dropDegrees);
    source->traversalEnabled = enabled != 0;
    source->traversalRangeCheck = rangeCheck != 0;
  } else if (name == "traversal-entry") {
    uint32_t index = 0;
    read = static_cast<bool>(words >> index) && index < 3;
    // Testing read first keeps an index of 3 or more from ever reaching the array, and stops at
    // the first value that fails to parse.
    for (uint32_t i = 0; read && i < 8; ++i) read = static_cast<bool>(words >> source->traversalEntries[index][i]);
  } else {
    return RefuseConductorLine(problem, "unknown conductor setting");
  }
  // A leftover word refuses the line as well: "max-active 2 5" fails even though 2 was read.
  if (!read || (words >> extra)) return RefuseConductorLine(problem, "bad conductor setting values");
  return true;
}

}  // namespace packer
