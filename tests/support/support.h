// Everything that the tests share, in namespace `support`, with the library, GoogleTest and its
// matchers.
#pragma once

#include <cio/cio.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/comma_locale.h"
#include "tests/support/documents.h"
#include "tests/support/files.h"
#include "tests/support/query.h"
#include "tests/support/schema.h"
