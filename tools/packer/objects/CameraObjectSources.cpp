#include "tools/packer/objects/CameraObjectSources.h"

#include <cmath>

#include "engine/camera/CameraData.h"
#include "tools/packer/script/SourceLines.h"

namespace packer {
namespace {

constexpr long long kMostViews = 8;  // the render views are 0-8
constexpr long long kMostPads = 3;

bool CameraOption(const std::string& option, std::istringstream& in, CameraDataSource* camera) {
  if (option == "view") {
    camera->showInView = true;
    return Read(in, &camera->viewKey, 0, kMostViews);
  }
  if (option == "pad") return Read(in, &camera->pad, 0, kMostPads);
  if (option == "own-controls") return (camera->ownControls = 1) != 0;
  if (option == "player-controls") return (camera->pad = zyn::kCameraPadPlayerControls) != 0;
  if (option == "deferred") return camera->deferred = true;
  if (option == "exclusive") return camera->exclusive = true;
  if (option == "real-time") return ReadFloat(in, &camera->realTimeFactor) && std::isfinite(camera->realTimeFactor);
  if (option == "category") return Read(in, &camera->category, 0, 0xFFFFFFFF);
  return false;
}

}  // namespace

bool ReadCameraObjectLine(const std::string& keyword, std::istringstream& in, ObjectContents* object, bool* handled,
                          std::string* problem) {
  *handled = keyword == "camera";
  if (!*handled) return false;
  const std::string form =
      "expected one camera free|dummy [view N] [pad N] [own-controls] [player-controls] [deferred] [exclusive] "
      "[real-time F] [category N]";
  std::string kind;
  if (object->camera || !(in >> kind) || (kind != "free" && kind != "dummy")) return Fail(problem, form);
  CameraDataSource camera;
  camera.kind = kind == "free" ? zyn::kCameraKindFree : zyn::kCameraKindDummy;
  std::string option;
  while (in >> option) {
    if (!CameraOption(option, in, &camera)) return Fail(problem, form);
  }
  object->camera = camera;
  return true;
}

}  // namespace packer
