/*
 * Lends out the run's output, which must be set first.
 */
#include "app/run_output.h"

namespace {
RunOutput* current = nullptr;
}  // namespace

RunOutput& TheRunOutput() {
  return *current;
}

void RunOutputSet(RunOutput* output) {
  // The previous output is not deleted; its owner does that.
  current = output;
}
