#pragma once
// A rich-text cell of the script grid. The frame's Ctrl-letter menu steps win over
// the text box's own keys (Ctrl+A goes to the top of the script, Ctrl+Z to its bottom),
// and aligning the text is a change of format only, never an edit.

#include <QTextEdit>

namespace orv::widgets {

class RichCell : public QTextEdit {
    Q_OBJECT
public:
    explicit RichCell(QWidget *parent = nullptr);

    // Stored text is Qt rich text, or plain text (slide notes, markers).
    void loadStored(const QString &stored);
    // What goes back to the table: the rich text, or nothing when the cell is empty.
    QString storedText() const;
    QString plainText() const { return toPlainText(); }

    // "Left", "Right", anything else centres. Emits no change and leaves the cell unmodified.
    void alignAllText(const QString &alignment);

    // Ctrl+<letter> combinations that belong to the frame's menus.
    static bool isMenuShortcut(const QKeyEvent *event);

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace orv::widgets
