/*
 * Parses one camera statement into a CameraDataSource and stores it on the object. The kind is
 * read first, because it decides which extra options are allowed and which kind block is written.
 * Options may then come in any order, and each is offered to the kind's own reader before the
 * common one. The object is changed only after the whole line has been accepted, so a bad line
 * leaves it without a camera.
 */
#include "tools/packer/objects/CameraObjectSources.h"

#include <cmath>

#include "engine/camera/CameraData.h"
#include "tools/packer/CameraKindBlockWriters.h"
#include "tools/packer/ExplorationCameraWriter.h"
#include "tools/packer/script/SourceLines.h"

namespace packer {
namespace {

constexpr long long kMostViews = 8;  // the render views are 0-8
constexpr long long kMostPads = 3;

// Returns false both for an unknown option and for a bad value; the caller answers either with the
// same usage text.
bool CameraOption(const std::string& option, std::istringstream& in, CameraDataSource* camera) {
  if (option == "view") {
    // A separate flag records that a view was given, so `view 0` differs from no view at all.
    camera->showInView = true;
    return Read(in, &camera->viewKey, 0, kMostViews);
  }
  if (option == "pad") return Read(in, &camera->pad, 0, kMostPads);
  // The assignment is made inside the test, so the option is stored and true is returned in one
  // expression.
  if (option == "own-controls") return (camera->ownControls = 1) != 0;
  // Shares the pad field with `pad N`, so whichever of the two comes last on the line wins. The
  // constant must be nonzero, or the option would be reported as malformed.
  if (option == "player-controls") return (camera->pad = zyn::kCameraPadPlayerControls) != 0;
  if (option == "deferred") return camera->deferred = true;
  if (option == "exclusive") return camera->exclusive = true;
  if (option == "real-time") return ReadFloat(in, &camera->realTimeFactor) && std::isfinite(camera->realTimeFactor);
  if (option == "category") return Read(in, &camera->category, 0, 0xFFFFFFFF);
  return false;
}

// The follow camera's framing: one distance and height for its three keys, its pitch and its
// collision probes' radius.
bool ExplorationOption(const std::string& option, std::istringstream& in, ExplorationCameraSource* follow) {
  auto finite = [&](float* value) { return ReadFloat(in, value) && std::isfinite(*value); };
  if (option == "distance") {
    float d = 0.0f;
    if (!finite(&d) || !(d > 0.0f)) return false;
    // One number sets every key, so `distance 5` stores 5 in each element and the framing distance
    // does not vary between keys.
    for (float& distance : follow->distances) distance = d;
    return true;
  }
  if (option == "height") {
    float z = 0.0f;
    // Height may be zero or negative, unlike distance and radius, which must be above zero.
    if (!finite(&z)) return false;
    for (float& height : follow->offsetZ) height = z;
    return true;
  }
  if (option == "pitch") return finite(&follow->initialPitch);
  if (option == "radius") return finite(&follow->probeRadius) && follow->probeRadius > 0.0f;
  if (option == "attach") return Read(in, &follow->attachPoint, -0x7FFF, 0x7FFF);
  return false;
}

// The camera-bone camera's bone and cut filter.
bool BoneOption(const std::string& option, std::istringstream& in, zyn::CameraBoneCameraData* bone) {
  if (option == "bone") return Read(in, &bone->attachId, 0, 0xFFFF);
  if (option == "no-cut-filter") return (bone->cutFilter = 0) == 0;
  return false;
}

// The anchored camera's place behind its anchor and the anchor.
bool AnchoredOption(const std::string& option, std::istringstream& in, zyn::AnchoredCameraData* anchored) {
  auto finite = [&](float* value) { return ReadFloat(in, value) && std::isfinite(*value); };
  // Any finite distance is taken here, including zero and negative ones, which the exploration
  // camera refuses.
  if (option == "distance") return finite(&anchored->distance);
  if (option == "height") return finite(&anchored->height);
  if (option == "attach") return Read(in, &anchored->anchorId, -0x7FFF, 0x7FFF);
  return false;
}

}  // namespace

bool ReadCameraObjectLine(const std::string& keyword, std::istringstream& in, ObjectContents* object, bool* handled,
                          std::string* problem) {
  *handled = keyword == "camera";
  // False without a problem text: the keyword belongs to another reader.
  if (!*handled) return false;
  const std::string form =
      "expected one camera free|dummy|exploration|bone|anchored [view N] [pad N] [own-controls] [player-controls] "
      "[deferred] [exclusive] [real-time F] [category N], exploration also [distance D] [height Z] [pitch P] "
      "[radius R] [attach N], bone also [bone N] [no-cut-filter], anchored also [distance D] [height Z] [attach N]";
  std::string kind;
  // A second camera statement on the same object is refused before its kind is read.
  if (object->camera || !(in >> kind) ||
      (kind != "free" && kind != "dummy" && kind != "exploration" && kind != "bone" && kind != "anchored"))
    return Fail(problem, form);
  CameraDataSource camera;
  // Exploration is the fallback of this chain, which is right only because the check above has
  // already limited `kind` to the five known words. A new kind must be added in both places.
  camera.kind = kind == "free"          ? zyn::kCameraKindFree
                : kind == "dummy"       ? zyn::kCameraKindDummy
                : kind == "bone"        ? zyn::kCameraKindCameraBone
                : kind == "anchored"    ? zyn::kCameraKindAnchored
                                        : zyn::kCameraKindExploration;
  ExplorationCameraSource follow;
  // The blocks start from their writers' defaults, and options overwrite single fields. Only the
  // block matching the kind is used later.
  zyn::CameraBoneCameraData bone = CameraBoneBlock(0);
  zyn::AnchoredCameraData anchored = AnchoredBlock();
  std::string option;
  while (in >> option) {
    // The kind test guards each reader, so `distance 3` on a bone camera reaches CameraOption,
    // which does not know it, and the line fails. A bad value for a kind option ends the same way,
    // since the two option sets share no names.
    const bool kindOption = (camera.kind == zyn::kCameraKindExploration && ExplorationOption(option, in, &follow)) ||
                            (camera.kind == zyn::kCameraKindCameraBone && BoneOption(option, in, &bone)) ||
                            (camera.kind == zyn::kCameraKindAnchored && AnchoredOption(option, in, &anchored));
    if (!kindOption && !CameraOption(option, in, &camera)) return Fail(problem, form);
  }
  // Free and dummy cameras match none of these tests and keep the default kindBlock.
  if (camera.kind == zyn::kCameraKindExploration) camera.kindBlock = WriteExplorationCameraBlock(follow);
  if (camera.kind == zyn::kCameraKindCameraBone) camera.kindBlock = KindBlockBytes(bone);
  if (camera.kind == zyn::kCameraKindAnchored) camera.kindBlock = KindBlockBytes(anchored);
  object->camera = camera;
  return true;
}

}  // namespace packer
