/*
 * Runs a reliable echo test over a PRUDP stream on the loopback, as either the listener or the
 * client. Options are parsed first, then one of the two run functions prepares the kit, seeds its
 * random numbers and builds a station. Nothing moves by itself: sending, receiving and callbacks
 * advance while the run loop pumps the station on this one thread. The listener sends back what
 * arrives until its peer disconnects, while the client rebuilds each message it sent and compares
 * it with the echo at the same position. Both report through a RESULT line and the exit code.
 */
#include "tools/station/EchoStation.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "net/kit/core/CoreSettings.h"
#include "net/kit/instances/KitGlobals.h"
#include "net/kit/streams/Buffer.h"
#include "net/kit/threads/ThreadedMode.h"
#include "net/kit/time/KitRandom.h"
#include "net/transport/inet/InetAddress.h"
#include "net/transport/prudp/EndPoint.h"
#include "net/transport/prudp/PRUDPEndPoint.h"
#include "net/transport/prudp/PRUDPStream.h"
#include "net/transport/prudp/TransportEventHandler.h"
#include "net/transport/udp/UDPTransport.h"
#include "net/transport/urls/StationURL.h"
#include "tools/station/StationArguments.h"

namespace station {

namespace {

// The listener registers its stream under this id and the client puts the same id in the URL it
// connects to, so the two have to agree.
constexpr uint8_t kEchoStreamId = 1;
// These limits are handed to the kit's connect and disconnect calls; the deadline from the options
// bounds the client's waits as well.
constexpr uint32_t kConnectTimeoutMs = 5000;
constexpr uint32_t kDisconnectTimeoutMs = 5000;

using Clock = std::chrono::steady_clock;

/// The kit on this thread alone, its sockets bound to the loopback.
void PrepareKit() {
  // Both run functions call this before they build a station, because the station's constructor
  // already starts listening and needs these settings in place.
  Corvane::SetSchedulerThreadEnabled(false);
  Corvane::SetThreadSafetyEnabled(false);
  Corvane::SetThreadedMode(false);
  Corvane::BindAddress.Get() = u"127.0.0.1";
}

// Widens one byte to one unit, which suits ASCII text such as a dotted address but is no UTF-8
// conversion.
std::u16string Widen(const std::string& text) { return std::u16string(text.begin(), text.end()); }

/// Message i of the run: its number, then bytes that depend on it.
Corvane::Buffer* MakeMessage(uint32_t i, uint32_t size) {
  // The caller owns the buffer and must release it. Message 2 with size 6 holds 2, 0, 0, 0 (the
  // number, low byte first), then 66 and 67 from 2 * 31 + n. A size below 4 cuts the number short,
  // and size 0 writes nothing, though the buffer is still created with size 1.
  auto* buffer = new Corvane::Buffer(size > 0 ? size : 1);
  for (uint32_t n = 0; n < size; ++n) {
    const auto byte = static_cast<uint8_t>(n < sizeof(i) ? i >> (8 * n) : i * 31 + n);
    buffer->Write(&byte, 1);
  }
  return buffer;
}

/// One station: a transport on the loopback and its echo stream.
struct Station {
  explicit Station(float loss) {
    // Listening fills in the port, so it has to come before the stream is told which local port to
    // use.
    transport.Listen(0, &port, false, 0);
    stream.SetLocalPortOverride(port);
    uint8_t id = 0;
    stream.Register(kEchoStreamId, id);
    // Loss is applied to this station's output only, so each side drops packets according to its
    // own option; at 0 the emulation stays off.
    if (loss > 0) {
      transport.GetOutputEmulation().SetLoss(loss);
      transport.GetOutputEmulation().Enable();
    }
  }
  ~Station() { transport.StopListeningAll(); }
  void Pump() {
    transport.ProcessReceives();
    transport.RunJob();
  }
  // Declared ahead of the stream, which is built with its address. Members are destroyed in
  // reverse order, so the stream goes while the transport still exists.
  Corvane::UDPTransport transport;
  uint16_t port = 0;
  Corvane::PRUDPStream stream{Corvane::kStreamTypeGame, &transport};
};

/// The listener's side: accepts every peer and sends each message back.
class Echoer : public Corvane::TransportEventHandler, public Corvane::EndPointEventHandler {
 public:
  bool OnConnectionRequest(Corvane::PRUDPStream*, const Corvane::StationURL&, Corvane::Buffer*,
                           Corvane::PRUDPEndPoint* endPoint) override {
    // The same object serves as handler for the stream and for its end points. An end point that
    // already has a handler keeps it.
    if (endPoint->GetEventHandler() == nullptr) endPoint->SetEventHandler(this);
    return true;
  }
  void OnData(Corvane::EndPoint* endPoint, Corvane::Buffer* message) override {
    Corvane::Result result;
    static_cast<Corvane::PRUDPEndPoint*>(endPoint)->Send(result, message, Corvane::PRUDPEndPoint::kSendReliable);
    // Counts the echoes the end point accepted for sending, which does not prove that they
    // arrived.
    if (result.IsSuccess()) ++echoed;
  }
  void OnFault(Corvane::EndPoint*, uint32_t) override { faulted = true; }
  void OnDisconnect(Corvane::EndPoint*) override { disconnected = true; }

