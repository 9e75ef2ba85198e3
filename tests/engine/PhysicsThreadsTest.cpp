// Physics worlds on several threads at once, as the headless program runs
// missions side by side: each world must play exactly as it would alone,
// and Bullet's shared small-block allocator must hold up when blocks are
// taken and freed on two threads, and freed on another thread than the one
// that took them.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <latch>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "PhysicsTestSupport.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletMemory.h"

namespace engine {
namespace {

using physics_support::AddBox;
using physics_support::AddFloor;
using physics_support::Listener;
using physics_support::Place;

// Everything a scene showed, frame by frame: the listeners' callbacks and
// the colliders the rays met (as text), and the bodies' poses and the rays'
// distances (as numbers, compared to the last bit).
struct Recording {
  std::vector<std::string> events;
  std::vector<float> numbers;
};

constexpr int kFrames = 300;

// A pile of boxes, spheres and capsules thrown against a wall and onto a
// floor with a trigger zone on it, and three lamps hung from the world on
// hinges that are let go of and caught again every 25 frames.
Recording PlayScene(World& world) {
  Recording out;
  std::vector<std::string> log;
  PhysicsWorld& physics = world.Service<PhysicsWorld>();
  AddFloor(world);
  AddBox(world, "wall", {4.0f, 1.0f, 0.0f}, {0.5f, 2.0f, 6.0f});
  BoxCollider& zone = AddBox(world, "zone", {-1.0f, 0.5f, 0.0f}, {3.0f, 1.0f, 3.0f});
  zone.SetIsTrigger(true);
  zone.GetGameObject().AddComponent<Listener>(&log, "zone");

  std::vector<Rigidbody*> bodies;
  for (int i = 0; i < 8; ++i) {
    const std::string name = "body" + std::to_string(i);
    GameObject& o = Place(world, name, {-3.0f + 0.9f * i, 1.0f + 0.8f * i, 0.3f * (i % 3)});
    o.GetTransform().SetEulerAngles({11.0f * i, 23.0f * i, 7.0f * i});
    if (i % 3 == 0) o.AddComponent<BoxCollider>(glm::vec3(0.6f, 0.5f, 0.8f));
    if (i % 3 == 1) o.AddComponent<SphereCollider>(0.35f);
    if (i % 3 == 2) o.AddComponent<CapsuleCollider>(0.2f, 0.9f, CapsuleCollider::kAxisX);
    Rigidbody& rb = o.AddComponent<Rigidbody>();
    rb.SetMass(1.0f + 0.25f * i);
    rb.SetVelocity({3.0f - 0.5f * i, 0.0f, 0.2f * i});
    o.AddComponent<Listener>(&log, name);
    bodies.push_back(&rb);
  }
  std::vector<HingeJoint*> hinges;
  for (int k = 0; k < 3; ++k) {
    const std::string name = "lamp" + std::to_string(k);
    GameObject& lamp = Place(world, name, {-4.0f + 2.0f * k, 4.0f, -2.0f});
    lamp.AddComponent<CapsuleCollider>(0.1f, 1.0f, CapsuleCollider::kAxisY,
                                       glm::vec3(0.0f, -0.5f, 0.0f));
    Rigidbody& rb = lamp.AddComponent<Rigidbody>();
    rb.SetVelocity({1.0f + k, 0.0f, 0.5f});
    HingeJoint& hinge = lamp.AddComponent<HingeJoint>();
    hinge.SetAxis({0.0f, 0.0f, 1.0f});
    lamp.AddComponent<Listener>(&log, name);
    hinges.push_back(&hinge);
    bodies.push_back(&rb);
  }

  auto recordHit = [&](bool found, const RaycastHit& hit) {
    out.events.push_back(found ? hit.collider->GetGameObject().GetName() : "-");
    out.numbers.push_back(found ? hit.distance : -1.0f);
  };
  for (int frame = 1; frame <= kFrames; ++frame) {
    if (frame % 25 == 0)
      for (HingeJoint* hinge : hinges) hinge->SetEnabled(!hinge->enabled());
    world.Frame();
    out.events.push_back("frame " + std::to_string(frame));
    out.events.insert(out.events.end(), log.begin(), log.end());
    log.clear();
    for (const Rigidbody* rb : bodies) {
      const Transform& t = rb->GetTransform();
      const glm::vec3 p = t.position();
      const glm::quat q = t.rotation();
      out.numbers.insert(out.numbers.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
      RaycastHit hit;
      recordHit(physics.Raycast(p + glm::vec3(0.0f, 3.0f, 0.0f), {0.0f, -1.0f, 0.0f}, 10.0f, hit),
                hit);
    }
    RaycastHit hit;
    recordHit(physics.SphereCast({-6.0f, 0.4f, 0.1f}, 0.3f, {1.0f, 0.0f, 0.0f}, 12.0f, hit), hit);
    std::array<RaycastHit, 8> hits;
    const int n = physics.RaycastAll({-6.0f, 0.3f, 0.2f}, {1.0f, 0.0f, 0.0f}, 12.0f, hits).written;
    for (int i = 0; i < n; ++i) recordHit(true, hits[static_cast<size_t>(i)]);
  }
  return out;
}

// Where two recordings first part, or -1 when they are the same.
template <typename T>
long FirstDifference(const std::vector<T>& a, const std::vector<T>& b) {
  const auto [ia, ib] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
  if (ia == a.end() && ib == b.end()) return -1;
  return static_cast<long>(ia - a.begin());
}

// A scene played by two worlds on two threads at once, each built on its
// thread and torn down on this one, then by one world alone.
struct Plays {
  Recording alone;
  std::array<Recording, 2> sideBySide;
};

Plays PlaySideBySideAndAlone(Recording (*scene)(World&)) {
  Plays plays;
  // Kept on this thread, so that the worlds made on the others do not each
  // claim to be the process's current one.
  World keeper;
  std::array<std::unique_ptr<World>, 2> worlds;
  std::latch start(2);
  std::vector<std::thread> threads;
  for (size_t t = 0; t < 2; ++t)
    threads.emplace_back([&, t] {
      start.arrive_and_wait();
      worlds[t] = std::make_unique<World>(std::make_unique<VirtualClock>(0.02));
      plays.sideBySide[t] = scene(*worlds[t]);
    });
  for (std::thread& thread : threads) thread.join();
  for (auto& world : worlds) world.reset();
  {
    World world(std::make_unique<VirtualClock>(0.02));
    plays.alone = scene(world);
  }
  return plays;
}

void ExpectSameAsAlone(const Plays& plays) {
  for (const Recording& r : plays.sideBySide) {
    EXPECT_EQ(FirstDifference(plays.alone.events, r.events), -1);
    EXPECT_EQ(FirstDifference(plays.alone.numbers, r.numbers), -1);
  }
}

long CountOf(const std::vector<std::string>& events, const std::string& what) {
  return std::count_if(events.begin(), events.end(),
                       [&](const std::string& e) { return e.find(what) != e.npos; });
}

TEST(PhysicsThreads, TwoWorldsSteppingOnTwoThreadsPlayExactlyAsOneWorldAlone) {
  const Plays plays = PlaySideBySideAndAlone(PlayScene);
  // The scene is lively enough to show a difference: bodies hit one another,
  // the wall and the zone, and the rays meet them.
  ASSERT_GT(CountOf(plays.alone.events, "collision-enter"), 10);
  ASSERT_GT(CountOf(plays.alone.events, "trigger-enter"), 2);
  ExpectSameAsAlone(plays);
}

// Sixteen weightless lamps (one of them pushed) on hinges held to the world,
// which are let go of and caught again every frame; where the lamps are
// every 100 frames.
Recording ChurnJoints(World& world) {
  Recording out;
  std::vector<HingeJoint*> hinges;
  for (int k = 0; k < 16; ++k) {
    GameObject& lamp = Place(world, "lamp", {2.0f * k, 4.0f, 0.0f});
    lamp.AddComponent<CapsuleCollider>(0.1f, 1.0f, CapsuleCollider::kAxisY,
                                       glm::vec3(0.0f, -0.5f, 0.0f));
    Rigidbody& rb = lamp.AddComponent<Rigidbody>();
    // Resting lamps sleep, so that the frames are short and the joints
    // change as often as they can.
    rb.SetUseGravity(false);
    if (k == 0) rb.SetVelocity({0.5f, 0.0f, 0.1f});
    HingeJoint& hinge = lamp.AddComponent<HingeJoint>();
    hinge.SetAxis({0.0f, 0.0f, 1.0f});
    hinges.push_back(&hinge);
  }
  for (int frame = 1; frame <= 5000; ++frame) {
    for (HingeJoint* hinge : hinges) hinge->SetEnabled(!hinge->enabled());
    world.Frame();
    if (frame % 100 != 0) continue;
    for (const HingeJoint* hinge : hinges) {
      const glm::vec3 p = hinge->GetTransform().position();
      out.numbers.insert(out.numbers.end(), {p.x, p.y, p.z});
    }
  }
  return out;
}

TEST(PhysicsThreads, JointsHeldToTheWorldComeAndGoOnTwoThreadsAtOnce) {
  // Every joint made or undone writes to the body it is held to; were that
  // body shared between worlds, the two threads would race on it, which
  // shows (in some runs, not all) as a crash or as lamps that end elsewhere.
  ExpectSameAsAlone(PlaySideBySideAndAlone(ChurnJoints));
}

// A block as the tests below hand it around: who filled it, with what.
struct Filled {
  unsigned char* bytes;
  std::size_t size;
  unsigned char mark;
};

Filled Take(std::size_t size, unsigned char mark) {
  auto* bytes = static_cast<unsigned char*>(physics_detail::AllocateBulletMemory(size));
  std::memset(bytes, mark, size);
  return {bytes, size, mark};
}

// Frees the block; false when someone else wrote into it meanwhile.
bool GiveBack(const Filled& block) {
  const bool intact = std::all_of(block.bytes, block.bytes + block.size,
                                  [&](unsigned char b) { return b == block.mark; });
  physics_detail::FreeBulletMemory(block.bytes);
  return intact;
}

TEST(PhysicsThreads, BulletBlocksStayWholeWhenTwoThreadsTakeThemAndFreeEachOthers) {
  // Each thread takes blocks of mixed sizes (a few too large for the small
  // lists), fills each with its own mark, keeps half and posts half to the
  // other thread, and frees what it kept and what it was sent. A block handed
  // out twice, or put back on the wrong list, is overwritten by its second
  // owner and found out when it is freed.
  std::array<std::vector<Filled>, 2> mailbox;
  std::mutex mailboxLock;
  std::array<int, 2> spoiled{};
  std::array<int, 2> misaligned{};
  std::latch start(2);
  auto work = [&](int self) {
    Random rng(7 + static_cast<std::uint64_t>(self));
    std::vector<Filled> kept, received;
    start.arrive_and_wait();
    for (int i = 0; i < 20000; ++i) {
      const auto size = static_cast<std::size_t>(rng.Range(1, i % 50 == 0 ? 2000 : 520));
      const Filled block = Take(size, static_cast<unsigned char>(1 + self * 100 + i % 97));
      if (reinterpret_cast<std::uintptr_t>(block.bytes) % 16 != 0) ++misaligned[self];
      if (i % 2 == 0) {
        kept.push_back(block);
      } else {
        const std::lock_guard<std::mutex> lock(mailboxLock);
        mailbox[static_cast<size_t>(1 - self)].push_back(block);
      }
      if (i % 16 == 15) {
        {
          const std::lock_guard<std::mutex> lock(mailboxLock);
          received.swap(mailbox[static_cast<size_t>(self)]);
        }
        for (const Filled& b : received) spoiled[self] += GiveBack(b) ? 0 : 1;
        received.clear();
        // Frees in another order than the blocks came, keeping a few.
        while (kept.size() > 24) {
          const size_t k = static_cast<size_t>(rng.Range(0, static_cast<int>(kept.size())));
          spoiled[self] += GiveBack(kept[k]) ? 0 : 1;
          kept[k] = kept.back();
          kept.pop_back();
        }
      }
    }
    for (const Filled& b : kept) spoiled[self] += GiveBack(b) ? 0 : 1;
  };
  std::thread a(work, 0), b(work, 1);
  a.join();
  b.join();
  for (auto& box : mailbox)
    for (const Filled& block : box) spoiled[0] += GiveBack(block) ? 0 : 1;
  EXPECT_EQ(spoiled, (std::array<int, 2>{0, 0}));
  EXPECT_EQ(misaligned, (std::array<int, 2>{0, 0}));
}

TEST(PhysicsThreads, BlocksKeptByAThreadThatHasEndedAreUsedAgain) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "under the address sanitizer every block comes from the heap";
#else
  // Threads one after another, each taking a thousand 500-byte blocks and
  // freeing them all. Once the first has run, the blocks are there to be
  // reused; a thread that ended holding some of them would leave the next
  // ones short, and the lists would have to grow.
  auto oneThread = [] {
    std::thread([] {
      std::vector<void*> blocks;
      for (int i = 0; i < 1000; ++i) blocks.push_back(physics_detail::AllocateBulletMemory(500));
      for (void* block : blocks) physics_detail::FreeBulletMemory(block);
    }).join();
  };
  oneThread();
  const std::size_t reserved = physics_detail::BulletMemoryReserved();
  ASSERT_GT(reserved, 0u);
  for (int i = 0; i < 40; ++i) oneThread();
  EXPECT_EQ(physics_detail::BulletMemoryReserved(), reserved);
#endif
}

}  // namespace
}  // namespace engine
