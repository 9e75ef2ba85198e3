#pragma once
// A firing range for the prop tests: the game's world with a pool and the
// effects the props spawn, and a way to shoot a receiver directly.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>

#include "engine/resources/Templates.h"
#include "game/core/SmartPool.h"
#include "game/data/ResourceHelper.h"
#include "tests/game/WeaponTestSupport.h"

namespace game::props_test {

class PropsFixture : public ::testing::Test {
 protected:
  PropsFixture() {
    range.world.CreateObject("Pool").AddComponent<Korvane::Tools::SmartPool>();
    auto& helper = range.world.CreateObject("Resources").AddComponent<ResourceHelper>();
    helper.effects.assign(17, "");
    const std::pair<EffectType, const char*> effects[] = {
        {EffectType::MetalImpact, "Effect/MetalImpact"},
        {EffectType::PressurisedSteam, "Effect/PressurisedSteam"},
        {EffectType::PoisonBarretImpact, "Effect/PoisonBarretImpact"},
        {EffectType::BigExplosion, "Effect/BigExplosion"},
        {EffectType::PoisonCloud, "Effect/PoisonCloud"},
    };
    for (const auto& [type, path] : effects) helper.effects[static_cast<int>(type)] = path;
    range.Frames(1);
  }
  static std::int32_t Shoot(ITakeDameBullet& target, std::int32_t damage,
                            std::int32_t maxDamage = 1000) {
    std::int32_t remain = -1;
    target.TakeDamageBullet({0, 1, 0}, {0, 0, -1}, {0, 0, 1}, damage, maxDamage, remain);
    return remain;
  }
  // Copies of the effect made so far (0 when it was never spawned).
  int Spawned(std::string_view effect) {
    const engine::GameObject* tmpl = range.world.Service<engine::Templates>().Load(effect);
    auto* pool = RegisteredIn<Korvane::Tools::SmartPool>(&range.world);
    const Korvane::Tools::Pool* found = tmpl && pool ? pool->FindPool(*tmpl) : nullptr;
    return found ? found->nextId : 0;
  }
  testing::FiringRange range;
};

}  // namespace game::props_test
