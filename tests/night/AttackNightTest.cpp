// The night after an attack tells it as the inspector saw it, in English
// and in the German pack: our own night events (Nights.txt) for every way
// each attack of the story can go (its kind, its result, the guards a
// grenade killed, the runner who got away, and the weapon whose shot hit
// an attacker: the night names the dart, the bullet, or both shots, never
// the other), with the Ministry's commendation only where nobody at the
// gate was lost, and what the next morning's paper prints of it.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/Attack.h"
#include "data/Nights.h"
#include "entrants/News.h"
#include "entrants/Summary.h"
#include "facts/FactSet.h"
#include "facts/GameState.h"
#include "media/Lang.h"
#include "media/loc/Importer.h"
#include "night/Family.h"
#include "persistence/SaveFolder.h"
#include "records/AttackResult.h"
#include "support/GameLanguage.h"
#include "support/GamePack.h"

namespace night {
namespace {

using Strings = std::vector<std::string>;

// Each sentence, in English and German.
const std::map<std::string, std::pair<std::string, std::string>>& words() {
  // The part of a key before the slash names the event, the part after it the weapon: TRANQ, RIFLE
  // or BOTH. Keys without a slash hold sentences that name no weapon. In each pair the first text
  // is English, the second German. The tests compare whole messages, so a text here must match the
  // night's to the letter, spaces included. Lookups go through at(), which throws on a misspelt
  // key instead of giving an empty sentence.
  static const std::map<std::string, std::pair<std::string, std::string>> table = {
      {"trouble",
       {"There was trouble at the gate today. At home nobody asks about it.",
        "Heute gab es Ärger am Tor. Zu Hause fragt niemand danach."}},
      {"missed", {"You fired and hit nobody.", "Dein Schuss traf niemanden."}},
      {"ran off",
       {"A man broke from the queue and ran past the guards, out through the gate and into the town. Nobody "
        "stopped him.",
        "Ein Mann brach aus der Schlange aus und rannte an den Wachen vorbei, durch das Tor und in die "
        "Stadt. "
        "Niemand hat ihn aufgehalten."}},
      {"shot down",
       {"A man broke from the queue and ran for the gate. The guards shot him down on the road.",
        "Ein Mann brach aus der Schlange aus und rannte auf das Tor zu. Die Wachen haben ihn auf der Straße "
        "niedergeschossen."}},
      {"runner hit/TRANQ",
       {"A man broke from the queue and ran for the gate. Your dart brought him down a few steps short of "
        "the town.",
        "Ein Mann brach aus der Schlange aus und rannte auf das Tor zu. Dein Betäubungspfeil holte ihn ein "
        "paar Schritte vor der Stadt von den Beinen."}},
      {"runner hit/RIFLE",
       {"A man broke from the queue and ran for the gate. Your bullet brought him down a few steps short of "
        "the town.",
        "Ein Mann brach aus der Schlange aus und rannte auf das Tor zu. Deine Kugel streckte ihn ein paar "
        "Schritte vor der Stadt nieder."}},
      {"runner hit/BOTH",
       {"A man broke from the queue and ran for the gate. Your shots brought him down a few steps short of "
        "the town.",
        "Ein Mann brach aus der Schlange aus und rannte auf das Tor zu. Deine Schüsse brachten ihn ein paar "
        "Schritte vor der Stadt zu Fall."}},
      {"bike grenade",
       {"A man on a motorcycle threw a grenade among the guards at the gate. They are dead.",
        "Ein Mann auf einem Motorrad warf am Tor eine Granate zwischen die Wachen. Sie sind tot."}},
      {"bike guards",
       {"A man on a motorcycle rode up to the gate. The guards shot him as he knelt to throw.",
        "Ein Motorradfahrer kam ans Tor. Die Wachen erschossen ihn, als er zum Wurf kniete."}},
      {"bike hit/TRANQ",
       {"Your dart stopped the motorcyclist before he could throw.",
        "Dein Pfeil stoppte den Motorradfahrer vor seinem Wurf."}},
      {"bike hit/RIFLE",
       {"Your bullet stopped the motorcyclist before he could throw.",
        "Deine Kugel stoppte den Motorradfahrer vor seinem Wurf."}},
      {"bike hit/BOTH",
       {"Your shots stopped the motorcyclist before he could throw.",
        "Deine Schüsse stoppten den Motorradfahrer vor seinem Wurf."}},
      {"bike too late/TRANQ",
       {"A man on a motorcycle threw a grenade among the guards. They are dead; your dart came too late.",
        "Ein Mann auf einem Motorrad warf eine Granate zwischen die Wachen. Sie sind tot; dein "
        "Betäubungspfeil kam zu spät."}},
      {"bike too late/RIFLE",
       {"A man on a motorcycle threw a grenade among the guards. They are dead; your bullet came too late.",
        "Ein Mann auf einem Motorrad warf eine Granate zwischen die Wachen. Sie sind tot; deine Kugel kam "
        "zu spät."}},
      {"bike too late/BOTH",
       {"A man on a motorcycle threw a grenade among the guards. They are dead; your shots came too late.",
        "Ein Mann auf einem Motorrad warf eine Granate zwischen die Wachen. Sie sind tot; deine Schüsse "
        "kamen zu spät."}},
      {"bikes cover",
       {"Two motorcycles pinned the guards down while a man from the queue ran through the gate into the "
        "town.",
        "Zwei Motorräder hielten die Wachen in Deckung, während ein Mann aus der Schlange durch das Tor in "
        "die "
        "Stadt lief."}},
      {"bikes for the gate",
       {"Two motorcycles pinned the guards down while a man from the queue ran for the gate.",
        "Zwei Motorräder hielten die Wachen in Deckung, während ein Mann aus der Schlange auf das Tor "
        "zurannte."}},
      {"rider hit/TRANQ",
       {"Your dart brought down one of the riders; the runner got away into the town.",
        "Dein Betäubungspfeil holte einen der Fahrer von den Beinen; der Läufer entkam in die Stadt."}},
      {"rider hit/RIFLE",
       {"Your bullet brought down one of the riders; the runner got away into the town.",
        "Deine Kugel streckte einen der Fahrer nieder; der Läufer entkam in die Stadt."}},
      {"rider hit/BOTH",
       {"Your shots found the riders; the runner got away into the town.",
        "Deine Schüsse trafen die Fahrer; der Läufer entkam in die Stadt."}},
      {"not through/TRANQ",
       {"Your dart brought him down before he was through.",
        "Dein Pfeil holte ihn von den Beinen, bevor er durch war."}},
      {"not through/RIFLE",
       {"Your bullet brought him down before he was through.",
        "Deine Kugel streckte ihn nieder, bevor er durch war."}},
      {"not through/BOTH",
       {"Your shots brought him down before he was through.",
        "Deine Schüsse brachten ihn zu Fall, bevor er durch war."}},
      {"lorry",
       {"A lorry rammed the wall beside your booth and blew it open. Half the queue ran through the hole.",
        "Ein Lastwagen rammte die Mauer neben deinem Häuschen und sprengte sie auf. Die halbe Schlange lief "
        "durch das Loch."}},
      {"lorry grenade",
       {"The man by the wall threw a grenade. It fell among the guards; they are dead.",
        "Der Mann an der Mauer warf eine Granate. Sie fiel zwischen die Wachen; sie sind tot."}},
      {"lorry guards",
       {"The guards shot the man who came at them. The other watched your booth from the wall for a long "
        "time, "
        "then ran off west, and nobody went after him.",
        "Die Wachen erschossen den Mann, der auf sie losging. Der andere beobachtete dein Häuschen lange von "
        "der "
        "Mauer aus, dann lief er nach Westen davon, und niemand folgte ihm."}},
      {"lorry hit/TRANQ",
       {"Your dart brought down one of the lorry's men before anyone at the gate was hurt.",
        "Dein Betäubungspfeil holte einen der Männer vom Lastwagen von den Beinen, bevor am Tor jemand zu "
        "Schaden kam."}},
      {"lorry hit/RIFLE",
       {"Your bullet brought down one of the lorry's men before anyone at the gate was hurt.",
        "Deine Kugel streckte einen der Männer vom Lastwagen nieder, bevor am Tor jemand zu Schaden kam."}},
      {"lorry hit/BOTH",
       {"Your dart and your bullet brought down both of the lorry's men before anyone at the gate was hurt.",
        "Dein Pfeil und deine Kugel brachten beide Männer vom Lastwagen zu Fall, bevor am Tor jemand zu "
        "Schaden kam."}},
      {"lorry too late/TRANQ",
       {"The man by the wall threw a grenade among the guards; they are dead. Your dart brought down one of "
        "the lorry's men; it did not save them.",
        "Der Mann an der Mauer warf eine Granate zwischen die Wachen; sie sind tot. Dein Pfeil holte einen "
        "der Männer vom Lastwagen von den Beinen; die Wachen rettete er nicht."}},
      {"lorry too late/RIFLE",
       {"The man by the wall threw a grenade among the guards; they are dead. Your bullet brought down one "
        "of the lorry's men; it did not save them.",
        "Der Mann an der Mauer warf eine Granate zwischen die Wachen; sie sind tot. Deine Kugel streckte "
        "einen der Männer vom Lastwagen nieder; die Wachen rettete sie nicht."}},
      {"lorry too late/BOTH",
       {"The man by the wall threw a grenade among the guards; they are dead. Your dart and your bullet "
        "brought down both of the lorry's men, but too late to stop it.",
        "Der Mann an der Mauer warf eine Granate zwischen die Wachen; sie sind tot. Dein Pfeil und deine "
        "Kugel brachten beide Männer vom Lastwagen zu Fall, doch die Granate flog schon."}},
      {"commended",
       {"The Ministry commends you for stopping an attack.",
        "Das Ministerium belobigt dich für den verhinderten Angriff."}},
      {"rifle case",
       {"The rifle case sits under your desk now. You keep your knee away from it.",
        "Der Gewehrkasten steht jetzt unter deinem Tisch. Du hältst das Knie von ihm fern."}},
  };
  return table;
}

// One way an attack can go, and what the night makes of it. In an outcome
// where a shot hit an attacker (SOLVED), a key ending in "*" and the news
// "GATE_*" stand for the words of each weapon: the table is played once
// with the tranquilliser's dart, once with the rifle's bullet and once
// with both.
struct Outcome {
  // Shown in the trace of a failure; it has no part in the checks.
  const char* what;
  Attack attack;
  AttackResult result;
  int32_t guardsLost;
  // Separates the two SOLVED rows of BIKERUNNER: true where only a rider was hit, false where the
  // runner himself was.
  bool runnerThrough;
  // In the order the night tells them, as the lists are compared element by element.
  Strings said;  // keys of words()
  // Empty where the paper prints nothing of the day, as for RUNNERSHOT.
  Strings news;  // tomorrow's paper
  // True just in the rows where a shot hit, no guard was lost and the runner did not get through.
  // Those rows also carry the "commended" sentence.
  bool commended;
  // The attack's men the shots brought down, where a shot hit.
  int32_t down = 1;
};

const std::vector<Outcome>& outcomes() {
  const auto none = AttackResult::FAILED_DIDNOTHING();
  const auto missed = AttackResult::FAILED_FIREDGUN();
  const auto solved = AttackResult::SOLVED();
  // Rows are filled by position, so the order of the fields in Outcome must not change without the
  // rows. A row whose shot hit needs a "*" key, or it would expect the same words for each weapon.
  static const std::vector<Outcome> table = {
      {"the runner left alone", Attack::RUNNER, none, 0, true, {"ran off"}, {"GATE_RUNNER"}, false},
      {"the runner missed", Attack::RUNNER, missed, 0, true, {"ran off", "missed"}, {"GATE_RUNNER"}, false},
      {"the runner hit", Attack::RUNNER, solved, 0, false, {"runner hit/*", "commended"}, {"GATE_*"}, true},
      {"day 4: the guards bring the runner down (no rifle, no result)",
       Attack::RUNNERSHOT,
       AttackResult::NONE(),
       0,
       false,
       {"shot down"},
       {},
       false},
      {"the motorbike left alone", Attack::BIKE, none, 3, false, {"bike grenade"}, {"GATE_GRENADE"}, false},
      {"the motorbike missed",
       Attack::BIKE,
       missed,
       3,
       false,
       {"bike grenade", "missed"},
       {"GATE_GRENADE"},
       false},
      {"the rider hit before he threw",
       Attack::BIKE,
       solved,
       0,
       false,
       {"bike hit/*", "commended"},
       {"GATE_*"},
       true},
      {"the rider hit after his grenade",
       Attack::BIKE,
       solved,
       3,
       false,
       {"bike too late/*"},
       {"GATE_GRENADE"},
       false},
      {"the guards stop the rider",
       Attack::BIKESHOT,
       none,
       0,
       false,
       {"bike guards"},
       {"GATE_GUARDS_HOLD"},
       false},
      {"the bikes and the runner left alone",
       Attack::BIKERUNNER,
       none,
       0,
       true,
       {"bikes cover"},
       {"GATE_BIKE_RUNNER"},
       false},
      {"a rider hit, the runner away",
       Attack::BIKERUNNER,
       solved,
       0,
       true,
       {"bikes for the gate", "rider hit/*"},
       {"GATE_BIKE_RUNNER"},
       false},
      {"the runner hit under cover",
       Attack::BIKERUNNER,
       solved,
       0,
       false,
       {"bikes for the gate", "not through/*", "commended"},
       {"GATE_*"},
       true},
      {"the lorry left alone",
       Attack::TRUCK,
       none,
       3,
       false,
       {"lorry", "lorry grenade"},
       {"GATE_GRENADE"},
       false},
      {"the lorry's second man runs off (the Corvane helped)",
       Attack::TRUCK,
       none,
       0,
       false,
       {"lorry", "lorry guards"},
       {"GATE_GUARDS_HOLD"},
       false},
      {"the lorry missed",
       Attack::TRUCK,
       missed,
       3,
       false,
       {"lorry", "lorry grenade", "missed"},
       {"GATE_GRENADE"},
       false},
      {"the lorry's men hit",
       Attack::TRUCK,
       solved,
       0,
       false,
       {"lorry", "lorry hit/*", "commended"},
       {"GATE_*"},
       true},
      {"the man by the wall's grenade before the shot",
       Attack::TRUCK,
       solved,
       3,
       false,
       {"lorry", "lorry too late/*"},
       {"GATE_GRENADE"},
       false},
  };
  return table;
}

// The rifles whose shots hit an attacker, the key of their words and the
// news of a commended shot.
struct Weapon {
  const char* name;
  // This flag and the next are copied into the day's summary, where they are the only sign of
  // which weapon hit.
  bool tranq;
  bool rifle;
  const char* key;
  // Takes the place of "GATE_*". It is empty by default for the entry used when nothing was hit,
  // since no such row has "GATE_*" in its news.
  const char* news = "";
};

const std::vector<Weapon>& weapons() {
  // These news ids are for a count of one man down, or for both weapons. The plural ids GATE_DARTS
  // and GATE_SHOTS appear in the test that counts the men.
  static const std::vector<Weapon> table = {{"the tranquilliser", true, false, "TRANQ", "GATE_DART"},
                                            {"the rifle", false, true, "RIFLE", "GATE_SHOT"},
                                            {"both rifles", true, true, "BOTH", "GATE_STOPPED"}};
  return table;
}

// Gives each test the game's own pack and texts, and a save folder of its own. The tests then fill
// in a Summary, build a Family from it and read what the night made of the day.
class AttackNightTest : public ::testing::Test {
 protected:
  // A test ends with the German texts loaded, so the next one depends on this loading to begin in
  // English again.
  void SetUp() override {
    support::loadGamePack();
    loc::Importer::init();
    Lang::load();
  }
  // The game state is shared by the whole program; letting go of it here keeps one test's facts
  // out of the next.
  void TearDown() override { GameState::instance.reset(); }

