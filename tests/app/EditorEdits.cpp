/*
 * Drives the built-in editor the way a user does, through the named controls of the program frame.
 * openTakeInEditor selects the WAV editor option, clicks Edit, and waits until the status label
 * reads idle and the length box is filled. insertSilenceAndCut relies on that loaded page. It
 * clicks in the waveform, types the silence amount and runs Insert Silence. It then drags a
 * selection and runs Cut. Both edits go through runEdit, which reads the length box before its
 * click and polls until the text changes. Every wait gives up after the shared event deadline.
 */
#include "EditorEdits.h"
#include "EventDeadline.h"

#include "audio/ui/WaveformView.h"

#include "Controls.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QtTest>

namespace orv::test {

namespace {

const int kDeadlineMs = orv::test::kEventDeadlineMs;

QString shownLength(const QWidget *frame, const char *box)
{
    return control<QLineEdit>(frame, QString::fromLatin1(box))->text();
}

// The waveform in view, as a user scrolls to it on a small screen.
audio::WaveformView *waveform(QWidget *frame)
{
    auto *view = control<audio::WaveformView>(frame, QStringLiteral("EDT"));
    // The scroll area is only looked for by name; when there is none, the view is returned as it
    // is.
    if (auto *scroll = frame->findChild<QScrollArea *>(QStringLiteral("screenFitScroll")))
        scroll->ensureWidgetVisible(view, 0, 0);
    return view;
}

// Runs an edit command and waits until the editor shows the new length, which it
// does once the edit went over to the take that a save writes and was analysed.
QString runEdit(QWidget *frame, const char *command, QString &length)
{
    const QString before = shownLength(frame, "txbDuration_7");
    control<QAbstractButton>(frame, QString::fromLatin1(command))->click();
    // Each poll copies the box into `length`, so when the wait succeeds the caller already holds
    // the new length.
    const bool done = QTest::qWaitFor([&] {
        length = shownLength(frame, "txbDuration_7");
        return length != before;
    }, kDeadlineMs);
    // An empty text means the length changed before the deadline ran out.
    return done ? QString() : QStringLiteral("%1 left the length at %2").arg(command, before);
}

} // namespace

bool editorShown(const QWidget *frame)
{
    // isHidden looks only at the page's own hidden flag, so the answer does not depend on whether
    // the frame itself is shown.
    return !control(frame, QStringLiteral("frEditor"))->isHidden();
}

QString openTakeInEditor(QWidget *frame)
{
    // The option is set before the click so that cbEdit acts on it.
    control<QAbstractButton>(frame, QStringLiteral("opWAVEditor_0"))->setChecked(true);
    control<QAbstractButton>(frame, QStringLiteral("cbEdit"))->click();
    if (!editorShown(frame))
        return QStringLiteral("the editor page did not open");
    // Both conditions must hold at once: the status alone can read idle before the length box has
    // been filled.
    const bool loaded = QTest::qWaitFor([&] {
        return control<QLabel>(frame, QStringLiteral("lbStatus"))->text() == QLatin1String("Status: Idle")
               && !shownLength(frame, "txbDuration_7").isEmpty();
    }, kDeadlineMs);
    return loaded ? QString() : QStringLiteral("the editor did not load the take");
}

QString insertSilenceAndCut(QWidget *frame, int silenceMs, QString &length)
{
    audio::WaveformView *view = waveform(frame);
    const QPoint at(view->xAt(100), view->height() / 2);
    QTest::mouseClick(view, Qt::LeftButton, {}, at);
    control<QLineEdit>(frame, QStringLiteral("txbInsertSilence"))->setText(QString::number(silenceMs));
    if (QString failed = runEdit(frame, "cbInsertSilence", length); !failed.isEmpty())
        return failed;
    // The view is fetched again after the first edit so that it is scrolled into view once more
    // before the drag.
    view = waveform(frame);
    const int from = view->xAt(0);
    const int to = view->xAt(50);
    // If xAt(50) is not to the right of xAt(0), the drag would select nothing and Cut would leave
    // the length unchanged.
    if (to <= from)
        return QStringLiteral("the waveform is too narrow to select in");
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(from, view->height() / 2));
    QTest::mouseMove(view, QPoint(to, view->height() / 2));
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(to, view->height() / 2));
    return runEdit(frame, "cbCut", length);
}

} // namespace orv::test
