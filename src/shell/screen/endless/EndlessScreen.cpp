/*
 * Lets the player pair a scoring style with a course, shows the scores of that pair's style and
 * starts a run. The constructor lays out both rows of buttons, creates one hidden score field for
 * each pairing and then asks for all the scores, which come back one by one through a callback.
 * The chosen pair lives only in the settings: each click builds a new pair from the stored one,
 * and select() saves it and redraws what depends on it. The callback is global and holds a bare
 * `this`, so disposal has to clear it.
 */
#include "shell/screen/endless/EndlessScreen.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/BitmapDataUtil.h"
#include "core/MemberDisposal.h"
#include "core/Util.h"
#include "data/EndlessCourse.h"
#include "data/EndlessResult.h"
#include "data/EndlessStyle.h"
#include "data/Endlesses.h"
#include "data/FontDef.h"
#include "data/Fonts.h"
#include "endless/AlltimeStats.h"
#include "endless/RankedScoreEntry.h"
#include "endless/ScoreEntry.h"
#include "entrants/Endless.h"
#include "facts/GameState.h"
#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/Graphics.h"
#include "kit/Sprite.h"
#include "media/Art.h"
#include "media/Lang.h"
#include "media/PxBitmapFont.h"
#include "media/PxTextAlign.h"
#include "media/PxTextField.h"
#include "media/Repl.h"
#include "shell/Settings.h"
#include "shell/screen/Confirm.h"
#include "shell/screen/Menu.h"
#include "shell/screen/ScreenHost.h"
#include "ui/Button.h"
#include "ui/Layout.h"
#include "ui/Mode.h"

