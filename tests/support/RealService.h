#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <gtest/gtest.h>

namespace pbz::testing {

// True on a CI machine: the environment variable CI is set to anything but "", "0" or
// "false". There every real service a test needs is installed, so it must start.
inline bool runsInCi()
{
    const QByteArray ci = qgetenv("CI").trimmed().toLower();
    return !ci.isEmpty() && ci != "0" && ci != "false";
}

} // namespace pbz::testing

// Ends a test whose real service (a CUPS server, a sound server, a tool such as
// pdftotext) could not be started: it fails with the reason in CI and skips with the
// reason elsewhere, so a machine without the service still passes while CI can never
// pass in silence.
#define QV_SERVICE_UNAVAILABLE(reason)                                                                                 \
    do {                                                                                                               \
        if (::pbz::testing::runsInCi())                                                                                \
            GTEST_FAIL() << "a service or tool this test needs is not there (CI is set): " << (reason);                \
        else                                                                                                           \
            GTEST_SKIP() << (reason);                                                                                  \
    } while (0)
