#include "shell/screen/load/LoadButton.h"

#include <cmath>
#include <ctime>
#include <utility>

#include "core/BitmapDataUtil.h"
#include "core/HandlerKey.h"
#include "core/Num.h"
#include "core/Tweener.h"
#include "core/Util.h"
#include "data/FontDef.h"
#include "data/Fonts.h"
#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "media/Art.h"
#include "media/Lang.h"
#include "media/PxTextField.h"
#include "persistence/SaveNode.h"
#include "ui/Button.h"
#include "ui/Layout.h"
#include "ui/Mode.h"

namespace screen {

namespace {

// The two halves of a two-look picture: released above, pressed below.
std::pair<std::shared_ptr<kit::BitmapData>, std::shared_ptr<kit::BitmapData>> pictureHalves(
    const std::string& path) {
  const std::shared_ptr<kit::BitmapData> whole = Art::getBitmapData(path);
  const int32_t h2 = whole->get_height() / 2;
  return {BitmapDataUtil::copy2(*whole, 0, 0, whole->get_width(), h2),
          BitmapDataUtil::copy2(*whole, 0, h2, whole->get_width(), h2)};
}

// The label of a save in "regular", or in a narrower font when that
// would run over the card's rim (a date and time fill the card).
std::shared_ptr<pxBitmapFont::PxTextField> loadLabel(const std::string& text) {
  std::shared_ptr<pxBitmapFont::PxTextField> label;
  for (const char* font : {"regular", "regular_short", "small_tight"}) {
    label = data::Fonts::get(font)->makeTextField();
    label->set_name("label");
    label->set_multiLine(true);
    label->set_alignment(3);
    label->set_text(text);
    if (label->finalWidth <= LoadGrid::kButtonWidth - 4) break;
  }
  return label;
}

}  // namespace

LoadGrid LoadGrid::forLayout() {
  LoadGrid g;
  g.horizontal = Layout::current().aspect.isLandscape();
  g.width = Layout::current().pixelWidth;
  g.height = Layout::current().pixelHeight;
  g.delButtonMarginY = Layout::fromLandY(10);
  g.scrollerMarginTB = Layout::fromLandY(42);
  g.scrollerWindowHeight = g.height - 2 * g.scrollerMarginTB - 1;
  g.gridX = Layout::landOrPort(8, 30);
  g.gridY = Layout::landOrPort(kDayHeaderY + 25, 8);
  g.cellWidth = Layout::landOrPort(70, 66);
  g.cellHeight = Layout::landOrPort(40, 36);
  return g;
}

LoadTabTemplate::LoadTabTemplate(const LoadGrid& grid_)
    : grid(grid_), dottedLineDrawer(0xFF000000u | LoadGrid::kColorFaded) {
  std::tie(newNormalImage, newPressedImage) = pictureHalves("assets/LoadButtonNew.png");
  std::tie(setNormalImage, setPressedImage) = pictureHalves("assets/LoadButtonSet.png");
  std::tie(latestNormalImage, latestPressedImage) = pictureHalves("assets/LoadButtonLatest.png");
  delImage = Art::getBitmapData("assets/LoadButtonDel.png");
}

std::string LoadButton::dateText(double milliseconds) {
  // A header whose date did not read holds 0; no save is made in 1970.
  if (!(milliseconds > 0)) return Lang::text.get("load_date_unknown");
  // Nor can a damaged one say a date past what the clock counts (infinity,
  // or a number past 2^63 seconds, which would not convert).
  const double wholeSeconds = std::floor(milliseconds / 1000);
  if (!(wholeSeconds < 9.2e18)) return Lang::text.get("load_date_unknown");
  const std::time_t seconds = static_cast<std::time_t>(wholeSeconds);
  std::tm local{};
  if (localtime_r(&seconds, &local) == nullptr) return Lang::text.get("load_date_unknown");
  char text[32] = {};
  if (std::strftime(text, sizeof text, "%m/%d %H:%M", &local) == 0)
    return Lang::text.get("load_date_unknown");
  return text;
}

std::string LoadButton::labelText(const save::SaveHeader& header, bool damaged) {
  const std::string first = damaged ? Lang::text.get("load_damaged") : dateText(header.date);
  return first + "\n" + Num::formatInt(header.money) + "C";
}

LoadButton::LoadButton(std::shared_ptr<const LoadTabTemplate> tabTemplate_,
                       const std::shared_ptr<LoadButton>& parentButton_,
                       std::shared_ptr<save::SaveNode> saveNode_, int32_t track_, ClickHandler whenClick_,
                       bool damaged_)
    : saveNode(std::move(saveNode_)),
      whenClick(std::move(whenClick_)),
      track(track_),
      parentButton(parentButton_),
      tabTemplate(std::move(tabTemplate_)),
      damaged(damaged_) {
  const LoadGrid& grid = tabTemplate->grid;
  const save::SaveHeader& header = saveNode->header;
  set_name(header.isNew() ? std::string("load_NEW") : "load_" + header.id);
  const int32_t day = get_day();
  if (grid.horizontal) {
    set_x((day - 1) * grid.cellWidth + grid.gridX);
    set_y(track * grid.cellHeight + grid.gridY);
  } else {
    set_x(track * grid.cellWidth + grid.gridX);
    set_y((day - 1) * grid.cellHeight + grid.gridY);
  }

  button = ui::Button::create();
  button->set_name("button");
  button->id = header.isNew() ? std::string(save::SaveHeader::kNewId) : header.id;
  button->whenClick = [this](ui::Button&) { button_onClick(); };
  if (header.isNew()) {
    button->addMode("normal", tabTemplate->newNormalImage, tabTemplate->newPressedImage);
  } else {
    const std::shared_ptr<pxBitmapFont::PxTextField> label = loadLabel(labelText(header, damaged));
    label->set_color(damaged ? 0xCC2E2E : 0xFFFFFF);
    const bool latest = saveNode->latest;
    const auto& normal = latest ? tabTemplate->latestNormalImage : tabTemplate->setNormalImage;
    const auto& pressed = latest ? tabTemplate->latestPressedImage : tabTemplate->setPressedImage;
    label->set_x(std::floor(LoadGrid::kButtonWidth / 2.0 - label->finalWidth / 2.0));
    label->set_y(std::floor(normal->get_height() / 2.0 - label->finalHeight / 2.0));
    button->addMode("normal", normal, pressed).addOverlay(label).apply();
    auto mark = std::make_shared<kit::Bitmap>(tabTemplate->delImage);
    mark->set_name("deleteMark");
    button->addMode("deleting", normal, pressed).addOverlay(label).addOverlay(mark);
  }
  addChild(button);
}

LoadButton::~LoadButton() { dispose(); }

int32_t LoadButton::get_day() const { return saveNode->header.day; }

void LoadButton::setMode(LoadMode mode) {
  button->set_mode(mode == LoadMode::DELETING ? "deleting" : "normal");
}

void LoadButton::lerpFrom(const kit::Point& point) {
  const kit::Point here(get_x(), get_y());
  const double d = std::hypot(point.x - here.x, point.y - here.y);
  if (d < 1) {
    drawConnectingLine();
    return;
  }
  lerpPrePos = point;
  lerpCurPos = here;
  Tweener::tween(
      HandlerKey(this, "lerpPos"), [this](double t) { lerpPos(t); }, kGlideTime);
  set_x(point.x);
  set_y(point.y);
}

void LoadButton::lerpPos(double t) {
  const double e = Util::smootherstep(0, 1, t);
  set_x(Util::lerp(lerpPrePos.x, lerpCurPos.x, e));
  set_y(Util::lerp(lerpPrePos.y, lerpCurPos.y, e));
  if (t <= 0) get_graphics().clear();
  if (t >= 1) drawConnectingLine();
}

void LoadButton::drawConnectingLine() {
  const std::shared_ptr<LoadButton> parent = parentButton.lock();
  if (!parent) return;
  const LoadGrid& grid = tabTemplate->grid;
  const double w = tabTemplate->newNormalImage->get_width();
  const double h = tabTemplate->newNormalImage->get_height();
  const int32_t dd = get_day() - parent->get_day();
  const int32_t dt = track - parent->track;
  kit::Graphics& g = get_graphics();
  const ui::DottedLineDrawer& line = tabTemplate->dottedLineDrawer;
  if (grid.horizontal) {
    const double cy = std::floor(LoadGrid::kButtonHeight / 2.0);
    if (dt == 0) {
      // To the right edge of the parent's cell: the cell before for a save
      // of the next day, further back when days lie between them.
      line.draw(g, kit::Point(-1, cy), kit::Point(w - dd * grid.cellWidth, cy));
    } else {
      const double gx = std::floor(w / 2 - dd * grid.cellWidth);
      const double gy = std::floor(h - dt * grid.cellHeight);
      line.draw(g, kit::Point(-1, cy), kit::Point(gx, cy));
      line.draw(g, kit::Point(gx, cy), kit::Point(gx, gy));
    }
  } else {
    const double cx = std::floor(LoadGrid::kButtonWidth / 2.0);
    if (dt == 0) {
      line.draw(g, kit::Point(cx, -1), kit::Point(cx, h - dd * grid.cellHeight));
    } else {
      const double gx = std::floor(w - dt * grid.cellWidth);
      const double gy = std::floor(h / 2 - dd * grid.cellHeight);
      line.draw(g, kit::Point(cx, -1), kit::Point(cx, gy));
      line.draw(g, kit::Point(cx, gy), kit::Point(gx, gy));
    }
  }
}

bool LoadButton::getMatches(const LoadButton& other) const {
  return saveNode->header.id == other.saveNode->header.id;
}

void LoadButton::button_onClick() {
  if (whenClick) whenClick(saveNode);
}

void LoadButton::dispose() {
  if (disposed_) return;
  disposed_ = true;
  Tweener::stop(HandlerKey(this, "lerpPos"));
  whenClick = nullptr;
  if (button) button->dispose();
  get_graphics().clear();
}

}  // namespace screen
