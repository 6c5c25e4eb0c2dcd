/*
 * Manages script values that each own one heap anchor through a 32-bit word, and answers natives
 * about the anchor's pose. Construct clears the word, Assign gives the destination its own clone,
 * and Destroy deletes the anchor, with replacement and deletion both passing through
 * SetAnchorValue. The natives read the pose through two helpers that fall back to zeros when there
 * is no anchor.
 */
#include "engine/script/natives/instances/AnchorValues.h"

#include <cstring>

#include "engine/core/Ptr32.h"
#include "engine/core/math/Matrix.h"
#include "engine/instance/hierarchy/InstanceAnchor.h"
#include "engine/script/execution/ScriptAddress.h"
#include "engine/script/values/ScriptValue.h"
#include "engine/script/natives/NativeArguments.h"

namespace zyn {

namespace {

void StoreFourFloats(void* result, float x, float y, float z, float w) {
  if (result == nullptr) return;
  const float words[4] = {x, y, z, w};
  memcpy(result, words, sizeof words);
}

void AnchorPosition(void* self, uint32_t, const uint32_t*, void* result) {
  const Vector3 at = AnchorValuePosition(static_cast<uint8_t*>(self));
  StoreFourFloats(result, at.x, at.y, at.z, at.w);
}

void AnchorRotationNative(void* self, uint32_t, const uint32_t*, void* result) {
  const Euler angles = AnchorValueRotation(static_cast<uint8_t*>(self));
  if (result == nullptr) return;
  // Copied whole, so the fourth member keeps its own bits instead of being turned into a float.
  memcpy(result, &angles, sizeof angles);
}

void AnchorOffset(void* self, uint32_t n, const uint32_t* a, void* result) {
  const uint8_t* other = ScriptAddress(WordArgument(n, a, 0));
  // A null address leaves the result unwritten, while a value without an anchor counts as standing
  // at the origin. From (1, 2, 3) to (4, 6, 3) the offset is (3, 4, 0).
  if (other == nullptr) return;
  const Vector3 from = AnchorValuePosition(static_cast<uint8_t*>(self));
  const Vector3 to = AnchorValuePosition(other);
  StoreFourFloats(result, to.x - from.x, to.y - from.y, to.z - from.z, 0.0f);
}

void AnchorTurn(void* self, uint32_t n, const uint32_t* a, void* result) {
  const uint8_t* other = ScriptAddress(WordArgument(n, a, 0));
  if (other == nullptr) return;
  const Euler from = AnchorValueRotation(static_cast<uint8_t*>(self));
  const Euler to = AnchorValueRotation(other);
  // A plain difference for each angle, with no wrapping: from 3.0 to -3.0 gives -6.0.
  StoreFourFloats(result, to.x - from.x, to.y - from.y, to.z - from.z, 0.0f);
}

template <uint32_t row>
void MatrixRow(void* self, uint32_t, const uint32_t*, void* result) {
  Matrix matrix;
  // The matrix is rebuilt from the rotation on each call, and one row of it is answered.
  MatrixFromEulerZYX(&matrix, AnchorValueRotation(static_cast<uint8_t*>(self)));
  StoreFourFloats(result, matrix.m[row][0], matrix.m[row][1], matrix.m[row][2], matrix.m[row][3]);
}

constexpr BuiltNative kAnchorNatives[] = {{0, &AnchorPosition},     {1, &AnchorRotationNative},     {2, &AnchorOffset},      {3, &AnchorTurn},
                                          {4, &MatrixRow<0>}, {5, &MatrixRow<1>}, {6, &MatrixRow<2>}};

}  // namespace

IAnchor* AnchorOfValue(const uint8_t* value) {
  return value != nullptr ? Ptr32<IAnchor>::FromWord(LoadWord(value)).Get() : nullptr;
}

void SetAnchorValue(uint8_t* value, IAnchor* anchor) {
  if (value == nullptr) return;
  // The old anchor is deleted before the new word is stored, so the anchor passed in must not be
  // the one this value already owns.
  delete AnchorOfValue(value);
  StoreWord(value, Ptr32<IAnchor>(anchor).Word());
}

Vector3 AnchorValuePosition(const uint8_t* value) {
  Vector3 at{0.0f, 0.0f, 0.0f, 0.0f};
  if (IAnchor* anchor = AnchorOfValue(value)) anchor->GetPosition(&at);
  return at;
}

Euler AnchorValueRotation(const uint8_t* value) {
  Euler angles{0.0f, 0.0f, 0.0f, 0};
  if (IAnchor* anchor = AnchorOfValue(value)) anchor->GetRotation(&angles);
  return angles;
}

void AnchorNativeType::Construct(uint8_t* value, const void*) {
  // The word must be zero before SetAnchorValue first sees it, because that deletes whatever the
  // word names.
  if (value != nullptr) StoreWord(value, 0);
}

void AnchorNativeType::Destroy(uint8_t* value) { SetAnchorValue(value, nullptr); }

void AnchorNativeType::Assign(uint8_t* destination, const uint8_t* source) {
  if (destination == nullptr || source == nullptr || destination == source) return;
  const IAnchor* other = AnchorOfValue(source);
  // The clone is made before the old anchor is deleted. Sharing the pointer instead would have
  // both values delete the same anchor. An empty source empties the destination.
  SetAnchorValue(destination, other != nullptr ? other->Clone() : nullptr);
}

std::span<const BuiltNative> AnchorNatives() { return kAnchorNatives; }

}  // namespace zyn
