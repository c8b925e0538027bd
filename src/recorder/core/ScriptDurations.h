#pragma once
// The Script table as the place a saved take's Duration goes.

#include "shell/core/SettingsDb.h"
#include "recorder/core/TakeSave.h"

namespace orv::take {

class ScriptDurations : public DurationStore {
public:
    explicit ScriptDurations(const shell::SettingsDb &db) : m_db(db) {}
    // A refusal names the database, the cause and what frees it.
    Status storeDuration(const QString &fileName, const QString &duration) override
    {
        if (Status stored = m_db.updateDuration(fileName, duration); !stored)
            return fail(shell::databaseRefusalText(m_db.path(), stored.error(), QString()));
        return {};
    }

private:
    const shell::SettingsDb &m_db;
};

} // namespace orv::take
