// Alternates and tagging through the main window's buttons, the script viewer and
// the cell-formatting window, driven by their controls' names on the offscreen platform.
#include "ModalAnswerer.h"
#include "EventDeadline.h"
#include "Controls.h"
#include "LoadState.h"
#include "WindowFixture.h"
#include "studio/ui/StudioWindows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QTreeWidget>
#include <QtTest>

using namespace orv::studio;
using orv::studio::test::Window;
using orv::test::ModalAnswerer;

namespace {

// Collects one column's text from each top-level row in the order the list currently shows. The
// result therefore reflects any active filter and sort.
QStringList column(const frmScript &viewer, int index)
{
    QStringList texts;
    for (int row = 0; row < viewer.lvScript->topLevelItemCount(); ++row)
        texts << viewer.lvScript->topLevelItem(row)->text(index);
    return texts;
}

void clickRow(frmScript &viewer, const QString &fileName)
{
    // The search matches the whole file name in the FileName column only. If nothing is found,
    // QVERIFY records the failure and returns from this helper alone, so the caller goes on.
    const auto found = viewer.lvScript->findItems(fileName, Qt::MatchExactly, frmScript::FileName);
    QVERIFY(!found.isEmpty());
    // visualItemRect is given in viewport coordinates, which is why the click is sent to the
    // viewport rather than to the list itself.
    const QRect place = viewer.lvScript->visualItemRect(found.front());
    QTest::mouseClick(viewer.lvScript->viewport(), Qt::LeftButton, {}, place.center());
}

void search(frmScript &viewer, int field, int type, const QString &text)
{
    // The field is chosen before the text is set. Choosing a field can reload the list and empty
    // the search box, which would wipe out text set earlier.
    viewer.OpSearchField[field]->setChecked(true);
    viewer.opSearchType[type]->setChecked(true);
    viewer.txbSearch->setText(text);
    viewer.cbSearch->click();
}

} // namespace

class StudioWindows : public QObject {
    Q_OBJECT
private slots:
    // Runs after each test and restores the C locale, so the German locale set by one test does
    // not leak into the tests after it.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void alternateIsInsertedLocatedAndDeletedWithItsTakeKept()
    {
        // In the German locale the decimal separator is a comma. The sort box must still read
        // "12.1", as the check below shows.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        Window w(test::numberedLines(13), "Line_00012");
        const int lines = orv::test::control<QProgressBar>(&*w.main, "pbRecordProgress")->maximum();
        // The edited text is set on the original line before the insert. Inserting must first
        // store it on Line_00012 and then copy it into the new alternate's cell.
        w.content(3)->setPlainText(QStringLiteral("Edited l'été"));
        orv::test::control<QPushButton>(&*w.main, "cbInsertAlternate")->click();

        const QString alternate = w.cellName(3);
        // An alternate's name is its original's name followed by "_Alt_" and three two-digit
        // groups.
        QVERIFY2(QRegularExpression("^Line_00012_Alt_\\d\\d_\\d\\d_\\d\\d$").match(alternate).hasMatch(),
                 qPrintable(alternate));
        QCOMPARE(orv::test::control<QPushButton>(&*w.main, "cbInsertAlternate")->text(), QStringLiteral("Delete Alternate"));
        QCOMPARE(w.control<QLineEdit>("txbSort_3")->text(), QStringLiteral("12.1"));
        QCOMPARE(w.stored(alternate).sort, 12.1);
        // The alternate, with a sort of 12.1, sits between its original in cell 4 and Line_00013
        // in cell 2, and the progress bar's maximum grows by one.
        QCOMPARE(w.cellName(4), QStringLiteral("Line_00012"));
        QCOMPARE(w.cellName(2), QStringLiteral("Line_00013"));
        QCOMPARE(orv::test::control<QProgressBar>(&*w.main, "pbRecordProgress")->maximum(), lines + 1);
        QVERIFY(w.stored("Line_00012").content.contains(QStringLiteral("Edited l'été")));
        QCOMPARE(w.content(3)->toPlainText(), QStringLiteral("Edited l'été"));

        // From the alternate, Locate_Original_File jumps to Line_00012. From a line that is not an
        // alternate, it shows a message instead.
        w.main->Locate_Original_File();
        QCOMPARE(w.cellName(3), QStringLiteral("Line_00012"));
        w.main->Locate_Original_File();
        QCOMPARE(w.messages.back().text, QStringLiteral("This file is not an Alternate!"));

        QString back = alternate;
        w.main->Locate_File(back);
        w.fixture.touchTake(alternate + ".wav");
        ModalAnswerer answers;
        // The first deletion question is answered No, and the alternate stays current. The second
        // question gets ModalAnswerer's default, and the deletion goes ahead.
        answers.queue(QDialogButtonBox::No);
        orv::test::control<QPushButton>(&*w.main, "cbInsertAlternate")->click();
        QCOMPARE(w.cellName(3), alternate);
        orv::test::control<QPushButton>(&*w.main, "cbInsertAlternate")->click();
        QCOMPARE(answers.titles(), QStringList({"Deleting Alternate!", "Deleting Alternate!"}));
        QCOMPARE(w.cellName(3), QStringLiteral("Line_00012"));
        // The lookup must succeed and find no row for the deleted alternate. Its take is moved
        // into BU_Takes rather than removed, and the progress maximum returns to its first value.
        QVERIFY(!w.fixture.db.findLine(alternate).value().has_value());
        QVERIFY(QFile::exists(w.fixture.projectFolder + "/BU_Takes/" + alternate + ".wav"));
        QVERIFY(!QFile::exists(w.fixture.projectFolder + "/" + alternate + ".wav"));
        QCOMPARE(orv::test::control<QProgressBar>(&*w.main, "pbRecordProgress")->maximum(), lines);
    }

