/*
 * Holds a single set of hooks for the whole program; install replaces it entirely, and soaking is
 * false while its hook is unset.
 */
#include "shell/DevHooks.h"

#include <utility>

namespace {

DevHooks::Set& installed() {
  static DevHooks::Set hooks;
  return hooks;
}

}  // namespace

void DevHooks::install(Set hooks) { installed() = std::move(hooks); }

const DevHooks::Set& DevHooks::get() { return installed(); }

bool DevHooks::soaking() {
  const Set& hooks = installed();
  return hooks.soaking && hooks.soaking();
}
