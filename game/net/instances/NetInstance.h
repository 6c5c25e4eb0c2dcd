#pragma once
// A replicated world instance, over the generated NetInstance. The replicated-object layer
// joins it with the game's instance (animation, barks, events, attachments, net-sync nodes);
// until then each handler keeps what its last call carried.
//
//   zyn::NetInstance* object = Corvane::_DO_NetInstance::Create(0xFFFFFFFF);
//   object->m_dsPos.m_x = 3.0f;
//   object->UpdateDataSet(&object->m_dsPos, time);     // an extrapolated update pass

#include <cstdint>

#include "game/net/generated/NetInstance_DO.h"
#include "game/net/objects/NetCallLog.h"
#include "game/net/objects/NetVector3.h"
#include "net/kit/text/String.h"

namespace zyn {

class Instance;

class NetInstance : public Corvane::_DO_NetInstance {
 public:
  using Call = NetCallLog::Call;

  NetInstance();
  // The caller's stubs.
  using Corvane::_DO_NetInstance::RMC_Detach;
  using Corvane::_DO_NetInstance::RMC_EnableDynamicMarkup;
  using Corvane::_DO_NetInstance::RMC_ForceAttach;
  using Corvane::_DO_NetInstance::RMC_ForcePosition;
  using Corvane::_DO_NetInstance::RMC_PauseAnimation;
  using Corvane::_DO_NetInstance::RMC_PlayAnimation;
  using Corvane::_DO_NetInstance::RMC_PlayBark;
  using Corvane::_DO_NetInstance::RMC_SendAdaptationEvent;
  using Corvane::_DO_NetInstance::RMC_SendEvent;
  using Corvane::_DO_NetInstance::RMC_SendEventBool;
  using Corvane::_DO_NetInstance::RMC_SendEventFloat;
  using Corvane::_DO_NetInstance::RMC_SendEventInt;
  using Corvane::_DO_NetInstance::RMC_SendEventString;
  using Corvane::_DO_NetInstance::RMC_SendEventUint;
  using Corvane::_DO_NetInstance::RMC_SendEventVector;
  using Corvane::_DO_NetInstance::RMC_SetAnimationTime;
  using Corvane::_DO_NetInstance::RMC_StopAnimation;
  using Corvane::_DO_NetInstance::RMC_TriggerNetSyncNode;
  using Corvane::_DO_NetInstance::RMC_UnpauseAnimation;

  void RMC_BreakDestructible(bool breakChildren);
  void RMC_Detach();
  void RMC_EnableDynamicMarkup(const NetVector3& endPos, uint32_t iHandle);
  void RMC_ForceAttach(uint32_t attachToHandle, int8_t segment, const NetVector3& pos);
  void RMC_ForcePosition(const NetVector3& pos, bool zeroVelocity);
  void RMC_PauseAnimation();
  void RMC_PlayAnimation(uint16_t animType, uint16_t animReference, bool loop);
  void RMC_PlayBark(uint16_t vocals, int8_t bark, bool useObj);
  void RMC_SendAdaptationEvent(uint32_t event, const Corvane::AdaptationEvent& eventData);
  void RMC_SendEvent(uint32_t event);
  void RMC_SendEventBool(uint32_t event, bool eventData);
  void RMC_SendEventFloat(uint32_t event, float eventData);
  void RMC_SendEventInt(uint32_t event, int32_t eventData);
  void RMC_SendEventString(uint32_t event, const Corvane::String& eventData);
  void RMC_SendEventUint(uint32_t event, uint32_t eventData);
  void RMC_SendEventVector(uint32_t event, const NetVector3& eventData);
  void RMC_SetAnimationTime(float elapsedTime);
  void RMC_StopAnimation();
  void RMC_TriggerNetSyncNode(uint8_t graphIndex, uint16_t index, uint32_t iHandle);
  void RMC_UnpauseAnimation();

  const Call& GetLastCall() const { return calls_.GetLastCall(); }
  uint32_t GetCallCount() const { return calls_.GetCallCount(); }

  /// The game's instance this object mirrors (null until the game that made or received the
  /// object names it): the components' calls reach that instance's components through it.
  Instance* GetGameInstance() const { return gameInstance_; }
  void SetGameInstance(Instance* instance) { gameInstance_ = instance; }

 protected:
  /// Starts the record of a call that reached the object (its own or a derived class's).
  Call& Record(const char* method) { return calls_.Record(method); }

 private:
  Instance* gameInstance_ = nullptr;
  NetCallLog calls_;
};

}  // namespace zyn
