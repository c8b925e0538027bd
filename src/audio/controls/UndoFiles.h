#pragma once
// The sound editor's undo store: long undo copies (an edit over a whole take) go to
// files in a scratch folder of their own, made beside the take (or in the system's
// temporary folder when that cannot be), so editing a long take never holds it twice
// in memory. Each file goes when the undo history drops its copy; the scratch folder
// goes with reset() and with the store.

#include "audio/dsp/UndoStack.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace orv::audio {

class UndoFiles : public UndoStore {
public:
    // Copies from this size on go to a file.
    static constexpr size_t kKeepsFrom = size_t(16) << 20;

    UndoFiles();
    ~UndoFiles() override;

    // Drops the scratch folder (every copy must be gone by then); the next one is made
    // in `folder`, else in the system's temporary folder.
    void reset(const QString &folder = {});
    void setKeepsFrom(size_t bytes) { m_keepsFrom = bytes; }
    size_t keepsFrom() const override { return m_keepsFrom; }
    std::unique_ptr<UndoPiece> newPiece() override;

    // Why the last copy could not be kept or read back.
    QString reason() const { return *m_reason; }
    // The scratch folder, empty until a copy has needed it.
    QString scratchPath() const { return m_scratch ? m_scratch->path() : QString(); }

private:
    bool makeScratch();
    QString m_folder;
    size_t m_keepsFrom = kKeepsFrom;
    std::unique_ptr<QTemporaryDir> m_scratch;
    std::shared_ptr<QString> m_reason;
};

} // namespace orv::audio
