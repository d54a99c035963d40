/*
 * Checks that concurrent posting neither drops events nor mixes up the order within one poster.
 * Four threads post numbered messages while the test thread drains the shared queue, and the total
 * is compared once the posters have joined.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "client/ClientEventQueue.h"
#include "rules/CMessage.h"

namespace {

TEST(ClientEventQueueThreadTest, PostersOnOtherThreadsLoseNothingAndKeepTheirOrder) {
  CClientEventQueue* queue = CClientEventQueue::GetInstance();
  queue->Clear();
  constexpr int kThreads = 4;
  constexpr int32_t kEach = 2000;
  std::atomic<int> running{kThreads};
  std::vector<std::thread> posters;
  for (int t = 0; t < kThreads; ++t) {
    // The thread number is captured by value because the loop changes t while earlier threads run.
    posters.emplace_back([&, t] {
      for (int32_t i = 0; i < kEach; ++i) {
        CMessage* event = new CMessage;
        event->SetType(uint32_t(t));
        event->Write(&i, 4, TAG_INT);
        queue->Post(event);
      }
      --running;
    });
  }
  std::vector<int32_t> next(kThreads, 0);
  int taken = 0;
  // A lost event would leave the loop waiting; the deadline only keeps the suite from hanging.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (taken < kThreads * kEach && std::chrono::steady_clock::now() < deadline) {
    CMessage* event = queue->Take();
    if (!event) {
      std::this_thread::yield();
      continue;
    }
    int32_t value = -1;
    event->Rewind().Read(&value, 4, TAG_INT);
    // The type is the poster's number, so each poster has its own expected counter; interleaving
    // between posters is free.
    EXPECT_EQ(value, next[event->type]++);
    delete event;
    ++taken;
  }
  for (std::thread& poster : posters) poster.join();
  EXPECT_EQ(taken, kThreads * kEach);
  EXPECT_EQ(queue->Take(), nullptr);
}

}  // namespace
