// The setup page's initial output volume as its save stores it.
#include "recorder/setup/SetupSave.h"

#include <gtest/gtest.h>

using namespace orv::audio;

// When asSaved is set, the slider's 40 is stored behind "0-" and the typed text is never read,
// even "abc". Otherwise a typed whole number from 0 to 100 is stored as 100 minus it behind "1-":
// for example, 25 gives "1-75".
TEST(SetupSave, InitialVolume)
{
    struct Case {
        bool asSaved;
        int slider;
        const char *typed;
        // std::nullopt means nothing is stored: a fraction, a number outside 0 to 100, or an empty
        // box.
        std::optional<QString> stored;
    };
    const Case cases[] = {
        {true, 40, "abc", QStringLiteral("0-40")},
        {false, 40, "100", QStringLiteral("1-0")},
        {false, 40, "0", QStringLiteral("1-100")},
        {false, 40, "25", QStringLiteral("1-75")},
        {false, 40, "12.5", std::nullopt},
        {false, 40, "-1", std::nullopt},
        {false, 40, "101", std::nullopt},
        {false, 40, "", std::nullopt},
    };
    // Each failure names its typed text, since every case shares the slider value and most share
    // the flag.
    for (const Case &c : cases)
        EXPECT_EQ(initialVolumeField(c.asSaved, c.slider, QString::fromLatin1(c.typed)), c.stored) << c.typed;
}
