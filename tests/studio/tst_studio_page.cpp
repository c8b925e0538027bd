// The studio's windows over the real audio half on the JACK server: the cell-formatting
// window's Apply stores the setup rows through the setup save, and a take recorded on
// a line tagged by renaming is saved under its TAG_ name.
#include "Controls.h"
#include "EventDeadline.h"
#include "ModalAnswerer.h"
#include "PageFixture.h"
#include "studio/ui/StudioWindows.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace orv::studio;
using orv::audio::test::PageFixture;

namespace {

QString setupCells(const orv::shell::SettingsDb &db, int column)
{
    auto row = db.readAdmin(1);
    return row ? row->field(column).value_or(QStringLiteral("<null>")) : QStringLiteral("<unreadable>");
}

} // namespace

class StudioPage : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { orv::audio::test::requireJackOrSkip(); }

    void cellFormattingApplyStoresTheSetupRowsAndRefillsTheGrid()
    {
        PageFixture f(4);
        frmCellFormatting &window = showCellFormattingWindow(*f.window, [&] { f.page->cbSaveSetupData_Click(); });
        window.findChild<QRadioButton *>("optNumberCells_1")->setChecked(true);
        window.findChild<QComboBox *>("cbxCellWidth")->setCurrentText("50");
        window.findChild<QComboBox *>("cbxCellAlignment")->setCurrentText("Right");
        window.findChild<QComboBox *>("cbxTextAlignment")->setCurrentText("Left");
        window.findChild<QPushButton *>("cbApply")->click();

        QCOMPARE(setupCells(f.files.db, 3), QStringLiteral("50"));
        QCOMPARE(setupCells(f.files.db, 4), QStringLiteral("Right"));
        QCOMPARE(setupCells(f.files.db, 6), QStringLiteral("Left"));
        QCOMPARE(setupCells(f.files.db, 7), QStringLiteral("1"));
        QVERIFY(orv::test::control<QRadioButton>(&*f.window, "optNumberCells_1")->isChecked());
        QVERIFY(orv::test::control<orv::widgets::RichCell>(&*f.window, "txbContent_6")->isHidden() && !orv::test::control<orv::widgets::RichCell>(&*f.window, "txbContent_5")->isHidden());
        QVERIFY(window.isVisible());

        // A save the page refuses stores nothing; the copied values wait in the page.
        orv::test::control<QComboBox>(&*f.window, "cbxInputDevices")->setCurrentIndex(-1);
        window.findChild<QComboBox *>("cbxCellWidth")->setCurrentText("25");
        orv::test::ModalAnswerer answers;
        window.findChild<QPushButton *>("cbApply")->click();
        QCOMPARE(answers.seen().back().text, QStringLiteral("Input and Output devices cannot be blank!"));
        QCOMPARE(setupCells(f.files.db, 3), QStringLiteral("50"));
        QCOMPARE(orv::test::control<QComboBox>(&*f.window, "cbxCellWidth")->currentText(), QStringLiteral("25"));
    }

    void takeOfATaggedLineIsSavedUnderItsTagName()
    {
        PageFixture f(2);
        f.writeTake(QStringLiteral("Line_00001"));
        orv::test::control<QRadioButton>(&*f.window, "opTagWAVFile_1")->setChecked(true);
        QString current = QStringLiteral("Line_00001");
        f.window->Populate_Cells(current);
        orv::test::control<QPushButton>(&*f.window, "cbTagFile")->click();
        QVERIFY(QFile::exists(f.files.projectFolder + "/TAG_Line_00001.wav"));
        QVERIFY(!QFile::exists(f.take(QStringLiteral("Line_00001"))));

        f.record(300);
        QTRY_VERIFY_WITH_TIMEOUT(!f.backUps().isEmpty(), orv::test::kEventDeadlineMs);
        QVERIFY(QFile::exists(f.files.projectFolder + "/TAG_Line_00001.wav"));
        QVERIFY(!QFile::exists(f.take(QStringLiteral("Line_00001"))));
    }

    // The setup save's reload of the current line (Cell Formatting's Apply) never
    // splits the tag from its TAG_ take, so the next move stores TagFile 'Tag'.
    void applyKeepsTheTagOfTheCurrentLine()
    {
        PageFixture f(3);
        f.writeTake(QStringLiteral("Line_00001"));
        QString current = QStringLiteral("Line_00001");
        f.window->Populate_Cells(current);
        orv::test::control<QRadioButton>(&*f.window, "opTagWAVFile_1")->setChecked(true);
        orv::test::control<QPushButton>(&*f.window, "cbTagFile")->click();
        QVERIFY(QFile::exists(f.files.projectFolder + "/TAG_Line_00001.wav"));
        frmCellFormatting &window = showCellFormattingWindow(*f.window, [&] { f.page->cbSaveSetupData_Click(); });
        window.findChild<QPushButton *>("cbApply")->click();
        QCOMPARE(orv::test::control<QPushButton>(&*f.window, "cbTagFile")->text(), QStringLiteral("Untag Audio File"));
        f.window->cbNext_Click();
        QCOMPARE(f.files.db.findLine(QStringLiteral("Line_00001")).value()->tagFile, QStringLiteral("Tag"));
    }

    // Takes moved away by another window (the batch run's Raw_Files): Play asks for the
    // line's own take, never its TAG_ name, keeps the idle transport, and the window
    // works the flags out anew, as it does when the other window closes.
    void takesMovedAwayAreShownAsNotRecorded()
    {
        PageFixture f(2);
        f.writeTake(QStringLiteral("Line_00001"));
        QString current = QStringLiteral("Line_00001");
        f.window->Populate_Cells(current);
        QVERIFY(!orv::test::control<QFrame>(&*f.window, "txbRecordFlag_3")->isHidden() && !orv::test::control<QPushButton>(&*f.window, "cbRecorderStartPlay")->isHidden());
        QDir(f.files.projectFolder).mkdir(QStringLiteral("Raw_Files"));
        QVERIFY(QFile::rename(f.take(QStringLiteral("Line_00001")), f.files.projectFolder + "/Raw_Files/Line_00001.wav"));

        orv::test::ModalAnswerer answers;
        orv::test::control<QPushButton>(&*f.window, "cbRecorderStartPlay")->click();
        QCOMPARE(answers.seen().size(), size_t(1));
        QCOMPARE(answers.seen()[0].text, QStringLiteral("Cannot load file ") + f.take(QStringLiteral("Line_00001"))
                                             + QStringLiteral("\nThe file does not exist."));
        QVERIFY(orv::test::control<QPushButton>(&*f.window, "cbRecorderStopPlay")->isHidden());
        QVERIFY(orv::test::control<QFrame>(&*f.window, "txbRecordFlag_3")->isHidden());
        QVERIFY(orv::test::control<QPushButton>(&*f.window, "cbRecorderStartPlay")->isHidden());
        QVERIFY(orv::test::control<QPushButton>(&*f.window, "cbNext")->isEnabled());

        QVERIFY(QFile::rename(f.files.projectFolder + "/Raw_Files/Line_00001.wav", f.take(QStringLiteral("Line_00001"))));
        f.window->takesChangedOnDisk();
        QVERIFY(!orv::test::control<QFrame>(&*f.window, "txbRecordFlag_3")->isHidden() && !orv::test::control<QPushButton>(&*f.window, "cbRecorderStartPlay")->isHidden());
    }
    // Every move in review mode keeps reviewing: the take is offered to Play, not to
    // Record, and the count follows the line; a line without a take ends the review.
    void movesInReviewModeKeepReviewing()
    {
        using orv::test::control;
        PageFixture f(3);
        for (const char *name : {"Line_00001", "Line_00002"})
            f.writeTake(QString::fromLatin1(name));
        QString current = QStringLiteral("Line_00002");
        f.window->Populate_Cells(current);
        control<QAbstractButton>(f.window.get(), "opRecordReview_1")->click();
        const auto reviewing = [&](const QString &count) {
            QVERIFY(control<QAbstractButton>(f.window.get(), "opRecordReview_1")->isChecked());
            QVERIFY(control(f.window.get(), "cbStartRecord")->isHidden());
            QVERIFY(!control(f.window.get(), "cbRecorderStartPlay")->isHidden());
            QVERIFY(!control(f.window.get(), "txbReviewProgress")->isHidden());
            QCOMPARE(control<QLineEdit>(f.window.get(), "txbReviewProgress")->text(), count);
            QVERIFY(control(f.window.get(), "cbTagFile")->isHidden());
        };
        reviewing(QStringLiteral("2/3"));
        f.window->GoTopScript();
        QCOMPARE(f.currentLine(), QStringLiteral("Line_00001"));
        reviewing(QStringLiteral("1/3"));

        f.window->GoBottomScript();
        QCOMPARE(f.currentLine(), QStringLiteral("Line_00003"));
        QVERIFY(control<QAbstractButton>(f.window.get(), "opRecordReview_0")->isChecked());
        QVERIFY(!control(f.window.get(), "cbStartRecord")->isHidden());
        QVERIFY(control(f.window.get(), "txbReviewProgress")->isHidden());
        QVERIFY(!control(f.window.get(), "cbTagFile")->isHidden());
    }
};

QTEST_MAIN(StudioPage)
#include "tst_studio_page.moc"
