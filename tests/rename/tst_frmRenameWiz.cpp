// The rename window driven through its controls' names on a real folder; its message
// boxes are answered and recorded.

#include "rename/ui/FolderList.h"
#include "rename/ui/frmRenameWiz.h"
#include "session/core/LineSession.h"
#include "shell/core/SettingsDb.h"
#include "studio/core/LineCursor.h"

#include "ModalAnswerer.h"
#include "Controls.h"
#include "LoadState.h"
#include "TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QStorageInfo>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using orv::rename::frmRenameWiz;

// Drives the rename window only through its controls' object names, over a temporary folder that
// each test makes the working directory, and checks the lists, fields and files on disk
// afterwards. init writes four files, moves into that folder, clears the project folder on the
// shared LineSession, starts the ModalAnswerer and then opens the window, so boxes raised while
// opening are answered too. The helpers find controls, read list texts, write files and click
// buttons, and messages() returns every answered box's text in order. cleanup undoes init in
// reverse: window, answerer, working directory, then the folder. The database and cursor rest on
// member order: m_programDir, then m_db, then m_cursor.
class tst_frmRenameWiz : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void opensOnTheWorkingFolderWithClearedFields();
    void filterAndMovesKeepListsSorted();
    void flipSwitchesLayout();
    void fieldsExcludeEachOther();
    // QtTest pairs this with the slot of the same name without the suffix and runs that slot once
    // per row added here.
    void incrementBoxesExcludeEachOtherHoweverTheyChange_data();
    void incrementBoxesExcludeEachOtherHoweverTheyChange();
    void previewCancelAndRename();
    void previewMessages();
    void clashIsRefusedWithNothingRenamed();
    void reDateByHours();
    void renamePerListFillsTheSelectedList();
    void renamePerListMakesTheShownLineReadAnew();
    void listsShowTheFolderAfterEachStep_data();
    void listsShowTheFolderAfterEachStep();
    void closeShowsTheMainWindowAndReopensAfresh();
    void programFolderListsNoneOfTheProgramsOwnFiles();
    void opensOnTheProjectFolderAndShowsIt();
    void aKeptWindowLoadsAsAFreshOne_data();
    void aKeptWindowLoadsAsAFreshOne();
    void aReReadDuringAPreviewKeepsThePreviewedNames();

