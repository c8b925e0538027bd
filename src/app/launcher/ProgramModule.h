#pragma once
// The program itself (its windows with the sound, database and office libraries they use)
// is a module beside the executable, OrvaneProgram.so. The executable loads it on a
// thread of its own while the splash shows, so those libraries never delay the splash.

#include <QString>

#include <string>
#include <thread>

namespace orv::app {

class ProgramModule {
public:
    // Starts loading the module found beside the running executable.
    ProgramModule();
    ~ProgramModule();
    ProgramModule(const ProgramModule &) = delete;
    ProgramModule &operator=(const ProgramModule &) = delete;

    // Waits for the load; empty once the program can run, otherwise why it cannot.
    QString waitLoaded();
    // Runs the program's start-up and event loop (needs the application object and a
    // successful waitLoaded()); returns the program's exit code.
    int run();

private:
    void load();

    std::string m_failure;
    int (*m_run)() = nullptr;
    // Last: the loading writes the members above, so they are built before it starts.
    std::thread m_loading;
};

} // namespace orv::app