  uint32_t echoed = 0;
  bool faulted = false;
  bool disconnected = false;
};

/// The client's side: keeps the echoes in the order they came.
class EchoChecker : public Corvane::EndPointEventHandler {
 public:
  void OnData(Corvane::EndPoint*, Corvane::Buffer* message) override {
    // Copies the bytes out, so the later comparison does not depend on the message buffer living
    // on after the callback.
    echoes.emplace_back(message->GetData(), message->GetData() + message->GetLength());
  }
  // The client takes any nonzero reason as a signal to stop waiting; 0 stands for no fault.
  void OnFault(Corvane::EndPoint*, uint32_t reason) override { fault = reason; }
  void OnDisconnect(Corvane::EndPoint*) override {}

  std::vector<std::vector<uint8_t>> echoes;
  uint32_t fault = 0;
};


}  // namespace

bool ParseEchoOptions(int argc, char** argv, EchoOptions& options, std::string& error) {
  if (argc < 2 || (std::strcmp(argv[1], "listen") != 0 && std::strcmp(argv[1], "connect") != 0)) {
    error = "usage: vallorn-station listen|connect [--address A] [--port P] [--messages N] [--sizes a,b] "
            "[--loss p] [--seed s] [--deadline-ms ms]";
    return false;
  }
  options.listen = std::strcmp(argv[1], "listen") == 0;
  // Options come in pairs of name and value. Values are stored as they are read, so after a
  // failure the options may be partly changed.
  for (int i = 2; i < argc; i += 2) {
    if (i + 1 >= argc) {
      error = std::string("missing value after ") + argv[i];
      return false;
    }
    const std::string key = argv[i];
    const char* value = argv[i + 1];
    uint32_t number = 0;
    if (key == "--address") {
      options.address = value;
    } else if (key == "--port" && ParseNumber(value, number) && number <= 0xFFFF) {
      options.port = static_cast<uint16_t>(number);
    } else if (key == "--messages" && ParseNumber(value, number)) {
      options.messages = number;
    } else if (key == "--seed" && ParseNumber(value, number)) {
      options.seed = number;
    } else if (key == "--deadline-ms" && ParseNumber(value, number)) {
      options.deadlineMs = number;
    } else if (key == "--loss") {
      options.loss = std::strtof(value, nullptr);
    } else if (key == "--sizes") {
      options.sizes.clear();
      const std::string list = value;
      // Without a further comma the piece runs to the end of the list. For "4,1000" the starts are
      // 0 and 2, and the next start, 7, lies past the length of 6 and ends the loop.
      for (size_t start = 0; start <= list.size();) {
        const size_t comma = std::min(list.find(',', start), list.size());
        if (!ParseNumber(list.substr(start, comma - start).c_str(), number)) {
          error = "bad size list " + list;
          return false;
        }
        options.sizes.push_back(number);
        start = comma + 1;
      }
    } else {
      error = "bad option " + key + " " + value;
      return false;
    }
  }
  // Checked after all options are read, so it covers the default address as well as a given one.
  if (!IsLoopbackAddress(options.address)) {
    error = "refused: " + options.address + " is outside the loopback";
    return false;
  }
  // The client picks sizes by remainder, which needs at least one. Loss is a fraction from 0 up
  // to, but not including, 1.
  if (options.sizes.empty() || options.loss < 0 || options.loss >= 1) {
    error = "bad sizes or loss";
    return false;
  }
  return true;
}

int RunEchoListener(const EchoOptions& options) {
  PrepareKit();
  Corvane::SeedRandomNumbers(options.seed);
  Station station(options.loss);
  Echoer echoer;
  station.stream.SetEventHandler(&echoer);
  std::printf("PORT %u\n", static_cast<unsigned>(station.port));
  // Flushed at once so that a process reading this output through a pipe learns the port while the
  // listener is still running.
  std::fflush(stdout);
  const auto deadline = Clock::now() + std::chrono::milliseconds(options.deadlineMs);
  while (!echoer.disconnected && !echoer.faulted && Clock::now() < deadline) station.Pump();
  std::printf("RESULT %s %u\n", echoer.disconnected ? "echoed" : "stopped", echoer.echoed);
  // Only a disconnect counts as success; a fault or the deadline without one gives 1.
  return echoer.disconnected ? 0 : 1;
}

int RunEchoClient(const EchoOptions& options) {
  PrepareKit();
  Corvane::SeedRandomNumbers(options.seed);
  Station station(options.loss);
  EchoChecker checker;
  Corvane::StationURL url;
  url.SetInetAddress(Corvane::InetAddress(Widen(options.address).c_str(), options.port,
                                          Corvane::InetAddress::Lookup::kDottedOnly));
  url.SetStreamID(kEchoStreamId);
  Corvane::PRUDPEndPoint* endPoint = station.stream.CreateEndPoint(url);
  endPoint->SetEventHandler(&checker);
  const auto deadline = Clock::now() + std::chrono::milliseconds(options.deadlineMs);
  // The condition is tested first, so one that already holds succeeds even past the deadline. All
  // phases share that single deadline, and each gets only the time the earlier ones left.
  auto pumpUntil = [&](auto done) {
    while (!done()) {
      if (Clock::now() >= deadline || checker.fault != 0) return false;
      station.Pump();
    }
    return true;
  };
  // Zero means no answer yet: the callback overwrites it with the outcome's code, and the wait
  // below ends once it is nonzero.
  uint32_t connectResult = 0;
  Corvane::Result result;
  endPoint->Connect(result, nullptr, nullptr,
                    [](Corvane::PRUDPEndPoint*, const Corvane::Result& outcome, void* context) {
                      *static_cast<uint32_t*>(context) = outcome.GetCode();
                    },
                    &connectResult, kConnectTimeoutMs);
  if (!pumpUntil([&] { return connectResult != 0; }) || connectResult != Corvane::kOutcomeSuccess) {
    std::printf("RESULT connect-failed 0x%08x\n", connectResult);
    station.stream.ReleaseEndPoint(endPoint);
    return 1;
  }
  uint32_t bad = 0;
  // After sending message i the loop waits until more than i - 8 echoes are back. Messages 0 to 7
  // go out without waiting, and message 8 needs one echo before message 9 is sent. A failed send
  // or wait ends the sending early.
  for (uint32_t i = 0; i < options.messages; ++i) {
    const uint32_t size = options.sizes[i % options.sizes.size()];
    Corvane::Buffer* message = MakeMessage(i, size);
    endPoint->Send(result, message, Corvane::PRUDPEndPoint::kSendReliable);
    message->Release();
    // Paced by the echoes, so the window and the socket buffers never overflow.
    if (!result.IsSuccess() || !pumpUntil([&] { return checker.echoes.size() + 8 > i; })) break;
  }
  const bool allBack = pumpUntil([&] { return checker.echoes.size() >= options.messages; });
  // Echoes are matched by position alone, so one that arrives out of order counts as wrong even if
  // its bytes are intact.
  for (uint32_t i = 0; i < checker.echoes.size(); ++i) {
    Corvane::Buffer* expected = MakeMessage(i, options.sizes[i % options.sizes.size()]);
    if (checker.echoes[i].size() != expected->GetLength() ||
        std::memcmp(checker.echoes[i].data(), expected->GetData(), expected->GetLength()) != 0) {
      ++bad;
    }
    expected->Release();
  }
  endPoint->Disconnect(result, [](Corvane::PRUDPEndPoint*, const Corvane::Result&, void*) {}, nullptr,
                       kDisconnectTimeoutMs);
  // The result is ignored: a slow disconnect does not change the verdict on the echoes.
  pumpUntil([&] { return !endPoint->IsDisconnecting(); });
  const uint32_t retransmissions =
      station.transport.GetStatistics().Get(Corvane::TransportStatistics::kReliableRexmit).GetTotal();
  station.stream.ReleaseEndPoint(endPoint);
  // The wait above accepts surplus echoes, so the exact count is checked here: 11 echoes for 10
  // messages fail. Retransmissions are only reported.
  const bool ok = allBack && bad == 0 && checker.echoes.size() == options.messages;
  std::printf("RESULT %s %zu echoed, %u wrong, %u retransmissions\n", ok ? "ok" : "failed", checker.echoes.size(),
              bad, retransmissions);
  return ok ? 0 : 1;
}

}  // namespace station
