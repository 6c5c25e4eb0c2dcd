/*
 * Builds the player's record as one fixed-size block followed by the tables it refers to.
 * PlayerRecord lays down the defaults, puts the named fields over them, then appends each table
 * that is present and stores its position and, where there is one, its count in the record.
 * Attacks go before controllers, because the controller definitions are given the attack table's
 * offset. Sense blocks are named by their distance from the record's start, the other appended
 * tables by pointer words.
 */
#include "tools/packer/objects/PlayerRecordWriter.h"

#include <cstddef>
#include <cstring>
#include <string>

#include "game/player/traversal/search/MarkupJumpProfile.h"

namespace packer {

namespace {
// Values travel as double, which holds every integer of these widths exactly, and the field's kind
// picks the stored width. Integer kinds drop the fraction (4.7 is stored as 4). The value must
// already fit its kind, as nothing is clamped here, and the field pointer must not be null, so a
// failed name lookup has to be caught earlier.
void PutField(ByteLayout& out, uint32_t record, const PlayerFieldValue& field) {
  const uint32_t at = record + field.field->offset;
  switch (field.field->kind) {
    case zyn::PlayerFieldKind::kU8: out.Put<uint8_t>(at, static_cast<uint8_t>(field.value)); break;
    case zyn::PlayerFieldKind::kU16: out.Put<uint16_t>(at, static_cast<uint16_t>(field.value)); break;
    case zyn::PlayerFieldKind::kI16: out.Put<int16_t>(at, static_cast<int16_t>(field.value)); break;
    case zyn::PlayerFieldKind::kI32: out.Put<int32_t>(at, static_cast<int32_t>(field.value)); break;
    case zyn::PlayerFieldKind::kF32: out.Put<float>(at, static_cast<float>(field.value)); break;
  }
}

// The profile and its grab-offset ids after the record; every kind's profile word points at it.
void AppendJumpProfile(ByteLayout& out, uint32_t record, const JumpProfileSource& source) {
  using zyn::MarkupJumpProfile;
  const uint32_t profile = out.Append(sizeof(MarkupJumpProfile));
  out.Put<float>(profile + offsetof(MarkupJumpProfile, capsuleLength), source.capsuleLength);
  out.Put<float>(profile + offsetof(MarkupJumpProfile, capsuleRadius), source.capsuleRadius);
  out.Put<float>(profile + offsetof(MarkupJumpProfile, apexAllowance), source.apexAllowance);
  out.Put<int32_t>(profile + offsetof(MarkupJumpProfile, intersectionKind), source.intersectionKind);
  // The source carries no segment range, so both ends get a fixed -1.
  out.Put<int32_t>(profile + offsetof(MarkupJumpProfile, lowestSegment), -1);
  out.Put<int32_t>(profile + offsetof(MarkupJumpProfile, highestSegment), -1);
  out.Put<int32_t>(profile + offsetof(MarkupJumpProfile, grabOffsetCount), static_cast<int32_t>(source.grabOffsetIds.size()));
  // An empty list is expressed by the count of 0 alone, with no array and no pointer.
  if (!source.grabOffsetIds.empty())
    out.Point(profile + offsetof(MarkupJumpProfile, grabOffsetIds), out.AppendArray(source.grabOffsetIds));
  // The slots are consecutive 4-byte words, slot 2 lying 8 bytes after slot 0. All of them share
  // this one profile, so changing it changes every markup kind.
  for (uint32_t slot = 0; slot < zyn::kMarkupProfileSlots; ++slot)
    out.Point(record + zyn::PlayerRecordField::kMarkupProfiles + 4 * slot, profile);
}
// The meter's block and its event names after the record; the record's word points at it.
void AppendAdrenalineMeter(ByteLayout& out, uint32_t record, const AdrenalineMeterSource& source) {
  using zyn::StoredAdrenalineMeter;
  const uint32_t block = out.Append(sizeof(StoredAdrenalineMeter));
  // A copy with both event words cleared, so no address from the packer's own memory can reach the
  // output. The words are set from the names below, after the struct is written, and an empty name
  // leaves its word null.
  StoredAdrenalineMeter values = source.values;
  values.activationEvent = nullptr;
  values.cooldownEvent = nullptr;
  out.Put(block, values);
  if (!source.activationEvent.empty())
    out.Point(block + offsetof(StoredAdrenalineMeter, activationEvent), out.AppendText(source.activationEvent));
  if (!source.cooldownEvent.empty())
    out.Point(block + offsetof(StoredAdrenalineMeter, cooldownEvent), out.AppendText(source.cooldownEvent));
  out.Point(record + zyn::PlayerRecordField::kAdrenalineMeter, block);
}
}  // namespace

// Works in two passes that must agree: the first adds up the size, the second copies the same
// items in the same order. Two bands with 3 and 1 conditions take one head, two band heads and
// four conditions. Anything added to the second pass has to be counted in the first, or the copy
// runs past the end.
std::vector<uint8_t> SenseDefinitionBlock(const SenseDefinitionSource& sense) {
  // Room for the whole block up front: the head, then each band's head and conditions, so
  // the writes below never move it (and GCC 12's -O3 bounds check sees no reallocation).
  size_t bytes = sizeof(zyn::SenseDefinitionHead);
  for (const SenseBandSource& band : sense.bands)
    bytes += sizeof(zyn::SenseBandHead) + band.conditions.size() * sizeof(zyn::SenseCondition);
  std::vector<uint8_t> block(bytes);
  size_t at = 0;
  // Copies to the cursor and moves it on, so the order of the calls is the stored order.
  const auto put = [&block, &at](const void* value, size_t size) {
    std::memcpy(block.data() + at, value, size);
    at += size;
  };
  // The head also records the size of the whole block, itself included.
  const zyn::SenseDefinitionHead head = {sense.flags, sense.secondFlags, static_cast<uint32_t>(sense.bands.size()),
                                         static_cast<uint32_t>(bytes)};
  put(&head, sizeof head);
  for (const SenseBandSource& band : sense.bands) {
    // The condition count is stored in 16 bits, so a band can hold at most 65535 conditions.
    const zyn::SenseBandHead bandHead = {static_cast<uint16_t>(band.conditions.size()),
                                         static_cast<uint8_t>(band.eyeFrame ? 1 : 0), 0};
    put(&bandHead, sizeof bandHead);
    for (const zyn::SenseCondition& condition : band.conditions) put(&condition, sizeof condition);
  }
  return block;
}

const zyn::PlayerRecordFieldName* FindPlayerRecordField(const std::string& name) {
  // The table ends with an entry whose name is null. The result points into that table, so callers
  // neither own nor free it.
  for (const zyn::PlayerRecordFieldName* field = zyn::kPlayerRecordFieldNames; field->name != nullptr; ++field)
    if (name == field->name) return field;
  return nullptr;
}

// Later writes win: named fields go over the defaults, and a table's words go over any named field
// at the same offset, but only when that table is present. The hair templates and the stick frame
// count are written unconditionally.
ByteLayout PlayerRecord(const PlayerRecordSource& player) {
  using zyn::PlayerObjectRecord;
  ByteLayout out;
  const uint32_t record = out.Append(zyn::kPlayerRecordSize);
  out.Put(record, PlayerObjectRecord{});
  out.Put<uint32_t>(record + offsetof(PlayerObjectRecord, controllerCount), static_cast<uint32_t>(player.controllers.size()));
  for (const PlayerFieldValue& field : player.fields) PutField(out, record, field);
  // Stays 0 when there are no attacks and is passed on like that. The record is appended first, so
  // a real table lies behind it and cannot have offset 0.
  uint32_t attackTable = 0;
  if (!player.attacks.empty()) {
    attackTable = AppendMeleeTables(out, player.attacks).attacks;
    out.Point(record + zyn::PlayerRecordField::kMeleeAttackTable, attackTable);
    out.Put<uint32_t>(record + zyn::PlayerRecordField::kMeleeAttackCount, static_cast<uint32_t>(player.attacks.size()));
  }
  if (!player.controllers.empty()) {
    out.Point(record + offsetof(PlayerObjectRecord, controllerDefinitions),
              AppendStateControlDefinitions(out, player.controllers, attackTable));
  }
  // Slots are fixed by index: sense 3 uses the word at +12 even when senses 0 to 2 are absent. An
  // absent sense leaves its word as it was.
  for (uint32_t i = 0; i < zyn::kSenseCount; ++i) {
    if (!player.senses[i].present) continue;
    const std::vector<uint8_t> block = SenseDefinitionBlock(player.senses[i]);
    const uint32_t at = out.AppendArray(block);
    // A plain Put rather than Point, because the word holds a distance within the data and not an
    // address.
    out.Put<uint32_t>(record + zyn::PlayerRecordField::kSenseDefinitions + 4 * i, at - record);
  }
  if (player.jumpProfile.present) AppendJumpProfile(out, record, player.jumpProfile);
  if (!player.predictionRequests.empty()) {
    out.Point(record + zyn::PlayerRecordField::kPredictionRequests, out.AppendArray(player.predictionRequests));
    out.Put<uint32_t>(record + zyn::PlayerRecordField::kPredictionRequestCount,
                      static_cast<uint32_t>(player.predictionRequests.size()));
  }
  if (!player.limbLocks.empty()) {
    out.Point(record + zyn::PlayerRecordField::kLimbLockDefinitions, out.AppendArray(player.limbLocks));
    // This count is a 16-bit word, unlike the 32-bit counts of the tables around it.
    out.Put<uint16_t>(record + zyn::PlayerRecordField::kLimbLockCount, static_cast<uint16_t>(player.limbLocks.size()));
  }
  if (player.adrenalineMeter.present) AppendAdrenalineMeter(out, record, player.adrenalineMeter);
  if (!player.hairSections.empty()) {
    out.Point(record + zyn::PlayerRecordField::kHairProfiles, out.AppendArray(player.hairSections));
    // The list holds sections, not profiles, four to each: 8 sections count as 2 profiles. The
    // length should be a multiple of four, since the division drops a remainder.
    out.Put<uint32_t>(record + zyn::PlayerRecordField::kHairProfileCount,
                      static_cast<uint32_t>(player.hairSections.size() / zyn::kHairProfileCount));
  }
  for (uint32_t i = 0; i < zyn::kHairTemplateChoices; ++i)
    out.Put(record + zyn::PlayerRecordField::kHairTemplates + i * static_cast<uint32_t>(sizeof(zyn::HairTemplate)),
            player.hairTemplates[i]);
  // The frames lie inside the record in a fixed space for four, and the number is not checked
  // here. The caller must keep to that limit, or the copies would run into the bytes that follow.
  out.Put<uint8_t>(record + zyn::PlayerRecordField::kStickFrameCount, static_cast<uint8_t>(player.stickFrames.size()));
  for (size_t i = 0; i < player.stickFrames.size(); ++i)
    out.Put(record + zyn::PlayerRecordField::kStickFrames + static_cast<uint32_t>(i * sizeof(zyn::StickFrameDesc)),
            player.stickFrames[i]);
  return out;
}

}  // namespace packer
