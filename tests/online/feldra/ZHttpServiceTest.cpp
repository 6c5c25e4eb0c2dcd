#include "online/feldra/net/ZHttpService.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "online/feldra/core/Runtime.h"
#include "platform/store/StoreClient.h"
#include "tests/online/feldra/CountingAllocator.h"
#include "tests/support/LoopbackHttpServer.h"

namespace {

std::atomic<int> completions{0};
std::atomic<int32_t> completionError{-1};

bool OnServiceCompletion(void*, Feldra::ZHttpRequest* request, int32_t error) {
  completionError = error;
  ++completions;
  Feldra::ZHttpService::Get()->GetRequestManager().Release(request);
  return true;
}

TEST(ZHttpServiceTest, TheServiceThreadsTickCarriesARequestToItsCompletion) {
  feldra_test::MakeErrorContextForTheProcess();
  feldra_test::CountingAllocator allocator;
  platform::StoreClient::Init();
  Feldra::SetServiceDomain("services.test");
  ASSERT_EQ(Feldra::Initialize(&allocator, "kolv", Feldra::kTransportSecure), 0);
  feldra_test::LoopbackHttpServer server({});
  server.Answer("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n");
  completions = 0;
  {
    Feldra::ZHttpService* service = Feldra::ZHttpService::Get();
    ASSERT_NE(service, nullptr);
    service->GetConnectionManager().SetResolveList({"services.test:" + std::to_string(server.Port()) + ":127.0.0.1"});
    const std::string url = "http://services.test:" + std::to_string(server.Port()) + "/kolv/Profiles";
    Feldra::ZRequestManager& manager = service->GetRequestManager();
    Feldra::ZHttpRequest* request = manager.CreateRequest(Feldra::ZUrl(url.c_str()), &server, true, 30);
    request->SetMethod("GET");
    Feldra::ZRequestCallbacks callbacks;
    callbacks.completed = {nullptr, &OnServiceCompletion};
    manager.Submit(request, callbacks);
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (completions.load() == 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(completions.load(), 1);
  EXPECT_EQ(completionError.load(), Feldra::kRequestOk);
  Feldra::Shutdown();  // the service, with a released request not destroyed yet, ends with the thread
  EXPECT_EQ(Feldra::ZHttpService::Peek(), nullptr);
  platform::StoreClient::Shutdown();
  Feldra::SetServiceDomain("");
  EXPECT_EQ(allocator.LiveBlocks(), 0u);
  EXPECT_EQ(server.Requests().size(), 1u);
}

TEST(ZHttpServiceTest, ShutdownWithARequestInFlightEndsTheThreadAndFreesTheRequest) {
  feldra_test::MakeErrorContextForTheProcess();
  feldra_test::CountingAllocator allocator;
  platform::StoreClient::Init();
  Feldra::SetServiceDomain("services.test");
  ASSERT_EQ(Feldra::Initialize(&allocator, "kolv", Feldra::kTransportSecure), 0);
  feldra_test::LoopbackHttpServer server({.deadlineSeconds = 60});  // longer than any stall limit
  server.Answer(feldra_test::LoopbackHttpServer::kStaySilent);
  completions = 0;
  Feldra::ZHttpRequest* request = nullptr;
  {
    Feldra::ZHttpService* service = Feldra::ZHttpService::Get();
    ASSERT_NE(service, nullptr);
    service->GetConnectionManager().SetResolveList({"services.test:" + std::to_string(server.Port()) + ":127.0.0.1"});
    const std::string url = "http://services.test:" + std::to_string(server.Port()) + "/kolv/Slow";
    request = service->GetRequestManager().CreateRequest(Feldra::ZUrl(url.c_str()), &server, true, 0);
    request->SetMethod("GET");
    Feldra::ZRequestCallbacks callbacks;
    callbacks.completed = {nullptr, &OnServiceCompletion};
    service->GetRequestManager().Submit(request, callbacks);
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (server.Requests().empty() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_EQ(server.Requests().size(), 1u) << "the request reached the silent server";
  EXPECT_EQ(request->GetStatus(), Feldra::ZHttpRequest::kAwaitingResponse);
  Feldra::Shutdown();  // the thread notices within a period and destroys the waiting request
  EXPECT_EQ(completions.load(), 0) << "a request cut off by the shutdown delivers nothing";
  EXPECT_EQ(Feldra::ZHttpService::Peek(), nullptr);
  EXPECT_EQ(allocator.LiveBlocks(), 0u);
  platform::StoreClient::Shutdown();
  Feldra::SetServiceDomain("");
}

}  // namespace