    void tagButtonRenamesTheTakeOnlyWhenAskedAndNeverOverAnother()
    {
        Window w(test::numberedLines(3), "Line_00001");
        const QString folder = w.fixture.projectFolder + "/";
        w.fixture.touchTake("Line_00001.wav");
        // The second tag option makes tagging rename the take on disk. The cells are refilled so
        // the window picks up both the option and the new take.
        orv::test::control<QRadioButton>(&*w.main, "opTagWAVFile_1")->setChecked(true);
        QString current = QStringLiteral("Line_00001");
        w.main->Populate_Cells(current);
        QCOMPARE(orv::test::control<QPushButton>(&*w.main, "cbTagFile")->text(), QStringLiteral("Tag Audio File"));

        orv::test::control<QPushButton>(&*w.main, "cbTagFile")->click();
        QCOMPARE(orv::test::control<QPushButton>(&*w.main, "cbTagFile")->text(), QStringLiteral("Untag Audio File"));
        QCOMPARE(w.control<QLineEdit>("txbTagFile_3")->text(), QStringLiteral("Tag"));
        // Tagging renames the take to its TAG_-prefixed name, writes "Tag" into the cell, and
        // opens the comments cell.
        QVERIFY(QFile::exists(folder + "TAG_Line_00001.wav") && !QFile::exists(folder + "Line_00001.wav"));
        QVERIFY(!w.content(3)->isHidden() && !orv::test::control<orv::widgets::RichCell>(&*w.main, "txbComments_3")->isHidden());
        QCOMPARE(orv::test::control<QPushButton>(&*w.main, "cbOpenComments")->text(), QStringLiteral("Close Comments"));
        // Moving away stores the tag, and moving back restores the Untag caption from the stored
        // value.
        w.main->cbNext_Click();
        QCOMPARE(w.stored("Line_00001").tagFile, QStringLiteral("Tag"));
        w.main->cbPrevious_Click();
        QCOMPARE(orv::test::control<QPushButton>(&*w.main, "cbTagFile")->text(), QStringLiteral("Untag Audio File"));

        // A take already under the plain name is never replaced by the untag, and the
        // line stays tagged while its TAG_ take is there.
        w.fixture.touchTake("Line_00001.wav");
        // A plain take is already present, so untagging refuses to rename the TAG_ file over it.
        // It reports the name clash and leaves the line tagged.
        orv::test::control<QPushButton>(&*w.main, "cbTagFile")->click();
        QCOMPARE(orv::test::control<QPushButton>(&*w.main, "cbTagFile")->text(), QStringLiteral("Untag Audio File"));
        QCOMPARE(w.control<QLineEdit>("txbTagFile_3")->text(), QStringLiteral("Tag"));
        QVERIFY(w.messages.back().text.contains(QStringLiteral("already exists")));
        QVERIFY(QFile::exists(folder + "TAG_Line_00001.wav") && QFile::exists(folder + "Line_00001.wav"));

        // With "No" only the cell and the button change.
        QFile::remove(folder + "TAG_Line_00001.wav");
        orv::test::control<QRadioButton>(&*w.main, "opTagWAVFile_0")->setChecked(true);
        // With the first tag option, clicking only changes the cell and the caption. Tagging again
        // leaves the plain take in place and creates no TAG_ file.
        orv::test::control<QPushButton>(&*w.main, "cbTagFile")->click();
        QCOMPARE(w.control<QLineEdit>("txbTagFile_3")->text(), QString());
        orv::test::control<QPushButton>(&*w.main, "cbTagFile")->click();
        QVERIFY(QFile::exists(folder + "Line_00001.wav") && !QFile::exists(folder + "TAG_Line_00001.wav"));
        QCOMPARE(w.control<QLineEdit>("txbTagFile_3")->text(), QStringLiteral("Tag"));
    }

