#pragma once
// One state of the session machine: the session manager enters it, updates it once a frame,
// asks it before leaving it and exits it. The base is the Idle state and the base of every
// other (searching, creating, joining, lobby, level load, play, end of round and level,
// leaving).
//
//   class LobbyState : public zyn::NetSessionStateBase { ... };
//   manager.RequestState(kLobby, 0);   // Exit of the current, Enter of the lobby next update

#include <cstdint>

namespace zyn {

class NetSessionStateBase {
 public:
  explicit NetSessionStateBase(const char* name) : name_(name) {}
  virtual ~NetSessionStateBase() = default;
  NetSessionStateBase(const NetSessionStateBase&) = delete;
  NetSessionStateBase& operator=(const NetSessionStateBase&) = delete;

  /// Entered from `previous`; the base does nothing.
  virtual void Enter(uint16_t /*previous*/, uint16_t /*current*/) {}
  /// Left for `next`; false holds the change until a later update.
  virtual bool Exit(uint16_t /*current*/, uint16_t /*next*/) { return true; }
  virtual void Update() {}
  /// Whether a request may take the machine to `next`; a refusal is overridden only once by
  /// a forced request.
  virtual bool CanLeave(uint16_t /*next*/) { return true; }
  /// Cancels the state's operation (a search, creation or join); false when there is none.
  virtual bool Cancel() { return false; }
  /// The join-failure reason the state recorded (0: none).
  virtual uint32_t GetFailureReason() const { return 0; }
  /// Takes an object a level script chose in the lobby (by its object id; mode 4 with the
  /// script's flag set, 5 without); a state that offers no choice ignores it.
  virtual void TakeChosenObject(uint32_t /*objectId*/, int32_t /*mode*/) {}

  const char* GetName() const { return name_; }

 private:
  const char* name_;
};

}  // namespace zyn
