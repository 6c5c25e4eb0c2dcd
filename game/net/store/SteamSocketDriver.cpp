/*
 * Fits the socket context into the kit's socket interface. The socket objects hold no state of
 * their own: Open and Close create and destroy the shared context, Bind fills it with the session
 * lobby's members, and RecvFrom and SendTo pass through to it. Select drives the rest, because
 * store callbacks and connectivity tests advance when it is called.
 */
#include "game/net/store/SteamSocketDriver.h"

#include "game/net/session/NetManagerBase.h"
#include "game/net/session/NetSessionManagerBase.h"
#include "game/net/store/SteamSocketContext.h"
#include "net/kit/instances/KitGlobals.h"
#include "platform/store/StoreNetworking.h"

namespace Corvane {

uint64_t GetSessionLobbyId() {
  zyn::NetManagerBase* manager = zyn::NetManagerBase::GetInstance();
  zyn::NetSessionManagerBase* sessions = manager != nullptr ? manager->GetSessionManager() : nullptr;
  // Without a manager or a session manager the answer is the invalid store id, not an error.
  return sessions != nullptr ? sessions->GetSessionParams().lobbyId : zyn::NetSessionParams::kInvalidStoreId;
}

bool SteamSocketDriver::Socket::Open(bool /*stream*/) {
  platform::StoreNetworking* store = platform::GetStoreNetworking();
  if (store == nullptr) return false;
  SteamSocketContext::Open(*store);
  return true;
}

void SteamSocketDriver::Socket::Close() { SteamSocketContext::Close(); }

bool SteamSocketDriver::Socket::Bind(AddressRecord& address) {
  if (SteamSocketContext* context = SteamSocketContext::Get()) {
    // The port recorded here is also the one Receive reports for senders, so the bound address and
    // incoming packets agree on it.
    context->SetUpPeers(GetSessionLobbyId(), DefaultPort.Get());
    address.port = context->GetLocalPort();
  }
  return true;
}

uint32_t SteamSocketDriver::Socket::RecvFrom(void* buffer, uint32_t capacity, AddressRecord& from, uint32_t& received) {
  received = 0;
  SteamSocketContext* context = SteamSocketContext::Get();
  // A closed socket looks like one with nothing waiting, not like a failed read.
  if (context == nullptr) return kInProgress;
  return context->Receive(buffer, capacity, from, received);
}

uint32_t SteamSocketDriver::Socket::SendTo(const void* buffer, uint32_t length, const AddressRecord& to, uint32_t& sent) {
  sent = 0;
  SteamSocketContext* context = SteamSocketContext::Get();
  if (context == nullptr) return kInProgress;
  return context->Send(buffer, length, to, sent);
}

uint32_t SteamSocketDriver::Socket::Recv(void* /*buffer*/, uint32_t /*capacity*/, uint32_t& received) {
  received = 0;
  return kFailed;
}

uint32_t SteamSocketDriver::Socket::Send(const void* /*buffer*/, uint32_t /*length*/, uint32_t& sent) {
  sent = 0;
  return kFailed;
}

SteamSocketDriver::~SteamSocketDriver() { delete socket_; }

SocketDriver::Socket* SteamSocketDriver::CreateSocket() {
  // Making a socket destroys the previous one, so a pointer from an earlier call is no longer
  // valid.
  delete socket_;
  socket_ = new Socket;
  return socket_;
}

void SteamSocketDriver::DestroySocket(SocketDriver::Socket* socket) {
  // The comparison keeps a foreign or already replaced pointer from being deleted.
  if (socket == nullptr || socket != socket_) return;
  delete socket_;
  socket_ = nullptr;
}

bool SteamSocketDriver::Select(SelectEntry* entries, uint32_t count, uint32_t /*timeoutMs*/) {
  SteamSocketContext* context = SteamSocketContext::Get();
  if (context == nullptr) return false;
  // Callbacks run before the poll, so the tests are judged on what they have just delivered.
  context->RunCallbacksOnMainThread();
  context->PollTests();
  bool marked = false;
  for (uint32_t i = 0; i < count; ++i) {
    SelectEntry& entry = entries[i];
    if (entry.socket == nullptr) {
      entry.readable = false;
      entry.writable = false;
      continue;
    }
    // The packet queue belongs to the context, not to an entry: with one packet waiting, two
    // entries with sockets would both be marked readable.
    entry.readable = context->IsPacketWaiting();
    entry.writable = entry.wantsWrite;
    marked = marked || entry.readable || entry.writable;
  }
  return marked;
}

}  // namespace Corvane
