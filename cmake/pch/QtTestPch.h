// What every Qt Test program with windows parses: precompiled once and shared.
#pragma once

#include <QtTest>
#include <QtWidgets>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>
