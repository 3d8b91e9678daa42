// The input kinds the report runner knows, registered once.
#pragma once

namespace runner {

// Adds every known input kind to Inputs() (once; later calls do nothing).
void RegisterDefaultInputs();

}  // namespace runner
