#pragma once
// The aiming reticle's widgets: line images around the screen centre. Each
// turns green while the camera's centre ray rests on something shootable;
// the SMG, shotgun and machine-gun widgets also open from wide to tight when
// shown, spread with the view's unsteadiness over the soldier's hand
// stability, and (SMG and shotgun) kick outwards on each shot.

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"

namespace game {

class Crosshair : public engine::Component {
  ENGINE_COMPONENT(Crosshair)

  engine::Handle<engine::Image> crosshairTopLineImg;
  engine::Handle<engine::Image> crosshairBotLineImg;
  engine::Handle<engine::Image> crosshairLeftLineImg;
  engine::Handle<engine::Image> crosshairRightLineImg;

  template <typename F>
  static void Describe(F& f) {
    f.Add("crosshairTopLineImg", &Crosshair::crosshairTopLineImg);
    f.Add("crosshairBotLineImg", &Crosshair::crosshairBotLineImg);
    f.Add("crosshairLeftLineImg", &Crosshair::crosshairLeftLineImg);
    f.Add("crosshairRightLineImg", &Crosshair::crosshairRightLineImg);
  }

  virtual void Shoot() {}

 protected:
  void Update() override;
  // Whether the centre ray rests on something shootable now.
  bool OnTarget() const;
  virtual void Colour(const glm::vec4& colour);
};

// The widgets that open and spread.
class SpreadingCrosshair : public Crosshair {
 public:
  float handStability = 0.0f;
  float damping = 150.0f;
  float startStability = 20.0f;
  // The shot kick, added to the spread.
  float offset = 0.0f;
  // The opening animation is running.
  bool isStart = false;

  template <typename F>
  static void Describe(F& f) {
    Crosshair::Describe(f);
    f.Add("damping", &SpreadingCrosshair::damping);
    f.Add("startStability", &SpreadingCrosshair::startStability);
  }

  // How far the lines stand from the centre for a view lagging `stability` degrees.
  float Spread(float stability) const;
  void Shoot() override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  // Puts the lines at spread `s` (the kick included where the widget has one).
  virtual void Place(float s) = 0;
  virtual float OpeningTime() const { return 0.5f; }
  virtual bool Kicks() const { return true; }
  // Whether the top and bottom lines take part in the spread.
  virtual bool SpreadsVertically() const { return true; }

 private:
  engine::Tween kick_;
};

// Lines straight out from the centre.
class SMGCrossHair final : public SpreadingCrosshair {
  ENGINE_COMPONENT(SMGCrossHair)
  template <typename F>
  static void Describe(F& f) {
    SpreadingCrosshair::Describe(f);
  }

 protected:
  void Place(float s) override;
};

// Lines at the corners of a square.
class ShotgunCrosshair final : public SpreadingCrosshair {
  ENGINE_COMPONENT(ShotgunCrosshair)
  template <typename F>
  static void Describe(F& f) {
    SpreadingCrosshair::Describe(f);
  }

 protected:
  void Place(float s) override;
};

// Only the side lines spread; the gun's kick shows in the view, not here.
class MachineGunCrossHair final : public SpreadingCrosshair {
  ENGINE_COMPONENT(MachineGunCrossHair)
  template <typename F>
  static void Describe(F& f) {
    SpreadingCrosshair::Describe(f);
  }

 protected:
  void Colour(const glm::vec4& colour) override;
  void Place(float s) override;
  float OpeningTime() const override { return 0.1f; }
  bool Kicks() const override { return false; }
  bool SpreadsVertically() const override { return false; }
};

}  // namespace game
