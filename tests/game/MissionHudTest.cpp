// The mission HUD: the heal tutorial's threshold, the advert marks of empty
// stocks, the badge queue, the weapon, reload and heal buttons, the enemy
// health bar, the intro and the desktop keys and script flags.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LevelTestSupport.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/locale/Localization.h"
#include "engine/ui/RectTransform.h"
#include "game/InputScript.h"
#include "game/core/GameConstain.h"
#include "game/mission/FightLinks.h"
#include "game/ui/GamePlayMenu.h"
#include "game/ui/GamePlayUIManager.h"
#include "game/ui/HealthBar.h"
#include "game/ui/LocalizationManager.h"
#include "game/ui/PlayerUIControl.h"

namespace game::level_test {
namespace {

// Stands in for the soldier: a test sets state to choose what he is doing and reads how many swaps
// and grenades the buttons asked for. The other calls do nothing.
class FakeFightPlayer : public engine::Component, public IFightPlayer {
  ENGINE_COMPONENT(FakeFightPlayer)
  PlayerState state = PlayerState::Cover;
  int swaps = 0;
  int grenades = 0;
  PlayerState CurrentState() const override { return state; }
  WeaponType CurrentWeaponType() const override { return WeaponType::SMG; }
  CoverType GetCoverType() const override { return CoverType{}; }
  CoverDirection GetCoverDirection() const override { return CoverDirection{}; }
  engine::Transform* GetHeadTargetTrans() override { return nullptr; }
  void OnSwap() override { ++swaps; }
  void OnGrenade() override { ++grenades; }
  void OnEndSwap() override {}
  void OnEndGrenade() override {}
  void GetHit() override {}
  void OnDead() override {}
  void Revive() override {}
  void Recoil(WeaponType) override {}

 protected:
  // Registers on creation, passing itself once as the component and once as the interface, so the
  // HUD finds this player through FightLinks.
  void OnCreate() override { FightLinks::Of(GetWorld()).player.Set(*this, *this); }
};

// An advert that is always watched to the end.
class PayingAdverts : public engine::Component, public IRewardedAdverts {
  ENGINE_COMPONENT(PayingAdverts)
  void ShowRewarded(std::string_view, std::function<void()> onReward,
                    std::function<void()>) override {
    // The reward is paid inside the call, so a test sees its effect without running a frame. The
    // other callback is not used.
    if (onReward) onReward();
  }

 protected:
  void OnCreate() override { FightLinks::Of(GetWorld()).adverts.Set(*this, *this); }
};

// Creates a named object with a RectTransform and then the wanted component, under the parent if
// there is one. The RectTransform goes on first, so it is there when the component is created.
template <typename C>
C& Add(engine::World& world, const std::string& name, engine::GameObject* parent) {
  engine::GameObject& o = world.CreateObject(name);
  if (parent) o.GetTransform().SetParent(&parent->GetTransform(), false);
  o.AddComponent<engine::RectTransform>();
  return o.AddComponent<C>();
}

// Builds a small HUD by hand, with a control, a menu, two weapon buttons and three badges, around
// a fake player. The tests press its buttons and read flags, stocks and texts.
class HudTest : public MissionTest {
 protected:
  void SetUp() override {
    MissionTest::SetUp();
    fightPlayer = &world.CreateObject("Player").AddComponent<FakeFightPlayer>();
    engine::GameObject& root = world.CreateObject("Hud");
    root.AddComponent<engine::RectTransform>();
    engine::GameObject& layer = world.CreateObject("Controls");
    layer.GetTransform().SetParent(&root.GetTransform(), false);
    control = &root.AddComponent<PlayerUIControl>();
    // The buttons hang under this layer while the control sits on the root, so hiding the layer
    // does not switch off the control.
    control->goDisplay = &layer;
    control->shootBtn = &Add<HoldButton>(world, "Shoot", &layer);
    control->reloadBtn = &Add<engine::Button>(world, "Reload", &layer);
    control->healBtn = &Add<engine::Button>(world, "Heal", &layer);
    control->grenadeBtn = &Add<engine::Button>(world, "Grenade", &layer);
    for (int i = 0; i < 2; ++i) {
      auto& weapon = Add<WeaponUIEquipment>(world, "Weapon" + std::to_string(i), &layer);
      weapon.button = &weapon.GetGameObject().AddComponent<engine::Button>();
      // Weapon 0 starts as the one in hand. Pressing its button therefore means a reload, and
      // pressing weapon 1 means a swap.
      weapon.SetEquip(i == 0);
      control->weaponUIEquipments.emplace_back(&weapon);
    }
    menu = &root.AddComponent<GamePlayMenu>();
    menu->grenadeTxt = &Add<engine::Text>(world, "GrenadeTxt", &root);
    menu->goGrenadeAds = &world.CreateObject("GrenadeAds");
    menu->healthTxt = &Add<engine::Text>(world, "HealthTxt", &root);
    menu->badgeCanvasGroup = &Add<engine::CanvasGroup>(world, "Badges", &root);
    menu->badgeCanvasGroup->alpha = 0.0f;
    // The badges start hidden. BadgesShown reports them by these names, so the expected lists in
    // the badge test have to use the same spelling.
    for (const char* badge : {"HeadShoot", "Eliminated", "HatOff"})
      Add<engine::Image>(world, badge, &menu->badgeCanvasGroup->GetGameObject())
          .GetGameObject()
          .SetActive(false);
    // The control and the menu run for the first time here, after all the fields above have been
    // filled.
    world.Frame();
  }

