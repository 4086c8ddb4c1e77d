// Small valid files of forms that exporters write and the library reads: keys with tangents of
// older forms, channels on one number, positions of two and four numbers, numbers that aren't
// finite, and what other importers stumble over. The checks that run over a folder of files meet
// each of them here first, so that their failure over a folder names a fault of the library.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace support {

struct Form {
  friend void PrintTo(const Form& form, std::ostream* out) { *out << form.name; }

  std::string name;  // A file name, without ".dae".
  std::string text;
};

std::vector<Form> Forms();

/// Names a case of a table of forms, for INSTANTIATE_TEST_SUITE_P.
std::string FormName(const testing::TestParamInfo<Form>& form);

}  // namespace support
