// Day 21 played through the real screens by the pointer alone, in English
// and in German, each way the day can go with the man in the red cap: left
// alone, the lorry's two men darted or shot (the man by the wall first, so
// that he throws nothing), or the man in the red cap darted or shot as the
// crowd carries him across the yard. What the bulletin says of him is read
// from its pages on the desk, and what the night, the morning paper and
// the ending say is read from the text fields they show, against what the
// street showed: whether he ran past the broken wall into the town before
// the day ended. Nothing calls him an attacker, nothing gives him a hat,
// and the night counts the lorry's men who fell to the shots.
// build/by-hand-red-cap-<way>-{night,morning,end}.png show the screens.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "booth/Booth.h"
#include "booth/desk/DeskItem.h"
#include "booth/paper/Paper.h"
#include "border/Border.h"
#include "border/BorderSceneFixture.h"
#include "border/Person.h"
#include "border/RifleButton.h"
#include "border/WaitingLine.h"
#include "entrants/News.h"
#include "entrants/NewsArticle.h"
#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/Files.h"
#include "media/PxTextField.h"
#include "shell/DayGameFixture.h"
#include "shell/MorningPaper.h"
#include "shell/ScreenPeers.h"
#include "shell/screen/end/EndScreen.h"
#include "shell/screen/intro/Intro.h"
#include "shell/screen/news/NewsScreen.h"
#include "shell/screen/night/NightScreen.h"
#include "support/HandPlayer.h"
#include "ui/Layout.h"
#include "ui/RevealTextField.h"

