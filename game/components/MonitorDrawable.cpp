/*
 * Renders small off-screen pictures for monitors and mirrors and puts them on models. A fragment
 * command creates a monitor and adds it to a shared list; Draw queues it for the frame, and
 * RenderAll first runs Maintain, then renders the queue and empties it. A unit view's picture goes
 * to its owner's model, a mirror's to a separate target together with the plane, fade and texture
 * matrix. Instances are held by handle and looked up again at use, so one that has gone is
 * noticed. The lists, the release queue and the current unit view are global state shared by all
 * monitors.
 */
#include "game/components/MonitorDrawable.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/componentcore/TransformComponent.h"
#include "engine/instance/lifecycle/BirthDataHandlers.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitData.h"
#include "engine/script/natives/events/ScriptSwitches.h"
#include "game/components/MonitorServices.h"
#include "platform/processor/PortableMath.h"

namespace zyn {
namespace monitor_drawable {

// Multiplying by this turns degrees into radians: 90 becomes about 1.5708.
constexpr float kDegreesToRadians = 0.017453292f;
constexpr uint32_t kMirrorSegments[4] = {0, 1, 2, 3};
constexpr int32_t kMirrorViewSegment = 4;
constexpr int32_t kPlayerSegment = 1;

// Main thread only.
struct Globals {
  std::vector<MonitorDrawable*> all;
  std::vector<MonitorDrawable*> drawList;
  std::vector<void*> releaseList;
  MonitorDrawable* currentUnitView = nullptr;
};
Globals& G() {
  static Globals globals;
  return globals;
}

// Removes the monitor from the list; the last entry moves into its place.
void RemoveFrom(std::vector<MonitorDrawable*>& list, MonitorDrawable* monitor) {
  auto found = std::find(list.begin(), list.end(), monitor);
  // A monitor that is not listed is no error: the destructor calls this for both lists whether or
  // not the monitor is on them.
  if (found == list.end()) return;
  *found = list.back();
  list.pop_back();
}

// Copies the bytes, so the offset need not be aligned for T. There is no bounds check; the caller
// has to have tested the size.
template <typename T>
T Read(std::span<const std::byte> bytes, size_t offset) {
  T value;
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

// Without a transform component every segment falls back to the instance's position.
Vector3 SegmentPosition(const Instance& instance, int32_t segment) {
  const TransformComponent* transform = TransformComponent::Of(&instance);
  if (transform == nullptr) return instance.position;
  return transform->GetBoneMatrix(segment).GetTranslation();
}

// Mirrors v in the plane n·x + d = 0, where n must have unit length. With n = (0, 1, 0) and d =
// -2, the point (0, 5, 0) has the step 2 * (5 - 2) = 6 and lands at (0, -1, 0). Directions are
// passed with d = 0, since a plane's offset must not move them.
Vector3 Reflect(const Vector3& v, const Vector3& n, float d) {
  Vector3 out = v;
  Vector3 step = n;
  step.MulAssign(2.0f * (Dot3(n, v) + d));
  out.SubAssign(step);
  return out;
}

}  // namespace monitor_drawable

bool ReadMonitorCommand(std::span<const std::byte> bytes, MonitorCommand* out, const char** why) {
  using monitor_drawable::Read;
  // This one test covers every read below: the last field starts at 48 and is four bytes long,
  // ending at 52. On failure the output is left untouched.
  if (bytes.size() < MonitorCommand::kSize) {
    *why = "shorter than a monitor command";
    return false;
  }
  MonitorCommand command;
  command.noReflection = Read<uint8_t>(bytes, 20);
  command.mirrorIntroId = Read<uint16_t>(bytes, 22);
  command.targetIntroId = Read<uint16_t>(bytes, 24);
  command.commandWord = Read<uint32_t>(bytes, 32);
  command.strength = Read<float>(bytes, 36);
  command.fadeStart = Read<float>(bytes, 40);
  command.fadeEnd = Read<float>(bytes, 44);
  command.fieldOfViewDegrees = Read<float>(bytes, 48);
  *out = command;
  return true;
}

// Does not register the monitor; CreateMonitorDrawableFragment adds it to the list afterwards.
MonitorDrawable::MonitorDrawable(Instance& owner, int32_t monitorMode, const MonitorCommand& record)
    : noReflection(record.noReflection),
      ownerHandle(owner.handle),
      mode(monitorMode),
      commandWord(record.commandWord),
      command(record) {
  InitFromInstance(owner);
}

MonitorDrawable::~MonitorDrawable() {
  monitor_drawable::Globals& g = monitor_drawable::G();
  monitor_drawable::RemoveFrom(g.all, this);
  monitor_drawable::RemoveFrom(g.drawList, this);
  // The target is only queued here; Maintain hands it back to the services at its next pass.
  if (renderTarget != nullptr) g.releaseList.push_back(renderTarget);
  if (g.currentUnitView == this) g.currentUnitView = nullptr;
}

void MonitorDrawable::Draw(const Matrix& world, const DrawFrame& frame) {
  // Returning before the matrix is stored keeps a secondary view from replacing the previous
  // frame's matrix in the middle of a frame.
  if (GetMonitorServices().CurrentViewIndex() != 0) return;
  // A mirror draws no model of its own here, yet it still goes on to join the draw list.
  if (mode != kMirror) InstanceDrawable::Draw(hasPreviousFrame ? previousFrameMatrix : world, frame);
  previousFrameMatrix = world;
  hasPreviousFrame = true;
  AddToDrawList(this);
}

void MonitorDrawable::AddToDrawList(MonitorDrawable* monitor) {
  std::vector<MonitorDrawable*>& list = monitor_drawable::G().drawList;
  // The search keeps a monitor from being rendered twice when both Draw and the cinematic path in
  // RenderAll add it.
  if (std::find(list.begin(), list.end(), monitor) == list.end()) list.push_back(monitor);
}

// The flag is the core natives' switch, so scripts set it through their native 31.
void MonitorDrawable::SetShowDuringCinematics(bool show) { MonitorDisplaySwitch() = show; }

void MonitorDrawable::ResetGlobals() {
  monitor_drawable::Globals& g = monitor_drawable::G();
  g.all.clear();
  g.drawList.clear();
  g.releaseList.clear();
  g.currentUnitView = nullptr;
  MonitorDisplaySwitch() = false;
}

uint32_t MonitorDrawable::Count() { return static_cast<uint32_t>(monitor_drawable::G().all.size()); }
MonitorDrawable* MonitorDrawable::At(uint32_t index) {
  const std::vector<MonitorDrawable*>& all = monitor_drawable::G().all;
  return index < all.size() ? all[index] : nullptr;
}
uint32_t MonitorDrawable::DrawListCount() { return static_cast<uint32_t>(monitor_drawable::G().drawList.size()); }

// Releases queued targets, deletes monitors whose owner has gone and connects mirrors to their
// mirror instance.
void MonitorDrawable::Maintain() {
  monitor_drawable::Globals& g = monitor_drawable::G();
  MonitorServices& services = GetMonitorServices();
  // Runs before the sweep, so a target queued by a deletion below stays alive until the next pass.
  for (void* target : g.releaseList) services.ReleaseRenderTarget(target);
  g.releaseList.clear();
  for (size_t i = 0; i < g.all.size();) {
    MonitorDrawable* monitor = g.all[i];
    if (GetInstance(monitor->ownerHandle) == nullptr) {
      // The monitor leaves both lists before it is deleted, so RenderAll, which walks the draw
      // list right after this, meets no dangling pointer.
      monitor_drawable::RemoveFrom(g.drawList, monitor);
      g.all[i] = g.all.back();
      g.all.pop_back();
      delete monitor;  // the index stays: the last entry moved here
      continue;
    }
    // A mirror instance may not exist yet or may have gone, so the lookup by intro id is repeated
    // each pass until it succeeds. The takeover happens only when a new instance is found, not
    // every frame.
    if (monitor->mode == kMirror && GetInstance(monitor->mirror) == nullptr) {
      Instance* mirrorInstance = FindInstanceByIntroID(monitor->command.mirrorIntroId);
      monitor->mirror = mirrorInstance != nullptr ? mirrorInstance->handle : InstanceHandle{};
      if (mirrorInstance != nullptr) services.TakeOverDrawable(*mirrorInstance, *monitor);
    }
    ++i;
  }
}

void MonitorDrawable::RenderAll(Instance* player) {
  monitor_drawable::Globals& g = monitor_drawable::G();
  MonitorServices& services = GetMonitorServices();
  // Queues the current unit view during a cinematic even if its Draw was not called. This comes
  // before Maintain, so a monitor whose owner has gone is dropped from the list again before
  // rendering.
  if (MonitorDisplaySwitch() && g.currentUnitView != nullptr && services.CinematicPlaying())
    AddToDrawList(g.currentUnitView);
  // Must run even when nothing is queued: a mirror takes over its mirror instance's drawable here,
  // and the release queue is emptied here too.
  Maintain();
  if (g.drawList.empty()) return;
  for (MonitorDrawable* monitor : g.drawList) monitor->Render(player);
  // Queue membership lasts one frame; a monitor has to be added again to be rendered again.
  g.drawList.clear();
}

// Creates the target on first use, sets up the view for the mode, renders, then binds the picture
// to the model that shows it.
void MonitorDrawable::Render(Instance* player) {
  MonitorServices& services = GetMonitorServices();
  if (renderTarget == nullptr) {
    renderTarget = services.CreateRenderTarget(kTargetSize, kTargetSize, kTargetFlags);
    if (renderTarget == nullptr) return;  // tried again next frame
  }
  // Starts from the device's current view, so whatever the mode does not override, such as aspect
  // and clip distances, carries over.
  MonitorView view = services.CurrentView();
  Matrix texture;
  texture.SetIdentity();
  Vector3 normal = {}, point = {};
  if (mode == kUnitView) {
    view.fieldOfView = command.fieldOfViewDegrees * monitor_drawable::kDegreesToRadians;
    GetUnitViewMatrix(&view.camera);
    view.clip = false;
  } else {
    Matrix mirrorView = view.camera;
    // If the mirror instance cannot be found, the current camera stays in place and the texture
    // matrix stays the identity.
    if (GetMirrorPlane(&normal, &point, &mirrorView)) {
      // The plane's fourth value is -n·P, so points on the mirror give zero: with n = (0, 0, 1)
      // and P = (0, 0, 4) it is -4, and any point with z = 4 yields 0.
      view.clipPlane = {normal.x, normal.y, normal.z, -Dot3(normal, point)};
      view.clip = true;
      // view.camera must still be the unreflected camera here, because BuildMirrorView reads it as
      // its source; it is replaced only on the next line. With noReflection set, the mirror
      // segment's own matrix is used instead.
      if (noReflection == 0) BuildMirrorView(&mirrorView, &texture, view.clipPlane, view);
      view.camera = mirrorView;
    }
  }
  services.RenderView(renderTarget, view);
  if (mode == kMirror) {
    services.RestoreDefaultTargets();
    // Without a player there is no distance to fade by, so neither parameters nor texture are
    // passed on.
    if (player != nullptr) {
      const TransformComponent* transform = TransformComponent::Of(player);
      Matrix playerMatrix;
      if (transform != nullptr) {
        playerMatrix = transform->GetBoneMatrix(monitor_drawable::kPlayerSegment);
      } else {
        playerMatrix.SetIdentity();
        playerMatrix.SetTranslation(player->position);
      }
      SetMirrorParams(texture, services.CameraPosition(*player), playerMatrix, point, normal);
    }
    return;
  }
  if (Instance* owner = GetInstance(ownerHandle)) services.BindTexture(*owner, renderTarget);
}

// Fails only when the owner is gone, leaving the output as it was. The view has no rotation;
// without a stream unit or origin it stays at the world origin.
bool MonitorDrawable::GetUnitViewMatrix(Matrix* out) const {
  Instance* owner = GetInstance(ownerHandle);
  if (owner == nullptr) return false;
  const StreamComponent* stream = GetStreamComponent(owner);
  const StreamUnit* unit = stream != nullptr ? FindStreamUnit(stream->currentUnitId) : nullptr;
  const StoredVector* origin = unit != nullptr ? GetUnitOrigin(*unit) : nullptr;
  out->SetIdentity();
  if (origin != nullptr) out->SetTranslation({origin->x, origin->y, origin->z, 1.0f});
  return true;
}

bool MonitorDrawable::GetMirrorPlane(Vector3* normal, Vector3* point, Matrix* view) {
  Instance* mirrorInstance = GetInstance(mirror);
  if (mirrorInstance == nullptr) {
    mirrorInstance = FindInstanceByIntroID(command.mirrorIntroId);
    mirror = mirrorInstance != nullptr ? mirrorInstance->handle : InstanceHandle{};
  }
  if (mirrorInstance == nullptr) return false;
  const TransformComponent* transform = TransformComponent::Of(mirrorInstance);
  if (transform != nullptr) {
    *view = transform->GetBoneMatrix(monitor_drawable::kMirrorViewSegment);
  } else {
    view->SetIdentity();
  }
  // Turns the third axis of the segment's matrix around. This shows only in monitors with
  // noReflection set, since BuildMirrorView builds the whole matrix anew.
  view->m[2][0] = -view->m[2][0];
  view->m[2][1] = -view->m[2][1];
  view->m[2][2] = -view->m[2][2];
  Vector3 pos[4];
  for (uint32_t k = 0; k < 4; ++k)
    pos[k] =
        monitor_drawable::SegmentPosition(*mirrorInstance, static_cast<int32_t>(monitor_drawable::kMirrorSegments[k]));
  *point = pos[0];
  point->w = 0.0f;
  Vector3 a = pos[3], b = pos[2];
  // The normal comes from segments 1, 2 and 3, while segment 0 only supplies the point on the
  // plane. Their order decides which side it faces: (0,0,0), (1,0,0), (1,1,0) give a = (0,1,0), b
  // = (1,0,0) and the normal (0,0,-1). The three must not lie on one line, or the cross product is
  // zero and has no direction.
  a.SubAssign(pos[2]);
  b.SubAssign(pos[1]);
  Vector3 n = Cross(a, b);
  n.MulAssign(InverseSqrtEstimate(Dot3(n, n)));
  n.w = 0.0f;
  *normal = n;
  return true;
}

// Reflects the camera for the view, then chains the inverse rotation, the projection and a bias
// into the texture matrix. The plane's normal must have unit length.
void MonitorDrawable::BuildMirrorView(Matrix* view, Matrix* texture, const Vector4& plane, const MonitorView& params) {
  const Vector3 n = {plane.x, plane.y, plane.z, 0.0f};
  const Matrix& camera = params.camera;
  Vector3 axes[3];
  for (int row = 0; row < 3; ++row) {
    const Vector3 a = {camera.m[row][0], camera.m[row][1], camera.m[row][2], 0.0f};
    axes[row] = monitor_drawable::Reflect(a, n, 0.0f);
  }
  const Vector3 t = monitor_drawable::Reflect(camera.GetTranslation(), n, plane.w);
  view->Build(axes[0], axes[1], axes[2], {t.x, t.y, t.z, 1.0f});
  Matrix turned, reflected;
  // The translation is left out, so the texture matrix works on directions from the camera. For a
  // pure rotation or reflection the transpose is the inverse, which saves a general inversion.
  turned.Build(axes[0], axes[1], axes[2], {0.0f, 0.0f, 0.0f, 1.0f});
  MatrixTranspose(&reflected, turned);
  Matrix projection;
  BuildPerspectiveMatrix(&projection, params.fieldOfView, params.aspect, params.nearPlane, params.farPlane);
  // Maps projected x and y from -1..1 to 0..1 with y flipped, and puts w in the third component
  // for the divide. Projected (-1, 1) with w = 1 becomes (0, 0, 1), and (1, -1) becomes (1, 1, 1).
  Matrix bias = {{{0.5f, 0, 0, 0}, {0, -0.5f, 0, 0}, {0, 0, 0, 0}, {0.5f, 0.5f, 1.0f, 0}}};
  Matrix turnedThenProjected;
  MatrixMultiply(&turnedThenProjected, projection, reflected);  // R first, then Pr
  MatrixMultiply(texture, bias, turnedThenProjected);           // then B
}

float MonitorDrawable::Fade(float distance, float fadeStart, float fadeEnd) {
  // Equal limits leave no band to fade over: full strength up to them, none beyond.
  if (!(fadeEnd != fadeStart)) return distance <= fadeStart ? 1.0f : 0.0f;
  // With limits 200 and 600, a distance of 300 gives t = 0.25 and a fade of 0.75; the clamp holds
  // it at 1 below 200 and at 0 beyond 600.
  const float t = std::clamp((distance - fadeStart) / (fadeEnd - fadeStart), 0.0f, 1.0f);
  return 1.0f - t;
}

void MonitorDrawable::SetMirrorParams(const Matrix& texture, const Vector3& camera, const Matrix& player,
                                      const Vector3& point, const Vector3& normal) {
  // The target is cached by handle and searched for by intro id only when that handle no longer
  // resolves.
  Instance* target = GetInstance(parameterTarget);
  if (target == nullptr) {
    target = FindInstanceByIntroID(command.targetIntroId);
    parameterTarget = target != nullptr ? target->handle : InstanceHandle{};
  }
  if (target == nullptr) return;
  MonitorServices& services = GetMonitorServices();
  Vector3 offset = player.GetTranslation();
  offset.SubAssign(point);
  // Measured along the normal, so walking parallel to the mirror does not alter the fade, and both
  // sides count alike.
  const float distance = std::fabs(Dot3(offset, normal));
  const float fade = Fade(distance, command.fadeStart, command.fadeEnd);
  // Vectors 0 to 3 carry the first three columns of the texture matrix; its fourth column is not
  // needed, as the divisor sits in the third.
  for (uint32_t row = 0; row < 4; ++row)
    services.SetParamVector(*target, row, {texture.m[row][0], texture.m[row][1], texture.m[row][2], 1.0f});
  services.SetParamVector(*target, 4, {camera.x, camera.y, camera.z, 1.0f});
  services.SetParamVector(*target, 5, {command.strength * fade, normal.x, normal.y, normal.z});
  services.SetParamVector(*target, 6, {point.x, point.y, point.z, 0.0f});
  services.BindTexture(*target, renderTarget);
}

// The command must point to at least 52 readable bytes: the span is given that size without
// knowing the real length.
void CreateMonitorDrawableFragment(Instance& instance, const void* commandBytes) {
  if (commandBytes == nullptr) return;
  ApplyModelBirthData(instance, commandBytes);
  MonitorCommand command;
  const char* why = nullptr;
  if (!ReadMonitorCommand({static_cast<const std::byte*>(commandBytes), MonitorCommand::kSize}, &command, &why)) return;
  MonitorServices& services = GetMonitorServices();
  const int32_t mode = services.UnitModeWord(instance) == 0 ? MonitorDrawable::kMirror : MonitorDrawable::kUnitView;
  auto* monitor = new MonitorDrawable(instance, mode, command);
  monitor_drawable::Globals& g = monitor_drawable::G();
  // A unit view takes over its owner's drawable at once and switches the cinematic display off, so
  // a script has to switch it on after creation. A mirror waits for Maintain to find its mirror
  // instance.
  if (mode == MonitorDrawable::kUnitView) {
    services.TakeOverDrawable(instance, *monitor);
    g.currentUnitView = monitor;
    MonitorDisplaySwitch() = false;
  }
  g.all.push_back(monitor);
}

void SetModelParamVector(RenderModelInstance& model, uint32_t index, float x, float y, float z, float w) {
  model.SetParamVector(index, {x, y, z, w});
}

MonitorView LeastMonitorServices::CurrentView() {
  MonitorView view;
  view.camera.SetIdentity();
  return view;
}

// The fallback is declared before the slot that refers to it, so it is constructed first and
// destroyed last.
ServiceSlot<MonitorServices>& MonitorServicesSlot() {
  static LeastMonitorServices least;
  static ServiceSlot<MonitorServices> slot(least);
  return slot;
}

}  // namespace zyn
