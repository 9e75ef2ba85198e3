/*
 * Checks the message bus: who hears a message, in what order, and what happens when the list of
 * subscribers changes while a message is being delivered. Listeners write their labels into one
 * shared log, so the order of the labels is the order of delivery, and a test can hang a handler
 * on a listener to subscribe or unsubscribe from inside a delivery. Other tests cover subscribers
 * destroyed without unsubscribing, delayed messages and a second bus. The bus has to run one frame
 * before it can be reached through Instance.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "game/core/MessageManager.h"

namespace game {
namespace {

// Records its label before it runs onMessage, so a listener that removes itself in the handler
// still shows up in the log. The log is borrowed and has to outlive the listener.
struct Listener : IMessageHandle {
  Listener(std::string label, std::vector<std::string>* into) : name(std::move(label)), log(into) {}
  void Handle(const Message& message) override {
    log->push_back(name);
    if (onMessage) onMessage(message);
  }
  std::string name;
  std::vector<std::string>* log;
  std::function<void(const Message&)> onMessage;
};

class Bus : public ::testing::Test {
 protected:
  void SetUp() override {
    bus = &world.CreateObject("Bus").AddComponent<MessageManager>();
    world.Frame();  // the bus registers when it first runs
    ASSERT_EQ(MessageManager::Instance(), bus);
  }
  engine::World world;
  // Owned by the world; the fixture just points at it.
  MessageManager* bus = nullptr;
  std::vector<std::string> log;
  const Message cash{VellMessageType::OnCashChange, {-250}};
};

TEST_F(Bus, LaterSubscribersHearFirstAndTwiceIsOnce) {
  Listener a("A", &log), b("B", &log), c("C", &log);
  // A is subscribed again at the end. It is neither added twice nor moved to the front, so the
  // order stays C, B, A.
  for (auto* l : {&a, &b, &c, &a}) bus->AddSubcriber(VellMessageType::OnCashChange, l);
  bus->SendMessage(cash);
  EXPECT_EQ(log, (std::vector<std::string>{"C", "B", "A"}));
}

TEST_F(Bus, KindsNobodyHearsAreDropped) {
  Listener a("A", &log);
  bus->SendMessage(Message(VellMessageType::OnGameStart));
  bus->AddSubcriber(VellMessageType::OnShoot, &a);
  bus->RemoveSubcriber(VellMessageType::OnShoot, &a);
  bus->RemoveSubcriber(VellMessageType::OnShoot, &a);  // not there: ignored
  bus->SendMessage(Message(VellMessageType::OnShoot));
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(bus->SubscriberCount(VellMessageType::OnShoot), 0);
  EXPECT_EQ(bus->subcribers.count(VellMessageType::OnShoot), 1u) << "an emptied list stays";
}

TEST_F(Bus, AHandlerRemovingItselfSkipsNobody) {
  Listener a("A", &log), b("B", &log), c("C", &log);
  for (auto* l : {&a, &b, &c}) bus->AddSubcriber(VellMessageType::OnShoot, l);
  // B is in the middle of the list, so a delivery that lost its place after the removal would miss
  // A, the next in turn.
  b.onMessage = [&](const Message&) { bus->RemoveSubcriber(VellMessageType::OnShoot, &b); };
  bus->SendMessage(Message(VellMessageType::OnShoot));
  EXPECT_EQ(log, (std::vector<std::string>{"C", "B", "A"}));
  log.clear();
  bus->SendMessage(Message(VellMessageType::OnShoot));
  EXPECT_EQ(log, (std::vector<std::string>{"C", "A"}));
}

TEST_F(Bus, ASubscriberAddedDuringDeliveryHearsTheNextMessage) {
  Listener a("A", &log), b("B", &log), late("late", &log);
  bus->AddSubcriber(VellMessageType::OnShoot, &a);
  bus->AddSubcriber(VellMessageType::OnShoot, &b);
  // B hears before A, so the list grows while A is still waiting. The handler runs again for the
  // second message, when late is already subscribed, and adds no duplicate.
  b.onMessage = [&](const Message&) {
    bus->AddSubcriber(VellMessageType::OnShoot, &late);
    // Lists of other kinds may be created mid-delivery too.
    bus->AddSubcriber(VellMessageType::OnOpenCrate, &late);
  };
  bus->SendMessage(Message(VellMessageType::OnShoot));
  EXPECT_EQ(log, (std::vector<std::string>{"B", "A"}));
  log.clear();
  bus->SendMessage(Message(VellMessageType::OnShoot));
  EXPECT_EQ(log, (std::vector<std::string>{"late", "B", "A"}));
}

TEST_F(Bus, DeadSubscribersArePrunedOnTheNextDelivery) {
  Listener a("A", &log);
  auto gone = std::make_unique<Listener>("gone", &log);
  bus->AddSubcriber(VellMessageType::OnCashChange, &a);
  bus->AddSubcriber(VellMessageType::OnCashChange, gone.get());
  // Destroyed without unsubscribing. The bus still counts two entries until the next delivery,
  // which skips the dead one and drops it.
  gone.reset();
  EXPECT_EQ(bus->SubscriberCount(VellMessageType::OnCashChange), 2);
  bus->SendMessage(cash);
  EXPECT_EQ(log, (std::vector<std::string>{"A"}));
  EXPECT_EQ(bus->SubscriberCount(VellMessageType::OnCashChange), 1);
}

TEST_F(Bus, UnsubscribingRemovesTheLiveSubscriberNotADeadOneAtTheSameAddress) {
  // A subscriber destroyed without unsubscribing leaves a dead entry until
  // the next delivery; a new one built in the same memory has its address.
  alignas(Listener) unsigned char slot[sizeof(Listener)];
  auto* gone = new (slot) Listener("gone", &log);
  bus->AddSubcriber(VellMessageType::OnShoot, gone);
  // Ends the listener's life but leaves its storage, so the next one can be built at the same
  // address.
  gone->~Listener();
  auto* reborn = new (slot) Listener("reborn", &log);
  ASSERT_EQ(static_cast<void*>(reborn), static_cast<void*>(gone));
  bus->AddSubcriber(VellMessageType::OnShoot, reborn);
  EXPECT_EQ(bus->SubscriberCount(VellMessageType::OnShoot), 2)
      << "the newcomer is not the dead one";

  // A removal that compared addresses alone could take the dead entry and leave the live one
  // subscribed. The delivery that follows clears the dead entry, which brings the count to 0.
  bus->RemoveSubcriber(VellMessageType::OnShoot, reborn);
  bus->SendMessage(Message(VellMessageType::OnShoot));
  EXPECT_TRUE(log.empty()) << "an unsubscribed listener still heard the message";
  EXPECT_EQ(bus->SubscriberCount(VellMessageType::OnShoot), 0);
  // Placement new has no matching delete here, so the destructor is called by hand.
  reborn->~Listener();
}

TEST_F(Bus, AHandlerRemovingOthersDoesNotFail) {
  Listener a("A", &log), b("B", &log), c("C", &log);
  for (auto* l : {&a, &b, &c}) bus->AddSubcriber(VellMessageType::OnShoot, l);
  // C hears first and removes the two still waiting as well as itself, so neither A nor B is
  // called for this message.
  c.onMessage = [&](const Message&) {
    bus->RemoveSubcriber(VellMessageType::OnShoot, &a);
    bus->RemoveSubcriber(VellMessageType::OnShoot, &b);
    bus->RemoveSubcriber(VellMessageType::OnShoot, &c);
  };
  bus->SendMessage(Message(VellMessageType::OnShoot));
  EXPECT_EQ(log, (std::vector<std::string>{"C"}));
}

TEST_F(Bus, PayloadsKeepTheirValuesAndTypes) {
  enum class Kind : std::int32_t { Tank = 3 };
  Listener a("A", &log);
  int seen = 0;
  Kind kind{};
  // A failed ASSERT returns from this lambda alone; the test then fails as well on the values
  // checked after the delivery.
  a.onMessage = [&](const Message& m) {
    ASSERT_TRUE(m.data.has_value());
    ASSERT_EQ(m.data->Length(), 2u);
    kind = (*m.data)[0].Get<Kind>();
    seen = (*m.data)[1].Get<int>();
  };
  bus->AddSubcriber(VellMessageType::OnKillEnermy, &a);
  bus->SendMessage(Message(VellMessageType::OnKillEnermy, {Kind::Tank, 17}));
  EXPECT_EQ(kind, Kind::Tank);
  EXPECT_EQ(seen, 17);
  EXPECT_FALSE(Message(VellMessageType::OnShoot).data.has_value());
  // Pins the numeric values of two message kinds, so inserting or reordering kinds before them
  // shows up here.
  EXPECT_EQ(static_cast<int>(VellMessageType::TutorialDialog), 17);
  EXPECT_EQ(static_cast<int>(VellMessageType::OnLoadGamePLayScene), 14);
}

TEST_F(Bus, DelayedMessagesWaitInGameTime) {
  Listener a("A", &log);
  bus->AddSubcriber(VellMessageType::OnShoot, &a);
  bus->SendMessageWithDelay(Message(VellMessageType::OnShoot), 0.5f);
  // With the time scale at 0, a hundred frames add nothing to the delay.
  world.SetTimeScale(0.0f);
  world.Frames(100);
  EXPECT_TRUE(log.empty());
  world.SetTimeScale(1.0f);
  world.Frames(29);  // 60 frames a second: 0.5 s is 30 frames
  EXPECT_TRUE(log.empty());
  world.Frame();
  EXPECT_EQ(log.size(), 1u);
}

TEST_F(Bus, ASecondBusRemovesItselfAndTheFirstSurvivesSceneChanges) {
  engine::Scene& next = world.CreateScene("Next");
  world.SetActiveScene(next);
  auto& second = world.CreateObject("Bus2").AddComponent<MessageManager>();
  // The second bus is destroyed during the frames below, so it is followed through a handle; the
  // plain reference must not be used after that.
  engine::Handle<MessageManager> secondHandle(second);
  world.Frames(2);
  EXPECT_FALSE(secondHandle);
  EXPECT_EQ(MessageManager::Instance(), bus);
  EXPECT_EQ(bus->GetGameObject().GetScene(), &world.PersistentScene());
  const std::string dump = [&] {
    Listener a("A", &log);
    bus->AddSubcriber(VellMessageType::OnSceneLoaded, &a);
    // The text is taken while the listener is still alive, since it is destroyed when the lambda
    // returns.
    return bus->DumpSubscriptions();
  }();
  EXPECT_NE(dump.find("OnSceneLoaded=1"), std::string::npos);
}

}  // namespace
}  // namespace game
