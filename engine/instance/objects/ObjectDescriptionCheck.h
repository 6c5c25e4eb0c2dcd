#pragma once
// Checks the parts of an object's description that construction reads, before it reads any:
// the description, its segment value lists, accessory pairs, animation list and command list
// lie inside the object's own section (counts taken in 64 bits), and the command list ends
// inside it. Without a description, the object data's own animation list lies inside. The
// object's effect list lies and ends inside too, and its soft accessory records (at most
// 255) lie inside.
//
//   if (const char* why = zyn::FindObjectDescriptionFault(data, block, size))
//     zyn::FatalError("Object %u is broken: %s\n", id, why);

#include <cstdint>

#include "engine/instance/objects/ObjectSectionData.h"

namespace zyn {

/// Words a command list may take before its end marker.
inline constexpr uint32_t kMaxObjectCommandWords = 1u << 16;

/// Null when the description of the object data in the `size` bytes at `block` (none is
/// fine) holds together; else what does not.
const char* FindObjectDescriptionFault(const ObjectSectionData& data, const uint8_t* block, uint32_t size);

/// The entries of a command list FindObjectDescriptionFault accepted.
uint32_t CountObjectCommands(const uint16_t* commands);

}  // namespace zyn
