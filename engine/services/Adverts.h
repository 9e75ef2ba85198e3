#pragma once
// Rewarded adverts as the game sees them: a request for one advert at a named
// placement, answered once. onReward runs only when the viewer watched it to
// the end; onFail when none could be shown or it was closed early. A request
// made while no advert is ready is dropped, never queued.
//
// LocalAdverts is the implementation that runs until the mediation SDK is
// wired in: no advert is ever ready, so nothing is ever paid.

#include <functional>
#include <string_view>

namespace engine {

class Adverts {
 public:
  virtual ~Adverts() = default;
  virtual bool IsRewardedReady() const = 0;
  virtual void ShowRewarded(std::string_view placement, std::function<void()> onReward,
                            std::function<void()> onFail) = 0;
};

class LocalAdverts final : public Adverts {
 public:
  bool IsRewardedReady() const override { return false; }
  // Writes "Rewarded advert not ready: <placement>" and drops the request.
  void ShowRewarded(std::string_view placement, std::function<void()> onReward,
                    std::function<void()> onFail) override;
};

}  // namespace engine
