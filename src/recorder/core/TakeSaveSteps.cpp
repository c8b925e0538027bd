#include "recorder/core/TakeSaveSteps.h"

#include "base/DraftFile.h"
#include "base/SafeFiles.h"
#include "take/files/TakeBackUps.h"

#include <QFile>

#include <cerrno>
#include <unistd.h>

#include <utility>

namespace orv::take {

namespace {

void removeName(const QString &path)
{
    ::unlink(QFile::encodeName(path).constData());
}

} // namespace

TakeSaveSteps::TakeSaveSteps(TakePaths paths, bool taggedByRenaming)
    : m_paths(std::move(paths)),
      m_target(m_paths.target(taggedByRenaming)),
      m_other(taggedByRenaming ? m_paths.wav : m_paths.tag)
{
}

const TakeSaveSteps::BackUp *TakeSaveSteps::backUpOf(const QString &take) const
{
    for (const BackUp &backUp : m_backUps)
        if (backUp.from == take)
            return &backUp;
    return nullptr;
}

QStringList TakeSaveSteps::backUps() const
{
    QStringList paths;
    for (const BackUp &backUp : m_backUps)
        paths << backUp.path;
    return paths;
}

Status TakeSaveSteps::backUpEarlier(KeptAs kept)
{
    for (const QString *earlier : {&m_target, &m_other}) {
        if (!entryExists(*earlier))
            continue;
        auto backUp = linkToBackUps(m_paths, *earlier, kept);
        if (!backUp)
            return backUp.error();
        m_backUps.push_back({*earlier, backUp->path, backUp->made});
    }
    return {};
}

Status TakeSaveSteps::place(const QString &draft)
{
    // Where links are refused a length mark says the same. Without either (no room
    // even for the mark) only a Duration cut off after this step is not stored at the
    // next start: the take itself is whole.
    if (auto mark = files::linkAsDraft(draft, m_target))
        m_mark = *mark;
    else if (auto marked = LengthMark::beside(m_target))
        m_lengthMark.emplace(std::move(*marked));
    if (Status replaced = files::replaceAtomically(draft, m_target); !replaced)
        return replaced;
    m_placed = true;
    // The line keeps one take: the other name goes only when it is kept in BU_Takes.
    if (entryExists(m_other) && backUpOf(m_other)) {
        if (::unlink(QFile::encodeName(m_other).constData()) != 0)
            return fail(files::systemFailure("Removing", m_other, errno));
        m_otherRemoved = true;
    }
    return files::syncFolder(m_paths.folder);
}

void TakeSaveSteps::undo()
{
    if (!m_mark.isEmpty())
        removeName(std::exchange(m_mark, QString()));
    // A back-up goes back through a hidden second name beside the take, so its name in
    // BU_Takes is removed only once the take is under its own name again.
    const auto putBack = [](const BackUp &backUp, bool replace) {
        auto beside = files::linkAsDraft(backUp.path, backUp.from);
        const QString from = beside ? *beside : (backUp.made ? backUp.path : QString());
        if (from.isEmpty())
            return false;
        const Status back = replace ? files::replaceAtomically(from, backUp.from)
                                    : files::moveWithoutReplacing(from, backUp.from);
        if (!back && beside)
            removeName(*beside);
        return back.ok();
    };
    for (auto it = m_backUps.rbegin(); it != m_backUps.rend(); ++it) {
        bool inPlace = true;
        if (it->from == m_target && m_placed)
            inPlace = putBack(*it, true);
        else if (it->from == m_other && m_otherRemoved)
            inPlace = putBack(*it, false);
        if (it->made && inPlace && entryExists(it->path))
            removeName(it->path);
    }
    // No earlier take: the new one was placed under a free name just now.
    if (m_placed && !backUpOf(m_target))
        removeName(m_target);
    m_backUps.clear();
    m_placed = false;
    m_otherRemoved = false;
    m_lengthMark.reset(); // last: whatever is in place now, its length is right to store
}

void TakeSaveSteps::leaveDurationWaiting()
{
    // The save's own mark goes only once the one that says why the Duration waits is
    // on disk; without room for it the save's own mark (or second name) says enough.
    auto waiting = LengthMark::waiting(m_target);
    if (!waiting) {
        if (m_lengthMark)
            m_lengthMark->leave();
        m_lengthMark.reset();
        return;
    }
    waiting->leave();
    m_lengthMark.reset();
    // A second name would hold this very take when another replaces it, and look like
    // an older draft then; the mark says what is needed.
    if (!m_mark.isEmpty())
        removeName(std::exchange(m_mark, QString()));
}

void TakeSaveSteps::finish()
{
    if (!m_mark.isEmpty())
        removeName(std::exchange(m_mark, QString()));
    m_lengthMark.reset();
}

} // namespace orv::take
