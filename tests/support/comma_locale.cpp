/*
 * Installs a C++ locale built from a custom facet and a C locale found by name, and checks that
 * the C one took effect.
 */
#include "tests/support/comma_locale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <locale>
#include <string>

namespace support {
namespace {

class CommaPunctuation : public std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  std::string do_grouping() const override { return "\3"; }
};

}  // namespace

CommaLocale::CommaLocale() {
  // The new locale has no name, so setlocale has to set the C side separately.
  std::locale::global(std::locale(std::locale::classic(), new CommaPunctuation));
#if defined(_WIN32)
  std::setlocale(LC_ALL, "German");
#else
  // The build compiles this locale, since a machine seldom has it installed.
  setenv("LOCPATH", CIO_LOCALES_DIR, 1);
  std::setlocale(LC_ALL, "de_DE");
  unsetenv("LOCPATH");
#endif
  EXPECT_STREQ(std::localeconv()->decimal_point, ",") << "The German locale is missing";
}

// The classic locale is named "C", so making it global also resets the C locale that setlocale
// changed.
CommaLocale::~CommaLocale() { std::locale::global(std::locale::classic()); }

}  // namespace support
