// The date from the host clock, or from SOURCE_DATE_EPOCH for reproducible output.
#include "files/date.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace pc {

std::string date_text() {
    std::time_t t = std::time(nullptr);
    bool utc = false;
    if (const char* sde = std::getenv("SOURCE_DATE_EPOCH"); sde && *sde) {
        // Reproducible builds: a decimal count of seconds since 1970 in UTC.
        char* end = nullptr;
        errno = 0;
        const long long v = std::strtoll(sde, &end, 10);
        if (errno == 0 && end && *end == '\0' && v >= 0) {
            t = static_cast<std::time_t>(v);
            utc = true;
        }
    }
    std::tm tm{};
    if (utc)
        gmtime_r(&t, &tm);
    else
        localtime_r(&t, &tm);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900);
    return buf;
}

}  // namespace pc
