#pragma once
// The Script table as the place a saved take's Duration goes.

#include "shell/core/SettingsDb.h"
#include "recorder/core/TakeSave.h"

namespace orv::take {

class ScriptDurations : public DurationStore {
public:
    explicit ScriptDurations(const shell::SettingsDb &db) : m_db(db) {}
    Status storeDuration(const QString &fileName, const QString &duration) override
    {
        return m_db.updateDuration(fileName, duration);
    }

private:
    const shell::SettingsDb &m_db;
};

} // namespace orv::take
