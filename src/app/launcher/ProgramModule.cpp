/*
 * The constructor starts a thread running load. load finds the module beside the executable, opens
 * it, looks up both entry symbols and starts the early device listing, keeping any failure as
 * text. waitLoaded joins that thread before reading m_failure, so it must come before run. run
 * returns 1 while m_run is null.
 */
#include "ProgramModule.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <string>

namespace orv::app {

namespace {

std::string moduleBesideExecutable()
{
    char path[PATH_MAX];
    // readlink does not add a terminator; the length it returns bounds the string, and the size
    // minus 1 caps it below PATH_MAX.
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return "OrvaneProgram.so";
    std::string folder(path, size_t(length));
    // For example, /opt/o/bin/orv gives /opt/o/bin/OrvaneProgram.so; with no slash, rfind gives
    // npos, npos plus 1 is 0, and only the bare name remains.
    return folder.substr(0, folder.rfind('/') + 1) + "OrvaneProgram.so";
}

} // namespace

ProgramModule::ProgramModule() : m_loading([this] { load(); }) {}

ProgramModule::~ProgramModule()
{
    // The join keeps the loading thread from outliving the members it writes.
    if (m_loading.joinable())
        m_loading.join();
}

void ProgramModule::load()
{
    const std::string path = moduleBesideExecutable();
    // Never closed: the program's objects live until the process ends.
    void *module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        const char *why = dlerror();
        m_failure = why ? why : path + ": cannot be loaded";
        return;
    }
    auto listEarly = reinterpret_cast<void (*)()>(dlsym(module, "orvane_list_sound_devices_early"));
    m_run = reinterpret_cast<int (*)()>(dlsym(module, "orvane_run"));
    if (!listEarly || !m_run) {
        m_failure = path + ": not this version's program module";
        // Reset when only one symbol was found, so run returns 1 instead of calling half a module.
        m_run = nullptr;
        return;
    }
    // The device listing is the longest step of the start-up: it begins at once.
    listEarly();
}

QString ProgramModule::waitLoaded()
{
    if (m_loading.joinable())
        m_loading.join();
    return QString::fromStdString(m_failure);
}

int ProgramModule::run()
{
    return m_run ? m_run() : 1;
}

} // namespace orv::app