private:
    // A window over the current script, for a program in `programFolder`, shown.
    void openWindow(const QString &programFolder)
    {
        // The window reads the shared m_line; init passes an empty program folder, and
        // programFolderListsNoneOfTheProgramsOwnFiles passes the temporary folder.
        m_window = std::make_unique<frmRenameWiz>(m_line, programFolder);
        // Only counts calls, so tests can check that Close and close() each hand back to the main
        // window once.
        m_window->setShowMainWindow([this] { ++m_mainShown; });
        // Every call answers 1200 by 900, so whatever the window does with the main window's size
        // is the same on every run and in the fresh window of aKeptWindowLoadsAsAFreshOne.
        m_window->setMainWindowSize([] { return QSize(1200, 900); });
        m_window->show();
    }
    template <class T = QWidget>
    T *control(const QString &name)
    {
        // Passes the owned window as a plain pointer. T defaults to QWidget for checks that only
        // need a control's enabled state.
        return orv::test::control<T>(&*m_window, name);
    }
    QStringList items(const QString &list)
    {
        // Texts are kept in the order the list shows them, so comparisons also check sorting.
        QStringList names;
        auto *widget = control<QListWidget>(list);
        for (int i = 0; i < widget->count(); ++i)
            names << widget->item(i)->text();
        return names;
    }
    void write(const QString &name, const QByteArray &content = "x")
    {
        // Names are relative to the temporary folder; a name such as "sub/z.wav" needs its folder
        // made first. A failed QVERIFY here returns only from this helper.
        QFile file(m_tmp->filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    void click(const QString &button) { QTest::mouseClick(control<QPushButton>(button), Qt::LeftButton); }
    // cbAddAll moves every listed available file into the selected list.
    void selectAll() { click("cbAddAll"); }
    QStringList messages() const
    {
        QStringList texts;
        // The answerer keeps each box it answered in order; only the text is taken here, and
        // titles are read from seen() directly.
        for (const auto &seen : m_answerer->seen())
            texts << seen.text;
        return texts;
    }

    // Held by pointer so init can make a new folder for each test and cleanup can delete it after
    // leaving it.
    std::unique_ptr<QTemporaryDir> m_tmp;
    // Outlives every test and is read by both the window and m_cursor, so init and cleanup clear
    // its project folder.
    orv::session::LineSession m_line;
    // The current script's one writer, over a settings database of its own folder.
    QTemporaryDir m_programDir;
    // Declared after m_programDir because it needs that folder's path at construction; m_cursor in
    // turn needs both m_db and m_line.
    orv::shell::SettingsDb m_db{m_programDir.filePath("Orvane.mdb")};
    orv::studio::LineCursor m_cursor{m_db, m_line};
    std::unique_ptr<frmRenameWiz> m_window;
    std::unique_ptr<orv::test::ModalAnswerer> m_answerer;
    // Working directory before init, restored in cleanup.
    QString m_startFolder;
    int m_mainShown = 0;
};

void tst_frmRenameWiz::init()
{
    // A new folder each test, so no renamed or written file leaks into the next.
    m_tmp = std::make_unique<QTemporaryDir>();
    // Each file holds its own name, so a renamed file can be traced back: z0.wav read back as
    // "b.wav" proves it is b.wav moved. The dot file is never listed.
    for (const char *name : {"b.wav", "A.wav", "c.txt", ".hidden.wav"})
        write(name, name);
    m_startFolder = QDir::currentPath();
    // With no project folder set the window opens on the working directory, which is now the
    // temporary folder.
    QDir::setCurrent(m_tmp->path());
    m_line.moveProjectFolder(QString());
    // Made before the window opens, so a box raised by opening, as in
    // programFolderListsNoneOfTheProgramsOwnFiles, is answered and recorded.
    m_answerer = std::make_unique<orv::test::ModalAnswerer>();
    m_mainShown = 0;
    openWindow(QString());
}

void tst_frmRenameWiz::cleanup()
{
    // Window first, then answerer; the working directory is restored before the temporary folder
    // is deleted, so the folder removed is never the current one.
    m_window.reset();
    m_answerer.reset();
    QDir::setCurrent(m_startFolder);
    m_line.moveProjectFolder(QString());
    m_tmp.reset();
}

void tst_frmRenameWiz::opensOnTheWorkingFolderWithClearedFields()
{
    // Sorted without regard to case (A.wav before b.wav), the dot file left out.
    QCOMPARE(items("lbxAvailableFiles"), (QStringList{"A.wav", "b.wav", "c.txt"}));
    QVERIFY(items("lbxSelectedFiles").isEmpty());
    // The folder is reported with a trailing slash.
    QCOMPARE(m_window->folder(), m_tmp->path() + "/");
    QCOMPARE(control<QLineEdit>("txbStartingAt")->text(), QString("1"));
    for (const char *field : {"txbAddPrefix", "txbAddSuffix", "txbSearchFor", "txbReplaceWith", "txbInsert", "txbRemove",
                              "txbSourceExt", "txbTargetExt", "txbDateModified", "txbNewDate"})
        QVERIFY2(control<QLineEdit>(field)->text().isEmpty(), field);
    // The leading spaces belong to the captions.
    QCOMPARE(control<QPushButton>("cbFlip")->text(), QString("  Flip Horizontal"));
    QCOMPARE(control<QPushButton>("cbRenamePerList")->text(), QString("  Rename  Per List"));
    QVERIFY(control<QPushButton>("cbPreview")->isEnabled());
    // Rename and Re-Date are enabled only by their previews.
    QVERIFY(!control<QPushButton>("cbRename")->isEnabled());
    QVERIFY(!control<QPushButton>("cbReDate")->isEnabled());
    QVERIFY(m_window->windowFlags() & Qt::FramelessWindowHint);
}

void tst_frmRenameWiz::filterAndMovesKeepListsSorted()
{
    auto *available = control<QListWidget>("lbxAvailableFiles");
    // With nothing selected in the available list the click moves nothing.
    click("cbAdd"); // nothing selected: nothing moves
    QVERIFY(items("lbxSelectedFiles").isEmpty());
    // Selected out of order, yet the selected list comes out sorted.
    available->item(2)->setSelected(true); // c.txt
    available->item(0)->setSelected(true); // A.wav
    click("cbAdd");
    QCOMPARE(items("lbxSelectedFiles"), (QStringList{"A.wav", "c.txt"}));
    QCOMPARE(items("lbxAvailableFiles"), QStringList{"b.wav"});
    // Row 1 is c.txt; moved back, it sorts after b.wav.
    control<QListWidget>("lbxSelectedFiles")->item(1)->setSelected(true);
    click("cbRemove");
    QCOMPARE(items("lbxAvailableFiles"), (QStringList{"b.wav", "c.txt"}));
    click("cbRemoveAll");
    QCOMPARE(items("lbxAvailableFiles"), (QStringList{"A.wav", "b.wav", "c.txt"}));

    // The first click again moves nothing; A.wav alone is then moved before the filter changes.
    click("cbAdd");
    available->item(0)->setSelected(true);
    click("cbAdd");
    auto *filter = control<QLineEdit>("txbFileExtFilter");
    filter->selectAll();
    // Patterns are split at the semicolon and match without regard to case, so "*.TXT" lists
    // c.txt. The change also empties the selected list: A.wav no longer passes and is dropped from
    // both lists.
    QTest::keyClicks(filter, "*.TXT;*.doc");
    QCOMPARE(items("lbxAvailableFiles"), QStringList{"c.txt"});
    QVERIFY(items("lbxSelectedFiles").isEmpty());

    QDir(m_tmp->path()).mkdir("sub");
    write("sub/z.wav");
    // A new folder re-reads the lists under the filter still set, so z.wav stays hidden until
    // "*.*".
    control<orv::rename::FolderList>("Directorylb")->setPath(m_tmp->filePath("sub"));
    QCOMPARE(items("lbxAvailableFiles"), QStringList{});
    filter->setText("*.*");
    QCOMPARE(items("lbxAvailableFiles"), QStringList{"z.wav"});
    QCOMPARE(m_window->folder(), m_tmp->filePath("sub") + "/");
}

void tst_frmRenameWiz::flipSwitchesLayout()
{
    auto *flip = control<QPushButton>("cbFlip");
    auto *available = control<QListWidget>("lbxAvailableFiles");
    auto *selected = control<QListWidget>("lbxSelectedFiles");
    // Taken before any flip, to compare after a flip there and back.
    const int designedHeight = available->height();
    click("cbFlip");
    // The first click stacks the selected list under the available one at the same x.
    QCOMPARE(flip->text(), QString("  Flip Vertical"));
    QCOMPARE(available->x(), selected->x());
    QVERIFY(selected->y() > available->y());
    click("cbFlip");
    QCOMPARE(flip->text(), QString("  Flip Horizontal"));
    QVERIFY(selected->x() > available->x());
    QVERIFY(available->height() < designedHeight); // 7860 against the designed 8055 twips

    // A reworded caption changes nothing: the lists flip from where they are.
    flip->setText(QString("  Flip Vertical"));
    // The caption was reworded while the lists stood side by side; the click still stacks them, so
    // the layout follows positions and not the caption.
    click("cbFlip");
    QVERIFY(selected->y() > available->y());
    flip->setText(QString("  Flip Horizontal"));
    click("cbFlip");
    QVERIFY(selected->x() > available->x());
}

void tst_frmRenameWiz::fieldsExcludeEachOther()
{
    auto *prefix = control<QLineEdit>("txbAddPrefix");
    auto *number = control<QCheckBox>("chIncrNumberPrefix");
    auto *letter = control<QCheckBox>("chIncrLetterPrefix");
    // Rules traced below: ticking the number box clears the typed prefix, ticking the letter box
    // clears the number box, and typing a prefix clears the letter box.
    QTest::keyClicks(prefix, "new_");
    QTest::mouseClick(number, Qt::LeftButton, {}, QPoint(5, number->height() / 2));
    QVERIFY(number->isChecked());
    QVERIFY(prefix->text().isEmpty());
    QTest::mouseClick(letter, Qt::LeftButton, {}, QPoint(5, letter->height() / 2));
    QVERIFY(letter->isChecked());
    QVERIFY(!number->isChecked());
    QTest::keyClicks(prefix, "p");
    QVERIFY(!letter->isChecked());
    QCOMPARE(prefix->text(), QString("p"));

    auto *insert = control<QLineEdit>("txbInsert");
    auto *remove = control<QLineEdit>("txbRemove");
    insert->setText("X");
    // Clicking into Remove clears Insert; the two fields exclude each other.
    QTest::mouseClick(remove, Qt::LeftButton);
    QVERIFY(insert->text().isEmpty());

    auto *source = control<QLineEdit>("txbSourceExt");
    // Focus changes reach a widget only in the active window; the dot before "WAV" is added when
    // focus leaves the source field.
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    source->setFocus();
    QTest::keyClicks(source, "WAV");
    control<QLineEdit>("txbTargetExt")->setFocus();
    QCOMPARE(source->text(), QString(".WAV"));

    control<QCheckBox>("chCaseSensitive")->setChecked(true);
    // Clear empties the text fields and unticks the increments, but keeps Case Sensitive and puts
    // Starting at back to 1.
    click("cbClear");
    QVERIFY(control<QCheckBox>("chCaseSensitive")->isChecked());
    QCOMPARE(control<QLineEdit>("txbStartingAt")->text(), QString("1"));
    QVERIFY(prefix->text().isEmpty() && !letter->isChecked());
}

void tst_frmRenameWiz::incrementBoxesExcludeEachOtherHoweverTheyChange_data()
{
    // Six rows: each side, changed by code, by the space key and by a mouse click.
    QTest::addColumn<QString>("side");
    QTest::addColumn<QString>("how");
    for (const char *side : {"Prefix", "Suffix"})
        for (const char *how : {"setChecked", "space key", "click"})
            QTest::addRow("%s, %s", side, how) << QString(side) << QString(how);
}

void tst_frmRenameWiz::incrementBoxesExcludeEachOtherHoweverTheyChange()
{
    QFETCH(QString, side);
    QFETCH(QString, how);
    auto *text = control<QLineEdit>("txbAdd" + side);
    auto *number = control<QCheckBox>("chIncrNumber" + side);
    auto *letter = control<QCheckBox>("chIncrLetter" + side);
    // Only the first way sends no input event, so the exclusion must hold however the box's state
    // changes.
    const auto change = [&](QCheckBox *box) {
        if (how == "setChecked") {
            box->setChecked(!box->isChecked());
        } else if (how == "space key") {
            // The space key toggles only the focused box, which is why the window is activated
            // below.
            box->setFocus();
            QTest::keyClick(box, Qt::Key_Space);
        } else {
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
        }
    };
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));

    // Typed text is cleared as soon as an increment box is ticked.
    text->setText("typed");
    change(number);
    QVERIFY(number->isChecked() && !letter->isChecked());
    QVERIFY(text->text().isEmpty());
    change(letter);
    QVERIFY2(letter->isChecked() && !number->isChecked(), "the choice just made stays, the other is cleared");
    // Unticking the letter box leaves both clear; the number box is not ticked again.
    change(letter);
    QVERIFY(!letter->isChecked() && !number->isChecked());
    // The number box is ticked, then typing into the field clears it while keeping the typed text.
    change(number);
    QTest::keyClicks(text, "x");
    QVERIFY(!number->isChecked() && !letter->isChecked());
    QCOMPARE(text->text(), QString("x"));
}

