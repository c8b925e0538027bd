#pragma once
// The steps that put a whole draft in place as a line's take, in the order that keeps a
// whole take under the line's name at every instant: the earlier take files get a
// second name in BU_Takes and stay where they are; then the draft replaces the take in
// one atomic rename and the folder is flushed. Each step can be undone, newest first.
// The save and the start's recovery of drafts both go through here.

#include "base/Result.h"
#include "take/files/TakeBackUps.h"
#include "recorder/core/LengthMark.h"
#include "take/files/TakePaths.h"

#include <QStringList>

#include <optional>
#include <vector>

namespace orv::take {

class TakeSaveSteps {
public:
    TakeSaveSteps(TakePaths paths, bool taggedByRenaming);
    TakeSaveSteps(const TakeSaveSteps &) = delete;
    TakeSaveSteps &operator=(const TakeSaveSteps &) = delete;

    const QString &target() const { return m_target; }

    // Keeps the earlier take files (under either of the line's names) in BU_Takes.
    Status backUpEarlier(KeptAs kept = KeptAs::SameFile);

    // The whole, flushed draft at `draft` becomes the take: a second hidden name of it
    // (where links are refused, a length mark) stays until finish(), so a Duration cut
    // off later can be stored at the next start; the other name of the line (plain or
    // TAG_) goes, kept in BU_Takes.
    Status place(const QString &draft);
    // The draft holds the take's name (also when a step after the rename failed).
    bool placed() const { return m_placed; }

    // Everything done so far is taken back, newest first: the earlier take is under
    // its name again and no back-up made here is left.
    void undo();

    // The save is complete: the hidden second name (or the length mark) goes.
    void finish();
    // The take is in place but its Duration cannot be stored now (the database refused
    // it): a length mark is left, so the next start, or the next save into the folder,
    // stores the take's length. Where not even the mark can be made, the hidden second
    // name stays and says the same.
    void leaveDurationWaiting();

    QStringList backUps() const;

private:
    struct BackUp {
        QString from; // the line's take file
        QString path; // its name in BU_Takes
        bool made;    // made here (else it was there before, and stays)
    };
    const BackUp *backUpOf(const QString &take) const;

    TakePaths m_paths;
    QString m_target;
    QString m_other;
    std::vector<BackUp> m_backUps;
    QString m_mark;
    std::optional<LengthMark> m_lengthMark;
    bool m_placed = false;
    bool m_otherRemoved = false;
};

} // namespace orv::take
