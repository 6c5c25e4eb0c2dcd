#pragma once
// Sets of value kinds as bit masks, so a walk over many values (a type's members, an
// array's elements) can skip at once the values its work cannot concern.
//
//   if (HasKind(kPlainByteKinds, element)) memcpy(place, value, size);   // no value rules needed

#include <cstdint>

#include "engine/script/types/ScriptRecords.h"

namespace zyn {

constexpr uint32_t KindBit(ValueKind kind) { return 1u << static_cast<uint32_t>(kind); }
inline bool HasKind(uint32_t kinds, const TypeDescriptor& type) { return (kinds & KindBit(type.Kind())) != 0; }

/// Values that are their bytes: copying, assigning and destroying need no value rules.
inline constexpr uint32_t kPlainByteKinds = KindBit(ValueKind::kBool) | KindBit(ValueKind::kInt) |
                                            KindBit(ValueKind::kFloat) | KindBit(ValueKind::kByte) |
                                            KindBit(ValueKind::kPlainWord14) | KindBit(ValueKind::kPlainWord15);
/// Built from a zero initial word they are zero bytes.
inline constexpr uint32_t kZeroBuiltKinds = kPlainByteKinds | KindBit(ValueKind::kVoid) | KindBit(ValueKind::kString) |
                                            KindBit(ValueKind::kElementPlaceholder) |
                                            KindBit(ValueKind::kObjectReference);
/// The kinds that may hold native values inside them (a native value itself aside).
inline constexpr uint32_t kNativeHoldingKinds = KindBit(ValueKind::kFixedArray) | KindBit(ValueKind::kDynamicArray) |
                                                KindBit(ValueKind::kMap) | KindBit(ValueKind::kStruct);
/// The kinds that may reference collectable objects.
inline constexpr uint32_t kTracedKinds = KindBit(ValueKind::kFixedArray) | KindBit(ValueKind::kDynamicArray) |
                                         KindBit(ValueKind::kMap) | KindBit(ValueKind::kObjectReference) |
                                         KindBit(ValueKind::kStruct);
/// The kinds NeedsDestruction may answer true for.
inline constexpr uint32_t kDestroyedKinds = KindBit(ValueKind::kString) | KindBit(ValueKind::kStructReference) |
                                            KindBit(ValueKind::kNativeValue) | KindBit(ValueKind::kFixedArray) |
                                            KindBit(ValueKind::kStruct);

}  // namespace zyn
