#pragma once
// The face game code gets of a portal it made on a cell at run time (a door, a hatch, an
// interior streamed in behind the exterior): open or close it, aim it at a cell or at none,
// and keep a value with it.
//
//   zyn::IScenePortal* door = hall->CreateDynamicPortal(nullptr, corners, 4, 1);
//   door->SetTargetCell(cellar);   // the cellar's group hangs beneath the hall
//   door->SetOpen(false);
//   door->Release();

#include <cstdint>

namespace zyn {

class SceneCell;

class IScenePortal {
 public:
  /// Deletes the portal: it leaves its owner cell and its target.
  virtual void Release() = 0;
  virtual bool IsOpen() const = 0;
  virtual void SetOpen(bool open) = 0;
  virtual SceneCell* GetOwnerCell() const = 0;
  virtual SceneCell* GetTargetCell() const = 0;
  virtual void SetTargetCell(SceneCell* cell) = 0;
  virtual void SetUserValue(uint32_t value) = 0;
  virtual uint32_t GetUserValue() const = 0;

 protected:
  virtual ~IScenePortal() = default;
};

}  // namespace zyn
