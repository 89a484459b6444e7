/*
 * Adds a caption, a song and button sounds to a card that already exists. The constructor hangs
 * the caption on the card, starts the song and registers stage listeners; the frame listener then
 * drives both Music and Speaker. Dispose undoes this and may run twice, as the destructor calls it
 * too.
 */
#include "shell/screen/testcard/TestCardMedia.h"

#include "kit/Event.h"
#include "kit/MouseEvent.h"
#include "kit/Sprite.h"
#include "kit/Stage.h"
#include "media/Music.h"
#include "media/PxTextAlign.h"
#include "media/PxTextField.h"
#include "media/Speaker.h"
#include "media/UtilMedia.h"

namespace {

// The x of 390 is shared by the lines, while y counts from the caption's own top at 96: a line at
// 24 appears at 120 on the card.
std::shared_ptr<pxBitmapFont::PxTextField> makeLine(const std::string& font, const std::string& text,
                                                    int32_t color, double y) {
  auto field = std::make_shared<pxBitmapFont::PxTextField>(Util::getFont(font));
  field->set_color(color);
  field->set_text(text);
  field->set_x(390);
  field->set_y(y);
  return field;
}

}  // namespace

TestCardMedia::TestCardMedia(kit::Stage& stage, kit::Sprite& card)
    : stage_(&stage), music_(std::make_unique<Music>()), caption_(std::make_shared<kit::Sprite>()) {
  caption_->set_name("caption");
  caption_->addChild(makeLine("title_news", "CHECKPOINT", 0xF0E0C0, 0));
  caption_->addChild(makeLine("ui_large", "Welcome to the checkpoint.", 0xFFFFFF, 24));
  caption_->addChild(makeLine("small_tight", "Drawn in the game's own fonts.", 0xA0B0C0, 40));
  caption_->set_y(96);
  card.addChild(caption_);

  music_->play("Theme");
  listeners_.push_back(stage.addEventListener(kit::Event::ENTER_FRAME, [this](kit::Event&) {
    music_->onEnterFrame();
    Speaker::onEnterFrame();
  }));
  listeners_.push_back(
      stage.addEventListener(kit::MouseEvent::MOUSE_DOWN, [](kit::Event&) { Speaker::play("button-down"); }));
  listeners_.push_back(
      stage.addEventListener(kit::MouseEvent::MOUSE_UP, [](kit::Event&) { Speaker::play("button-up"); }));
}

TestCardMedia::~TestCardMedia() { dispose(); }

void TestCardMedia::dispose() {
  // The frame listener uses music_ through this, so the listeners go before anything else is torn
  // down.
  for (auto& handle : listeners_) handle.remove();
  listeners_.clear();
  if (music_) music_->stop();
  // Speaker is shared by the whole program, so this also silences sounds that were started
  // elsewhere.
  Speaker::stopAll();
  if (caption_ && caption_->get_parent()) caption_->get_parent()->removeChild(*caption_);
  caption_.reset();
  stage_ = nullptr;
}
