#pragma once
// The part object's answers and the messages it handles on its own state: its queries (the
// saved record of query 23, released, part count, triggers disabled ...) and the messages
// that hit it, push contacts at it, arm a trigger by id, switch triggers off, move its origin,
// change its game flags, hide or show its parts, destroy a part, show a part's damage state,
// look a part up by its segment and restore it from a saved record. Other ids are not its own (false / 0 answered).
//
//   uint32_t released = zyn::PartObjectQuery(state, 209, scratch);
//   zyn::PartObjectMessage(instance, state, {0xC36FC1E7, zyn::AsMessageData(1)}, now, world);

#include <cstddef>
#include <cstdint>
#include <span>

#include "game/components/families/partobject/PartObjectState.h"

namespace zyn {

class Instance;
class PhysicsWorld;

/// Messages the part object handles itself.
inline constexpr uint32_t kPartHitMessage = 0x18E6DEC4;        ///< data: DamageMessage (the damage message)
inline constexpr uint32_t kPartContactsMessage = 0x6DC29FBD;   ///< data: ContactRecordsPayload (contact notify)
inline constexpr uint32_t kPartOriginMessage = 0x5B564205;     ///< data: Vector3 added to the origin
inline constexpr uint32_t kPartConsumedMessage = 0xA98A1911;
inline constexpr uint32_t kPartTriggersOffMessage = 0xC36FC1E7;  ///< data: the word itself, non-zero disables
inline constexpr uint32_t kPartArmByIdMessage = 0xAA5DF575;    ///< data: uint32 trigger id
inline constexpr uint32_t kPartRestoreMessage = 0x8DBA43B4;    ///< data: PartSavedRecord
inline constexpr uint32_t kPartSetFlagBitMessage = 0x51C2663C;    ///< data: int32 bit number, 0 to 6
inline constexpr uint32_t kPartClearFlagBitMessage = 0x45B2C662;  ///< data: int32 bit number, 0 to 6
inline constexpr uint32_t kPartTargetingOffMessage = 0x7B69B3AB;  ///< game flag 0x10 set
inline constexpr uint32_t kPartTargetingOnMessage = 0xC1EA03C0;   ///< game flag 0x10 cleared
inline constexpr uint32_t kPartHideMessage = 0x3EC04619;       ///< data: the word itself, non-zero hides
inline constexpr uint32_t kPartHidePartsMessage = 0xEF1FCED8;  ///< data: RigidBodyHideAtomMessage
inline constexpr uint32_t kPartDestroyMessage = 0x2AE551F2;    ///< data: the part's index itself
inline constexpr uint32_t kPartModelMessage = 0xD01C1F93;      ///< data: PieceModelRequest
inline constexpr uint32_t kPartLookupMessage = 0x4295AEC9;     ///< data: PieceLookupRequest, filled

/// A saved record as its message gives it.
struct PartSavedRecord {
  const std::byte* bytes;
  uint32_t size;
};
struct PartMessage {
  uint32_t id;
  const void* data;
};

/// Handles the message; false for an id that is not the part object's own (or without data
/// where it needs some).
bool PartObjectMessage(Instance& instance, PartObjectState& state, const PartMessage& message, uint32_t now,
                       PhysicsWorld* world);
/// The answer to a query; query 23 writes the saved record into `scratch` and answers its size
/// (0 when it does not fit). Ids that are not the part object's own answer 0.
uint32_t PartObjectQuery(const PartObjectState& state, uint32_t id, std::span<std::byte> scratch);

}  // namespace zyn
