#pragma once
// The candidate filter of segment searches over the markup volume tree: a volume's key names
// the markup (low 16 bits, its pool index) and the segment (high 16 bits); the filter
// refuses markups without data, inactive ones and those the caller excludes, and hands back
// the segment's two world points.
//
//   const zyn::MarkupExclusion skip[] = {{ownMarkup, zyn::MarkupExclusion::kWholeMarkup}};
//   zyn::MarkupCandidate candidate;
//   if (zyn::AcceptMarkupCandidate(key, skip, 1, &candidate)) ...

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

struct Markup;

/// A {markup, segment} pair a search leaves out; kWholeMarkup leaves out every segment.
struct MarkupExclusion {
  static constexpr int32_t kWholeMarkup = -1;
  const Markup* markup;
  int32_t segment;
};

struct MarkupCandidate {
  Markup* markup = nullptr;
  int32_t segment = 0;
  Vector3 first = {};
  Vector3 second = {};
};

/// The candidate of a volume key, unless refused (see above; a markup without segments or
/// the whole-markup key is refused whenever its markup is listed).
bool AcceptMarkupCandidate(uint32_t key, const MarkupExclusion* exclusions, uint32_t exclusionCount,
                           MarkupCandidate* out);

}  // namespace zyn
