#pragma once
// Case-insensitive name hashing and the scoped name keys built from it.
//
//   uint32_t h = zyn::HashStringNoCase("Player", 0);       // same as for "PLAYER"
//   constexpr zyn::NameHash kRule("", "superdude");        // scope, ":" and name chained
//   if (entry.key == kRule.Value()) ...
//
// The hash is h = h ^ ((h << 5) + (h >> 2) + c) over the bytes, with only A to Z
// folded to lower case and every byte taken as a signed 8-bit value: the sign is
// part of the keys stored in data, so it is made explicit instead of depending
// on the signedness of char.

#include <cstdint>

namespace zyn {

/// Hash of a zero-terminated byte string from a seed; an empty string returns the seed.
constexpr uint32_t HashStringNoCase(const char* text, uint32_t seed) {
  uint32_t h = seed;
  for (; *text != '\0'; ++text) {
    auto c = static_cast<uint8_t>(*text);
    if (c >= 'A' && c <= 'Z') c = static_cast<uint8_t>(c + ('a' - 'A'));
    // Bytes 0x80 and above count as negative numbers.
    const auto value = static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(c)));
    h ^= (h << 5) + (h >> 2) + value;
  }
  return h;
}

/// The 32-bit key of a name within a scope: hash(scope), then ":", then the name,
/// each step seeded with the sum so far.
class NameHash {
 public:
  /// The null key 0.
  constexpr NameHash() = default;

  /// Wraps a key computed elsewhere (read from data, for instance).
  constexpr explicit NameHash(uint32_t key) : mKey(key) {}

  /// Key of name in scope; a null scope or name counts as empty, so an empty or
  /// missing name gives the scope's shared default key (that of the empty name).
  constexpr NameHash(const char* scope, const char* name) : mKey(Compose(scope, name)) {}

  /// The 32-bit key.
  constexpr uint32_t Value() const { return mKey; }

  friend constexpr bool operator==(NameHash, NameHash) = default;

 private:
  static constexpr uint32_t Compose(const char* scope, const char* name) {
    const uint32_t h1 = HashStringNoCase(scope != nullptr ? scope : "", 0);
    const uint32_t k = h1 + HashStringNoCase(":", h1);
    return k + HashStringNoCase(name != nullptr ? name : "", k);
  }

  uint32_t mKey = 0;
};

}  // namespace zyn
