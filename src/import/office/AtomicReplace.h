#pragma once
// Writers put a document beside its target under a temporary name and rename it into
// place, so a failure never leaves a half-written file under the target's name.

#include "base/Result.h"

#include <QString>

namespace orv::office {

// A fresh, unused name in the folder of `target`.
Result<QString> temporarySibling(const QString &target);
// Renames `temporary` over `target` (replacing it); removes `temporary` on failure.
Status replaceWith(const QString &temporary, const QString &target);

} // namespace orv::office
