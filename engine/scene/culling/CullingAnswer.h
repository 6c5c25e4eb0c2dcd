#pragma once
// The three-way answer of the culling tests. A wholly-inside answer lets a tree walk take a
// whole subtree, or a group all its members, untested.

namespace zyn {

inline constexpr int kCullingApart = 0;        ///< no contact
inline constexpr int kCullingOverlapping = 1;  ///< partly inside (or not ruled out)
inline constexpr int kCullingInside = 2;       ///< wholly inside

}  // namespace zyn
