// What both halves of the main window show of the current line, over the real audio
// half on the JACK server: after every way the line changes (Next, Previous, top,
// bottom, Find File, an alternate added and deleted, a tag by renaming, a take saved,
// a new script over a tagged line) the tag button, the record flag, Play and Edit, the
// Duration, the alternate's marking and the editor's line are those of the new line.
#include "Controls.h"
#include "ModalAnswerer.h"
#include "PageFixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace orv::studio;
using orv::audio::test::PageFixture;

namespace {

// What the window shows of the current line.
struct Shown {
    QString name;
    QString tagButton;
    bool tagEnabled = false;
    bool recordFlag = false;
    bool play = false;
    bool edit = false;
    QString duration;
    QString alternateButton;
    QString editorLine;

    bool operator==(const Shown &) const = default;
};

const QString kTag = QStringLiteral("Tag Audio File");
const QString kUntag = QStringLiteral("Untag Audio File");
const QString kInsert = QStringLiteral("Insert Alternate");
const QString kDelete = QStringLiteral("Delete Alternate");

Shown shownBy(const PageFixture &f)
{
    QWidget *w = f.window.get();
    using orv::test::control;
    return Shown{control<QLineEdit>(w, "txbFileName_3")->text(),
                 control<QPushButton>(w, "cbTagFile")->text(),
                 control<QPushButton>(w, "cbTagFile")->isEnabled(),
                 !control<QFrame>(w, "txbRecordFlag_3")->isHidden(),
                 !control<QPushButton>(w, "cbRecorderStartPlay")->isHidden(),
                 control<QPushButton>(w, "cbEdit")->isEnabled(),
                 control<QLineEdit>(w, "txbDuration_3")->text(),
                 control<QPushButton>(w, "cbInsertAlternate")->text(),
                 control<QLineEdit>(w, "txbFileName_7")->text()};
}

// A line with a take shows it everywhere; one without shows none of it.
Shown expected(const QString &name, bool recorded, bool tagged, const QString &duration, bool alternate = false)
{
    return Shown{name, tagged ? kUntag : kTag, recorded, recorded, recorded, recorded, duration,
                 alternate ? kDelete : kInsert, name};
}

char *describe(const Shown &s)
{
    return QTest::toString(QStringLiteral("%1 [%2%3] flag %4 play %5 edit %6 duration '%7' [%8] editor %9")
                               .arg(s.name, s.tagButton, s.tagEnabled ? "" : " disabled")
                               .arg(s.recordFlag)
                               .arg(s.play)
                               .arg(s.edit)
                               .arg(s.duration, s.alternateButton, s.editorLine));
}

#define COMPARE_SHOWN(actual, wanted)                                                                                 \
    QVERIFY2((actual) == (wanted), qPrintable(QStringLiteral("%1\n   shown: %2\n  wanted: %3")                        \
                                                  .arg(QString::fromLatin1(step), QString::fromLatin1(describe(actual)), \
                                                       QString::fromLatin1(describe(wanted)))))

// Six lines: 1 recorded, 2 recorded and tagged in its row, 5 recorded under its TAG_
// name; each take's Duration stored.
void prepare(PageFixture &f)
{
    f.writeTake("Line_00001", 100);
    f.writeTake("Line_00002", 200);
    f.writeTake("TAG_Line_00005", 300);
    f.files.sql("UPDATE Script SET Duration = '00:00.100' WHERE FileName = 'Line_00001'");
    f.files.sql("UPDATE Script SET Duration = '00:00.200', TagFile = 'Tag' WHERE FileName = 'Line_00002'");
    f.files.sql("UPDATE Script SET Duration = '00:00.300' WHERE FileName = 'Line_00005'");
    QString first = QStringLiteral("Line_00001");
    f.window->Populate_Cells(first);
}

} // namespace