namespace screen {

namespace {

// Alpha is part of this value because it is matched against whole pixels of the icon; the text
// colours below carry none.
constexpr uint32_t kIconKeyColor = 0xFFB5B5B5;
constexpr int32_t kWhite = 0xFFFFFF;
// A style card's last rows kept clear of its text: its frame, its shadow
// and a row of its fill.
constexpr double kCardInset = 3;
// A course's name (chalk) and its line (fog) on its button: where they
// start, right of the course's sign, what they keep from the button's
// right edge, and the tops of their capitals when the name takes a row.
constexpr int32_t kCourseNameColor = 0xE2DFD8;
constexpr int32_t kCourseLineColor = 0x8F9094;
constexpr double kCourseTextX = 26;
constexpr double kCourseTextRight = 4;
constexpr double kCourseNameCapY = 13;
constexpr double kCourseLineCapY = 24;

// The field is returned empty, so callers must set the text before they centre it by finalWidth.
std::shared_ptr<pxBitmapFont::PxTextField> makeField(const std::string& fontId) {
  auto field = data::Fonts::get(fontId)->makeTextField();
  field->set_color(kWhite);
  field->set_alignment(pxBitmapFont::PxTextAlign::CENTER);
  return field;
}

// The two looks of a button picture: its top half released, the next half
// pressed.
std::pair<std::shared_ptr<kit::BitmapData>, std::shared_ptr<kit::BitmapData>> halves(
    const std::string& path) {
  const auto picture = Art::getBitmapData(path);
  const int32_t w = picture->get_width();
  // Integer division: a picture 97 rows high gives two looks of 48 rows, and its last row is left
  // out.
  const int32_t half = picture->get_height() / 2;
  return {BitmapDataUtil::copy2(*picture, 0, 0, w, half), BitmapDataUtil::copy2(*picture, 0, half, w, half)};
}

// Cuts toward zero, which puts gaps and rows on whole pixels: 640 * 20 / 570 = 22.46 becomes 22.
int32_t intOf(double value) { return static_cast<int32_t>(value); }

// A text set in rows no wider than `room` (nor than its longest word, which
// is never cut), left aligned.
std::shared_ptr<pxBitmapFont::PxTextField> wordsField(const std::string& fontId, int32_t color,
                                                      const std::string& text, double room) {
  auto field = data::Fonts::get(fontId)->makeTextField();
  field->set_color(color);
  field->set_multiLine(true);
  field->set_wordWrap(true);
  // The longest word wins over the room: with room for 100 pixels and a word of 112, the field is
  // 112 wide and runs past the room instead of splitting the word.
  field->setWidth(std::max(static_cast<int32_t>(room), field->widestWord(text)));
  field->set_text(text);
  return field;
}

// A style's card: its icon (grey made white), its name and under it its
// description in `descriptionFont`, centred on the card `width` wide.
std::shared_ptr<kit::Sprite> styleCard(const endless::Style& style, double width,
                                       const std::string& descriptionFont) {
  auto content = std::make_shared<kit::Sprite>();
  // Recolouring works on a clone, so the picture handed out by Art keeps its grey.
  auto iconPicture = Art::getBitmapData("assets/" + style.iconAssetName)->clone();
  BitmapDataUtil::replaceColor(*iconPicture, kIconKeyColor, 0xFFFFFFFF);
  auto icon = std::make_shared<kit::Bitmap>(iconPicture);
  icon->set_name("icon");
  icon->set_x(std::floor(0.5 * width - 0.5 * iconPicture->get_width()));
  icon->set_y(10);
  content->addChild(icon);

  auto name = makeField("title_tall");
  name->set_name("name");
  name->set_text(style.name);
  name->set_x(std::floor(0.5 * width - 0.5 * name->finalWidth));
  // Each part is placed from the one above it, so the order of these steps matters. An icon 30
  // high at row 10 puts the capitals of the name at 10 + 30 + 7 = 47.
  name->set_capY(icon->get_y() + iconPicture->get_height() + 7);
  content->addChild(name);

  auto description = makeField(descriptionFont);
  // cardHolds looks the field up by this name; the two must change together.
  description->set_name("description");
  description->set_multiLine(true);
  description->set_wordWrap(true);
  // Leaves 5 pixels free on either side, unless a single word needs more: a card 110 wide gives
  // 100, but a word of 104 widens the field to 104.
  description->setWidth(
      std::max(static_cast<int32_t>(width) - 10, description->widestWord(style.description)));
  description->set_text(style.description);
  description->set_x(std::floor(0.5 * width - 0.5 * description->finalWidth));
  description->set_capY(name->get_y() + name->finalHeight + 6);
  content->addChild(description);
  return content;
}

// Whether a card's description ends above the last kCardInset rows of a
// card `height` high (its frame and a row of its fill).
bool cardHolds(const kit::Sprite& card, double height) {
  // A card without a text field of that name counts as not holding its text. In a card 100 high
  // the text may end at row 97 at the latest.
  const auto description =
      std::dynamic_pointer_cast<pxBitmapFont::PxTextField>(card.getChildByName("description"));
  return description && description->get_y() + description->finalHeight <= height - kCardInset;
}

// A course's name and, under it, its line, right of its sign on a button
// `width` wide; a name too long for one row takes two, centred on the
// place of one.
void addCourseWords(kit::Sprite& overlay, const endless::Course& course, double width) {
  // A button 130 wide leaves 130 - 26 - 4 = 100 pixels for the words.
  const double room = width - kCourseTextX - kCourseTextRight;
  auto name = wordsField("regular", kCourseNameColor, course.name, room);
  name->set_name("name");
  // Half the height of the rows beyond the first, so the name moves up and the line below it moves
  // down by the same amount. One row gives 0; two rows of 11 give floor(5.5) = 5, which puts the
  // name at 13 - 5 = 8 and the line at 24 + 5 = 29. The row count becomes a double before 1 is
  // taken off, so an empty list cannot wrap around.
  const double half = std::floor((static_cast<double>(name->debugRows().size()) - 1) *
                                 name->get_font()->getFontHeight() / 2.0);
  name->set_x(kCourseTextX);
  name->set_capY(kCourseNameCapY - half);
  overlay.addChild(name);
  if (course.description.empty()) return;
  auto line = wordsField("small_tight", kCourseLineColor, course.description, room);
  line->set_name("line");
  line->set_x(kCourseTextX);
  line->set_capY(kCourseLineCapY + half);
  overlay.addChild(line);
}

}  // namespace

EndlessScreen::EndlessScreen(ScreenHost& host) : GameScreen(host), dottedLineDrawer(kLineColor) {
  set_name("endlessScreen");
  songId = "Theme";
  set_mouseEnabled(false);
  const double W = Layout::current().pixelWidth;
  const double H = Layout::current().pixelHeight;
  const double GW = Layout::current().pixelWidth;
  const double GH = Layout::current().pixelHeight;

  // The queue at night behind everything.
  auto background = std::make_shared<kit::Bitmap>(Art::getBitmapData(kBackgroundPicture));
  background->set_name("background");
  background->set_x(std::floor(Layout::current().pixelWidth * 0.5 - background->get_width() * 0.5));
  addChild(background);

  // Stays 0 without a header; the title's place below depends on that value.
  double headerY = 0;
  if (Layout::current().headerInEndless) headerY = addHeader("");

  menu = std::make_shared<Menu>(*this, intOf(H * 280 / 320));
  menu->whenClick = [this](const std::string& id) { menu_onClick(id); };
  auto play = menu->addPushButton("play", Lang::text.get("menu_play"));
  courseSpacingX = intOf(W * 20 / 570);
  // Landscape puts Back at the left on the same row as Play. Otherwise Back keeps the place the
  // menu gave it, moved 20 down, and the two button rows stand further apart. In landscape without
  // a header the rows start at 60 and 60 + 110 = 170.
  if (Layout::current().aspect.isLandscape()) {
    auto back = menu->addPushButton("back", Lang::text.get("menu_back"));
    back->set_x(20);
    back->set_y(intOf(H * 280 / 320));
    play->set_y(intOf(H * 280 / 320));
    stylesY = headerY + 60;
    styleSpacingX = intOf(W * 20 / 570);
    coursesY = stylesY + 110;
  } else {
    auto back = menu->addPushButton("back", Lang::text.get("menu_back"));
    back->set_y(back->get_y() + 20);
    styleSpacingX = intOf(W * 10 / 570);
    stylesY = headerY + 50;
    coursesY = stylesY + 130;
  }

  if (AlltimeStats::get_hasLeaderboards()) {
    auto leaderboards =
        menu->addImageButton("leaderboards", Art::getBitmapData("assets/LeaderboardsButton.png"), 33);
    // The button's right edge keeps 30 pixels from the screen's: at a width of 640, a button 40
    // wide starts at 570.
    leaderboards->set_x(GW - leaderboards->get_width() - 30);
    leaderboards->set_y(GH - 50);
  }

  auto title = std::make_shared<kit::Bitmap>(Art::getBitmapData("assets/EndlessTitle.png"));
  title->set_name("title");
  title->set_x(std::floor(GW * 0.5 - title->get_width() * 0.5));
  // With a header the title is centred on headerY: at 40, a title 31 high starts at floor(40 -
  // 15.5) = 24.
  title->set_y(headerY != 0 ? std::floor(headerY - title->get_height() * 0.5) : kTitleY);
  addChild(title);

  scoreTextFields.clear();
  styleButtons.clear();
  courseButtons.clear();
  const auto& styles = data::Endlesses::getStyles();
  const auto& courses = data::Endlesses::getCourses();

  // The styles.
  const auto [styleNormal, stylePressed] = halves("assets/EndlessStyleButton.png");
  const double bw = styleNormal->get_width();
  const double n = static_cast<double>(styles.size());
  // Centres the row as a whole, n buttons with n - 1 gaps. Four buttons of 100 with gaps of 20
  // take 460 pixels, so on a screen 570 wide the first starts at 285 - 230 = 55.
  const double styleStartX = std::floor(0.5 * GW - 0.5 * (styleSpacingX * (n - 1) + bw * n));
  // The descriptions in the large type where every card holds its own in
  // it, else all in the regular type, so that the cards stay alike.
  std::string descriptionFont = "large";
  for (const auto& style : styles) {
    // The card is built only to be measured and then dropped. After one failure the remaining
    // cards are measured in the regular type, and a further failure sets the same font again;
    // there is no smaller one to fall back on.
    if (!cardHolds(*styleCard(*style, bw, descriptionFont), styleNormal->get_height()))
      descriptionFont = "regular";
  }
  for (size_t i = 0; i < styles.size(); ++i) {
    auto button = makeStyleButton(*styles[i], styleNormal, stylePressed, descriptionFont);
    button->set_x(styleStartX + static_cast<double>(i) * (bw + styleSpacingX));
    button->set_y(stylesY);
    // select() finds the button by this id to draw the line, so the key has to match the style id
    // kept in the settings.
    styleButtons[styles[i]->id] = button;
  }

  // The courses, and under each the scores of every style.
  const auto [courseNormal, coursePressed] = halves("assets/EndlessCourseButton.png");
  const double cw = courseNormal->get_width();
  const double m = static_cast<double>(courses.size());
  const double courseStartX = std::floor(0.5 * GW - 0.5 * (courseSpacingX * (m - 1) + cw * m));
  for (size_t j = 0; j < courses.size(); ++j) {
    const auto& course = *courses[j];
    auto button = ui::Button::create();
    button->set_name("course:" + course.id);
    menu->addButton(button);
    // courseButton_onClick takes the chosen course from the button's id, so it must be the
    // course's own.
    button->id = course.id;
    button->whenClick = [this](ui::Button& b) { courseButton_onClick(b); };
    // The course's sign, and its name and line in the player's language.
    const auto image = Art::getBitmapData("assets/" + course.buttonAssetName);
    auto overlay = std::make_shared<kit::Sprite>();
    overlay->addChild(std::make_shared<kit::Bitmap>(image));
    addCourseWords(*overlay, course, cw);
    button->addMode("normal", courseNormal, coursePressed).addOverlay(overlay).apply();
    button->set_x(courseStartX + static_cast<double>(j) * (cw + courseSpacingX));
    button->set_y(coursesY);
    courseButtons[course.id] = button;
    // The fields of all styles lie on the same spot under the course, and select() shows those of
    // one style. Five styles and three courses make 15 fields, of which 3 are seen.
    for (const auto& style : styles) {
      ScoreTextField record;
      record.textField = makeField("regular");
      record.textField->set_multiLine(true);
      record.textField->set_name("score:" + style->id + ":" + course.id);
      record.textField->set_visible(false);
      record.textField->set_x(
          std::floor(button->get_x() + 0.5 * (button->get_width() - record.textField->finalWidth)));
      // The distance is taken from the height of the sign's picture, not from that of the button.
      record.textField->set_y(button->get_y() + image->get_height() + kScoreSpacingY);
      addChild(record.textField);
      record.endlessId.styleId = style->id;
      record.endlessId.courseId = course.id;
      // Kept because the field is still empty here: its width changes with each score, and the
      // text is centred again around this point.
      record.centerX = std::floor(button->get_x() + 0.5 * button->get_width());
      scoreTextFields.push_back(std::move(record));
    }
  }

  dottedLineSprite = std::make_shared<kit::Sprite>();
  dottedLineSprite->set_name("dottedLine");
  // The line lies above the buttons added before it, so it must not catch their clicks.
  dottedLineSprite->set_mouseEnabled(false);
  addChild(dottedLineSprite);

  // Needs the buttons, the score fields and the line's sprite, so it comes after all of them.
  select(get_endlessId());

  // Taking the result also removes it from the host, so a later visit to this screen does not show
  // it again.
  if (const std::shared_ptr<const endless::Result> result = host.takeEndlessResult()) {
    confirm = Confirm::create();
    confirm->set_name("result");
    confirm->show(*this, nullptr, result->getDescription(),
                  {Confirm::ButtonRecord("ok", Lang::text.get("confirm_ok"))});
    // The result printed on a chit rather than in the dark question box.
    confirm->boxBitmap->set_bitmapData(Art::getBitmapData(kResultChitPicture));
    confirm->messageTextField->set_color(kResultInkColor);
  }

  // Set before the scores are requested, so that an answer given at once is not lost, and after
  // the fields that it fills exist.
  AlltimeStats::set_whenGotRankedScore(
      [this](const RankedScoreEntry& entry) { allTimeStats_onGotRankedScore(entry); });
  std::vector<std::string> ids;
  for (const auto& course : courses) {
    for (const auto& style : styles) ids.push_back(endless::Id(style->id, course->id).toLeaderboardId());
  }
  // The order of the ids is free: each answer names its leaderboard and is matched to its field by
  // that.
  AlltimeStats::getScores(ids);
}

EndlessScreen::~EndlessScreen() = default;

// Needs `menu`, which takes the button in. The position is left to the caller, and the two
// pictures are shared by all the style buttons.
std::shared_ptr<ui::Button> EndlessScreen::makeStyleButton(const endless::Style& style,
                                                           const std::shared_ptr<kit::BitmapData>& normal,
                                                           const std::shared_ptr<kit::BitmapData>& pressed,
                                                           const std::string& descriptionFont) {
  auto button = ui::Button::create();
  button->set_name("style:" + style.id);
  menu->addButton(button);
  button->id = style.id;
  button->whenClick = [this](ui::Button& b) { styleButton_onClick(b); };
  button->addMode("normal", normal, pressed)
      .addOverlay(styleCard(style, normal->get_width(), descriptionFont))
      .apply();
  return button;
}

// Read afresh from the settings on each call; the screen holds no copy that could fall out of
// step.
endless::Id EndlessScreen::get_endlessId() const {
  return endless::Id::fromString(Settings::instance().get_endlessId());
}

void EndlessScreen::set_endlessId(const endless::Id& id) {
  Settings::instance().set_endlessId(id.toString());
}

// Saves first, then shows and draws. A pair whose style or course has no button is still saved,
// but the old line is cleared and none is drawn; with an unknown style all the scores are hidden
// too.
void EndlessScreen::select(const endless::Id& id) {
  set_endlessId(id);
  for (const auto& record : scoreTextFields)
    record.textField->set_visible(record.endlessId.styleId == id.styleId);

  const auto style = styleButtons.find(id.styleId);
  const auto course = courseButtons.find(id.courseId);
  kit::Graphics& graphics = dottedLineSprite->get_graphics();
  graphics.clear();
  if (style == styleButtons.end() || course == courseButtons.end()) return;
  const ui::Button& s = *style->second;
  const ui::Button& c = *course->second;
  const double sx = std::floor(s.get_x() + s.get_width() * 0.5);
  const double cx = std::floor(c.get_x() + c.get_width() * 0.5);
  const double top = s.get_y() + s.get_height();
  const double bottom = c.get_y();
  // The line runs down, across and down again, turning halfway between the rows. From a style
  // centred at 100 with its bottom at 160 to a course centred at 300 with its top at 170, it turns
  // at row 165. Where both centres agree, the middle piece has no length.
  const double mid = std::floor((top + bottom) * 0.5);
  dottedLineDrawer.draw(graphics, kit::Point(sx, top), kit::Point(sx, mid));
  dottedLineDrawer.draw(graphics, kit::Point(sx, mid), kit::Point(cx, mid));
  dottedLineDrawer.draw(graphics, kit::Point(cx, mid), kit::Point(cx, bottom));
}

void EndlessScreen::styleButton_onClick(ui::Button& button) {
  // Changes only the style; the course comes from the stored pair.
  select(endless::Id(button.id, get_endlessId().courseId));
}

void EndlessScreen::courseButton_onClick(ui::Button& button) {
  select(endless::Id(get_endlessId().styleId, button.id));
}

void EndlessScreen::menu_onClick(const std::string& id) {
  if (id == "back") {
    host().fadeToScreen("title");
  } else if (id == "play") {
    // The run takes the pair as it is stored now. An existing game state is prepared before the
    // fade to the day begins.
    auto run = std::make_shared<endless::Endless>(get_endlessId());
    if (GameState::instance) GameState::instance->prepareForEndless();
    host().fadeToEndlessDay(run);
  } else if (id == "leaderboards") {
    // No leaderboards service: this machine's board.
    if (Lang::fixed.leaderboards_url.empty()) {
      showLocalBoard();
      return;
    }
    // A page that cannot be opened: its address, for the player to type.
    if (!AlltimeStats::showLeaderboards(get_endlessId().toLeaderboardId())) {
      if (!linkConfirm) linkConfirm = Confirm::create();
      linkConfirm->show(*this, [](const std::string&) {},
                        Lang::repl.get("link_failed").get(addressLines(Lang::fixed.leaderboards_url)),
                        {{"ok", Lang::text.get("confirm_ok")}});
    }
  }
}

void EndlessScreen::showLocalBoard() {
  const endless::Id chosen = get_endlessId();
  const auto style = data::Endlesses::getStyle(chosen.styleId);
  // A style that is not found is shown by its id, so the heading is not left blank.
  std::string text = Lang::repl.get("endless_board").get(style ? style->name : chosen.styleId);
  for (const auto& course : data::Endlesses::getCourses()) {
    const endless::Id id(chosen.styleId, course->id);
    // Scores are stored under a key made from the leaderboard id, so the pair goes through both
    // conversions. A course without a stored run still gets its row, with the other text.
    const auto best = AlltimeStats::getScoreInHash(AlltimeStats::toScoreKey(id.toLeaderboardId()));
    // Text ids: endless_board_best endless_board_none
    text += "\n" + (best ? Lang::repl.get("endless_board_best")
                               .get(Repl::Map{{"course", course->name},
                                              {"score", std::to_string(best->score)},
                                              {"time", Util::formatTime(best->time)}})
                         : Lang::repl.get("endless_board_none").get(course->name));
  }
  // The box is made once and used again, while the text is put together on each call and so shows
  // the latest scores.
  if (!boardConfirm) {
    boardConfirm = Confirm::create();
    boardConfirm->set_name("board");
  }
  boardConfirm->show(*this, [](const std::string&) {}, text, {{"ok", Lang::text.get("confirm_ok")}});
}

void EndlessScreen::allTimeStats_onGotRankedScore(const RankedScoreEntry& entry) {
  const std::optional<endless::Id> id = endless::Id::fromLeaderboardId(entry.leaderboardId);
  // A leaderboard id that does not name a pair is ignored.
  if (!id) return;
  for (auto& record : scoreTextFields) {
    if (!record.endlessId.isEqual(*id)) continue;
    std::string text;
    // A negative score empties the field, while 0 is printed as a score. Score 120 with rank 7
    // gives two rows; with rank 0 only "120" is shown.
    if (entry.score >= 0) {
      text = std::to_string(entry.score);
      // Text ids: endless_ranked
      if (entry.rank > 0) text += "\n" + Lang::repl.get("endless_ranked").get(entry.rank);
    }
    record.textField->set_text(text);
    // Centred again for the new text, even if the field is hidden at the moment: around 300, a
    // text 41 wide starts at floor(279.5) = 279.
    record.textField->set_x(std::floor(record.centerX - record.textField->finalWidth * 0.5));
    return;
  }
}

void EndlessScreen::disposeGameScreen() {
  // Cleared first, so that a score arriving late cannot reach fields that are already disposed.
  AlltimeStats::set_whenGotRankedScore(nullptr);
  GameScreen::disposeGameScreen();
}

// Names the members to be disposed along with those of the base class; a box that was not needed
// is still null here.
void EndlessScreen::listMembers(MemberDisposal& members) {
  GameScreen::listMembers(members);
  members.member("menu", menu);
  members.member("confirm", confirm);
  members.member("boardConfirm", boardConfirm);
  members.member("dottedLineSprite", dottedLineSprite);
}

}  // namespace screen