  // The nights read again through the German pack shipped beside the game.
  static void readNightsInGerman() {
    support::useGameTexts("de");
    // The nights have to be read after the language is switched, or they would be read again in
    // the old one.
    data::Nights::load();
  }

  // Achievements and statistics are kept here, not in the user's folder.
  SaveFolder saveFolder;
};

// Plays each outcome in both languages and checks the messages, the news and the budget of the
// night. A row with a hit is played three times, once per entry of weapons(), and the others once:
// 7 rows with a hit and 11 without, the bomber included, make 32 nights in each language.
TEST_F(AttackNightTest, TheNightTellsHowTheAttackWentInBothLanguages) {
  // English has to come first: nothing in the loop switches back from German.
  for (const bool german : {false, true}) {
    SCOPED_TRACE(german ? "German" : "English");
    if (german) {
      // An ASSERT, so that a German pack that fails to load ends the test here and does not show
      // up as a wrong sentence in each case.
      ASSERT_NO_THROW(readNightsInGerman());
    }
    // A copy, because the bomber's row is added to it and the shared table must stay as it is for
    // the second language.
    std::vector<Outcome> cases = outcomes();
    // A bomber's day has no attack to tell of.
    cases.push_back({"a bomber", Attack::NONE, AttackResult::NONE(), 3, false, {"trouble"}, {}, false});
    for (const Outcome& o : cases) {
      // Decides both how often the row is played and whether any man is counted as down.
      const bool hit = o.result == AttackResult::SOLVED();
      // The conditional yields a temporary list in either case, a copy of weapons() or the single
      // entry without a weapon, and the loop keeps it alive until it ends.
      for (const Weapon& weapon : hit ? weapons() : std::vector<Weapon>{{"no hit", false, false, ""}}) {
        SCOPED_TRACE(std::string(o.what) + ", " + weapon.name);
        // A new state for each night, set before the Family is built. All these nights use the
        // same id, so news left by one would otherwise lie under the path that the next one reads.
        GameState::instance = std::make_shared<GameState>();
        Summary summary;
        // The id also chooses the path of the news. Day 20 adds no sentence of its own to the
        // night; with 16 the rifle case would follow the attack.
        summary.id = 20;
        summary.attack = o.attack;
        summary.attackResult = o.result;
        // Only the bomber's row has Attack::NONE. The row of RUNNERSHOT has no result either, but
        // it does have an attack.
        summary.hadBomber = o.attack == Attack::NONE;
        summary.numGuardsLost = o.guardsLost;
        summary.runnerGotThrough = o.runnerThrough;
        summary.attackerHitByTranq = weapon.tranq;
        summary.attackerHitByRifle = weapon.rifle;
        // With both weapons the count is still 1 although each of them hit, and the lorry's words
        // then speak of both men all the same: the two flags outweigh the count.
        summary.numAttackersDown = hit ? o.down : 0;
        // Building the Family plays the night: its messages, its budget and the news in the game
        // state are all there once the constructor returns.
        const Family family(summary);
        Strings expected;
        for (std::string key : o.said) {
          if (key.ends_with("*")) key = key.substr(0, key.size() - 1) + weapon.key;
          const auto& both = words().at(key);
          expected.push_back(german ? both.second : both.first);
        }
        // The whole list is compared, so a sentence too many, one missing, a changed order or the
        // name of the wrong weapon each fail.
        EXPECT_EQ(family.messages, expected);
        // A copy again, so that "GATE_*" is still there in the table for the next weapon.
        Strings news = o.news;
        for (std::string& id : news)
          if (id == "GATE_*") id = weapon.news;
        // The news is read back from the facts under the path for this day's id. For rows without
        // news the array has to be empty.
        EXPECT_EQ(GameState::instance->facts->getValueStringArray(News::getStorageFactPath(summary.id)),
                  news);
        // The budget line is known only by its name, which is translated like the sentences.
        const std::string commendation = german ? "Belobigung des Ministeriums" : "Ministry commendation";
        bool commended = false;
        for (const auto& line : family.budget.lines) commended = commended || line->name == commendation;
        // Checked in both directions: a night after lost guards or an escaped runner must not have
        // the line, even when a shot hit.
        EXPECT_EQ(commended, o.commended);
      }
    }
  }
}

// The night after the lorry, and after the riders who covered a runner,
// says how many of the attack's men fell to the player's shots, in the
// right number of darts or bullets: one, or both. Where the grenade killed
// the guards it still says who fell to the shots. A day whose snapshot was
// made before the count was kept (none counted) is told as one man down,
// as it was then; a dart and a bullet that both hit are two men down. The
// morning's paper counts them too.
TEST_F(AttackNightTest, TheNightCountsTheMenTheShotsBroughtDown) {
  // One sentence in both languages; the lambda in further down picks the one for the current
  // round.
  struct Said {
    const char* english;
    const char* german;
  };
  // This text and the commendation below also stand in words() under "lorry" and "commended", so a
  // change of wording has to be made in both places.
  const Said lorry = {
      "A lorry rammed the wall beside your booth and blew it open. Half the queue ran through the hole.",
      "Ein Lastwagen rammte die Mauer neben deinem Häuschen und sprengte sie auf. Die halbe Schlange lief "
      "durch das Loch."};
  const Said commended = {"The Ministry commends you for stopping an attack.",
                          "Das Ministerium belobigt dich für den verhinderten Angriff."};
  // The words about the shots are joined to this sentence in the same message, hence the space at
  // its end.
  const std::string grenadeEn = "The man by the wall threw a grenade among the guards; they are dead. ";
  const std::string grenadeDe = "Der Mann an der Mauer warf eine Granate zwischen die Wachen; sie sind tot. ";
  struct Case {
    const char* what;
    Attack attack;
    bool tranq;
    bool rifle;
    // 1 and 2 choose between one man and both. 0 goes with a hit flag and has to read like 1.
    int32_t down;
    // Above 0 the grenade's sentence goes before the words about the shots, and the commendation
    // is left out.
    int32_t guardsLost;
    Said said;  // what the night says of the shots
    // The one news id of the day. After lost guards it is GATE_GRENADE whatever was fired, and
    // after an escaped runner GATE_BIKE_RUNNER; only in the other cases does it follow the weapon
    // and the count.
    const char* news;
  };
  // Most rows come in pairs that differ in the count alone: a dart with 1 down reads "Your dart
  // brought down one of the lorry's men" and GATE_DART, with 2 down "Your darts brought down both"
  // and GATE_DARTS. A dart and a bullet together have words of their own and GATE_STOPPED.
  const std::vector<Case> cases = {
      {"one of the lorry's men darted",
       Attack::TRUCK,
       true,
       false,
       1,
       0,
       {"Your dart brought down one of the lorry's men before anyone at the gate was hurt.",
        "Dein Betäubungspfeil holte einen der Männer vom Lastwagen von den Beinen, bevor am Tor jemand zu "
        "Schaden kam."},
       "GATE_DART"},
      {"both of the lorry's men darted",
       Attack::TRUCK,
       true,
       false,
       2,
       0,
       {"Your darts brought down both of the lorry's men before anyone at the gate was hurt.",
        "Deine Betäubungspfeile holten beide Männer vom Lastwagen von den Beinen, bevor am Tor jemand zu "
        "Schaden kam."},
       "GATE_DARTS"},
      {"one of the lorry's men shot",
       Attack::TRUCK,
       false,
       true,
       1,
       0,
       {"Your bullet brought down one of the lorry's men before anyone at the gate was hurt.",
        "Deine Kugel streckte einen der Männer vom Lastwagen nieder, bevor am Tor jemand zu Schaden kam."},
       "GATE_SHOT"},
      {"both of the lorry's men shot",
       Attack::TRUCK,
       false,
       true,
       2,
       0,
       {"Your bullets brought down both of the lorry's men before anyone at the gate was hurt.",
        "Deine Kugeln streckten beide Männer vom Lastwagen nieder, bevor am Tor jemand zu Schaden kam."},
       "GATE_SHOTS"},
      {"one of the lorry's men darted, the other shot",
       Attack::TRUCK,
       true,
       true,
       2,
       0,
       {"Your dart and your bullet brought down both of the lorry's men before anyone at the gate was hurt.",
        "Dein Pfeil und deine Kugel brachten beide Männer vom Lastwagen zu Fall, bevor am Tor jemand zu "
        "Schaden kam."},
       "GATE_STOPPED"},
      {"a day before the count: a dart in one of the lorry's men",
       Attack::TRUCK,
       true,
       false,
       0,
       0,
       {"Your dart brought down one of the lorry's men before anyone at the gate was hurt.",
        "Dein Betäubungspfeil holte einen der Männer vom Lastwagen von den Beinen, bevor am Tor jemand zu "
        "Schaden kam."},
       "GATE_DART"},
      {"one of the lorry's men darted, and the grenade",
       Attack::TRUCK,
       true,
       false,
       1,
       3,
       {"Your dart brought down one of the lorry's men; it did not save them.",
        "Dein Pfeil holte einen der Männer vom Lastwagen von den Beinen; die Wachen rettete er nicht."},
       "GATE_GRENADE"},
      {"both of the lorry's men darted, the grenade first",
       Attack::TRUCK,
       true,
       false,
       2,
       3,
       {"Your darts brought down both of the lorry's men, but too late to stop it.",
        "Deine Pfeile holten beide Männer vom Lastwagen von den Beinen, doch die Granate flog schon."},
       "GATE_GRENADE"},
      {"one of the lorry's men shot, and the grenade",
       Attack::TRUCK,
       false,
       true,
       1,
       3,
       {"Your bullet brought down one of the lorry's men; it did not save them.",
        "Deine Kugel streckte einen der Männer vom Lastwagen nieder; die Wachen rettete sie nicht."},
       "GATE_GRENADE"},
      {"both of the lorry's men shot, the grenade first",
       Attack::TRUCK,
       false,
       true,
       2,
       3,
       {"Your bullets brought down both of the lorry's men, but too late to stop it.",
        "Deine Kugeln streckten beide Männer vom Lastwagen nieder, doch die Granate flog schon."},
       "GATE_GRENADE"},
      {"both riders darted, the runner away",
       Attack::BIKERUNNER,
       true,
       false,
       2,
       0,
       {"Your darts brought down both riders; the runner got away into the town.",
        "Deine Betäubungspfeile holten beide Fahrer von den Beinen; der Läufer entkam in die Stadt."},
       "GATE_BIKE_RUNNER"},
      {"both riders shot, the runner away",
       Attack::BIKERUNNER,
       false,
       true,
       2,
       0,
       {"Your bullets brought down both riders; the runner got away into the town.",
        "Deine Kugeln streckten beide Fahrer nieder; der Läufer entkam in die Stadt."},
       "GATE_BIKE_RUNNER"},
  };
  // German comes second here too, as the switch is not undone within the test.
  for (const bool german : {false, true}) {
    SCOPED_TRACE(german ? "German" : "English");
    if (german) {
      ASSERT_NO_THROW(readNightsInGerman());
    }
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      // All cases share day 21, so each needs a state without the news of the case before.
      GameState::instance = std::make_shared<GameState>();
      Summary summary;
      summary.id = 21;
      summary.attack = c.attack;
      // The same for each case, since all of them are about shots that hit; what varies is the
      // weapon, the count and the guards.
      summary.attackResult = AttackResult::SOLVED();
      summary.numGuardsLost = c.guardsLost;
      // In both cases with riders the runner gets away, and the lorry's cases have no runner, so
      // the attack alone settles this.
      summary.runnerGotThrough = c.attack == Attack::BIKERUNNER;
      summary.attackerHitByTranq = c.tranq;
      summary.attackerHitByRifle = c.rifle;
      summary.numAttackersDown = c.down;
      const Family family(summary);
      const auto in = [german](const Said& said) { return std::string(german ? said.german : said.english); };
      Strings expected;
      // A lorry night has three messages when the guards live: the lorry, the shots and the
      // commendation. With 3 guards lost it has two, the second of them beginning with the
      // grenade.
      if (c.attack == Attack::TRUCK) {
        expected.push_back(in(lorry));
        expected.push_back(c.guardsLost > 0 ? (german ? grenadeDe : grenadeEn) + in(c.said) : in(c.said));
        if (c.guardsLost == 0) expected.push_back(in(commended));
      } else {
        // Two messages and no commendation, because the runner reached the town although both
        // riders were hit.
        expected = {german ? words().at("bikes for the gate").second : words().at("bikes for the gate").first,
                    in(c.said)};
      }
      EXPECT_EQ(family.messages, expected);
      // Exactly one news id is expected, so a singular and a plural report of the same shots
      // cannot both be printed.
      EXPECT_EQ(GameState::instance->facts->getValueStringArray(News::getStorageFactPath(summary.id)),
                Strings{c.news});
    }
  }
}

// Day 16 brings the rifle, and its night says so after the attack's own
// words, whether the runner ran, was missed or was darted: the rifle case
// is not "cold all day" after a shot.
TEST_F(AttackNightTest, TheRifleCaseOfDaySixteenHoldsWhateverWasFired) {
  struct Night16 {
    const char* what;
    AttackResult result;
    // Goes with the result: true in the two nights where nobody was hit, false where the dart
    // stopped him.
    bool through;
    // Only a dart is tried here, so the summary's flag for the rifle is left alone.
    bool darted;
    Strings said;
  };
  // In each night "rifle case" stands last, behind the attack's own sentences and behind the
  // commendation.
  const std::vector<Night16> nights = {
      {"no shot", AttackResult::FAILED_DIDNOTHING(), true, false, {"ran off", "rifle case"}},
      {"a shot that missed",
       AttackResult::FAILED_FIREDGUN(),
       true,
       false,
       {"ran off", "missed", "rifle case"}},
      {"the runner darted",
       AttackResult::SOLVED(),
       false,
       true,
       {"runner hit/TRANQ", "commended", "rifle case"}},
  };
  for (const bool german : {false, true}) {
    SCOPED_TRACE(german ? "German" : "English");
    if (german) {
      ASSERT_NO_THROW(readNightsInGerman());
    }
    for (const Night16& n : nights) {
      SCOPED_TRACE(n.what);
      GameState::instance = std::make_shared<GameState>();
      Summary summary;
      // The id is what brings the rifle case into the night: the same runner on day 20 is expected
      // without that sentence.
      summary.id = 16;
      summary.attack = Attack::RUNNER;
      summary.attackResult = n.result;
      summary.runnerGotThrough = n.through;
      // The number of men down is not set here, and the sentence about the runner does not speak
      // of one.
      summary.attackerHitByTranq = n.darted;
      Strings expected;
      // These keys spell out their weapon, so they are looked up as they stand, with no "*" to
      // replace.
      for (const std::string& key : n.said)
        expected.push_back(german ? words().at(key).second : words().at(key).first);
      // Only the messages are compared here, so the Family need not outlive this statement.
      EXPECT_EQ(Family(summary).messages, expected);
    }
  }
}

}  // namespace
}  // namespace night
