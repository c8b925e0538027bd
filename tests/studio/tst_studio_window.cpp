// The main window driven by its controls' names on the offscreen platform.
#include "ModalAnswerer.h"
#include "WindowFixture.h"
#include "widgets/Pixels.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTextBlock>
#include <QtTest>

#include <sqlite3.h>

#include <condition_variable>
#include <mutex>
#include <thread>

using namespace orv::studio;
using namespace orv::widgets;
using orv::studio::test::StudioFixture;

using orv::studio::test::Shown;
using orv::studio::test::Window;

namespace {

// Another program's exclusive transaction on the database, ended after `holdMs` or when
// the lock goes out of scope, whichever comes first.
class ForeignLock {
public:
    // Opens a second SQLite connection to the test database and starts an exclusive transaction on
    // it. A release thread then rolls that transaction back after `holdMs`, or sooner if the
    // destructor runs first. held() reports whether BEGIN EXCLUSIVE succeeded, and the tests check
    // it before relying on the lock.
    ForeignLock(const QString &path, int holdMs)
    {
        // The flags hold only SQLITE_OPEN_READWRITE without SQLITE_OPEN_CREATE, so the file at
        // `path` must already exist. QFile::encodeName turns the path into the file system's 8-bit
        // encoding.
        sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
        m_held = sqlite3_exec(m_db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
        // The thread starts only after BEGIN EXCLUSIVE has run, so its ROLLBACK always comes after
        // the transaction began.
        m_release = std::thread([this, holdMs] {
            std::unique_lock<std::mutex> lock(m_mutex);
            // The predicate form rechecks `m_ending` under the mutex, so spurious wakeups are
            // ignored. A destructor that sets the flag before this wait starts is still seen. With
            // `holdMs` of 3000 and no destructor, the wait ends after 3 s.
            m_done.wait_for(lock, std::chrono::milliseconds(holdMs), [this] { return m_ending; });
            // Ends the transaction from the release thread, which lets the window's own connection
            // write again.
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        });
    }
    // Ending early is what keeps the 60000 ms lock in the test from holding the run for a minute:
    // the lock ends as soon as its block closes.
    ~ForeignLock()
    {
        {
            // `m_ending` is set under the same mutex the waiting thread holds while it checks the
            // predicate. This keeps the notify from being lost between that check and the wait.
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_ending = true;
        }
        m_done.notify_one();
        // Joining before sqlite3_close means the ROLLBACK has finished before the connection is
        // closed under it.
        m_release.join();
        sqlite3_close(m_db);
    }
    bool held() const { return m_held; }

private:
    sqlite3 *m_db = nullptr;
    bool m_held = false;
    // Guarded by `m_mutex`. It is written only by the destructor and read by the release thread's
    // wait predicate.
    bool m_ending = false;
    std::mutex m_mutex;
    std::condition_variable m_done;
    std::thread m_release;
};

} // namespace

// Each private slot is one test case. Window builds the main window over a fixture script, with a
// stored current line and an optional SQL statement run before the window loads. Cell 3 always
// holds the current line, and cells with higher numbers hold the lines above it.
class StudioWindow : public QObject {
    Q_OBJECT
private slots:
    void startsAtTheStoredLineAndMovesWithEveryEditKept()
    {
        // The SQL gives Line_00002 a stored Duration of one second, so the test can later show
        // that typing in the duration box does not overwrite it.
        Window w(test::numberedLines(5), "Line_00002",
                 "UPDATE Script SET Duration = '00:01.000' WHERE FileName = 'Line_00002'");
        QCOMPARE(w.cellName(3), QStringLiteral("Line_00002"));
        QCOMPARE(w.cellName(4), QStringLiteral("Line_00001"));
        // Line_00002 has one line above it, so cell 4 shows Line_00001 and cell 5, two steps up,
        // shows the top-of-script marker.
        QCOMPARE(w.cellName(5), QStringLiteral("<Top of Script>"));
        QCOMPARE(w.main->windowTitle(), QStringLiteral("Recording Mode - Script: ") + w.fixture.projectFolder
                                            + QStringLiteral("/script.docx - Batch 1: 3 files"));
        QCOMPARE(w.audio.session.paths()->wav, w.fixture.projectFolder + "/Line_00002.wav");
        QVERIFY(w.control<QGroupBox>("frAudioSetupNeeded")->isHidden());
        QCOMPARE(w.main->devicesMatchedCount(), 4);

        RichCell *cell = w.content(3);
        cell->setFocus();
        cell->moveCursor(QTextCursor::End);
        // keyClicks sends real key events to the focused cell, while insertPlainText bypasses
        // them. Both routes must end up in the stored text, including the apostrophe, the accented
        // letter and the double quotes.
        QTest::keyClicks(cell, QStringLiteral(" l'"));
        cell->insertPlainText(QStringLiteral("été \"ok\""));
        w.control<QLineEdit>("txbDuration_3")->setText("0:02.4");
        QTest::mouseClick(w.control<QPushButton>("cbNext"), Qt::LeftButton);
        QCOMPARE(w.cellName(3), QStringLiteral("Line_00003"));
        const auto written = w.stored("Line_00002");
        // The stored content may hold the quotes as the HTML entity or as literal characters, so
        // either form is accepted.
        QVERIFY(written.content.contains(QStringLiteral("Text of Line_00002 l'été &quot;ok&quot;"))
                || written.content.contains(QStringLiteral("Text of Line_00002 l'été \"ok\"")));
        // A length typed or shown in the box is no take on disk: the stored Duration stays.
        QCOMPARE(written.duration, QStringLiteral("00:01.000"));
        QCOMPARE(written.tagFile, QString());

        // Going back shows the edited text again, which proves the earlier Next wrote it before
        // moving.
        QTest::mouseClick(w.control<QPushButton>("cbPrevious"), Qt::LeftButton);
        QVERIFY(w.content(3)->toPlainText().endsWith(QStringLiteral("l'été \"ok\"")));
        w.main->GoBottomScript();
        QCOMPARE(w.cellName(3), QStringLiteral("Line_00005"));
        QVERIFY(w.audio.line.atBottom());
        // At the last line Next leaves the current line where it is.
        QTest::mouseClick(w.control<QPushButton>("cbNext"), Qt::LeftButton);
        QCOMPARE(w.cellName(3), QStringLiteral("Line_00005"));
        QString missing = QStringLiteral("Nobody");
        w.main->Locate_File(missing);
        // w.messages collects the message boxes the window raised. Exactly one must come from the
        // failed lookup, and the current line must not change.
        QCOMPARE(w.messages.size(), 1);
        QCOMPARE(w.messages.front().text, QStringLiteral("Requested file cannot be found"));
        QCOMPARE(w.cellName(3), QStringLiteral("Line_00005"));
    }

