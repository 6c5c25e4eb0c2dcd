/*
 * Turns the raw bytes of a player record into checked sense definitions. ReadSenseDefinitions
 * follows the offset of each sense and hands the bytes from there to ParseSenseDefinition, which
 * copies the head, bands and conditions one after another and scales the angle directions. Sizes
 * are checked before each read, and a problem comes back as a fixed message, with null for
 * success.
 */
#include "game/player/senses/SenseDefinition.h"

#include <cmath>
#include <cstring>

#include "game/player/records/PlayerRecord.h"
#include "platform/processor/PortableMath.h"

namespace zyn {

namespace sense_definition {

// The condition kinds whose three floats are a direction in the sensor frame.
bool CarriesDirection(int16_t kind) { return kind >= 4 && kind <= 6; }

// Scales a direction to unit length once, in the player's copy; a zero direction stays zero
// (it would otherwise become not-a-number).
void NormaliseDirection(float (&v)[3]) {
  const float lengthSquared = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
  // Written as a negation so that a NaN length is caught along with zero; an infinite one is
  // zeroed too. Otherwise (0, 3, 4) has the squared length 25 and becomes about (0, 0.6, 0.8).
  if (!(lengthSquared > 0.0f) || !std::isfinite(lengthSquared)) {
    v[0] = v[1] = v[2] = 0.0f;
    return;
  }
  const float scale = InverseSqrtEstimate(lengthSquared);
  for (float& c : v) c *= scale;
}

}  // namespace sense_definition

const char* ParseSenseDefinition(const void* block, size_t size, SenseDefinition* out) {
  *out = SenseDefinition{};
  const auto* bytes = static_cast<const uint8_t*>(block);
  if (block == nullptr) return "the sense definition is missing";
  SenseDefinitionHead head;
  if (size < sizeof head) return "the sense definition is shorter than its head";
  std::memcpy(&head, bytes, sizeof head);
  if (head.bytes < sizeof head || head.bytes > size) return "the sense definition's size passes its section";
  if (head.bandCount > kMaxSenseBands) return "the sense definition has too many bands";
  // Filled apart from out, so a failure halfway leaves the caller with the empty definition set at
  // the start.
  SenseDefinition read;
  read.flags = head.flags;
  read.secondFlags = head.secondFlags;
  read.bandCount = head.bandCount;
  size_t at = sizeof head;
  for (uint32_t b = 0; b < head.bandCount; ++b) {
    SenseBandHead band;
    // The position never passes head.bytes, so the subtraction cannot wrap. One band with two
    // conditions needs 16 + 4 + 40 = 60 bytes.
    if (head.bytes - at < sizeof band) return "a sense band passes its definition";
    std::memcpy(&band, bytes + at, sizeof band);
    at += sizeof band;
    if (band.conditionCount > kMaxSenseConditions) return "a sense band has too many conditions";
    const size_t conditionBytes = size_t{band.conditionCount} * sizeof(SenseCondition);
    if (head.bytes - at < conditionBytes) return "a sense band's conditions pass its definition";
    SenseBandDefinition& into = read.bands[b];
    into.conditionCount = band.conditionCount;
    into.eyeFrame = band.eyeFrame != 0;
    if (conditionBytes != 0) std::memcpy(into.conditions, bytes + at, conditionBytes);
    at += conditionBytes;
    for (uint32_t c = 0; c < into.conditionCount; ++c)
      if (sense_definition::CarriesDirection(into.conditions[c].kind))
        sense_definition::NormaliseDirection(into.conditions[c].values);
  }
  *out = read;
  return nullptr;
}

// The senses are read independently: a bad one does not stop the others, and only the first
// message is kept.
const char* ReadSenseDefinitions(const void* record, size_t size, SenseDefinition (&out)[kSenseCount],
                                 bool (&present)[kSenseCount]) {
  const char* first = nullptr;
  const auto* bytes = static_cast<const uint8_t*>(record);
  for (uint32_t i = 0; i < kSenseCount; ++i) {
    out[i] = SenseDefinition{};
    present[i] = false;
    const size_t slot = PlayerRecordField::kSenseDefinitions + 4 * i;
    // A record too short to hold the slot counts as having no definition, just like an offset of
    // 0, and neither is reported as a problem.
    if (record == nullptr || size < slot + 4) continue;
    uint32_t offset;
    std::memcpy(&offset, bytes + slot, sizeof offset);
    if (offset == 0) continue;
    // A definition lies past the record's fixed fields, inside its section.
    const char* problem = offset < kPlayerRecordSize || offset >= size
                              ? "a sense definition's offset lies outside the player record"
                              : ParseSenseDefinition(bytes + offset, size - offset, &out[i]);
    if (problem == nullptr) present[i] = true;
    else if (first == nullptr) first = problem;
  }
  return first;
}

}  // namespace zyn
