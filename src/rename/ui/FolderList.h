#pragma once
// The folder list: the sub-folders of one folder, with ".." to go up; activating an
// entry opens it.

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

signals:
    void pathChanged(const QString &folder);

private:
    void open(QListWidgetItem *item);

    QString m_path;
};

} // namespace orv::rename
