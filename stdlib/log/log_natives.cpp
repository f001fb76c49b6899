// log natives: the time stamp of a log line.
#include <sys/time.h>

#include <cstdio>
#include <ctime>

#include "interp/vm/native.h"
#include "stdlib/bind.h"
#include "stdlib/natives.h"

namespace zerl::stdlib {

void register_log_natives() {
  // p holds the flag word and r receives the string; with no date or time bit set the result is
  // empty.
  stdlib::native("log", "timestamp", [](const void* p, void* r) {
    int64_t flag = *static_cast<const int64_t*>(p);
    timeval tv;
    gettimeofday(&tv, nullptr);
    tm t;
    if (flag & 32)  // LUTC
      gmtime_r(&tv.tv_sec, &t);
    else
      localtime_r(&tv.tv_sec, &t);
    // The longest usual stamp is 27 characters: 11 for the date, 8 for the time, 7 for the
    // microseconds and a final space.
    char buf[64];
    int n = 0;
    if (flag & 1) n += std::snprintf(buf + n, sizeof buf - n, "%04d/%02d/%02d ", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
    // Asking for microseconds (4) prints the time as well, even when bit 2 is clear.
    if (flag & (2 | 4)) {
      n += std::snprintf(buf + n, sizeof buf - n, "%02d:%02d:%02d", t.tm_hour, t.tm_min, t.tm_sec);
      if (flag & 4) n += std::snprintf(buf + n, sizeof buf - n, ".%06ld", long(tv.tv_usec));
      n += std::snprintf(buf + n, sizeof buf - n, " ");
    }
    *static_cast<rt::GoString*>(r) = vm::gostr(std::string_view(buf, size_t(n)));
  });
}

}  // namespace zerl::stdlib