void tst_frmRenameWiz::previewCancelAndRename()
{
    selectAll();
    // Worked example: the search b with 0 and the prefix z turn b.wav into z0.wav, A.wav into
    // zA.wav and c.txt into zc.txt, listed sorted.
    control<QLineEdit>("txbAddPrefix")->setText("z");
    control<QLineEdit>("txbSearchFor")->setText("b");
    control<QLineEdit>("txbReplaceWith")->setText("0");
    click("cbPreview");
    QCOMPARE(items("lbxSelectedFiles"), (QStringList{"z0.wav", "zA.wav", "zc.txt"}));
    // Preview disables itself until Cancel or Rename.
    QVERIFY(!control<QPushButton>("cbPreview")->isEnabled());
    QVERIFY(QFile::exists(m_tmp->filePath("b.wav"))); // nothing renamed yet
    // Cancel puts the original names back and re-enables Preview.
    click("cbCancel");
    QCOMPARE(items("lbxSelectedFiles"), (QStringList{"A.wav", "b.wav", "c.txt"}));
    QVERIFY(control<QPushButton>("cbPreview")->isEnabled());

    click("cbPreview");
    click("cbRename");
    QCOMPARE(items("lbxSelectedFiles"), (QStringList{"z0.wav", "zA.wav", "zc.txt"}));
    // The folder now holds only the three new names.
    QCOMPARE(QDir(m_tmp->path()).entryList(QDir::Files, QDir::Name), (QStringList{"z0.wav", "zA.wav", "zc.txt"}));
    QFile renamed(m_tmp->filePath("z0.wav"));
    QVERIFY(renamed.open(QIODevice::ReadOnly));
    QCOMPARE(renamed.readAll(), QByteArray("b.wav"));
    QVERIFY(control<QPushButton>("cbPreview")->isEnabled());
    QVERIFY(!control<QPushButton>("cbRename")->isEnabled());
    // A rename that succeeds shows no box.
    QVERIFY(messages().isEmpty());
}

