/*
 * Keeps undo copies of large edits in files: newPiece makes one scratch folder on first need,
 * beside the take if it can, else in the temporary folder, and gives each copy its own temporary
 * file there. Every piece shares the owner's reason string, so a failed write, flush or read in
 * any piece is what the owner reports afterwards. reset drops the scratch folder and sets where
 * the next one goes.
 */
#include "audio/controls/UndoFiles.h"

#include <QDir>
#include <QTemporaryFile>

namespace orv::audio {

namespace {

// QTemporaryDir fills the XXXXXX with random characters, so each scratch folder has its own name.
const char *const kScratchPattern = "/.orvane-undo-XXXXXX";

// One copy in a file of the scratch folder, removed with the piece. The file has no
// name where the system allows it (so a crash leaves nothing behind): reasons name
// the folder.
class UndoFile : public UndoPiece {
public:
    // The file's name template lies in the scratch folder; the native form of the folder serves
    // only in messages.
    UndoFile(const QString &folder, std::shared_ptr<QString> reason)
        : m_folder(QDir::toNativeSeparators(folder)), m_file(folder + QStringLiteral("/undo-XXXXXX.raw")),
          m_reason(std::move(reason))
    {
    }
    bool open()
    {
        // failed records the reason and returns false, so each of these expressions both reports
        // and fails.
        return m_file.open() ||
               failed(QStringLiteral("a file cannot be made in %1: %2").arg(m_folder, m_file.errorString()));
    }
    bool append(const void *data, size_t bytes) override
    {
        // A short write counts as a failure.
        return m_file.write(static_cast<const char *>(data), qint64(bytes)) == qint64(bytes) || writeFailed();
    }
    bool finish() override { return m_file.flush() || writeFailed(); }
    bool read(size_t offset, void *data, size_t bytes) const override
    {
        // Each read seeks first, so any part of a piece can be read back in any order.
        return (m_file.seek(qint64(offset)) &&
                m_file.read(static_cast<char *>(data), qint64(bytes)) == qint64(bytes)) ||
               failed(QStringLiteral("a file in %1 cannot be read: %2").arg(m_folder, m_file.errorString()));
    }

private:
    bool writeFailed() const
    {
        return failed(QStringLiteral("a file in %1 cannot be written: %2").arg(m_folder, m_file.errorString()));
    }
    bool failed(const QString &reason) const
    {
        *m_reason = reason;
        return false;
    }
    QString m_folder;
    // Mutable because the const read still moves the file's position.
    mutable QTemporaryFile m_file;
    std::shared_ptr<QString> m_reason;
};

} // namespace

UndoFiles::UndoFiles() : m_reason(std::make_shared<QString>()) {}

UndoFiles::~UndoFiles() = default;

void UndoFiles::reset(const QString &folder)
{
    m_scratch.reset();
    m_folder = folder;
}

bool UndoFiles::makeScratch()
{
    // A valid folder, once made, is reused for every later piece until reset.
    if (m_scratch && m_scratch->isValid())
        return true;
    // Beside the take when its folder takes files, else in the temporary folder.
    for (const QString &folder : {m_folder, QDir::tempPath()}) {
        // An empty folder, as when none was set, is skipped.
        if (folder.isEmpty())
            continue;
        m_scratch = std::make_unique<QTemporaryDir>(folder + QLatin1String(kScratchPattern));
        if (m_scratch->isValid())
            return true;
        *m_reason = QStringLiteral("no folder for it can be made in %1: %2")
                        .arg(QDir::toNativeSeparators(folder), m_scratch->errorString());
    }
    // Both places failed; the reason from the last attempt stays for the caller of newPiece.
    m_scratch.reset();
    return false;
}

std::unique_ptr<UndoPiece> UndoFiles::newPiece()
{
    if (!makeScratch())
        return nullptr;
    auto piece = std::make_unique<UndoFile>(m_scratch->path(), m_reason);
    // Null tells the caller the copy cannot be kept, with the reason already recorded.
    if (!piece->open())
        return nullptr;
    return piece;
}

} // namespace orv::audio
