#include "engine/nav/NavMeshAgent.h"

#include <DetourLocalBoundary.h>
#include <DetourPathCorridor.h>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <glm/vec2.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavigationImpl.h"

namespace engine {
namespace {
// Corners looked ahead each frame: enough to see the end of a short walk
// (and brake for it) without straightening the whole path every frame.
constexpr int kLookAhead = 16;
// Closer than this, the agent is at its destination.
constexpr float kArrivalSlack = 1e-4f;
// A transform that moved further than this since the agent placed it was
// moved by someone else.
constexpr float kMovedElsewhere = 1e-3f;
// Spots whose x and z agree this closely are the same.
constexpr float kSameSpot = 1e-3f;
// The mesh is walked in pieces no longer than this, so that one long frame
// cannot skip over more polygons than a single move along the surface sees.
constexpr float kMaxMovePiece = 1.0f;

// Others further than this many seconds of closing in are not looked at: a
// second and a half lets two soldiers meeting head on at a run start turning
// ten metres apart, with room to pass without stopping.
constexpr float kAvoidHorizon = 1.5f;
// The nearest others an agent weighs when it picks its way.
constexpr int kMaxNeighbours = 16;
// Ways tried each frame: headings on each side of the one wanted, 15 degrees
// apart, each at these fractions of the pace. Standing still is not among
// them: two agents that met nose to nose would both choose it. The turns'
// cosines and sines, 0 to 180 degrees, are written out so that every machine
// turns by exactly the same amounts.
constexpr std::array<glm::vec2, 13> kTurns = {{{1.0f, 0.0f},
                                               {0.96592583f, 0.25881905f},
                                               {0.8660254f, 0.5f},
                                               {0.70710678f, 0.70710678f},
                                               {0.5f, 0.8660254f},
                                               {0.25881905f, 0.96592583f},
                                               {0.0f, 1.0f},
                                               {-0.25881905f, 0.96592583f},
                                               {-0.5f, 0.8660254f},
                                               {-0.70710678f, 0.70710678f},
                                               {-0.8660254f, 0.5f},
                                               {-0.96592583f, 0.25881905f},
                                               {-1.0f, 0.0f}}};
constexpr int kHeadingsEachSide = static_cast<int>(kTurns.size()) - 1;
constexpr std::array<float, 3> kPaceFractions = {1.0f, 0.6f, 0.3f};
// What a way costs: straying from the path's way, changing from the way the
// agent goes now, and meeting someone soon. Turning left costs a little
// more, so that two agents meeting head on both turn right and pass.
constexpr float kWeightStray = 2.0f;
constexpr float kWeightChange = 0.75f;
constexpr float kWeightContact = 2.5f;
constexpr float kWeightLeft = 0.05f;
// A step that would touch another stops this short of it, so that rounding
// never leaves two agents overlapping.
constexpr float kContactGap = 1e-3f;
// Edges of the mesh this near are weighed too, so that an agent making way
// does not turn into a wall; they are gathered again after it has gone a
// quarter of this.
constexpr float kWallRange = 3.0f;
// A wall ahead counts as half as near as it is: walking along one is fine.
constexpr float kWallLeniency = 2.0f;
// An agent whose stopping point is taken by one standing there waits once it
// is this much further from it than their two radii, rather than circle it.
constexpr float kWaitShort = 0.5f;

glm::vec3 ToVec(const float* v) {
  return {v[0], v[1], v[2]};
}

glm::vec2 Flat(const glm::vec3& v) {
  return {v.x, v.z};
}

// How long until a disc moving at `velocity` towards another `offset` away
// (the other's centre less its own) comes within reach of it, where `gap` is
// the squared distance less the squared reach, in the units of velocity's
// time: 0 when they already overlap and close in, infinity when it never does
// or moves away.
float TimeToContact(const glm::vec2& offset, float gap, const glm::vec2& velocity) {
  const float closing = glm::dot(offset, velocity);
  if (closing <= 0.0f) return std::numeric_limits<float>::infinity();
  if (gap <= 0.0f) return 0.0f;
  const float speed2 = glm::dot(velocity, velocity);
  const float discriminant = closing * closing - speed2 * gap;
  if (discriminant < 0.0f) return std::numeric_limits<float>::infinity();
  return (closing - std::sqrt(discriminant)) / speed2;
}

// How long until a point going at `velocity` from `from` walks out of the
// mesh over the edge a-b (flat x and z, wound as the mesh hands its edges out,
// so that the outside lies towards (-edge.z, edge.x)): 0 when it is on the
// edge already and heads out, infinity when it never crosses. Crossing at the very end of an edge
// does not count: paths turn round the mesh's corners there.
float TimeToWall(const glm::vec2& from, const glm::vec2& velocity, const glm::vec2& a,
                 const glm::vec2& b) {
  const glm::vec2 edge = b - a;
  const glm::vec2 outward{-edge.y, edge.x};
  if (glm::dot(velocity, outward) <= 1e-3f * glm::length(velocity) * glm::length(outward))
    return std::numeric_limits<float>::infinity();
  const glm::vec2 toFrom = from - a;
  auto cross = [](const glm::vec2& u, const glm::vec2& v) { return u.x * v.y - u.y * v.x; };
  const float denominator = cross(velocity, edge);
  const float t = cross(edge, toFrom) / denominator;
  const float s = cross(velocity, toFrom) / denominator;
  constexpr float kEnd = 1e-3f;
  if (s <= kEnd || s >= 1.0f - kEnd) return std::numeric_limits<float>::infinity();
  // On the edge (within rounding) and heading out: at once.
  if (std::abs(t) * glm::length(velocity) < kContactGap) return 0.0f;
  return t > 0.0f ? t : std::numeric_limits<float>::infinity();
}

float FlatDistance(const glm::vec3& a, const glm::vec3& b) {
  return std::hypot(a.x - b.x, a.z - b.z);
}
}  // namespace

struct NavMeshAgent::State {
  dtPathCorridor corridor;
  bool linked = false;  // the corridor holds the polygon under the agent
  bool hasPath = false;
  bool arrived = false;
  bool registered = false;
  bool warnedRadius = false;
  // The mesh's edges round the agent, while it steers round others.
  dtLocalBoundary walls;
  bool wallsKnown = false;
  NavPathStatus status = NavPathStatus::Invalid;
  // Where the agent is; its transform's position as the agent last left it.
  // It is the corridor's position brought onto the ground, except while the
  // agent is still walking onto the mesh from beside it.
  glm::vec3 position{0.0f};
  glm::vec3 requested{0.0f};    // the destination as asked for
  glm::vec3 destination{0.0f};  // where the path ends
  glm::vec3 velocity{0.0f};
  float currentSpeed = 0.0f;

