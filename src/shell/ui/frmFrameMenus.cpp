// The frame's menu bar as designed: menus, captions, names and Ctrl shortcuts.

#include "frmFrame.h"

#include "MessageBoxes.h"

#include <QAction>
#include <QMenuBar>

namespace orv::shell {

namespace {

// One menu entry as laid out in the tables below; an empty shortcut means none, and a null handler
// means buildMenus connects the action itself or not at all.
struct Item {
    const char *caption;
    const char *name;
    const char *shortcut;
    void (frmFrame::*handler)();
    const char *tutorialLink = nullptr; // tutorial items open a video instead of a handler
};

struct Menu {
    const char *caption;
    const char *name;
    std::vector<Item> items;
};

// Passed to openWebPage with each tutorial's address, the same notice for every tutorial item.
constexpr const char *kTutorialNotice = "Orvane will now open your default browser to access YouTube.";

} // namespace

namespace web {
// The change history and the online manual are built on this host, so it sets both of those
// addresses as well as every tutorial link.
QString siteHost() { return QStringLiteral("https://www.orvane.example"); }
QString changeHistory() { return siteHost() + QStringLiteral("/resources/OV_Change_History.txt"); }
QString onlineManual() { return siteHost() + QStringLiteral("/resources/OV_Manual.pdf"); }
} // namespace web

// Builds File, Tools and View from the table and Help by hand, keeping every action made by
// addItem in m_items under its object name so that menuItem can find it; items are then enabled or
// disabled by whether the links they call are set.
void frmFrame::buildMenus()
{
    // Quit has no handler here: mnuQuit_Click returns a bool and so cannot be stored as a void
    // member pointer; it is connected further down.
    const std::vector<Menu> menus = {
        {"&File", "mnuFile", {{"&Quit", "mnuQuit", "Ctrl+Q", nullptr}}},
        {"&Tools", "mnuTools", {
            {"Copy Current FileName", "mnuCopyCurrentFileName", "", &frmFrame::mnuCopyCurrentFileName_Click},
            {"Go To Top of Script", "mnuGoToTopScript", "Ctrl+A", &frmFrame::mnuGoToTopScript_Click},
            {"Find File", "mnuFindFile", "Ctrl+F", &frmFrame::mnuFindFile_Click},
            {"Locate Original File", "mnuOriginalFile", "Ctrl+O", &frmFrame::mnuOriginalFile_Click},
            {"Go To Bottom of Script", "mnuGoToBottomScript", "Ctrl+Z", &frmFrame::mnuGoToBottomScript_Click},
            {"Update Record Counter", "mnuUpdateRecordCounter", "Ctrl+R", &frmFrame::mnuUpdateRecordCounter_Click},
        }},
        {"&View", "mnuView", {
            {"Batch Processor", "mnuBatchProcessor", "Ctrl+B", &frmFrame::mnuBatchProcessor_Click},
            {"Cell Formatting", "mnuCellFormatting", "Ctrl+W", &frmFrame::mnuCellFormatting_Click},
            {"Display Script", "mnuScript", "Ctrl+D", &frmFrame::mnuScript_Click},
            {"Import Script", "mnuImport", "Ctrl+I", &frmFrame::mnuImport_Click},
            {"Project Folder", "mnuProjectFolder", "Ctrl+P", &frmFrame::mnuProjectFolder_Click},
            {"Rename Wizard", "mnuRenameWizard", "", &frmFrame::mnuRenameWizard_Click},
            {"&Set-up", "mnuSetup", "Ctrl+S", &frmFrame::mnuSetup_Click},
        }},
    };

    QMenuBar *bar = menuBar();
    // Every item goes through this lambda; QHash::insert replaces an entry with the same name, so
    // each name must stay unique or the earlier action drops out of m_items.
    auto addItem = [this](QMenu *menu, const Item &item) {
        QAction *action = menu->addAction(QString::fromUtf8(item.caption));
        action->setObjectName(QString::fromUtf8(item.name));
        // Reads the first character, so the shortcut must be a string and never null; "" gives no
        // shortcut.
        if (*item.shortcut)
            action->setShortcut(QKeySequence(QString::fromUtf8(item.shortcut)));
        m_items.insert(action->objectName(), action);
        return action;
    };
    for (const Menu &menu : menus) {
        QMenu *m = bar->addMenu(QString::fromUtf8(menu.caption));
        m->setObjectName(QString::fromUtf8(menu.name));
        for (const Item &item : menu.items) {
            QAction *action = addItem(m, item);
            if (item.handler)
                connect(action, &QAction::triggered, this, item.handler);
        }
    }
    // The lambda drops the result: a cancelled quit just leaves the program running.
    connect(m_items.value("mnuQuit"), &QAction::triggered, this, [this] { mnuQuit_Click(); });

    QMenu *help = bar->addMenu(QStringLiteral("&Help"));
    help->setObjectName("mnuHelp");
    connect(addItem(help, {"Open Change History", "mnuHistory", "", nullptr}), &QAction::triggered, this,
            &frmFrame::mnuHistory_Click);
    // The submenus' own actions are named but never put in m_items, so menuItem("mnuManual") and
    // menuItem("mnuTutorial") give null.
    QMenu *manual = help->addMenu(QStringLiteral("Open Manual"));
    manual->menuAction()->setObjectName("mnuManual");
    manual->setObjectName("mnuManual");
    connect(addItem(manual, {"From Local Drive", "mnuManualLocal", "", nullptr}), &QAction::triggered, this,
            &frmFrame::mnuManualLocal_Click);
    connect(addItem(manual, {"From Internet", "mnuManualInternet", "Ctrl+M", nullptr}), &QAction::triggered, this,
            &frmFrame::mnuManualInternet_Click);

    QMenu *tutorials = help->addMenu(QStringLiteral("Open Tutorials"));
    tutorials->menuAction()->setObjectName("mnuTutorial");
    tutorials->setObjectName("mnuTutorial");
    // Each slug is joined to the host and "/tutorials/", so "recording" opens siteHost() +
    // "/tutorials/recording".
    const Item videos[] = {
        {"Why Orvane?", "mnuTutorialWhyOV", "", nullptr, "why-orvane"},
        {"Audio Setup and Script Import ", "mnuTutorialSetup", "", nullptr, "audio-setup"},
        {"Recording", "mnuTutorialRecording", "", nullptr, "recording"},
        {"Audio Editing", "mnuTutorialEditing", "", nullptr, "audio-editing"},
        {"Batch Processing", "mnuTutorialBP", "", nullptr, "batch-processing"},
        {"Basic Script Formatting", "mnuTutorialBasicScriptFormatting", "", nullptr, "script-formatting"},
    };
    for (const Item &video : videos) {
        const QString link = web::siteHost() + QStringLiteral("/tutorials/") + QString::fromUtf8(video.tutorialLink);
        // The address is captured by value, so each item keeps its own link after the loop moves
        // on.
        connect(addItem(tutorials, video), &QAction::triggered, this,
                [this, link] { openWebPage(QString::fromUtf8(kTutorialNotice), link); });
    }
    connect(addItem(help, {"&About", "mnuAbout", "", nullptr}), &QAction::triggered, this, &frmFrame::mnuAbout_Click);

    // Items whose windows are not there yet stay in the menu, disabled.
    const MainWindowLink &main = m_links.main;
    const OtherWindowsLink &windows = m_links.windows;
    // Each pair is an item name and whether the link it calls is set; items not listed here, such
    // as Quit, Project Folder and the Help items, stay enabled.
    const std::pair<const char *, bool> wired[] = {
        {"mnuCopyCurrentFileName", bool(main.currentFileName)},
        {"mnuGoToTopScript", bool(main.GoTopScript)},
        {"mnuFindFile", bool(main.Locate_File)},
        {"mnuOriginalFile", bool(main.Locate_Original_File)},
        {"mnuGoToBottomScript", bool(main.GoBottomScript)},
        {"mnuUpdateRecordCounter", bool(main.Record_Progress)},
        {"mnuBatchProcessor", bool(windows.showBatchProcessor)},
        {"mnuCellFormatting", bool(windows.showCellFormatting)},
        {"mnuScript", bool(windows.showScript)},
        {"mnuImport", bool(windows.showImport)},
        {"mnuRenameWizard", bool(windows.showRenameWizard)},
        {"mnuSetup", bool(main.openSetupPage)},
    };
    // Each name must be one added above: value() gives null for an unknown name, and setEnabled
    // would then be called on null.
    for (const auto &[name, isWired] : wired)
        m_items.value(QString::fromUtf8(name))->setEnabled(isWired);
}

} // namespace orv::shell
