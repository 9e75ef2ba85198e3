#include "engine/nav/NavMeshAgent.h"

#include <DetourPathCorridor.h>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>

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

glm::vec3 ToVec(const float* v) {
  return {v[0], v[1], v[2]};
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
  Advance(*nav, step);
  const glm::vec3 moved = s.position - start;
  s.velocity = moved / dt;
  Turn(moved, dt);
  if (endInSight && toStop - step <= kArrivalSlack)
    Arrive(stoppingDistance <= 0.0f);
  else
    Place(s.position);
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
