#pragma once
// Answers the message boxes and input dialogs a window test runs into: each one
// that opens is recorded (title and text) and answered with the next queued answer.

#include <QDialogButtonBox>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <deque>

namespace orv::test {

struct SeenDialog {
    QString title;
    QString text;
    bool overShownWindow = false; // its parent window was on screen under it
};

class ModalAnswerer : public QObject {
public:
    ModalAnswerer();

    // Answers for the coming dialogs, in order; with none queued a dialog is accepted
    // (OK / Yes). An input dialog takes `inputText` as its answer; an open-file dialog
    // is seen with the folder it opened in as its text, chooses `inputText` when it is
    // given and is cancelled otherwise.
    void queue(QDialogButtonBox::StandardButton button, const QString &inputText = QString());

    const std::vector<SeenDialog> &seen() const { return m_seen; }
    QStringList titles() const;

private:
    void poll();

    QTimer m_timer;
    std::deque<std::pair<QDialogButtonBox::StandardButton, QString>> m_answers;
    std::vector<SeenDialog> m_seen;
};

} // namespace orv::test
