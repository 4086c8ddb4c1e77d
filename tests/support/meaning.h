// What a COLLADA file means, worked out from its text alone. None of the library's code takes part,
// so a mistake that its reader and its writer share doesn't pass.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/xml.h"

namespace support {

/// What the visual scenes of a file show at one time, in world space with Y up. An entry, under a
/// key that names the scene and the entity, is
/// - for an instanced primitive set, every value of every corner, morphed and skinned;
/// - for a camera, its place, its aim and its up; for a light, its place and its aim;
/// - for an animated value that neither shows, such as a colour, its numbers, under the path that
///   its channels name.
using World = std::multimap<std::string, std::vector<double>>;

World WorldAt(const Xml& file, double time);

/// Whether two files show the same world at rest and at times throughout their animations.
testing::AssertionResult ShowsTheSame(std::string_view original, std::string_view saved);

/// Whether every element, attribute and text of `original` stands in `saved`, under the same
/// ancestors. Numbers are compared as floats. What may be written in another form is left to
/// ShowsTheSame: arrays, indices and channels, and, unless Y is up, whatever places or aims things.
testing::AssertionResult HoldsEverythingOf(std::string_view original, std::string_view saved);

}  // namespace support
