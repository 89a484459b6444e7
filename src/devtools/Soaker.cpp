#include "devtools/Soaker.h"

std::shared_ptr<Soaker> Soaker::start(const std::string& soakId) {
  instance = std::make_shared<Soaker>(soakId);
  active = true;
  return instance;
}

void Soaker::reset() {
  active = false;
  testStash = false;
  instance.reset();
}