    void untagAllAsksFirstAndClearsTheChosenMarks()
    {
        Window w(test::numberedLines(3), "Line_00001");
        const QString folder = w.fixture.projectFolder + "/";
        // The SQL marks every line as tagged, and only Line_00002 gets a TAG_ take on disk.
        w.fixture.sql("UPDATE Script SET TagFile = 'Tag'");
        w.fixture.touchTake("TAG_Line_00002.wav");
        QString current = QStringLiteral("Line_00001");
        w.main->Populate_Cells(current);
        QCOMPARE(orv::test::control<QPushButton>(&*w.main, "cbTagFile")->text(), QStringLiteral("Untag Audio File"));

        ModalAnswerer answers;
        orv::test::control<QPushButton>(&*w.main, "cbUntagAllFiles")->click();
        // With no untag option checked, the click shows a message without asking the question
        // first.
        QCOMPARE(w.messages.back().text, QStringLiteral("You must check at least one option!"));
        QVERIFY(answers.seen().empty());

        orv::test::control<QCheckBox>(&*w.main, "chUntag_0")->setChecked(true);
        // The first confirmation is answered No and the TAG_ file stays. The next click gets the
        // default answer.
        answers.queue(QDialogButtonBox::No);
        orv::test::control<QPushButton>(&*w.main, "cbUntagAllFiles")->click();
        QVERIFY(QFile::exists(folder + "TAG_Line_00002.wav"));

        orv::test::control<QPushButton>(&*w.main, "cbUntagAllFiles")->click();
        QCOMPARE(answers.seen().back().title, QStringLiteral("About to delete ALL TAG markings!"));
        QVERIFY(QFile::exists(folder + "Line_00002.wav") && !QFile::exists(folder + "TAG_Line_00002.wav"));
        // The first untag option renames the files only, so the stored marks and the Untag caption
        // remain.
        QCOMPARE(w.stored("Line_00002").tagFile, QStringLiteral("Tag"));
        QCOMPARE(orv::test::control<QPushButton>(&*w.main, "cbTagFile")->text(), QStringLiteral("Untag Audio File"));

        orv::test::control<QCheckBox>(&*w.main, "chUntag_0")->setChecked(false);
        orv::test::control<QCheckBox>(&*w.main, "chUntag_1")->setChecked(true);
        orv::test::control<QPushButton>(&*w.main, "cbUntagAllFiles")->click();
        // The second untag option alone clears the stored marks, and the current line's caption
        // returns to Tag.
        QCOMPARE(w.stored("Line_00003").tagFile, QString());
        QCOMPARE(orv::test::control<QPushButton>(&*w.main, "cbTagFile")->text(), QStringLiteral("Tag Audio File"));
    }

