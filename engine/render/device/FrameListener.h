#pragma once
// An object told when the device opens and closes frames and scenes. The device holds at
// most eight; they are called in the order of their entries.
//
//   int32_t index = zyn::g_renderDevice->AddFrameListener(&listener);   // -1 when all taken
//   ...
//   zyn::g_renderDevice->RemoveFrameListener(index);

namespace zyn {

class IRenderScene;

class FrameListener {
 public:
  virtual void OnFrameBegin(float frameSeconds) = 0;
  virtual void OnFrameEnd() = 0;
  virtual void OnSceneBegin(IRenderScene* scene) = 0;
  virtual void OnSceneEnd(IRenderScene* scene) = 0;

 protected:
  ~FrameListener() = default;
};

}  // namespace zyn
