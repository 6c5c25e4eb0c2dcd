/*
 * Scripts steer one render view through a value that holds nothing but the view's 32-bit index.
 * Each native that acts on the view finds it again from that index and does nothing if there is
 * none, so no view pointer outlives a call. From the view, control goes to its graphics override
 * block for focus, vignettes, blurs and ambient light, to its camera's shake player, or by index
 * to the render overrides for whole override sets. Layers are put in place by one native and faded
 * out by another that must be given the same layer number.
 */
#include "game/shell/scripts/movies/NtViewport.h"

#include <cstring>

#include "engine/camera/CameraOverrides.h"
#include "engine/camera/components/CameraComponent.h"
#include "engine/camera/shake/CameraShakePlayer.h"
#include "engine/core/math/Vector.h"
#include "engine/instance/InstanceArray.h"
#include "engine/script/natives/instances/NsInstance.h"
#include "engine/script/execution/ScriptAddress.h"
#include "engine/script/natives/NativeArguments.h"
#include "game/render/ColorCorrectionPresets.h"
#include "game/render/GameRender.h"
#include "game/render/GameRenderView.h"
#include "game/render/GraphicsOverride.h"
#include "game/render/GraphicsOverrideBlock.h"
#include "game/render/RenderOverrides.h"
#include "game/shell/scripts/natives/NtCameraThunks.h"

