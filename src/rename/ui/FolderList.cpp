/*
 * Shows one folder as a list: first the chain of folders from the root down to it, each row drawn
 * open and indented two spaces per level, then its sub-folders drawn closed. Every row stores its
 * full path under kPathRole. Activating a row calls setPath with that path, which rebuilds the
 * list and emits pathChanged.
 */
#include "rename/ui/FolderList.h"

#include "rename/core/FileList.h"

#include <QDir>
#include <QStyle>

namespace orv::rename {

namespace {

constexpr int kPathRole = Qt::UserRole;

} // namespace

FolderList::FolderList(QWidget *parent) : QListWidget(parent)
{
    // The open and closed folder pictures come in different sizes: every row gets one.
    const int side = fontMetrics().height();
    setIconSize(QSize(side, side));
    connect(this, &QListWidget::itemActivated, this, &FolderList::open);
}

QString FolderList::folderOf(const QListWidgetItem *item) { return item->data(kPathRole).toString(); }

void FolderList::addFolder(const QString &name, const QString &path, int depth, bool open)
{
    auto *item = new QListWidgetItem(style()->standardIcon(open ? QStyle::SP_DirOpenIcon : QStyle::SP_DirIcon),
                                     QString(depth * 2, QLatin1Char(' ')) + name, this);
    item->setData(kPathRole, path);
}

void FolderList::setPath(const QString &folder)
{
    // Cleaning makes differently written paths to the same folder compare equal, so "/a/b/../c"
    // and "/a/c" produce a single rebuild and a single pathChanged. Activating the current
    // folder's own row therefore does nothing.
    const QString cleaned = QDir::cleanPath(QDir(folder).absolutePath());
    if (cleaned == m_path)
        return;
    m_path = cleaned;
    clear();
    // The way down from the root to the listed folder, which is the chosen row.
    const QStringList parts = m_path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString path = QStringLiteral("/");
    addFolder(path, path, 0, true);
    for (int depth = 0; depth < parts.size(); ++depth) {
        path = QDir(path).filePath(parts[depth]);
        addFolder(parts[depth], path, depth + 1, true);
    }
    // The row is chosen before the sub-folders are added, which makes it the last path row and so
    // the listed folder itself.
    setCurrentRow(count() - 1);
    QStringList folders = QDir(m_path).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    sortNoCase(folders);
    for (const QString &name : folders)
        addFolder(name, QDir(m_path).filePath(name), int(parts.size()) + 1, false);
    setToolTip(m_path);
    emit pathChanged(m_path);
}

void FolderList::open(QListWidgetItem *item)
{
    setPath(folderOf(item));
}

} // namespace orv::rename
