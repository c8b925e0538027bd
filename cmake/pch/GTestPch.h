// What every GoogleTest program parses: precompiled once and shared. No Qt header: it
// would bring Qt's keywords (`slots`, `emit`) into programs that use those words.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>