    // Another program holding the database locked during a move: a short lock is waited
    // out; a long one leaves the window on its line with the typed text, and says so.
    void lockedDatabaseDuringAMoveLosesNoText()
    {
        // The test types into the current line first, so both the short-lock and the long-lock
        // moves have unsaved text at stake.
        Window w(test::numberedLines(5), "Line_00002");
        w.content(3)->moveCursor(QTextCursor::End);
        w.content(3)->insertPlainText(QStringLiteral(" typed while locked"));
        {
            // While the move waits the window lives (its timers run) under the busy cursor.
            int turns = 0;
            int busyTurns = 0;
            QTimer probe;
            // The probe fires every 20 ms while the click blocks. Ten or more turns means the wait
            // kept the event loop running for roughly 200 ms or longer instead of blocking it.
            // busyTurns counts only the turns in which the override cursor was the wait cursor.
            probe.setInterval(20);
            connect(&probe, &QTimer::timeout, this, [&] {
                ++turns;
                const QCursor *cursor = QGuiApplication::overrideCursor();
                busyTurns += cursor && cursor->shape() == Qt::WaitCursor;
            });
            // The lock is held for 3000 ms, so the move has to keep retrying past a single
            // connection's wait until the release thread rolls back. The move then succeeds with
            // no message.
            ForeignLock lock(w.fixture.db.path(), 3000); // longer than one connection waits
            QVERIFY(lock.held());
            probe.start();
            QTest::mouseClick(w.control<QPushButton>("cbNext"), Qt::LeftButton);
            probe.stop();
            QVERIFY2(turns >= 10, qPrintable(QString("the event loop turned %1 times in the wait").arg(turns)));
            QVERIFY2(busyTurns >= 10, qPrintable(QString("the busy cursor showed in %1 turns").arg(busyTurns)));
        }
        QCOMPARE(w.cellName(3), QStringLiteral("Line_00003"));
        QVERIFY(w.stored("Line_00002").content.contains(QStringLiteral("typed while locked")));
        QVERIFY(w.messages.isEmpty());
        // Once the move has finished, no override cursor may be left on the application's cursor
        // stack.
        QVERIFY(!QGuiApplication::overrideCursor());

        w.content(3)->moveCursor(QTextCursor::End);
        w.content(3)->insertPlainText(QStringLiteral(" kept"));
        {
            // A 60000 ms hold outlasts the window's wait. The move gives up, the window stays on
            // Line_00003 with the text just typed, and it reports that the database is busy. When
            // the block closes, the lock's destructor ends the transaction early.
            ForeignLock lock(w.fixture.db.path(), 60000);
            QVERIFY(lock.held());
            QTest::mouseClick(w.control<QPushButton>("cbNext"), Qt::LeftButton);
            QCOMPARE(w.cellName(3), QStringLiteral("Line_00003"));
            QVERIFY(w.content(3)->toPlainText().endsWith(QStringLiteral(" kept")));
            QCOMPARE(w.messages.size(), 1);
            QVERIFY2(w.messages.front().text.contains(QStringLiteral("is busy")), qPrintable(w.messages.front().text));
            QVERIFY(!QGuiApplication::overrideCursor());
        }
        // Once the other program lets go, the next move writes the kept text.
        QTest::mouseClick(w.control<QPushButton>("cbNext"), Qt::LeftButton);
        // The first lock-free move after the refusal writes the text that the refused move kept.
        QCOMPARE(w.cellName(3), QStringLiteral("Line_00004"));
        QVERIFY(w.stored("Line_00003").content.contains(QStringLiteral(" kept")));
    }

