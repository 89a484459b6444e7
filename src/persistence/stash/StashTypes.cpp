/*
 * Holds one shared list of registrar functions and the type registry made from it. Adding a
 * function drops the built registry, and the next call to registry() makes it again from the
 * frame's types and then the list.
 */
#include "persistence/stash/StashTypes.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "persistence/stash/RerivItate.h"
#include "persistence/stash/SerialPoint.h"
#include "persistence/stash/StashedBooth.h"
#include "persistence/stash/StashedBorder.h"
#include "persistence/stash/StashedDayScreen.h"
#include "persistence/stash/StashedGame.h"

namespace stash {

namespace {

struct Table {
  std::vector<StashTypes::Registrar> registrars;
  // Built on first use after a change.
  std::unique_ptr<kit::SerialRegistry> registry;
};

Table& table() {
  // Made on the first call, so add() also works while other static objects are still being set up.
  static Table t;
  return t;
}

template <size_t N>
std::vector<kit::SerialRegistry::Constructor> constructors(const char* const (&names)[N]) {
  std::vector<kit::SerialRegistry::Constructor> list;
  for (const char* name : names) list.push_back({name, 0});
  return list;
}

}  // namespace

void StashTypes::add(Registrar registrar) {
  Table& t = table();
  if (registrar == nullptr ||
      std::find(t.registrars.begin(), t.registrars.end(), registrar) != t.registrars.end()) {
    return;
  }
  t.registrars.push_back(registrar);
  // This destroys the built registry, so a reference that registry() returned earlier must not be
  // used after a new part is added.
  t.registry.reset();
}

const kit::SerialRegistry& StashTypes::registry() {
  Table& t = table();
  if (!t.registry) {
    // Built aside and stored only when complete: if a registrar throws, no half-filled registry
    // stays behind and the next call starts afresh.
    auto made = std::make_unique<kit::SerialRegistry>();
    registerRecords(*made);
    for (const Registrar registrar : t.registrars) registrar(*made);
    t.registry = std::move(made);
  }
  return *t.registry;
}

void StashTypes::registerRecords(kit::SerialRegistry& registry) {
  registry.addClass<StashedGame>(StashedGame::kClassName);
  registry.addClass<StashedDayScreen>(StashedDayScreen::kClassName);
  registry.addClass<StashedBooth>(StashedBooth::kClassName);
  registry.addClass<RerivItate>(RerivItate::kClassName);
  registry.addClass<SerialPoint>(SerialPoint::kClassName);
  registry.addClass<StashedBorder>(StashedBorder::kClassName);
  registry.addEnum("stash.Screen", constructors(StashedGame::kScreenNames));
  registry.addEnum("booth.State", constructors(RerivItate::kStateNames));
  registry.addEnum("booth.Placement", constructors(RerivItate::kPlacementNames));
}

void StashTypes::reset() {
  table().registrars.clear();
  table().registry.reset();
}

}  // namespace stash
