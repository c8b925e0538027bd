// The studio's windows over the real audio half on the JACK server: the cell-formatting
// window's Apply stores the setup rows through the setup save, and a take recorded on
// a line tagged by renaming is saved under its TAG_ name.
#include "ModalAnswerer.h"
#include "PageFixture.h"
#include "studio/ui/StudioWindows.h"

#include <QComboBox>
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
        QVERIFY(f.window->optNumberCells[1]->isChecked());
        QVERIFY(f.window->txbContent[6]->isHidden() && !f.window->txbContent[5]->isHidden());
        QVERIFY(window.isVisible());

        // A save the page refuses stores nothing; the copied values wait in the page.
        f.window->cbxInputDevices->setCurrentIndex(-1);
        window.findChild<QComboBox *>("cbxCellWidth")->setCurrentText("25");
        orv::test::ModalAnswerer answers;
        window.findChild<QPushButton *>("cbApply")->click();
        QCOMPARE(answers.seen().back().text, QStringLiteral("Input and Output devices cannot be blank!"));
        QCOMPARE(setupCells(f.files.db, 3), QStringLiteral("50"));
        QCOMPARE(f.window->cbxCellWidth->currentText(), QStringLiteral("25"));
    }

    void takeOfATaggedLineIsSavedUnderItsTagName()
    {
        PageFixture f(2);
        f.writeTake(QStringLiteral("Line_00001"));
        f.window->opTagWAVFile[1]->setChecked(true);
        QString current = QStringLiteral("Line_00001");
        f.window->Populate_Cells(current);
        f.window->cbTagFile->click();
        QVERIFY(QFile::exists(f.files.projectFolder + "/TAG_Line_00001.wav"));
        QVERIFY(!QFile::exists(f.take(QStringLiteral("Line_00001"))));

        f.record(300);
        QTRY_VERIFY(!f.backUps().isEmpty());
        QVERIFY(QFile::exists(f.files.projectFolder + "/TAG_Line_00001.wav"));
        QVERIFY(!QFile::exists(f.take(QStringLiteral("Line_00001"))));
    }
};

QTEST_MAIN(StudioPage)
#include "tst_studio_page.moc"
