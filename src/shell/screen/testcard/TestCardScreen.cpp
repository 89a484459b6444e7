#include "shell/screen/testcard/TestCardScreen.h"

#include "core/Util.h"
#include "kit/Keyboard.h"
#include "kit/KeyboardEvent.h"
#include "kit/Sprite.h"
#include "kit/Stage.h"
#include "shell/screen/ScreenHost.h"
#include "shell/screen/testcard/TestCard.h"
#include "shell/screen/testcard/TestCardMedia.h"

namespace screen {

TestCardScreen::TestCardScreen(ScreenHost& host) : GameScreen(host) {
  set_name("testCardScreen");
  const auto stage = Util::get_stage();
  if (!stage) return;
  // The card quits through the game's key routing (onKeyDown) rather than
  // its own listener, so that the game stores what it must first.
  card_ = std::make_unique<TestCard>(*stage, nullptr);
  const auto content = card_->gameObject();
  if (content->get_parent() != nullptr) content->get_parent()->removeChild(*content);
  addChild(content);
  // The game draws its own pointer: the card's cross stays off the stage.
  const auto& pointer = card_->pointer();
  if (pointer->get_parent() != nullptr) pointer->get_parent()->removeChild(*pointer);
  media_ = std::make_unique<TestCardMedia>(*stage, *content);
}

TestCardScreen::~TestCardScreen() = default;

void TestCardScreen::onKeyDown(kit::KeyboardEvent& event) {
  if (event.keyCode == kit::Keyboard::ESCAPE) host().quit();
}

void TestCardScreen::disposeGameScreen() {
  if (media_) media_->dispose();
  if (card_) card_->dispose();
  media_.reset();
  card_.reset();
  removeChildren();
  GameScreen::disposeGameScreen();
}

}  // namespace screen
