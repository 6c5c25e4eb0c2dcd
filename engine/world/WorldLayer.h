#pragma once
// The world layer as the game flow drives it: its flags (paused, in a session, level
// started), the plain display frame, the per-frame instance update and the object
// loader's step, and the runnable holder. The world is not built yet: this least layer
// loads any unit at once (nothing is ever pending) and keeps its flags and names.
//
//   zyn::WorldLayer& world = zyn::GetWorldLayer();
//   world.SetClearColour(0, 0, 0);  world.BeginDisplayFrame();  world.EndDisplayFrame();
//   per frame: world.PumpResourceLoading(); ... world.UpdateWorldInstances();

#include <cstdint>

namespace zyn {

/// Room of a runnable's name.
constexpr uint32_t kRunnableNameSize = 128;
/// Room of a start-point name.
constexpr uint32_t kStartPointNameSize = 256;

/// The runnable holder: the current and previous runnable names.
struct RunnableHolder {
  char currentName[kRunnableNameSize] = {};
  char previousName[kRunnableNameSize] = {};
};

class WorldLayer {
 public:
  virtual ~WorldLayer() = default;

  /// The world clear colour.
  virtual void SetClearColour(float /*r*/, float /*g*/, float /*b*/) {}
  /// The begin and end of a display frame.
  virtual void BeginDisplayFrame() {}
  virtual void EndDisplayFrame() {}
  /// The per-frame world update over all instances.
  virtual void UpdateWorldInstances() {}
  /// One step of the object loader; true while something is pending.
  virtual bool PumpResourceLoading() { return false; }
  /// Loads the runnable the holder names (nothing for an empty name), waiting for it.
  virtual void LoadRunnable(const RunnableHolder& /*holder*/) {}
  /// The unit name the loaded runnable names; empty when none is loaded.
  virtual const char* GetRunnableUnitName() const { return ""; }
  /// Reads the object list (with clear, the old one is freed first).
  virtual void LoadObjListFile(bool /*clear*/) {}
  /// Requests an object with priority 2 and returns its record once resident (the least
  /// world has every object resident at once; null while it loads).
  virtual void* RequestObjectLoad(uint32_t /*objectId*/) { return &residentObject_; }
  /// Clears an object's resident hold and releases it.
  virtual void ReleaseResidentObject(void* /*record*/) {}
  /// The game flow's start point: a non-empty current name moves to the previous one and
  /// the name (cut to fit) becomes current; an empty name clears it that way.
  void PushStartPointName(const char* name);
  /// The object-list id of a named object, 0 when there is none.
  virtual uint32_t FindObjectIDByName(const char* /*name*/) const { return 0; }

  uint8_t paused = 0;            ///< the world's paused flag
  uint8_t inSession = 0;         ///< the world's session flag
  uint8_t levelStartMarker = 0;  ///< set when a level starts
  char startPointName[kStartPointNameSize] = {};
  char previousStartPointName[kStartPointNameSize] = {};

 private:
  uint8_t residentObject_ = 0;
};

/// The world layer in force (the least one unless another is installed).
WorldLayer& GetWorldLayer();
/// Installs a layer (tests; null restores the least one). The caller keeps it alive.
void SetWorldLayer(WorldLayer* layer);
/// The runnable holder, or null before CreateRunnableHolder.
RunnableHolder* GetRunnableHolder();
/// Creates the runnable holder once.
void CreateRunnableHolder();

}  // namespace zyn
