// The replicated player's twenty calls, with arguments of any value, on three players bound
// to scripted player characters: a master of this station, a duplica that station 2 masters
// and a second master, on the host or a client. Each call also goes once through the class's
// dispatch with raw argument bytes. Between calls the host's pending-hit list is passed at
// times the input chooses. Nothing may crash; the list stays ordered by time and within its
// bound, and no pass executes a report twice.
//
// Input: byte 0 the role and the players' properties, then steps of one byte (the player and
// the call) followed by the call's argument bytes.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/instance/Instance.h"
#include "game/net/character/MeleeHitArbitration.h"
#include "game/net/character/PlayerStateProperties.h"
#include "game/net/generated/NetInstance_DO.h"
#include "game/net/generated/NetObject_DO.h"
#include "game/net/generated/NetPlayer_DO.h"
#include "game/net/character/NetPlayer.h"
#include "net/kit/log/MethodIDGenerator.h"
#include "net/objects/DOClass.h"
#include "net/objects/DOOperations.h"
#include "tests/game/net/character/ScriptedNetPlayerWorld.h"
#include "tests/game/net/player/RoleManager.h"
#include "tests/net/objects/ObjectWorld.h"
#include "tests/support/DeclaredClasses.h"

namespace {

// The class ids the tests give the files' classes.
constexpr uint32_t kNetObjectId = 39;
constexpr uint32_t kNetInstanceId = 45;
constexpr uint32_t kNetPlayerId = 34;
constexpr size_t kPlayers = 3;
constexpr uint32_t kCalls = 20;
const char16_t* const kCallNames[kCalls] = {
    u"RMC_ConfirmInteract", u"RMC_ConfirmMelee",  u"RMC_ConfirmRevive",  u"RMC_DontDetachRope",
    u"RMC_ExecuteArbitratedMeleeHit", u"RMC_Ping", u"RMC_PlayerCollects", u"RMC_PlayerDead",
    u"RMC_PlayerDied",      u"RMC_RegisterLocalMeleeHit", u"RMC_RemoveTrait", u"RMC_RequestDeath",
    u"RMC_RequestHelp",     u"RMC_RequestInteract", u"RMC_RequestRespawn", u"RMC_RequestRevive",
    u"RMC_ResetRevivor",    u"RMC_RespawnPlayer", u"RMC_TeleportPlayer", u"RMC_UpdateKillerInfoAfterDeath"};

struct Input {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  template <class T>
  T Take() {
    T value{};
    const size_t n = size - at < sizeof(T) ? size - at : sizeof(T);
    std::memcpy(&value, data + at, n);
    at += n;
    return value;
  }
  bool Done() const { return at >= size; }
};

struct World {
  objects_test::DispatchedCore kit;
  objects_test::ObjectWorld world;
  test::DeclaredClasses classes;  // goes before the world's objects
  test::ScriptedNetPlayerWorld game;
  test::RoleManager roles;
  zyn::Instance instances[kPlayers];
  zyn::NetPlayer* players[kPlayers] = {};

