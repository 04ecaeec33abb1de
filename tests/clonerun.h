#pragma once

// Runs a clone session to its end in the event loop, for the session tests.

#include "comm/clonesession.h"
#include "core/texts.h"

#include <QEventLoop>
#include <QList>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <functional>

namespace kvm2::test {

// What a session did between start() and its end; the reasons in English.
struct Run {
    bool started = false;
    int completed = 0;
    int cancelled = 0;
    QList<int> failedSteps;
    QStringList reasons;
    QStringList openErrors;
    QList<int> progress;
    QList<int> progressMaxima;
};

// Answers each stepFailed(); gets the session and the failed step.
using FailureHandler = std::function<void(CloneSession&, int)>;

inline void Cancel(CloneSession& session, int) {
    session.cancel();
}

// Starts the session and runs the event loop until it completes or is cancelled, then a
// little longer, so that a stray signal after the end is seen too.
inline Run RunSession(CloneSession& session, const QString& device,
                      const FailureHandler& onFailure) {
    Run run;
    QEventLoop loop;
    QObject::connect(&session, &CloneSession::stepFailed, &loop,
                     [&](int step, const Message& reason) {
                         run.failedSteps.append(step);
                         run.reasons.append(reason.text(English));
                         onFailure(session, step);
                     });
    QObject::connect(&session, &CloneSession::progressChanged, &loop, [&](int value, int maximum) {
        run.progress.append(value);
        run.progressMaxima.append(maximum);
    });
    QObject::connect(&session, &CloneSession::openFailed, &loop,
                     [&](const QString& message) { run.openErrors.append(message); });
    QObject::connect(&session, &CloneSession::completed, &loop, [&] {
        ++run.completed;
        loop.quit();
    });
    QObject::connect(&session, &CloneSession::cancelled, &loop, [&] {
        ++run.cancelled;
        loop.quit();
    });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    run.started = session.start(device);
    if (run.started) {
        guard.start(120000);
        loop.exec();
        QTest::qWait(150);
    }
    return run;
}

} // namespace kvm2::test
