#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>
#include <string>

namespace {

struct TShutdownCase {
    int signal;
    const char* argument;
};

// Starts the shut-down application and waits until its loop runs.
void StartRunning(QProcess& application, const char* argument, QByteArray& output) {
    QStringList arguments;
    if (*argument) arguments << argument;
    application.start(TOVELKA_SHUTDOWN_APP, arguments);
    ASSERT_TRUE(application.waitForStarted(10000));
    while (!output.contains("running\n") && application.waitForReadyRead(10000))
        output += application.readAllStandardOutput();
    ASSERT_EQ(output, "running\n") << application.readAllStandardError().toStdString();
}

void ExpectOrderlyEnd(QProcess& application, QByteArray& output) {
    ASSERT_TRUE(application.waitForFinished(10000));
    output += application.readAllStandardOutput();
    EXPECT_EQ(application.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(application.exitCode(), 0) << application.readAllStandardError().toStdString();
    EXPECT_EQ(output, "running\ndestroyed\nexiting\n");
}

class ShutdownTest : public testing::TestWithParam<TShutdownCase> {};

// The signal arrives while the loop runs, or while an error box waits: either
// way the destroy handler runs and the process exits with 0.
TEST_P(ShutdownTest, SignalEndsTheRunInOrder) {
    QProcess application;
    QByteArray output;
    ASSERT_NO_FATAL_FAILURE(StartRunning(application, GetParam().argument, output));
    ASSERT_EQ(::kill(static_cast<pid_t>(application.processId()), GetParam().signal), 0);
    ExpectOrderlyEnd(application, output);
}

// Started under nohup, a hang-up leaves the program running; SIGTERM still
// ends it in order.
TEST(ShutdownIgnoredSignalTest, HangUpIgnoredAtStartStaysIgnored) {
    QProcess application;
    QByteArray output;
    ASSERT_NO_FATAL_FAILURE(StartRunning(application, "--nohup", output));
    const auto pid = static_cast<pid_t>(application.processId());
    ASSERT_EQ(::kill(pid, SIGHUP), 0);
    EXPECT_FALSE(application.waitForFinished(1000));
    ASSERT_EQ(::kill(pid, SIGTERM), 0);
    ExpectOrderlyEnd(application, output);
}

// A failed save at a signal's end waits for nobody: no box, the message on
// standard error, exit status 1.
TEST_P(ShutdownTest, AFailureAtASignalsEndGoesToStandardError) {
    if (GetParam().argument[0] != '\0') GTEST_SKIP() << "one run per signal";
    QProcess application;
    QByteArray output;
    ASSERT_NO_FATAL_FAILURE(StartRunning(application, "--failing-destroy", output));
    ASSERT_EQ(::kill(static_cast<pid_t>(application.processId()), GetParam().signal), 0);
    ASSERT_TRUE(application.waitForFinished(10000)) << "a box waits for an answer";
    output += application.readAllStandardOutput();
    EXPECT_EQ(application.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(application.exitCode(), 1);
    EXPECT_EQ(output, "running\ndestroyed\nexiting\n");
    // Qt may have its own warnings before; the message is the last line.
    const std::string errors = application.readAllStandardError().toStdString();
    const std::string message = "ui_shutdown_app: Unable to write to /nowhere/TOVELKA.INI.\n";
    EXPECT_TRUE(errors.size() >= message.size() && errors.compare(errors.size() - message.size(), message.size(),
                                                                  message) == 0 &&
                (errors.size() == message.size() || errors[errors.size() - message.size() - 1] == '\n'))
        << errors;
}

INSTANTIATE_TEST_SUITE_P(Signals, ShutdownTest,
                         testing::Values(TShutdownCase{SIGTERM, ""}, TShutdownCase{SIGHUP, ""},
                                         TShutdownCase{SIGINT, ""}, TShutdownCase{SIGTERM, "--box"}));

}  // namespace
