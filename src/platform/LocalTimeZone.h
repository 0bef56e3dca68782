#pragma once

// Local times are converted by the C library, which, while TZ is not set, looks at
// /etc/localtime again at every conversion (a file status a time: hundreds of thousands in a
// day end). Naming that same file in TZ makes it read once.
namespace LocalTimeZone {

// Sets TZ to ":/etc/localtime" when it is not set. First thing in main, before any thread.
void readOnce();

} // namespace LocalTimeZone
