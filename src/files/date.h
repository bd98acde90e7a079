// The current date, as the printed page's header gives it.
#pragma once

#include <string>

namespace pc {

// The current date as "MM-DD-YYYY" in local time; when SOURCE_DATE_EPOCH
// holds a decimal count of seconds since 1970, that instant in UTC instead.
std::string date_text();

}  // namespace pc
