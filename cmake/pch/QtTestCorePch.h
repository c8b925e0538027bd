// What every Qt Test program without Qt Gui parses: precompiled once and shared.
#pragma once

#include <QtTest>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>
