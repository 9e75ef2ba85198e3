/*
 * Answers point and path queries on a Detour mesh and steps the registered agents through a frame
 * hook. A query snaps its points to polygons with FindNearest, works on the mesh surface, and
 * moves the results to the real ground with OnGround. Path queries are const but write to shared
 * scratch buffers, so a result must be read out before the next one runs. Build and Clear replace
 * the mesh, query, settings and ground together, and tell the agents only afterwards.
 */
#include "engine/nav/Navigation.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurfaceSource.h"
#include "engine/nav/NavigationImpl.h"

namespace engine {
namespace {
constexpr unsigned short kWalkableFlag = 1;
// Points whose x and z agree this closely are the same spot on the ground.
constexpr float kSameSpot = 1e-3f;
}  // namespace

// The scratch buffers get their full size once, because the queries write into them directly. Each
// corner takes three floats, so 1025 corners need 3075.
Navigation::Impl::Impl()
    : polys(static_cast<size_t>(kMaxPathPolygons)),
      straight(static_cast<size_t>(nav_detail::kMaxStraightCorners) * 3),
      straightFlags(static_cast<size_t>(nav_detail::kMaxStraightCorners)),
      straightRefs(static_cast<size_t>(nav_detail::kMaxStraightCorners)) {
  filter.setIncludeFlags(kWalkableFlag);
  filter.setExcludeFlags(0);
  agents.reserve(256);
  bodies.reserve(256);
}

bool Navigation::Impl::FindNearest(const glm::vec3& p, const glm::vec3& halfExtents, dtPolyRef& ref,
                                   glm::vec3& meshPoint) const {
  // Testing the mesh covers the query too: Build stores a mesh only after the query is
  // initialised, and Clear drops both.
  if (!mesh) return false;
  const float center[3] = {p.x, p.y, p.z};
  const float extents[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
  float nearest[3] = {p.x, p.y, p.z};
  ref = 0;
  // Detour succeeds with a zero reference when no polygon lies in the box, so the status alone is
  // not enough.
  if (dtStatusFailed(query->findNearestPoly(center, extents, &filter, &ref, nearest)) || !ref)
    return false;
  meshPoint = {nearest[0], nearest[1], nearest[2]};
  return true;
}

glm::vec3 Navigation::Impl::OnGround(const glm::vec3& meshPoint) const {
  // The mesh strays from the ground by up to a cell height either way, and
  // smooths over steps it lets agents climb.
  const float tolerance = settings.maxClimb + 2.0f * settings.cellHeight;
  // With a climb of 0.4 and a cell height of 0.2 the tolerance is 0.8. When no ground height is
  // found, the mesh height stands.
  const auto height = ground.HeightAt(meshPoint.x, meshPoint.z, meshPoint.y, tolerance);
  return {meshPoint.x, height ? *height : meshPoint.y, meshPoint.z};
}

bool Navigation::Impl::IsOnMesh(const glm::vec3& requested, const glm::vec3& groundPoint) const {
  const float dx = requested.x - groundPoint.x, dz = requested.z - groundPoint.z;
  // Squared lengths save a root: offsets of 0.0005 in x and z give 5e-7, under the limit of 1e-6.
  return dx * dx + dz * dz <= kSameSpot * kSameSpot &&
         std::abs(requested.y - groundPoint.y) <= settings.maxClimb;
}

// Returns the number of corners, or 0 on failure. They stay in `straight` until the next call
// overwrites them.
int Navigation::Impl::StraightPath(const glm::vec3& from, const glm::vec3& to,
                                   const dtPolyRef* path, int pathCount) const {
  const float start[3] = {from.x, from.y, from.z};
  const float end[3] = {to.x, to.y, to.z};
  int count = 0;
  const dtStatus status =
      query->findStraightPath(start, end, path, pathCount, straight.data(), straightFlags.data(),
                              straightRefs.data(), &count, nav_detail::kMaxStraightCorners, 0);
  return dtStatusFailed(status) ? 0 : count;
}

Navigation::Navigation(World& world) : world_(world), impl_(std::make_unique<Impl>()) {
  // The hook captures this, so the destructor removes it before the members it uses are gone.
  hookId_ = world_.AddHook(FramePhase::Animation, [this] { StepAgents(); });
}

Navigation::~Navigation() {
  world_.RemoveHook(hookId_);
}

bool Navigation::Build(const NavMeshBuildDescription& description) {
  const char* failure = "unknown";
  NavMeshBuildStats stats;
  nav_detail::NavMeshPtr mesh = nav_detail::BuildNavMesh(description, stats, failure);
  if (!mesh) {
    Log::Warning("Navigation mesh not built: {}", failure);
    Clear();
    return false;
  }
  if (!impl_->query) impl_->query.reset(dtAllocNavMeshQuery());
  // The query moves to the new mesh while the old one is still owned, so the assignment below
  // frees the old mesh when the query no longer points at it. On failure Clear drops the query
  // before the local mesh is destroyed.
  if (!impl_->query || dtStatusFailed(impl_->query->init(mesh.get(), nav_detail::kSearchNodes))) {
    Log::Warning("Navigation mesh not built: {}", "out of memory");
    Clear();
    return false;
  }
  impl_->mesh = std::move(mesh);
  // The sanitized values are kept because OnGround and IsOnMesh measure with them, and the ground
  // build below needs their slope limit.
  impl_->settings = nav_detail::Sanitized(description.settings);
  impl_->stats = stats;
  impl_->ground.Build(description.ground, impl_->settings.maxSlope);
  // Agents hear of the change last, when mesh, settings and ground all match. The loop runs over
  // the live list, so the callback must not add or remove agents.
  for (NavMeshAgent* agent : impl_->agents) agent->OnNavMeshChanged();
  return true;
}

bool Navigation::BuildFromScene(const Scene& scene, const NavMeshBuildSettings& settings) {
  NavMeshBuildDescription description;
  description.settings = settings;
  CollectNavMeshSources(scene, description);
  return Build(description);
}

void Navigation::Clear() {
  // The query points at the mesh: it goes first.
  impl_->query.reset();
  impl_->mesh.reset();
  impl_->ground.Clear();
  impl_->stats = {};
  impl_->settings = {};
  for (NavMeshAgent* agent : impl_->agents) agent->OnNavMeshChanged();
}

bool Navigation::HasNavMesh() const {
  return impl_->mesh != nullptr;
}

const NavMeshBuildSettings& Navigation::Settings() const {
  return impl_->settings;
}

const NavMeshBuildStats& Navigation::Stats() const {
  return impl_->stats;
}

int Navigation::AgentCount() const {
  return static_cast<int>(impl_->agents.size());
}

std::optional<glm::vec3> Navigation::SamplePosition(const glm::vec3& point,
                                                    float maxDistance) const {
  // Written as a negation so that NaN is refused along with negative distances.
  if (!(maxDistance >= 0.0f)) return std::nullopt;
  dtPolyRef ref;
  glm::vec3 meshPoint;
  if (!impl_->FindNearest(point, glm::vec3(maxDistance), ref, meshPoint)) return std::nullopt;
  const glm::vec3 onGround = impl_->OnGround(meshPoint);
  // The search covers a box, whose corners lie about 1.73 times maxDistance away, and OnGround may
  // shift the height, so the final point is measured again.
  if (glm::distance(onGround, point) > maxDistance) return std::nullopt;
  return onGround;
}

NavPathResult Navigation::CalculatePath(const glm::vec3& from, const glm::vec3& to,
                                        std::span<glm::vec3> corners) const {
  NavPathResult result;
  const Impl& impl = *impl_;
  dtPolyRef startRef, endRef;
  glm::vec3 start, end;
  if (!impl.FindNearest(from, glm::vec3(kSearchDistance), startRef, start) ||
      !impl.FindNearest(to, glm::vec3(kSearchDistance), endRef, end))
    return result;

  const float startPos[3] = {start.x, start.y, start.z};
  const float endPos[3] = {end.x, end.y, end.z};
  int count = 0;
  const dtStatus status = impl.query->findPath(startRef, endRef, startPos, endPos, &impl.filter,
                                               impl.polys.data(), &count, kMaxPathPolygons);
  if (dtStatusFailed(status) || count == 0) return result;
  // Detour also succeeds when the goal is out of reach, returning a corridor towards it; the last
  // polygon then differs from endRef.
  const bool partial = dtStatusDetail(status, DT_PARTIAL_RESULT) ||
                       impl.polys[static_cast<size_t>(count - 1)] != endRef;
  if (partial) {
    float closest[3];
    // The end moves onto the last polygon reached, so that it lies within the corridor.
    if (dtStatusSucceed(impl.query->closestPointOnPoly(impl.polys[static_cast<size_t>(count - 1)],
                                                       endPos, closest, nullptr)))
      end = {closest[0], closest[1], closest[2]};
  }
  const int cornerCount = impl.StraightPath(start, end, impl.polys.data(), count);
  if (cornerCount == 0) return result;

  const glm::vec3 startOnGround = impl.OnGround(start);
  const glm::vec3 endOnGround = impl.OnGround(end);
  // Seven corners with room for four write four, yet cornerCount still reports seven.
  const int written = std::min(cornerCount, static_cast<int>(corners.size()));
  for (int i = 0; i < written; ++i) {
    const float* v = &impl.straight[static_cast<size_t>(i) * 3];
    corners[static_cast<size_t>(i)] = impl.OnGround({v[0], v[1], v[2]});
  }
  // The ends are where they were asked for when those lie on the mesh.
  if (written > 0) corners[0] = impl.IsOnMesh(from, startOnGround) ? from : startOnGround;
  // Only a path that fits has its destination in the last slot; a cut one ends on an ordinary
  // corner. cornerCount is at least 1 here, so an empty span never gets in.
  if (written == cornerCount)
    corners[static_cast<size_t>(written - 1)] =
        !partial && impl.IsOnMesh(to, endOnGround) ? to : endOnGround;
  result.status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
  result.cornerCount = cornerCount;
  return result;
}

void Navigation::StepAgents() {
  const float dt = world_.GetTime().deltaTime;
  std::vector<nav_detail::AgentBody>& bodies = impl_->bodies;
  bodies.clear();
  // All bodies are recorded before the first step, so early agents can see later ones.
  for (const NavMeshAgent* agent : impl_->agents) bodies.push_back(agent->Body());
  for (size_t i = 0; i < impl_->agents.size(); ++i) {
    impl_->agents[i]->Step(dt);
    // Of three agents, the second sees the first where it has moved to and the third where it
    // began. The bounds check skips agents beyond the recorded bodies.
    if (i < bodies.size()) bodies[i] = impl_->agents[i]->Body();
  }
  // Outside the step, nobody is looking round.
  bodies.clear();
}

}  // namespace engine
