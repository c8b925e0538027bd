// The rename window's load and unload, folder and filter, the two lists and their
// moves, the layout switch and "Clear All Fields".
#include "rename/ui/frmRenameWiz.h"

#include "rename/core/FileList.h"
#include "rename/core/OwnFiles.h"
#include "rename/ui/FolderList.h"
#include "session/core/LineSession.h"
#include "shell/ui/Twips.h"
#include "widgets/Controls.h"
#include "widgets/DesignedStates.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QStorageInfo>

namespace orv::rename {

namespace {

const QString kFlipVertical = QStringLiteral("  Flip Vertical");
const QString kFlipHorizontal = QStringLiteral("  Flip Horizontal");

QStringList driveRoots()
{
    QStringList roots{QStringLiteral("/")};
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        if (volume.isValid() && volume.isReady() && !roots.contains(volume.rootPath()))
            roots << volume.rootPath();
    }
    return roots;
}

// The entry of the drive list that holds `folder`: the deepest root it lies under.
int driveIndexOf(const QComboBox *drives, const QString &folder)
{
    int found = -1;
    qsizetype longest = -1;
    for (int i = 0; i < drives->count(); ++i) {
        const QString root = drives->itemText(i);
        const bool holds = root == QLatin1String("/") || folder == root || folder.startsWith(root + QLatin1Char('/'));
        if (holds && root.size() > longest) {
            found = i;
            longest = root.size();
        }
    }
    return found;
}

// The folder the window opens on: the project folder, else the program's working folder.
QString startFolder(const QString &project)
{
    return !project.isEmpty() && QFileInfo(project).isDir() ? project : QDir::currentPath();
}

} // namespace

void frmRenameWiz::showEvent(QShowEvent *event)
{
    if (!m_loaded)
        Form_Load();
    QWidget::showEvent(event);
}

void frmRenameWiz::closeEvent(QCloseEvent *event)
{
    // Any way out, the window manager's included, unloads and brings the main window back.
    m_loaded = false;
    event->accept();
    if (m_showMainWindow)
        m_showMainWindow();
}

void frmRenameWiz::Form_Load()
{
    m_loaded = true;
    const QSize size(shell::Twips_To_Pixels(13750, false), shell::Twips_To_Pixels(10250, true));
    resize(size);
    const QSize main = m_mainWindowSize ? m_mainWindowSize()
                       : QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableSize()
                                                          : size;
    move((main.width() - size.width()) / 2, (main.height() - size.height()) / 2);

    // Nothing of the last opening survives its Close: every control starts as designed.
    m_designed->give();
    chCaseSensitive->setChecked(false);
    Pairs.clear();
    nLastFile = 0;
    setRenameIdle(true);
    setReDateIdle(true);
    layOutLists(true);
    widgets::placeTwips(lbxAvailableFiles, 2880, 720, 3135, 8055); // the designed height until the first flip
    widgets::placeTwips(lbxSelectedFiles, 7200, 720, 3135, 8055);
    cbClear_Click();

    // The project folder is listed first, its drive chosen in the drive list.
    {
        const QSignalBlocker quietFilter(txbFileExtFilter);
        txbFileExtFilter->setText(QStringLiteral("*.*"));
    }
    Drivelb->clear();
    Drivelb->addItems(driveRoots());
    {
        const QSignalBlocker quietFolders(Directorylb);
        Directorylb->setPath(startFolder(m_line.projectFolder()));
    }
    Directorylb_Change();
}

void frmRenameWiz::Drivelb_Change()
{
    Directorylb->setPath(Drivelb->currentText());
}

void frmRenameWiz::Directorylb_Change()
{
    lbxSelectedFiles->clear();
    lbxAvailableFiles->clear();
    // A pending preview names files of the old folder: it ends here.
    setRenameIdle(true);
    Filelb->clear();
    QStringList leftOut;
    Filelb->addItems(listedFiles(&leftOut));
    stgFolder = Directorylb->path().endsWith('/') ? Directorylb->path() : Directorylb->path() + '/';
    Drivelb->setCurrentIndex(driveIndexOf(Drivelb, Directorylb->path()));
    for (int i = 0; i < Filelb->count(); ++i)
        lbxAvailableFiles->addItem(Filelb->item(i)->text());
    if (!leftOut.isEmpty())
        message(ownFilesLeftOutMessage(leftOut));
}

QStringList frmRenameWiz::listedFiles(QStringList *leftOut) const
{
    return withoutOwnFiles(m_programFolder, Directorylb->path(), listFiles(Directorylb->path(), txbFileExtFilter->text()), leftOut);
}