void tst_frmRenameWiz::previewMessages()
{
    // First box: "No file selected."
    click("cbPreview");
    selectAll();
    // Second box: with only the default Starting at value nothing changes a name.
    click("cbPreview"); // only "Starting at" is set
    control<QLineEdit>("txbSearchFor")->setText("a");
    // Third box: a search text alone is also nothing to preview.
    click("cbPreview"); // a search text without a replacement
    control<QLineEdit>("txbAddSuffix")->setText("_v2");
    control<QLineEdit>("txbRemove")->setText("1");
    control<QLineEdit>("txbStartingAt")->setText("9");
    // "b.wav" has five characters, so character 9 is past its end; the whole preview is refused
    // and every name stays as it was.
    click("cbPreview"); // past the end of "b.wav"
    QCOMPARE(items("lbxSelectedFiles"), (QStringList{"A.wav", "b.wav", "c.txt"}));
    QVERIFY(control<QPushButton>("cbPreview")->isEnabled());
    const QStringList seen = messages();
    QCOMPARE(seen.size(), 4);
    QCOMPARE(seen.mid(0, 3), (QStringList{"No file selected.", "Nothing to preview.", "Nothing to preview."}));
    QVERIFY2(seen[3].startsWith("Cannot remove 1 characters from character 9"), qPrintable(seen[3]));
    QCOMPARE(m_answerer->seen().front().title, QString("Orvane"));

    control<QLineEdit>("txbRemove")->clear();
    // README has no extension. Since the filter change empties the selected list, Add All then
    // selects README alone.
    write("README");
    control<QLineEdit>("txbFileExtFilter")->setText("READ*");
    click("cbAddAll");
    click("cbPreview");
    QCOMPARE(messages().last(), QString("Abnormal Extension on file README"));
    // The box is shown, yet the suffix is still applied, at the end of the whole name.
    QCOMPARE(items("lbxSelectedFiles"), QStringList{"README_v2"});
}

