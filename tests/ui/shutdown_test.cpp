#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>

namespace {

struct TShutdownCase {
    int signal;
    const char* argument;
};

class ShutdownTest : public testing::TestWithParam<TShutdownCase> {};

// The signal arrives while the loop runs, or while an error box waits: either
// way the destroy handler runs and the process exits with 0.
TEST_P(ShutdownTest, SignalEndsTheRunInOrder) {
    QProcess application;
    QStringList arguments;
    if (*GetParam().argument)
        arguments << GetParam().argument;
    application.start(TOVELKA_SHUTDOWN_APP, arguments);
    ASSERT_TRUE(application.waitForStarted(10000));
    QByteArray output;
    while (!output.contains("running\n") && application.waitForReadyRead(10000))
        output += application.readAllStandardOutput();
    ASSERT_EQ(output, "running\n") << application.readAllStandardError().toStdString();

    ASSERT_EQ(::kill(static_cast<pid_t>(application.processId()), GetParam().signal), 0);
    ASSERT_TRUE(application.waitForFinished(10000));
    output += application.readAllStandardOutput();
    EXPECT_EQ(application.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(application.exitCode(), 0) << application.readAllStandardError().toStdString();
    EXPECT_EQ(output, "running\ndestroyed\nexiting\n");
}

INSTANTIATE_TEST_SUITE_P(Signals, ShutdownTest,
                         testing::Values(TShutdownCase{SIGTERM, ""}, TShutdownCase{SIGHUP, ""},
                                         TShutdownCase{SIGINT, ""}, TShutdownCase{SIGTERM, "--box"}));

}  // namespace
