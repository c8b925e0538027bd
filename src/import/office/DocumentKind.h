#pragma once
// The three kinds of Office document the readers open.

namespace orv::office {

enum class DocumentKind { Word, Excel, PowerPoint };

} // namespace orv::office
