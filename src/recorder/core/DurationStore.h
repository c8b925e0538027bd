#pragma once
// Where the Duration of a saved take goes (the Script table).

#include "base/Result.h"

#include <QString>

namespace orv::take {

class DurationStore {
public:
    virtual ~DurationStore() = default;
    virtual Status storeDuration(const QString &fileName, const QString &duration) = 0;
};

} // namespace orv::take
