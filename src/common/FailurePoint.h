#pragma once

// Named steps of work that must survive the process being killed at any moment (a restore's
// swap, a backup under way). A test names one in ORVANTA_KILL_AT ("restore-linked", or
// "backup-writing#40" for the 40th time the step is reached) and the process kills itself
// there with SIGKILL, exactly between the steps, to prove that nothing is lost or left half-done.
namespace FailurePoint {

void reach(const char* name);

} // namespace FailurePoint