    // Passing over a line without touching it writes nothing: its stored text stays as
    // it was, while a line typed into is written as before.
    void anUntouchedLineKeepsItsStoredText()
    {
        Window w(test::numberedLines(4), "Line_00002");
        // The stored text is taken before any move, so the final comparison shows that passing
        // over the line three times wrote nothing to it.
        const QString stored = w.stored("Line_00002").content;
        QTest::mouseClick(w.control<QPushButton>("cbNext"), Qt::LeftButton);
        QTest::mouseClick(w.control<QPushButton>("cbPrevious"), Qt::LeftButton);
        QTest::mouseClick(w.control<QPushButton>("cbNext"), Qt::LeftButton);
        QCOMPARE(w.cellName(3), QStringLiteral("Line_00003"));
        QCOMPARE(w.stored("Line_00002").content, stored);
        // The fixture's text for each line is "Text of " followed by the line's name. That text
        // must still be stored unchanged after the line was current without being edited.
        QCOMPARE(w.stored("Line_00003").content, QStringLiteral("Text of Line_00003"));

        w.content(3)->moveCursor(QTextCursor::End);
        w.content(3)->insertPlainText(QStringLiteral(" typed"));
        QTest::mouseClick(w.control<QPushButton>("cbNext"), Qt::LeftButton);
        QVERIFY(w.stored("Line_00003").content.contains(QStringLiteral("Text of Line_00003 typed")));
    }

    void pendingTakeAndOutsideEdit()
    {
        Window w(test::numberedLines(4), "Line_00002");
        // A plain Next must not call savePendingTake, while GoTopScript calls it exactly once.
        // w.audio.calls records the names of the audio calls the window made.
        w.main->cbNext_Click();
        QVERIFY(!w.audio.calls.contains("savePendingTake"));
        w.main->GoTopScript();
        QCOMPARE(w.audio.calls.count("savePendingTake"), 1);

        w.main->cbNext_Click();
        // After GoTopScript the current line is Line_00001, so this Next lands on Line_00002 and
        // calls rereadOutsideEdit on the way.
        QVERIFY(w.audio.calls.contains("rereadOutsideEdit"));
        QCOMPARE(w.cellName(3), QStringLiteral("Line_00002"));
    }

