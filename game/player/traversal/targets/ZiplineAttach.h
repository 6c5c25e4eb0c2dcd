#pragma once
// Attach kind 614: the player takes a zipline. Her candidate (or, when it names no live
// zipline, her second target record) becomes her target at its parameter; her attach normal
// stands square to the line in its vertical plane, and she rides down the line: along its
// direction (mode 1) when it falls that way, else turned round (mode 2, heading offset pi).
// The animation graph gets her attach point and the target time; the second record is emptied.
//
//   if (zyn::AttachSetup setup = zyn::FindAttachSetup(614)) setup(ctx, false);

namespace zyn {

class StateControl;

/// Attach kind 614 (entry 25's PreEnter and PreContinue of controller 0). Nothing at all
/// when neither record names a markup whose owner lives.
void SetUpZiplineAttach(StateControl* ctx, bool modeFrom133);

}  // namespace zyn
