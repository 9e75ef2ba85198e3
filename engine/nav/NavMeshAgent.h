#pragma once
// Walks its object over the world's navigation mesh to a destination.
//
// The agent finds the shortest path over the mesh (so it goes round
// obstacles, never through them), walks it at `speed`, speeding up and
// slowing down at `acceleration`, turns the object to face where it goes, and
// stops at the destination, exactly on it when the destination lies on the
// mesh, or `stoppingDistance` along the path short of it. Paths are found at
// once: there is never a pending one.
//
// The agent moves its object's transform once a frame in game time (see
// Navigation), only while the component is enabled on an active object. When
// it is enabled it joins the mesh where its object stands; standing off the
// mesh but near it (say in the strip the mesh leaves clear along a wall, where
// a character takes cover), it first walks straight onto the nearest mesh
// point rather than jumping there. Moving the transform from elsewhere
// while the agent is enabled puts the agent there, as if warped, and it goes
// on to its destination. Disabling the agent forgets its path.
//
// The mesh keeps clear of obstacles by the radius it was built for
// (NavMeshBuildSettings::agentRadius), whatever the agent's own radius.
//
// Agents on the same mesh keep out of each other (each a disc of its own
// radius): a walking agent that would meet another within the next second and
// a half turns or slows to pass it, keeping off the mesh's edges, and never
// takes a step that brings it closer to another than their two radii (unless
// its obstacleAvoidance is off). Agents that are not walking (arrived,
// stopped, without a path) are never pushed: the others go round them, so a
// soldier that reached its cover point holds it; one whose destination is
// taken by another waits beside it. Agents are stepped one after the other in
// the order they were enabled, each seeing where the ones before it already
// went, so the same frames give the same positions.

#include <glm/vec3.hpp>

#include <memory>
#include <span>

#include "engine/core/Component.h"
#include "engine/nav/Navigation.h"

namespace engine {
namespace nav_detail {
struct AgentBody;
struct Neighbour;
}  // namespace nav_detail

class NavMeshAgent final : public Component {
  ENGINE_COMPONENT(NavMeshAgent)

  // Top speed along the path, metres a second.
  float speed = 3.5f;
  // How fast the object turns to face its way, degrees a second.
  float angularSpeed = 120.0f;
  // Metres a second squared, up to speed and (with autoBraking) down to a
  // stop at the end; zero or less: full speed at once, and a dead stop.
  float acceleration = 8.0f;
  // Stops this far along the path before the destination.
  float stoppingDistance = 0.0f;
  // The agent's own size. A warning is logged when it exceeds the radius the
  // mesh was built for, since such an agent brushes obstacles.
  float radius = 0.4f;
  // Slows down in time to stop at the destination; without it the agent
  // walks at full speed until it is there.
  bool autoBraking = true;
  // Turns the object (about the vertical only) to face the way it moves.
  bool updateRotation = true;
  // Holds the agent where it is; its path is kept for when it is cleared.
  bool isStopped = false;
  // Steers round the other agents and never steps into one. Off, the agent
  // keeps to its path regardless (a tank rolling on) and the others give way.
  bool obstacleAvoidance = true;
  // Who gives way when two walking agents meet: an agent leaves most of the
  // room to one with a lower number than its own and shares it with an equal.
  // 0 (most important) to 99.
  int avoidancePriority = 50;

  NavMeshAgent();
  ~NavMeshAgent() override;

  // Finds a path from where the agent stands to point and starts along it.
  // A point off the mesh but within Navigation::kSearchDistance of it is
  // replaced by the nearest mesh point; a point that cannot be reached gives
  // a partial path to the nearest reachable spot (pathStatus() Partial).
  // Returns false, leaving the current path as it was, when the agent is not
  // enabled, is not on a mesh, or point is further than that from the mesh.
  bool SetDestination(const glm::vec3& point);
  // Forgets the path; the agent stays where it is.
  void ResetPath();
  // Puts the agent at point (or at the nearest mesh point within
  // Navigation::kSearchDistance) at once and forgets its path. Returns false,
  // moving nothing, when it is not enabled or there is no mesh near point.
  bool Warp(const glm::vec3& point);
  // A path from the agent to target, without following it.
  NavPathResult CalculatePath(const glm::vec3& target, std::span<glm::vec3> corners) const;

  // Holds a path (including after arriving at its end) until ResetPath,
  // Warp, a failed replan after the mesh changed, or disabling.
  bool hasPath() const;
  bool pathPending() const { return false; }
  NavPathStatus pathStatus() const;
  // Distance along the path to its end; 0 without a path.
  float remainingDistance() const;
  // Stopped at the end of its path, or within stoppingDistance of it.
  bool hasArrived() const;
  glm::vec3 velocity() const;
  // Where the path ends: the requested point when it lies on the mesh, else
  // the mesh point that replaced it. The agent's own position without a path.
  glm::vec3 destination() const;
  bool isOnNavMesh() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Navigation;
  struct State;
  using Neighbour = nav_detail::Neighbour;
  // Every agent walks a path of its own; a copy starts without one.
  struct StateSlot {
    StateSlot();
    StateSlot(const StateSlot&);
    StateSlot& operator=(const StateSlot&) = delete;
    ~StateSlot();
    std::unique_ptr<State> state;
  };

  // Called by Navigation.
  void Step(float dt);
  void OnNavMeshChanged();

  Navigation::Impl* Mesh() const;
  void Relink(Navigation::Impl& nav, const glm::vec3& where);
  void FollowOutsideMove(Navigation::Impl& nav);
  bool PlanTo(Navigation::Impl& nav, const glm::vec3& point);
  void DropPath();
  void RefreshCorners(Navigation::Impl& nav);
  void Advance(Navigation::Impl& nav, float step);
  int GatherNeighbours(const Navigation::Impl& nav, float speedNow, Neighbour* out) const;
  float ShareOfRoom(const nav_detail::AgentBody& other) const;
  nav_detail::AgentBody Body() const;
  // Picks a way round the others, looking `horizon` seconds ahead.
  void SteerAround(Navigation::Impl& nav, const glm::vec3& desired, const Neighbour* near,
                   int count, float dt, float horizon);
  void MoveCorridorTo(Navigation::Impl& nav, const glm::vec3& point);
  void Arrive(bool atEnd);
  void Turn(const glm::vec3& moved, float dt);
  void Place(const glm::vec3& position);

  StateSlot slot_;
};

}  // namespace engine
