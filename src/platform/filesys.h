// Helpers shared by the path mapping and the numbered files. Internal to
// the platform layer.
#pragma once

#include <string>

namespace pc::detail {

// Host folder that stands for C:\ ("/" or $MODALIS_ROOT without a trailing slash).
std::string host_root();
// The host path itself when it exists, else the same path with every
// component that does not exist replaced by a case-insensitive match.
std::string resolve_host(const std::string& host);
// Run-time error number for a failed host call; `not_found` is used for ENOENT.
int error_from_errno(int err, int not_found);

}  // namespace pc::detail
