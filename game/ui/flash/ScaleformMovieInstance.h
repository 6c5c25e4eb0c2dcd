#pragma once
// The movie instance over a kit view: joins paths for every call, sets the globals at creation,
// lays the movie out on the screen each frame, advances and displays it in the pass that
// matches its 3D flag, forwards the cursor and the sticks, fades out after Close, keeps the
// movie's sounds and drives its script controllers.

#include <cstdint>
#include <unordered_map>

#include "engine/core/containers/Array.h"
#include "engine/sound/SoundOwner.h"
#include "game/ui/flash/IScaleformMovieInstance.h"
#include "game/ui/flash/ScaleformMovieExternalInterface.h"
#include "game/ui/flash/ScaleformRenderer.h"
#include "game/ui/flash/ScaleformWorldPlacement.h"
#include "platform/flash/MovieView.h"

namespace zyn {

class ScaleformMovieInstance final : public IScaleformMovieInstance {
 public:
  /// Called once an update by whoever drives the movie: while hidden by its show count before the
  /// advance, else after the draw settings are made and before the movie displays.
  using UpdateCallback = void (*)(ScaleformMovieInstance* instance, uint32_t value);

  ScaleformMovieInstance(ScaleformRenderer* renderer, ScaleformMovie* movie, void* user, ScaleformCallHandler handler,
                         uint32_t value);
  ~ScaleformMovieInstance() override;

  void Close(bool flag) override;
  void SetVisible(bool visible, bool unused) override;
  bool IsVisible() const override { return visible_; }
  bool IsAvailable(const char* path, const char* prefix) override;
  bool IsLoaded() const override { return true; }
  void GetFrameScale(float (&out)[4]) const override;
  void GetFrameOffset(float (&out)[4]) const override;
  bool IsChild() const override { return false; }
  void Layout() override;
  void SetDistanceScaling(bool on) override { distanceScaling_ = on; }
  void GetMovieOrigin(float (&out)[4]) const override;
  bool Invoke(const char* path, flashkit::Value* result, const flashkit::Value* args, uint32_t count,
              const char* prefix) override;
  bool SetVariableArraySize(const char* path, uint32_t count, const char* prefix) override;
  bool SetVariableArray(flashkit::ArrayKind kind, const char* path, uint32_t index, const void* data, uint32_t count,
                        const char* prefix) override;
  bool SetVariableArray(const char* path, uint32_t index, const flashkit::Value* values, uint32_t count,
                        const char* prefix) override;
  uint32_t GetVariableArraySize(const char* path, const char* prefix) override;
  bool GetValueArray(const char* path, uint32_t index, flashkit::Value* out, uint32_t count,
                     const char* prefix) override;
  bool GetVariableArray(flashkit::ArrayKind kind, const char* path, uint32_t index, void* out, uint32_t count,
                        const char* prefix) override;
  bool SetImage(const char* functionPath, const char* imageName, const char* prefix) override;
  bool GetVariable(flashkit::Value* out, const char* path, const char* prefix) override;
  bool SetVariable(const char* path, const flashkit::Value& value, const char* prefix) override;
  void SendMouseEvent(const ScaleformMouseEvent& event) override;
  void SetReturnValue(const flashkit::Value& value) override;
  void SetCallHandler(ScaleformCallHandler handler, uint32_t value) override;
  void SetDepth(float depth) override { renderer_->depth = depth_ = depth; }
  /// The depth last given (stereoscopic display only).
  float Depth() const { return depth_; }

  /// Places the movie in the world: 3D unless it follows the object; neither, with the
  /// placement cleared, when the instance it stands on is not there.
  void SetWorldPlacement(const ScaleformPlacementRequest& request);
  /// Lays the movie out over a part of the screen (x, y, z fractions; the fourth words unread)
  /// in place of its record's position and scale, as the screens of a split HUD are.
  void SetScreenFraction(const float (&origin)[4], const float (&scale)[4]);
  const ScaleformWorldPlacement& WorldPlacement() const { return placement_; }
  bool FollowsObject() const { return placement_.FollowsObject(); }
  /// The per-frame update of one pass (render target texture and id for texture movies).
  void Update(bool pass3D, uint32_t renderTarget, uint32_t renderTargetId);
  void PlayMovieSound(int32_t index);
  void StopMovieSound(int32_t index);
  void NotifyFinishedSounds();

