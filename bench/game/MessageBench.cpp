// Publishing one message to ten subscribers, as combat does for every shot.

#include <benchmark/benchmark.h>

#include <array>

#include "AllocationCounter.h"
#include "engine/core/World.h"
#include "game/core/MessageManager.h"

namespace {

// Stands in for a real handler: it reads the payload and adds to a sum, so each delivery does a
// little visible work. A payload, when there is one, needs at least two elements, as index 1 is
// read.
struct Counter : game::IMessageHandle {
  void Handle(const game::Message& message) override {
    total += message.data ? (*message.data)[1].Raw() : 1;
  }
  std::int64_t total = 0;
};

void BM_SendMessageToTenSubscribers(benchmark::State& state) {
  engine::World world;
  auto& bus = world.CreateObject("Bus").AddComponent<game::MessageManager>();
  world.Frame();
  std::array<Counter, 10> subscribers;
  for (auto& s : subscribers) bus.AddSubcriber(game::VellMessageType::OnAmmoChange, &s);
  const game::Message message(game::VellMessageType::OnAmmoChange, {3, 30});
  // Opened after the subscribers are added and the message is built, so their allocations stay out
  // of the count.
  bench::AllocationScope scope;
  for (auto _ : state) {
    bus.SendMessage(message);
    // Observing one subscriber's sum keeps the optimiser from dropping the deliveries.
    benchmark::DoNotOptimize(subscribers[0].total);
  }
  state.counters["allocs_per_send"] =
      benchmark::Counter(static_cast<double>(scope.Count()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SendMessageToTenSubscribers);

}  // namespace
