/*
 * Builds the main window over a StudioFixture database. The constructor writes the script and
 * points the Admin rows at the project folder, the resume line and ListedAudioSide's devices. It
 * then loads frmMain with its message boxes recorded into messages and its import window counted.
 * control, cellName, content and stored read back the window's named widgets and the stored Script
 * lines.
 */
#pragma once
// The main window loaded over a settings database and a script, with its messages
// kept and its audio half reduced to listed devices.

#include "Controls.h"
#include "ListedAudioSide.h"
#include "StudioFixture.h"
#include "widgets/RichCell.h"

#include <QLineEdit>

#include <memory>

namespace orv::studio::test {

struct Shown {
    QMessageBox::Icon icon;
    QString title;
    QString text;
};

// A settings database, a script and the window loaded over them.
struct Window {
    StudioFixture fixture;
    ListedAudioSide audio;
    // Declared after fixture and audio, so main is destroyed first; it is built on references to
    // both.
    std::unique_ptr<frmMain> main;
    QList<Shown> messages;
    int importOpened = 0;

    explicit Window(const std::vector<orv::shell::ScriptLine> &lines, const QString &resume = "Line_00002",
                    const QString &extraSql = {})
    {
        fixture.setScript(lines);
        fixture.sql(QStringLiteral("UPDATE Admin SET F3 = '%1', F4 = 'script.docx', F5 = '%2', F6 = 'Batch 1: 3 files' "
                                   "WHERE F1 = 3")
                        .arg(fixture.projectFolder, QString(resume).replace("'", "''")));
        // Row 2 names the same devices and channels ListedAudioSide lists, so the stored setup
        // finds them on load.
        fixture.sql(QStringLiteral("UPDATE Admin SET F3 = '[ASIO] system', F4 = 'capture_1 + capture_2', "
                                   "F8 = '[ASIO] system', F9 = 'playback_1 + playback_2' WHERE F1 = 2"));
        // Row 1's F7 is the layout number, the field studio_demo fills from its first argument.
        fixture.sql(QStringLiteral("UPDATE Admin SET F7 = '0' WHERE F1 = 1"));
        if (!extraSql.isEmpty())
            fixture.sql(extraSql);
        main = std::make_unique<frmMain>(fixture.db, audio.line, audio, 1.0);
        main->setMessagePresenter([this](QMessageBox::Icon icon, const QString &title, const QString &text) {
            messages << Shown{icon, title, text};
        });
        main->setImportWindowOpener([this] { ++importOpened; });
        main->resize(911, 680);
        main->Form_Load();
    }

    template <class T>
    T *control(const QString &name) const
    {
        return orv::test::control<T>(main.get(), name);
    }
    QString cellName(int cell) const { return control<QLineEdit>(QStringLiteral("txbFileName_%1").arg(cell))->text(); }
    widgets::RichCell *content(int cell) const { return control<widgets::RichCell>(QStringLiteral("txbContent_%1").arg(cell)); }
    // The name must be a line in the Script table.
    orv::shell::ScriptLine stored(const QString &name) const { return **fixture.db.findLine(name); }
};

} // namespace orv::studio::test
