/*
 * Copies a grapple's launch settings out of raw record bytes, letting nothing reach the caller
 * until size, tag and speed have passed their checks. The item lookup finds the bytes through the
 * instance's object data and hands them to the record reader.
 */
#include "game/components/families/gear/GrappleLaunchWords.h"

#include <cmath>
#include <cstring>

#include "engine/instance/Instance.h"
#include "engine/instance/objects/ObjectFamilyHandlers.h"

namespace zyn {

namespace {

template <typename T>
T ReadLaunchWord(std::span<const std::byte> bytes, size_t offset) {
  // Copied bytewise because a record offset need not be aligned for T.
  T value;
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

}  // namespace

bool ReadGrappleLaunchWords(std::span<const std::byte> record, GrappleLaunchWords* out, const char** why) {
  using L = GrappleLaunchLayout;
  if (record.size() < L::kLaunchSize) {
    *why = "grapple record shorter than its launch words";
    return false;
  }
  // The size check has to come first: FamilyOfRecord gets only a pointer and no length.
  if (FamilyOfRecord(record.data()) == 0) {
    *why = "grapple record without the family tag";
    return false;
  }
  GrappleLaunchWords words;
  words.launchMarker = ReadLaunchWord<int16_t>(record, L::kLaunchMarker);
  words.ropeKind = ReadLaunchWord<uint16_t>(record, L::kRopeKind);
  words.launchSpeed = ReadLaunchWord<float>(record, L::kLaunchSpeed);
  if (!std::isfinite(words.launchSpeed)) {
    *why = "grapple launch speed is not a number";
    return false;
  }
  // A record of 572 to 2537 bytes still succeeds, with its rope values left at 0. The last value
  // starts at 2532 + 2 * 2 = 2536 and ends at 2538.
  if (record.size() >= L::kSize) {
    for (size_t i = 0; i < L::kRopeValueCount; ++i)
      words.ropeValues[i] = ReadLaunchWord<int16_t>(record, L::kRopeValues + i * sizeof(int16_t));
  }
  *out = words;
  return true;
}

bool FindGrappleLaunchWords(const Instance& item, GrappleLaunchWords* out) {
  const ObjectData* data = item.objectData;
  if (data == nullptr || data->familyRecord == nullptr) return false;
  const char* why = nullptr;
  const std::span<const std::byte> bytes(static_cast<const std::byte*>(data->familyRecord), data->familyRecordSize);
  return ReadGrappleLaunchWords(bytes, out, &why);
}

}  // namespace zyn