    void viewerListsSearchesSortsAndMakesALineCurrent()
    {
        auto lines = std::vector{test::line(1, "AB_001"), test::line(2, "xab"), test::line(3, "Other"),
                                 test::line(3.1, "Other_Alt_1")};
        // The comment is stored as HTML. The viewer shows it as plain text, "first note".
        lines[0].comments = QStringLiteral("<b>first</b> note");
        lines[1].importError = QStringLiteral("DI");
        lines[1].tagFile = QStringLiteral("Tag");
        lines[2].importError = QStringLiteral("E");
        lines[2].duration = QStringLiteral("0:01.5");
        Window w(lines, "AB_001");
        w.fixture.touchTake("AB_001.wav");
        w.fixture.touchTake("TAG_xab.wav");

        frmScript &viewer = showScriptWindow(*w.main, w.fixture.db, w.audio.line);
        QCOMPARE(viewer.objectName(), QStringLiteral("frmScript"));
        QCOMPARE(column(viewer, frmScript::FileName), QStringList({"AB_001", "xab", "Other", "Other_Alt_1"}));
        // Rec is empty only for AB_001, the line with a plain take. xab's TAG_ take leaves it with
        // "  No".
        QCOMPARE(column(viewer, frmScript::Rec), QStringList({"", "  No", "  No", "  No"}));
        QCOMPARE(column(viewer, frmScript::FileNumber), QStringList({"1", "2", "3", "3.1"}));
        QCOMPARE(column(viewer, frmScript::Comments), QStringList({"first note", "", "", ""}));
        QCOMPARE(column(viewer, frmScript::Content).first(), QStringLiteral("Text of AB_001"));
        QCOMPARE(column(viewer, frmScript::Duration), QStringList({"", "", "0:01.5", ""}));
        QVERIFY(viewer.windowTitle().startsWith(QStringLiteral("Script: ") + w.fixture.projectFolder + "/script.docx -- "));

        // Search type 0 with "ab" matches both AB_001 and xab, whatever the letter case.
        search(viewer, frmScript::FileNameField, 0, "ab");
        QCOMPARE(column(viewer, frmScript::FileName), QStringList({"AB_001", "xab"}));
        search(viewer, frmScript::FileNameField, 0, "1");
        // A second search filters the rows the first one left rather than the whole script.
        QCOMPARE(column(viewer, frmScript::FileName), QStringList({"AB_001"}));   // searches narrow
        viewer.cbClear->click();
        // Under search type 1, the same text "ab" matches no row at all.
        search(viewer, frmScript::FileNameField, 1, "ab");
        QCOMPARE(viewer.lvScript->topLevelItemCount(), 0);
        search(viewer, frmScript::CommentsField, 0, "");
        QCOMPARE(column(viewer, frmScript::FileName), QStringList({"AB_001"}));
        QVERIFY(viewer.txbSearch->text().isEmpty());   // choosing the field reloaded first

        // Entering the search box empties it and lists every line again.
        search(viewer, frmScript::FileNameField, 0, "xab");
        QCOMPARE(viewer.lvScript->topLevelItemCount(), 1);
        viewer.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&viewer));
        viewer.txbSearch->setFocus();
        // Focus events arrive through the event loop only once the viewer is active. QTRY_COMPARE
        // therefore polls until the reload to all four lines happens or the deadline passes.
        QTRY_COMPARE_WITH_TIMEOUT(viewer.lvScript->topLevelItemCount(), 4, orv::test::kEventDeadlineMs);
        QVERIFY(viewer.txbSearch->text().isEmpty());

        viewer.OpSearchField[frmScript::FileNameField]->setChecked(true);
        // Sorting on the Err column twice gives the same order, with E before DI before the empty
        // entries. The reload started by cbClear keeps that sort in force.
        viewer.lvScript_ColumnCLick(frmScript::Err);
        QCOMPARE(column(viewer, frmScript::Err), QStringList({"E", "DI", "", ""}));
        viewer.lvScript_ColumnCLick(frmScript::Err);
        QCOMPARE(column(viewer, frmScript::Err), QStringList({"E", "DI", "", ""}));
        viewer.cbClear->click();   // the sort stays in force over a reload
        QCOMPARE(column(viewer, frmScript::Err), QStringList({"E", "DI", "", ""}));

        ModalAnswerer answers;
        clickRow(viewer, "xab");
        QCOMPARE(viewer.stgSelectedFileName, QStringLiteral("xab"));
        // Re-sorting after the row click drops the selection. The activate button then asks for a
        // file and keeps the viewer open.
        viewer.lvScript_ColumnCLick(frmScript::FileName);
        viewer.cbActive->click();
        QCOMPARE(answers.seen().back().text, QStringLiteral("You need to select a file!"));
        QVERIFY(viewer.isVisible());

        clickRow(viewer, "Other");
        // Activating a selected row makes that line current in the main window and closes the
        // viewer. The next scriptWindow call then builds a new viewer.
        viewer.cbActive->click();
        QCOMPARE(w.cellName(3), QStringLiteral("Other"));
        QVERIFY(viewer.isClosing());
        QVERIFY(&scriptWindow(*w.main, w.fixture.db, w.audio.line) != &viewer);
    }

    // Alternates of one line share its Sort value; Next, Previous, the grid and the
    // viewer still show each of them, in the order they were added.
    void linesSharingASortAreEachShownAndReached()
    {
        // The three alternates of B share the sort value 2.1 and are added in the order 2, 1, 3.
        // The expected order keeps that insertion order, not the name order.
        Window w({test::line(1, "A"), test::line(2, "B"), test::line(2.1, "B_Alt_2"), test::line(2.1, "B_Alt_1"),
                  test::line(2.1, "B_Alt_3"), test::line(3, "C")},
                 "B");
        const QStringList order{"B", "B_Alt_2", "B_Alt_1", "B_Alt_3", "C"};
        QCOMPARE((QStringList{w.cellName(2), w.cellName(1), w.cellName(0)}), order.mid(1, 3));
        QStringList reached{w.cellName(3)};
        // The cap of ten stops the loop if atBottom never becomes true.
        while (!w.audio.line.atBottom() && reached.size() < 10) {
            QTest::mouseClick(w.control<QPushButton>("cbNext"), Qt::LeftButton);
            reached << w.cellName(3);
        }
        QCOMPARE(reached, order);
        // Stepping back from C, at index 4, visits indexes 3 down to 0, one Previous each.
        for (int i = order.size() - 2; i >= 0; --i) {
            QTest::mouseClick(w.control<QPushButton>("cbPrevious"), Qt::LeftButton);
            QCOMPARE(w.cellName(3), order[i]);
        }

        frmScript &viewer = showScriptWindow(*w.main, w.fixture.db, w.audio.line);
        QCOMPARE(column(viewer, frmScript::FileName), QStringList{"A"} + order);
        viewer.close();
    }

    void viewerFromTheImportListsTheCorrectedLinesAndFileNumberReopens()
    {
        auto lines = test::numberedLines(4);
        lines[2].importError = QStringLiteral("N");
        Window w(lines, "Line_00001");
        // Only Line_00003 carries an import error, so it alone is listed. The legend shows, and
        // the search controls are hidden.
        frmScript &viewer = showScriptImportErrors(*w.main, w.fixture.db, w.audio.line);
        QCOMPARE(column(viewer, frmScript::FileName), QStringList({"Line_00003"}));
        QVERIFY(!viewer.txbImportErrorLegend->isHidden());
        QVERIFY(viewer.txbSearch->isHidden() && viewer.cbSearch->isHidden() && viewer.frMatch->isHidden());
        QCOMPARE(viewer.OpSearchField[3]->text(), QStringLiteral("Import Errors (1)"));
        QVERIFY(viewer.txbImportErrorLegend->toPlainText().startsWith(
            "Import Error Legend:\n    D - Duplicate File Name                   E - Empty Content"));

        // Choosing the first field lists all four lines and drops the count from the import-errors
        // caption.
        viewer.OpSearchField[0]->setChecked(true);
        QCOMPARE(viewer.lvScript->topLevelItemCount(), 4);
        QCOMPARE(viewer.OpSearchField[3]->text(), QStringLiteral("Import Errors"));

        // Sorting by the FileNumber column here closes this viewer. scriptWindow then returns a
        // new, visible one with the first field checked.
        viewer.lvScript_ColumnCLick(frmScript::FileNumber);
        QVERIFY(viewer.isClosing());
        frmScript &reopened = scriptWindow(*w.main, w.fixture.db, w.audio.line);
        QVERIFY(&reopened != &viewer && reopened.isVisible());
        QVERIFY(reopened.OpSearchField[0]->isChecked());

        auto clean = test::numberedLines(2);
        Window none(clean, "Line_00001");
        // A script with no import errors gives an empty list and a count of 0.
        frmScript &empty = showScriptImportErrors(*none.main, none.fixture.db, none.audio.line);
        QCOMPARE(empty.lvScript->topLevelItemCount(), 0);
        QCOMPARE(empty.OpSearchField[3]->text(), QStringLiteral("Import Errors (0)"));
    }

    void cellFormattingCopiesTheSettingsAndAppliesThroughTheSetupSave()
    {
        Window w(test::numberedLines(3), "Line_00002");
        orv::test::control<QRadioButton>(&*w.main, "optNumberCells_1")->setChecked(true);
        orv::test::control<QComboBox>(&*w.main, "cbxCellWidth")->setCurrentText("75");
        int saves = 0;
        // The window copies the main window's current settings when it opens. While it is open,
        // cellFormattingWindow returns the same instance.
        frmCellFormatting &window = showCellFormattingWindow(*w.main, [&] { ++saves; });
        QCOMPARE(window.objectName(), QStringLiteral("frmCellFormatting"));
        QCOMPARE(window.windowTitle(), QStringLiteral("Cell Formatting"));
        QVERIFY(window.optNumberCells[1]->isChecked());
        QCOMPARE(window.cbxCellWidth->currentText(), QStringLiteral("75"));
        QCOMPARE(&cellFormattingWindow(*w.main, [&] { ++saves; }), &window);

        window.findChild<QRadioButton *>("optNumberCells_4")->setChecked(true);
        window.cbxTextAlignment->setCurrentText("Right");
        // Apply copies the window's settings into the main window and calls the save callback once
        // per click. The formatting window stays open.
        window.cbApply->click();
        QCOMPARE(saves, 1);
        QVERIFY(orv::test::control<QRadioButton>(&*w.main, "optNumberCells_4")->isChecked());
        QCOMPARE(orv::test::control<QComboBox>(&*w.main, "cbxTextAlignment")->currentText(), QStringLiteral("Right"));
        window.cbApply->click();
        QCOMPARE(saves, 2);
        QVERIFY(window.isVisible());

        window.cbxCellWidth->setCurrentText("25");
        // Close discards unapplied changes: width 25 never reaches the main window. The window
        // opened next is a new one that reads the settings last applied.
        window.cbClose->click();
        QCOMPARE(orv::test::control<QComboBox>(&*w.main, "cbxCellWidth")->currentText(), QStringLiteral("75"));
        frmCellFormatting &again = cellFormattingWindow(*w.main, [&] { ++saves; });
        QVERIFY(&again != &window);
        QVERIFY(again.optNumberCells[4]->isChecked());
    }

    void viewerLeftOpenListsTheScriptTheImportReplacedItWith_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("batchLabel");
        // The first row switches to another script. The second keeps script.docx and moves on to
        // its next batch.
        QTest::newRow("another script") << "new.docx" << "Batch 1: 2 files (Rows 1-2)";
        QTest::newRow("the next batch of the same script") << "script.docx" << "Batch 2: 2 files (Rows 4-5)";
    }

    // The import's end shows the viewer's import errors: one left open over the lines
    // the import replaced lists the new lines, also where only the batch changed.
    void viewerLeftOpenListsTheScriptTheImportReplacedItWith()
    {
        QFETCH(QString, script);
        QFETCH(QString, batchLabel);
        Window w(test::numberedLines(3), "Line_00002");
        frmScript &viewer = showScriptWindow(*w.main, w.fixture.db, w.audio.line);
        QCOMPARE(column(viewer, frmScript::FileName), QStringList({"Line_00001", "Line_00002", "Line_00003"}));

        auto replaced = std::vector{test::line(1, "Line_00004"), test::line(2, "Line_00005")};
        replaced[1].importError = QStringLiteral("E");
        // The script is replaced under the open viewer, and only Line_00005 carries an import
        // error.
        w.fixture.setScript(replaced);
        w.audio.line.openScript(w.fixture.projectFolder, script, batchLabel);
        // The import-errors call reuses the viewer that was left open. That viewer then lists the
        // new script's errors and shows the new title.
        QCOMPARE(&showScriptImportErrors(*w.main, w.fixture.db, w.audio.line), &viewer);
        QCOMPARE(column(viewer, frmScript::FileName), QStringList({"Line_00005"}));
        QCOMPARE(viewer.windowTitle(), "Script: " + w.fixture.projectFolder + "/" + script + " -- " + batchLabel);
        viewer.close();
    }

    // Shown again after a use that changed them, the viewer and the cell-formatting
    // window read as windows made afresh over the same script and settings.
    void windowsShownAgainLoadAsFreshOnes()
    {
        auto lines = test::numberedLines(4);
        lines[1].importError = QStringLiteral("N");
        Window w(lines, "Line_00002");
        frmScript *viewer = &showScriptWindow(*w.main, w.fixture.db, w.audio.line);
        // The search, the chosen field and the sort change the viewer's state before it is closed
        // and shown again.
        search(*viewer, frmScript::FileNameField, 1, "Line_00003");
        viewer->OpSearchField[frmScript::ImportErrorsField]->setChecked(true);
        viewer->lvScript_ColumnCLick(frmScript::Err);
        viewer->cbScriptClose->click();
        viewer = &showScriptWindow(*w.main, w.fixture.db, w.audio.line);
        // freshViewer is built directly over the same database and line. The reshown viewer's load
        // state must match it exactly.
        frmScript freshViewer(w.fixture.db, w.audio.line, *w.main);
        freshViewer.show();
        QStringList differences = orv::test::loadStateDifferences(orv::test::loadState(viewer),
                                                                  orv::test::loadState(&freshViewer));
        QVERIFY2(differences.isEmpty(), qPrintable(differences.join('\n')));
        viewer->close();

        frmCellFormatting *cells = &showCellFormattingWindow(*w.main, [] {});
        cells->optNumberCells[4]->setChecked(true);
        cells->cbxCellWidth->setCurrentText("25");
        cells->cbClose->click();
        cells = &showCellFormattingWindow(*w.main, [] {});
        // The same comparison is made for the cell-formatting window after its unapplied changes
        // were closed away.
        frmCellFormatting freshCells(*w.main);
        freshCells.show();
        differences = orv::test::loadStateDifferences(orv::test::loadState(cells), orv::test::loadState(&freshCells));
        QVERIFY2(differences.isEmpty(), qPrintable(differences.join('\n')));
        cells->close();
    }
};

QTEST_MAIN(StudioWindows)
#include "tst_studio_windows.moc"
