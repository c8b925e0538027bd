// The current line's model without a window: each field signals once when it changes
// and never when written with the value it holds, the line is published whole with one
// signal, the moves and the choice of a script are requests the script half carries
// out (its cursor is the current script's one writer), and the caption follows
// the page and the operating mode.
#include "session/core/LineSession.h"
#include "studio/core/WindowCaption.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include "QStringPrinting.h"

using namespace orv;
using namespace orv::session;

TEST(LineSession, EachFieldSignalsOnceAndOnlyOnChange)
{
    LineSession line;
    QSignalSpy shown(&line, &LineSession::lineChanged);
    QSignalSpy page(&line, &LineSession::pageChanged);
    QSignalSpy mode(&line, &LineSession::modeChanged);

    // The second pass writes the same values, so it must add no signal.
    for (int twice = 0; twice < 2; ++twice) {
        LineState state;
        state.fileName = QStringLiteral("A001");
        state.sortText = QStringLiteral("0001");
        state.takeExists = true;
        state.tagged = true;
        state.duration = QStringLiteral("0:01.5");
        line.setLine(state);
        line.setPage(Page::Editor);
        line.setMode(OperatingMode::Review);
    }
    LineState sorted = line.line();
    sorted.sortText = QStringLiteral("0002");
    line.setLine(sorted); // the sort text alone changes the line

    // One signal from the first setLine and one from the sort-text change.
    EXPECT_EQ(shown.count(), 2);
    EXPECT_EQ(line.duration(), QStringLiteral("0:01.5"));
    ASSERT_EQ(page.count(), 1);
    EXPECT_EQ(page.at(0).at(0).value<Page>(), Page::Editor);
    ASSERT_EQ(mode.count(), 1);
    EXPECT_EQ(mode.at(0).at(0).value<OperatingMode>(), OperatingMode::Review);

    EXPECT_EQ(line.fileName(), QStringLiteral("A001"));
    EXPECT_EQ(line.sortText(), QStringLiteral("0002"));
    EXPECT_TRUE(line.takeExists());
    EXPECT_TRUE(line.tagged());
    EXPECT_EQ(line.page(), Page::Editor);
    EXPECT_EQ(line.mode(), OperatingMode::Review);
}

// Each request emits a signal with its arguments but leaves the line, the page and the project
// folder as they were; carrying them out is left to whatever handles the signals.
TEST(LineSession, MovesAreRequestsThatChangeNothingThemselves)
{
    LineSession line;
    LineState state;
    state.fileName = QStringLiteral("A001");
    line.setLine(state);
    QSignalSpy next(&line, &LineSession::nextRequested);
    QSignalSpy previous(&line, &LineSession::previousRequested);
    QSignalSpy goTo(&line, &LineSession::goToRequested);
    QSignalSpy changed(&line, &LineSession::lineChanged);
    QSignalSpy script(&line, &LineSession::scriptRequested);

    line.next();
    line.previous();
    line.goTo(QStringLiteral("B002"));
    line.openScript(QStringLiteral("/p"), QStringLiteral("Script.xlsx"), QStringLiteral("Batch 1"));
    line.moveProjectFolder(QStringLiteral("/q"));   // the same script, as it is: none yet

    EXPECT_EQ(next.count(), 1);
    EXPECT_EQ(previous.count(), 1);
    ASSERT_EQ(goTo.count(), 1);
    EXPECT_EQ(goTo.at(0).at(0).toString(), QStringLiteral("B002"));
    // openScript and moveProjectFolder both request a script. The move passes empty script and
    // batch names because none is open yet.
    ASSERT_EQ(script.count(), 2);
    EXPECT_EQ(script.at(0), (QVariantList{QStringLiteral("/p"), QStringLiteral("Script.xlsx"), QStringLiteral("Batch 1")}));
    EXPECT_EQ(script.at(1), (QVariantList{QStringLiteral("/q"), QString(), QString()}));
    EXPECT_EQ(line.projectFolder(), QString());
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(line.fileName(), QStringLiteral("A001"));
    EXPECT_EQ(line.page(), Page::Recorder);
    EXPECT_FALSE(line.tagged());
}

