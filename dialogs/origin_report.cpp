/*
 * Keeps one pointer for the whole program, without owning the keeper, and moves each reported
 * origin into it.
 */
#include "dialogs/origin_report.h"

#include <utility>

namespace quno {

namespace {

// Returned by reference so that SetOriginKeeper can assign through it.
OriginKeeper*& Keeper() {
  static OriginKeeper* keeper = nullptr;
  return keeper;
}

}  // namespace

void SetOriginKeeper(OriginKeeper* keeper) {
  Keeper() = keeper;
}

OriginKeeper* GetOriginKeeper() {
  return Keeper();
}

void ReportOrigin(ImageOrigin origin) {
  if (OriginKeeper* keeper = Keeper()) keeper->KeepOrigin(std::move(origin));
}

}  // namespace quno
