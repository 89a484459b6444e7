#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "facts/Upgrade.h"
#include "kit/Point.h"
#include "kit/Rectangle.h"

namespace kit {
class Bitmap;
class DisplayObjectContainer;
}  // namespace kit

namespace night {

class FamilyMember;

// Where the night report puts its parts, and the parts that are drawn from
// the family's state alone: the apartment's class, the members' moods and
// names, the tokens, the escape passports and the upgrades. The night
// screen builds the report in its own order and keeps what it animates
// (the messages, the budget); everything here is placed once.
//
// The wide canvas has fixed places: the budget in a 200-pixel column in the
// middle, the tokens down the left edge with the upgrades and the passports
// beside them, the family down the right edge, the apartment above it. The
// tall canvas stacks the family in a row at the top, the report in the
// middle and the tokens, upgrades and passports in a row at the bottom,
// computed from the canvas size.
class NightReportLayout {
 public:
  static constexpr int32_t kFamilyStatusColor = 0x556855;
  // Pictures: 40-pixel-wide apartment classes (C8, C7, C6, C5 from the
  // left); square portraits of the family, kPortraitKinds for each member
  // (see portraitRow), stacked; square tokens stacked in kTokenIconOrder,
  // then the empty slot of each nation in the same order; 15-pixel rows of
  // upgrades, row 0 an upgrade not owned; the empty passport frame.
  static constexpr const char* kApartmentPicture = "assets/ApartmentClass.png";
  static constexpr const char* kPortraitsPicture = "assets/FamilyPortraits.png";
  static constexpr const char* kTokensPicture = "assets/Tokens.png";
  static constexpr const char* kUpgradesPicture = "assets/Upgrades.png";
  static constexpr const char* kPassportFramePicture = "assets/NightPassportFrame.png";
  // The closed passports shown for the escape: Yelvarian ones bought or
  // kept, or the family's own Velmoran ones.
  static constexpr const char* kEscapePassportPicture = "assets/rerivi/PassportYelvariaOuter.png";
  static constexpr const char* kFamilyPassportPicture = "assets/rerivi/PassportVelmoraOuter.png";
  static constexpr int32_t kNumTokenSlots = 7;
  static constexpr int32_t kPassportCaptionWidth = 48;
  static constexpr int32_t kPassportCaptionGap = 2;
  // A member's portraits: the first six in the gravest state the member
  // is in, the last two laid over them.
  static constexpr int32_t kPortraitWell = 0;
  static constexpr int32_t kPortraitHappy = 1;
  static constexpr int32_t kPortraitSad = 2;
  static constexpr int32_t kPortraitSick = 3;
  static constexpr int32_t kPortraitVerySick = 4;
  static constexpr int32_t kPortraitDead = 5;
  static constexpr int32_t kPortraitCold = 6;
  static constexpr int32_t kPortraitHungry = 7;
  static constexpr int32_t kPortraitKinds = 8;
  // The top of a member's name's capitals below the member's centre: two
  // rows under the portrait's foot.
  static constexpr double kStatusDrop = 17;
  static constexpr double kUpgradeRowHeight = 15;
  // The apartment classes' places in their strip; any other class shows
  // the first (C8, where the story starts).
  static double apartmentStripX(const std::string& apartmentClass);
  // The tokens' icons in the order of their picture; index 0 is the empty
  // slot.
  static const std::vector<std::string>& tokenIconOrder();

  // The places of one report, for the canvas it is drawn on.
  struct Geometry {
    bool landscape = true;
    kit::Rectangle budgetRect;
    kit::Point apartmentPos;
    kit::Point familyCenter0;
    kit::Point familyStep;
    kit::Point tokensPos0;
    kit::Point tokensStep;
    kit::Point upgradesPos0;
    kit::Point upgradesStep;
    kit::Point passportPos;
    // The shoebox's compartment the passports lie in, on the wide canvas's
    // picture (content/art/night.art): their caption keeps inside it. None
    // on the tall canvas, which has no shoebox.
    std::optional<kit::Rectangle> passportBox;
    double sleepButtonY = 0;
    // The first and the second (higher) top of the report's text.
    double topA = 0;
    double topB = 0;
    // How wide the first line may be when the text starts at the higher
    // top: on the wide canvas it stands beside the window's sill.
    double firstLineWidthAtTopB = 0;
    // The tall canvas's two rules across the screen (none on the wide one).
    std::vector<double> dividerYs;
    // How wide a line of the report's text may be before it is broken.
    double messageWidth = 0;
    // How far down a scrolled report reaches: a pixel above the floor on
    // the wide canvas, the bottom of the budget column on the tall one.
    double scrollBottom = 0;
    // How far down the report's text, budget and total may reach when it
    // fits, the same.
    double reportBottom = 0;
  };
  // `canvasW` x `canvasH` is the canvas, `layoutW` x `layoutH` the layout's
  // own size (the same numbers in the game); the tall canvas places the
  // family by `numMembers` and the upgrades by `numUpgrades`.
  static Geometry compute(bool landscape, int32_t canvasW, int32_t canvasH, int32_t layoutW, int32_t layoutH,
                          int32_t numMembers, int32_t numUpgrades);

