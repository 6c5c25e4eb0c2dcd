#pragma once
// One loaded Flash movie: a copy of its resource record, the kit's movie definition, and its
// live and fading instances. Kept by the manager in draw order; goes when unused.
//
//   movie->InvokeAll("_root.Refresh", &result, nullptr, 0, "");   // every live instance
//   movie->UpdateFades();   // closed instances fade "_root._alpha" out, then go

#include <cstdint>

#include "engine/core/containers/Array.h"
#include "engine/core/refcount/RCObject.h"
#include "game/ui/flash/IScaleformMovieInstance.h"
#include "game/ui/flash/ScaleformMovieDesc.h"
#include "platform/flash/MovieDef.h"

namespace zyn {

class ScaleformManager;

class ScaleformMovie final : public RCObject {
 public:
  static constexpr uint32_t kMaxName = 127;
  static constexpr uint32_t kMaxUrlName = 249;

  /// Copies the record and loads the movie through the manager's loader.
  ScaleformMovie(ScaleformManager& manager, const ScaleformMovieDesc& record, const char* name);
  /// Destroys every instance still listed, forgetting each in the menus.
  ~ScaleformMovie() override;

  /// Loads "file://" + name; true when the kit made a definition.
  bool Load(ScaleformManager& manager, const char* name);
  void UpdateFades();
  void Update(bool skipTextureMovies, bool pass3D);
  void CloseAllInstances();
  void RelayoutInstances();
  bool InvokeAll(const char* path, flashkit::Value* result, const flashkit::Value* args, uint32_t count,
                 const char* prefix);
  void SetVariableAll(const char* path, const flashkit::Value& value, const char* prefix);
  bool InvokeAllOnRoot(const char* path, flashkit::Value* result, const flashkit::Value* args, uint32_t count);
  bool GetVariableAll(flashkit::Value* out, const char* path, const char* prefix);
  void SetCallHandlerAll(ScaleformCallHandler handler, uint32_t value);
  /// Drops an instance from the live and fading lists (its destructor does this).
  void RemoveInstance(IScaleformMovieInstance* instance);
  /// Lists a new instance (its constructor does this).
  void AddInstance(IScaleformMovieInstance* instance) { instances_.PushBack(instance); }
  /// Puts a closed instance on the fading list unless it is there.
  void StartFade(IScaleformMovieInstance* instance);
  bool IsFading(const IScaleformMovieInstance* instance) const;
  bool GetRenderTarget(uint32_t* texture, uint32_t* id) const;

  const ScaleformMovieDesc& Record() const { return record_; }
  const ScaleformMovieDesc* SourceRecord() const { return source_; }
  const char* Name() const { return name_; }
  uint32_t NameHash() const { return nameHash_; }
  flashkit::MovieDef* Definition() const { return definition_.Get(); }
  bool IsRemoveRequested() const { return removeRequested_; }
  void RequestRemove() { removeRequested_ = true; }
  bool IsUnused() const { return unused_; }
  void ClearUnused() { unused_ = false; }
  const Array<IScaleformMovieInstance*>& Instances() const { return instances_; }
  const Array<IScaleformMovieInstance*>& Fading() const { return fading_; }

 private:
  ScaleformManager& manager_;
  uint32_t nameHash_ = 0;
  ScaleformMovieDesc record_;
  const ScaleformMovieDesc* source_;
  char name_[kMaxName + 1];
  flashkit::Ptr<flashkit::MovieDef> definition_;
  bool removeRequested_ = false;
  Array<IScaleformMovieInstance*> instances_;
  Array<IScaleformMovieInstance*> fading_;
  bool unused_ = false;
  uint32_t renderTexture_ = 0, renderTextureId_ = 0;
};

}  // namespace zyn