// Each page has its own on-show flag; at first only the recorder is on show.
TEST(LineSession, PagesOnShowAreTheirOwnFramesAndSignalOnlyOnChange)
{
    LineSession line;
    QSignalSpy shown(&line, &LineSession::pageOnShowChanged);
    EXPECT_TRUE(line.pageOnShow(Page::Recorder));
    EXPECT_FALSE(line.pageOnShow(Page::Setup));
    EXPECT_FALSE(line.pageOnShow(Page::Editor));

    // The setup page opens over the editor page, which stays on show beneath it.
    line.showPage(Page::Editor, true);
    line.showPage(Page::Recorder, false);
    line.showPage(Page::Setup, true);
    line.showPage(Page::Setup, true);
    EXPECT_FALSE(line.pageOnShow(Page::Recorder));
    EXPECT_TRUE(line.pageOnShow(Page::Setup));
    EXPECT_TRUE(line.pageOnShow(Page::Editor));
    // Four showPage calls give three signals, because repeating Setup on show changes nothing;
    // each signal carries the page and its new flag.
    ASSERT_EQ(shown.count(), 3);
    EXPECT_EQ(shown.at(2).at(0).value<Page>(), Page::Setup);
    EXPECT_TRUE(shown.at(2).at(1).toBool());
    EXPECT_EQ(line.page(), Page::Recorder);   // the page at work is the take half's to write
}

// The count signals only on change: 4, 4, 5 give two signals.
TEST(LineSession, TheBoundaryMarkerIsTakenOnceAndTheLineCountSignalsItsChange)
{
    LineSession line;
    QSignalSpy count(&line, &LineSession::lineCountChanged);
    line.setLineCount(4);
    line.setLineCount(4);
    line.setLineCount(5);
    ASSERT_EQ(count.count(), 2);
    EXPECT_EQ(count.at(1).at(0).toInt(), 5);

    LineState last;
    last.fileName = QStringLiteral("Z999");
    last.atBottom = true;
    line.setLine(last, QStringLiteral("<Bottom of Script>"));
    EXPECT_TRUE(line.atBottom());
    // The marker passed with setLine is handed out once and is empty afterwards, while atBottom
    // stays set.
    EXPECT_EQ(line.takeBoundaryMarker(), QStringLiteral("<Bottom of Script>"));
    EXPECT_EQ(line.takeBoundaryMarker(), QString());
    EXPECT_TRUE(line.atBottom());
}

TEST(LineSession, SetupReturnPageIsNoneUntilSet)
{
    LineSession line;
    // An empty optional until a return page is set.
    EXPECT_FALSE(line.setupReturnPage().has_value());
    line.setSetupReturnPage(Page::Editor);
    EXPECT_EQ(line.setupReturnPage(), Page::Editor);
}

TEST(LineSession, CaptionFollowsPageAndMode)
{
    using studio::CaptionMode;
    struct Case {
        Page page;
        OperatingMode mode;
        CaptionMode caption;
    };
    const Case cases[] = {
        {Page::Recorder, OperatingMode::Record, CaptionMode::Recording},
        {Page::Recorder, OperatingMode::Automatic, CaptionMode::AutoRecording},
        {Page::Recorder, OperatingMode::Review, CaptionMode::Reviewing},
        {Page::Editor, OperatingMode::Review, CaptionMode::Editing},
        {Page::Setup, OperatingMode::Automatic, CaptionMode::Setup},
    };
    // captionMode depends on both page and mode; the page and mode are printed as numbers so a
    // failing row can be found.
    for (const Case &c : cases)
        EXPECT_EQ(studio::captionMode(c.page, c.mode), c.caption) << int(c.page) << " " << int(c.mode);
}
