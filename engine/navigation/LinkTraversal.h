#pragma once
// What link markups ask of the battle conductor: its link traversal settings (whether markup
// links are checked against the traversal entries, and whether the entries' plain ranges
// decide which directions get special handling), the entry for a direction, and the link
// template markup objects are made from. The least source has none of them, so no link is
// checked and markup objects make no links.
//
//   zyn::LinkTraversalSlot().Install(conductorTraversal);

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

struct LinkMarkupRecord;

struct LinkTraversalSettings {
  uint8_t enabled = 0;     ///< non-zero: records that ask for it are checked
  uint8_t rangeCheck = 0;  ///< non-zero: plain ranges choose the special directions
};

/// A traversal entry's ranges: what a direction must meet to use it, then its plain ranges.
struct LinkTraversalEntry {
  float heightMin, heightMax;
  float distanceMin, distanceMax;
  float plainHeightMin, plainHeightMax;
  float plainDistanceMin, plainDistanceMax;
};

class LinkTraversal {
 public:
  virtual ~LinkTraversal() = default;
  /// The conductor's traversal settings, or null when it has no settings.
  virtual const LinkTraversalSettings* GetSettings() = 0;
  /// The entry that a traversal from `from` to `to` uses, or null.
  virtual const LinkTraversalEntry* SelectLinkTraversal(const Vector3& from, const Vector3& to) = 0;
  /// The template of markup-object links, or null.
  virtual const LinkMarkupRecord* GetLinkTemplate() = 0;
};

class LeastLinkTraversal final : public LinkTraversal {
 public:
  const LinkTraversalSettings* GetSettings() override { return nullptr; }
  const LinkTraversalEntry* SelectLinkTraversal(const Vector3&, const Vector3&) override { return nullptr; }
  const LinkMarkupRecord* GetLinkTemplate() override { return nullptr; }
};

ServiceSlot<LinkTraversal>& LinkTraversalSlot();
inline LinkTraversal& GetLinkTraversal() { return LinkTraversalSlot().Get(); }

}  // namespace zyn
