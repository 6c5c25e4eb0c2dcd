/*
 * Decodes an objective record from bytes it borrows and does not copy. Half and Word assemble
 * values byte by byte, so host byte order and alignment do not matter, and positions and counts
 * build on their bounds checks.
 */
#include "game/ui/map/ObjectiveData.h"

#include <cstring>

#include "engine/core/log/Log.h"

namespace zyn {

uint16_t ObjectiveData::Half(uint32_t at) const {
  if (at + 2 > size_) return 0;
  return static_cast<uint16_t>(bytes_[at] | bytes_[at + 1] << 8);
}

uint32_t ObjectiveData::Word(uint32_t at) const {
  if (at + 4 > size_) return 0;
  return static_cast<uint32_t>(bytes_[at]) | static_cast<uint32_t>(bytes_[at + 1]) << 8 |
         static_cast<uint32_t>(bytes_[at + 2]) << 16 | static_cast<uint32_t>(bytes_[at + 3]) << 24;
}

float ObjectiveData::Float(uint32_t at) const {
  const uint32_t bits = Word(at);
  float value;
  std::memcpy(&value, &bits, sizeof(value));
  return value;
}

std::string_view ObjectiveData::ImagePath() const {
  if (size_ < kImagePathAt + kImagePathBytes) return {};
  const char* text = reinterpret_cast<const char*>(bytes_ + kImagePathAt);
  return {text, strnlen(text, kImagePathBytes)};
}

Vector3 ObjectiveData::WorldPosition() const {
  return {Float(kWorldAt), Float(kWorldAt + 4), Float(kWorldAt + 8), 0.0f};
}

uint32_t ObjectiveData::SubObjectiveRoom() const {
  // Offset 68 holds the count only in a primary; elsewhere the world x lies there. The size test
  // keeps the subtraction below from wrapping.
  if (Type() != kPrimaryObjective || !HasSubObjectives() || size_ < kPrimaryHeadBytes) return 0;
  // A record cut to 300 bytes holds (300 - 72) / 92 = 2 whole sub-objectives.
  const uint32_t room = (size_ - kPrimaryHeadBytes) / kSubObjectiveBytes;
  return room < kMaxSubObjectives ? room : kMaxSubObjectives;
}

uint32_t ObjectiveData::SubObjectiveCount() const {
  const uint32_t stored = Word(kSubCountAt), room = SubObjectiveRoom();
  if (stored <= room) return stored;
  Log("Objective %u lists %u sub-objectives; its record holds %u", Id(), stored, room);
  return room;
}

ObjectiveData ObjectiveData::SubObjective(uint32_t index) const {
  // Tests the stored word itself, since SubObjectiveCount would log an oversized count on each
  // call.
  if (index >= SubObjectiveRoom() || index >= Word(kSubCountAt)) return {};
  return {bytes_ + kPrimaryHeadBytes + index * kSubObjectiveBytes, kSubObjectiveBytes};
}

}  // namespace zyn