namespace zyn {
namespace {

// Native 9 has no centre argument and uses this pair; native 10 takes the centre from the script.
constexpr float kVignetteCentre[2] = {0.5f, 0.5f};
constexpr float kColourByte = 255.0f;
// A shake starts at this scale, and native 29 can change it afterwards.
constexpr float kShakeStartScale = 1.0f;

// A null value reads as -1, the same number OverrideSetView gives for no view.
int32_t ViewportIndex(void* self) {
  int32_t index = -1;
  if (self != nullptr) std::memcpy(&index, self, sizeof index);
  return index;
}

GameRenderView* ViewportView(void* self) { return GetGameRender().FindViewRecord(ViewportIndex(self)); }

// The block lives inside the view record, so the pointer is good only as long as that record and
// is not kept past the native's call.
GraphicsOverrideBlock* ViewportOverrides(void* self) {
  GameRenderView* view = ViewportView(self);
  return view != nullptr ? &view->overrides : nullptr;
}

// Null can mean no view, no camera on the view or no shake player on the camera. The player stays
// owned by the camera component; this is a borrowed pointer.
CameraShakePlayer* ViewportShakes(void* self) {
  GameRenderView* view = ViewportView(self);
  if (view == nullptr || view->camera == nullptr) return nullptr;
  return view->camera->shakePlayer.get();
}

void ViewportSame(void* self, uint32_t n, const uint32_t* a, void* result) {
  const uint8_t* other = ScriptAddress(WordArgument(n, a, 0));
  if (other == nullptr) return;
  // The const_cast is there only because ViewportIndex takes a plain void pointer; the bytes are
  // just read. Indices are compared, so two values naming the same absent view are still equal.
  StoreBoolResult(result, ViewportIndex(self) == ViewportIndex(const_cast<uint8_t*>(other)));
}

void ViewportGetIndex(void* self, uint32_t, const uint32_t*, void* result) {
  StoreIntResult(result, ViewportIndex(self));
}

// The index is stored as given, without checking that such a view exists. The lookup in the later
// natives decides that.
void ViewportSetIndex(void* self, uint32_t n, const uint32_t* a, void*) {
  const int32_t index = IntArgument(n, a, 0);
  if (self != nullptr) std::memcpy(self, &index, sizeof index);
}

// Natives 3 and 4: (value, duration, curve) blends one of the view's two scalar channels.
void BlendChannel(void* self, uint32_t n, const uint32_t* a, BlendedFloat GraphicsOverrideBlock::*channel) {
  // The member pointer picks lensValueA for native 3 and lensValueB for native 4, so both channels
  // go through the same steps.
  GraphicsOverrideBlock* block = ViewportOverrides(self);
  if (block == nullptr) return;
  (block->*channel).SetTarget(FloatArgument(n, a, 0), FloatArgument(n, a, 1), IntArgument(n, a, 2));
}

void ViewportFirstChannel(void* self, uint32_t n, const uint32_t* a, void*) {
  BlendChannel(self, n, a, &GraphicsOverrideBlock::lensValueA);
}

void ViewportSecondChannel(void* self, uint32_t n, const uint32_t* a, void*) {
  BlendChannel(self, n, a, &GraphicsOverrideBlock::lensValueB);
}

// The focus settings a view was last asked to blend to; new settings keep its blur values.
constexpr float kFocusOn = 1.0f;
constexpr float kFocusOff = 0.0f;

void BlendFocus(GraphicsOverrideBlock& block, const DepthOfFieldParams& settings, float duration, int32_t curve) {
  block.depthOfField.SetTarget(settings, duration, curve);
}

// (instance object, marker, duration, curve): focus on the instance at the marker.
void ViewportFocusOnObject(void* self, uint32_t n, const uint32_t* a, void*) {
  GraphicsOverrideBlock* block = ViewportOverrides(self);
  const Instance* instance = InstanceOfObjectWord(WordArgument(n, a, 0));
  if (block == nullptr || instance == nullptr) return;
  // The blur values come from the target, not from the blend's present state, so a call made
  // halfway through a blend keeps the values that blend was heading for. This is a reference into
  // the block, so the new settings are built in full before SetTarget replaces what it refers to.
  const DepthOfFieldParams& now = block->depthOfField.target;
  BlendFocus(*block,
             DepthOfFieldParams::MakeForInstance(instance, IntArgument(n, a, 1), now.nearBlurStrength,
                                                 now.nearBlurDistance, now.nearDepthOfField, now.farBlurStrength,
                                                 now.farBlurDistance, now.farDepthOfField, kFocusOn),
             FloatArgument(n, a, 2), IntArgument(n, a, 3));
}

// (distance, duration, curve): focus at a fixed distance.
void ViewportFocusAtDistance(void* self, uint32_t n, const uint32_t* a, void*) {
  GraphicsOverrideBlock* block = ViewportOverrides(self);
  if (block == nullptr) return;
  // Passing kFocusOn with the kept blur values means this call also brings the focus back after
  // natives 14 or 15 turned it off.
  const DepthOfFieldParams& now = block->depthOfField.target;
  BlendFocus(*block,
             DepthOfFieldParams::MakeForDistance(FloatArgument(n, a, 0), now.nearBlurStrength, now.nearBlurDistance,
                                                 now.nearDepthOfField, now.farBlurStrength, now.farBlurDistance,
                                                 now.farDepthOfField, kFocusOn),
             FloatArgument(n, a, 1), IntArgument(n, a, 2));
}

// (near percent, near start, near end, far percent, far start, far end, duration, curve):
// new blur values; the focus stays on its instance while that instance lives.
void ViewportFocusBlur(void* self, uint32_t n, const uint32_t* a, void*) {
  GraphicsOverrideBlock* block = ViewportOverrides(self);
  if (block == nullptr) return;
  const DepthOfFieldParams& now = block->depthOfField.target;
  // The target stores an instance id, not a pointer, so it is resolved again here. If the instance
  // is gone, the new settings fall back to the stored target distance.
  const Instance* target = GetInstance(now.instance);
  // The six values are read once, in the order near percent, start, end, then far percent, start,
  // end, because both branches below need the same ones.
  const float blur[6] = {FloatArgument(n, a, 0), FloatArgument(n, a, 1), FloatArgument(n, a, 2),
                         FloatArgument(n, a, 3), FloatArgument(n, a, 4), FloatArgument(n, a, 5)};
  const DepthOfFieldParams settings =
      target != nullptr
          ? DepthOfFieldParams::MakeForInstance(target, now.bone, blur[0], blur[1], blur[2], blur[3], blur[4], blur[5],
                                                kFocusOn)
          : DepthOfFieldParams::MakeForDistance(now.targetDistance, blur[0], blur[1], blur[2], blur[3], blur[4],
                                                blur[5], kFocusOn);
  BlendFocus(*block, settings, FloatArgument(n, a, 6), IntArgument(n, a, 7));
}

// (duration, curve): the focus fades off, its settings kept.
void ViewportFocusOff(void* self, uint32_t n, const uint32_t* a, void*) {
  GraphicsOverrideBlock* block = ViewportOverrides(self);
  if (block == nullptr) return;
  DepthOfFieldParams settings = block->depthOfField.target;
  // Only the enable value changes, so distance and blur hold still during the fade. They also
  // remain in the target, where the next focus native picks them up.
  settings.enable = kFocusOff;
  BlendFocus(*block, settings, FloatArgument(n, a, 0), IntArgument(n, a, 1));
}

void ViewportBlurVignette(void* self, uint32_t n, const uint32_t* a, void*) {
  GraphicsOverrideBlock* block = ViewportOverrides(self);
  if (block == nullptr) return;
  block->SetBlurVignette(FloatArgument(n, a, 0), FloatArgument(n, a, 1), FloatArgument(n, a, 2),
                         FloatArgument(n, a, 3), IntArgument(n, a, 4), IntArgument(n, a, 5));
}

// (preset key, duration, curve, layer): the colour-correct layer from the preset with that key.
void ViewportColorCorrection(void* self, uint32_t n, const uint32_t* a, void*) {
  GraphicsOverrideBlock* block = ViewportOverrides(self);
  // The argument is a key, not an address. An unknown key ends the call, so a colour-correct layer
  // already in place is left alone.
  const void* preset = GetColorCorrectionPresets().Find(WordArgument(n, a, 0));
  if (block == nullptr || preset == nullptr) return;
  block->SetColorCorrection(preset, FloatArgument(n, a, 1), IntArgument(n, a, 2), IntArgument(n, a, 3));
}

void ViewportSetScriptFlag(void* self, uint32_t n, const uint32_t* a, void*) {
  // The flag sits on the view itself, not in the override block, so it switches at once with no
  // duration, curve or layer.
  if (GameRenderView* view = ViewportView(self)) view->scriptFlag = BoolArgument(n, a, 0);
}

Vector4 WithAlpha(const Vector3& colour, float alpha) { return {colour.x, colour.y, colour.z, alpha}; }

// (a, b, opacity percent, colour, duration, curve, layer): clear at the centre, the colour at
// the opacity at the edge.
void ViewportColorVignette(void* self, uint32_t n, const uint32_t* a, void*) {
  GraphicsOverrideBlock* block = ViewportOverrides(self);
  if (block == nullptr) return;
  // The colour starts out zeroed because the answer of VectorArgument is not tested here, unlike
  // in the full version below.
  Vector3 colour{};
  VectorArgument(n, a, 3, &colour);
  const float opacity = FloatArgument(n, a, 2);
  // The inner edge uses the same colour at alpha 0, so only the alpha varies from centre to edge
  // and no second tint appears. The opacity goes in twice: an argument of 50 is passed as 50 for
  // the percent and as 50 * kScriptPercent for the colour's alpha.
  block->SetColorVignette(FloatArgument(n, a, 0), FloatArgument(n, a, 1), kVignetteCentre, 0.0f,
                          WithAlpha(colour, 0.0f), opacity, WithAlpha(colour, opacity * kScriptPercent),
                          FloatArgument(n, a, 4), IntArgument(n, a, 5), IntArgument(n, a, 6));
}

// (a, b, centre, inner alpha percent, inner colour, outer alpha percent, outer colour,
// duration, curve, layer).
void ViewportColorVignetteFull(void* self, uint32_t n, const uint32_t* a, void*) {
  GraphicsOverrideBlock* block = ViewportOverrides(self);
  if (block == nullptr) return;
  Vector3 centre{}, inner{}, outer{};
  const bool hasCentre = VectorArgument(n, a, 2, &centre);
  const bool hasInner = VectorArgument(n, a, 4, &inner);
  const bool hasOuter = VectorArgument(n, a, 6, &outer);
  // One vector out of the three is enough to go on; those not given keep their zeros. Only a call
  // with none of them is dropped.
  if (!hasCentre && !hasInner && !hasOuter) return;
  const float innerPercent = FloatArgument(n, a, 3);
  const float outerPercent = FloatArgument(n, a, 5);
  // A script vector has three components, but the centre is a point on the screen, so z is
  // dropped.
  const float pair[2] = {centre.x, centre.y};
  block->SetColorVignette(FloatArgument(n, a, 0), FloatArgument(n, a, 1), pair, innerPercent,
                          WithAlpha(inner, innerPercent * kScriptPercent), outerPercent,
                          WithAlpha(outer, outerPercent * kScriptPercent), FloatArgument(n, a, 7),
                          IntArgument(n, a, 8), IntArgument(n, a, 9));
}

void ViewportMotionBlur(void* self, uint32_t n, const uint32_t* a, void*) {
  GraphicsOverrideBlock* block = ViewportOverrides(self);
  if (block == nullptr) return;
  // The script gives seven values and the setter takes ten. The three fixed ones go in after the
  // fourth, so the script's argument 4 becomes the setter's eighth value.
  block->SetMotionBlur(FloatArgument(n, a, 0), FloatArgument(n, a, 1), FloatArgument(n, a, 2), FloatArgument(n, a, 3),
                       kViewportMotionBlurFixed[0], kViewportMotionBlurFixed[1], kViewportMotionBlurFixed[2],
                       FloatArgument(n, a, 4), IntArgument(n, a, 5), IntArgument(n, a, 6));
}

void ViewportDepthBlur(void* self, uint32_t n, const uint32_t* a, void*) {
  GraphicsOverrideBlock* block = ViewportOverrides(self);
  if (block == nullptr) return;
  // The arguments pass straight through in script order, four floats and then two whole numbers.
  // Native 20 releases this kind of layer.
  block->SetDepthBlur(FloatArgument(n, a, 0), FloatArgument(n, a, 1), FloatArgument(n, a, 2), FloatArgument(n, a, 3),
                      IntArgument(n, a, 4), IntArgument(n, a, 5));
}

// (duration, curve, layer): the layer of the kind fades to 0; the block drops it once faded.
void ReleaseLayer(void* self, uint32_t n, const uint32_t* a, int32_t kind) {
  GraphicsOverrideBlock* block = ViewportOverrides(self);
  // The layer number is argument 2 here, while the natives that set a layer take it last in their
  // own longer lists. A missing block or a layer that was never set ends the call quietly.
  GraphicsOverride* entry = block != nullptr ? block->Find(kind, IntArgument(n, a, 2)) : nullptr;
  if (entry == nullptr) return;
  // Only the weight is given a new target, so the layer's other settings stay as they are while it
  // fades.
  entry->weight.SetTarget(0.0f, FloatArgument(n, a, 0), IntArgument(n, a, 1));
}

// The native table holds plain function pointers and has no room for a kind, so the template makes
// one function with the native signature for each kind.
template <int32_t Kind>
void ViewportRelease(void* self, uint32_t n, const uint32_t* a, void*) {
  ReleaseLayer(self, n, a, Kind);
}

// The script's whole number is converted but not scaled: 255 arrives as 255.0f, not as 1.0f.
float ColourArgument(uint32_t n, const uint32_t* a, uint32_t at) {
  return static_cast<float>(IntArgument(n, a, at));
}

// (r, g, b, intensity, mirror, duration, curve, layer).
void ViewportAmbient(void* self, uint32_t n, const uint32_t* a, void*) {
  GraphicsOverrideBlock* block = ViewportOverrides(self);
  if (block == nullptr) return;
  const bool mirror = BoolArgument(n, a, 4);
  // The setter takes two colours, each with an intensity. This native fills the first, leaves the
  // second at zero and passes true for the flag between them; native 22 does the reverse with
  // false.
  block->SetAmbient(ColourArgument(n, a, 0), ColourArgument(n, a, 1), ColourArgument(n, a, 2), FloatArgument(n, a, 3),
                    true, 0.0f, 0.0f, 0.0f, 0.0f, mirror, FloatArgument(n, a, 5), IntArgument(n, a, 6),
                    IntArgument(n, a, 7));
}

// (r, g, b, intensity, duration, curve, layer): the second colour only.
void ViewportAmbientSecond(void* self, uint32_t n, const uint32_t* a, void*) {
  GraphicsOverrideBlock* block = ViewportOverrides(self);
  if (block == nullptr) return;
  // There is no mirror argument here, so it is passed as false and the duration, curve and layer
  // sit one place earlier than in native 21, at 4, 5 and 6.
  block->SetAmbient(0.0f, 0.0f, 0.0f, 0.0f, false, ColourArgument(n, a, 0), ColourArgument(n, a, 1),
                    ColourArgument(n, a, 2), FloatArgument(n, a, 3), false, FloatArgument(n, a, 4),
                    IntArgument(n, a, 5), IntArgument(n, a, 6));
}

void ViewportStartShake(void* self, uint32_t n, const uint32_t* a, void* result) {
  CameraShakePlayer* shakes = ViewportShakes(self);
  // The result is written even without a shake player, as kNoShakeSlot. A script can keep the slot
  // it gets here and hand it to native 27.
  StoreIntResult(result, shakes != nullptr ? shakes->StartById(WordArgument(n, a, 0), kShakeStartScale) : kNoShakeSlot);
}

// This stops by shake id, while native 27 below takes the slot number that starting a shake
// returned.
void ViewportStopShakeNow(void* self, uint32_t n, const uint32_t* a, void*) {
  if (CameraShakePlayer* shakes = ViewportShakes(self)) shakes->StopNowById(WordArgument(n, a, 0));
}

void ViewportStopShakeSlot(void* self, uint32_t n, const uint32_t* a, void*) {
  if (CameraShakePlayer* shakes = ViewportShakes(self)) shakes->StopSlot(IntArgument(n, a, 0));
}

void ViewportStopAllShakes(void* self, uint32_t, const uint32_t*, void*) {
  if (CameraShakePlayer* shakes = ViewportShakes(self)) shakes->StopAllNow();
}

void ViewportShakeScale(void* self, uint32_t n, const uint32_t* a, void*) {
  CameraShakePlayer* shakes = ViewportShakes(self);
  if (shakes == nullptr) return;
  // The script names the shake by id but the scale belongs to a slot, so the slot is looked up
  // first. A shake that is not found is skipped, since kNoShakeSlot is no slot to write to.
  const int32_t slot = shakes->FindSlotById(WordArgument(n, a, 0));
  if (slot != kNoShakeSlot) shakes->SetSlotScale(slot, FloatArgument(n, a, 1));
}

// This sets the player's one global scale, where native 29 changes the scale of a single slot.
void ViewportShakeSetScale(void* self, uint32_t n, const uint32_t* a, void*) {
  if (CameraShakePlayer* shakes = ViewportShakes(self)) shakes->globalScale = FloatArgument(n, a, 0);
}

// The override set a graphics-override value (its DTP id, handed by address) names; no bytes
// for a missing value or a set that is not loaded.
OverrideSetData OverrideSetArgument(uint32_t n, const uint32_t* a, uint32_t at) {
  const uint8_t* value = ScriptAddress(WordArgument(n, a, at));
  // An empty set has null bytes, and the callers below test for exactly that, so a missing value
  // and an unloaded set are handled alike.
  if (value == nullptr) return {};
  uint32_t id = 0;
  std::memcpy(&id, value, sizeof id);
  return FindOverrideSet(id);
}

// The view's index for the override sets, or -1 when the value names no view.
int32_t OverrideSetView(void* self) { return ViewportView(self) != nullptr ? ViewportIndex(self) : -1; }

void ViewportApplyOverrideSet(void* self, uint32_t n, const uint32_t* a, void*) {
  const int32_t view = OverrideSetView(self);
  const OverrideSetData set = OverrideSetArgument(n, a, 0);
  // Both the view and the set must be found before anything is applied, so a half-valid call
  // changes nothing.
  if (view < 0 || set.bytes == nullptr) return;
  GetRenderOverrides().ApplyOverrideSet(view, set, nullptr, 0, FloatArgument(n, a, 1), IntArgument(n, a, 2));
}

void ViewportApplyOverrideSetPercent(void* self, uint32_t n, const uint32_t* a, void*) {
  const int32_t view = OverrideSetView(self);
  const OverrideSetData set = OverrideSetArgument(n, a, 0);
  if (view < 0 || set.bytes == nullptr) return;
  // The percent is scaled to the setter's own range, and no duration or curve is passed, in
  // contrast to native 31. A script that wants a gradual change this way has to call again with
  // new percents.
  GetRenderOverrides().ApplyOverrideSetAt(view, set, nullptr, 0, FloatArgument(n, a, 1) * kScriptPercent);
}

void ViewportReleaseOverrideSet(void* self, uint32_t n, const uint32_t* a, void*) {
  const int32_t view = OverrideSetView(self);
  const OverrideSetData set = OverrideSetArgument(n, a, 0);
  // Releasing needs the set's bytes just as applying does, so the set must still be loaded at this
  // point; otherwise the call does nothing.
  if (view < 0 || set.bytes == nullptr) return;
  GetRenderOverrides().ReleaseOverrideSet(view, set, FloatArgument(n, a, 1), IntArgument(n, a, 2), false);
}

// The numbers are the positions scripts call by, so a function may move within the list only
// together with its number. Positions 14 and 15 both turn the focus off, and the release entries
// cover the six layer kinds.
constexpr BuiltNative kViewportNatives[] = {
    {0, &ViewportSame},
    {1, &ViewportGetIndex},
    {2, &ViewportSetIndex},
    {3, &ViewportFirstChannel},
    {4, &ViewportSecondChannel},
    {5, &ViewportFocusOnObject},
    {6, &ViewportFocusAtDistance},
    {7, &ViewportFocusBlur},
    {8, &ViewportBlurVignette},
    {9, &ViewportColorVignette},
    {10, &ViewportColorVignetteFull},
    {11, &ViewportMotionBlur},
    {12, &ViewportColorCorrection},
    {13, &ViewportDepthBlur},
    {14, &ViewportFocusOff},
    {15, &ViewportFocusOff},
    {16, &ViewportRelease<kOverrideColorCorrect>},
    {17, &ViewportRelease<kOverrideBlurVignette>},
    {18, &ViewportRelease<kOverrideColorVignette>},
    {19, &ViewportRelease<kOverrideMotionBlur>},
    {20, &ViewportRelease<kOverrideDepthBlur>},
    {21, &ViewportAmbient},
    {22, &ViewportAmbientSecond},
    {23, &ViewportRelease<kOverrideAmbient>},
    {24, &ViewportSetScriptFlag},
    {25, &ViewportStartShake},
    {26, &ViewportStopShakeNow},
    {27, &ViewportStopShakeSlot},
    {28, &ViewportStopAllShakes},
    {29, &ViewportShakeScale},
    {30, &ViewportShakeSetScale},
    {31, &ViewportApplyOverrideSet},
    {32, &ViewportApplyOverrideSetPercent},
    {33, &ViewportReleaseOverrideSet},
};

}  // namespace

std::span<const BuiltNative> ViewportNatives() { return kViewportNatives; }

}  // namespace zyn
