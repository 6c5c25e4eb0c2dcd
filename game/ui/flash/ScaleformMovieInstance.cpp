/*
 * Runs one open Flash movie, from creating the kit's view to the fade that begins when it is
 * closed. The constructor seeds the script globals, attaches controllers and lays the view out;
 * after that Update does the work of a frame in a fixed order: mouse, stick, controllers, advance,
 * renderer settings, placement, display. Layout turns the record's screen rectangle into a scale
 * and offset and also fills the visible rectangle and scale that the mouse code reads. The
 * renderer is reached through a pointer and keeps its fields between draws, so Update sets them
 * again before each display.
 */
#include "game/ui/flash/ScaleformMovieInstance.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/sound/plex/SoundPlex.h"
#include "game/ui/flash/FlashUiHooks.h"
#include "game/ui/flash/ScaleformManager.h"
#include "game/ui/flash/ScaleformMovie.h"

namespace zyn {
namespace {

// Game time is counted in units of a thirtieth of a second, so 2 units make about 0.067 seconds.
constexpr float kSecondsPerFrameUnit = 1.0f / 30.0f;
constexpr float kLeastFrameTime = 0.00001f;
// Flash measures in twips, twenty to a pixel.
constexpr float kTwipsPerPixel = 20.0f;
constexpr float kBackgroundAlpha = 0.1f;
constexpr uint32_t kFirstFrameCatchUp = 2;
constexpr int32_t kCursorX = 269, kCursorY = 270, kStickX = 271, kStickY = 272;
// Compared with x * x + y * y, so the dead zone's radius is about 0.71: a stick at (0.6, 0.3)
// gives 0.45 and counts as centred.
constexpr float kDeadZoneSquared = 0.5f;
// A follow-object movie's screen offset: the HUD frame's half sizes, and where an unseen one goes.
constexpr float kHudHalfWidth = 256.0f, kHudHalfHeight = 224.0f;
// An offset of 1 is half the HUD frame, so 100 lies far beyond any edge.
constexpr float kOffScreenOffset = 100.0f;
constexpr const char* kPickupPrompts = "Player_Interacts\\UIplus_pickup_text_prompts";
constexpr const char* kSeizePrompts[] = {"ISS\\UIplus_danger_prompt_seize", "ISS\\UIplus_danger_prompt_seize_2",
                                         "ISS\\UIplus_danger_prompt_seize_3",
                                         "ISS\\UIplus_danger_prompt_seize_megawolf"};

flashkit::MemoryParams InstanceMemory() {
  flashkit::MemoryParams params;
  params.flags = 0;
  params.minAlign = 16;
  params.granularity = 8192;
  params.reserve = 8192;
  params.threshold = ~size_t{0};
  params.limit = 0;
  params.heapId = 0;
  params.arena = 0;
  params.heapLimitMultiplier = 0.25f;
  return params;
}

}  // namespace

// The order matters. The external interface and the globals are in place before the first advance,
// because the movie's own script code may call out or read them there. Controllers come after it,
// so a call made during that advance finds no controller and goes only to the handler and the
// built-in calls.
ScaleformMovieInstance::ScaleformMovieInstance(ScaleformRenderer* renderer, ScaleformMovie* movie, void* user,
                                               ScaleformCallHandler handler, uint32_t value)
    : IScaleformMovieInstance(movie, GetScaleformManager().NextInstanceId()), renderer_(renderer), user_(user) {
  external_ = flashkit::Ptr<ScaleformMovieExternalInterface>::Adopt(new ScaleformMovieExternalInterface(handler, this, value));
  view_ = flashkit::Ptr<flashkit::MovieView>::Adopt(movie->Definition()->CreateInstance(InstanceMemory(), false));
  view_->SetExternalInterface(external_.Get());

  FlashUiHooks& hooks = GetFlashUiHooks();
  SetVariable("_global.showPcHitBoxes", flashkit::Value(false), "");
  SetVariable("_global.isPC", flashkit::Value(true), "");
  SetVariable("_global.isPCMouseKeyboard", flashkit::Value(hooks.MouseKeyboardActive()), "");
  SetVariable("_global.showPcHitBoxes", flashkit::Value(false), "");
  SetVariable("_global.showPcTextPrompts", flashkit::Value(hooks.TextPromptsEnabled()), "");
  SetVariable("_global.isPS3", flashkit::Value(false), "");
  view_->Advance(0.0f, kFirstFrameCatchUp);
  AttachScripts(false);
  view_->SetMouseCursorCount(1);
  // A stick-driven cursor starts in the middle of the movie, at 640, 360 for one of 1280 by 720,
  // and the movie is told at once.
  if (record_->stickCursor != 0) {
    cursorX_ = movie->Definition()->GetWidth() * 0.5f;
    cursorY_ = movie->Definition()->GetHeight() * 0.5f;
    SendMouseEvent(ScaleformMouseEvent{});
  }
  SetVisible(true, false);
  frameScale_[0] = frameScale_[1] = frameScale_[2] = 1.0f;
  frameScale_[3] = 0.0f;
  // Both lookups are made once and must come before Layout, which calls these functions only when
  // the flags are set.
  hasApplyAspect_ = IsAvailable("_root.ApplyAspectScaleOffset", "");
  hasUpdateScreenInfo_ = IsAvailable("_root.UpdateScreenInfo", "");
  Layout();
  view_->SetBackgroundAlpha(kBackgroundAlpha);
  SetVariable("_global.Is3D", flashkit::Value(true), "");
  distanceScaling_ = record_->distanceScaling != 0;
  nearScale_ = record_->nearScale;
  farScale_ = record_->farScale;
  nearDistance_ = record_->nearDistance;
  farDistance_ = record_->farDistance;
  // Controllers that AttachScripts started have already had Init called, so their Init runs before
  // the user pointer is bound.
  for (IScaleformController* controller : controllers_) controller->Bind(user_);
  if (IsSeizePrompt()) hooks.SetSeizePromptFlag(true);
}

// Teardown runs from the users of the view to the view itself. Controllers are detached while the
// view still exists, directAccess_ lets go of any object inside the movie before the movie goes,
// and the view forgets the external interface before that is released.
ScaleformMovieInstance::~ScaleformMovieInstance() {
  DetachAllScripts();
  directAccess_.SetUndefined();
  view_->SetPlayState(flashkit::PlayState::kStopped);
  view_->SetExternalInterface(nullptr);
  view_ = flashkit::Ptr<flashkit::MovieView>();
  external_ = flashkit::Ptr<ScaleformMovieExternalInterface>();
}

// Letter case is ignored when the names are compared.
bool ScaleformMovieInstance::IsSeizePrompt() const {
  for (const char* name : kSeizePrompts)
    if (strcasecmp(movie_->Name(), name) == 0) return true;
  return false;
}

// An unset path becomes an empty string, so callers can pass the result straight on as a prefix.
const char* ScaleformMovieInstance::RootPath() const { return record_->rootPath.Word() != 0 ? record_->rootPath.Get() : ""; }

// Closing destroys nothing here: the instance goes on its movie's fading list with a time in frame
// units, so a fadeOutTime of 15 lasts half a second. Controllers are detached at once, so the fade
// runs without them and they are free to be attached elsewhere.
void ScaleformMovieInstance::Close(bool) {
  if (IsSeizePrompt()) GetFlashUiHooks().SetSeizePromptFlag(false);
  fadeTime_ = record_->fadeOutTime == -1 ? kDefaultFadeUnits : static_cast<float>(record_->fadeOutTime);
  movie_->StartFade(this);
  renderTarget_ = renderTargetId_ = 0;
  DetachAllScripts();
}

void ScaleformMovieInstance::SetVisible(bool visible, bool) {
  // Input follows visibility only when visibility changes. Showing an instance that is already
  // visible leaves inputEnabled_ as it was.
  if (visible != visible_) inputEnabled_ = visible;
  visible_ = visible;
  for (IScaleformController* controller : controllers_) {
    // Hiding resets the started controllers and showing starts them again; one that is waiting is
    // left alone.
    if (visible && !controller->IsStarted() && !controller->IsWaiting()) controller->Init();
    if (!visible && controller->IsStarted()) controller->Reset();
  }
}

bool ScaleformMovieInstance::IsAvailable(const char* path, const char* prefix) {
  char full[kMaxJoinedPath + 1];
  return view_->IsAvailable(JoinScaleformPath(full, prefix, path));
}

void ScaleformMovieInstance::GetFrameScale(float (&out)[4]) const { std::copy(frameScale_, frameScale_ + 4, out); }
void ScaleformMovieInstance::GetFrameOffset(float (&out)[4]) const { std::copy(frameOffset_, frameOffset_ + 4, out); }

// The origin is in movie pixels, as LayoutVisibleRect left it, and is negative when the view shows
// more than the movie's frame.
void ScaleformMovieInstance::GetMovieOrigin(float (&out)[4]) const {
  out[0] = originX_;
  out[1] = originY_;
  out[2] = out[3] = 0.0f;
}

bool ScaleformMovieInstance::Invoke(const char* path, flashkit::Value* result, const flashkit::Value* args,
                                    uint32_t count, const char* prefix) {
  char full[kMaxJoinedPath + 1];
  // With a count of zero the argument pointer is replaced by null, so callers may pass anything
  // for it.
  return view_->Invoke(JoinScaleformPath(full, prefix, path), result, count > 0 ? args : nullptr, count);
}

bool ScaleformMovieInstance::SetVariableArraySize(const char* path, uint32_t count, const char* prefix) {
  char full[kMaxJoinedPath + 1];
  return view_->SetVariableArraySize(JoinScaleformPath(full, prefix, path), count, flashkit::SetVarType::kSticky);
}

// The kind tells the kit what the untyped data points at, so the two must agree, and data must
// hold at least count elements.
bool ScaleformMovieInstance::SetVariableArray(flashkit::ArrayKind kind, const char* path, uint32_t index,
                                              const void* data, uint32_t count, const char* prefix) {
  char full[kMaxJoinedPath + 1];
  return view_->SetVariableArray(kind, JoinScaleformPath(full, prefix, path), index, data, count,
                                 flashkit::SetVarType::kSticky);
}

bool ScaleformMovieInstance::SetVariableArray(const char* path, uint32_t index, const flashkit::Value* values,
                                              uint32_t count, const char* prefix) {
  return SetVariableArray(flashkit::ArrayKind::kValue, path, index, values, count, prefix);
}

uint32_t ScaleformMovieInstance::GetVariableArraySize(const char* path, const char* prefix) {
  char full[kMaxJoinedPath + 1];
  return view_->GetVariableArraySize(JoinScaleformPath(full, prefix, path));
}

bool ScaleformMovieInstance::GetValueArray(const char* path, uint32_t index, flashkit::Value* out, uint32_t count,
                                           const char* prefix) {
  return GetVariableArray(flashkit::ArrayKind::kValue, path, index, out, count, prefix);
}

bool ScaleformMovieInstance::GetVariableArray(flashkit::ArrayKind kind, const char* path, uint32_t index, void* out,
                                              uint32_t count, const char* prefix) {
  char full[kMaxJoinedPath + 1];
  return view_->GetVariableArray(kind, JoinScaleformPath(full, prefix, path), index, out, count);
}

bool ScaleformMovieInstance::SetImage(const char* functionPath, const char* imageName, const char* prefix) {
  char url[kMaxImageUrl + 1];
  std::snprintf(url, sizeof(url), "img://%s", imageName != nullptr ? imageName : "");
  const flashkit::Value arg(static_cast<const char*>(url));
  return Invoke(functionPath, nullptr, &arg, 1, prefix);
}

bool ScaleformMovieInstance::GetVariable(flashkit::Value* out, const char* path, const char* prefix) {
  char full[kMaxJoinedPath + 1];
  return view_->GetVariable(out, JoinScaleformPath(full, prefix, path));
}

bool ScaleformMovieInstance::SetVariable(const char* path, const flashkit::Value& value, const char* prefix) {
  char full[kMaxJoinedPath + 1];
  return view_->SetVariable(JoinScaleformPath(full, prefix, path), value, flashkit::SetVarType::kSticky);
}

// Only the kind and button come from the caller. The position is the stored cursor, so cursorX_
// and cursorY_ must be set before this is called.
void ScaleformMovieInstance::SendMouseEvent(const ScaleformMouseEvent& event) {
  flashkit::MouseEvent kit;
  kit.kind = event.kind;
  kit.x = cursorX_;
  kit.y = cursorY_;
  kit.wheel = 0.0f;
  kit.button = event.button;
  kit.mouseIndex = 0;
  view_->HandleEvent(kit);
}

void ScaleformMovieInstance::SetReturnValue(const flashkit::Value& value) { view_->SetExternalInterfaceRetVal(value); }

void ScaleformMovieInstance::SetCallHandler(ScaleformCallHandler handler, uint32_t value) {
  external_->SetHandler(handler, value);
}

void ScaleformMovieInstance::Layout() {
  view_->SetViewScaleMode(static_cast<flashkit::ScaleMode>(record_->scaleMode));
  view_->SetViewAlignment(record_->alignment);
  float min[3] = {record_->positionX, record_->positionY, 0.0f};
  float max[3] = {record_->positionX + record_->scaleX, record_->positionY + record_->scaleY, record_->scaleZ};
  // Once SetScreenFraction has been called, its rectangle replaces the record's on all three axes.
  if (hasScreenFraction_)
    for (int axis = 0; axis < 3; ++axis) {
      min[axis] = screenOrigin_[axis];
      max[axis] = screenOrigin_[axis] + screenScale_[axis];
    }
  for (int axis = 0; axis < 3; ++axis) {
    const float lo = 2.0f * min[axis] - 1.0f;
    const float hi = 2.0f * max[axis] - 1.0f;
    frameScale_[axis] = (hi - lo) / 2.0f;
    // Screen fractions grow downwards and the target space upwards, so y changes sign: the top
    // half, 0 to 0.5, has its centre at -0.5 and becomes 0.5.
    frameOffset_[axis] = (lo + hi) / 2.0f * (axis == 1 ? -1.0f : 1.0f);
  }
  frameScale_[3] = frameOffset_[3] = 0.0f;

  FlashUiHooks& hooks = GetFlashUiHooks();
  const int32_t height = std::max(hooks.BackBufferHeight(), 1);
  // The width comes from the display's aspect ratio, not from the back buffer: a height of 720 at
  // a ratio of 1.5 gives 1080. Neither side falls below 1, which keeps later divisions away from
  // zero.
  const int32_t width = std::max(static_cast<int32_t>(std::ceil(hooks.DisplayAspectRatio() * static_cast<float>(height))), 1);
  flashkit::Viewport viewport;
  viewport.bufferWidth = viewport.width = width;
  viewport.bufferHeight = viewport.height = height;
  viewport.scale = 1.0f;
  viewport.aspectRatio = 1.0f;
  view_->SetViewport(viewport);

  const flashkit::MovieDef& def = *movie_->Definition();
  if (hasApplyAspect_) {
    const int32_t mw = static_cast<int32_t>(def.GetWidth());
    const int32_t mh = static_cast<int32_t>(def.GetHeight());
    // This is the width the movie would need to fill the height at its own proportions. A 1280 by
    // 720 movie in a 1024 by 768 viewport expects 1365, so s is about 0.75 and the margins are
    // about 160 and 90. On a wider screen s stays at 1 and both margins are 0.
    const int32_t expected = mh > 0 ? mw * height / mh : 0;
    const double s = expected > 0 ? std::min(static_cast<double>(width) / expected, 1.0) : 1.0;
    const flashkit::Value args[5] = {flashkit::Value(s), flashkit::Value(mw * (1.0 - s) / 2.0),
                                     flashkit::Value(mh * (1.0 - s) / 2.0), flashkit::Value(static_cast<double>(mw)),
                                     flashkit::Value(static_cast<double>(mh))};
    Invoke("_root.ApplyAspectScaleOffset", nullptr, args, 5, "");
  }
  if (hasUpdateScreenInfo_) Invoke("_root.UpdateScreenInfo", nullptr, nullptr, 0, "");
  LayoutVisibleRect();
}

// Works out which part of the movie the viewport shows, in twips, and how many movie units one
// viewport pixel covers. The rectangle may reach past the movie's frame, where there is empty
// space, or lie inside it, where the movie is cropped.
void ScaleformMovieInstance::LayoutVisibleRect() {
  const flashkit::Viewport& viewport = view_->GetViewport();
  const float vw = kTwipsPerPixel * static_cast<float>(viewport.width);
  const float vh = kTwipsPerPixel * static_cast<float>(viewport.height);
  const float S = viewport.scale, A = viewport.aspectRatio;
  const flashkit::RectF frame = movie_->Definition()->GetFrameRect();
  const float fw = kTwipsPerPixel * (frame.right - frame.left);
  const float fh = kTwipsPerPixel * (frame.bottom - frame.top);
  switch (static_cast<flashkit::ScaleMode>(record_->scaleMode)) {
    case flashkit::ScaleMode::kNoScale: {
      const float ws = A * S * vw, hs = S * vh;
      // The margin is cut to whole pixels, towards zero: a 1281 pixel frame in a 1920 pixel view
      // gives -319.5, which becomes -319.
      auto centred = [](float f, float s) { return std::trunc((f - s) / 2.0f / kTwipsPerPixel) * kTwipsPerPixel; };
      float x0 = centred(fw, ws), y0 = centred(fh, hs);
      // Starting from a centred view, values 1 to 4 pin it to the top, bottom, left or right edge,
      // and 5 to 8 to the top left, top right, bottom left or bottom right corner. Anything else
      // stays centred.
      switch (record_->alignment) {
        case 1: y0 = 0; break;
        case 2: y0 = fh - hs; break;
        case 3: x0 = 0; break;
        case 4: x0 = fw - ws; break;
        case 5: x0 = 0, y0 = 0; break;
        case 6: x0 = fw - ws, y0 = 0; break;
        case 7: x0 = 0, y0 = fh - hs; break;
        case 8: x0 = fw - ws, y0 = fh - hs; break;
        default: break;
      }
      visibleRect_[0] = x0, visibleRect_[1] = y0, visibleRect_[2] = x0 + ws, visibleRect_[3] = y0 + hs;
      scaleX_ = S * A, scaleY_ = S;
      originX_ = x0 / kTwipsPerPixel, originY_ = y0 / kTwipsPerPixel;
      break;
    }
    case flashkit::ScaleMode::kExactFit:
      visibleRect_[0] = visibleRect_[1] = 0, visibleRect_[2] = fw, visibleRect_[3] = fh;
      scaleX_ = vw != 0 ? fw / vw : 0, scaleY_ = vh != 0 ? fh / vh : 0;
      originX_ = originY_ = 0;
      break;
    default: {
      const float aw = A * vw;
      const bool showAll = record_->scaleMode == static_cast<uint32_t>(flashkit::ScaleMode::kShowAll);
      // Picks the axis on which the whole frame fits exactly. For a 1280 by 720 movie in a 1024 by
      // 768 viewport the ratios are 0.8 and 1.07. Show-all takes the width and sees 960 pixels of
      // height, 120 beyond the frame at top and bottom. The other mode takes the height and sees
      // 960 pixels of width, cropping 160 at each side. An empty frame goes by height.
      const bool byWidth = fw > 0 && fh > 0 && (showAll ? aw / fw < vh / fh : aw / fw > vh / fh);
      if (byWidth) {
        const float h = aw != 0 ? fw * vh / aw : 0;
        visibleRect_[0] = 0, visibleRect_[1] = (fh - h) / 2, visibleRect_[2] = fw, visibleRect_[3] = (fh - h) / 2 + h;
        scaleX_ = vw != 0 ? fw / vw : 0;
        scaleY_ = A != 0 ? scaleX_ / A : 0;
        originX_ = 0, originY_ = (fh - h) / 2 / kTwipsPerPixel;
      } else {
        const float w = vh != 0 ? aw * fh / vh : 0;
        visibleRect_[0] = (fw - w) / 2, visibleRect_[1] = 0, visibleRect_[2] = (fw - w) / 2 + w, visibleRect_[3] = fh;
        scaleY_ = vh != 0 ? fh / vh : 0;
        scaleX_ = scaleY_ * A;
        originX_ = (fw - w) / 2 / kTwipsPerPixel, originY_ = 0;
      }
      break;
    }
  }
}

// Reads the cursor as a fraction of the display, converts it to the coordinates this instance uses
// and sends it on, whether or not it has moved. While input is suspended the old position stays.
void ScaleformMovieInstance::ForwardMouse() {
  FlashUiHooks& hooks = GetFlashUiHooks();
  if (hooks.InputSuspended()) return;
  float u, v;
  hooks.CursorPosition(&u, &v);
  u = std::clamp(u, 0.0f, 1.0f);
  v = std::clamp(v, 0.0f, 1.0f);
  const flashkit::Viewport& viewport = view_->GetViewport();
  // A movie in the world measures the cursor from the middle of the screen: at u = v = 0.5 the
  // first terms vanish, leaving only the shift on x, which is left out when scaleX_ is zero.
  if (is3D_) {
    const float B = static_cast<float>(viewport.bufferWidth);
    cursorX_ = (2 * u - 1) * (-75.0f * B) + (scaleX_ != 0 ? 840.0f / scaleX_ : 0.0f);
    cursorY_ = (2 * v - 1) * (-75.5f * B);
  } else {
    const FlashDisplayArea area = hooks.DisplayArea();
    // With a letterbox the fraction has to be taken of the picture, not the whole display. For a
    // display 1080 high with an 800 high picture starting at 140, v = 0.5 stays 0.5, while v = 0
    // becomes -0.175. Values outside 0 to 1 are kept, so a cursor over the bars falls outside the
    // picture.
    if (area.letterboxed && area.width > 0 && area.height > 0) {
      u = (u * static_cast<float>(area.fullWidth) - static_cast<float>(area.left)) / static_cast<float>(area.width);
      v = (v * static_cast<float>(area.fullHeight) - static_cast<float>(area.top)) / static_cast<float>(area.height);
    }
    cursorX_ = u * static_cast<float>(viewport.bufferWidth) - static_cast<float>(viewport.left);
    cursorY_ = v * static_cast<float>(viewport.bufferHeight) - static_cast<float>(viewport.top);
  }
  SendMouseEvent(ScaleformMouseEvent{});
}

// Sorts a stick direction into eight zones, with 0 for a centred stick. The angle runs
// anticlockwise from the right and negative y is up, so (0, -1) is 90 degrees and zone 3, while
// (0, 1) is 270 degrees and zone 7.
int32_t ScaleformMovieInstance::LeftStickZone(float x, float y) {
  if (x * x + y * y < kDeadZoneSquared) return 0;
  double a = std::atan2(-static_cast<double>(y), static_cast<double>(x)) * 180.0 / M_PI;
  // A stick held exactly right has y = 0 and so ends at 360, not 0, which is why the east test
  // includes 360.
  if (y >= 0) a += 360.0;
  // The east sector is tested first and reaches back to 327.5 degrees, past the sixth's edge.
  if ((a >= 0.0 && a < 22.5) || (a > 327.5 && a <= 360.0)) return 5;
  const struct {
    double low, high;
    int32_t zone;
  } sectors[] = {{22.5, 67.5, 4},   {67.5, 112.5, 3},  {112.5, 157.5, 2}, {157.5, 202.5, 1},
                 {202.5, 247.5, 8}, {247.5, 292.5, 7}, {292.5, 337.5, 6}};
  for (const auto& sector : sectors)
    if (a > sector.low && a < sector.high) return sector.zone;
  return 0;
}

void ScaleformMovieInstance::StickInput() {
  FlashUiHooks& hooks = GetFlashUiHooks();
  int32_t slot = playerSlot_;
  // Any slot other than 0, a negative one included, gives way to device 0 when that is present. A
  // slot still negative after this has no device to read.
  if (slot != 0 && hooks.InputDevicePresent(0)) slot = 0;
  if (slot < 0) return;
  const flashkit::MovieDef& def = *movie_->Definition();
  if (record_->stickCursor != 0) {
    const float x = hooks.InputValue(slot, kCursorX), y = hooks.InputValue(slot, kCursorY);
    // The cursor moves only when the axes change, so a resting stick does not override the mouse
    // position Update has just forwarded. Axes from -1 to 1 span the movie: x = 0.5 in a 1280 wide
    // movie lands at 960.
    if (x != lastCursorAxes_[0] || y != lastCursorAxes_[1]) {
      cursorX_ = def.GetWidth() / 2 * (x + 1);
      cursorY_ = def.GetHeight() / 2 * (y + 1);
      SendMouseEvent(ScaleformMouseEvent{});
      lastCursorAxes_[0] = x, lastCursorAxes_[1] = y;
    }
  }
  // Without an object to call, the axes are not recorded either, so a stick moved in the meantime
  // still counts as changed once the object is there.
  if (!directAccess_.IsObjectKind()) return;
  const float x = hooks.InputValue(slot, kStickX), y = hooks.InputValue(slot, kStickY);
  const bool changed = x != lastLeftAxes_[0] || y != lastLeftAxes_[1];
  lastLeftAxes_[0] = x, lastLeftAxes_[1] = y;
  if (!changed) return;
  if (record_->rightStickPosition != 0) {
    rightStickX_.SetNumber(x);
    rightStickY_.SetNumber(y);
    const flashkit::Value args[2] = {rightStickX_, rightStickY_};
    directAccess_.Invoke("setRightStickPos", nullptr, args, 2);
  }
  if (record_->leftStickZone != 0) {
    const int32_t zone = LeftStickZone(x, y);
    // Many stick positions share a zone, so the movie is told only when the zone itself changes.
    if (zone != lastZone_) {
      lastZone_ = zone;
      leftZoneValue_.SetNumber(zone);
      directAccess_.Invoke("SetLeftStickZone", nullptr, &leftZoneValue_, 1);
    }
  }
}

// Returns true when drawing may go on. A movie drawn into a texture needs a target: the caller's
// comes first, then the movie's own if the record allows it, and with neither Update stops before
// advancing or displaying.
bool ScaleformMovieInstance::SetUpRenderTarget(uint32_t renderTarget, uint32_t renderTargetId) {
  if (record_->drawnIntoTexture == 0) return true;
  if (renderTarget == 0 && record_->renderTargetFromMovie != 0) movie_->GetRenderTarget(&renderTarget, &renderTargetId);
  if (renderTarget == 0) return false;
  renderer_->renderTarget = renderTarget;
  renderer_->renderTargetId = renderTargetId;
  return true;
}

// Runs one frame of the instance. The caller makes separate passes for 2D and 3D, and an instance
// takes part only in the pass that matches is3D_.
void ScaleformMovieInstance::Update(bool pass3D, uint32_t renderTarget, uint32_t renderTargetId) {
  if (!visible_ || is3D_ != pass3D) return;
  FlashUiHooks& hooks = GetFlashUiHooks();
  SetVariable("_global.showPcHitBoxes", flashkit::Value(false), "");
  if (std::strcmp(movie_->Name(), kPickupPrompts) == 0) {
    if (hooks.TextPromptsEnabled()) {
      const bool show = hooks.CurrentMenuStateId() == -1 && !hooks.FullScreenUiActive();
      SetVariable("_global.showPcTextPrompts", flashkit::Value(show), "");
      // Returning here leaves the prompts neither advanced nor drawn while a menu state or
      // full-screen UI is up. With text prompts turned off the movie keeps running and only the
      // variable changes.
      if (!show) return;
    } else {
      SetVariable("_global.showPcTextPrompts", flashkit::Value(false), "");
    }
  }
  ForwardMouse();
  // The mouse has already been forwarded, so a suspended movie still follows the cursor but gets
  // no stick input, advance or display.
  if (record_->suspendedWhilePaused != 0 && hooks.IsPauseActive()) return;
  if (inputEnabled_) StickInput();
  // The target from an earlier draw is cleared first, because SetUpRenderTarget writes nothing for
  // a movie that is not drawn into a texture.
  renderer_->renderTarget = renderer_->renderTargetId = 0;
  if (!SetUpRenderTarget(renderTarget, renderTargetId)) return;
  // With a show count of zero or less the instance is not advanced or displayed, but its callback
  // and started controllers still run.
  if (showCount_ <= 0) RunUpdateCallback();
  // A movie that stops while paused gets a frame time of zero: controllers and playback stand
  // still, yet the movie is displayed, so its last picture stays on screen.
  const float frameTime =
      record_->stopsWhilePaused != 0 && hooks.IsGamePaused() ? 0.0f : hooks.GameFrameUnits() * kSecondsPerFrameUnit;
  if (frameTime > kLeastFrameTime) {
    for (IScaleformController* controller : controllers_)
      if (controller->IsStarted()) controller->Update(frameTime);
    if (showCount_ <= 0) return;
    // Finished sounds are reported before the advance, so the movie can react to them in the same
    // frame.
    if (!sounds_.empty()) NotifyFinishedSounds();
    view_->Advance(frameTime, 0);
  }
  if (showCount_ <= 0) return;
  renderer_->maskMode = record_->maskMode;
  renderer_->is3D = true;
  renderer_->worldStencil = record_->rendererFlagA != 0;
  renderer_->worldPass = record_->rendererFlagB != 0 || hooks.IsOnline();
  renderer_->worldMode = is3D_;
  renderer_->screenOffsetX = renderer_->screenOffsetY = 0.0f;
  renderer_->placedInWorld = false;
  renderer_->depth = depth_;
  // The callback comes before the placement check, so a placement it sets is already used for this
  // display.
  RunUpdateCallback();
  if (placement_.IsActive() && (is3D_ || placement_.FollowsObject())) PlaceInWorld(frameTime);
  view_->Display();
  ++renderer_->displays;
  // Checked after Display, so the last frame is still shown once before the instance closes.
  // Nothing may touch the instance after CloseInstance.
  if (record_->closesAtEnd != 0 &&
      (view_->GetPlayState() == flashkit::PlayState::kStopped ||
       view_->GetCurrentFrame() >= movie_->Definition()->GetFrameCount()))
    GetScaleformManager().CloseInstance(this);
}

void ScaleformMovieInstance::RunUpdateCallback() {
  if (updateCallback_ != nullptr) updateCallback_(this, updateCallbackValue_);
}

// A movie that follows an object stays in the 2D pass, because its placement ends up as a screen
// offset and not as a world transform. A placement that is refused also leaves the instance 2D.
void ScaleformMovieInstance::SetWorldPlacement(const ScaleformPlacementRequest& request) {
  is3D_ = placement_.Set(request) && !request.followObject;
}

// Only the first three elements of each array are used. The new rectangle is applied at once and
// also holds for later layouts.
void ScaleformMovieInstance::SetScreenFraction(const float (&origin)[4], const float (&scale)[4]) {
  hasScreenFraction_ = true;
  std::copy(origin, origin + 3, screenOrigin_);
  std::copy(scale, scale + 3, screenScale_);
  Layout();
}

// Ends in one of two ways: an instance following an object gets a screen offset, any other a world
// transform and camera matrices for the kit.
void ScaleformMovieInstance::PlaceInWorld(float frameTime) {
  FlashWorldView& world = FlashWorldViewSlot().Get();
  FlashCameraMatrices camera;
  const bool hasCamera = world.CameraMatrices(&camera);
  ScaleformPlacedFrame frame;
  placement_.Place(hasCamera ? &camera : nullptr, *record_, frameScale_, distanceScaling_, frameTime, &frame);
  if (placement_.FollowsObject()) {
    // Without a user object the offsets stay at the zero Update gave them.
    if (user_ == nullptr) return;
    float x = 0.0f, y = 0.0f;
    const bool onScreen = world.ProjectToPlayerScreen(frame.world.GetTranslation(), &x, &y);
    // Offsets are in half frames with y turned upwards: a projected point of (128, 112) gives 0.5
    // and -0.5.
    renderer_->screenOffsetX = onScreen ? x / kHudHalfWidth : kOffScreenOffset;
    renderer_->screenOffsetY = onScreen ? -y / kHudHalfHeight : kOffScreenOffset;
    return;
  }
  renderer_->placedInWorld = true;
  renderer_->worldTransform = frame.world;
  // The kit sees the movie through the camera: the placement, then the view; no camera, none.
  Matrix worldView = frame.world;
  Matrix projection;
  projection.SetIdentity();
  if (hasCamera) {
    MatrixMultiply(&worldView, camera.view, frame.world);
    projection = camera.projection;
  }
  float viewWords[16], projectionWords[16];
  std::memcpy(viewWords, worldView.m, sizeof viewWords);
  std::memcpy(projectionWords, projection.m, sizeof projectionWords);
  view_->SetViewMatrix3D(viewWords);
  view_->SetPerspective3D(projectionWords);
  if (record_->fadesWithDistance != 0) SetVariable("_root._alpha", flashkit::Value(static_cast<double>(frame.alpha)), "");
}

// The index picks a sound from the record's list, and one outside it is ignored. Each index has a
// single handle, so playing it again resets the handle of the earlier sound first.
void ScaleformMovieInstance::PlayMovieSound(int32_t index) {
  if (index < 0 || static_cast<uint32_t>(index) >= record_->soundCount || record_->soundIds.Word() == 0) return;
  SoundHandle& handle = sounds_[index];
  handle.Reset();
  PlaySoundById(&handle, record_->soundIds.Get()[index]);
}

// A sound still playing keeps its entry after the stop, so NotifyFinishedSounds can report it once
// its handle is empty. One that has already ended is dropped without a report.
void ScaleformMovieInstance::StopMovieSound(int32_t index) {
  auto found = sounds_.find(index);
  if (found == sounds_.end()) return;
  if (SoundOwner* owner = found->second.Get(); owner != nullptr) {
    owner->Stop(kSoundStopNormal);
  } else {
    sounds_.erase(found);
  }
}

// An empty handle means the sound is over, and the movie's SoundComplete is called with its index.
// Entries are erased after the loop, since erasing the current one inside it would break the
// iteration.
void ScaleformMovieInstance::NotifyFinishedSounds() {
  int32_t finished[16];
  uint32_t count = 0;
  for (auto& [index, handle] : sounds_) {
    if (handle.Get() != nullptr) continue;
    flashkit::Value arg(static_cast<double>(index));
    Invoke("SoundComplete", nullptr, &arg, 1, RootPath());
    if (count < 16) finished[count++] = index;
  }
  for (uint32_t i = 0; i < count; ++i) sounds_.erase(finished[i]);
}

// Without a factory or entries the movie simply has no controllers, and an entry the factory knows
// nothing about is skipped. A controller starts here only if both the caller and its entry allow
// it.
void ScaleformMovieInstance::AttachScripts(bool noStart) {
  ScaleformManager::ControllerFactory factory = GetScaleformManager().GetControllerFactory();
  if (factory == nullptr || record_->scriptEntries.Word() == 0) return;
  for (uint32_t i = 0; i < record_->scriptEntryCount; ++i) {
    const ScaleformScriptEntry& entry = record_->scriptEntries.Get()[i];
    IScaleformController* controller = factory(entry.scriptResourceId);
    if (controller == nullptr) continue;
    AttachController(controller, &entry, !noStart && entry.notStarted == 0);
  }
}

// A controller belongs to one live instance at a time, so it is taken from any other before it is
// listed here. Fading instances need no search, because Close has already detached theirs.
void ScaleformMovieInstance::AttachController(IScaleformController* controller, const ScaleformScriptEntry* entry,
                                              bool start) {
  // The hold is taken first: detaching the controller from another instance drops that one's hold,
  // which could otherwise be the last.
  controller->AddHold();
  for (ScaleformMovie* movie : GetScaleformManager().Movies())
    for (IScaleformMovieInstance* other : movie->Instances())
      if (other != this) static_cast<ScaleformMovieInstance*>(other)->DetachScript(controller);
  controllers_.PushBack(controller);
  // The movie is set before Init, so the controller can already reach it while starting.
  controller->SetMovie(this, entry);
  if (start) controller->Init();
}

// Reset runs while the controller still has its movie. The entry leaves the list before the hold
// is dropped, so the list does not keep a pointer to a controller that may be gone.
void ScaleformMovieInstance::DetachScript(IScaleformController* controller) {
  for (uint32_t i = 0; i < controllers_.Count(); ++i)
    if (controllers_[i] == controller) {
      controller->Reset();
      controller->SetMovie(nullptr, nullptr);
      controllers_.EraseAt(i);
      controller->DropHold();
      return;
    }
}

// DetachScript removes the entry it is given, so taking the first one each time empties the list.
void ScaleformMovieInstance::DetachAllScripts() {
  while (!controllers_.IsEmpty()) DetachScript(controllers_[0]);
}

// Offers a call to the controllers in the order they were attached and stops at the first answer
// other than -1; -1 means none took it.
int32_t ScaleformMovieInstance::ForwardCallToScripts(const char* method, const flashkit::Value* args, uint32_t count) {
  if (record_ == nullptr || controllers_.IsEmpty()) return -1;
  std::vector<flashkit::Value> converted(count);
  for (uint32_t i = 0; i < count; ++i) {
    // Controllers receive only booleans and numbers. Anything else, such as a string, becomes 0,
    // which keeps the count and the positions of the other arguments.
    if (args[i].IsBoolean() || args[i].IsNumber()) {
      converted[i] = args[i];
    } else {
      converted[i].SetNumber(0.0);
    }
  }
  for (IScaleformController* controller : controllers_) {
    // With no arguments the data pointer may be null, so a controller has to go by the count.
    const int32_t result = controller->HandleExternalCall(method, converted.data(), count);
    if (result != -1) return result;
  }
  return -1;
}

}  // namespace zyn
