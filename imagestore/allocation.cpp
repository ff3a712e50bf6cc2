#include "imagestore/allocation.h"

#include "imaging/plane.h"

namespace quno {

namespace {

// Successful allocations still to go before the simulated failure; negative when none is due.
int successesBeforeFailure = -1;

}  // namespace

bool detail::TakeSimulatedFailure() {
  if (successesBeforeFailure < 0) return false;
  return successesBeforeFailure-- == 0;
}

bool TryResizePlane(std::vector<unsigned char>& plane, int xsize, int ysize) {
  return TryResize(plane, PlaneSamples(xsize, ysize));
}

void SimulateAllocationFailure(int successes) {
  successesBeforeFailure = successes;
}

bool AllocationFailurePending() {
  return successesBeforeFailure >= 0;
}

void CancelAllocationFailure() {
  successesBeforeFailure = -1;
}

}  // namespace quno
