/*
 * Builds the file-system stack and then the section loader that reads through it. Both work by a
 * fixed sequence of calls on engine-wide state and return no result.
 */
#include "game/shell/loop/GameFileLayers.h"

#include "engine/anim/AnimationSection.h"
#include "engine/camera/CameraData.h"
#include "engine/camera/CameraSystem.h"
#include "engine/core/log/Log.h"
#include "engine/file/FileSystemStack.h"
#include "engine/render/resources/RenderSections.h"
#include "engine/resource/ArchiveSections.h"
#include "engine/resource/ResolveDecompressor.h"
#include "engine/resource/ResolveLoader.h"
#include "engine/resource/VerodSectionFSLayer.h"
#include "engine/script/types/ScriptSection.h"
#include "engine/sound/SoundSections.h"
#include "game/shell/loop/DataRoot.h"

namespace zyn {

void PushGameFileSystemLayers() {
  if (GetFileSystem() == nullptr) return;
  // Order sets the stack: each layer goes over the one before, so decompression sits beneath the
  // threaded layer.
  PushResolveDecompressor();
  PushThreadedFileSystem();
  PushSectionFileSystemLayer();
}

void SetUpSectionLoader() {
  // SetDataRoot has to have run by now, since it fills the prefix handed over here.
  InitResolve(GetDataPrefix());
  InstallRenderSections();
  InstallAnimationSections();
  InstallCameraResourceTypes();
  InstallCameraDefinitionHooks();
  InstallScriptSections();
  InstallSoundSections();
  Log("[Resource] Section files under %s, %s", GetDataPrefix(),
      IsArchiveSectionMode() ? "their sections read from the archives" : "read whole");
}

}  // namespace zyn
