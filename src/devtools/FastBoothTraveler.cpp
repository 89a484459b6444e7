/*
 * Builds the fast booth's two picture strips straight from the engine's state. The entrant's row
 * is built once, in its constructor, and its buttons come from getButtonNames; a click travels
 * through button_onClick to the owner's callback as the button's text. The desk instead lives on
 * and is brought up to date by update, which reuses pictures by name. Both walk engineRerivi and
 * split it by fromTraveler, so a document shows in one of the two.
 */
#include "devtools/FastBoothTraveler.h"

#include <algorithm>

#include "data/Error.h"
#include "data/Feature.h"
#include "data/FontDef.h"
#include "data/Fonts.h"
#include "devtools/FastBooth.h"
#include "entrants/Day.h"
#include "entrants/Traveler.h"
#include "entrants/face/Face.h"
#include "kit/Bitmap.h"
#include "kit/MouseEvent.h"
#include "media/PxTextField.h"
#include "papers/PaperDef.h"
#include "rules/Env.h"
#include "rules/engine/BoothEngine.h"

namespace test {

namespace {

using booth::EngineAction;

// The text is set before the field is returned, because callers place the next field by its
// finalWidth and finalHeight.
std::shared_ptr<pxBitmapFont::PxTextField> rowText(const std::string& text, uint32_t color, double x,
                                                   double y) {
  auto field = data::Fonts::get("regular_short")->makeTextField();
  field->set_color(static_cast<int32_t>(color));
  field->set_text(text);
  field->set_x(x);
  field->set_y(y);
  return field;
}

}  // namespace

bool FastBoothTraveler::isFiled(const booth::BoothEngine& engine, const std::string& idWithIndex) {
  const auto& filed = engine.confiscatedPaperIds;
  return std::find(filed.begin(), filed.end(), idWithIndex) != filed.end();
}

// Reads the engine's present state and changes nothing. Unless the entrant wants to leave early,
// engine.env must be set, as it is dereferenced unchecked; the constructor returns before this
// call when there is none.
std::vector<std::string> FastBoothTraveler::getButtonNames(const booth::BoothEngine& engine) {
  if (engine.wantLeaveEarly) return {"LEAVE"};
  std::vector<std::string> names;
  const booth::Env& env = *engine.env;
  for (const auto& paper : engine.engineRerivi) {
    if (paper->def->stampable && env.getPaperIsVisible(paper->idWithIndex)) {
      names.push_back("APPROVE");
      names.push_back("DENY");
      // One pair serves the whole visit: with two visible stampable documents the list still holds
      // a single APPROVE and DENY.
      break;
    }
  }
  for (const auto& paper : engine.engineRerivi) {
    // The name carries the id with index, so two documents of one kind get different buttons.
    if (!isFiled(engine, paper->idWithIndex) && engine.canGivePaperToTraveler(paper->idWithIndex)) {
      names.push_back("GIVE " + paper->idWithIndex);
    }
  }
  // The filer keeps passports on the days whose rule says so; without it a
  // passport to be kept could only earn a citation here.
  if (engine.day && engine.day->hasFeature(Feature::FILER) && engine.findEnginePaper("Passport") &&
      !isFiled(engine, "Passport")) {
    names.push_back("FILE Passport");
  }
  const booth::Traveler* traveler = env.traveler.get();
  if (traveler && traveler->getResponseRunOps(std::string("TimeBomb-Opened")))
    names.push_back("TIMEBOMB-OPEN");
  if (traveler && traveler->getResponseRunOps(std::string("TimeBomb-Disarmed"))) {
    names.push_back("TIMEBOMB-DISARM");
  }
  if (env.hasErrors(true) && engine.day && engine.day->hasFeature(Feature::INSPECT)) {
    names.push_back("INTERROGATE");
  }
  if (engine.getEnabled(EngineAction::DETAIN)) names.push_back("DETAIN");
  if (engine.getEnabled(EngineAction::SEARCH)) names.push_back("SEARCH");
  if (engine.getEnabled(EngineAction::FINGERPRINT)) names.push_back("FINGERPRINT");
  return names;
}

FastBoothTraveler::FastBoothTraveler(const booth::BoothEngine& engine, WhenClickButton whenClickButton)
    : whenClickButton(std::move(whenClickButton)) {
  set_name("traveler");
  const auto font = data::Fonts::get("regular_short");
  const booth::Traveler* traveler = engine.env ? engine.env->traveler.get() : nullptr;
  // Leaves the row without children or listeners; the rest of the constructor relies on both the
  // environment and the entrant.
  if (traveler == nullptr) return;
  const double pad = FastBooth::kPad;

  const auto id = rowText(traveler->specId, 0xFFFFFF, pad, 0);
  id->set_name("id");
  addChild(id);
  if (traveler->modifiedError) {
    // Starts one pad right of the id's measured width, so a long id pushes the fault along.
    const auto fault = rowText(traveler->modifiedError->id, 0xFF0000, id->get_x() + id->finalWidth + pad, 0);
    fault->set_name("fault");
    addChild(fault);
  }
  std::string who = traveler->name.getFormatted("") + " " + (traveler->male ? "M" : "F");
  if (engine.wantResist) who += " RESISTING";
  const auto name = rowText(who, 0x808080, pad, id->get_y() + id->finalHeight);
  name->set_name("name");
  addChild(name);

  // An entrant without a face still gets a child named "face", made from a null picture, and the
  // layout below goes on from its size.
  auto face = std::make_shared<kit::Bitmap>(traveler->face ? traveler->face->get_bitmapData() : nullptr);
  face->set_name("face");
  face->set_scaleX(0.5);
  face->set_scaleY(0.5);
  face->set_x(pad);
  face->set_y(pad + id->finalHeight);
  addChild(face);
  // Read after scale and position are set, so it is the edge of the halved face; the documents and
  // the buttons are both placed from it.
  const double faceBottom = face->get_y() + face->get_height();

  double x = face->get_x() + face->get_width() + pad;
  for (const auto& paper : engine.engineRerivi) {
    if (!paper->def->fromTraveler) continue;
    auto picture = std::make_shared<kit::Bitmap>(paper->def->getOuterBitmapData());
    picture->set_name(paper->idWithIndex);
    picture->set_scaleX(0.5);
    picture->set_scaleY(0.5);
    picture->set_x(x);
    // Lines the documents up by their lower edges: with faceBottom at 60, a picture 25 high after
    // scaling goes to y 35.
    picture->set_y(faceBottom - picture->get_height());
    addChild(picture);
    x += picture->get_width() + pad;
  }

  x = pad;
  const double y = faceBottom + pad;
  for (const std::string& text : getButtonNames(engine)) {
    auto button = font->makeTextField();
    button->set_color(0x000000);
    button->set_backgroundColor(static_cast<int32_t>(0xFFFFFFFFu));
    button->set_paddingX(2);
    button->set_paddingY(2);
    button->set_text(text);
    // The name is what button_onClick reads back, so it must stay equal to the text the owner
    // expects.
    button->set_name(text);
    button->set_x(x);
    button->set_y(y);
    button->set_buttonMode(true);
    button->set_useHandCursor(true);
    addChild(button);
    // The listener holds a bare pointer to this row, which is why the destructor disposes of the
    // listeners.
    eventDisposer.addMouse(*button, kit::MouseEvent::CLICK, HandlerKey(this, "button_onClick"),
                           [this](kit::MouseEvent& e) { button_onClick(e); });
    x += button->finalWidth + pad;
  }
}

FastBoothTraveler::~FastBoothTraveler() { eventDisposer.dispose(); }

void FastBoothTraveler::button_onClick(kit::MouseEvent& event) {
  const kit::DisplayObject* target = kit::DisplayObject::fromTarget(event.get_target());
  // A row without a callback, or an event whose target is no display object, is ignored.
  if (!whenClickButton || target == nullptr) return;
  // The owner replaces this row while it handles the click.
  const auto keep = sharedFromThis();
  // Callback and name are copied to locals first, so the call doesn't depend on members that may
  // change while it runs.
  const WhenClickButton callback = whenClickButton;
  const std::string name = target->get_name();
  callback(name);
}

void FastBoothTraveler::dispose() { eventDisposer.dispose(); }

// --- the desk ----------------------------------------------------------------------

FastBoothDesk::FastBoothDesk(const booth::BoothEngine& engine, double targetWidth)
    : engine(engine), targetWidth(targetWidth) {
  set_name("desk");
}

// Finds each picture by its document's id with index, makes the ones not there yet, places them
// all from the top left, then removes children that no document claimed. The engine is held by
// reference and must outlive the desk.
void FastBoothDesk::update() {
  const double pad = FastBooth::kPad;
  double x = pad;
  double y = 0;
  double lowest = 0;
  std::vector<const kit::DisplayObject*> shown;
  for (const auto& paper : engine.engineRerivi) {
    if (paper->def->fromTraveler) continue;
    std::shared_ptr<kit::DisplayObject> picture = getChildByName(paper->idWithIndex);
    // A new picture has no name until a few lines down; from then on the next update finds it
    // here.
    if (!picture) {
      picture = std::make_shared<kit::Bitmap>(paper->def->getOuterBitmapData());
      addChild(picture);
    }
    shown.push_back(picture.get());
    picture->set_name(paper->idWithIndex);
    const double scale = paper->def->hasDockPoint ? 0.5 : 0.25;
    picture->set_scaleX(scale);
    picture->set_scaleY(scale);
    // The width is the scaled one. With a pad of 4 and a desk 200 wide, a picture 60 wide due at x
    // 150 would end at 210, so it starts a new row at x 4.
    if (x + picture->get_width() > targetWidth) {
      x = pad;
      // The lowest edge of all pictures so far, not just the last one, so the new row clears the
      // tallest.
      y = lowest + pad;
    }
    picture->set_x(x);
    picture->set_y(y);
    x += picture->get_width() + pad;
    lowest = std::max(lowest, picture->get_y() + picture->get_height());
  }
  for (int32_t i = 0; i < get_numChildren();) {
    const auto child = getChildAt(i);
    if (std::find(shown.begin(), shown.end(), child.get()) == shown.end()) {
      // The index stays put after a removal because the next child moves into this place;
      // advancing would skip it.
      removeChildAt(i);
    } else {
      ++i;
    }
  }
}

}  // namespace test
