#pragma once
// A navigation link asked about on the NPC's behalf: the query record the link traversals
// answer (see NpcLinkTraversalSteps::RunLinkQuery), and the instance that owns a link.
//
//   LinkQuery query;
//   if (query.Init(link, point, value)) ... query.answer ...
//   zyn::Instance* owner = GetLinkOwnerInstance(link);   // the door a link runs through, say

#include <cstdint>

#include "bfx/runtime/handles/ResourceHandle.h"
#include "engine/core/math/Vector.h"

namespace zyn {
class Instance;
}

struct LinkQuery {
  /// The kind of query Init runs.
  static constexpr int32_t kKind = 4;

  bfx::ResourceHandle link;
  zyn::Vector3 point = {};
  float value = 0.0f;
  int32_t kind = 0;
  zyn::Vector3 answer = {};  ///< what the query found, when it answered

  /// Fills the record and runs the query; true when it was answered.
  bool Init(const bfx::ResourceHandle& queried, const zyn::Vector3& at, float with);
};

/// The live instance whose intro id the link's data carries (its user word; 0 names none),
/// or null.
zyn::Instance* GetLinkOwnerInstance(const bfx::ResourceHandle& link);