    // Each row gives a stored current name that matches no line: a new-script marker, a removed
    // line's name, and the empty-script marker.
    void startsAtTheFirstLineWhenTheStoredOneIsGone_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("new script") << QStringLiteral("<NewScript>");
        QTest::newRow("gone") << QStringLiteral("Removed_Line");
        QTest::newRow("empty script") << QStringLiteral("Empty Script");
    }
    void startsAtTheFirstLineWhenTheStoredOneIsGone()
    {
        QFETCH(QString, stored);
        // The first line's name holds an apostrophe. Whatever the stored name is, the window
        // starts there, resumeFileName reports it, and the take boundary shows the top-of-script
        // marker.
        Window w({test::line(1, "Bob's_01"), test::line(2, "B")}, stored);
        QCOMPARE(w.cellName(3), QStringLiteral("Bob's_01"));
        QCOMPARE(w.main->resumeFileName(), QStringLiteral("Bob's_01"));
        QCOMPARE(w.audio.line.takeBoundaryMarker(), QStringLiteral("<Top of Script>"));
    }

    void emptyScriptStartsAndNothingMoves()
    {
        // With no lines the window is in its empty-script state and leaves its title empty.
        Window w({});
        QVERIFY(w.main->scriptEmpty());
        QVERIFY(w.main->windowTitle().isEmpty());
        w.main->Fill_Empty_Script();
        // All seven cells, numbers 0 to 6, show the placeholder text.
        for (int cell = 0; cell < 7; ++cell)
            QCOMPARE(w.content(cell)->toPlainText(), QStringLiteral("Empty Script"));
        QCOMPARE(w.cellName(3), QStringLiteral("Empty Script"));
        // Every move and refill in the empty state must do nothing and raise no message.
        w.main->cbNext_Click();
        w.main->cbPrevious_Click();
        w.main->GoTopScript();
        w.main->GoBottomScript();
        QString name = QStringLiteral("Empty Script");
        w.main->Populate_Cells(name);
        QVERIFY(w.messages.isEmpty());
        // Find File answers even here: no line of any name exists.
        for (QString sought : {QStringLiteral("Empty Script"), QStringLiteral("Line_00001")}) {
            // Messages are cleared on each pass, so each lookup has to raise its own single
            // message. This holds even for the placeholder's own name.
            w.messages.clear();
            w.main->Locate_File(sought);
            QCOMPARE(w.messages.size(), 1);
            QCOMPARE(w.messages.front().text, QStringLiteral("Requested file cannot be found"));
        }
        QCOMPARE(w.cellName(3), QStringLiteral("Empty Script"));
        // No take is saved while the script is empty.
        QVERIFY(!w.audio.calls.contains("savePendingTake"));
    }

