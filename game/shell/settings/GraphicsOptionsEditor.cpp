/*
 * Keeps the records behind the graphics screen in step: the edited copy held by the base class,
 * the baseline it is compared with, the pending record to try, and the live record as last seen.
 * Changes enter the edited copy through Store, a pending record is chosen, and ApplyPending writes
 * it over the shell's live record and puts it in force. Saving is a separate step that works from
 * the live record. Without a shell, reads fall back to the defaults and ApplyPending does nothing.
 */
#include "game/shell/settings/GraphicsOptionsEditor.h"

#include "engine/render/DeviceManager.h"
#include "engine/render/dx11/PCDX11DeviceManager.h"
#include "game/shell/shell/PCGameShell.h"
#include "game/shell/window/GameWindow.h"

namespace zyn {
namespace {

// The base class is given this object's address, so it needs static storage. It is finished during
// the editor's construction, which means it is destroyed after the static editor.
const PCConfigDefaultLocalization& EditorTexts() {
  static const PCConfigDefaultLocalization texts;
  return texts;
}

// Returns a copy, so callers can keep or compare it without touching the live record.
GraphicsSettings LiveOrDefaults() {
  PCGameShell* shell = GetPCGameShell();
  return shell != nullptr ? shell->GetSettings() : GraphicsSettings();
}

// List choices arrive as floats and lose any fraction toward zero: 2.9 selects item 2.
int32_t Index(float value) { return static_cast<int32_t>(value); }

// The full-screen flag of a record that a setting names (0 full screen, 1 exclusive).
bool FlagOf(const GraphicsSettings& settings, uint32_t setting) {
  return setting == kGraphicsExclusive ? settings.exclusiveFullscreen : settings.fullscreen;
}

}  // namespace

// The base is built first, so baseline and pending start from its copy of the record and a new
// editor shows no difference from its baseline.
GraphicsOptionsEditor::GraphicsOptionsEditor()
    : PCConfigBase(LiveOrDefaults(), true, &EditorTexts()),
      baseline_(GetSettings()),
      pending_(GetSettings()),
      seenLive_(LiveOrDefaults()) {}

void GraphicsOptionsEditor::RefreshFromLive() {
  seenLive_ = LiveOrDefaults();
  SetSettings(seenLive_);
  // Read back from the base instead of taken from seenLive_, so any adjustment made by SetSettings
  // does not look like a user's edit.
  baseline_ = GetSettings();
}

void GraphicsOptionsEditor::Store(uint32_t setting, float value) {
  const bool on = value != 0.0f;
  switch (setting) {
    case kGraphicsFullscreen: SetFullscreen(on); return;
    case kGraphicsExclusive: SetExclusiveFullscreen(on); return;
    case kGraphicsDisplay: SelectDisplay(Index(value)); return;
    case kGraphicsResolution: SelectResolution(Index(value)); return;
    case kGraphicsRefreshRate: SelectRefreshRate(Index(value)); return;
    case kGraphicsVSync: SetVSyncChoice(Index(value)); return;
    case kGraphicsAspect: SetAspectChoice(Index(value)); return;
    case kGraphicsPreset: ApplyQualityLevel(Index(value)); return;
    case kGraphicsStereo: SetStereo(on); return;
    case kGraphicsMotionBlur: SetMotionBlur(on); return;
    case kGraphicsScreenEffects: SetScreenEffects(on); return;
    case kGraphicsTextureQuality: SetTextureQualityChoice(Index(value)); return;
    case kGraphicsTextureFilter: SetTextureFilterChoice(Index(value)); return;
    case kGraphicsHairQuality: SetHairQualityChoice(Index(value)); return;
    case kGraphicsAntiAliasing: SetAntiAliasingChoice(Index(value)); return;
    case kGraphicsShadows: SetShadowChoice(Index(value)); return;
    case kGraphicsShadowResolution: SetShadowResolutionChoice(Index(value)); return;
    case kGraphicsLevelOfDetail: SetLodChoice(Index(value)); return;
    case kGraphicsPostProcess: SetPostProcess(on); return;
    case kGraphicsTessellation: SetTessellation(on); return;
    case kGraphicsHighPrecision: SetHighPrecisionTargets(on); return;
    case kGraphicsReflections: SetReflectionChoice(Index(value)); return;
    case kGraphicsDepthOfField: SetDofChoice(Index(value)); return;
    case kGraphicsAmbientOcclusion: SetSsaoChoice(Index(value)); return;
    default: break;
  }
  // The sliders have no setter of their own: the copy takes the value and is shown again.
  GraphicsSettings edited = GetSettings();
  // A setting that is none of the three sliders returns here before SetSettings, so an unknown
  // number changes nothing.
  if (setting == kGraphicsBrightness) edited.brightness = value;
  else if (setting == kGraphicsStereoDepth) edited.stereoDepth = value;
  else if (setting == kGraphicsStereoStrength) edited.stereoStrength = value;
  else return;
  SetSettings(edited);
}

// Starts from the live record and takes over just the one slider, so other edits not yet applied
// stay out of the preview. With a live width of 1280, an edited width of 1920 and an edited
// brightness of 1.2, pending gets 1280 and 1.2.
void GraphicsOptionsEditor::PendingPreview(uint32_t setting) {
  pending_ = LiveOrDefaults();
  const GraphicsSettings& edited = GetSettings();
  if (setting == kGraphicsBrightness) pending_.brightness = edited.brightness;
  else if (setting == kGraphicsStereoDepth) pending_.stereoDepth = edited.stereoDepth;
  else if (setting == kGraphicsStereoStrength) pending_.stereoStrength = edited.stereoStrength;
}

// True means the new record is exclusive full screen and either the mode, adapter, output or
// stereo state changed or the old record was not exclusive. False does not mean failure: a change
// to windowed mode is applied and still returns false.
bool GraphicsOptionsEditor::ApplyPending() {
  PCGameShell* shell = GetPCGameShell();
  if (shell == nullptr) return false;
  // Has to be a copy taken before the assignment below, which overwrites the record it is compared
  // with.
  const GraphicsSettings old = shell->GetSettings();
  shell->GetSettings() = pending_;
  ApplyDisplaySettings();
  // Noting the result here keeps BaselineFollowsWindow from taking this apply for a window move by
  // the shell.
  seenLive_ = shell->GetSettings();
  if (!pending_.IsExclusiveFullscreen()) return false;
  const bool modeChanged = pending_.fullscreenWidth != old.fullscreenWidth ||
                           pending_.fullscreenHeight != old.fullscreenHeight ||
                           pending_.fullscreenRefreshRate != old.fullscreenRefreshRate ||
                           pending_.adapterId != old.adapterId || pending_.d3d11AdapterId != old.d3d11AdapterId ||
                           pending_.d3d11OutputId != old.d3d11OutputId || pending_.stereo != old.stereo;
  return modeChanged || !old.IsExclusiveFullscreen();
}

void GraphicsOptionsEditor::SaveLive() { SaveShellGraphicsSettings(); }

void GraphicsOptionsEditor::FollowStereoDriver() {
  // The cast gives null both without a manager and with one of another back end; neither has
  // stereo notices to follow.
  auto* manager = dynamic_cast<PCDX11DeviceManager*>(GetDeviceManager());
  if (manager == nullptr) return;
  StereoNotification& notice = manager->GetStereoNotification();
  if (notice.separationChanged == 0 && notice.stateChanged == 0) return;
  GraphicsSettings edited = GetSettings();
  if (notice.separationChanged != 0) {
    edited.stereoDepth = notice.newDepth;
    edited.stereoStrength = notice.newStrength;
  }
  if (notice.stateChanged != 0) edited.stereo = notice.newState != 0;
  // The notice is held by reference, so clearing the flags in the manager makes each change count
  // once.
  notice.separationChanged = 0;
  notice.stateChanged = 0;
  SetSettings(edited);
}

bool GraphicsOptionsEditor::BaselineFollowsWindow() {
  // The shell puts a moved window into every open editor as well as into the live record; the
  // edited copy holds it as the editor keeps it (its size choice applied), so that is what the
  // baseline takes.
  const GraphicsSettings live = LiveOrDefaults();
  const GraphicsSettings& edited = GetSettings();
  const GraphicsSettings before = baseline_;
  // Just the fields the shell changed are carried over, so the user's other edits still differ
  // from the baseline.
  if (!(live.placement == seenLive_.placement)) baseline_.placement = edited.placement;
  if (live.adapterId != seenLive_.adapterId) baseline_.adapterId = edited.adapterId;
  // Adapter and output move as a pair, because an output number has meaning only within its
  // adapter.
  if (live.d3d11AdapterId != seenLive_.d3d11AdapterId || live.d3d11OutputId != seenLive_.d3d11OutputId) {
    baseline_.d3d11AdapterId = edited.d3d11AdapterId;
    baseline_.d3d11OutputId = edited.d3d11OutputId;
  }
  // Without this the same move would be found again on the next call.
  seenLive_ = live;
  return !(baseline_ == before);
}

bool GraphicsOptionsEditor::LiveFlag(uint32_t setting) { return FlagOf(LiveOrDefaults(), setting); }

bool GraphicsOptionsEditor::EditedFlag(uint32_t setting) { return FlagOf(GetSettings(), setting); }

// Copies the one flag, so other differences between the edited copy and the baseline remain.
void GraphicsOptionsEditor::BaselineFlagFromLive(uint32_t setting) {
  const bool live = LiveFlag(setting);
  if (setting == kGraphicsExclusive) baseline_.exclusiveFullscreen = live;
  else baseline_.fullscreen = live;
}

// Built on the first call, so its records start from what the shell holds at that moment.
GraphicsOptionsEditor& GetGraphicsOptionsEditor() {
  static GraphicsOptionsEditor editor;
  return editor;
}

}  // namespace zyn