  float cornerVerts[kLookAhead * 3];
  unsigned char cornerFlags[kLookAhead];
  dtPolyRef cornerPolys[kLookAhead];
  int cornerCount = 0;
  // The corners stay right while the agent walks straight at the first of
  // them; they are found again when it gets there or its path changes.
  bool cornersKnown = false;

  State() { corridor.init(Navigation::kMaxPathPolygons); }

  glm::vec3 CorridorPosition() const { return ToVec(corridor.getPos()); }
  bool BesideMesh() const { return FlatDistance(position, CorridorPosition()) > kSameSpot; }
  // The corners ahead reach the end of the path.
  bool EndInSight() const {
    return cornerCount == 0 || (cornerFlags[cornerCount - 1] & DT_STRAIGHTPATH_END) != 0;
  }
  // The point `distance` along the corners ahead of the corridor's position.
  glm::vec3 PointAhead(float distance) const {
    glm::vec3 from = CorridorPosition();
    for (int i = 0; i < cornerCount; ++i) {
      const glm::vec3 corner = ToVec(&cornerVerts[i * 3]);
      const float leg = glm::distance(from, corner);
      if (distance < leg) return from + (corner - from) * (distance / leg);
      distance -= leg;
      from = corner;
    }
    return from;
  }
  // Distance to the last corner ahead, from where the agent is.
  float LookAheadLength() const {
    float length = BesideMesh() ? FlatDistance(position, CorridorPosition()) : 0.0f;
    glm::vec3 from = CorridorPosition();
    for (int i = 0; i < cornerCount; ++i) {
      const glm::vec3 corner = ToVec(&cornerVerts[i * 3]);
      length += glm::distance(from, corner);
      from = corner;
    }
    return length;
  }
};

// Another agent as one about to step sees it.
struct nav_detail::Neighbour {
  glm::vec2 offset{0.0f};  // its centre less the agent's
  float gap = 0.0f;        // the squared distance less the squared two radii
  float distance = 0.0f;   // between the centres
  float reach = 0.0f;      // the two radii
  // Making a share s of the room to pass, the agent counts its own change of
  // way 1/s times, as though the other turned away by the rest: going at v,
  // it closes in on the other at v / s - drift.
  float inverseShare = 2.0f;
  glm::vec2 drift{0.0f};
  bool standing = false;  // and so never moves out of the way
};

namespace {
// How far along `move` the agent can go without coming within reach of any
// of them; a move never brings two agents that already overlap any closer.
float FreeFraction(const glm::vec2& move, const nav_detail::Neighbour* near, int count) {
  float free = 1.0f;
  const float length = glm::length(move);
  if (length <= 0.0f) return free;
  for (int i = 0; i < count; ++i) {
    const float t = TimeToContact(near[i].offset, near[i].gap, move);
    if (t < free) free = std::max(0.0f, t - kContactGap / length);
  }
  return free;
}

// The soonest time the agent, going at `velocity` from `from`, meets one of
// them, if each does its share of giving way, or walks off the mesh over one
// of the walls, within `horizon`; kAvoidHorizon when none is that soon. Gives
// up as soon as it finds one sooner than `enough`.
float SoonestContact(const glm::vec2& from, const glm::vec2& velocity,
                     const nav_detail::Neighbour* near, int count, const dtLocalBoundary* walls,
                     float horizon, float enough = 0.0f) {
  const float soonEnough = std::min(horizon, enough);
  float soonest = std::numeric_limits<float>::infinity();
  for (int i = 0; i < count && soonest >= soonEnough; ++i) {
    const nav_detail::Neighbour& n = near[i];
    soonest =
        std::min(soonest, TimeToContact(n.offset, n.gap, velocity * n.inverseShare - n.drift));
  }
  for (int i = 0; walls && i < walls->getSegmentCount() && soonest >= soonEnough; ++i) {
    const float* segment = walls->getSegment(i);
    soonest = std::min(soonest, kWallLeniency * TimeToWall(from, velocity, {segment[0], segment[2]},
                                                           {segment[3], segment[5]}));
  }
  return soonest < horizon ? soonest : kAvoidHorizon;
}

// Whether one of them stands where the agent would stop (`stop` from where
// the agent is, `toStop` along its path), and the agent has come as near as
// it will get.
bool StopTaken(const glm::vec2& stop, float toStop, const nav_detail::Neighbour* near, int count) {
  for (int i = 0; i < count; ++i) {
    const nav_detail::Neighbour& n = near[i];
    if (n.standing && glm::distance(n.offset, stop) < n.reach && toStop < n.reach + kWaitShort)
      return true;
  }
  return false;
}
}  // namespace

NavMeshAgent::StateSlot::StateSlot() : state(std::make_unique<State>()) {}
NavMeshAgent::StateSlot::StateSlot(const StateSlot&) : StateSlot() {}
NavMeshAgent::StateSlot::~StateSlot() = default;

NavMeshAgent::NavMeshAgent() = default;
NavMeshAgent::~NavMeshAgent() = default;

Navigation::Impl* NavMeshAgent::Mesh() const {
  Navigation* nav = GetWorld().FindService<Navigation>();
  return nav && nav->impl_->mesh ? nav->impl_.get() : nullptr;
}

// ---- life cycle ----------------------------------------------------------

void NavMeshAgent::OnEnable() {
  Navigation& nav = GetWorld().Service<Navigation>();
  State& s = *slot_.state;
  if (!s.registered) {
    nav.impl_->agents.push_back(this);
    s.registered = true;
  }
  DropPath();
  s.linked = false;
  s.position = GetTransform().position();
  if (nav.impl_->mesh) Relink(*nav.impl_, s.position);
}

void NavMeshAgent::OnDisable() {
  State& s = *slot_.state;
  if (Navigation* nav = GetWorld().FindService<Navigation>(); nav && s.registered)
    std::erase(nav->impl_->agents, this);
  s.registered = false;
  DropPath();
  s.linked = false;
}

void NavMeshAgent::OnNavMeshChanged() {
  State& s = *slot_.state;
  const bool walking = s.hasPath;
  const float speedBefore = s.currentSpeed;
  DropPath();
  s.linked = false;
  s.position = GetTransform().position();
  Navigation::Impl* nav = Mesh();
  if (!nav) return;
  Relink(*nav, s.position);
  // The old path ran over polygons that are gone: find the way again, and go
  // on at the pace the agent had.
  if (walking && s.linked && PlanTo(*nav, s.requested)) s.currentSpeed = speedBefore;
}

// ---- requests ------------------------------------------------------------

bool NavMeshAgent::SetDestination(const glm::vec3& point) {
  if (!IsActiveAndEnabled()) return false;
  Navigation::Impl* nav = Mesh();
  if (!nav) return false;
  FollowOutsideMove(*nav);
  if (!slot_.state->linked) Relink(*nav, GetTransform().position());
  if (!slot_.state->linked) return false;
  return PlanTo(*nav, point);
}

void NavMeshAgent::ResetPath() {
  DropPath();
}

bool NavMeshAgent::Warp(const glm::vec3& point) {
  if (!IsActiveAndEnabled()) return false;
  Navigation::Impl* nav = Mesh();
  if (!nav) return false;
  dtPolyRef ref;
  glm::vec3 meshPoint;
  if (!nav->FindNearest(point, glm::vec3(Navigation::kSearchDistance), ref, meshPoint))
    return false;
  State& s = *slot_.state;
  DropPath();
  const float at[3] = {meshPoint.x, meshPoint.y, meshPoint.z};
  s.corridor.reset(ref, at);
  s.linked = true;
  const glm::vec3 onGround = nav->OnGround(meshPoint);
  Place(nav->IsOnMesh(point, onGround) ? point : onGround);
  return true;
}

NavPathResult NavMeshAgent::CalculatePath(const glm::vec3& target,
                                          std::span<glm::vec3> corners) const {
  Navigation* nav = GetWorld().FindService<Navigation>();
  if (!nav) return {};
  return nav->CalculatePath(GetTransform().position(), target, corners);
}

// ---- state ---------------------------------------------------------------

bool NavMeshAgent::hasPath() const {
  return slot_.state->hasPath;
}

NavPathStatus NavMeshAgent::pathStatus() const {
  return slot_.state->hasPath ? slot_.state->status : NavPathStatus::Invalid;
}

bool NavMeshAgent::hasArrived() const {
  return slot_.state->hasPath && slot_.state->arrived;
}

glm::vec3 NavMeshAgent::velocity() const {
  return slot_.state->velocity;
}

glm::vec3 NavMeshAgent::destination() const {
  const State& s = *slot_.state;
  return s.hasPath ? s.destination : GetTransform().position();
}

bool NavMeshAgent::isOnNavMesh() const {
  return IsActiveAndEnabled() && slot_.state->linked;
}

float NavMeshAgent::remainingDistance() const {
  const State& s = *slot_.state;
  if (!s.hasPath || !s.linked) return 0.0f;
  const Navigation::Impl* nav = Mesh();
  if (!nav) return 0.0f;
  const int count = nav->StraightPath(s.CorridorPosition(), ToVec(s.corridor.getTarget()),
                                      s.corridor.getPath(), s.corridor.getPathCount());
  float length = s.BesideMesh() ? FlatDistance(s.position, s.CorridorPosition()) : 0.0f;
  for (int i = 1; i < count; ++i)
    length += glm::distance(ToVec(&nav->straight[static_cast<size_t>(i - 1) * 3]),
                            ToVec(&nav->straight[static_cast<size_t>(i) * 3]));
  return length;
}

// ---- walking -------------------------------------------------------------

void NavMeshAgent::Relink(Navigation::Impl& nav, const glm::vec3& where) {
  State& s = *slot_.state;
  s.linked = false;
  s.position = where;
  s.cornersKnown = false;
  s.wallsKnown = false;
  dtPolyRef ref;
  glm::vec3 meshPoint;
  if (!nav.FindNearest(where, glm::vec3(Navigation::kSearchDistance), ref, meshPoint)) return;
  const float at[3] = {meshPoint.x, meshPoint.y, meshPoint.z};
  s.corridor.reset(ref, at);
  s.linked = true;
  if (!s.warnedRadius && radius > nav.settings.agentRadius + 0.01f) {
    s.warnedRadius = true;
    Log::Warning("NavMeshAgent on {} is wider than its navigation mesh allows",
                 GetGameObject().GetName());
  }
}

void NavMeshAgent::FollowOutsideMove(Navigation::Impl& nav) {
  State& s = *slot_.state;
  const glm::vec3 now = GetTransform().position();
  if (glm::distance(now, s.position) <= kMovedElsewhere) return;
  const bool walking = s.hasPath;
  Relink(nav, now);
  if (!s.linked) {
    DropPath();
    return;
  }
  if (walking && !PlanTo(nav, s.requested)) DropPath();
}

bool NavMeshAgent::PlanTo(Navigation::Impl& nav, const glm::vec3& point) {
  State& s = *slot_.state;
  dtPolyRef endRef;
  glm::vec3 end;
  if (!nav.FindNearest(point, glm::vec3(Navigation::kSearchDistance), endRef, end)) return false;
  const float endPos[3] = {end.x, end.y, end.z};
  int count = 0;
  const dtStatus status =
      nav.query->findPath(s.corridor.getFirstPoly(), endRef, s.corridor.getPos(), endPos,
                          &nav.filter, nav.polys.data(), &count, Navigation::kMaxPathPolygons);
  if (dtStatusFailed(status) || count == 0) return false;
  const dtPolyRef last = nav.polys[static_cast<size_t>(count - 1)];
  const bool partial = dtStatusDetail(status, DT_PARTIAL_RESULT) || last != endRef;
  if (partial) {
    float closest[3];
    if (dtStatusSucceed(nav.query->closestPointOnPoly(last, endPos, closest, nullptr)))
      end = ToVec(closest);
  }
  const float target[3] = {end.x, end.y, end.z};
  s.corridor.setCorridor(target, nav.polys.data(), count);
  const glm::vec3 onGround = nav.OnGround(end);
  s.destination = !partial && nav.IsOnMesh(point, onGround) ? point : onGround;
  s.requested = point;
  s.status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
  s.hasPath = true;
  s.arrived = false;
  s.cornerCount = 0;
  s.cornersKnown = false;
  return true;
}

void NavMeshAgent::DropPath() {
  State& s = *slot_.state;
  s.hasPath = false;
  s.arrived = false;
  s.status = NavPathStatus::Invalid;
  s.velocity = glm::vec3(0.0f);
  s.currentSpeed = 0.0f;
  s.cornerCount = 0;
  s.cornersKnown = false;
  if (s.linked) s.corridor.reset(s.corridor.getFirstPoly(), s.corridor.getPos());
}

void NavMeshAgent::RefreshCorners(Navigation::Impl& nav) {
  State& s = *slot_.state;
  s.cornerCount = s.corridor.findCorners(s.cornerVerts, s.cornerFlags, s.cornerPolys, kLookAhead,
                                         nav.query.get(), &nav.filter);
  s.cornersKnown = true;
}

void NavMeshAgent::Step(float dt) {
  State& s = *slot_.state;
  if (!(dt > 0.0f)) {
    s.velocity = glm::vec3(0.0f);
    return;
  }
  Navigation::Impl* nav = Mesh();
  if (!nav) {
    s.velocity = glm::vec3(0.0f);
    return;
  }
  FollowOutsideMove(*nav);
  if (!s.linked || !s.hasPath || s.arrived || isStopped) {
    s.velocity = glm::vec3(0.0f);
    s.currentSpeed = 0.0f;
    return;
  }

  if (!s.cornersKnown) RefreshCorners(*nav);
  const bool endInSight = s.EndInSight();
  const float toStop = s.LookAheadLength() - std::max(stoppingDistance, 0.0f);
  if (endInSight && toStop <= kArrivalSlack) {
    Arrive(stoppingDistance <= 0.0f);
    return;
  }
  float topSpeed = std::max(speed, 0.0f);
  // Braking at `acceleration` from v takes v² / 2a metres.
  if (autoBraking && endInSight && acceleration > 0.0f)
    topSpeed = std::min(topSpeed, std::sqrt(2.0f * acceleration * toStop));
  s.currentSpeed =
      acceleration > 0.0f ? std::min(s.currentSpeed + acceleration * dt, topSpeed) : topSpeed;
  float step = s.currentSpeed * dt;
  if (endInSight) step = std::min(step, toStop);
  if (step <= 0.0f) {
    s.velocity = glm::vec3(0.0f);
    return;
  }

  const glm::vec3 start = s.position;
  std::array<Neighbour, kMaxNeighbours> near;
  const int count = obstacleAvoidance ? GatherNeighbours(*nav, s.currentSpeed, near.data()) : 0;
  if (count > 0 && !s.BesideMesh()) {
    // Walking the path this frame is the agent's wish; if it would meet
    // someone soon on that way, it picks another.
    if (endInSight && StopTaken(Flat(s.PointAhead(toStop) - start), toStop, near.data(), count)) {
      // Its point is taken: it waits there for the point to come free.
      s.velocity = glm::vec3(0.0f);
      s.currentSpeed = 0.0f;
      return;
    }
    const glm::vec3 desired = (s.PointAhead(step) - s.CorridorPosition()) / dt;
    const glm::vec2 from = Flat(start);
    // Meetings after it has stopped do not matter, so that it can walk into
    // a gap left between others for it.
    const float horizon = endInSight ? std::min(kAvoidHorizon, toStop * dt / step) : kAvoidHorizon;
    if (SoonestContact(from, Flat(desired), near.data(), count, nullptr, horizon) < kAvoidHorizon) {
      SteerAround(*nav, desired, near.data(), count, dt, horizon);
      return;
    }
  }
  const glm::vec3 corridorStart = s.CorridorPosition();
  Advance(*nav, step);
  if (count > 0 && FreeFraction(Flat(s.position - start), near.data(), count) < 1.0f) {
    // The path itself runs into someone this very frame (round a corner, or
    // walking onto the mesh): wait for them to clear it.
    MoveCorridorTo(*nav, corridorStart);
    s.position = start;
    s.cornersKnown = false;
    s.velocity = glm::vec3(0.0f);
    s.currentSpeed = 0.0f;
    return;
  }
  const glm::vec3 moved = s.position - start;
  s.velocity = moved / dt;
  Turn(moved, dt);
  if (endInSight && toStop - step <= kArrivalSlack)
    Arrive(stoppingDistance <= 0.0f);
  else
    Place(s.position);
}

nav_detail::AgentBody NavMeshAgent::Body() const {
  const State& s = *slot_.state;
  nav_detail::AgentBody body;
  body.agent = this;
  body.position = s.position;
  body.velocity = Flat(s.velocity);
  body.radius = std::max(radius, 0.0f);
  body.priority = avoidancePriority;
  body.linked = s.linked;
  body.standing = !(s.hasPath && !s.arrived && !isStopped);
  body.makesWay = obstacleAvoidance && !body.standing;
  return body;
}

float NavMeshAgent::ShareOfRoom(const nav_detail::AgentBody& other) const {
  // One that stands still or will not give way is gone round entirely.
  if (!other.makesWay || other.priority < avoidancePriority) return 1.0f;
  return other.priority == avoidancePriority ? 0.5f : 0.25f;
}

int NavMeshAgent::GatherNeighbours(const Navigation::Impl& nav, float speedNow,
                                   Neighbour* out) const {
  const State& s = *slot_.state;
  const float ownRadius = std::max(radius, 0.0f);
  const float ownReach = std::max(speedNow, speed) * kAvoidHorizon;
  int count = 0;
  for (const nav_detail::AgentBody& other : nav.bodies) {
    if (other.agent == this || !other.linked) continue;
    const glm::vec3 offset = other.position - s.position;
    // Above or below: another floor.
    if (std::abs(offset.y) >= nav.settings.agentHeight) continue;
    // Further than the two can close in before the horizon: not yet a care.
    const float reach = ownRadius + other.radius;
    const float apart = reach + ownReach + glm::length(other.velocity) * kAvoidHorizon;
    const float distance2 = offset.x * offset.x + offset.z * offset.z;
    if (distance2 > apart * apart) continue;
    Neighbour n;
    n.offset = Flat(offset);
    n.gap = distance2 - reach * reach;
    n.distance = std::sqrt(distance2);
    n.reach = reach;
    n.inverseShare = 1.0f / ShareOfRoom(other);
    n.drift = Flat(s.velocity) * (n.inverseShare - 1.0f) + other.velocity;
    n.standing = other.standing;
    // Nearest first; of two as near, the one stepped first.
    int at = count < kMaxNeighbours ? count : kMaxNeighbours - 1;
    if (count == kMaxNeighbours && out[at].distance <= n.distance) continue;
    while (at > 0 && out[at - 1].distance > n.distance) {
      out[at] = out[at - 1];
      --at;
    }
    out[at] = n;
    count = std::min(count + 1, kMaxNeighbours);
  }
  return count;
}

void NavMeshAgent::SteerAround(Navigation::Impl& nav, const glm::vec3& desired,
                               const Neighbour* near, int count, float dt, float horizon) {
  State& s = *slot_.state;
  const glm::vec3 start = s.position;
  const glm::vec2 from = Flat(start);
  const glm::vec2 wanted = Flat(desired);
  const glm::vec2 current = Flat(s.velocity);
  const float pace = glm::length(wanted);
  if (pace <= 0.0f) {
    s.velocity = glm::vec3(0.0f);
    return;
  }
  if (!s.wallsKnown ||
      FlatDistance(ToVec(s.walls.getCenter()), s.CorridorPosition()) > 0.25f * kWallRange) {
    s.walls.update(s.corridor.getFirstPoly(), s.corridor.getPos(), kWallRange, nav.query.get(),
                   &nav.filter);
    s.wallsKnown = true;
  }
  // Sampled ways round: the one with the least cost wins; the first of equals.
  const glm::vec2 ahead = wanted / pace;
  glm::vec2 best(0.0f);
  float bestCost = std::numeric_limits<float>::infinity();
  auto weigh = [&](const glm::vec2& way, bool left) {
    const float rest = kWeightStray * glm::distance(way, wanted) / pace +
                       kWeightChange * glm::distance(way, current) / pace +
                       (left ? kWeightLeft : 0.0f);
    // Even meeting no one, this way would cost no less than the best.
    if (rest + kWeightContact / 1.1f >= bestCost) return;
    // Meeting someone sooner than this makes the way dearer than the best.
    const float enough = kAvoidHorizon * (kWeightContact / (bestCost - rest) - 0.1f);
    const float soonest = SoonestContact(from, way, near, count, &s.walls, horizon, enough);
    const float cost = rest + kWeightContact / (0.1f + soonest / kAvoidHorizon);
    if (cost < bestCost) {
      bestCost = cost;
      best = way;
    }
  };
  for (int step = 0; step <= 2 * kHeadingsEachSide - 1; ++step) {
    // 0, right 1, left 1, right 2, ... and straight back last.
    const int side = (step + 1) / 2 * (step % 2 == 1 ? -1 : 1);
    const glm::vec2 turn = kTurns[static_cast<size_t>(std::abs(side))];
    const float turnSin = side < 0 ? -turn.y : turn.y;
    const glm::vec2 heading{ahead.x * turn.x - ahead.y * turnSin,
                            ahead.x * turnSin + ahead.y * turn.x};
    for (const float fraction : kPaceFractions) weigh(heading * (pace * fraction), side > 0);
  }

  const glm::vec2 chosen = best * dt;
  const glm::vec2 move = chosen * FreeFraction(chosen, near, count);
  if (glm::dot(move, move) > 0.0f) {
    const glm::vec3 corridorStart = s.CorridorPosition();
    MoveCorridorTo(nav, corridorStart + glm::vec3(move.x, 0.0f, move.y));
    s.position = nav.OnGround(s.CorridorPosition());
    // A wall turned the step into someone: stay put instead.
    if (FreeFraction(Flat(s.position - start), near, count) < 1.0f) {
      MoveCorridorTo(nav, corridorStart);
      s.position = start;
    }
  }
  s.cornersKnown = false;
  const glm::vec3 moved = s.position - start;
  s.velocity = moved / dt;
  // Held up (by someone or a wall), the agent picks up speed again from what
  // it has; choosing to slow down for a moment does not lose its pace.
  const float speedNow = glm::length(Flat(s.velocity));
  if (speedNow < 0.99f * glm::length(best)) s.currentSpeed = std::min(s.currentSpeed, speedNow);
  Turn(moved, dt);
  Place(s.position);
}

void NavMeshAgent::MoveCorridorTo(Navigation::Impl& nav, const glm::vec3& point) {
  State& s = *slot_.state;
  // In pieces, for the same reason as along the path.
  for (;;) {
    const glm::vec3 from = s.CorridorPosition();
    const float length = FlatDistance(from, point);
    const glm::vec3 to =
        length <= kMaxMovePiece ? point : from + (point - from) * (kMaxMovePiece / length);
    const float at[3] = {to.x, to.y, to.z};
    s.corridor.movePosition(at, nav.query.get(), &nav.filter);
    if (length <= kMaxMovePiece || FlatDistance(s.CorridorPosition(), to) > kSameSpot) return;
  }
}

void NavMeshAgent::Advance(Navigation::Impl& nav, float step) {
  State& s = *slot_.state;
  // Beside the mesh (in the clear strip along a wall, say): first straight onto
  // it, to the nearest mesh point, which leads away from the wall.
  if (s.BesideMesh()) {
    const glm::vec3 onMesh = nav.OnGround(s.CorridorPosition());
    const float gap = FlatDistance(s.position, onMesh);
    if (step < gap) {
      s.position += (onMesh - s.position) * (step / gap);
      return;
    }
    s.position = onMesh;
    step -= gap;
  }
  while (step > kArrivalSlack && s.cornerCount > 0) {
    const glm::vec3 from = s.CorridorPosition();
    const glm::vec3 corner = ToVec(s.cornerVerts);
    const float toCorner = glm::distance(from, corner);
    const float piece = std::min(step, kMaxMovePiece);
    if (toCorner <= piece) {
      s.corridor.movePosition(s.cornerVerts, nav.query.get(), &nav.filter);
      step -= toCorner;
      // The corner is behind: the next ones come from the corridor.
      RefreshCorners(nav);
      continue;
    }
    const glm::vec3 toward = from + (corner - from) * (piece / toCorner);
    const float at[3] = {toward.x, toward.y, toward.z};
    s.corridor.movePosition(at, nav.query.get(), &nav.filter);
    step -= piece;
  }
  s.position = nav.OnGround(s.CorridorPosition());
}

void NavMeshAgent::Arrive(bool atEnd) {
  State& s = *slot_.state;
  s.arrived = true;
  s.currentSpeed = 0.0f;
  s.velocity = glm::vec3(0.0f);
  if (atEnd) {
    // The last centimetre is a snap; the corridor comes along to the end.
    s.corridor.reset(s.corridor.getLastPoly(), s.corridor.getTarget());
    s.cornersKnown = false;
    Place(s.destination);
  } else {
    Place(s.position);
  }
}

void NavMeshAgent::Turn(const glm::vec3& moved, float dt) {
  if (!updateRotation || moved.x * moved.x + moved.z * moved.z < 1e-10f) return;
  Transform& t = GetTransform();
  const glm::vec3 forward = t.forward();
  const float current = glm::degrees(std::atan2(forward.x, forward.z));
  const float wanted = glm::degrees(std::atan2(moved.x, moved.z));
  float turn = std::remainder(wanted - current, 360.0f);
  const float most = std::max(angularSpeed, 0.0f) * dt;
  turn = std::clamp(turn, -most, most);
  t.SetRotation(Transform::FromEuler({0.0f, current + turn, 0.0f}));
}

void NavMeshAgent::Place(const glm::vec3& position) {
  State& s = *slot_.state;
  s.position = position;
  GetTransform().SetPosition(position);
  // Read back: under a parent the transform may round the position a little.
  s.position = GetTransform().position();
}

}  // namespace engine
