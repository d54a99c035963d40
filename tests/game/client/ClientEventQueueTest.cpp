/*
 * Pins down who owns a queued event and in what order events leave the queue. Tests post heap
 * messages, drain them with Take until it returns null, and delete what they took. The queue is
 * one shared instance, so the fixture clears it on both sides of a test.
 */
#include "client/ClientEventQueue.h"

#include <gtest/gtest.h>

#include <vector>

#include "rules/CMessage.h"
#include "rules/RulesEngine.h"

namespace {

// A message that counts its deletions.
struct CountedMessage : CMessage {
  // The counter must outlive the message, since the destructor writes through the pointer.
  explicit CountedMessage(uint32_t kind, int* deleted) : deleted(deleted) { SetType(kind); }
  ~CountedMessage() override { ++*deleted; }
  int* deleted;
};

class ClientEventQueueTest : public ::testing::Test {
 protected:
  void SetUp() override { Queue()->Clear(); }
  void TearDown() override { Queue()->Clear(); }
  static CClientEventQueue* Queue() { return CClientEventQueue::GetInstance(); }
};

TEST_F(ClientEventQueueTest, TheQueueExistsForTheWholeRun) { EXPECT_NE(Queue(), nullptr); }

TEST_F(ClientEventQueueTest, EventsComeOutOldestFirstAndEmptyGivesNull) {
  EXPECT_EQ(Queue()->Take(), nullptr);
  for (uint32_t type : {EC_MOVE, EC_SIDECHANGED, EC_MOVE, EC_DONEMOVE}) {
    CMessage* event = new CMessage;
    event->SetType(type);
    Queue()->Post(event);
  }
  Queue()->Post(nullptr);  // ignored
  std::vector<uint32_t> types;
  while (CMessage* event = Queue()->Take()) {
    types.push_back(event->type);
    delete event;
  }
  EXPECT_EQ(types, (std::vector<uint32_t>{EC_MOVE, EC_SIDECHANGED, EC_MOVE, EC_DONEMOVE}));
  EXPECT_EQ(Queue()->Take(), nullptr);
}

TEST_F(ClientEventQueueTest, EventsPostedWhileOneIsHandledFollowInTheSameDrain) {
  CMessage* first = new CMessage;
  first->SetType(EC_MOVE);
  Queue()->Post(first);
  std::vector<uint32_t> handled;
  while (CMessage* event = Queue()->Take()) {
    handled.push_back(event->type);
    // Only the EC_MOVE event posts a follow-up, so the drain ends after two rounds instead of
    // feeding itself.
    if (event->type == EC_MOVE) {
      CMessage* next = new CMessage;
      next->SetType(EC_DONEMOVE);
      Queue()->Post(next);
    }
    delete event;
  }
  EXPECT_EQ(handled, (std::vector<uint32_t>{EC_MOVE, EC_DONEMOVE}));
}

TEST_F(ClientEventQueueTest, ClearDeletesEveryQueuedEventAndTakenOnesBelongToTheTaker) {
  int deleted = 0;
  for (int i = 0; i < 3; ++i) Queue()->Post(new CountedMessage(EC_MOVE, &deleted));
  // Taking one of the three leaves two for Clear to delete; the count reaches 3 only with the
  // test's own delete below.
  CMessage* taken = Queue()->Take();
  Queue()->Clear();
  EXPECT_EQ(deleted, 2);
  EXPECT_EQ(Queue()->Take(), nullptr);
  delete taken;
  EXPECT_EQ(deleted, 3);
}

}  // namespace
