#pragma once
// Turns a build description into a Detour navigation mesh with Recast.
// (Internal to the navigation module.)

#include <memory>

#include "engine/nav/NavMeshBuild.h"

class dtNavMesh;

namespace engine::nav_detail {

struct NavMeshDeleter {
  void operator()(dtNavMesh* mesh) const;
};
using NavMeshPtr = std::unique_ptr<dtNavMesh, NavMeshDeleter>;

// One tile covering all of the ground. Returns null on failure and points
// `failure` at a fixed text naming what went wrong.
NavMeshPtr BuildNavMesh(const NavMeshBuildDescription& description, NavMeshBuildStats& stats,
                        const char*& failure);

// The settings as the build uses them (positive sizes, sane limits).
NavMeshBuildSettings Sanitized(const NavMeshBuildSettings& settings);

}  // namespace engine::nav_detail