// After a step that changed files, both lists show what is on disk: the selected list
// keeps the names that are files of `selectedFolder` (where the step worked), the
// available list holds every other listed file of the window's folder. A pending
// preview stays: its new names stand for its old files, which are not available.
void frmRenameWiz::rereadLists(const QString &selectedFolder)
{
    const bool previewPending = cbRename->isEnabled();
    QStringList selected;
    for (const QString &name : entries(lbxSelectedFiles))
        if (previewPending || QFileInfo(QDir(selectedFolder).filePath(name)).isFile())
            selected << name;
    const QStringList taken = selected + (previewPending ? previewedOldNames() : QStringList());
    const bool sameFolder = QFileInfo(selectedFolder) == QFileInfo(stgFolder);
    QStringList leftOut;
    const QStringList listed = listedFiles(&leftOut);
    Filelb->clear();
    Filelb->addItems(listed);
    QStringList available;
    for (const QString &name : listed)
        if (!sameFolder || !taken.contains(name))
            available << name;
    fillList(lbxSelectedFiles, selected);
    fillList(lbxAvailableFiles, available);
}

QStringList frmRenameWiz::entries(const QListWidget *list) const
{
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        names << list->item(i)->text();
    return names;
}

void frmRenameWiz::addSorted(QListWidget *list, const QString &name)
{
    list->insertItem(sortedPosition(entries(list), name), name);
}

void frmRenameWiz::fillList(QListWidget *list, QStringList names)
{
    sortNoCase(names);
    list->clear();
    list->addItems(names);
}

void frmRenameWiz::moveEntries(QListWidget *from, QListWidget *to, bool selectedOnly)
{
    QStringList moving;
    for (int i = from->count() - 1; i >= 0; --i) {
        if (selectedOnly && !from->item(i)->isSelected())
            continue;
        moving << from->item(i)->text();
        delete from->takeItem(i);
    }
    moving += entries(to);
    fillList(to, moving);
}

void frmRenameWiz::cbAdd_Click() { moveEntries(lbxAvailableFiles, lbxSelectedFiles, true); }
void frmRenameWiz::cbAddAll_Click() { moveEntries(lbxAvailableFiles, lbxSelectedFiles, false); }
void frmRenameWiz::cbRemove_Click() { moveEntries(lbxSelectedFiles, lbxAvailableFiles, true); }
void frmRenameWiz::cbRemoveAll_Click() { moveEntries(lbxSelectedFiles, lbxAvailableFiles, false); }

void frmRenameWiz::layOutLists(bool sideBySide)
{
    m_listsSideBySide = sideBySide;
    if (sideBySide) {
        widgets::placeTwips(lbxAvailableFiles, 2880, 720, 3135, 7860);
        widgets::placeTwips(lbxSelectedFiles, 7200, 720, 3135, 7860);
        widgets::placeTwips(cbAdd, 6100, 1680, 975, 495);
        widgets::placeTwips(cbAddAll, 6100, 2280, 975, 495);
        widgets::placeTwips(cbRemove, 6100, 4440, 975, 495);
        widgets::placeTwips(cbRemoveAll, 6100, 5040, 975, 495);
        widgets::placeTwips(cbFlip, 6100, 6960, 975, 495);
        cbFlip->setText(kFlipHorizontal);
    } else {
        widgets::placeTwips(lbxAvailableFiles, 2880, 720, 7455, 3570);
        widgets::placeTwips(lbxSelectedFiles, 2880, 5160, 7455, 3570);
        widgets::placeTwips(cbAdd, 2880, 4440, 975, 495);
        widgets::placeTwips(cbAddAll, 3960, 4440, 975, 495);
        widgets::placeTwips(cbRemove, 5640, 4440, 975, 495);
        widgets::placeTwips(cbRemoveAll, 6700, 4440, 975, 495);
        widgets::placeTwips(cbFlip, 9000, 4440, 975, 495);
        cbFlip->setText(kFlipVertical);
    }
}

void frmRenameWiz::cbFlip_Click()
{
    layOutLists(!m_listsSideBySide);
}

void frmRenameWiz::cbClear_Click()
{
    txbAddPrefix->clear();
    chIncrNumberPrefix->setChecked(false);
    chIncrLetterPrefix->setChecked(false);
    txbAddSuffix->clear();
    chIncrNumberSuffix->setChecked(false);
    chIncrLetterSuffix->setChecked(false);
    for (QLineEdit *field : {txbSearchFor, txbReplaceWith, txbInsert, txbRemove})
        field->clear();
    txbStartingAt->setText(QStringLiteral("1"));
    txbSourceExt->clear();
    txbTargetExt->clear();
    txbDateModified->clear();
    txbNewDate->clear();
}

void frmRenameWiz::cbClose_Click()
{
    close();
}

} // namespace orv::rename
