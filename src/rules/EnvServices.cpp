/*
 * Keeps one set of services for the whole program, made on first use, and passes an award on only
 * if a function is set.
 */
#include "rules/EnvServices.h"

#include <utility>

namespace booth {

namespace {

EnvServices::Services& installed() {
  static EnvServices::Services services;
  return services;
}

}  // namespace

void EnvServices::set(Services services) { installed() = std::move(services); }

void EnvServices::awardAchievement(const std::string& id) {
  if (installed().awardAchievement) installed().awardAchievement(id);
}

void EnvServices::reset() { installed() = Services(); }

}  // namespace booth
