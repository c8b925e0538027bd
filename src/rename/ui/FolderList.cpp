#include "rename/ui/FolderList.h"

#include "rename/core/FileList.h"

#include <QDir>

namespace orv::rename {

FolderList::FolderList(QWidget *parent) : QListWidget(parent)
{
    connect(this, &QListWidget::itemActivated, this, &FolderList::open);
}

void FolderList::setPath(const QString &folder)
{
    const QString cleaned = QDir::cleanPath(QDir(folder).absolutePath());
    if (cleaned == m_path)
        return;
    m_path = cleaned;
    clear();
    QDir dir(m_path);
    if (!dir.isRoot())
        addItem(QStringLiteral(".."));
    QStringList folders = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    sortNoCase(folders);
    addItems(folders);
    setToolTip(m_path);
    emit pathChanged(m_path);
}

void FolderList::open(QListWidgetItem *item)
{
    setPath(QDir(m_path).filePath(item->text()));
}

} // namespace orv::rename