void tst_frmRenameWiz::clashIsRefusedWithNothingRenamed()
{
    // A.WAV beside A.wav; the filter matches both since it ignores case.
    write("A.WAV", "upper");
    control<QLineEdit>("txbFileExtFilter")->setText("*.wav");
    selectAll();
    control<QLineEdit>("txbSourceExt")->setText(".WAV");
    // Changing .WAV to .wav would give A.WAV the name of the existing A.wav; the rename refuses
    // the whole batch with one box.
    control<QLineEdit>("txbTargetExt")->setText(".wav");
    click("cbPreview");
    click("cbRename");
    QCOMPARE(messages().size(), 1);
    QVERIFY2(messages().front().startsWith("Nothing was renamed"), qPrintable(messages().front()));
    QFile upper(m_tmp->filePath("A.WAV"));
    QVERIFY(upper.open(QIODevice::ReadOnly));
    // Both files keep their content, and b.wav is not renamed either.
    QCOMPARE(upper.readAll(), QByteArray("upper"));
    QFile lower(m_tmp->filePath("A.wav"));
    QVERIFY(lower.open(QIODevice::ReadOnly));
    QCOMPARE(lower.readAll(), QByteArray("A.wav"));
    // The selected list shows the original names again, sorted with A.WAV before A.wav.
    QCOMPARE(items("lbxSelectedFiles"), (QStringList{"A.WAV", "A.wav", "b.wav"}));
    QVERIFY(control<QPushButton>("cbPreview")->isEnabled());
}

void tst_frmRenameWiz::reDateByHours()
{
    // Parsed without a zone, so this is local time, like the files' modification times read below.
    const QDateTime written = QDateTime::fromString("2013-12-20T18:12:25", Qt::ISODate);
    for (const char *name : {"A.wav", "b.wav"}) {
        QFile file(m_tmp->filePath(name));
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(written, QFileDevice::FileModificationTime));
    }
    // With no selection: "No file selected."
    click("cbReDatePreview");
    selectAll();
    // Text that is not a number of hours is cleared, and the box says "No Hours indicated."
    control<QLineEdit>("txbDateModified")->setText("abc");
    click("cbReDatePreview");
    QVERIFY(control<QLineEdit>("txbDateModified")->text().isEmpty());
    QCOMPARE(messages(), (QStringList{"No file selected.", "No Hours indicated."}));

    control<QLineEdit>("txbDateModified")->setText("-240");
    click("cbReDatePreview");
    // -240 hours is 10 days back: 20 December at 18:12:25 becomes 12/10/2013 with the time kept
    // and two spaces before it.
    QCOMPARE(control<QLineEdit>("txbNewDate")->text(), QString("12/10/2013  18:12:25"));
    QVERIFY(control<QPushButton>("cbReDate")->isEnabled());
    // Re-Date sets the times, clears both fields and disables itself again.
    click("cbReDate");
    QVERIFY(control<QLineEdit>("txbNewDate")->text().isEmpty());
    QVERIFY(control<QLineEdit>("txbDateModified")->text().isEmpty());
    QVERIFY(!control<QPushButton>("cbReDate")->isEnabled());
    for (const char *name : {"A.wav", "b.wav"})
        QCOMPARE(QFileInfo(m_tmp->filePath(name)).lastModified(), written.addDays(-10));
}

