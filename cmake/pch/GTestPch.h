// What every GoogleTest program parses: precompiled once and shared. Every GoogleTest
// program links Qt Core (for its QString printer), and most read files through it. Qt's
// keywords come with it: a source that uses `slots` or `emit` as a plain name compiles
// without this header (orv_keep_qt_keywords_out_of_test).
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>
