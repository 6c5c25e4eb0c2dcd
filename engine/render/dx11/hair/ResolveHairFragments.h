#pragma once
// The hair resolve: the fragment lists the gathering drawables left are sorted and blended
// over the scene colour (writing the hair's depth into the one-channel target beside it), the
// head buffer is emptied for the next frame, and the hair depth is written into the scene
// depth where the stencil marks hair.
//
//   zyn::ResolveHairFragments(device);   // with the scene's targets bound, after the last hair object

namespace zyn {

class PCDX11RenderDevice;

/// Nothing without the hair's shared screen and constant objects.
void ResolveHairFragments(PCDX11RenderDevice* device);

}  // namespace zyn
