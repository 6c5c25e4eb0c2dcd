#pragma once
// The blend-weight layouts of the player's directional animation layers: each turns the
// layer's blend inputs (blendX, blendY and, for the box and star layouts, blendZ) into channel
// weights. Every layout first clears all of the layer's weights, then sets those its points
// take; a channel the layer does not have is skipped. Inputs are held to the layout's range
// (a non-finite input counts as 0), so no layout reaches past its listed channels.
//
//   layer.SetBlendParameters(0.25f, -0.5f, 0.0f);
//   zyn::BlendGrid3x3(layer);     // weights of channels 0-8, by layout id 23

namespace zyn {

class AnimLayer;

// Layouts of the blend-space family (DirectionalBlendWeights.cpp).
/// Layout 23: bilinear over a 3 x 3 grid at x, y in {-1, 0, 1}, row by row from y = -1 (0-8).
void BlendGrid3x3(AnimLayer& layer);
/// Layout 24: five points at x = -1, -0.5, 0, 0.5, 1 (0-4).
void BlendLine5(AnimLayer& layer);
/// Layout 25: bilinear over five columns (x in steps of 0.5) and three rows at y = -1, 0, 1 (0-14).
void BlendGrid5x3(AnimLayer& layer);
/// Layout 26: as 25 over |x| (columns at |x| = 0, 0.25, ..., 1) (0-14).
void BlendMirroredGrid5x3(AnimLayer& layer);
/// Layout 27: the four directions -y, -x, +x, +y (0-3), shared by |x| and |y|.
void BlendCross4(AnimLayer& layer);
/// Layout 28: the four directions around a centre (channel 2) within |x| + |y| <= 1 (0-4).
void BlendDiamond5(AnimLayer& layer);
/// Layout 29: x in [0, channel count - 1] picks two neighbouring channels; every channel's
/// playback rate is then synchronised so the blended cycles stay in step.
void BlendLineSynced(AnimLayer& layer);
/// Layout 33: a middle row of three points (5-7) and an outer row of five below (0-4, y <= 0)
/// or above (8-12, y > 0), shared by |y|.
void BlendRows5x3x5(AnimLayer& layer);
/// Layout 34: a middle row of five points (9-13) and an outer row of nine below (0-8) or
/// above (14-22).
void BlendRows9x5x9(AnimLayer& layer);
/// Layout 51: x is an angle in turns (held to +-10, then wrapped into [0, 1)) between four
/// directions at 0, 0.25, 0.5 and 0.75 turns (0-3).
void BlendWheel4(AnimLayer& layer);
/// Layout 52: as 51 with eight directions (0-7) and no hold before the wrap.
void BlendWheel8(AnimLayer& layer);

// The four layouts of the player's limb and upper-body layers (PlayerBlendLayouts.cpp).
/// Layout 30: columns x = +1, 0, -1 (x unclamped), rows y = 0, 1 and layers z = 0, 1;
/// channel = column + 3 row + 6 layer (0-11).
void BlendBox3x2x2(AnimLayer& layer);
/// Layout 31: a centre (1), x either way (0, 2), y (3) and z (4), scaled down to a sum of 1.
void BlendStar5(AnimLayer& layer);
/// Layout 32: a centre (1), x either way (0, 2), y up (3) or down (4) and z (5).
void BlendStar6(AnimLayer& layer);
/// Layout 35: columns x = +1, 0, -1, rows y = 0, +1, -1 and layers z = 0, 1 (0-16).
void BlendBox3x3x2(AnimLayer& layer);

}  // namespace zyn
