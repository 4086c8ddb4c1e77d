// The locale of a host that writes one and a half as "1,5".
#pragma once

namespace support {

/// While one lives, the process's C and C++ locales have a decimal comma, and the C++ one groups
/// thousands with points. The running test fails if the locale can't be set.
class CommaLocale {
 public:
  CommaLocale();
  CommaLocale(const CommaLocale&) = delete;
  CommaLocale& operator=(const CommaLocale&) = delete;
  ~CommaLocale();
};

}  // namespace support