namespace {
namespace red_cap {

// What the player does once the alarm sounds.
enum class Act { NOTHING, DART_THE_LORRYS_MEN, SHOOT_THE_LORRYS_MEN, DART_THE_CAP, SHOOT_THE_CAP };

struct Way {
  const char* name;
  Act act;
  const char* language;  // "" for English
};

void PrintTo(const Way& way, std::ostream* out) { *out << way.name; }

// The words of every text field shown on a document's open page.
std::string pageText(const booth::Paper& paper) {
  std::string out;
  const kit::Sprite& look = paper.deskItem->openLook();
  for (int32_t i = 0; i < look.get_numChildren(); ++i) {
    const auto field = std::dynamic_pointer_cast<pxBitmapFont::PxTextField>(look.getChildAt(i));
    if (field && field->get_visible()) out += oneLine(field->get_text()) + "\n";
  }
  return out;
}

// Both languages' words of a line.
struct Words {
  const char* english;
  const char* german;
  std::string in(bool german_) const { return german_ ? german : english; }
};

const Words kNoticeFirst = {
    "When the alarm sounds, stop the men who attack the gate first. In the crowd, fire at nobody but the man "
    "in the red cap.",
    "Wenn der Alarm ertönt, halten Sie zuerst die Männer auf, die das Tor angreifen. Schießen Sie in der "
    "Menge auf niemanden außer auf den Mann mit der roten Mütze."};
const Words kNoticeHim = {
    "The man on the left of the next page is wanted for the parcel at Sarobrod. He waits in the queue in a "
    "red cap to slip into the town. After the attackers, stop him: the tranquilliser first.",
    "Der Mann links auf der nächsten Seite wird wegen des Pakets von Sarobrod gesucht. Er wartet mit roter "
    "Mütze in der Schlange, um in die Stadt zu schlüpfen. Nach den Angreifern halten Sie ihn auf, zuerst "
    "mit dem Pfeil."};
const Words kInTown = {"The man in the red cap ran with the crowd into the town.",
                       "Der Mann mit der roten Mütze lief mit der Menge in die Stadt."};
const Words kFledWest = {"The man in the red cap fled west with the queue.",
                         "Der Mann mit der roten Mütze floh mit der Schlange nach Westen."};
const Words kDarts = {
    "Your darts brought down both of the lorry's men before anyone at the gate was hurt.",
    "Deine Betäubungspfeile holten beide Männer vom Lastwagen von den Beinen, bevor am Tor jemand zu "
    "Schaden kam."};
const Words kBullets = {
    "Your bullets brought down both of the lorry's men before anyone at the gate was hurt.",
    "Deine Kugeln streckten beide Männer vom Lastwagen nieder, bevor am Tor jemand zu Schaden kam."};
const Words kGrenade = {
    "The man by the wall threw a grenade. It fell among the guards; they are dead.",
    "Der Mann an der Mauer warf eine Granate. Sie fiel zwischen die Wachen; sie sind tot."};
const Words kAsleep = {
    "The man in the red cap sleeps in the snow where your dart found him. Tomorrow he will answer for the "
    "parcel at Sarobrod.",
    "Der Mann mit der roten Mütze schläft im Schnee, wo dein Pfeil ihn getroffen hat. Morgen muss er sich "
    "für das Paket von Sarobrod verantworten."};
const Words kDown = {
    "The man in the red cap lies in the snow where your bullet found him. Nobody will ask him now who sent "
    "him.",
    "Der Mann mit der roten Mütze liegt im Schnee, wo deine Kugel ihn getroffen hat. Niemand wird ihn jetzt "
    "noch fragen, wer ihn geschickt hat."};

class ByHandRedCapTest : public DayGameTest, public ::testing::WithParamInterface<Way> {
 protected:
  // The screen drawn into build/<name>.png.
  void picture(const std::string& name) {
    kit::BitmapData canvas(Layout::current().pixelWidth, Layout::current().pixelHeight, false, 0xFF000000);
    canvas.draw(*game->screens().gameScreen());
    kit::Files::writeBytes(std::string(CHECKPOINT_BUILD_DIR "/") + name + ".png", canvas.encodePng());
  }
};

border::Person* markedMan(HandPlayer& p) {
  for (const auto& walker : p.border().get_waitingLine().people) {
    if (walker && walker->isTarget()) return walker.get();
  }
  return nullptr;
}

// Whether a shot at a street point would hit nobody but `him` (a careful
// player waits until the crowd is clear of his aim).
bool clearShot(HandPlayer& p, const border::Person& him, const kit::Point& aim) {
  for (const auto& walker : p.border().get_waitingLine().people) {
    if (walker.get() != &him && !walker->isDead && walker->get_visible() && walker->hitTestPoint(aim))
      return false;
  }
  for (const auto& walker : p.border().get_leavingPeople()) {
    if (!walker->isDead && walker->hitTestPoint(aim)) return false;
  }
  for (int32_t g = 0; g < border::Border::kNumGuards; ++g) {
    const border::Person& guard = p.border().guard(g);
    if (!guard.isDead && guard.get_visible() && guard.hitTestPoint(aim)) return false;
  }
  for (const auto& enemy : p.border().get_enemies()) {
    if (!enemy->isDead && enemy->hitTestPoint(aim)) return false;
  }
  return true;
}

// Where a shot at a walker's chest lands on the stage, when the street
// shows it there.
std::optional<kit::Point> inView(HandPlayer& p, const border::Person& walker) {
  const kit::Point at = p.border().streetToStage(kit::Point(walker.pos.x, walker.pos.y - 6));
  // The street's strip across the top of the canvas, on the stage.
  const kit::Point topLeft = p.border().localToGlobal(kit::Point(0, 0));
  const kit::Point bottomRight =
      p.border().localToGlobal(kit::Point(Layout::current().pixelWidth, Layout::current().border.height));
  if (at.x < topLeft.x + 4 || at.x > bottomRight.x - 4 || at.y < topLeft.y + 4 || at.y > bottomRight.y - 4)
    return std::nullopt;
  return kit::Point(std::floor(at.x), std::floor(at.y));
}

TEST_P(ByHandRedCapTest, TheBulletinTheNightAndTheMorningSayWhatHeDoes) {
  const Way& w = GetParam();
  const bool german = std::string(w.language) == "de";
  DayGameTest::startDay(21, 6221, {"REFUGEE_DANICA", "WALKIN", "WALKIN", "WALKIN", "WALKIN"}, true,
                        w.language);
  HandPlayer p(*game, *app);
  ASSERT_TRUE(p.until([&] { return p.state() == "empty"; }, 60 * 30)) << p.state();

  // The bulletin, its pages turned one by one as the player reads them.
  booth::Paper* bulletin = p.paperOf("Bulletin");
  ASSERT_NE(bulletin, nullptr);
  const kit::Rectangle desk = p.booth().get_deskBounds();
  p.openOnDesk(*bulletin,
               kit::Point(std::floor(desk.x + desk.width / 2), std::floor(desk.y + desk.height / 2)));
  const std::string picturePrefix = std::string("by-hand-red-cap-") + w.name + "-";
  if (w.act == Act::NOTHING) picture(picturePrefix + "bulletin-1");
  std::string read = pageText(*bulletin);
  for (int32_t turned = 0; turned < 6 && p.whereIsLink(*bulletin, "#next"); ++turned) {
    const int32_t before = bulletin->get_page();
    ASSERT_TRUE(p.clickLink(*bulletin, "#next"));
    if (bulletin->get_page() == before) break;
    read += pageText(*bulletin);
    if (w.act == Act::NOTHING) picture(picturePrefix + "bulletin-" + std::to_string(turned + 2));
  }
  EXPECT_NE(read.find(kNoticeFirst.in(german)), std::string::npos) << read;
  EXPECT_NE(read.find(kNoticeHim.in(german)), std::string::npos) << read;
  for (const char* wrong : {"hat", "Hut", "If he attacks", "Greift er an"})
    EXPECT_EQ(read.find(wrong), std::string::npos) << wrong << " in " << read;

  // The attack, the street watched frame by frame: did he run past the
  // broken wall, into the yard and on to the town?
  border::Person* man = markedMan(p);
  ASSERT_NE(man, nullptr) << "no man in a red cap in the queue";
  bool pastTheWall = false;
  p.eachFrame = [&] {
    if (p.page() == nullptr || man->isDead) return;
    const auto& wall = border::BorderPeer::bombedWallBitmap(p.border());
    if (wall->get_visible() && man->get_pathId().starts_with("rush-") &&
        man->pos.x > wall->get_x() + wall->get_width())
      pastTheWall = true;
  };
  ASSERT_TRUE(p.bringTheAttack(0)) << "the lorry never came; " << [&] {
    std::string seen;
    for (const std::string& state : p.boothStates) seen += state + ", ";
    return seen + "made " + std::to_string(p.booth().get_day().numMadeTravelers);
  }();
  const bool dart = w.act == Act::DART_THE_LORRYS_MEN || w.act == Act::DART_THE_CAP;
  if (w.act != Act::NOTHING) {
    ASSERT_TRUE(p.takeRifle(!dart));
  }
  if (w.act == Act::DART_THE_LORRYS_MEN || w.act == Act::SHOOT_THE_LORRYS_MEN) {
    const auto& men = p.border().get_enemies();
    ASSERT_TRUE(p.until(
        [&] {
          return men.size() > 1 && men[0]->get_pathId() == "trucke0-fight" &&
                 men[1]->get_pathId() == "trucke1-waiting";
        },
        60 * 30))
        << "the lorry's men never took their places";
    // The man by the wall first: brought down, he throws nothing.
    for (const size_t who : {size_t{1}, size_t{0}}) {
      border::Person& enemy = *men[who];
      for (int32_t shot = 0; shot < 3 && !enemy.isDead; ++shot) {
        p.fireAt(enemy);
        p.until([&] { return enemy.isDead; }, 20);
      }
      EXPECT_TRUE(enemy.isDead) << "the lorry's man " << who << " still stands";
    }
  } else if (w.act == Act::DART_THE_CAP || w.act == Act::SHOOT_THE_CAP) {
    // He comes back with the crowd through the hole; a clear shot at him in
    // the yard.
    std::optional<kit::Point> aim;
    ASSERT_TRUE(p.until(
        [&] {
          if (p.page() == nullptr) return true;  // the day is over
          if (man->isDead || !man->get_pathId().starts_with("rush-") || man->pos.x < 200) return false;
          aim = inView(p, *man);
          return aim && clearShot(p, *man, kit::Point(man->pos.x, man->pos.y - 6));
        },
        60 * 40))
        << "he never came in reach";
    ASSERT_NE(p.page(), nullptr) << "the day ended before he came in reach";
    p.fireAt(*man);
    EXPECT_TRUE(p.until([&] { return man->isDead; }, 20)) << "the shot missed him";
  }

  const char* after = w.act == Act::DART_THE_CAP || w.act == Act::SHOOT_THE_CAP ? "end" : "night";
  ASSERT_TRUE(p.until([&] { return game->screens().screenName() == after; }, 60 * 90))
      << "no " << after << "; the screen is " << game->screens().screenName();
  p.eachFrame = nullptr;

  if (w.act == Act::DART_THE_CAP || w.act == Act::SHOOT_THE_CAP) {
    auto end = std::dynamic_pointer_cast<screen::EndScreen>(game->screens().gameScreen());
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->endId, w.act == Act::DART_THE_CAP ? "tranqed-target" : "killed-target");
    ASSERT_TRUE(p.until([&] { return end->intro->stater.isInState("idle"); }, 60 * 20));
    const std::string first = oneLine(end->intro->textField->get_text());
    EXPECT_EQ(first, (w.act == Act::DART_THE_CAP ? kAsleep : kDown).in(german));
    for (const char* wrong : {"attacker", "Angreifer", "parcel unlit", "Paket unangezündet"})
      EXPECT_EQ(first.find(wrong), std::string::npos) << first;
    picture(picturePrefix + "end");
    return;
  }