  // The rows and message font the report's text is set in, and its top;
  // `scrolled` when even the last of them does not fit: the report's text
  // then scrolls in a window from the top to the bottom of the budget
  // column (scrollWindow).
  struct Fit {
    bool tall = true;
    std::string messageFont = "large";
    double top = 0;
    bool scrolled = false;
    bool operator==(const Fit& o) const = default;
  };
  // The heights a fit is measured with: of the budget with `numLines`
  // rows, tall or short, and of the messages in "large" or "regular".
  struct Heights {
    double tallBudget = 0;
    double shortBudget = 0;
    double largeMessages = 0;
    double regularMessages = 0;
    // The messages from top B; below 0, the same as from top A.
    double largeMessagesFromB = -1;
    double regularMessagesFromB = -1;
  };
  // The first of (tall, "large", top A), (tall, "large", top B), (short,
  // "large", top A), (short, "large", top B) whose budget and messages fit
  // strictly between the top and the geometry's reportBottom; else short
  // rows with "regular" messages from top A when they fit there, otherwise
  // from top B, and scrolled when they do not fit there either. From top
  // B the messages take their heights from B (a first line narrower beside
  // the window may break into one more).
  static Fit chooseFit(const Geometry& geometry, const Heights& heights);

  // The window a report that does not fit scrolls in: from just above the
  // fit's top (the message font's accents reach above its capitals) down
  // to the geometry's scrollBottom, as wide as the canvas; the text is
  // set in a column `kScrollMargin` wider than the budget on each side,
  // and the arrows stand to the right of the budget's check boxes.
  static constexpr double kScrollMargin = 20;
  struct ScrollPlaces {
    kit::Rectangle viewport;
    kit::Rectangle hitArea;
    double messageWidth = 0;
    double arrowX = 0;
  };
  static ScrollPlaces scrollPlaces(const Geometry& geometry, const Fit& fit, double canvasW);

  // How far the cursor moves from one line of text to the next in a font:
  // the fonts file's line height, else the font's own.
  static double lineStep(const std::string& fontId);
  // The family's messages as the lines they are shown in: each message
  // broken where it would be wider than `width` in the font, the very
  // first line where it would be wider than `firstWidth` (0: `width`). A
  // message does not end with a word alone on its last line: the line
  // above gives it its last word where that fits and leaves two words or
  // more up there (the lines stay as many).
  static std::vector<std::string> messageLines(const std::vector<std::string>& messages,
                                               const std::string& fontId, double width,
                                               double firstWidth = 0);
  // The heights of a report with these messages, set `width` wide (the
  // first line from top B `firstWidthAtB` wide, 0: `width`), and a budget
  // of `numBudgetLines` rows.
  static Heights measure(const std::vector<std::string>& messages, double width, size_t numBudgetLines,
                         double firstWidthAtB = 0);

  // The picture of the apartment's class, cut from its strip (40 pixels
  // wide, the strip's height).
  static std::shared_ptr<kit::Bitmap> makeApartment(const std::string& apartmentClass);
  // The member's portraits in the picture: wife, son, mother-in-law,
  // uncle, niece (another id: the first).
  static int32_t portraitRow(const std::string& memberId);
  // The portrait of the gravest state among the emotion flags: dead, very
  // sick, sick, sad, happy, else well.
  static int32_t portraitKind(int32_t emotionFlags);
  // A member's portrait centred on `center` (its top 15 above), in the
  // gravest state the member is in (named "member<id>-" and that state's
  // emotion), the cold and the hunger laid over it ("-COLD", "-HUNGRY"),
  // then the status name under it in "regular", its capitals kStatusDrop
  // below the centre.
  static void addMember(kit::DisplayObjectContainer& parent, const FamilyMember& member,
                        const kit::Point& center);
  // The token of every id that has an icon and a slot in `slotOrder`, at
  // its slot; once one is shown, each of the seven slots left whose token
  // is in `toCome` (can still be handed over on a later day) shows the
  // faint emblem of its nation (the plain empty icon for a slot of no
  // nation); a slot that can no longer fill is not drawn. Before the first
  // token there are no slots.
  static void addTokens(kit::DisplayObjectContainer& parent, const std::vector<std::string>& ids,
                        const std::vector<std::string>& slotOrder, const std::vector<std::string>& toCome,
                        const kit::Point& pos0, const kit::Point& step);
  // `count` passports (the family's own when `familyPassports`, else
  // Yelvarian ones) at half size with "x" and the count beside them; the
  // empty frame when there are none. Under them, centred, a caption says
  // what they are ("passportCaption": the text night_passports_family or
  // night_passports_escape, wrapped at kPassportCaptionWidth or within
  // `box`, its words never cut), moved sideways as little as keeps it a
  // pixel inside `box` when one is given.
  static void addPassports(kit::DisplayObjectContainer& parent, int32_t count, bool familyPassports,
                           const kit::Point& pos, const std::optional<kit::Rectangle>& box = std::nullopt);
  // The row of an upgrade's icon in its picture (1 to 5; 0 is the icon of
  // an upgrade not owned).
  static int32_t upgradeRow(Upgrade upgrade);
  // The icon of each upgrade of `upgrades` the player has (`owns`), in
  // order from `pos0` by `step`; none for the upgrades not owned.
  static void addUpgrades(kit::DisplayObjectContainer& parent, const std::vector<Upgrade>& upgrades,
                          const std::function<bool(Upgrade)>& owns, const kit::Point& pos0,
                          const kit::Point& step);
};

}  // namespace night
