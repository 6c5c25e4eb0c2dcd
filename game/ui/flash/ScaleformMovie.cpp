/*
 * Keeps one loaded movie definition with its instances, and takes closed instances through their
 * fade to deletion. A fading instance is in instances_ and in fading_ at once, so it still gets
 * layout, calls and updates until UpdateFades deletes it. When UpdateFades finds no instance left
 * it sets unused_, by which the manager's Update knows to release the movie. A requested removal
 * cuts the fades short.
 */
#include "game/ui/flash/ScaleformMovie.h"

#include <cstdio>
#include <cstring>

#include "engine/core/Crc32.h"
#include "game/ui/flash/CustomImageLoader.h"
#include "game/ui/flash/FlashUiHooks.h"
#include "game/ui/flash/ScaleformManager.h"
#include "game/ui/flash/ScaleformMovieInstance.h"
#include "game/ui/flash/ScaleformStates.h"

namespace zyn {
namespace {

constexpr float kAlphaFull = 100.0f;

}  // namespace

// A failed load leaves definition_ null, which is how ScaleformManager::LoadMovie learns of it.
ScaleformMovie::ScaleformMovie(ScaleformManager& manager, const ScaleformMovieDesc& record, const char* name)
    : manager_(manager), record_(record), source_(&record) {
  std::snprintf(name_, sizeof(name_), "%s", name != nullptr ? name : "");
  if (Load(manager, name_)) {
    nameHash_ = Crc32(name_, std::strlen(name_));
    definition_->SetLog(flashkit::Ptr<flashkit::Log>::Adopt(new ScaleformLog(name_)).Get());
  }
}

ScaleformMovie::~ScaleformMovie() {
  // The loop ends only because each delete shortens instances_. ForgetMovie comes first, while the
  // instance still exists.
  while (!instances_.IsEmpty()) {
    IScaleformMovieInstance* instance = instances_[instances_.Count() - 1];
    GetFlashUiHooks().ForgetMovie(instance);
    delete instance;  // its destructor takes it off both lists
  }
  renderTexture_ = renderTextureId_ = 0;
}

bool ScaleformMovie::Load(ScaleformManager& manager, const char* name) {
  char url[8 + kMaxUrlName + 1];
  std::snprintf(url, sizeof(url), "file://%.*s", static_cast<int>(kMaxUrlName), name);
  flashkit::Ptr<flashkit::MovieDef> loaded = flashkit::Ptr<flashkit::MovieDef>::Adopt(manager.GetLoader()->CreateMovie(url, 0));
  if (!loaded) return false;
  loaded->SetImageLoader(flashkit::Ptr<CustomImageLoader>::Adopt(new CustomImageLoader(&manager.Renderer())).Get());
  definition_ = loaded;
  return true;
}

// The time is lowered first and the alpha follows from what is left: half of kDefaultFadeUnits
// gives 50. An entry that reaches zero or less is deleted on the next call, and a requested
// removal deletes all entries at once.
void ScaleformMovie::UpdateFades() {
  for (uint32_t i = 0; i < fading_.Count();) {
    IScaleformMovieInstance* instance = fading_[i];
    if (instance->FadeTime() > 0.0f && !removeRequested_) {
      instance->SetFadeTime(instance->FadeTime() - GetFlashUiHooks().GameFrameUnits());
      flashkit::Value alpha(static_cast<double>(instance->FadeTime() * kAlphaFull / IScaleformMovieInstance::kDefaultFadeUnits));
      instance->SetVariable("_root._alpha", alpha, "");
      ++i;
      continue;
    }
    GetFlashUiHooks().ForgetMovie(instance);
    delete instance;  // leaves both lists; the next entry has moved into place i
  }
  if (instances_.IsEmpty()) unused_ = true;
}

void ScaleformMovie::Update(bool skipTextureMovies, bool pass3D) {
  if (instances_.IsEmpty()) return;
  UpdateFades();
  // Asked again because UpdateFades may just have deleted the last instance.
  if (instances_.IsEmpty()) return;
  if (removeRequested_) {
    CloseAllInstances();
    return;
  }
  renderTexture_ = renderTextureId_ = 0;
  if (skipTextureMovies && record_.drawnIntoTexture != 0) return;
  manager_.Renderer().materialTable = record_.materialTable.Get();
  // An instance that closes itself while updating stays listed (it fades), so the walk holds.
  for (uint32_t i = 0; i < instances_.Count(); ++i)
    static_cast<ScaleformMovieInstance*>(instances_[i])->Update(pass3D, 0, 0);
}

// Instances already fading are not closed a second time. The UpdateFades call then deletes those
// with no time left, or all of them when removal was requested.
void ScaleformMovie::CloseAllInstances() {
  for (uint32_t i = 0; i < instances_.Count(); ++i)
    if (!IsFading(instances_[i])) instances_[i]->Close(false);
  UpdateFades();
}

void ScaleformMovie::RelayoutInstances() {
  for (IScaleformMovieInstance* instance : instances_) instance->Layout();
}

// The instances share one result, and the last one gives the return value; with no instances it is
// false.
bool ScaleformMovie::InvokeAll(const char* path, flashkit::Value* result, const flashkit::Value* args, uint32_t count,
                               const char* prefix) {
  bool last = false;
  for (IScaleformMovieInstance* instance : instances_) last = instance->Invoke(path, result, args, count, prefix);
  return last;
}

void ScaleformMovie::SetVariableAll(const char* path, const flashkit::Value& value, const char* prefix) {
  for (IScaleformMovieInstance* instance : instances_) instance->SetVariable(path, value, prefix);
}

bool ScaleformMovie::InvokeAllOnRoot(const char* path, flashkit::Value* result, const flashkit::Value* args,
                                     uint32_t count) {
  for (IScaleformMovieInstance* instance : instances_) {
    // A zero word means the record has no root path, so Get is not called and an empty prefix is
    // used.
    const char* root = instance->Record()->rootPath.Word() != 0 ? instance->Record()->rootPath.Get() : "";
    instance->Invoke(path, result, args, count, root);
  }
  return true;
}

// Each instance writes to the same out, and the answer is true even when there are none.
bool ScaleformMovie::GetVariableAll(flashkit::Value* out, const char* path, const char* prefix) {
  for (IScaleformMovieInstance* instance : instances_) instance->GetVariable(out, path, prefix);
  return true;
}

void ScaleformMovie::SetCallHandlerAll(ScaleformCallHandler handler, uint32_t value) {
  for (IScaleformMovieInstance* instance : instances_) instance->SetCallHandler(handler, value);
}

// Only takes the pointer off the lists and deletes nothing. One erase per list is enough, as
// StartFade lets no instance into fading_ twice.
void ScaleformMovie::RemoveInstance(IScaleformMovieInstance* instance) {
  for (uint32_t i = 0; i < instances_.Count(); ++i)
    if (instances_[i] == instance) {
      instances_.EraseAt(i);
      break;
    }
  for (uint32_t i = 0; i < fading_.Count(); ++i)
    if (fading_[i] == instance) {
      fading_.EraseAt(i);
      break;
    }
}

void ScaleformMovie::StartFade(IScaleformMovieInstance* instance) {
  // A second entry would outlive the instance, since RemoveInstance erases just one, and
  // UpdateFades would then read a deleted object.
  if (IsFading(instance)) return;
  fading_.PushBack(instance);
  ++manager_.Counters().fadesStarted;
}

bool ScaleformMovie::IsFading(const IScaleformMovieInstance* instance) const {
  for (IScaleformMovieInstance* fading : fading_)
    if (fading == instance) return true;
  return false;
}

// Both outputs are written in any case; they name a target only when the answer is true.
bool ScaleformMovie::GetRenderTarget(uint32_t* texture, uint32_t* id) const {
  *texture = renderTexture_;
  *id = renderTextureId_;
  return renderTexture_ != 0 && renderTextureId_ != 0;
}

}  // namespace zyn
