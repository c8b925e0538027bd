#pragma once
// Where the program runs and what it says about itself: the folder of the executable,
// the settings database beside it, the build and the support address. Made once by
// the start-up and handed to whatever needs it.

#include <QString>

namespace orv::shell {

class ProgramPlace {
public:
    // `programFolder` without a trailing "/".
    explicit ProgramPlace(const QString &programFolder);

    const QString &programFolder() const { return m_programFolder; }
    const QString &databasePath() const { return m_databasePath; }       // <program folder>/Orvane.mdb
    const QString &build() const { return m_build; }                     // "Build 415"
    const QString &supportAddress() const { return m_supportAddress; }

private:
    QString m_programFolder;
    QString m_databasePath;
    QString m_build;
    QString m_supportAddress;
};

} // namespace orv::shell