  auto night = std::dynamic_pointer_cast<screen::NightScreen>(game->screens().gameScreen());
  ASSERT_NE(night, nullptr);
  ASSERT_TRUE(p.until([&] { return screen::NightScreenPeer::stater(*night)->isInState("on"); }, 60 * 60));
  // The report's lines one after another, as the eye reads on from one to
  // the next.
  std::string told;
  for (const auto& line : screen::NightScreenPeer::messageTextFields(*night))
    told += oneLine(line->get_text()) + " ";
  const auto says = [&](const Words& words) { return told.find(words.in(german)) != std::string::npos; };
  EXPECT_EQ(says(kInTown), pastTheWall) << told;
  EXPECT_EQ(says(kFledWest), !pastTheWall) << told;
  EXPECT_EQ(says(kDarts), w.act == Act::DART_THE_LORRYS_MEN) << told;
  EXPECT_EQ(says(kBullets), w.act == Act::SHOOT_THE_LORRYS_MEN) << told;
  EXPECT_EQ(says(kGrenade), w.act == Act::NOTHING) << told;
  picture(picturePrefix + "night");

  // To sleep, and the morning's paper.
  p.click(DayPlayer::middleOf(*screen::NightScreenPeer::sleepButton(*night)));
  ASSERT_TRUE(p.until([&] { return game->screens().screenName() == "news"; }, 60 * 10));
  auto news = std::dynamic_pointer_cast<screen::NewsScreen>(game->screens().gameScreen());
  ASSERT_NE(news, nullptr);
  p.until([] { return false; }, 60);
  const MorningPaper paper(*news);
  const std::string& page = paper.page;
  const auto prints = [&paper](const std::string& newsId) { return paper.prints(newsId); };
  picture(picturePrefix + "morning");
  EXPECT_EQ(prints("RED_CAP_IN_TOWN"), pastTheWall) << page;
  EXPECT_EQ(prints("RED_CAP_FLED"), !pastTheWall) << page;
  EXPECT_EQ(prints("GATE_DARTS"), w.act == Act::DART_THE_LORRYS_MEN) << page;
  EXPECT_EQ(prints("GATE_SHOTS"), w.act == Act::SHOOT_THE_LORRYS_MEN) << page;
  EXPECT_EQ(prints("GATE_GRENADE"), w.act == Act::NOTHING) << page;
}

// Day 24: the bulletin tells his return, and the night where he stayed.
// He stands in the queue in his cap while the runner goes for the gate,
// left alone or darted; nothing takes him past the booth, and the night
// says he stayed on the far side of the gate.
class ByHandRedCapAgainTest : public ByHandRedCapTest {};

TEST_P(ByHandRedCapAgainTest, OnDay24TheBulletinTellsHisReturnAndTheNightWhereHeStayed) {
  const Way& w = GetParam();
  const bool german = std::string(w.language) == "de";
  const Words back = {
      "The man in the red cap, wanted for the parcel at Sarobrod, is in the queue again. When the alarm "
      "sounds, stop the men who attack the gate first; then him, the tranquilliser first.",
      "Der Mann mit der roten Mütze, gesucht wegen des Pakets von Sarobrod, steht wieder in der Schlange. "
      "Wenn der Alarm ertönt, halten Sie zuerst die Männer auf, die das Tor angreifen; dann ihn, zuerst mit "
      "dem Betäubungspfeil."};
  const Words stayed = {
      "The man in the red cap was in the queue again. He stayed on the far side of the gate.",
      "Der Mann mit der roten Mütze stand wieder in der Schlange. Er blieb auf der anderen Seite des Tors."};
  DayGameTest::startDay(24, 6224, {"JOURNALIST_ROE", "WALKIN", "WALKIN", "WALKIN", "WALKIN"}, true,
                        w.language);
  HandPlayer p(*game, *app);
  ASSERT_TRUE(p.until([&] { return p.state() == "empty"; }, 60 * 30)) << p.state();
  booth::Paper* bulletin = p.paperOf("Bulletin");
  ASSERT_NE(bulletin, nullptr);
  const kit::Rectangle desk = p.booth().get_deskBounds();
  p.openOnDesk(*bulletin,
               kit::Point(std::floor(desk.x + desk.width / 2), std::floor(desk.y + desk.height / 2)));
  const std::string picturePrefix = std::string("by-hand-red-cap-again-") + w.name + "-";
  picture(picturePrefix + "bulletin-1");
  const std::string read = pageText(*bulletin);
  EXPECT_NE(read.find(back.in(german)), std::string::npos) << read;

  border::Person* man = markedMan(p);
  ASSERT_NE(man, nullptr) << "no man in a red cap in the queue";
  // East of the booth's west door is the town's side.
  bool pastTheBooth = false;
  p.eachFrame = [&] {
    if (p.page() != nullptr && !man->isDead && man->pos.x > 182) pastTheBooth = true;
  };
  ASSERT_TRUE(p.bringTheAttack(0)) << "the runner never came";
  if (w.act == Act::DART_THE_LORRYS_MEN) {
    ASSERT_TRUE(p.takeRifle(false));
    border::Person& runner = *p.border().get_runner();
    for (int32_t shot = 0; shot < 3 && !runner.isDead && p.page() != nullptr; ++shot) {
      p.fireAt(runner);
      p.until([&] { return runner.isDead; }, 30);
    }
  }
  ASSERT_TRUE(p.until([&] { return game->screens().screenName() == "night"; }, 60 * 90))
      << "no night; the screen is " << game->screens().screenName();
  p.eachFrame = nullptr;
  EXPECT_FALSE(pastTheBooth);
  auto night = std::dynamic_pointer_cast<screen::NightScreen>(game->screens().gameScreen());
  ASSERT_NE(night, nullptr);
  ASSERT_TRUE(p.until([&] { return screen::NightScreenPeer::stater(*night)->isInState("on"); }, 60 * 60));
  std::string told;
  for (const auto& line : screen::NightScreenPeer::messageTextFields(*night))
    told += oneLine(line->get_text()) + " ";
  EXPECT_NE(told.find(stayed.in(german)), std::string::npos) << told;
  picture(picturePrefix + "night");
}

INSTANTIATE_TEST_SUITE_P(Ways, ByHandRedCapAgainTest,
                         ::testing::Values(Way{"LeftAlone", Act::NOTHING, ""},
                                           Way{"RunnerDarted", Act::DART_THE_LORRYS_MEN, ""},
                                           Way{"LeftAloneGerman", Act::NOTHING, "de"},
                                           Way{"RunnerDartedGerman", Act::DART_THE_LORRYS_MEN, "de"}),
                         [](const ::testing::TestParamInfo<Way>& info) {
                           return std::string(info.param.name);
                         });

INSTANTIATE_TEST_SUITE_P(Ways, ByHandRedCapTest,
                         ::testing::Values(Way{"LeftAlone", Act::NOTHING, ""},
                                           Way{"LorrysMenDarted", Act::DART_THE_LORRYS_MEN, ""},
                                           Way{"LorrysMenShot", Act::SHOOT_THE_LORRYS_MEN, ""},
                                           Way{"CapDarted", Act::DART_THE_CAP, ""},
                                           Way{"CapShot", Act::SHOOT_THE_CAP, ""},
                                           Way{"LeftAloneGerman", Act::NOTHING, "de"},
                                           Way{"LorrysMenDartedGerman", Act::DART_THE_LORRYS_MEN, "de"},
                                           Way{"LorrysMenShotGerman", Act::SHOOT_THE_LORRYS_MEN, "de"},
                                           Way{"CapDartedGerman", Act::DART_THE_CAP, "de"},
                                           Way{"CapShotGerman", Act::SHOOT_THE_CAP, "de"}),
                         [](const ::testing::TestParamInfo<Way>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace red_cap
}  // namespace