  /// One controller per script entry of the record, started unless told not to.
  void AttachScripts(bool noStart);
  void AttachController(IScaleformController* controller, const ScaleformScriptEntry* entry, bool start);
  void DetachScript(IScaleformController* controller);
  void DetachAllScripts();
  /// Offers a movie call to the controllers (booleans and numbers as they are, the rest as 0).
  int32_t ForwardCallToScripts(const char* method, const flashkit::Value* args, uint32_t count);
  /// The built-in calls every movie may make; false when a required argument has the wrong kind.
  bool HandleBuiltInCall(const char* method, const flashkit::Value* args, uint32_t count);
  /// Fills the array at prefix + path with the record's localisation pairs.
  void SetLocalizationTable(const char* path, const char* prefix);

  flashkit::MovieView* View() const { return view_.Get(); }
  ScaleformMovieExternalInterface* ExternalInterface() const { return external_.Get(); }
  const Array<IScaleformController*>& Controllers() const { return controllers_; }
  const flashkit::Value& DirectAccess() const { return directAccess_; }
  void SetDirectAccess(const flashkit::Value& value) { directAccess_ = value; }
  /// Installs (or, with null, removes) the update callback and the value it is handed.
  void SetUpdateCallback(UpdateCallback callback, uint32_t value) {
    updateCallback_ = callback;
    updateCallbackValue_ = value;
  }
  UpdateCallback GetUpdateCallback() const { return updateCallback_; }
  uint32_t GetUpdateCallbackValue() const { return updateCallbackValue_; }
  int32_t ShowCount() const { return showCount_; }
  void SetShowCount(int32_t count) { showCount_ = count; }
  bool Is3D() const { return is3D_; }
  void Set3D(bool on) { is3D_ = on; }
  void* UserObject() const { return user_; }
  /// The visible rectangle (twips) and the scales of the last layout.
  const float* VisibleRect() const { return visibleRect_; }
  float ScaleX() const { return scaleX_; }
  float ScaleY() const { return scaleY_; }
  float CursorX() const { return cursorX_; }
  float CursorY() const { return cursorY_; }
  bool HasApplyAspectScaleOffset() const { return hasApplyAspect_; }
  /// The zone of a left stick position (0 the dead zone, 1-8 the compass).
  static int32_t LeftStickZone(float x, float y);

 private:
  void LayoutVisibleRect();
  void ForwardMouse();
  void StickInput();
  bool SetUpRenderTarget(uint32_t renderTarget, uint32_t renderTargetId);
  void PlaceInWorld(float frameTime);
  void RunUpdateCallback();
  bool IsSeizePrompt() const;
  const char* RootPath() const;

  flashkit::Ptr<ScaleformMovieExternalInterface> external_;
  ScaleformRenderer* renderer_;
  flashkit::Ptr<flashkit::MovieView> view_;
  void* user_;
  flashkit::Value directAccess_;
  flashkit::Value rightStickX_, rightStickY_, leftZoneValue_;
  float lastCursorAxes_[2] = {0.0f, 0.0f};
  float lastLeftAxes_[2] = {0.0f, 0.0f};
  int32_t lastZone_ = 0;
  float visibleRect_[4] = {0, 0, 0, 0};
  float scaleX_ = 0.0f, scaleY_ = 0.0f, originX_ = 0.0f, originY_ = 0.0f;
  float cursorX_ = 0.0f, cursorY_ = 0.0f;
  bool hasApplyAspect_ = false;
  bool hasUpdateScreenInfo_ = false;
  float depth_ = 3.4028235e38f;
  uint32_t renderTarget_ = 0, renderTargetId_ = 0;
  float textureScale_[4] = {1, 1, 1, 1};
  float frameScale_[4] = {1, 1, 1, 0};
  float frameOffset_[4] = {0, 0, 0, 0};
  bool hasScreenFraction_ = false;
  float screenOrigin_[3] = {}, screenScale_[3] = {};
  bool visible_ = false;
  bool is3D_ = false;
  bool distanceScaling_ = false;
  float nearScale_ = 1, farScale_ = 1, nearDistance_ = 0, farDistance_ = 0;
  ScaleformWorldPlacement placement_;
  int32_t showCount_ = 1;
  UpdateCallback updateCallback_ = nullptr;
  uint32_t updateCallbackValue_ = 0;
  Array<IScaleformController*> controllers_;
  std::unordered_map<int32_t, SoundHandle> sounds_;
};

}  // namespace zyn
