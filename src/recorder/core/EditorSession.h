#pragma once
// The editor page's session: whether it holds an edit that its line's take does not
// have yet (a changed sound, a changed text of its script cell). Every way out of the
// page asks from this state; the page's save controls only show it.

#include <QObject>

namespace orv::take {

class EditorSession : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    bool unsaved() const { return m_unsaved; }
    // An edit made (true), or the edit saved or dropped (false).
    void setUnsaved(bool unsaved);

signals:
    void unsavedChanged(bool unsaved);

private:
    bool m_unsaved = false;
};

} // namespace orv::take
