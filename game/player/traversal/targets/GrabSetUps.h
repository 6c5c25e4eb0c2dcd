#pragma once
// The attach set-ups that aim a grab, run by entry 25's PreEnter through the attach-mode
// table (AttachModeDispatch.h): each fixes her traversal attach record (markup, parameter,
// point, normal, direction, heading offset, extents, attach mode) and either places her end
// pose at once or gives her a PrimAirAttachAnimTarget whose Apply lands the grab animation.
//
//   kind 603  SetUpAirAttachToTarget  a grab from the air onto her target
//   kind 602  SetUpPlanarGrab         a grab of a stepped (flagged) plane, e.g. a ladder face
//   kind 611  SetUpPlanarGrab
//   kind 610  SetUpLedgeHang          a hang from the segment under her parameter
//   kind 621  SetUpCornerTransfer     a move round a corner onto the pending markup
//
// The flag says whether the kind came from entry 133; 603 and 610 read it as re-attach.
// A set-up with no markup to grab leaves her record as it was and gives her no target.

#include <cstdint>

namespace zyn {

class StateControl;

/// PlayerTuning offsets the grab set-ups read.
inline constexpr uint32_t kTuningHangSide = 1168;            ///< i16: side offset of a hang
inline constexpr uint32_t kTuningHangHeight = 1170;          ///< i16: height offset of a hang
inline constexpr uint32_t kTuningHangEndMargin = 2148;       ///< i16: least distance from a ledge end
inline constexpr uint32_t kTuningAirAttachThreshold = 2268;  ///< float: the air attach's targeting threshold
inline constexpr uint32_t kTuningPlanarExtentY = 2316;       ///< float
inline constexpr uint32_t kTuningPlanarExtentZ = 2320;       ///< float

/// Kind 603: her target (re-acquired at her parameter with a 90-frame flight on a re-attach,
/// else acquired afresh) grabbed from the front (against its normal) or the back (along its
/// direction, mode 1, or against it, mode 2), her heading offset and traversal heading from
/// it; the layer mirrored when she approaches more than 0.15 to a side. A re-attach places
/// her end pose at once; otherwise her air-attach target lands the grab.
void SetUpAirAttachToTarget(StateControl* ctx, bool reattach);
/// Kinds 602 and 611: a flagged candidate becomes her target; her attach point is the point
/// of its first segment nearest her grab point, her parameter that point's height fraction
/// along the segment (0 for a level segment); the end pose aligned to the state's animation
/// (animation mode 1) or her air-attach target at the grab pose's root (mode 2).
void SetUpPlanarGrab(StateControl* ctx, bool modeFrom133);
/// Kind 610 (the attach-point hang of entry 34 while her hang option bit 0 is set): hangs her
/// from the segment under her parameter of the chosen markup, the parameter kept entry 132's
/// margin (option bit 2) from an open markup's ends, her root the hang side and height offsets
/// (entries 134 and 135 over the tuning) out and down from the attach point. Nothing for the
/// second player.
void SetUpLedgeHang(StateControl* ctx, bool reattach);
/// Kind 621: the pending markup of a corner (her target's far segment half a segment on,
/// placed by her end margin) and, when both carry the corner-pair flag, her attach normal the
/// mean of the two segments' outward sides and her target at her segment's end (entry 172's
/// direction 4) or start, the hang offsets out and down.
void SetUpCornerTransfer(StateControl* ctx, bool modeFrom133);

}  // namespace zyn
