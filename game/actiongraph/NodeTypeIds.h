#pragma once
// Node type ids: the 16-bit number by which graph data names a node's class. Ids run from 0
// to 571; 163, 518 and 571 name no class. The runtime itself uses the ids below; the node
// families register theirs from static initialisers.
//
//   const char* name = zyn::ActionGraphNodeTypeName(record.typeId);   // null: no class

#include <cstdint>

namespace zyn {

inline constexpr int32_t kNodeTypeIdCount = 572;

inline constexpr int32_t kNodeTypeNull = 0;              ///< AGNullNode, built (portless)
inline constexpr int32_t kNodeTypeInputPanel = 192;      ///< AGIntroInputPanelNode
inline constexpr int32_t kNodeTypeOutputPanel = 193;     ///< AGIntroOutputPanelNode
inline constexpr int32_t kNodeTypeEmptySlot = 306;       ///< AGNullNode as an empty slot: never built
inline constexpr int32_t kNodeTypeSubGraph = 564;        ///< AGSubGraphNode, expanded inline
inline constexpr int32_t kNodeTypeScriptable = 565;      ///< AGScriptableNode

/// The class name of a type id; null for ids that name no class or lie outside 0..571.
const char* ActionGraphNodeTypeName(int32_t typeId);

}  // namespace zyn
