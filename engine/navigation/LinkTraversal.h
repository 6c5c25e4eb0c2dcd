#pragma once
// What link markups ask of the battle conductor: its link traversal settings (whether markup
// links are checked against the traversal entries, whether the entries' plain ranges decide
// which directions get special handling, the pitches that make a climb or a drop, and the
// three entries), the entry for a direction, and the link template markup objects are made
// from. The battle conductor installs its source at start-up; until then (and in this layer's
// tests) the least source has no settings and no template, so no link is checked and markup
// objects make no links. Entries come from the one choice by pitch below.
//
//   zyn::LinkTraversalSlot().Install(conductorTraversal);
//   zyn::LinkTraversalChoice choice;
//   if (zyn::SelectLinkTraversal(settings, &choice, from, to) && choice.entry != nullptr) ...

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

struct LinkMarkupRecord;

/// A traversal entry's ranges: what a direction must meet to use it, then its plain ranges.
struct LinkTraversalEntry {
  float heightMin, heightMax;
  float distanceMin, distanceMax;
  float plainHeightMin, plainHeightMax;
  float plainDistanceMin, plainDistanceMax;
};

struct LinkTraversalSettings {
  /// The entries in their order.
  static constexpr uint32_t kClimbingEntry = 0;
  static constexpr uint32_t kDroppingEntry = 1;
  static constexpr uint32_t kLevelEntry = 2;
  static constexpr uint32_t kEntries = 3;
  uint8_t enabled = 0;     ///< non-zero: records that ask for it are checked
  uint8_t rangeCheck = 0;  ///< non-zero: plain ranges choose the special directions
  float climbDegrees = 0.0f;  ///< a pitch of at least this climbs
  float dropDegrees = 0.0f;   ///< a pitch of at most this drops
  LinkTraversalEntry entries[kEntries] = {};
};

/// The entry a direction takes, its kind, and the direction's horizontal length and rise.
struct LinkTraversalChoice {
  static constexpr int32_t kLevel = 0;
  static constexpr int32_t kClimbing = 1;
  static constexpr int32_t kDropping = 2;
  const LinkTraversalEntry* entry = nullptr;  ///< null: none chosen
  int32_t kind = kLevel;
  float horizontal = 0.0f;  ///< 0 when no entry is chosen
  float rise = 0.0f;        ///< `to` minus `from` in height; 0 when no entry is chosen
};

/// Chooses the settings' entry for the way from `from` to `to` by its pitch (degrees above the
/// horizontal; +-90 for a vertical pair): at least the climb threshold climbs, at most the drop
/// threshold drops, else level. False without settings or when the points coincide within
/// 2^-14 on every axis; true with no entry while the settings are not enabled.
bool SelectLinkTraversal(const LinkTraversalSettings* settings, LinkTraversalChoice* out, const Vector3& from,
                         const Vector3& to);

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
  /// Without settings no entry is chosen.
  const LinkTraversalEntry* SelectLinkTraversal(const Vector3&, const Vector3&) override { return nullptr; }
  const LinkMarkupRecord* GetLinkTemplate() override { return nullptr; }
};

ServiceSlot<LinkTraversal>& LinkTraversalSlot();
inline LinkTraversal& GetLinkTraversal() { return LinkTraversalSlot().Get(); }

}  // namespace zyn
