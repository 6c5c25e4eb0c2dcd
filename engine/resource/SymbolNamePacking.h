#pragma once
// The packed form of design names kept by the symbol-id reader: one byte per character,
// or one byte for a frequent character pair of the file.
//
//   zyn::SymbolPairTable pairs = ...;                 // 160 pairs, the most frequent first
//   uint8_t packed[64];
//   zyn::PackName(pairs, "door_open", packed);        // in place is allowed
//   char name[zyn::kSymbolNameCapacity];
//   zyn::UnpackName(pairs, packed, name, sizeof(name));
//
// Byte 1-95: the character byte + 31 (space to tilde). Byte 96-255: pair byte - 96 of the
// table. 0 ends the name.

#include <cstddef>
#include <cstdint>

namespace zyn {

constexpr int kSymbolPairCount = 160;
/// Room for an unpacked name, terminator included; longer names are cut.
constexpr size_t kSymbolNameCapacity = 512;

/// The 160 character pairs, two bytes each, and a terminating 0.
struct SymbolPairTable {
  char pairs[kSymbolPairCount * 2 + 1];
};

/// Packs zero-terminated text into out (which may be the text itself: the output is never
/// longer). Characters outside space to tilde that are not part of a pair are stored as '?'.
/// Returns the packed length without the terminating 0.
size_t PackName(const SymbolPairTable& table, const char* text, uint8_t* out);

/// Unpacks a packed name into out, cutting it to capacity - 1 characters; returns the
/// characters written. A capacity of 0 writes nothing.
size_t UnpackName(const SymbolPairTable& table, const uint8_t* packed, char* out, size_t capacity);

}  // namespace zyn