class StudioLine : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { orv::audio::test::requireJackOrSkip(); }

    void everyMoveShowsTheNewLineInBothHalves()
    {
        PageFixture f(6);
        prepare(f);
        orv::test::ModalAnswerer answers;
        frmMain &w = *f.window;
        auto click = [&](const char *name) { orv::test::control<QPushButton>(&w, name)->click(); };
        QString alternate;
        struct Step {
            const char *step;
            std::function<void()> run;
            std::function<Shown()> wanted;
        };
        const Step steps[] = {
            {"Next", [&] { click("cbNext"); }, [] { return expected("Line_00002", true, true, "00:00.200"); }},
            {"Next", [&] { click("cbNext"); }, [] { return expected("Line_00003", false, false, ""); }},
            {"Previous", [&] { click("cbPrevious"); }, [] { return expected("Line_00002", true, true, "00:00.200"); }},
            {"bottom", [&] { w.GoBottomScript(); }, [] { return expected("Line_00006", false, false, ""); }},
            {"top", [&] { w.GoTopScript(); }, [] { return expected("Line_00001", true, false, "00:00.100"); }},
            {"Find File",
             [&] {
                 QString name = QStringLiteral("Line_00005");
                 w.Locate_File(name);
             },
             [] { return expected("Line_00005", true, true, "00:00.300"); }},
            {"alternate inserted",
             [&] {
                 click("cbInsertAlternate");
                 alternate = f.currentLine();
             },
             [&] { return expected(alternate, false, false, "", true); }},
            {"alternate deleted",
             [&] {
                 answers.queue(QDialogButtonBox::Yes);
                 click("cbInsertAlternate");
             },
             [] { return expected("Line_00005", true, true, "00:00.300"); }},
            {"top again", [&] { w.GoTopScript(); }, [] { return expected("Line_00001", true, false, "00:00.100"); }},
            {"tag by renaming",
             [&] {
                 orv::test::control<QRadioButton>(&w, "opTagWAVFile_1")->setChecked(true);
                 click("cbTagFile");
             },
             [] { return expected("Line_00001", true, true, "00:00.100"); }},
            {"untag by renaming", [&] { click("cbTagFile"); },
             [] { return expected("Line_00001", true, false, "00:00.100"); }},
            {"a take recorded", [&] { click("cbNext"); click("cbNext"); f.record(400); },
             [&] { return expected("Line_00003", true, false, f.storedDuration("Line_00003")); }},
            {"the project folder moved by another window",
             [&] {
                 const QString moved = f.files.dir.filePath("moved");
                 QVERIFY(QDir().mkpath(moved));
                 QVERIFY(QFile::rename(f.take("Line_00003"), moved + "/TAG_Line_00003.wav"));
                 f.line.moveProjectFolder(moved);
             },
             [&] { return expected("Line_00003", true, true, f.storedDuration("Line_00003")); }},
        };
        for (const Step &s : steps) {
            const char *step = s.step;
            s.run();
            const Shown wanted = s.wanted();
            COMPARE_SHOWN(shownBy(f), wanted);
        }
        QVERIFY(QFile::exists(f.take("Line_00001")) && !QFile::exists(f.take("TAG_Line_00001")));
        QVERIFY(!f.storedDuration("Line_00003").isEmpty());
    }

    // A new script (a first batch, the next batch or a new script all end so) over a
    // script whose current line was tagged: its first line bears the same name.
    void aNewScriptShowsNothingOfTheTaggedLineBefore()
    {
        struct Case {
            const char *step;
            bool renamed;       // tagged by renaming: its take is TAG_<name>.wav
            bool sameFolder;    // the new script goes to the same project folder
            const char *script; // the new script's name and batch
        };
        const Case cases[] = {
            {"tagged in its row, another folder", false, false, "next.xlsx"},
            {"tagged by renaming, another folder", true, false, "next.xlsx"},
            {"tagged in its row, the same folder", false, true, "next.xlsx"},
            {"the same script imported again", false, false, "s.docx"},
        };
        for (const Case &c : cases) {
            const char *step = c.step;
            PageFixture f(3);
            prepare(f);
            orv::test::ModalAnswerer answers;
            frmMain &w = *f.window;
            orv::test::control<QRadioButton>(&w, c.renamed ? "opTagWAVFile_1" : "opTagWAVFile_0")->setChecked(true);
            orv::test::control<QPushButton>(&w, "cbTagFile")->click();
            COMPARE_SHOWN(shownBy(f), expected("Line_00001", true, true, "00:00.100"));

            // What the import does: the lines replaced, the project set, the main window told.
            QString folder = f.files.projectFolder;
            if (!c.sameFolder) {
                folder = f.files.dir.filePath("next project");
                QVERIFY(QDir().mkpath(folder));
            } else {
                // The import moves the folder's takes aside before the new lines come.
                QVERIFY(QDir(folder).mkpath("WAV_Previous_Batch"));
                for (const QString &take : QDir(folder).entryList({"*.wav"}, QDir::Files))
                    QVERIFY(QFile::rename(folder + "/" + take, folder + "/WAV_Previous_Batch/" + take));
            }
            f.files.setScript(orv::studio::test::numberedLines(2));
            f.line.openScript(folder, QString::fromLatin1(c.script), f.line.batchLabel());
            w.scriptReplaced();
            COMPARE_SHOWN(shownBy(f), expected("Line_00001", false, false, ""));
            QCOMPARE(orv::test::control<QPushButton>(&w, "cbTagFile")->styleSheet().contains("#FF0000"), false);
            QCOMPARE(orv::test::control<QLineEdit>(&w, "txbTagFile_3")->text(), QString());
        }
    }
};

QTEST_MAIN(StudioLine)
#include "tst_studio_line.moc"