    void menuShortcutsWinOverTheTextCells()
    {
        Window w(test::numberedLines(5), "Line_00003");
        // The window is shown and made active because shortcuts are delivered only to an active
        // window.
        w.main->show();
        QVERIFY(QTest::qWaitForWindowActive(w.main.get()));
        auto *top = new QAction(w.main.get());
        // Ctrl+A and Ctrl+Z are select-all and undo inside text editors. The two actions added
        // here must take these keys before the focused cell or line edit consumes them.
        top->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
        auto *bottom = new QAction(w.main.get());
        bottom->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
        w.main->addAction(top);
        w.main->addAction(bottom);
        // The lambdas capture `w` by reference. The actions are children of the main window, so
        // they are destroyed with it before `w` goes out of scope.
        QObject::connect(top, &QAction::triggered, w.main.get(), [&] { w.main->GoTopScript(); });
        QObject::connect(bottom, &QAction::triggered, w.main.get(), [&] { w.main->GoBottomScript(); });

        RichCell *cell = w.content(3);
        cell->setFocus();
        QTest::keyClicks(cell, QStringLiteral("typed"));
        QTest::keyClick(cell, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(w.cellName(3), QStringLiteral("Line_00001"));
        // Jumping to the top from a cell with typed text first stores that text on Line_00003.
        QVERIFY(w.stored("Line_00003").content.contains(QStringLiteral("typed")));
        w.content(3)->setFocus();
        QTest::keyClick(w.content(3), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(w.cellName(3), QStringLiteral("Line_00005"));
        // If Ctrl+Z had reached the cell as undo before the move, the typed text would be missing
        // from Line_00003's stored content.
        QVERIFY2(w.stored("Line_00003").content.contains(QStringLiteral("typed")), "no undo ran in the cell");
        auto *duration = w.control<QLineEdit>("txbDuration_3");
        duration->setFocus();
        QTest::keyClick(duration, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(w.cellName(3), QStringLiteral("Line_00001"));
        // The audio half's boxes on the page, made after the window's own, leave the keys too.
        for (const char *name : {"txbRecordProgress", "txbRecPosition", "txbDuration_3"}) {
            auto *box = w.control<QLineEdit>(name);
            box->setFocus();
            QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
            QVERIFY2(w.cellName(3) == QStringLiteral("Line_00005"), name);
            box->setFocus();
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            QVERIFY2(w.cellName(3) == QStringLiteral("Line_00001"), name);
        }
    }

    void realignmentIsNoEdit()
    {
        Window w(test::numberedLines(3), "Line_00002");
        // The spy counts textChanged on cell 3 across two refills. The first count, afterFill, is
        // what one refill emits by itself.
        QSignalSpy edits(w.content(3), &QTextEdit::textChanged);
        w.control<QComboBox>("cbxTextAlignment")->setCurrentText("Right");
        QString current = QStringLiteral("Line_00002");
        w.main->Populate_Cells(current);
        const int afterFill = edits.count();
        QVERIFY2(afterFill > 0, "loading the line is a change");
        w.control<QComboBox>("cbxTextAlignment")->setCurrentText("Center");
        w.main->Populate_Cells(current);
        // The second refill changes the alignment as well. The count must exactly double, for
        // example 2 becoming 4, so the realignment adds no textChanged of its own and the document
        // is not marked as modified.
        QCOMPARE(edits.count(), afterFill * 2);
        QVERIFY(!w.content(3)->document()->isModified());
        QCOMPARE(w.content(3)->document()->firstBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
                 Qt::AlignHCenter);
    }

    void layoutsCommentsAndSingleCellView()
    {
        Window w(test::numberedLines(9), "Line_00005",
                 "UPDATE Script SET Comments = 'A note' WHERE FileName = 'Line_00005'");
        // Seven cells at scale 1: tops 16, 96, 176, 256 ... as designed.
        QCOMPARE(w.content(6)->y(), Twips_To_Pixels(240, true));
        // Cell 3's top at 3840 twips lies 3600 twips below cell 6's top at 240. The `true` flag is
        // used for vertical measures and `false` for horizontal ones.
        QCOMPARE(w.content(3)->y(), Twips_To_Pixels(3840, true));
        QCOMPARE(w.content(3)->height(), Twips_To_Pixels(1692, true));
        QCOMPARE(w.content(0)->y(), Twips_To_Pixels(8280, true));
        QCOMPARE(w.content(3)->x(), Twips_To_Pixels(240, false));
        // Line_00005 was given a comment by the SQL, so loading it opens the comments cell and
        // sets the toggle's caption to Close.
        QVERIFY2(!w.control<RichCell>("txbComments_3")->isHidden(), "comments open by themselves");
        QCOMPARE(w.control<QPushButton>("cbOpenComments")->text(), QStringLiteral("Close Comments"));

        auto *single = w.control<QPushButton>("cbSingleCell");
        QTest::mouseClick(single, Qt::LeftButton);
        QCOMPARE(single->text(), QStringLiteral("7-Cell Display"));
        QVERIFY(w.content(6)->isHidden());
        // In single-cell view cells other than 3 are hidden and cell 3 grows to 9255 twips.
        // Reopening the comments takes space from it, leaving 6615 twips.
        QCOMPARE(w.content(3)->height(), Twips_To_Pixels(9255, true));
        QTest::mouseClick(w.control<QPushButton>("cbOpenComments"), Qt::LeftButton);   // closes
        QVERIFY(w.control<RichCell>("txbComments_3")->isHidden());
        QTest::mouseClick(w.control<QPushButton>("cbOpenComments"), Qt::LeftButton);   // opens again
        QCOMPARE(w.content(3)->height(), Twips_To_Pixels(6615, true));

        // Moving to another line returns to the seven-cell view and to the first cell-count
        // option. The comments close because Line_00006 has none.
        QTest::mouseClick(w.control<QPushButton>("cbNext"), Qt::LeftButton);
        QCOMPARE(single->text(), QStringLiteral("Single Cell Display"));
        QVERIFY(w.control<QRadioButton>("optNumberCells_0")->isChecked());
        QVERIFY(!w.content(6)->isHidden());
        QVERIFY2(w.control<RichCell>("txbComments_3")->isHidden(), "the next line has no comments");

        w.control<QComboBox>("cbxCellWidth")->setCurrentText("50");
        w.control<QComboBox>("cbxCellAlignment")->setCurrentText("Right");
        w.main->Format_Cells();
        // Width 50 gives 5107.5 twips, which is half of 10215, the span from the cells' 240-twip
        // left edge to 10455. Right alignment puts the cell's left edge at 10455 minus its width,
        // which is 5347.5 twips.
        QCOMPARE(w.content(2)->width(), Twips_To_Pixels(5107.5, false));
        QCOMPARE(w.content(2)->x(), Twips_To_Pixels(10455 - 5107.5, false));
    }

    void recordFlagsAndAlternates()
    {
        // A_Alt_1, with a sort of 1.1, is current. The alternate button therefore offers deletion,
        // and the cell uses the #FFE0C0 background that the plain line B does not use.
        Window w({test::line(1, "A"), test::line(1.1, "A_Alt_1"), test::line(2, "B")}, "A_Alt_1");
        QCOMPARE(w.control<QPushButton>("cbInsertAlternate")->text(), QStringLiteral("Delete Alternate"));
        QVERIFY(w.content(3)->styleSheet().contains("#FFE0C0"));
        QVERIFY(w.control<QFrame>("txbRecordFlag_4")->isHidden());
        // A plain take for A and a TAG_-prefixed take for A_Alt_1 are created, and the cells are
        // refilled. Flags 4 (A) and 3 (A_Alt_1) then show, while flag 2 (B, with no take) stays
        // hidden.
        w.fixture.touchTake("A.wav");
        w.fixture.touchTake("TAG_A_Alt_1.wav");
        QString name = QStringLiteral("A_Alt_1");
        w.main->Populate_Cells(name);
        QVERIFY(!w.control<QFrame>("txbRecordFlag_4")->isHidden());
        QVERIFY(!w.control<QFrame>("txbRecordFlag_3")->isHidden());
        QVERIFY(w.control<QFrame>("txbRecordFlag_2")->isHidden());
        QVERIFY(w.control<QPushButton>("cbEdit")->isEnabled());
        QVERIFY(!w.control<QPushButton>("cbRecorderStartPlay")->isHidden());
        // B is neither an alternate nor recorded, so it gets the insert caption, the #FFFFC0
        // background and a disabled Edit button.
        w.main->cbNext_Click();
        QCOMPARE(w.control<QPushButton>("cbInsertAlternate")->text(), QStringLiteral("Insert Alternate"));
        QVERIFY(w.content(3)->styleSheet().contains("#FFFFC0"));
        QVERIFY(!w.control<QPushButton>("cbEdit")->isEnabled());
    }

    // Reworded captions change no step: the comments toggle and the alternate button
    // follow the window's own state.
    void stepsFollowStateNotCaptions()
    {
        orv::test::ModalAnswerer answers;   // a question asked by mistake is answered, never hangs
        Window w({test::line(1, "A"), test::line(2, "B")}, "A");
        auto *comments = w.control<QPushButton>("cbOpenComments");
        auto *cell = w.control<RichCell>("txbComments_3");
        QVERIFY(cell->isHidden());
        // Each caption deliberately contradicts the comments cell's state, and each click must
        // still toggle that cell.
        comments->setText(QStringLiteral("Show the Comments"));
        QTest::mouseClick(comments, Qt::LeftButton);
        QVERIFY(!cell->isHidden());
        comments->setText(QStringLiteral("Open Comments"));
        QTest::mouseClick(comments, Qt::LeftButton);
        QVERIFY(cell->isHidden());

        auto *alternate = w.control<QPushButton>("cbInsertAlternate");
        alternate->setText(QStringLiteral("Add an Alternate"));
        // On a plain line the click inserts an alternate without asking anything, even though the
        // caption names no insertion.
        QTest::mouseClick(alternate, Qt::LeftButton);
        QVERIFY2(w.cellName(3).startsWith(QLatin1String("A_Alt_")), qPrintable(w.cellName(3)));
        QVERIFY(answers.seen().empty());
        alternate->setText(QStringLiteral("Insert Alternate"));
        // On an alternate the click deletes it, even under the insert caption. The only question
        // asked is the deletion question, answered by ModalAnswerer's default, after which the
        // window returns to A.
        QTest::mouseClick(alternate, Qt::LeftButton);   // deletes, after its question
        QCOMPARE(answers.titles(), QStringList{QStringLiteral("Deleting Alternate!")});
        QCOMPARE(w.cellName(3), QStringLiteral("A"));
    }

    // A new script (the import's step) chooses the Record option again.
    void selectingTheRecordOptionLeavesReview()
    {
        Window w(test::numberedLines(2), "Line_00001");
        w.control<QRadioButton>("opRecordReview_1")->setChecked(true);
        // After scriptReplaced the first Record/Review option is checked again and the second is
        // cleared.
        w.main->scriptReplaced();
        QVERIFY(w.control<QRadioButton>("opRecordReview_0")->isChecked());
        QVERIFY(!w.control<QRadioButton>("opRecordReview_1")->isChecked());
    }

    // A stored device that is no longer listed leaves its list with nothing chosen,
    // not with the first entry the filling selected.
    void aGoneDeviceLeavesItsListUnchosen()
    {
        // Both stored device fields name an entry that is not listed, so neither device list gets
        // a chosen index.
        Window w(test::numberedLines(2), "Line_00001",
                 "UPDATE Admin SET F3 = '[ASIO] unplugged', F8 = '[ASIO] unplugged' WHERE F1 = 2");
        QCOMPARE(w.main->devicesMatchedCount(), 1);   // only the empty output channel list
        QCOMPARE(w.control<QComboBox>("cbxInputDevices")->currentIndex(), -1);
        QCOMPARE(w.control<QComboBox>("cbxOutputDevices")->currentIndex(), -1);
        // With no input device chosen, the input channel list stays empty, the control-panel
        // button hides, and the channel list is marked with the #FF8000 warning color.
        QCOMPARE(w.control<QComboBox>("cbxInputChannels")->count(), 0);
        QVERIFY(w.control<QPushButton>("cbInputControlPanel")->isHidden());
        QVERIFY(w.control<QComboBox>("cbxInputChannels")->styleSheet().contains("#FF8000"));
    }

    void missingDevicesAndProjectFolderAreReported()
    {
        Window w(test::numberedLines(2), "Line_00001",
                 "UPDATE Admin SET F4 = 'gone channel' WHERE F1 = 2");
        QCOMPARE(w.main->devicesMatchedCount(), 3);
        QVERIFY(!w.control<QGroupBox>("frAudioSetupNeeded")->isHidden());
        QVERIFY(w.control<QComboBox>("cbxOutputDevices")->styleSheet().contains("#FF8000"));
        QCOMPARE(w.control<QComboBox>("cbxInputDevices")->currentText(), QStringLiteral("[ASIO] system"));
        QVERIFY(!w.control<QPushButton>("cbInputControlPanel")->isHidden());

        // Check_Directory raises nothing while the project folder exists. Once the folder is
        // removed, it shows one titled message and opens the import once.
        w.main->Check_Directory();
        QVERIFY(w.messages.isEmpty());
        QDir(w.fixture.projectFolder).removeRecursively();
        w.main->Check_Directory();
        QCOMPARE(w.messages.size(), 1);
        QCOMPARE(w.messages.front().title, QStringLiteral("Project Directory Cannot Be Found!"));
        QCOMPARE(w.importOpened, 1);
    }
};

// QTEST_MAIN creates the application and runs every private slot as a test. The moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(StudioWindow)
#include "tst_studio_window.moc"
