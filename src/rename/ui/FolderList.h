#pragma once
// The folder list: the folder it lists shown as its path from the root, one open folder
// a row, chosen; below it, its sub-folders. Activating a row opens that folder.

#include <QListWidget>

namespace orv::rename {

class FolderList : public QListWidget {
    Q_OBJECT
public:
    explicit FolderList(QWidget *parent = nullptr);

    QString path() const { return m_path; }
    // Shows `folder`; announces a change only when the folder differs. A folder that
    // cannot be read shows no sub-folders.
    void setPath(const QString &folder);

    // The full path a row stands for.
    static QString folderOf(const QListWidgetItem *item);

signals:
    void pathChanged(const QString &folder);

private:
    void open(QListWidgetItem *item);
    void addFolder(const QString &name, const QString &path, int depth, bool open);

    QString m_path;
};

} // namespace orv::rename
