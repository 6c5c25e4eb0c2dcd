#pragma once
// The grapple item's launch words in its tagged record: the marker its line leaves from, the
// object kind and speed of the rope projectile, and the three rope values a player's line
// takes. The kind and speed sit where a lamp keeps its light entries; a grapple has none.
// Read with every offset checked against the record's size.
//
//   zyn::GrappleLaunchWords words;
//   if (zyn::ReadGrappleLaunchWords(bytes, &words, &why)) ... words.ropeKind ...

#include <cstddef>
#include <cstdint>
#include <span>

namespace zyn {

class Instance;

struct GrappleLaunchLayout {
  static constexpr size_t kLaunchMarker = 226;
  static constexpr size_t kRopeKind = 564;
  static constexpr size_t kLaunchSpeed = 568;
  static constexpr size_t kLaunchSize = 572;  ///< a record this long holds the launch words
  static constexpr size_t kRopeValues = 2532;
  static constexpr size_t kRopeValueCount = 3;
  static constexpr size_t kSize = 2538;       ///< ... and this long the rope values too
};

struct GrappleLaunchWords {
  int16_t launchMarker = 0;  ///< names the marker -launchMarker
  uint16_t ropeKind = 0;
  float launchSpeed = 0.0f;
  int16_t ropeValues[GrappleLaunchLayout::kRopeValueCount] = {};  ///< 0 in a record too short for them
};

/// Reads the launch words of a tagged record; false with a reason (and `out` untouched) when the
/// bytes are too short for the launch words, carry no family tag or give a speed that is not a
/// number.
bool ReadGrappleLaunchWords(std::span<const std::byte> record, GrappleLaunchWords* out, const char** why);
/// The item's launch words from its object's tagged record; false without readable ones.
bool FindGrappleLaunchWords(const Instance& item, GrappleLaunchWords* out);

}  // namespace zyn