// The list's folder is written by the current script's one writer, which reads the
// shown line's take from it.
void tst_frmRenameWiz::renamePerListMakesTheShownLineReadAnew()
{
    // The test goes on only if an empty string comes back.
    QCOMPARE(orv::test::makeSettingsDb(m_db.path()), QString());
    orv::shell::ScriptLine row;
    row.sort = 1;
    row.fileName = "take1";
    // A one-row script whose file name is take1; the cursor shows it before any take1 file exists.
    QVERIFY(m_db.replaceScript({row}).ok());
    QVERIFY(m_cursor.show("take1").value());
    QVERIFY(!m_line.takeExists());
    QTemporaryDir project;
    // Workbook fixture read by Rename Per List; the .wav files are empty.
    QFile::copy(orv::test::fixturePath("rename/swap.xlsx"), project.filePath("list.xlsx"));
    for (const char *name : {"take1.wav", "take2.wav"}) {
        QFile file(project.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // The chooser answers in place of the file dialog.
    m_window->setAttachmentChooser([&](QWidget *) { return project.filePath("list.xlsx"); });
    QSignalSpy published(&m_line, &orv::session::LineSession::lineChanged);
    click("cbRenamePerList");
    QCOMPARE(m_line.projectFolder(), QFileInfo(project.filePath("list.xlsx")).absolutePath());
    // The step publishes lineChanged exactly once, and the shown line now finds its take under the
    // new project folder.
    QCOMPARE(published.count(), 1);
    QVERIFY(m_line.takeExists());
    QCOMPARE(m_line.fileName(), QString("take1"));
}

void tst_frmRenameWiz::renamePerListFillsTheSelectedList()
{
    QTemporaryDir project;
    QFile::copy(orv::test::fixturePath("rename/swap.xlsx"), project.filePath("list.xlsx"));
    // The expected selected list below shows "7" as seven.txt after the step.
    for (const char *name : {"take1.wav", "take2.wav", "notes.txt", "7"}) {
        QFile file(project.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QString asked;
    m_window->setAttachmentChooser([&](QWidget *) { return asked = project.filePath("list.xlsx"); });
    click("cbAddAll");
    click("cbRenamePerList");
    // Proves the chooser was asked.
    QVERIFY(!asked.isEmpty());
    QCOMPARE(items("lbxAvailableFiles"), (QStringList{"A.wav", "b.wav", "c.txt"})); // moved back first
    QCOMPARE(items("lbxSelectedFiles"), (QStringList{"notes.txt", "seven.txt", "take1.wav", "take2.wav"}));
    QCOMPARE(messages(), QStringList{"Renaming completed."});
    // An opened list's folder is the project folder from then on, whatever the step's end.
    const QString listFolder = QFileInfo(project.filePath("list.xlsx")).absolutePath();
    QCOMPARE(m_line.projectFolder(), listFolder);
    // Moved away so the next click must set it again.
    m_line.moveProjectFolder(QStringLiteral("/elsewhere"));

    click("cbRenamePerList"); // Original_Files is there now
    // The refused run still sets the project folder to the list's folder.
    QCOMPARE(messages().last(), QString("The Project folder cannot contain an 'Original_Files' folder. "
                                        "Rename or move outside of the Project folder before proceeding."));
    QCOMPARE(m_line.projectFolder(), listFolder);
    m_line.moveProjectFolder(QStringLiteral("/elsewhere"));
    m_window->setAttachmentChooser([](QWidget *) { return QString(); });
    // An empty path from the chooser means cancelled: no new box, and the project folder stays
    // where it was moved.
    click("cbRenamePerList"); // a cancelled dialog ends without a word
    QCOMPARE(messages().size(), 2);
    QCOMPARE(m_line.projectFolder(), QStringLiteral("/elsewhere"));
}

void tst_frmRenameWiz::listsShowTheFolderAfterEachStep_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<QStringList>("selected");
    // A rename leaves the one renamed file, a re-date the same file with its name, a rename per
    // list the names it produced.
    QTest::newRow("rename") << "cbRename" << QStringList{"zA.wav"};
    QTest::newRow("re-date") << "cbReDate" << QStringList{"A.wav"};
    QTest::newRow("rename per list") << "cbRenamePerList" << QStringList{"notes.txt", "seven.txt", "take1.wav", "take2.wav"};
}

// After a rename, a re-date and a rename per list in the listed folder the available
// list holds every file the folder holds now (one written meanwhile by another program
// too) but those the selected list shows, and the selected list only files there.
void tst_frmRenameWiz::listsShowTheFolderAfterEachStep()
{
    QFETCH(QString, step);
    QFETCH(QStringList, selected);
    // The workbook goes into the listed folder itself, so the lists must leave it and the step's
    // results in their right place.
    QVERIFY(QFile::copy(orv::test::fixturePath("rename/swap.xlsx"), m_tmp->filePath("list.xlsx")));
    for (const char *name : {"take1.wav", "take2.wav", "notes.txt", "7"})
        write(name);
    // "*" also lists the extensionless "7" and the workbook.
    control<QLineEdit>("txbFileExtFilter")->setText("*");
    control<QListWidget>("lbxAvailableFiles")->findItems("A.wav", Qt::MatchExactly).front()->setSelected(true);
    click("cbAdd");
    m_window->setAttachmentChooser([this](QWidget *) { return m_tmp->filePath("list.xlsx"); });
    control<QLineEdit>("txbAddPrefix")->setText("z");
    click("cbPreview");
    // A re-date needs its own preview, and the rename preview is cancelled first so only the
    // re-date is pending.
    if (step == "cbReDate") {
        click("cbCancel");
        control<QLineEdit>("txbDateModified")->setText("1");
        click("cbReDatePreview");
    }
    // Written after the lists were read; it can appear only if the step reads the folder again.
    write("late.txt");
    click(step);

    QCOMPARE(items("lbxSelectedFiles"), selected);
    // Every selected name must be on disk; whatever is left must be exactly the available list.
    QStringList onDisk = QDir(m_tmp->path()).entryList(QDir::Files);
    for (const QString &name : selected)
        QVERIFY2(onDisk.removeOne(name), qPrintable(name));
    QStringList available = items("lbxAvailableFiles");
    // Both sorted the same way, so only membership is compared.
    onDisk.sort(Qt::CaseInsensitive);
    available.sort(Qt::CaseInsensitive);
    QCOMPARE(available, onDisk);
}

void tst_frmRenameWiz::closeShowsTheMainWindowAndReopensAfresh()
{
    selectAll();
    click("cbFlip");
    control<QLineEdit>("txbAddPrefix")->setText("p");
    // Close hides the window and calls the show-main-window callback once.
    click("cbClose");
    QVERIFY(!m_window->isVisible());
    QCOMPARE(m_mainShown, 1);

    // Showing the same object again resets the lists, the fields and the flip caption.
    m_window->show();
    QCOMPARE(items("lbxAvailableFiles"), (QStringList{"A.wav", "b.wav", "c.txt"}));
    QVERIFY(items("lbxSelectedFiles").isEmpty());
    QVERIFY(control<QLineEdit>("txbAddPrefix")->text().isEmpty());
    QCOMPARE(control<QPushButton>("cbFlip")->text(), QString("  Flip Horizontal"));
    m_window->close(); // the window manager's way out does the same
    QCOMPARE(m_mainShown, 2);
}

void tst_frmRenameWiz::programFolderListsNoneOfTheProgramsOwnFiles()
{
    // The running test program's own file name, written as one of the program folder's files.
    const QString executable = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    for (const QString &name : {QString("Orvane.mdb"), QString("Orvane.ini"), QString("Error.log"), executable})
        write(name);
    // close() also counts a main window show, but only the boxes are checked here; openWindow then
    // replaces the window.
    m_window->close();
    openWindow(m_tmp->path());
    QCOMPARE(items("lbxAvailableFiles"), (QStringList{"A.wav", "b.wav", "c.txt"}));
    QCOMPARE(messages().size(), 1);
    // One box names all four files, comma-separated, and none of them is listed.
    QVERIFY2(messages().first().startsWith("Error.log, Orvane.ini, Orvane.mdb, " + executable + " are Orvane's own files"),
             qPrintable(messages().first()));
}

// The window opens on the project folder: its files are listed, the folder list shows
// the way to it with it chosen, and the drive list the drive it lies on. The list
// workbook is asked for in that folder too.
void tst_frmRenameWiz::opensOnTheProjectFolderAndShowsIt()
{
    QVERIFY(QDir(m_tmp->path()).mkpath("project/sub"));
    write("project/take.wav");
    const QString project = m_tmp->filePath("project");
    // Closed so the next show reads the project folder set meanwhile.
    click("cbClose");
    m_line.moveProjectFolder(project);
    m_window->show();
    QCOMPARE(items("lbxAvailableFiles"), QStringList{"take.wav"});
    QCOMPARE(m_window->folder(), project + "/");
    auto *folders = control<orv::rename::FolderList>("Directorylb");
    QVERIFY(folders->currentItem());
    QCOMPARE(orv::rename::FolderList::folderOf(folders->currentItem()), project);
    QCOMPARE(folders->currentItem()->text().trimmed(), QString("project"));
    // The folder list runs from "/" down through the project to its subfolder "sub" as the last
    // row.
    QCOMPARE(orv::rename::FolderList::folderOf(folders->item(0)), QString("/"));
    QCOMPARE(orv::rename::FolderList::folderOf(folders->item(folders->count() - 1)), project + "/sub");
    const QString drive = control<QComboBox>("Drivelb")->currentText();
    QVERIFY2(drive == "/" || project.startsWith(drive + "/"), qPrintable(drive));
    // The drive list shows the root of the storage the project lies on.
    QCOMPARE(drive, QStorageInfo(project).rootPath());

    // A row of the way up opens that folder.
    emit folders->itemActivated(folders->item(folders->count() - 3));
    QCOMPARE(m_window->folder(), m_tmp->path() + "/");

    // No chooser is set here, so the file dialog opens as a modal box and the answerer cancels it.
    m_answerer->queue(QDialogButtonBox::Cancel);
    click("cbRenamePerList");
    QCOMPARE(m_answerer->seen().back().title, QString("Select an Attachment"));
    // The dialog starts in the project folder, not in the folder just browsed to.
    QCOMPARE(m_answerer->seen().back().text, project);
}

void tst_frmRenameWiz::aKeptWindowLoadsAsAFreshOne_data()
{
    QTest::addColumn<QString>("use");
    // Three states the last opening can leave: a pending rename preview, a pending re-date, or
    // changed options.
    QTest::newRow("a preview waits") << "preview";
    QTest::newRow("a re-date waits") << "re-date";
    QTest::newRow("case sensitive, stacked lists, a filter") << "options";
}

// The window is made once and shown again after Close: each opening reads as a window
// made afresh, whatever the last one left pending or chosen.
void tst_frmRenameWiz::aKeptWindowLoadsAsAFreshOne()
{
    QFETCH(QString, use);
    selectAll();
    if (use == "preview") {
        control<QLineEdit>("txbAddPrefix")->setText("p_");
        click("cbPreview");
        QVERIFY(control("cbRename")->isEnabled());
    } else if (use == "re-date") {
        control<QLineEdit>("txbDateModified")->setText("2");
        click("cbReDatePreview");
        QVERIFY(control("cbReDate")->isEnabled());
    } else {
        control<QCheckBox>("chCaseSensitive")->setChecked(true);
        click("cbFlip");
        control<QLineEdit>("txbFileExtFilter")->setText("*.wav");
        // Selected again, since changing the filter empties the selected list.
        selectAll();
    }
    click("cbClose");
    m_window->show();

    // Built with the same line, program folder and main window size, so any difference comes from
    // the kept window.
    frmRenameWiz fresh(m_line, QString());
    fresh.setMainWindowSize([] { return QSize(1200, 900); });
    fresh.show();
    const QStringList differences = orv::test::loadStateDifferences(orv::test::loadState(&*m_window),
                                                                    orv::test::loadState(&fresh));
    // An empty list of differences means both windows loaded alike.
    QVERIFY2(differences.isEmpty(), qPrintable(differences.join('\n')));
    QVERIFY(control("cbPreview")->isEnabled());
    QVERIFY(!control("cbRename")->isEnabled());
    QVERIFY(!control<QCheckBox>("chCaseSensitive")->isChecked());
}

// A step that re-reads the lists while a rename preview is pending (a re-date) keeps the
// preview: the selected list still shows the new names, the files they stand for stay
// out of the available list, and the rename still renames them.
void tst_frmRenameWiz::aReReadDuringAPreviewKeepsThePreviewedNames()
{
    // Both previews are left pending: the re-date's first, then the rename's.
    selectAll();
    control<QLineEdit>("txbDateModified")->setText("1");
    click("cbReDatePreview");
    control<QLineEdit>("txbAddPrefix")->setText("z");
    click("cbPreview");
    const QStringList previewed{"zA.wav", "zb.wav", "zc.txt"};
    QCOMPARE(items("lbxSelectedFiles"), previewed);
    write("late.txt"); // by another program meanwhile
    QVERIFY(control<QPushButton>("cbReDate")->isEnabled());
    // Re-Date reads the lists again while the rename preview waits.
    click("cbReDate");

    QCOMPARE(items("lbxSelectedFiles"), previewed);
    // The previewed files stay out of the available list; only the file written meanwhile appears.
    QCOMPARE(items("lbxAvailableFiles"), QStringList{"late.txt"});
    QVERIFY(control<QPushButton>("cbRename")->isEnabled());
    click("cbRename");
    // The rename still renames the three files, leaving late.txt alone.
    QCOMPARE(QDir(m_tmp->path()).entryList(QDir::Files, QDir::Name), (QStringList{"late.txt", "zA.wav", "zb.wav", "zc.txt"}));
    QCOMPARE(items("lbxSelectedFiles"), previewed);
    QCOMPARE(items("lbxAvailableFiles"), QStringList{"late.txt"});
    QVERIFY(messages().isEmpty());
}

// Makes the application and runs every private slot with init and cleanup around each; the moc
// include is needed since this Q_OBJECT class lives in a .cpp file.
QTEST_MAIN(tst_frmRenameWiz)
#include "tst_frmRenameWiz.moc"
