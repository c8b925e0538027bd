#pragma once
// For a check that nothing more came of a step: the controls and the pages hand on their
// events as posted events and their next steps as zero-delay timers, each of which may
// queue the next. A round waits until every event posted so far has been delivered and
// every zero-delay timer started so far has fired (a marker of each kind, made now, comes
// after them); `rounds` rounds let a chain of that many steps run to its end.

#include <QObject>
#include <QTest>
#include <QTimer>

namespace orv::test {

inline bool waitForQueuedSteps(int rounds = 4, int timeoutMs = 30000)
{
    for (int round = 0; round < rounds; ++round) {
        bool delivered = false, fired = false;
        QObject receiver;
        QMetaObject::invokeMethod(&receiver, [&delivered] { delivered = true; }, Qt::QueuedConnection);
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, [&fired] { fired = true; });
        timer.start(0);
        if (!QTest::qWaitFor([&] { return delivered && fired; }, timeoutMs))
            return false;
    }
    return true;
}

} // namespace orv::test