  WeaponUIEquipment& Weapon(int i) { return *control->weaponUIEquipments[i].Get(); }
  engine::Button& WeaponButton(int i) { return *Weapon(i).button.Get(); }
  // The badges on show, by name.
  std::vector<std::string> BadgesShown() {
    std::vector<std::string> shown;
    engine::GameObject& group = menu->badgeCanvasGroup->GetGameObject();
    for (int i = 0; i < group.ChildCount(); ++i)
      if (group.GetChild(i)->activeSelf()) shown.push_back(group.GetChild(i)->GetName());
    return shown;
  }

  // These point into the fixture's world and are set again by each SetUp.
  FakeFightPlayer* fightPlayer = nullptr;
  PlayerUIControl* control = nullptr;
  GamePlayMenu* menu = nullptr;
};

TEST_F(HudTest, TheHealTutorialOpensOnceAtFiftyHealthOrLess) {
  struct Case {
    int health;
    int healTutBefore;
    bool opens;
  };
  // Covers the limit from both sides, 50 opening the tutorial and 51 not, and then a low health of
  // 10 with the tutorial already marked as seen.
  for (const Case c : {Case{50, 0, true}, Case{51, 0, false}, Case{10, 1, false}}) {
    PlayerPrefs::SetInt(GameConstain::HEAL_TUT, c.healTutBefore);
    // The aim is set before each call as a probe: opening the tutorial clears it, and otherwise it
    // stays set.
    control->isAim = true;
    menu->UpdateHealthText(c.health);
    EXPECT_EQ(menu->healthTxt->text(), std::to_string(c.health));
    EXPECT_EQ(control->isAim, !c.opens) << c.health << " clears the aim only when it opens";
    EXPECT_EQ(PlayerPrefs::GetInt(GameConstain::HEAL_TUT), c.opens ? 1 : c.healTutBefore);
  }
}

TEST_F(HudTest, AFirstHealMeansTheTutorialNeverOpens) {
  data->SetMedKit(1);
  control->OnClickHealBtn();
  // Set after the heal, so the health update is the one call that could clear it. At 20 health the
  // tutorial would open if the heal had not marked it as done.
  control->isAim = true;
  menu->UpdateHealthText(20);
  EXPECT_TRUE(control->isAim);
}

TEST_F(HudTest, AnEmptyGrenadeStockShowsTheAdvertMarkAndTheLocalAdvertPaysNothing) {
  data->SetGrenade(0);
  menu->UpdateGrenadeText();
  EXPECT_TRUE(menu->goGrenadeAds->activeSelf());
  EXPECT_FALSE(menu->grenadeTxt->GetGameObject().activeSelf());
  engine::LogCapture log;
  // No advert component has been added in this test, so the press finds no advert ready: the stock
  // stays at 0, nothing is thrown and the reason is logged.
  control->OnClickGrenadeBtn();
  EXPECT_EQ(data->Grenade(), 0);
  EXPECT_EQ(fightPlayer->grenades, 0);
  EXPECT_TRUE(menu->goGrenadeAds->activeSelf());
  EXPECT_TRUE(log.Contains("Rewarded advert not ready: Grenade"));
}

TEST_F(HudTest, AWatchedAdvertGivesOneGrenadeButThrowsNothing) {
  world.CreateObject("Adverts").AddComponent<PayingAdverts>();
  data->SetGrenade(0);
  // With no grenade left, the press asks for the advert. It is paid at once, taking the stock from
  // 0 to 1 and replacing the mark with the count, but the throw needs a press of its own.
  control->OnClickGrenadeBtn();
  EXPECT_EQ(data->Grenade(), 1);
  EXPECT_EQ(fightPlayer->grenades, 0);
  EXPECT_EQ(menu->grenadeTxt->text(), "1");
  EXPECT_FALSE(menu->goGrenadeAds->activeSelf());
  control->OnClickGrenadeBtn();
  EXPECT_EQ(fightPlayer->grenades, 1) << "the next press throws";
}

TEST_F(HudTest, BadgesShowOneAtATimeInRequestOrder) {
  menu->ShowBadge(BadgeType::Eliminated);
  menu->ShowBadge(BadgeType::HeadShoot);
  // The same badge is asked for a second time while the first is still queued or on show, and it
  // gets its own turn.
  menu->ShowBadge(BadgeType::Eliminated);
  struct Seen {
    double at;
    std::vector<std::string> shown;
  };
  // Each badge: 1.5 s on show, then a 0.35 s fade before the next.
  const Seen timeline[] = {{0.1, {"Eliminated"}},
                           {1.8, {"Eliminated"}},
                           {1.9, {"HeadShoot"}},
                           {3.6, {"HeadShoot"}},
                           {3.8, {"Eliminated"}},
                           {5.45, {"Eliminated"}},
                           {5.65, {}}};
  // One turn takes 1.85 s, so the turns change at about 1.85, 3.70 and 5.55 s. The samples lie on
  // both sides of each change, 1.8 and 1.9 for the first. The times count from the start, and each
  // Wait covers just the difference.
  double now = 0.0;
  for (const Seen& s : timeline) {
    Wait(s.at - now);
    now = s.at;
    EXPECT_EQ(BadgesShown(), s.shown) << "at " << s.at << " s";
  }
  EXPECT_EQ(std::count(audio->sfx.begin(), audio->sfx.end(), "badge_show"), 3);
  EXPECT_TRUE(menu->queues.empty());
}

TEST_F(HudTest, TheWeaponInHandReloadsAndAgainDuringTheReloadDoesNothing) {
  control->OnClickWeaponBtn(0);
  EXPECT_TRUE(control->isReloading);
  // Gives the running reload its length. The second press then leaves it alone: it still runs at
  // 1.9 s and has ended by 2.1 s.
  control->Reloading(2.0f);
  control->OnClickWeaponBtn(0);
  EXPECT_TRUE(control->isReloading);
  EXPECT_EQ(fightPlayer->swaps, 0);
  Wait(1.9);
  EXPECT_TRUE(control->isReloading);
  Wait(0.2);
  EXPECT_FALSE(control->isReloading);
}

TEST_F(HudTest, AnotherWeaponSwapsInCoverOnlyAndMovesTheEquipLook) {
  // Out of cover the press is dropped and not kept for later, as the swap count is still 0 before
  // the press made in cover.
  fightPlayer->state = PlayerState::Shoot;
  control->OnClickWeaponBtn(1);
  EXPECT_EQ(fightPlayer->swaps, 0);
  fightPlayer->state = PlayerState::Cover;
  control->OnClickWeaponBtn(1);
  EXPECT_EQ(fightPlayer->swaps, 1);
  EXPECT_FALSE(Weapon(0).isEquip);
  EXPECT_TRUE(Weapon(1).isEquip);
  EXPECT_FALSE(control->isReloading);
}

TEST_F(HudTest, HealLastsTwoSecondsAndIsRefusedDuringAReloadOrAHeal) {
  data->SetMedKit(2);
  // Set by hand to imitate a reload. A refused heal must not use up a med kit, so the stock stays
  // at 2.
  control->isReloading = true;
  control->OnClickHealBtn();
  EXPECT_FALSE(control->isHeal);
  EXPECT_EQ(data->MedKit(), 2);
  control->isReloading = false;
  control->OnClickHealBtn();
  EXPECT_TRUE(control->isHeal);
  EXPECT_EQ(data->MedKit(), 1);
  Wait(1.9);
  // Pressed shortly before the first heal ends. It costs nothing and does not extend the heal: if
  // it had restarted the two seconds, isHeal would still be set 0.2 s later.
  control->OnClickHealBtn();
  EXPECT_EQ(data->MedKit(), 1) << "a second heal during the first";
  EXPECT_TRUE(control->isHeal);
  Wait(0.2);
  EXPECT_FALSE(control->isHeal);
}

TEST_F(HudTest, AnEmptyWeaponListHidesEveryButton) {
  control->SetUpWeaponUIEquipments({});
  world.Frame();
  for (int i = 0; i < 2; ++i) EXPECT_FALSE(Weapon(i).GetGameObject().activeSelf()) << i;
}

TEST_F(HudTest, WeaponButtonsTakeTheCarriedWeaponsAndTheirIcons) {
  std::vector<WeaponInGameData> carried(1);
  // The ID and the weapon type differ on purpose, which shows that the icon follows the ID, giving
  // Icon_SMG, while the button's type follows weaponType.
  carried[0].ID = "SMG";
  carried[0].weaponType = WeaponType::Sniper;
  carried[0].specification.magazine = 7;
  Weapon(0).ammoTxt = &Add<engine::Text>(world, "Ammo", &Weapon(0).GetGameObject());
  Weapon(0).iconImg = &Add<engine::Image>(world, "Icon", &Weapon(0).GetGameObject());
  control->SetUpWeaponUIEquipments(carried);
  world.Frames(3);
  EXPECT_TRUE(Weapon(0).GetGameObject().activeSelf());
  // One weapon is carried for two buttons, so the button left over is hidden.
  EXPECT_FALSE(Weapon(1).GetGameObject().activeSelf());
  EXPECT_EQ(Weapon(0).weaponType, WeaponType::Sniper);
  EXPECT_EQ(Weapon(0).ammoTxt->text(), "7");
  ASSERT_NE(Weapon(0).iconImg->sprite(), nullptr);
  EXPECT_EQ(Weapon(0).iconImg->sprite()->name, "Icon_SMG");
}

// What a press did, in a form two presses can be compared by.
std::string Outcome(const PlayerUIControl& c, const FakeFightPlayer& p, const DataController& d) {
  // The flags are printed as 0 or 1, since to_string turns a bool into an int. The wording has to
  // match the untouched string in the key test.
  return "reload=" + std::to_string(c.isReloading) + " heal=" + std::to_string(c.isHeal) +
         " aim=" + std::to_string(c.isAim) + " swaps=" + std::to_string(p.swaps) +
         " grenades=" + std::to_string(p.grenades) + " medkits=" + std::to_string(d.MedKit());
}

// The button that a key is compared with; Nothing stands for a press that has no button to tap.
enum class Tap { Reload, Heal, Grenade, SecondWeapon, Fire, Nothing };

// One fresh HUD that takes one press, by key or by tapping the button.
class KeyProbe : public HudTest {
 public:
  // The body is pure virtual in the test base class, so it needs a definition before a probe can
  // be created by hand. Nothing runs it here; Press does the work.
  void TestBody() override {}
  std::string Press(Tap tap, std::string_view key, bool byKey, bool hideButtons) {
    // The framework does not run this fixture, so Press calls SetUp and TearDown itself. Each
    // probe is used for one press, so nothing carries over from the one before.
    SetUp();
    data->SetMedKit(3);
    data->SetGrenade(2);
    if (hideButtons) control->ShootState();
    // Lets the hidden state take effect before the press.
    world.Frame();
    if (byKey) {
      // A key is read by the HUD during the next frame, whereas the taps below act at once.
      world.Service<engine::Input>().PressKey(key);
      world.Frame();
    } else {
      switch (tap) {
        case Tap::Reload:
          control->reloadBtn->onClick.Invoke();
          break;
        case Tap::Heal:
          control->healBtn->onClick.Invoke();
          break;
        case Tap::Grenade:
          control->grenadeBtn->onClick.Invoke();
          break;
        case Tap::SecondWeapon:
          WeaponButton(1).onClick.Invoke();
          break;
        case Tap::Fire:
          control->shootBtn->Hold(true);
          break;
        case Tap::Nothing:
          break;
      }
    }
    // Read before TearDown, while the objects it looks at are still there.
    std::string outcome = Outcome(*control, *fightPlayer, *data);
    TearDown();
    return outcome;
  }
};

// A plain test, because each KeyProbe brings its own fixture. Each case presses the key on one
// fresh HUD and taps the button on another, and then compares the two outcomes.
TEST(HudKeys, AKeyDoesWhatItsButtonDoes) {
  struct Case {
    std::string key;
    Tap tap;
    bool hideButtons;
  };
  const Case cases[] = {
      {"r", Tap::Reload, false},
      {"h", Tap::Heal, false},
      {"g", Tap::Grenade, false},
      {"2", Tap::SecondWeapon, false},
      {"tab", Tap::SecondWeapon, false},
      {"f", Tap::Fire, false},
      // A hidden button cannot be tapped, and its key does nothing either.
      {"h", Tap::Nothing, true},
  };
  const std::string untouched = "reload=0 heal=0 aim=0 swaps=0 grenades=0 medkits=3";
  for (const Case& c : cases) {
    const std::string tapped = KeyProbe().Press(c.tap, c.key, false, c.hideButtons);
    const std::string keyed = KeyProbe().Press(c.tap, c.key, true, c.hideButtons);
    EXPECT_EQ(keyed, tapped) << "key " << c.key;
    // Two presses that both did nothing would also compare as equal. This check demands a visible
    // change for the real buttons and none for the hidden one.
    EXPECT_EQ(keyed == untouched, c.tap == Tap::Nothing) << "key " << c.key;
  }
}

TEST_F(HudTest, ReleasingTheFireKeyLetsGoOfTheFireArea) {
  engine::Input& input = world.Service<engine::Input>();
  // A second key for fire, besides the f of the key test. Holding it keeps the aim on until the
  // release is seen in a later frame.
  input.PressKey("left ctrl");
  world.Frame();
  EXPECT_TRUE(control->isAim);
  input.ReleaseKey("left ctrl");
  world.Frame();
  EXPECT_FALSE(control->isAim);
}

TEST_F(HudTest, TheShootFlagOfAScriptHoldsAndReleasesFire) {
  std::string error;
  // Fire is held for half a second of script time. The aim is checked soon after the start and
  // again 0.6 s later, past the second flag.
  auto script = InputScript::Parse("flag Shoot on\nwait 0.5\nflag Shoot off\n", error);
  ASSERT_TRUE(script) << error;
  script->Attach(world);
  world.Frames(2);
  EXPECT_TRUE(control->isAim);
  Wait(0.6);
  EXPECT_FALSE(control->isAim);
}

class HealthBarTest : public MissionTest {
 protected:
  void SetUp() override {
    MissionTest::SetUp();
    MakeBar();
  }
  // Builds a fresh enemy with its bar and points bar at it. A test may call this again when a hit
  // has changed the old bar for good; the earlier objects stay in the world.
  void MakeBar() {
    engine::GameObject& enemy = world.CreateObject("Enemy");
    engine::GameObject& barObject = world.CreateObject("HealthBar");
    barObject.GetTransform().SetParent(&enemy.GetTransform(), false);
    bar = &barObject.AddComponent<HealthBar>();
    bar->goHeadBar = &world.CreateObject("Bar");
    bar->goHeadBar->GetTransform().SetParent(&barObject.GetTransform(), false);
    bar->redFillImg = &Add<engine::Image>(world, "Red", bar->goHeadBar.Get());
    bar->yellowFillImg = &Add<engine::Image>(world, "Yellow", bar->goHeadBar.Get());
    bar->dameTxt = &Add<engine::Text>(world, "Damage", &barObject);
    bar->headshotTxt = &Add<engine::Text>(world, "HeadShot", &barObject);
    // Starts hidden, so a visible mark later can come from nothing but a hit.
    bar->headshotTxt->GetGameObject().SetActive(false);
    world.Frame();
  }
  HealthBar* bar = nullptr;
};

TEST_F(HealthBarTest, HitsWithinTheShowTimeAddUpAndTheSizeFollowsEachHit) {
  struct Case {
    std::vector<int> hits;
    std::string shown;
    float fontSize;
  };
  // The first case adds 120 and 80 to show 200, while the size is read after the last hit, 80. The
  // other two are single hits, with size 25 for 250 and 40 for 500.
  const Case cases[] = {{{120, 80}, "200", 15.0f}, {{500}, "500", 40.0f}, {{250}, "250", 25.0f}};
  for (const Case& c : cases) {
    float fill = 1.0f;
    // The fill is lowered before it is passed, so the first case sends 0.9 and then 0.8, and the
    // red bar must end at the last value sent.
    for (int hit : c.hits) bar->UpdateHealth(hit, fill -= 0.1f, false);
    EXPECT_EQ(bar->dameTxt->text(), c.shown);
    EXPECT_FLOAT_EQ(bar->dameTxt->fontSize(), c.fontSize);
    EXPECT_FLOAT_EQ(bar->redFillImg->fillAmount(), fill);
    Wait(1.6);  // the number floats off; the next hit starts a new one
    EXPECT_FALSE(bar->isResetDame);
  }
}

TEST_F(HealthBarTest, OnlyAKillingHeadShotShowsTheMarkOnTheDetachedBar) {
  struct Case {
    float fill;
    bool headShot;
    bool mark;
    bool detached;
  };
  // A head shot that leaves half the health gives no mark and the bar stays with its enemy. A fill
  // of 0 detaches the bar and hides its head part, and the mark appears if that hit was also a
  // head shot.
  for (const Case c : {Case{0.5f, true, false, false}, Case{0.0f, false, false, true},
                       Case{0.0f, true, true, true}}) {
    // A killing hit leaves the bar detached, so each case needs a new one.
    MakeBar();
    bar->UpdateHealth(100, c.fill, c.headShot);
    EXPECT_EQ(bar->headshotTxt->GetGameObject().activeSelf(), c.mark);
    EXPECT_EQ(bar->GetTransform().GetParent() == nullptr, c.detached);
    EXPECT_EQ(bar->goHeadBar->activeSelf(), !c.detached);
  }
}

TEST_F(HudTest, AnIntroWithoutTextGoesStraightOn) {
  UseContentRoot(world);
  // The HUD fixture sets up no texts of its own, so the service and its manager are added here and
  // given two frames to start before the intro asks for one.
  world.Service<engine::Localization>().Configure(GameLocalizationSettings());
  world.CreateObject("LocalizationManager").AddComponent<LocalizationManager>();
  auto& screens = world.CreateObject("Screens").AddComponent<GamePlayUIManager>();
  world.Frames(2);
  int done = 0;
  // The key has no entry in the tables. The callback counts its calls, so a second one would fail
  // the test just as a missing one would.
  screens.SpawnIntro("Intro_NoSuchMap", [&] { ++done; });
  world.Frames(3);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(screens.GetGameObject().ChildCount(), 0) << "no intro panel";
}

}  // namespace
}  // namespace game::level_test