  World() {
    world.AddStation(2);
    classes.InitFileAt(Corvane::GetNetObject_DDLDeclarations(), kNetObjectId);
    classes.InitFileAt(Corvane::GetNetInstance_DDLDeclarations(), kNetInstanceId - 1);
    classes.InitFileAt(Corvane::GetNetPlayer_DDLDeclarations(), kNetPlayerId - 2);
    for (uint32_t i = 0; i < kPlayers; ++i) {
      zyn::NetPlayer* player = nullptr;
      if (i == 1) {
        player = static_cast<zyn::NetPlayer*>(Corvane::DuplicatedObject::MakeDuplica(
            Corvane::DOHandle::Make(kNetPlayerId, i + 1), Corvane::MasterStationRef(objects_test::StationHandle(2), 2)));
        Corvane::AddToStoreOperation add(player, objects_test::StationHandle(2), false);
        Corvane::ExecuteOperation(*player, add);
      } else {
        player = static_cast<zyn::NetPlayer*>(Corvane::DuplicatedObject::CreateWithID(world.local, kNetPlayerId, i + 1));
        player->Publish(0);
      }
      player->SetGameInstance(&instances[i]);
      instances[i].netHandle = player->PeekHandle().GetValue();
      game.AddPlayer(instances[i]);
      players[i] = player;
    }
  }
  /// A handle the input picks: none, one of the players, or any word.
  uint32_t Handle(Input& in) {
    const uint8_t pick = in.Take<uint8_t>();
    if (pick < 64) return 0;
    if (pick < 224) return players[pick % kPlayers]->PeekHandle().GetValue();
    return in.Take<uint32_t>();
  }
};

zyn::NetVector3 Vector(Input& in) {
  zyn::NetVector3 v;
  v.m_x = in.Take<float>();
  v.m_y = in.Take<float>();
  v.m_z = in.Take<float>();
  return v;
}

void Call(World& w, zyn::NetPlayer& p, uint32_t call, Input& in) {
  switch (call) {
    case 0: p.RMC_ConfirmInteract(in.Take<uint8_t>() & 1); break;
    case 1: p.RMC_ConfirmMelee(in.Take<uint8_t>() & 1); break;
    case 2: p.RMC_ConfirmRevive(w.Handle(in)); break;
    case 3: p.RMC_DontDetachRope(); break;
    case 4: {
      const auto move = in.Take<int16_t>();
      const uint32_t attacker = w.Handle(in);
      p.RMC_ExecuteArbitratedMeleeHit(move, attacker, w.Handle(in));
      break;
    }
    case 5: {
      const uint32_t pinged = w.Handle(in);
      p.RMC_Ping(pinged, Vector(in));
      break;
    }
    case 6: p.RMC_PlayerCollects(in.Take<uint32_t>()); break;
    case 7: p.RMC_PlayerDead(in.Take<uint8_t>() & 1); break;
    case 8: {
      const uint32_t killer = w.Handle(in);
      p.RMC_PlayerDied(killer, in.Take<int8_t>(), in.Take<uint8_t>() & 1);
      break;
    }
    case 9: {
      const auto time = in.Take<uint16_t>();
      p.RMC_RegisterLocalMeleeHit(time, w.Handle(in));
      break;
    }
    case 10: p.RMC_RemoveTrait(in.Take<uint16_t>()); break;
    case 11: p.RMC_RequestDeath(); break;
    case 12: p.RMC_RequestHelp(); break;
    case 13: {
      const uint32_t interactable = w.Handle(in);
      p.RMC_RequestInteract(interactable, in.Take<int8_t>(), in.Take<uint64_t>());
      break;
    }
    case 14: p.RMC_RequestRespawn(w.Handle(in)); break;
    case 15: p.RMC_RequestRevive(w.Handle(in)); break;
    case 16: p.RMC_ResetRevivor(); break;
    case 17: {
      const zyn::NetVector3 at = Vector(in);
      zyn::NetEuler turned;
      turned.m_x = in.Take<float>();
      turned.m_y = in.Take<float>();
      turned.m_z = in.Take<float>();
      p.RMC_RespawnPlayer(at, turned, in.Take<int32_t>(), in.Take<uint8_t>() & 1);
      break;
    }
    case 18: p.RMC_TeleportPlayer(Vector(in)); break;
    default: {
      const uint32_t killer = w.Handle(in);
      p.RMC_UpdateKillerInfoAfterDeath(killer, in.Take<int8_t>());
      break;
    }
  }
}

/// The class's dispatch of the call with the next few input bytes as its arguments.
void DispatchRaw(zyn::NetPlayer& p, uint32_t call, Input& in) {
  size_t length = in.Take<uint8_t>() % 48;
  if (length > in.size - in.at) length = in.size - in.at;
  Corvane::CallMethodOperation operation(&p, Corvane::MethodIDGenerator::GetID(kCallNames[call]),
                                         objects_test::StationHandle(2), 1);
  operation.GetArguments().Append(in.data + in.at, static_cast<uint32_t>(length));
  in.at += length;
  Corvane::DOClass::FromClassID(kNetPlayerId)->DispatchRMCCall(operation);
}

void CheckArbitration(uint64_t now) {
  zyn::MeleeHitArbitration& list = zyn::GetMeleeHitArbitration();
  list.RunPass(now, [&](const zyn::PendingMeleeHit& hit) {
    if (hit.executed) std::abort();
    return (hit.time & 1) == 0;
  });
  if (list.Count() > zyn::MeleeHitArbitration::kCapacity) std::abort();
  for (size_t i = 1; i < list.Count(); ++i) {
    if (list.At(i - 1).time > list.At(i).time) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  zyn::GetMeleeHitArbitration().Clear();
  {
    World w;
    Input in{data, size};
    const auto setup = in.Take<uint8_t>();
    w.roles.host = (setup & 1) != 0;
    w.game.teamPlay = (setup & 2) != 0;
    const int16_t properties[] = {zyn::kPropertyRespawnState, zyn::kPropertyFinisherAllowed, zyn::kPropertyDowned};
    for (size_t i = 0; i < kPlayers; ++i) {
      if ((setup >> (2 + i)) & 1) w.game.Set(w.instances[i], properties[i]);
    }
    w.game.reviveTarget = (setup & 0x80) != 0 ? &w.instances[2] : nullptr;
    while (!in.Done()) {
      const auto step = in.Take<uint8_t>();
      zyn::NetPlayer& player = *w.players[step % kPlayers];
      const uint32_t call = (step / kPlayers) % (kCalls + 1);
      if (call == kCalls) {
        CheckArbitration(in.Take<uint16_t>());
        continue;
      }
      Call(w, player, call, in);
      DispatchRaw(player, call, in);
      player.OnReviveRequested();
      player.OnReviveCompleted();
    }
  }
  zyn::GetMeleeHitArbitration().Clear();
  return 0;
}
