#pragma once
// The load-time check of an object type's animation graphs: when the object section builds
// an object, its graph data is checked against the object's extent and every graph it names
// is built once, so broken data is logged (and builds without a root) when it loads rather
// than when an instance first animates.
//
//   zyn::InstallAnimGraphLoadCheck();   // game initialisation, with the object sections
//   zyn::AnimGraphSet* set = zyn::AnimGraphSets().Find(objectName, 0);   // what instances run

#include <cstdint>

#include "engine/anim/graph/AnimGraphSet.h"

namespace zyn {

class Instance;
struct ObjectRecord;

/// Objects of this id take their graphs from their "AnimatedComponent" record.
inline constexpr uint32_t kAnimOverriddenObjectId = 3;
/// Objects of this id are multi-piece: each piece has its own set, from its own record.
inline constexpr uint32_t kAnimMultiPieceObjectId = 2;

/// The graph source of a built object: its data, its "AnimatedComponent" component-data
/// record (only for objects of kAnimOverriddenObjectId; null when it has none or the entries
/// lie outside the object), the object's block as extent and the object's name.
AnimGraphSource AnimGraphSourceOf(const ObjectRecord& record);

/// What the check found for one object.
struct AnimGraphLoadResult {
  uint32_t graphs = 0;    ///< graphs the object names (slots 0, 1, 2 and hosted)
  uint32_t rejected = 0;  ///< of those, rejected by the data check or built without a root
};

/// Checks and builds every graph of the object (of each piece's record for a multi-piece
/// object); logs each rejection and one summary line (nothing for an object without graphs).
AnimGraphLoadResult CheckObjectGraphs(const ObjectRecord& record);
/// The same for one source.
AnimGraphLoadResult CheckSourceGraphs(const AnimGraphSource& source);

/// Registers the loaded object's graph sets: "<name>-0" for a whole object with graphs (of
/// its override record for kAnimOverriddenObjectId, which needs one), "<name>-<piece>" for
/// each piece of a multi-piece object that has a record with graphs.
void RegisterObjectGraphSets(const ObjectRecord& record);
/// The piece number an instance's set is registered under (0 for whole objects; -1 for a
/// piece whose composite is missing).
int32_t AnimGraphPieceOf(const Instance& instance);

/// Objects with graphs checked since start, and graphs rejected among them.
struct AnimGraphLoadTotals {
  uint32_t objects = 0;
  uint32_t graphs = 0;
  uint32_t rejected = 0;
};
const AnimGraphLoadTotals& GetAnimGraphLoadTotals();

/// Installs the object section's hooks: RegisterObjectGraphSets at load; at unload the
/// object's sets go.
void InstallAnimGraphLoadCheck();

}  // namespace zyn
