// The list of input kinds of the report runner.
#include "defaultinputs.h"

#include "recordinput.h"

namespace runner {

void RegisterDefaultInputs() {
  static bool done = false;
  if (done) return;
  done = true;
  Inputs().push_back(&RecordFileInput());
}

}  // namespace runner
