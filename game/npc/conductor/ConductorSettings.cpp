/*
 * Checks a raw settings block once and then turns its byte offsets into typed pointers. The check
 * works from the outside in: the block itself, then each list, then the lists those entries point
 * to, so nothing is read before its bounds are known. The accessors repeat none of this and rely
 * on a block that has passed.
 */
#include "game/npc/conductor/ConductorSettings.h"

#include "engine/instance/units/UnitNavigationData.h"

namespace {

const uint8_t* BytesOf(const ConductorSettingsBlock& settings) { return reinterpret_cast<const uint8_t*>(&settings); }

// Always returns false, so a failed check can set the reason and leave in one statement.
bool RefuseSettings(const char** why, const char* reason) {
  if (why != nullptr) *why = reason;
  return false;
}

// Whether `count` items of `stride` bytes at `offset` lie inside the block, aligned to `align`.
bool ListFits(uint32_t size, uint32_t offset, uint64_t count, uint32_t stride, uint32_t align) {
  // An empty list passes whatever its offset holds; the accessors answer null for a count of 0 and
  // never use that offset.
  if (count == 0) return true;
  // The offset must lie past the fixed part of the block, and ruling out offset > size here keeps
  // the unsigned subtraction below from wrapping.
  if (offset < sizeof(ConductorSettingsBlock) || offset % align != 0 || offset > size) return false;
  // The 64-bit count keeps the product from overflowing. With size 232, offset 192 and stride 20,
  // two items need 40 of the 40 bytes left and fit; three need 60 and do not.
  return count * stride <= size - offset;
}

}  // namespace

bool CheckConductorSettings(const void* data, uint32_t size, const char** why) {
  if (data == nullptr) return RefuseSettings(why, "no settings");
  // List offsets are checked relative to the block's start, so their alignment holds in memory
  // only if the start is aligned too.
  if (reinterpret_cast<uintptr_t>(data) % alignof(ConductorSettingsBlock) != 0) return RefuseSettings(why, "misaligned block");
  if (size < sizeof(ConductorSettingsBlock)) return RefuseSettings(why, "block too short");
  const auto& settings = *static_cast<const ConductorSettingsBlock*>(data);
  if (!ListFits(size, settings.channelDefs, settings.channelDefCount, sizeof(CooldownChannelDef), 4))
    return RefuseSettings(why, "channel definitions outside the block");
  // Safe to walk only now that the list is known to fit; each entry's linked keys are then checked
  // in turn, as single bytes without alignment needs.
  const CooldownChannelDef* defs = ChannelDefsOf(settings);
  for (uint32_t i = 0; i < settings.channelDefCount; ++i)
    if (!ListFits(size, defs[i].linkedKeys, defs[i].linkedCount, 1, 1)) return RefuseSettings(why, "linked keys outside the block");
  if (settings.groupCount > kMaxConductorGroups) return RefuseSettings(why, "too many groups");
  if (!ListFits(size, settings.groups, settings.groupCount, sizeof(ConductorGroupDef), 4))
    return RefuseSettings(why, "groups outside the block");
  const ConductorGroupDef* groups = GroupsOf(settings);
  for (uint32_t i = 0; i < settings.groupCount; ++i)
    if (!ListFits(size, groups[i].members, groups[i].memberCount, sizeof(int32_t), 4))
      return RefuseSettings(why, "group members outside the block");
  if (settings.tokenCount > kMaxConductorTokens) return RefuseSettings(why, "too many tokens");
  // The template has no count, so offset 0 marks its absence and must skip the bounds test, which
  // would refuse it.
  if (settings.linkTemplate != 0 && !ListFits(size, settings.linkTemplate, 1, sizeof(zyn::LinkMarkupRecord), 4))
    return RefuseSettings(why, "link template outside the block");
  return true;
}

// The pointer aims into the block itself, so it is valid only as long as the block's memory is.
const CooldownChannelDef* ChannelDefsOf(const ConductorSettingsBlock& settings) {
  return settings.channelDefCount == 0 ? nullptr
                                       : reinterpret_cast<const CooldownChannelDef*>(BytesOf(settings) + settings.channelDefs);
}

const uint8_t* LinkedKeysOf(const ConductorSettingsBlock& settings, const CooldownChannelDef& def) {
  return def.linkedCount == 0 ? nullptr : BytesOf(settings) + def.linkedKeys;
}

const ConductorGroupDef* GroupsOf(const ConductorSettingsBlock& settings) {
  return settings.groupCount == 0 ? nullptr : reinterpret_cast<const ConductorGroupDef*>(BytesOf(settings) + settings.groups);
}

const int32_t* MembersOf(const ConductorSettingsBlock& settings, const ConductorGroupDef& group) {
  return group.memberCount == 0 ? nullptr : reinterpret_cast<const int32_t*>(BytesOf(settings) + group.members);
}

const zyn::LinkMarkupRecord* LinkTemplateOf(const ConductorSettingsBlock& settings) {
  return settings.linkTemplate == 0 ? nullptr
                                    : reinterpret_cast<const zyn::LinkMarkupRecord*>(BytesOf(settings) + settings.linkTemplate);
}
